#include "app/heft_solve/beam_search.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/storage.h"

namespace heft::app::solve {
namespace {
namespace fs = std::filesystem;

// Coordinator to game: 'S' fork a child `id` that plays `control` for `frames`; 'R' send the
// replay so far and how the run stands; 'X' exit.
struct Command {
  char op = 0;
  uint8_t control = 0;
  int32_t frames = 0;
  int64_t id = 0;
};
// Game to coordinator, once a new game has played its slice (or the first one has started),
// followed by `errorBytes` bytes of text when it could not start.
struct Report {
  int64_t id = 0;
  Look look;
  int32_t errorBytes = 0;
};
static_assert(std::is_trivially_copyable_v<Report> && std::is_trivially_copyable_v<Command>);

// The score of a game still playing: how far along the course, a little more for each revive point
// opened on the way (the sub-goals), less for wandering beside the course towards its edges.
constexpr float kReviveBonus = 4.f;
constexpr float kLane = 2.5f;
constexpr float kOffCost = 0.5f;
float score(const Look& l) { return l.along + kReviveBonus * float(l.revives) - kOffCost * std::max(0.f, l.off - kLane); }

// Higher score first; between equals, the one asked for first (so that the order the games
// happen to report in never changes the search).
bool better(const Report& a, const Report& b) {
  const float sa = score(a.look), sb = score(b.look);
  return sa != sb ? sa > sb : a.id < b.id;
}

// The cell a pose falls in: position to a unit, height to three quarters, and which of eight ways
// it would tip (or a ninth, upright or on its edge), standing or lying.
using Cell = std::tuple<int, int, int, int, int>;
Cell cellOf(const Look& l) {
  const float len = glm::length(l.heading);
  const int way = len < 0.5f ? 8 : int(std::floor((std::atan2(l.heading.y, l.heading.x) + float(M_PI)) / float(2 * M_PI) * 8.f)) % 8;
  return {int(std::floor(l.pos.x)), int(std::floor(l.pos.z)), int(std::floor(l.pos.y / 0.75f)), way, l.upright > 0.7f ? 1 : 0};
}

bool writeAll(int fd, const void* p, size_t n) {
  const char* c = static_cast<const char*>(p);
  while (n > 0) {
    const ssize_t k = ::write(fd, c, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    c += k;
    n -= size_t(k);
  }
  return true;
}

bool readAll(int fd, void* p, size_t n) {
  char* c = static_cast<char*>(p);
  while (n > 0) {
    const ssize_t k = ::read(fd, c, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    c += k;
    n -= size_t(k);
  }
  return true;
}

bool writeText(int fd, const std::string& s) {
  const uint32_t n = uint32_t(s.size());
  return writeAll(fd, &n, sizeof n) && writeAll(fd, s.data(), s.size());
}

bool readText(int fd, std::string& s) {
  uint32_t n = 0;
  if (!readAll(fd, &n, sizeof n) || n > (64u << 20)) return false;
  s.resize(n);
  return readAll(fd, s.data(), n);
}

// A socket in the abstract namespace: nothing on disk to clean up, gone with the coordinator.
sockaddr_un address(const std::string& name, socklen_t& len) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  const size_t n = std::min(name.size(), sizeof a.sun_path - 2);
  std::memcpy(a.sun_path + 1, name.data(), n);
  len = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + n);
  return a;
}

int connectTo(const std::string& name) {
  socklen_t len = 0;
  const sockaddr_un a = address(name, len);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), len) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The life of a game process: answer the coordinator until told to exit. A child forked here
// carries on from this game's exact state in its own save directory.
[[noreturn]] void serve(int sock, SolverGame& game, const std::string& name, const fs::path& workDir) {
  for (;;) {
    Command c;
    if (!readAll(sock, &c, sizeof c)) break;  // the coordinator is gone
    if (c.op == 'X') break;
    if (c.op == 'R') {
      const Replay r = game.replay();
      const std::string end = describe(runEnd(game.world(), r.start.level, r.endFrame + 1));
      const int32_t wait[2] = {game.offerFrames(), game.tapped() ? 1 : 0};
      if (!writeText(sock, writeReplay(r)) || !writeText(sock, end) || !writeAll(sock, wait, sizeof wait)) break;
      continue;
    }
    if (c.op != 'S') break;
    const pid_t pid = ::fork();
    if (pid < 0) break;  // the coordinator sees this game's socket close
    if (pid > 0) continue;
    ::close(sock);
    // Its own save directory, made when it first saves: the game writes its save whole and reads
    // it only when it starts, so nothing of the parent's files is needed, and siblings never share.
    const fs::path own = workDir / ("g" + std::to_string(c.id));
    storage::setDataDir(own);
    storage::setConfigDir(own / "config");
    sock = connectTo(name);
    if (sock < 0) _exit(1);
    Report r;
    r.id = c.id;
    r.look = game.playSlice(Control(c.control & 3), c.frames);
    if (!writeAll(sock, &r, sizeof r)) break;
  }
  std::error_code ec;
  fs::remove_all(storage::dataDir(), ec);
  _exit(0);
}

// A game the coordinator has sent its own copy of, to rebuild from the start.
struct Rebuild {
  Replay replay;
  int32_t offerFrames = 0;
  bool tapped = false;
};

// A game forked from the coordinator: the first one (`from` null) or one rebuilt from a replay.
[[noreturn]] void newGame(const BeamOptions& o, const std::string& name, int64_t id, const Rebuild* from) {
  log::setConsoleLevel(LogLevel::Error);
  ::signal(SIGCHLD, SIG_IGN);  // a game's children are reaped as they exit
  ::signal(SIGINT, SIG_DFL);   // and an interrupt ends the games at once
  ::signal(SIGTERM, SIG_DFL);
  std::string error;
  const fs::path dir = o.workDir / ("g" + std::to_string(id) + (from ? "r" : ""));
  std::unique_ptr<SolverGame> game = from ? SolverGame::rebuild(from->replay, from->offerFrames, from->tapped, dir, error)
                                          : SolverGame::start(o.start, dir, error);
  const int sock = connectTo(name);
  if (sock < 0) _exit(1);
  Report r;
  r.id = id;
  if (game) {
    if (const int n = threadCount(); n != 1)
      error = "the headless game runs " + std::to_string(n) + " threads; a fork would copy only one of them";
    else if (const std::string f = openFileUnder(dir); !f.empty())
      error = "the headless game holds " + f + " open; its forks would share it";
    else
      r.look = game->look();
  }
  r.errorBytes = int32_t(error.size());
  if (!writeAll(sock, &r, sizeof r) || !writeAll(sock, error.data(), error.size()) || !game || !error.empty()) _exit(1);
  serve(sock, *game, name, o.workDir);
}

// A game of the search: the game it was forked from and the choice it played.
struct Entry {
  int64_t parent = -1;
  Control control = Control::None;
};

class Coordinator {
 public:
  explicit Coordinator(const BeamOptions& o) : o_(o) {}
  ~Coordinator() { shutDown(); }

  BeamResult run() {
    BeamResult res;
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);  // games whose parent exits come here to be reaped
    static int searches = 0;
    name_ = "heft-solve-" + std::to_string(::getpid()) + "-" + std::to_string(++searches);
    socklen_t len = 0;
    const sockaddr_un a = address(name_, len);
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<const sockaddr*>(&a), len) != 0 || ::listen(listener_, 1024) != 0) {
      res.error = std::string("cannot open the games' socket: ") + std::strerror(errno);
      return res;
    }
    std::error_code ec;
    fs::create_directories(o_.workDir, ec);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t root = ::fork();
    if (root < 0) {
      res.error = std::string("cannot fork: ") + std::strerror(errno);
      return res;
    }
    if (root == 0) {
      ::close(listener_);
      newGame(o_, name_, 0, nullptr);
    }
    // The first game: it says whether the run can start at all.
    std::vector<Report> got;
    std::vector<int> fds;
    std::string error;
    if (!collect(1, got, fds, error)) {
      res.error = error.empty() ? "the game did not start" : error;
      return res;
    }
    history_.push_back({});
    std::vector<Node> beam{{fds[0], 0, got[0].look}};
    const int perSecond = std::max(1, 60 / std::max(1, o_.sliceFrames));
    float bestScore = score(beam.front().look);
    int64_t bestAt = beam.front().look.frame;
    for (long step = 1;; ++step) {
      if (double(beam.front().look.frame) / 60.0 > o_.giveUpSeconds) break;
      // Nothing a unit further along for a while: the beam is stuck (against a kerb, say).
      if (score(beam.front().look) > bestScore + 1) {
        bestScore = score(beam.front().look);
        bestAt = beam.front().look.frame;
      }
      if (double(beam.front().look.frame - bestAt) / 60.0 > o_.stuckSeconds) {
        for (const Node& n : beam) exitGame(n.fd);
        if (o_.progress) o_.progress("stuck: nothing got further for " + std::to_string(int(o_.stuckSeconds)) + " s of game time");
        return res;
      }
      // Every kept game plays every control choice for one slice.
      std::vector<std::pair<size_t, Control>> work;
      for (size_t i = 0; i < beam.size(); ++i)
        for (int c = 0; c < kControlCount; ++c) work.push_back({i, Control(c)});
      got.clear();
      fds.clear();
      size_t sent = 0;
      long outstanding = 0;
      std::vector<Report> reports;
      std::vector<int> childFds;
      while (sent < work.size() || outstanding > 0) {
        while (sent < work.size() && outstanding < o_.jobs) {
          const auto [i, c] = work[sent++];
          Command cmd;
          cmd.op = 'S';
          cmd.control = uint8_t(c);
          cmd.frames = o_.sliceFrames;
          cmd.id = int64_t(history_.size());
          history_.push_back({beam[i].id, c});
          if (!writeAll(beam[i].fd, &cmd, sizeof cmd)) {
            res.error = "a game process stopped answering";
            return res;
          }
          ++outstanding;
        }
        const long before = long(reports.size());
        if (!collect(1, reports, childFds, error)) {
          res.error = error;
          return res;
        }
        outstanding -= long(reports.size()) - before;
      }
      res.slices += long(reports.size());
      // The flag: the earliest there (all got there in the same slice), then the most coins.
      int flag = -1;
      for (size_t k = 0; k < reports.size(); ++k) {
        const Look& l = reports[k].look;
        res.frames += l.frame - beam.front().look.frame;
        if (l.status == Status::Dead) ++res.deaths;
        if (l.status != Status::Flag) continue;
        const Report* f = flag < 0 ? nullptr : &reports[size_t(flag)];
        if (!f || std::tuple(l.frame, -l.coins, reports[k].id) < std::tuple(f->look.frame, -f->look.coins, f->id)) flag = int(k);
      }
      if (flag >= 0) {
        finish(reports[size_t(flag)], childFds[size_t(flag)], res);
        res.steps = step;
        for (int64_t id = reports[size_t(flag)].id; id > 0; id = history_[size_t(id)].parent)
          res.controls.insert(res.controls.begin(), "nlrb"[int(history_[size_t(id)].control)]);
        for (int fd : childFds) exitGame(fd);
        for (const Node& n : beam) exitGame(n.fd);
        return res;
      }
      // The best game of each cell, then the best cells.
      std::map<Cell, size_t> cells;
      for (size_t k = 0; k < reports.size(); ++k) {
        if (reports[k].look.status != Status::Playing) continue;
        auto [it, fresh] = cells.try_emplace(cellOf(reports[k].look), k);
          if (!fresh && better(reports[k], reports[it->second])) it->second = k;
      }
      std::vector<size_t> kept;
      for (const auto& [cell, k] : cells) kept.push_back(k);
      std::sort(kept.begin(), kept.end(), [&](size_t x, size_t y) { return better(reports[x], reports[y]); });
      if (int(kept.size()) > o_.width) kept.resize(size_t(o_.width));
      std::vector<bool> keep(reports.size(), false);
      for (size_t k : kept) keep[k] = true;
      for (const Node& n : beam) exitGame(n.fd);
      beam.clear();
      for (size_t k = 0; k < reports.size(); ++k) {
        if (keep[k]) continue;
        exitGame(childFds[k]);
      }
      for (size_t k : kept) beam.push_back({childFds[k], reports[k].id, reports[k].look});
      reap();
      if (o_.rebuildEvery > 0 && step % o_.rebuildEvery == 0 && !beam.empty() && !rebuild(beam, res)) return res;
      if (beam.empty()) {
        if (o_.progress) o_.progress("every way on died, " + std::to_string(res.slices) + " states explored");
        return res;
      }
      if (o_.progress && step % perSecond == 0) {
        const Look& b = beam.front().look;
        char line[200];
        std::snprintf(line, sizeof line, "%.1f s: best %.1f of %.1f units along, %d revive point%s open, %d coins, beam %zu, %ld states explored",
                      double(b.frame) / 60.0, b.along, b.length, b.revives, b.revives == 1 ? "" : "s", b.coins, beam.size(), res.slices);
        o_.progress(line);
      }
    }
    for (const Node& n : beam) exitGame(n.fd);
    if (o_.progress) o_.progress("gave up after " + std::to_string(int(o_.giveUpSeconds)) + " s of game time");
    return res;
  }

 private:
  struct Node {
    int fd;
    int64_t id;
    Look look;
  };

  // Waits until `want` more games have reported (accepting their connections on the way).
  bool collect(size_t want, std::vector<Report>& reports, std::vector<int>& fds, std::string& error) {
    const size_t target = reports.size() + want;
    while (reports.size() < target) {
      std::vector<pollfd> p{{listener_, POLLIN, 0}};
      for (int fd : waiting_) p.push_back({fd, POLLIN, 0});
      const int n = ::poll(p.data(), p.size(), 120000);
      if (o_.stopped && o_.stopped()) {
        error = "interrupted";
        return false;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = "the games stopped answering for two minutes";
        return false;
      }
      if (p[0].revents & POLLIN) {
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd >= 0) {
          waiting_.push_back(fd);
          live_.push_back(fd);
        }
      }
      for (size_t i = 1; i < p.size(); ++i) {
        if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const int fd = p[i].fd;
        std::erase(waiting_, fd);
        Report r;
        if (!readAll(fd, &r, sizeof r)) {
          ::close(fd);
          std::erase(live_, fd);
          error = "a game process ended before it reported (it crashed?)";
          return false;
        }
        if (r.errorBytes > 0) {
          error.resize(size_t(r.errorBytes));
          readAll(fd, error.data(), error.size());
          ::close(fd);
          std::erase(live_, fd);
          return false;
        }
        reports.push_back(r);
        fds.push_back(fd);
      }
    }
    return true;
  }

  // Each game of the beam is replaced by a new one forked from here, which plays the old one's
  // replay from the start and must end in the very same state. A fork copies how the process came
  // to be (the kernel keeps a chain per memory area that grows with every generation, and every
  // fork walks it), so games many generations deep fork ever slower; new ones start the chain afresh.
  bool rebuild(std::vector<Node>& beam, BeamResult& res) {
    std::vector<Rebuild> from(beam.size());
    for (size_t i = 0; i < beam.size(); ++i) {
      Command cmd;
      cmd.op = 'R';
      std::string text, end, error;
      int32_t wait[2] = {0, 0};
      if (!writeAll(beam[i].fd, &cmd, sizeof cmd) || !readText(beam[i].fd, text) || !readText(beam[i].fd, end) ||
          !readAll(beam[i].fd, wait, sizeof wait) || !parseReplay(text, from[i].replay, error)) {
        res.error = "a game did not send its replay" + (error.empty() ? "" : ": " + error);
        return false;
      }
      from[i].offerFrames = wait[0];
      from[i].tapped = wait[1] != 0;
      exitGame(beam[i].fd);
      beam[i].fd = -1;
    }
    size_t started = 0, done = 0;
    std::vector<Report> reports;
    std::vector<int> fds;
    while (done < beam.size()) {
      while (started < beam.size() && long(started - done) < o_.jobs) {
        std::fflush(stdout);
        const pid_t pid = ::fork();
        if (pid < 0) {
          res.error = std::string("cannot fork: ") + std::strerror(errno);
          return false;
        }
        if (pid == 0) {
          ::close(listener_);
          for (int fd : live_) ::close(fd);
          newGame(o_, name_, beam[started].id, &from[started]);
        }
        ++started;
      }
      std::string error;
      const size_t before = reports.size();
      if (!collect(1, reports, fds, error)) {
        res.error = error;
        return false;
      }
      done += reports.size() - before;
    }
    for (size_t k = 0; k < reports.size(); ++k) {
      auto it = std::find_if(beam.begin(), beam.end(), [&](const Node& n) { return n.id == reports[k].id; });
      if (it == beam.end() || it->look.digest != reports[k].look.digest) {
        res.error = "a game rebuilt from its replay is not the game it was rebuilt from (the replay is not exact)";
        return false;
      }
      it->fd = fds[k];
      res.frames += reports[k].look.frame;
    }
    return true;
  }

  void finish(const Report& r, int fd, BeamResult& res) {
    Command cmd;
    cmd.op = 'R';
    std::string text, end, error;
    int32_t wait[2];
    if (!writeAll(fd, &cmd, sizeof cmd) || !readText(fd, text) || !readText(fd, end) || !readAll(fd, wait, sizeof wait) ||
        !parseReplay(text, res.replay, error)) {
      res.error = "the game that reached the flag did not send its replay" + (error.empty() ? "" : ": " + error);
      return;
    }
    res.solved = true;
    res.end = r.look;
  }

  void exitGame(int fd) {
    if (fd < 0) return;
    Command cmd;
    cmd.op = 'X';
    writeAll(fd, &cmd, sizeof cmd);
    ::close(fd);
    std::erase(live_, fd);
  }

  void reap() {
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
  }

  void shutDown() {
    for (int fd : live_) ::close(fd);  // every game still open sees its socket close and exits
    live_.clear();
    waiting_.clear();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
    // Wait for the games that are this process's to reap (its own and the orphans).
    while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
    }
    std::error_code ec;
    fs::remove_all(o_.workDir, ec);
  }

  const BeamOptions& o_;
  std::vector<Entry> history_;  // every game asked for: whose copy it is, with which choice
  std::string name_;
  int listener_ = -1;
  std::vector<int> waiting_;  // connected games that have not reported yet
  std::vector<int> live_;     // every game's socket still open
};

}  // namespace

BeamResult beamSearch(const BeamOptions& o) {
  BeamResult res;
  {
    Coordinator c(o);
    res = c.run();
  }
  return res;
}

std::string inChild(const std::function<std::string()>& work) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return {};
  }
  if (pid == 0) {
    ::close(fds[0]);
    const std::string out = work();
    writeAll(fds[1], out.data(), out.size());
    _exit(0);
  }
  ::close(fds[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR);)
    if (n > 0) out.append(buf, size_t(n));
  ::close(fds[0]);
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  return out;
}

}  // namespace heft::app::solve
