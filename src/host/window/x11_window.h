// For the window's tests on Xvfb: what the X server holds for an SDL window, read through
// Xlib, not through SDL: its pixels as presented and the icon it was given.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <vector>

namespace gormelax::testing {

struct X11Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB for the icon, 0xRRGGBB for the window
};

inline bool X11Of(SDL_Window* window, Display*& display, ::Window& id) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  id = info.info.x11.window;
  return true;
}

// The window's contents as the X server has them.
inline X11Picture ShownOnX11(SDL_Window* window) {
  X11Picture shown;
  Display* display = nullptr;
  ::Window id = 0;
  if (!X11Of(window, display, id)) return shown;
  XSync(display, False);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, id, &attributes)) return shown;
  XImage* image = XGetImage(display, id, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return shown;
  shown.width = attributes.width, shown.height = attributes.height;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      shown.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    }
  }
  XDestroyImage(image);
  return shown;
}

// The _NET_WM_ICON the window set: its first picture.
inline X11Picture IconOnX11(SDL_Window* window) {
  X11Picture icon;
  Display* display = nullptr;
  ::Window id = 0;
  if (!X11Of(window, display, id)) return icon;
  XSync(display, False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
  if (XGetWindowProperty(display, id, property, 0, 1 << 24, False, XA_CARDINAL, &type, &format,
                         &count, &left, &data) != Success ||
      data == nullptr) {
    return icon;
  }
  const auto* values = reinterpret_cast<const unsigned long*>(data);  // 32 bits in a long
  if (count >= 2) {
    icon.width = static_cast<int>(values[0]), icon.height = static_cast<int>(values[1]);
    for (unsigned long i = 2; i < count && i < 2 + values[0] * values[1]; ++i) {
      icon.pixels.push_back(static_cast<std::uint32_t>(values[i]));
    }
  }
  XFree(data);
  return icon;
}

}  // namespace gormelax::testing
