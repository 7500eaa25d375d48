// heft-solve LEVEL [--weapon NAME] [--out FILE] [--seeds N] [--jobs J]
//
// Searches for a run that reaches LEVEL's flag and writes it as a replay (heft --replay plays it).
// The search plays the level headless with the first-time player model (a fifth of a second's
// reaction, seeded noise; see app/player_model.h), one seed after another, J at a time in child
// processes, from a save that has just reached the level with the weapon NAME (default salami),
// until a player gets to the flag without dying, or the best of those who got there within three
// tries once N seeds are played. It prints each finished run and, at the end, the time it took,
// the solution's length in game seconds, its coins and the frames (states) it played in all.
// Exit status 0 with a solution, 1 without one, 2 on bad arguments.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/player_model.h"
#include "app/replay.h"
#include "engine/core/log.h"
#include "engine/io/storage.h"

namespace {

struct Args {
  int level = -1;
  std::string weapon = "salami";
  std::string out;
  int seeds = 64;
  int jobs = 0;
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
    else if (s == "--seeds" && more) {
      if (!number(1, 100000, a.seeds)) return false;
    } else if (s == "--jobs" && more) {
      if (!number(1, 256, a.jobs)) return false;
    } else if (a.level < 0 && !s.empty() && s.find_first_not_of("0123456789") == std::string::npos && s.size() < 3) {
      a.level = std::atoi(s.c_str());
    } else {
      return false;
    }
  }
  return a.level >= 0 && !a.weapon.empty();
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

}  // namespace

int main(int argc, char** argv) {
  Args a;
  if (!parse(argc, argv, a)) {
    std::fprintf(stderr, "usage: heft-solve LEVEL [--weapon NAME] [--out FILE] [--seeds N] [--jobs J]\n");
    return 2;
  }
  if (a.jobs == 0) a.jobs = int(std::max(1L, std::min(16L, sysconf(_SC_NPROCESSORS_ONLN))));
  if (a.out.empty()) a.out = "level" + std::to_string(a.level) + "-" + a.weapon + ".replay";
  const auto t0 = std::chrono::steady_clock::now();
  const std::filesystem::path base = std::filesystem::temp_directory_path() / ("heft-solve-" + std::to_string(::getpid()));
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
  std::filesystem::remove_all(base);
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
  // What found it, as a comment under the version line.
  char note[256];
  std::snprintf(note, sizeof note, "# heft-solve %d --weapon %s: %.1f s of play, %d coins, %ld states explored in %zu runs\n",
                a.level, a.weapon.c_str(), double(best->frames) / 60.0, best->coins, explored, done.size());
  std::string text = best->replay;
  text.insert(text.find('\n') + 1, note);
  std::string error;
  if (!heft::storage::writeFileAtomic(a.out, text.data(), text.size(), error)) {
    std::fprintf(stderr, "heft-solve: %s\n", error.c_str());
    return 1;
  }
  std::printf("solved level %d with the %s in %.1f s: %.1f s of play (seed %d, %d %s), %d coins, %ld states explored, written to %s\n",
              a.level, a.weapon.c_str(), took, double(best->frames) / 60.0, best->seed, best->tries,
              best->tries == 1 ? "try" : "tries", best->coins, explored, a.out.c_str());
  return 0;
}
