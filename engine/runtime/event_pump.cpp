/*
 * Drains SDL's event queue once per logic frame and turns it into calls on the shared Input, so
 * that frame's world update sees them before Engine::RunFrame clears the frame's events. Each
 * event passes two filters first: a scripted pointer drops real mouse and touch events, then the
 * gamepads may consume it. Mouse and touch both end up as one pointer, in the target's pixels.
 */
#include "engine/runtime/event_pump.h"

#include <SDL2/SDL.h>

#include "engine/input/input.h"
#include "engine/platform/gamepads.h"
#include "engine/render/render_target.h"

namespace engine {

namespace {
bool IsPointerEvent(Uint32 type) {
  switch (type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return true;
    default:
      return false;
  }
}
}  // namespace

bool EventPump::Pump() {
  SDL_Event e;
  // Mouse events come in window points: at a scale of 2, a click at (100, 50) reaches Input as
  // (200, 100).
  const float scale = target_.PixelsPerPoint();
  while (SDL_PollEvent(&e)) {
    if (input_.PointerScripted() && IsPointerEvent(e.type)) continue;
    if (pads_ != nullptr && pads_->Handle(e)) continue;
    switch (e.type) {
      case SDL_QUIT:
        // Nothing here clears the flag, so later calls return false too; the rest of the queue is
        // still handled.
        quit_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        // Touches also arrive as synthetic mouse events; the finger events below handle them.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input_.PointerDown({static_cast<float>(e.button.x) * scale, static_cast<float>(e.button.y) * scale});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input_.PointerUp({static_cast<float>(e.button.x) * scale, static_cast<float>(e.button.y) * scale});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          input_.PointerMove({static_cast<float>(e.motion.x) * scale, static_cast<float>(e.motion.y) * scale});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // SDL gives touch positions as fractions of the window: 0.5 across a 1080-pixel target is
        // 540.
        const Vec2 at{e.tfinger.x * static_cast<float>(target_.Width()),
                      e.tfinger.y * static_cast<float>(target_.Height())};
        // The first finger down owns the pointer until it lifts; -1 means none does, and other
        // fingers are ignored meanwhile.
        if (e.type == SDL_FINGERDOWN && finger_ < 0) {
          finger_ = static_cast<long long>(e.tfinger.fingerId);
          input_.PointerDown(at);
        } else if (static_cast<long long>(e.tfinger.fingerId) == finger_) {
          if (e.type == SDL_FINGERUP) {
            finger_ = -1;
            input_.PointerUp(at);
          } else {
            input_.PointerMove(at);
          }
        }
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.FocusLost();
        break;
      case SDL_KEYDOWN:
        // A held key counts as one press; otherwise holding F11 would keep flipping fullscreen.
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) target_.ToggleFullscreen();
        input_.KeyDown(static_cast<int>(e.key.keysym.sym));
        break;
      default:
        break;
    }
  }
  return !quit_;
}

}  // namespace engine
