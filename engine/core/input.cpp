/*
 * Turns key and pointer events into state that can be queried for one frame. Each key has a byte
 * with down, held and up bits, and each pointer has the same three as flags. Presses and releases
 * set these edges, and endFrame must run once the frame's readers are done, to clear them while
 * keeping what is still held. Losing the focus goes through the normal release path, so readers
 * see ordinary key and pointer releases.
 */
#include "engine/core/input.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace heft {
namespace {
// Indexed by Key, so the order must match the enum. The assert below catches a wrong count but not
// two swapped names.
const char* const kNames[] = {
    "", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r",
    "s", "t", "u", "v", "w", "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "escape", "enter", "space", "tab", "backspace", "left", "right", "up", "down", "f1", "f2", "f3",
    "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12", "leftshift", "rightshift", "leftctrl",
    "rightctrl", "leftalt", "rightalt"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == size_t(Key::Count));
}  // namespace

const char* keyName(Key key) { return size_t(key) < size_t(Key::Count) ? kNames[size_t(key)] : ""; }

Key keyFromName(const char* name) {
  if (!name) return Key::Unknown;
  char lower[32];
  size_t n = std::strlen(name);
  // The buffer also needs room for the terminator, so names of up to 31 characters pass; the loop
  // below runs to i == n to copy it.
  if (n == 0 || n >= sizeof lower) return Key::Unknown;
  for (size_t i = 0; i <= n; ++i) lower[i] = char(std::tolower(static_cast<unsigned char>(name[i])));
  if (!std::strcmp(lower, "back") || !std::strcmp(lower, "esc")) return Key::Escape;
  // Starts at 1 to pass over the empty name of Key::Unknown.
  for (size_t i = 1; i < size_t(Key::Count); ++i)
    if (!std::strcmp(lower, kNames[i])) return Key(i);
  return Key::Unknown;
}

std::string Input::keyLabel(Key k) const {
  if (size_t(k) >= size_t(Key::Count) || k == Key::Unknown) return "";
  if (!labels_[size_t(k)].empty()) return labels_[size_t(k)];
  // The key's own name with a capital: "A", "F1", "Left", "Escape".
  std::string s = kNames[size_t(k)];
  s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

void Input::setKeyLabel(Key k, std::string label) {
  if (size_t(k) < size_t(Key::Count) && k != Key::Unknown) labels_[size_t(k)] = std::move(label);
}

void Input::pressKey(Key k) {
  uint8_t& s = keys_[size_t(k)];
  // A repeated press of a held key must not set the down bit again, or keyDown would fire more
  // than once per press.
  if (!(s & kHeldBit)) s |= kDownBit;
  s |= kHeldBit;
}

void Input::releaseKey(Key k) {
  uint8_t& s = keys_[size_t(k)];
  // The down bit is left alone, so a tap within one frame is not lost: press gives 1 + 2 = 3,
  // release gives 1 + 4 = 5, and both keyDown and keyUp are true while key is false.
  if (s & kHeldBit) s |= kUpBit;
  s &= uint8_t(~kHeldBit);
}

void Input::pointerDown(int id, Vec2 p) {
  for (Pointer& ptr : pointers_)
    if (ptr.id == id) {
      ptr.position = p;
      ptr.down = !ptr.held;
      ptr.held = true;
      return;
    }
  pointers_.push_back({id, p, true, true, false});
}

void Input::pointerMove(int id, Vec2 p) {
  for (Pointer& ptr : pointers_)
    if (ptr.id == id) {
      ptr.position = p;
      return;
    }
  // A mouse moving with no button held: remember where it is (hover), not down.
  pointers_.push_back({id, p, false, false, false});
}

void Input::pointerUp(int id, Vec2 p) {
  for (Pointer& ptr : pointers_)
    if (ptr.id == id) {
      ptr.position = p;
      // A pointer that was only hovering reports no up edge.
      if (ptr.held) ptr.up = true;
      ptr.held = false;
      return;
    }
}

void Input::endFrame() {
  for (uint8_t& s : keys_) s &= kHeldBit;
  // Must come before the flags are cleared, because the test reads up. Hovering pointers stay, and
  // so does one that was lifted and pressed again within the frame.
  std::erase_if(pointers_, [](const Pointer& p) { return p.up && !p.held; });
  for (Pointer& p : pointers_) p.down = p.up = false;
  focusLost_ = false;
}

void Input::releaseAll() {
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] & kHeldBit) releaseKey(Key(i));
  for (Pointer& p : pointers_)
    if (p.held) {
      p.held = false;
      p.up = true;
    }
}

void Input::loseFocus() {
  releaseAll();
  focusLost_ = true;
}

}  // namespace heft
