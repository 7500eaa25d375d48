/*
 * Opens the SDL window with its GL context and turns SDL events into the engine's input. Opening
 * tries two kinds of context, then reads the steering keys, vsync and refresh rate, which need the
 * window or the context to exist. After that, each pump empties the event queue: keyboard, gamepad
 * buttons and triggers all become the same game keys, while mouse and fingers become numbered
 * pointers in drawable pixels. The window also remembers its size outside fullscreen and follows
 * the refresh rate of the display it is on.
 */
#include "engine/render/window.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace heft {

namespace {

// The range cases count on Key listing its letters, digits and function keys in unbroken order:
// SDLK_c is two past SDLK_a, so it becomes Key::A + 2.
Key keyFromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + int(k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + int(k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + int(k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;  // the device's back key
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_SPACE: return Key::Space;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftCtrl;
    case SDLK_RCTRL: return Key::RightCtrl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    default: return Key::Unknown;
  }
}

// Gamepad buttons as the keys the game reads: shoulders and the d-pad steer like A and D,
// B and Back are the back key, A and Start confirm.
Key keyFromButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::A;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::D;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK: return Key::Escape;
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START: return Key::Enter;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
    default: return Key::Unknown;
  }
}

constexpr int kMousePointer = 0;
constexpr int kFirstTouchPointer = 1;

}  // namespace

// The context goes before the window it was made for. Either may be null when opening stopped
// halfway.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

// Returns null with `error` filled in on failure; the half-built window then cleans up through its
// destructor. Missing gamepads only cause a warning.
std::unique_ptr<Window> Window::open(const RenderSettings& s, std::string& error) {
  // Touch arrives as touch events; SDL's mouse copies of them would be a second pointer.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: no display (") + SDL_GetError() +
            "); run with --headless, under xvfb-run, or with SDL_VIDEODRIVER=offscreen";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    log::warning(std::string("gamepads unavailable: ") + SDL_GetError());
  std::unique_ptr<Window> w(new Window());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Desktop GL 3.3 core first, GLES 3.0 where that is all there is (phones, some EGL setups).
  for (int attempt = 0; attempt < 2 && !w->context_; ++attempt) {
    // Without preferGLES the attempts are desktop, then ES; with it, ES, then desktop.
    const bool gles = (attempt == 1) != s.preferGLES;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);  // no MSAA: it triples frame time in software
    // SDL reads the GL attributes when it creates a window, so the second attempt needs a new one,
    // not just a new context.
    if (w->window_) SDL_DestroyWindow(w->window_);
    w->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
    if (!w->window_) {
      error = std::string("cannot open a window: ") + SDL_GetError() +
              "; run with --headless, under xvfb-run, or with SDL_VIDEODRIVER=offscreen";
      return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    w->gles_ = gles;
  }
  if (!w->context_) {
    error = std::string("cannot create an OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // A name SDL does not know leaves the default key in place, with a warning.
  auto steerKey = [](const std::string& name, SDL_Keycode fallback, const char* which) {
    const SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
    if (k != SDLK_UNKNOWN) return k;
    log::warning("no key named '" + name + "' to steer " + which + "; using " + SDL_GetKeyName(fallback));
    return fallback;
  };
  w->steerLeft_ = steerKey(s.steerLeftKey, SDLK_a, "left");
  w->steerRight_ = steerKey(s.steerRightKey, SDLK_d, "right");
  SDL_GetWindowSize(w->window_, &w->windowedW_, &w->windowedH_);
  // In fullscreen the size just read is the display's, so the size from the settings is kept as
  // the windowed one.
  if (s.fullscreen) {
    w->windowedW_ = s.width;
    w->windowedH_ = s.height;
  }
  // The swap interval applies to the current context, so this must follow SDL_GL_MakeCurrent.
  // vsync_ is true only if it was asked for and the driver accepted it.
  w->vsync_ = s.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!w->vsync_) SDL_GL_SetSwapInterval(0);
  w->readRefreshRate();
  SDL_DisableScreenSaver();
  return w;
}

void Window::readRefreshRate() {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // Zero stands for a rate that could not be read.
  refreshRate_ = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

void Window::windowedSize(int& w, int& h) const {
  w = windowedW_;
  h = windowedH_;
}

std::string Window::steerKeyName(bool left) const { return SDL_GetKeyName(left ? steerLeft_ : steerRight_); }

// The chosen steering keys are tested first, so swapping them works: with left on D and right on
// A, D gives Key::A and A gives Key::D. With left on Q, A gives Unknown unless it steers right.
int Window::keyFor(int sdlKey) const {
  if (sdlKey == steerLeft_) return int(Key::A);
  if (sdlKey == steerRight_) return int(Key::D);
  // A and D moved to other keys no longer steer.
  if (sdlKey == SDLK_a || sdlKey == SDLK_d) return int(Key::Unknown);
  return int(keyFromSdl(sdlKey));
}

void Window::drawableSize(int& w, int& h, float& scale) const {
  SDL_GL_GetDrawableSize(window_, &w, &h);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  // Drawable pixels per window unit: 2560 over 1280 gives 2. A window of no width gets 1 instead
  // of a division by zero.
  scale = ww > 0 ? float(w) / float(ww) : 1.f;
}

// SDL's desktop fullscreen value includes the plain fullscreen bit, so either mode counts.
bool Window::fullscreen() const { return SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP; }

void Window::toggleFullscreen() { SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP); }

void Window::setScreenKeptAwake(bool on) {
  if (on) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

void Window::pumpEvents(World& world) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e, world);
}

void Window::handle(const SDL_Event& e, World& world) {
  Input& in = world.input();
  int dw = 0, dh = 0;
  float scale = 1;
  drawableSize(dw, dh, scale);
  // Pointers are reported in drawable pixels, the same space as Display::width/height.
  auto mouse = [&](int x, int y) { return Vec2(float(x) * scale, float(y) * scale); };
  switch (e.type) {
    case SDL_QUIT: world.requestQuit(0); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) world.requestQuit(0);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) in.loseFocus();
      else if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) readRefreshRate();
      else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !fullscreen()) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
      break;
    case SDL_KEYDOWN: {
      // A held key counts as one press; the system's repeats are dropped.
      if (e.key.repeat) break;
      SDL_Keycode k = e.key.keysym.sym;
      if (k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))) {
        toggleFullscreen();
        if (k != SDLK_F11) break;  // Alt+Enter is not also an Enter press
      }
      // F11 gets here too, so the game also sees it as a key press.
      if (Key key = Key(keyFor(k)); key != Key::Unknown) in.pressKey(key);
      in.usePad(false);
      break;
    }
    case SDL_KEYUP:
      // Releases go through the same mapping as presses, so a remapped key lets go of the game key
      // it pressed.
      if (Key key = Key(keyFor(e.key.keysym.sym)); key != Key::Unknown) in.releaseKey(key);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        in.pointerDown(kMousePointer, mouse(e.button.x, e.button.y));
      in.usePad(false);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        in.pointerUp(kMousePointer, mouse(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) in.pointerMove(kMousePointer, mouse(e.motion.x, e.motion.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger ids are large and arbitrary; fold them into small pointer ids after the mouse's.
      int id = kFirstTouchPointer + int(uint64_t(e.tfinger.fingerId) % 1000);
      // SDL gives finger positions as fractions of the window, so they are multiplied by the
      // drawable size, not by scale: 0.5 of 1080 is 540.
      Vec2 p(e.tfinger.x * float(dw), e.tfinger.y * float(dh));
      if (e.type == SDL_FINGERDOWN) {
        in.pointerDown(id, p);
        in.usePad(false);
      }
      else if (e.type == SDL_FINGERUP)
        in.pointerUp(id, p);
      else in.pointerMove(id, p);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // A gamepad sends its button and axis events only once opened. Here `which` is a device
      // index; on removal it is an instance id, hence the different lookup.
      if (SDL_GameControllerOpen(e.cdevice.which)) log::info("gamepad connected");
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(c);
      // A pad that is gone sends no button releases, so keys held on it are let go here.
      in.releaseAll();
      in.usePad(false);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      // Buttons bypass keyFor, so changing the steering keys on the keyboard leaves the pad's
      // steering alone.
      if (Key key = keyFromButton(e.cbutton.button); key != Key::Unknown) in.pressKey(key);
      in.usePad(true);
      break;
    case SDL_CONTROLLERBUTTONUP:
      if (Key key = keyFromButton(e.cbutton.button); key != Key::Unknown) in.releaseKey(key);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      // Triggers steer too: pressed past half, released below a third (no chatter).
      bool left = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
      if (!left && e.caxis.axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) break;
      // Each trigger has its own flag, which turns a stream of axis values into single presses and
      // releases: 17000 presses, 12000 changes nothing, 10000 releases.
      bool& held = left ? triggerLeft_ : triggerRight_;
      Key key = left ? Key::A : Key::D;
      if (!held && e.caxis.value > 16384) {
        held = true;
        in.pressKey(key);
        in.usePad(true);
      } else if (held && e.caxis.value < 10922) {
        held = false;
        in.releaseKey(key);
      }
      break;
    }
    default: break;
  }
}

}  // namespace heft
