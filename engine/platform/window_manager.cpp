/*
 * Looks for the window manager's check window on the X11 root window, and answers true without
 * looking in builds or on displays where X11 is not in use.
 */
#include "engine/platform/window_manager.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(BUNSTACK_HAS_X11)
#include <X11/Xatom.h>
#endif

namespace engine {

bool HasWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BUNSTACK_HAS_X11)
  SDL_SysWMinfo info;
  // SDL reads this version to know which layout of the struct to fill, so it is set before the
  // query.
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return true;
  Display* display = info.info.x11.display;
  // A window manager that follows the desktop's conventions names its own check window on the root.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* value = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &items, &after, &value);
  // Reading a property that does not exist also returns Success, with type None and no items, so
  // the status alone proves nothing.
  const bool found = status == Success && type == XA_WINDOW && items == 1;
  if (value != nullptr) XFree(value);
  return found;
#else
  (void)window;
  return true;
#endif
}

}  // namespace engine
