/*
 * Answers every question and change about the older level and weapon records from a fresh decode
 * of the file, so no whole record is held between calls. A change loads the record, checks the
 * index if it takes one, edits the loaded copy and writes it back. The weapon side then refreshes
 * its public fields by reading the file again, so they show what is stored rather than what was
 * asked for.
 */
#include "game/save/legacy/file_managers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/save/legacy/legacy_files.h"
#include "game/save/legacy/legacy_format.h"

namespace heft::game {

namespace {

// Returns false so that a query can log and give its out-of-range answer in one statement; the
// void callers ignore the result.
bool refused(const char* op, int a, int b) {
  log::error(std::string(op) + ": [" + std::to_string(a) + ", " + std::to_string(b) + "] out of range; nothing changed");
  return false;
}

}  // namespace

levelSave levelSaveManager::read() const {
  levelSave s;
  std::string error;
  if (legacy::readLevelFile(s, error)) return s;
  log::warning("levelsave.levelsave: " + error + "; reading a new record");
  // The new record exists only in memory here; nothing reaches the disk until a caller writes.
  return makeNewLevelSave();
}

void levelSaveManager::createLevelSave() { legacy::writeLevelFile(makeNewLevelSave()); }

void levelSaveManager::deleLVS() { legacy::setAside(legacy::levelFilePath()); }

bool levelSaveManager::getRevivePoint(int level, int revivep) {
  levelSave s = read();
  if (!s.levelsaves.contains(level, revivep)) return refused("levelSaveManager.getRevivePoint", level, revivep);
  return s.levelsaves.at(level, revivep);
}

void levelSaveManager::changelevelSave(int level, int revive) {
  levelSave s = read();
  if (!s.levelsaves.contains(level, revive)) {
    refused("levelSaveManager.changelevelSave", level, revive);
    return;
  }
  s.levelsaves.set(level, revive, true);
  legacy::writeLevelFile(s);
}

bool levelSaveManager::ifstar(int level, int index) {
  levelSave s = read();
  if (!s.starsaves.contains(level, index)) return refused("levelSaveManager.ifstar", level, index);
  return s.starsaves.at(level, index);
}

void levelSaveManager::getstar(int level, int index) {
  levelSave s = read();
  if (!s.starsaves.contains(level, index)) {
    refused("levelSaveManager.getstar", level, index);
    return;
  }
  s.starsaves.set(level, index, true);
  legacy::writeLevelFile(s);
}

swordSave swordSaveManager::read() const {
  swordSave s;
  std::string error;
  if (legacy::readSwordFile(s, error)) return s;
  log::warning("swordsave.swordsave: " + error + "; reading a new record");
  return makeNewSwordSave();
}

bool swordSaveManager::write(const swordSave& s) {
  // Counted before the write and whether or not it succeeds, so a display may refresh without a
  // new value to show.
  ++changes_;
  return legacy::writeSwordFile(s);
}

void swordSaveManager::start() {
  getForceHere();
  getSwordSaveHere();
}

void swordSaveManager::newSwordSave() { write(makeNewSwordSave()); }

void swordSaveManager::deleSS() { legacy::setAside(legacy::swordFilePath()); }

int swordSaveManager::getNowForce() {
  swordSave s = read();  // read() repairs the current index and the levels
  return s.swords[size_t(s.nowsword)].force;
}

void swordSaveManager::getForceHere() {
  int f = getNowForce();
  // Compared before the assignment below, since afterwards the old value is gone and no change
  // could be seen.
  if (f != forcee) ++changes_;
  forcee = f;
}

void swordSaveManager::addNowSwordForce(int i) {
  swordSave s = read();
  sword& w = s.swords[size_t(s.nowsword)];
  // The sum is taken in 64 bits so that a large i cannot overflow before the clamp: 48 + 5 gives
  // 53, stored as 50.
  w.force = int32_t(std::clamp<int64_t>(int64_t(w.force) + i, kMinForce, kMaxForce));
  write(s);
  getForceHere();
}

void swordSaveManager::mutiplyNowSwordForce(float f) {
  swordSave s = read();
  sword& w = s.swords[size_t(s.nowsword)];
  // The + 1 makes a factor of 1 still raise the level by one. Level 3 with factor 1.5 gives 4.5,
  // floored to 4, then 5.
  const double raised = std::floor(double(w.force) * double(f)) + 1;
  // A large or non-finite factor would overflow the level; it stops at the forge's top level.
  w.force = std::isfinite(raised) ? int32_t(std::clamp(raised, double(kMinForce), double(kMaxForce))) : kMaxForce;
  // w refers into s, so writing s carries the new level.
  write(s);
  getForceHere();
}

void swordSaveManager::getSwordSaveHere() { swordSavehere = read().swords; }

void swordSaveManager::unlockSword(int i) {
  swordSave s = read();
  if (i < 0 || size_t(i) >= s.swords.size()) {
    log::error("swordSaveManager.unlockSword: weapon " + std::to_string(i) + " out of range; nothing changed");
    return;
  }
  s.swords[size_t(i)].unlock = true;
  write(s);
  getSwordSaveHere();
}

bool swordSaveManager::getIfUnlock(int i) {
  swordSave s = read();
  if (i < 0 || size_t(i) >= s.swords.size()) {
    log::error("swordSaveManager.getIfUnlock: weapon " + std::to_string(i) + " out of range");
    return false;
  }
  return s.swords[size_t(i)].unlock;
}

}  // namespace heft::game
