/*
 * Reads timed actions from text and runs them against a live world. parseScript checks the whole
 * text and sorts the actions by time; ScriptRunner then walks that list once, running in each
 * frame the actions that have come due. Objects are looked up by findForScript when their action
 * runs, so a script can name things that don't exist at its start. Steering, taps and screenshots
 * go through hooks given by the host. An action that fails is reported and the script carries on.
 */
#include "app/script.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <cstdio>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

namespace heft::app {
namespace {

std::string trim(std::string_view s) {
  // The carriage return counts as blank, so scripts with Windows line ends read the same.
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

/// Splits into words; a double-quoted run is one word (quotes removed).
std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size()) break;
    // A quote has this meaning at the start of a word alone; inside a word it is an ordinary
    // character.
    if (s[i] == '"') {
      size_t end = s.find('"', i + 1);
      // An unclosed quote runs to the end of the line. The index then lands one past the end,
      // which the loop's test still stops on.
      if (end == std::string_view::npos) end = s.size();
      out.emplace_back(s.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      size_t end = s.find_first_of(" \t", i);
      if (end == std::string_view::npos) end = s.size();
      out.emplace_back(s.substr(i, end - i));
      i = end;
    }
  }
  return out;
}

// A finite number written whole ("nan", "inf" and "1e400" are not).
bool toDouble(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    // stod stops at the first character it can't use, so "3s" uses one of two characters and is
    // refused.
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// Whether the word is meant as a number, finite or not ("12", "-3.5", "nan", "inf", "1e400").
bool looksNumeric(const std::string& s) {
  try {
    size_t used = 0;
    (void)std::stod(s, &used);
    return used == s.size();
  } catch (const std::out_of_range&) {
    // A number too large for a double is still meant as one, so "1e400" gets an error in
    // parseScript instead of being passed on as text.
    return true;
  } catch (...) {
    return false;
  }
}

std::string unquote(std::string s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

}  // namespace

bool parseScript(std::string_view text, std::vector<ScriptAction>& out, std::string& error) {
  // After a failure `out` holds the actions of the earlier lines, so the caller must not run it.
  out.clear();
  std::istringstream in{std::string(text)};
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // The cut comes before quotes are looked at, so a path can't contain '#', even a quoted one.
    if (size_t hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::string line = trim(raw);
    if (line.empty()) continue;
    auto fail = [&](const std::string& why) {
      error = "script line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    std::vector<std::string> w = words(line);
    if (w.size() < 3 || w[0] != "at") return fail("expected 'at SECONDS ACTION'");
    ScriptAction a;
    a.line = lineNo;
    if (!toDouble(w[1], a.at) || a.at < 0) return fail("'" + w[1] + "' is not a number of seconds");
    a.verb = w[2];
    // The text after the verb, for actions whose argument is the rest of the line.
    size_t verbPos = line.find(a.verb, line.find(w[1]) + w[1].size());
    // Taken from the line itself, not from the split words, so a path keeps its inner spaces
    // without needing quotes.
    std::string rest = trim(std::string_view(line).substr(verbPos + a.verb.size()));
    if (a.verb == "press" || a.verb == "release") {
      if (w.size() != 4 || (w[3] != "left" && w[3] != "right")) return fail(a.verb + " takes left or right");
      a.path = w[3];
    } else if (a.verb == "key") {
      // The name is checked here so that the runner can turn it into a key again without a test.
      if (w.size() != 4 || keyFromName(w[3].c_str()) == Key::Unknown) return fail("key needs a key name such as escape or a");
      a.path = w[3];
    } else if (a.verb == "click" || a.verb == "print" || a.verb == "screenshot") {
      if (rest.empty()) return fail(a.verb + " needs " + (a.verb == "screenshot" ? "a file" : "a path"));
      a.path = unquote(rest);
    } else if (a.verb == "call") {
      if (w.size() < 6 || w.size() > 7) return fail("call needs PATH COMPONENT METHOD [ARG]");
      a.path = w[3];
      a.component = w[4];
      a.method = w[5];
      if (w.size() == 7) {
        double d;
        const std::string& v = w[6];
        // The argument's spelling picks its type: 5 becomes an int, 5.0 a float and "walk" a
        // string.
        if (looksNumeric(v)) {
          long long n = 0;
          const bool whole = v.find_first_of(".eEnNiI") == std::string::npos;
          if (whole) {
            // Reading into a wider type lets 3000000000 be read first and then refused by the int
            // limits. The whole word must be used up.
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || end != v.data() + v.size() || n < INT_MIN || n > INT_MAX)
              return fail("'" + v + "' does not fit a whole-number argument (" + std::to_string(INT_MIN) + " to " +
                          std::to_string(INT_MAX) + ")");
            a.arg = int(n);
          } else {
            // The range is tested before narrowing: 1e39 is finite as a double but too large for a
            // float.
            if (!toDouble(v, d) || std::fabs(d) > double(FLT_MAX)) return fail("'" + v + "' is not a finite number");
            a.arg = float(d);
          }
        } else {
          a.arg = v;
        }
      }
    } else if (a.verb == "move") {
      if (w.size() < 7) return fail("move needs PATH X Y Z");
      // The coordinates are counted from the end, so the path may have spaces without quotes. "at
      // 2 move My Box 1 2 3" has eight words: the last three are the position, and words 3 and 4
      // join into "My Box".
      double xyz[3];
      for (int k = 0; k < 3; ++k)
        if (!toDouble(w[w.size() - 3 + size_t(k)], xyz[k]) || std::fabs(xyz[k]) > double(FLT_MAX))
          return fail("move needs three finite numbers after the path, not '" + w[w.size() - 3 + size_t(k)] + "'");
      std::string path;
      for (size_t k = 3; k + 3 < w.size(); ++k) path += (path.empty() ? "" : " ") + w[k];
      a.path = path;
      a.vec = Vec3(float(xyz[0]), float(xyz[1]), float(xyz[2]));
    } else if (a.verb == "quit") {
      if (w.size() != 3) return fail("quit takes nothing");
    } else {
      return fail("unknown action '" + a.verb + "'");
    }
    out.push_back(std::move(a));
  }
  // The sort is stable, so actions with equal times run in the order they were written. The runner
  // needs the list in time order.
  std::stable_sort(out.begin(), out.end(), [](const ScriptAction& a, const ScriptAction& b) { return a.at < b.at; });
  return true;
}

GameObject* findForScript(World& world, std::string_view path) {
  if (path.empty()) return nullptr;
  if (path.find('/') == std::string_view::npos) {
    if (GameObject* g = world.find(path)) return g;
    GameObject* found = nullptr;
    world.forEachObject([&](GameObject& g) {
      // forEachObject visits the rest even after a match, so the test on `found` keeps the first
      // one.
      if (!found && g.name() == path) found = &g;
    });
    return found;
  }
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  GameObject* found = nullptr;
  // The active scene is searched before the persistent one, so its object wins when both have the
  // path.
  for (Scene* s : {&world.activeScene(), &world.persistentScene()}) {
    for (size_t i = 0; i < s->rootCount() && !found; ++i) {
      GameObject* r = s->root(i);
      if (r->isDestroyed() || r->name() != first) continue;
      GameObject* g = r->find(path.substr(slash + 1));
      // Several roots may share a name; one without the wanted child is passed over and the next
      // is tried. The root itself never counts as the match.
      if (g && g != r) found = g;
    }
  }
  return found;
}

ScriptRunner::ScriptRunner(std::vector<ScriptAction> actions, ScriptHooks hooks, int startScene)
    : actions_(std::move(actions)), hooks_(std::move(hooks)), startScene_(startScene) {}

void ScriptRunner::beginFrame(World& world) {
  // Keys pressed in the last frame are let go before new actions run, so a key is down for one
  // frame and can be pressed again in the next.
  for (const std::string& side : releaseNextFrame_) world.input().releaseKey(keyFromName(side.c_str()));
  releaseNextFrame_.clear();
  if (!started_) {
    if (!world.hasActiveScene() || world.activeScene().buildIndex() != startScene_) return;
    started_ = true;
    startTime_ = world.time().realtimeSinceStartup;
  }
  // With a fixed frame the time is a product, not a running sum, so rounding errors don't build
  // up: at 1/60 s, count 90 gives 1.5 s.
  const double now = fixedFrame_ > 0 ? double(framesSinceStart_) * fixedFrame_ : world.time().realtimeSinceStartup - startTime_;
  // Counted after the time is taken, so the first frame is at 0 and runs "at 0" actions. The small
  // allowance below keeps a rounded product from pushing an action into the next frame.
  ++framesSinceStart_;
  while (next_ < actions_.size() && actions_[next_].at <= now + 1e-9) run(world, actions_[next_++]);
}

void ScriptRunner::run(World& world, const ScriptAction& a) {
  auto complain = [&](const std::string& why) {
    // Said once on the console; the log copy is at debug level (tests read it there).
    std::fprintf(stderr, "script line %d: %s\n", a.line, why.c_str());
    log::debug("script line " + std::to_string(a.line) + ": " + why);
  };
  if (a.verb == "quit") {
    // This is a request: other actions due in the same frame still run.
    world.requestQuit(0);
  } else if (a.verb == "key") {
    world.input().pressKey(keyFromName(a.path.c_str()));
    releaseNextFrame_.push_back(a.path);
  } else if (a.verb == "press" || a.verb == "release") {
    // Calling an empty std::function throws, so each hook is tested first and a missing one is
    // reported like a failed action.
    if (!hooks_.steer || !hooks_.steer(world, a.path, a.verb == "press")) complain("there is no " + a.path + " control to " + a.verb);
  } else if (a.verb == "screenshot") {
    // This reason stands when there is no hook; a hook that fails can replace it.
    std::string why = "this run draws nothing (headless)";
    if (!hooks_.screenshot || !hooks_.screenshot(world, a.path, why)) complain("no screenshot: " + why);
  } else {
    GameObject* g = findForScript(world, a.path);
    if (!g) {
      complain("no object at '" + a.path + "'");
      return;
    }
    if (a.verb == "print") {
      Vec3 p = g->transform()->position();
      Vec3 e = g->transform()->eulerAngles();
      std::printf("%s pos %.3f %.3f %.3f euler %.3f %.3f %.3f active %d\n", a.path.c_str(), p.x, p.y, p.z, e.x, e.y, e.z,
                  g->activeInHierarchy() ? 1 : 0);
      // Flushed at once so that a program reading the output through a pipe sees the line while
      // the game runs.
      std::fflush(stdout);
    } else if (a.verb == "click") {
      std::string why = "there is no interface to tap";
      if (!hooks_.click || !hooks_.click(world, *g, why)) complain("'" + a.path + "' was not tapped: " + why);
    } else if (a.verb == "call") {
      Component* c = g->getComponent(a.component);
      if (!c) complain("'" + a.path + "' has no " + a.component);
      else if (!callMethod(*c, a.method, a.arg)) complain(a.component + "." + a.method + " could not be called");
    } else if (a.verb == "move") {
      if (hooks_.move) {
        // The hook replaces the whole default, so it must also zero the body's velocities.
        hooks_.move(*g, a.vec);
      } else {
        g->transform()->setPosition(a.vec);
        // A moved body starts from rest there (it does not carry its old speed to the new place).
        if (auto* body = g->getComponent<Rigidbody>()) {
          body->setVelocity(Vec3(0));
          body->setAngularVelocity(Vec3(0));
        }
      }
    }
  }
}

}  // namespace heft::app
