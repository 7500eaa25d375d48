#pragma once
// Input state for one frame: keys (with gamepad buttons folded in) and pointers (mouse and touch
// are the same). The platform layer feeds it at the start of each frame; tests press keys directly.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace heft {

/// Keys the game and engine use. Escape is also the device's back key.
enum class Key : uint16_t {
  Unknown = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Escape, Enter, Space, Tab, Backspace, Left, Right, Up, Down,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  Count
};

/// Name of a key as scripts write it ("a", "escape", "space"); "" for Unknown.
const char* keyName(Key key);
/// Key from its script name (case-insensitive); Key::Unknown if there is none.
Key keyFromName(const char* name);

/// One pointer (mouse button 0 or a finger) during a frame, in window pixels, y down.
struct Pointer {
  int id = 0;
  Vec2 position{0, 0};
  bool down = false;      // went down this frame
  bool held = false;      // is down now
  bool up = false;        // went up this frame
};

/// Keyboard and pointer state of the current frame.
class Input {
 public:
  /// True during the frame in which the key went down.
  bool keyDown(Key k) const { return state(k) & kDownBit; }
  /// True while the key is held (including the frame it went down).
  bool key(Key k) const { return state(k) & kHeldBit; }
  /// True during the frame in which the key was released.
  bool keyUp(Key k) const { return state(k) & kUpBit; }

  /// True during the frame in which the window lost the focus (everything held was released).
  bool focusLost() const { return focusLost_; }

  /// Pointers seen this frame (held, or went down or up).
  const std::vector<Pointer>& pointers() const { return pointers_; }

  /// True when a gamepad was the last thing used (a key, click or touch since makes it false).
  bool padInUse() const { return padInUse_; }

  /// The name, as a player reads it, of the keyboard key that gives `k`: "A" for A, "J" once the
  /// steering key A was moved to J, "Left" for the left arrow.
  std::string keyLabel(Key k) const;

  // --- fed by the platform layer or by tests -------------------------------------------------
  /// Records a key press or release; takes effect for this frame's queries at once.
  void pressKey(Key k);
  void releaseKey(Key k);
  /// Records a pointer going down, moving or going up.
  void pointerDown(int id, Vec2 position);
  void pointerMove(int id, Vec2 position);
  void pointerUp(int id, Vec2 position);
  /// Clears the per-frame edges (down/up); called by the world when a frame ends.
  void endFrame();
  /// Releases everything (focus lost, scene switch in tests).
  void releaseAll();
  /// The window lost the focus: releases everything and reports focusLost() for this frame.
  void loseFocus();
  /// Records whether the device just used was a gamepad (the platform layer calls it).
  void usePad(bool on) { padInUse_ = on; }
  /// Names the keyboard key that gives `k` (the platform layer calls it for moved keys); "" goes
  /// back to the key's own name.
  void setKeyLabel(Key k, std::string label);

 private:
  static constexpr uint8_t kDownBit = 1, kHeldBit = 2, kUpBit = 4;
  uint8_t state(Key k) const { return keys_[size_t(k)]; }
  std::array<uint8_t, size_t(Key::Count)> keys_{};
  std::vector<Pointer> pointers_;
  std::array<std::string, size_t(Key::Count)> labels_;  // set names; "" = the key's own
  bool focusLost_ = false;
  bool padInUse_ = false;
};

}  // namespace heft
