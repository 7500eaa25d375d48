// heft-playtest LEVEL [--runs N] [--blind] [--seed S] [--jobs J] [--stories] [--weapon NAME]
//
// Plays LEVEL N times headless with the player model (a first-time player with a fifth of a
// second's reaction time and its own small noise, seeded S, S+1, …), each from a save that has just
// reached the level, and prints how many runs reached the flag within three tries (careful player)
// or the first campfire (--blind: hold left, let go now and then). Runs go J at a time in child
// processes. With --weapon the player plays with that weapon (default the salami). Exit status 0
// when every run could be played.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/player_model.h"
#include "app/replay.h"
#include "engine/core/log.h"

namespace {

struct Args {
  int level = -1;
  int runs = 20;
  bool blind = false;
  unsigned seed = 1;
  int jobs = 0;
  bool stories = false;
  std::string weapon = "salami";
};

bool parse(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string s = argv[i];
    const bool more = i + 1 < argc;
    auto number = [&](long lo, long hi, long& out) {
      char* end = nullptr;
      out = std::strtol(argv[++i], &end, 10);
      return *end == 0 && out >= lo && out <= hi;
    };
    long n = 0;
    if (s == "--runs" && more && number(1, 100000, n)) a.runs = int(n);
    else if (s == "--seed" && more && number(0, 1L << 31, n)) a.seed = unsigned(n);
    else if (s == "--jobs" && more && number(1, 256, n)) a.jobs = int(n);
    else if (s == "--blind") a.blind = true;
    else if (s == "--stories") a.stories = true;
    else if (s == "--weapon" && more && argv[i + 1][0] != 0) a.weapon = argv[++i];
    else if (a.level < 0 && !s.empty() && s[0] != '-' && (n = std::strtol(s.c_str(), nullptr, 10), s == std::to_string(n)) && n >= 0 && n < 100)
      a.level = int(n);
    else return false;
  }
  return a.level >= 0;
}

// One run's result as a line a parent can read back: flag, campfire, tries, seconds, then the story.
std::string encode(const heft::app::PlaytestResult& r) {
  char head[96];
  std::snprintf(head, sizeof head, "%d %d %d %.1f\n", r.reachedFlag ? 1 : 0, r.reachedFirstCampfire ? 1 : 0, r.triesUsed, r.gameSeconds);
  return head + r.story;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  if (!parse(argc, argv, a)) {
    std::fprintf(stderr, "usage: heft-playtest LEVEL [--runs N] [--blind] [--seed S] [--jobs J] [--stories] [--weapon NAME]\n");
    return 2;
  }
  if (a.jobs == 0) a.jobs = std::max(1L, std::min(16L, sysconf(_SC_NPROCESSORS_ONLN)));
  const std::filesystem::path base = std::filesystem::temp_directory_path() / ("heft-playtest-" + std::to_string(::getpid()));
  struct Child {
    pid_t pid;
    int fd;
    int run;
  };
  std::vector<Child> running;
  std::vector<std::string> results(size_t(a.runs));
  int next = 0, failedToRun = 0;
  auto collect = [&](Child c) {
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(c.fd, buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(c.fd);
    int status = 0;
    waitpid(c.pid, &status, 0);
    // A run that the game could not start (a level or weapon it does not have) was not played.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty() || text.find("the game did not start") != std::string::npos) {
      if (failedToRun++ == 0 && !text.empty()) std::fprintf(stderr, "%s", text.substr(text.find('\n') + 1).c_str());
    }
    results[size_t(c.run)] = text;
  };
  while (next < a.runs || !running.empty()) {
    while (next < a.runs && int(running.size()) < a.jobs) {
      int fds[2];
      if (pipe(fds) != 0) return 1;
      const int run = next++;
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        heft::log::setConsoleLevel(heft::LogLevel::Warning);  // the game's info lines would drown the table
        heft::app::PlayerStyle style;
        style.blind = a.blind;
        style.seed = a.seed + unsigned(run);
        if (a.blind) style.giveUpSeconds = 180;
        heft::app::ReplayStart start;
        start.level = a.level;
        start.weapon = a.weapon;
        const auto r = heft::app::playtestLevel(start, style, base / std::to_string(run), nullptr);
        const std::string out = encode(r);
        ssize_t unusedWrite = write(fds[1], out.data(), out.size());
        (void)unusedWrite;
        _exit(0);
      }
      close(fds[1]);
      running.push_back({pid, fds[0], run});
    }
    collect(running.front());
    running.erase(running.begin());
  }
  std::filesystem::remove_all(base);

  int flag = 0, campfire = 0;
  double seconds = 0;
  int triesHist[8] = {0};
  for (int i = 0; i < a.runs; ++i) {
    int f = 0, c = 0, t = 0;
    float s = 0;
    if (std::sscanf(results[size_t(i)].c_str(), "%d %d %d %f", &f, &c, &t, &s) != 4) continue;
    flag += f;
    campfire += c;
    if (f) {
      seconds += s;
      ++triesHist[std::min(t, 7)];
    }
    if (a.stories) std::printf("run %d (seed %u):\n%s", i, a.seed + unsigned(i), results[size_t(i)].substr(results[size_t(i)].find('\n') + 1).c_str());
  }
  if (a.blind) {
    std::printf("level %d, blind player: reached the first campfire in %d of %d runs (%.0f %%)\n", a.level, campfire, a.runs,
                100.0 * campfire / a.runs);
  } else {
    std::printf("level %d, careful player%s%s: reached the flag within three tries in %d of %d runs (%.0f %%)", a.level,
                a.weapon == "salami" ? "" : " with the ", a.weapon == "salami" ? "" : a.weapon.c_str(), flag, a.runs, 100.0 * flag / a.runs);
    if (flag) std::printf("; first try %d, second %d, third %d; %.0f s of play on average", triesHist[1], triesHist[2], triesHist[3], seconds / flag);
    std::printf("\n");
  }
  if (failedToRun) std::fprintf(stderr, "heft-playtest: %d runs could not be played\n", failedToRun);
  return failedToRun ? 1 : 0;
}
