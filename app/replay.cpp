/*
 * Turns a played run into text and back, records a run from a live world and plays one into
 * another. The recorder and the player both work from the world's frame callbacks and number
 * frames from the first beginFrame that finds the game scene active, so a frame number means the
 * same to both. Call checkStart before applyStart, which reports no errors itself, and apply the
 * start before the player feeds its first event. After the last frame the player takes the run's
 * end state and asks the world to quit.
 */
#include "app/replay.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/script.h"
#include "engine/core/world.h"
#include "engine/io/storage.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_module.h"
#include "game/flow/game_state_manager.h"
#include "game/save/new_save.h"
#include "game/save/new_save_manager.h"
#include "game/sword/cb_game_controller.h"
#include "game/sword/sword_manager.h"

namespace heft::app {
namespace {

GameObject* manager(World& w) { return w.find("GameManager"); }

// Null when the scene has no GameManager or the manager lacks a T, so callers test the result
// before use.
template <class T>
T* onManager(World& w) {
  GameObject* gm = manager(w);
  return gm ? gm->getComponent<T>() : nullptr;
}

// The index also selects the weapon's entry in the save's swords. An unknown name gives -1.
int weaponIndex(std::string_view name) {
  for (int i = 0; i < game::kSwordCount; ++i)
    if (game::kSwordNames[i] == name) return i;
  return -1;
}

bool toLong(const std::string& s, long lo, long hi, long& out) {
  char* end = nullptr;
  // strtol reports overflow through errno and leaves it alone on success, so an old error must be
  // cleared first. On failure `out` keeps its value.
  errno = 0;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end != 0 || errno != 0 || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

// --- the file -----------------------------------------------------------------------------------

std::string writeReplay(const Replay& r) {
  std::ostringstream o;
  o << kReplayHeader << "\n";
  o << "level " << r.start.level << "\nweapon " << r.start.weapon << "\nforce " << r.start.force << "\nrevive "
    << r.start.revive << "\ncoins " << r.start.coins << "\n";
  for (const ReplayEvent& e : r.events) {
    // The path goes last on its line because it may contain spaces; parseReplay takes the rest of
    // the line for it.
    if (e.click) o << "click " << e.frame << " " << e.path << "\n";
    else o << "steer " << e.frame << " " << (e.left ? 1 : 0) << " " << (e.right ? 1 : 0) << "\n";
  }
  o << "end " << r.endFrame << "\n";
  return o.str();
}

bool parseReplay(std::string_view text, Replay& out, std::string& error) {
  // Settings missing from the text keep the defaults of ReplayStart. After a failure `out` may
  // hold the lines read so far.
  out = Replay{};
  std::istringstream in{std::string(text)};
  std::string line;
  int n = 0;
  bool sawEnd = false;
  long lastFrame = 0;
  auto fail = [&](const std::string& why) {
    error = "replay line " + std::to_string(n) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (n == 1) {
      // Two tests give two messages: a text that is no replay at all, and a replay whose version
      // differs from kReplayHeader.
      if (line.rfind("heft replay ", 0) != 0) return fail("not a replay (the first line must be '" + std::string(kReplayHeader) + "')");
      if (line != kReplayHeader) return fail("written by another version of the game ('" + line + "'; this one reads '" + std::string(kReplayHeader) + "')");
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    if (sawEnd) return fail("nothing may follow 'end'");
    std::istringstream words(line);
    std::string key, a, b, c;
    // A missing value leaves `a` empty, which the number and weapon tests below refuse. A known
    // key with a bad value, such as "force 51", falls through to the final else.
    words >> key >> a;
    long v = 0;
    auto number = [&](const std::string& s, long lo, long hi, long& into) {
      return toLong(s, lo, hi, into);
    };
    if (key == "level" && number(a, 0, 1000, v)) out.start.level = int(v);
    else if (key == "weapon" && !a.empty()) out.start.weapon = a;
    else if (key == "force" && number(a, 1, 50, v)) out.start.force = int(v);
    else if (key == "revive" && number(a, 0, 4, v)) out.start.revive = int(v);
    else if (key == "coins" && number(a, 0, 2147483647L, v)) out.start.coins = int(v);
    else if (key == "steer" || key == "click") {
      ReplayEvent e;
      if (!number(a, 0, 100000000L, e.frame)) return fail("'" + a + "' is not a frame number");
      // Equal frames are allowed, since one frame can hold several events. Going backwards is not:
      // the player stops at the first event still to come and would run a misplaced one late.
      if (e.frame < lastFrame) return fail("frame " + a + " comes before the line above");
      lastFrame = e.frame;
      if (key == "steer") {
        words >> b >> c;
        if ((b != "0" && b != "1") || (c != "0" && c != "1")) return fail("steer needs FRAME LEFT RIGHT, each 0 or 1");
        e.left = b == "1";
        e.right = c == "1";
      } else {
        e.click = true;
        // getline takes what follows the frame number, inner spaces included; the blanks before
        // the path are then cut off.
        std::getline(words, e.path);
        const size_t start = e.path.find_first_not_of(' ');
        e.path = start == std::string::npos ? "" : e.path.substr(start);
        if (e.path.empty()) return fail("click needs FRAME PATH");
      }
      out.events.push_back(std::move(e));
      continue;
    } else if (key == "end" && number(a, 0, 100000000L, v)) {
      if (v < lastFrame) return fail("the end comes before the last event");
      out.endFrame = v;
      sawEnd = true;
      continue;
    } else {
      return fail("cannot read '" + line + "'");
    }
    // Start settings reach this point, the other kinds having continued above. A further word, as
    // in "level 3 4", makes the line unreadable.
    std::string extra;
    if (words >> extra) return fail("cannot read '" + line + "'");
  }
  if (n == 0) return fail("the file is empty");
  if (!sawEnd) return fail("the replay has no 'end' line (cut short?)");
  return true;
}

// --- the start and the end ----------------------------------------------------------------------

bool checkStart(World& world, const ReplayStart& start, std::string& error) {
  auto* gsm = onManager<game::gameStateManager>(world);
  if (!gsm) {
    error = "the game scene has no GameManager";
    return false;
  }
  // The level indexes both levelPrefeb and the save's levels, so it must lie below both counts.
  if (start.level < 0 || start.level >= int(gsm->levelPrefeb.size()) || start.level >= game::kSaveLevels) {
    error = "the replay plays level " + std::to_string(start.level) + ", which this version does not have (it has " +
            std::to_string(gsm->levelPrefeb.size()) + ")";
    return false;
  }
  if (weaponIndex(start.weapon) < 0) {
    error = "the replay plays with a weapon named '" + start.weapon + "', which this version does not have";
    return false;
  }
  return true;
}

void applyStart(World& world, const ReplayStart& start) {
  auto* nsm = onManager<game::newSaveManager>(world);
  if (!nsm) return;
  const int w = weaponIndex(start.weapon);
  // With level 3 and revive 2 the calls are (0,0) to (3,0), then (3,1) and (3,2): point 0 of each
  // level up to the chosen one, then the further points of that level.
  for (int l = 0; l <= start.level; ++l) nsm->changelevelSave(l, 0);
  for (int p = 1; p <= start.revive; ++p) nsm->changelevelSave(start.level, p);
  nsm->changeLevel(start.level);
  nsm->changeRevive(start.revive);
  if (w >= 0) {
    nsm->unlockSword(w);
    nsm->changeSword(w);
    // Force rises one call at a time from what the save holds: from 1 to 3 takes two calls. A
    // weapon already above the wanted force is left as it is.
    for (int f = nsm->nowsave.swords[size_t(w)].force; f < start.force; ++f) nsm->addSwordForce(w);
  }
  // The store takes a change, not a total: 5 held and 21 wanted adds 16, the reverse adds -16.
  // Taking the difference last also covers coins changed by the calls above.
  if (start.coins != nsm->nowsave.coin) nsm->addCoin(start.coins - nsm->nowsave.coin);
}

RunEnd runEnd(World& world, int level, long frames) {
  RunEnd e;
  GameObject* panel = findForScript(world, "game/uiCanvas/playuiold/passLevel");
  e.flag = panel && panel->activeInHierarchy();
  if (auto* nsm = onManager<game::newSaveManager>(world)) {
    e.coins = nsm->nowsave.coin;
    if (level >= 0 && level < game::kSaveLevels)
      for (int i = 0; i < game::kStarsPerLevel; ++i) e.stars += nsm->ifstar(level, i) ? 1 : 0;
  }
  // A frame counts as a sixtieth of a second, so 3138 frames give 52.30 s, whatever time the run
  // really took.
  e.seconds = double(frames) / 60.0;
  if (auto* sm = onManager<game::swordManager>(world))
    if (GameObject* w = sm->playingsword.get()) {
      e.weapon = true;
      e.weaponAt = w->transform()->position();
    }
  return e;
}

std::string describe(const RunEnd& e) {
  char line[192];
  int n = std::snprintf(line, sizeof line, "flag %s, coins %d, stars %d, %.2f s", e.flag ? "reached" : "not reached", e.coins,
                        e.stars, e.seconds);
  // snprintf returns the length it wanted, which can exceed the buffer. The check keeps the offset
  // and the remaining size valid, and an overlong text is cut.
  if (e.weapon && n > 0 && size_t(n) < sizeof line)
    std::snprintf(line + n, sizeof line - size_t(n), ", weapon at (%.3f, %.3f, %.3f)", e.weaponAt.x, e.weaponAt.y, e.weaponAt.z);
  return line;
}

// --- recording ----------------------------------------------------------------------------------

ReplayRecorder::ReplayRecorder(int gameScene) : gameScene_(gameScene) {}

void ReplayRecorder::listenToClicks(World& world) {
  // The observer keeps a plain pointer to this recorder, which must therefore outlive its use by
  // the UI module. Clicks before the game scene starts are dropped.
  UiModule::of(world).setPointerClickObserver([this](GameObject& button) {
    if (started_) replay_.events.push_back({frame_, true, false, false, button.path()});
  });
}

void ReplayRecorder::beginFrame(World& world) {
  // The start state is read once, before the first frame is counted, so it shows the save as the
  // run found it.
  if (!started_) {
    if (world.activeScene().buildIndex() != gameScene_) return;
    started_ = true;
    if (auto* nsm = onManager<game::newSaveManager>(world)) {
      const game::newSave& s = nsm->nowsave;
      replay_.start.level = s.nowlevel;
      replay_.start.revive = s.nowrevivePoint;
      replay_.start.coins = s.coin;
      // An index outside the owned list leaves the default weapon and force in place.
      if (s.nowsword >= 0 && size_t(s.nowsword) < s.swords.size()) {
        replay_.start.weapon = s.swords[size_t(s.nowsword)].name;
        // parseReplay refuses a force below 1, so a lower one is raised to keep the file readable.
        replay_.start.force = std::max(1, int(s.swords[size_t(s.nowsword)].force));
      }
    }
  }
  // Starts from -1, so the first frame of the game scene is frame 0.
  ++frame_;
}

void ReplayRecorder::physicsStep(World& world, float) {
  if (!started_) return;
  auto* cb = onManager<game::CBGameController>(world);
  if (!cb) return;
  // The controller's isZRotating is the left control and isYRotating the right one. The A and D
  // keys count as the same controls.
  const bool left = cb->isZRotating || world.input().key(Key::A);
  const bool right = cb->isYRotating || world.input().key(Key::D);
  // A steer event is stored on a change alone, so holding left for two seconds costs two events:
  // one for the press, one for the release.
  if (left == left_ && right == right_) return;
  left_ = left;
  right_ = right;
  replay_.events.push_back({frame_, false, left, right, {}});
}

void ReplayRecorder::endFrame(World&) {
  // Updated each frame, so the replay has a valid end whenever it is saved.
  if (started_) replay_.endFrame = frame_;
}

bool ReplayRecorder::save(const std::filesystem::path& file, std::string& error) const {
  const std::string text = writeReplay(replay_);
  return storage::writeFileAtomic(file, text.data(), text.size(), error);
}

// --- playing back -------------------------------------------------------------------------------

ReplayPlayer::ReplayPlayer(Replay replay, int gameScene) : replay_(std::move(replay)), gameScene_(gameScene) {}

void ReplayPlayer::beginFrame(World& world) {
  if (finished_) return;
  // The scene is awaited just until counting begins; after that the count goes on whichever scene
  // is active.
  if (frame_ < 0 && world.activeScene().buildIndex() != gameScene_) return;
  ++frame_;
  auto* cb = onManager<game::CBGameController>(world);
  // Runs what is due and leaves next_ at the first later event. This relies on the events being in
  // frame order.
  for (; next_ < replay_.events.size() && replay_.events[next_].frame <= frame_; ++next_) {
    const ReplayEvent& e = replay_.events[next_];
    if (e.click) {
      GameObject* g = findForScript(world, e.path);
      Button* b = g ? g->getComponent<Button>() : nullptr;
      if (!b) {
        // A missing button is noted and the run goes on, so its end state can still be compared.
        problems_.push_back("frame " + std::to_string(e.frame) + ": no button at '" + e.path + "'");
        continue;
      }
      UiModule::of(world).notifyClick();
      b->fireClick();
    } else if (cb) {
      // As the physics saw them: press or release only what changed.
      if (e.left != cb->isZRotating) e.left ? cb->LeftButtonDown() : cb->LeftButtonUp();
      if (e.right != cb->isYRotating) e.right ? cb->RightButtonDown() : cb->RightButtonUp();
    }
  }
}

void ReplayPlayer::endFrame(World& world) {
  // Before the game scene starts, frame_ is -1 and lies below any parsed endFrame, so the run
  // can't finish early.
  if (finished_ || frame_ < replay_.endFrame) return;
  finished_ = true;
  // Frames count from 0, so "end 3600" means 3601 frames. ReplayRecorder::ended adds the same one,
  // which keeps both reports comparable.
  end_ = runEnd(world, replay_.start.level, frame_ + 1);
  world.requestQuit(0);
}

}  // namespace heft::app
