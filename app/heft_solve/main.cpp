// heft-solve LEVEL [--weapon NAME] [--out FILE] [--jobs J] [--mode beam|seeds] [--width W]
//            [--widen] [--slice FRAMES] [--rebuild N] [--seeds N]
//
// Searches for a run that reaches LEVEL's flag with the weapon NAME (default salami), from a save
// that has just reached the level, and writes it as a replay (heft --replay plays it).
//
// --mode beam (the default): a beam search over control sequences (app/heft_solve/beam_search.h).
// Every kept game, a live process paused between slices, is forked once for each of the four
// choices (neither control, left, right, both), each copy holds its choice for one slice of
// FRAMES frames (20: a third of a second), and the W best, one per cell of position and heading,
// go on. A game is scored by how far along the course (the campfires, then the flag) it is, with
// a bonus for each revive point opened. The states explored are the slices simulated. Every N
// slices (--rebuild, 12) the kept games are rebuilt from their replays in new processes, which
// must end in the same state (forks of forks of forks grow slow). With --widen, beams of width 1,
// 2, 4, ... are tried first; the narrowest that solves, and the states explored by all the tries,
// measure how hard the level is.
// --mode seeds: the first-time player model (app/player_model.h) plays seed after seed, J at a
// time, until one gets to the flag without dying (or the best of those that got there within three
// tries, once N seeds are played); the states explored are the frames those players played.
//
// It prints progress while it works and, at the end, its time, the solution's length in game
// seconds, its coins and the states explored. The solution is played again from the start in a
// fresh process before it is written. Exit status 0 with a solution, 1 without one or when the
// level or weapon does not exist, 2 on bad arguments.

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/heft_solve/beam_search.h"
#include "app/heft_solve/solver_game.h"
#include "app/player_model.h"
#include "app/replay.h"
#include "engine/core/log.h"
#include "engine/io/storage.h"

namespace {
namespace fs = std::filesystem;

volatile sig_atomic_t gInterrupted = 0;
void onInterrupt(int) { gInterrupted = 1; }

struct Args {
  int level = -1;
  std::string weapon = "salami";
  std::string out;
  std::string mode = "beam";
  int seeds = 64;
  int jobs = 0;
  int width = 24;
  int slice = 20;
  int rebuild = 12;
  bool widen = false;
};

bool parse(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string s = argv[i];
    const bool more = i + 1 < argc;
    auto number = [&](long lo, long hi, int& out) {
      char* end = nullptr;
      const long v = std::strtol(argv[++i], &end, 10);
      if (*end != 0 || v < lo || v > hi) return false;
      out = int(v);
      return true;
    };
    if (s == "--weapon" && more) a.weapon = argv[++i];
    else if (s == "--out" && more) a.out = argv[++i];
    else if (s == "--widen") a.widen = true;
    else if (s == "--mode" && more) {
      a.mode = argv[++i];
      if (a.mode != "beam" && a.mode != "seeds") return false;
    } else if (s == "--seeds" && more) {
      if (!number(1, 100000, a.seeds)) return false;
    } else if (s == "--jobs" && more) {
      if (!number(1, 256, a.jobs)) return false;
    } else if (s == "--width" && more) {
      if (!number(1, 1000, a.width)) return false;
    } else if (s == "--rebuild" && more) {
      if (!number(0, 100000, a.rebuild)) return false;
    } else if (s == "--slice" && more) {
      if (!number(1, 600, a.slice)) return false;
    } else if (a.level < 0 && !s.empty() && s.find_first_not_of("0123456789") == std::string::npos && s.size() < 4) {
      a.level = std::atoi(s.c_str());
    } else {
      return false;
    }
  }
  return a.level >= 0 && !a.weapon.empty();
}

// A temporary directory of this run's own, for the games' saves (in memory where there is room).
fs::path workDir() {
  std::error_code ec;
  fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
  return base / ("heft-solve-" + std::to_string(::getpid()));
}

bool writeSolution(const Args& a, const heft::app::Replay& replay, const std::string& note) {
  std::string text = heft::app::writeReplay(replay);
  text.insert(text.find('\n') + 1, note);
  std::string error;
  if (!heft::storage::writeFileAtomic(a.out, text.data(), text.size(), error)) {
    std::fprintf(stderr, "heft-solve: %s\n", error.c_str());
    return false;
  }
  return true;
}

// Plays the replay from the start in a fresh process; the end line, or "" with `error`.
std::string verify(const heft::app::Replay& replay, const fs::path& dir, uint64_t& digest, std::string& error) {
  const std::string out = heft::app::solve::inChild([&] {
    heft::log::setConsoleLevel(heft::LogLevel::Error);
    heft::app::RunEnd end;
    uint64_t d = 0;
    std::string why;
    std::string said;
    if (!heft::app::solve::playReplay(replay, dir, end, d, why)) said = "error " + why;
    else said = std::to_string(d) + " " + heft::app::describe(end);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return said;
  });
  if (out.empty()) {
    error = "the replay's check ended before it reported";
    return {};
  }
  if (out.rfind("error ", 0) == 0) {
    error = out.substr(6);
    return {};
  }
  digest = std::strtoull(out.c_str(), nullptr, 10);
  return out.substr(out.find(' ') + 1);
}

int solveByBeam(const Args& a) {
  const auto t0 = std::chrono::steady_clock::now();
  heft::app::solve::BeamOptions o;
  o.start.level = a.level;
  o.start.weapon = a.weapon;
  o.width = a.width;
  o.sliceFrames = a.slice;
  o.jobs = a.jobs;
  o.rebuildEvery = a.rebuild;
  o.workDir = workDir();
  o.stopped = [] { return gInterrupted != 0; };
  o.progress = [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
  // With --widen: beams of width 1, 2, 4, ... below W first, each until it solves or gives up;
  // the narrowest that solves tells how hard the level is.
  heft::app::solve::BeamResult r;
  long explored = 0, died = 0, frames = 0;
  for (int w = a.widen ? 1 : a.width;; w = std::min(a.width, w * 2)) {
    o.width = w;
    if (a.widen) std::printf("beam of width %d\n", w);
    r = heft::app::solve::beamSearch(o);
    explored += r.slices;
    died += r.deaths;
    frames += r.frames;
    if (r.solved || !r.error.empty() || w == a.width || gInterrupted) break;
  }
  r.slices = explored;
  r.deaths = died;
  r.frames = frames;
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (!r.error.empty()) {
    std::fprintf(stderr, "heft-solve: %s\n", r.error.c_str());
    return 1;
  }
  if (!r.solved) {
    std::printf("no solution for level %d with the %s (%.1f s, %ld states explored); --mode seeds tries the player model\n",
                a.level, a.weapon.c_str(), took, r.slices);
    return 1;
  }
  // The proof: the replay, played from the start in a fresh game, ends exactly where the search did.
  uint64_t digest = 0;
  std::string error;
  const std::string end = verify(r.replay, o.workDir.string() + "-check", digest, error);
  if (end.empty() || end.find("flag reached") != 0 || digest != r.end.digest) {
    std::fprintf(stderr, "heft-solve: the solution did not play back to the flag: %s\n",
                 !error.empty() ? error.c_str() : (end + " (the search ended with the digest " + std::to_string(r.end.digest) +
                                                   ", the replay with " + std::to_string(digest) + ")").c_str());
    return 1;
  }
  const double length = double(r.end.frame) / 60.0;
  char note[320];
  std::snprintf(note, sizeof note,
                "# heft-solve %d --weapon %s: beam search of width %d over slices of %d frames, %.1f s of play, %d coins, "
                "%ld states explored\n",
                a.level, a.weapon.c_str(), o.width, a.slice, length, r.end.coins, r.slices);
  if (!writeSolution(a, r.replay, note)) return 1;
  std::printf("replayed from the start: %s\n", end.c_str());
  std::printf("solved level %d with the %s in %.1f s: %.1f s of play (%ld slices), %d coins, %ld states explored (%ld died; "
              "%ld frames), beam of width %d, written to %s\n",
              a.level, a.weapon.c_str(), took, length, r.steps, r.end.coins, r.slices, r.deaths, r.frames, o.width, a.out.c_str());
  return 0;
}

// A finished run as the child reports it: flag, tries, frames, coins, then the replay's text.
struct Run {
  int seed = 0;
  bool flag = false;
  int tries = 0;
  long frames = 0;
  int coins = 0;
  std::string replay;
};

int solveBySeeds(const Args& a) {
  const auto t0 = std::chrono::steady_clock::now();
  const fs::path base = workDir();
  heft::app::ReplayStart start;
  start.level = a.level;
  start.weapon = a.weapon;

  struct Child {
    pid_t pid;
    int fd;
    int seed;
  };
  std::vector<Child> running;
  std::vector<Run> done;
  long explored = 0;
  int next = 1;
  auto solved = [&] {
    return std::any_of(done.begin(), done.end(), [](const Run& r) { return r.flag && r.tries == 1; });
  };
  while ((next <= a.seeds && !solved()) || !running.empty()) {
    while (next <= a.seeds && !solved() && int(running.size()) < a.jobs) {
      int fds[2];
      if (pipe(fds) != 0) return 1;
      const int seed = next++;
      std::fflush(stdout);
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        heft::log::setConsoleLevel(heft::LogLevel::Error);
        heft::app::PlayerStyle style;
        style.seed = unsigned(seed);
        heft::app::Replay replay;
        const auto r = heft::app::playtestLevel(start, style, base / std::to_string(seed), &replay);
        char head[128];
        std::snprintf(head, sizeof head, "%d %d %ld %d\n", r.reachedFlag ? 1 : 0, r.triesUsed, replay.endFrame + 1, r.coins);
        std::string out = head;
        if (r.story.find("did not start") != std::string::npos) out = "error " + r.story;
        else out += heft::app::writeReplay(replay);
        ssize_t unused = write(fds[1], out.data(), out.size());
        (void)unused;
        _exit(0);
      }
      close(fds[1]);
      running.push_back({pid, fds[0], seed});
    }
    Child c = running.front();
    running.erase(running.begin());
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(c.fd, buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(c.fd);
    waitpid(c.pid, nullptr, 0);
    if (text.rfind("error ", 0) == 0) {
      std::fprintf(stderr, "heft-solve: %s", text.c_str() + 6);
      for (const Child& o : running) waitpid(o.pid, nullptr, 0);
      std::error_code ec;
      fs::remove_all(base, ec);
      return 1;
    }
    Run r;
    r.seed = c.seed;
    int flag = 0;
    if (std::sscanf(text.c_str(), "%d %d %ld %d", &flag, &r.tries, &r.frames, &r.coins) != 4) {
      std::fprintf(stderr, "heft-solve: the run of seed %d did not report\n", c.seed);
      continue;
    }
    r.flag = flag == 1;
    r.replay = text.substr(text.find('\n') + 1);
    explored += r.frames;
    std::printf("seed %d: %s after %d %s, %.1f s of play\n", r.seed, r.flag ? "reached the flag" : "did not reach the flag",
                r.tries, r.tries == 1 ? "try" : "tries", double(r.frames) / 60.0);
    std::fflush(stdout);
    done.push_back(std::move(r));
  }
  std::error_code ec;
  fs::remove_all(base, ec);
  // The best: no death first, then the shortest.
  const Run* best = nullptr;
  for (const Run& r : done)
    if (r.flag && (!best || r.tries < best->tries || (r.tries == best->tries && r.frames < best->frames))) best = &r;
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (!best) {
    std::printf("no solution for level %d with the %s in %zu runs (%.1f s, %ld states explored)\n", a.level, a.weapon.c_str(),
                done.size(), took, explored);
    return 1;
  }
  heft::app::Replay replay;
  std::string error;
  if (!heft::app::parseReplay(best->replay, replay, error)) {
    std::fprintf(stderr, "heft-solve: the best run's replay cannot be read: %s\n", error.c_str());
    return 1;
  }
  uint64_t digest = 0;
  const std::string end = verify(replay, base.string() + "-check", digest, error);
  if (end.find("flag reached") != 0) {
    std::fprintf(stderr, "heft-solve: the solution did not play back to the flag: %s\n", error.empty() ? end.c_str() : error.c_str());
    return 1;
  }
  char note[256];
  std::snprintf(note, sizeof note, "# heft-solve %d --weapon %s --mode seeds: %.1f s of play, %d coins, %ld states explored in %zu runs\n",
                a.level, a.weapon.c_str(), double(best->frames) / 60.0, best->coins, explored, done.size());
  if (!writeSolution(a, replay, note)) return 1;
  std::printf("replayed from the start: %s\n", end.c_str());
  std::printf("solved level %d with the %s in %.1f s: %.1f s of play (seed %d, %d %s), %d coins, %ld states explored (frames), written to %s\n",
              a.level, a.weapon.c_str(), took, double(best->frames) / 60.0, best->seed, best->tries,
              best->tries == 1 ? "try" : "tries", best->coins, explored, a.out.c_str());
  return 0;
}

int usableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return int(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  if (!parse(argc, argv, a)) {
    std::fprintf(stderr,
                 "usage: heft-solve LEVEL [--weapon NAME] [--out FILE] [--jobs J] [--mode beam|seeds] [--width W] "
                 "[--widen] [--slice FRAMES] [--rebuild N] [--seeds N]\n");
    return 2;
  }
  if (a.jobs == 0) a.jobs = std::min(16, usableCores());
  if (a.out.empty()) a.out = "level" + std::to_string(a.level) + "-" + a.weapon + ".replay";
  // An interrupt ends the search cleanly: its games exit and its temporary files go.
  struct sigaction sa {};
  sa.sa_handler = onInterrupt;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  return a.mode == "seeds" ? solveBySeeds(a) : solveByBeam(a);
}
