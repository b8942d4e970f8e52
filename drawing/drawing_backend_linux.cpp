/*
 * Fills a DesktopOffer from the environment. X11 counts whenever $DISPLAY is non-empty, and the
 * compositor is probed for its globals only when $WAYLAND_DISPLAY is non-empty too.
 */
#include "drawing/drawing_backend_linux.h"

#include <cstdlib>

#ifdef QUENLO_HAVE_WAYLAND
#include "drawing/desktop_wlroots.h"
#endif

namespace quenlo {

DesktopOffer LookAtLinuxDesktop() {
  DesktopOffer offer;
  const char* display = std::getenv("DISPLAY");
  offer.x11Display = display && *display;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // With no Wayland display, waylandDisplay stays false and kAuto settles on X11.
  if (!wayland || !*wayland) return offer;
#ifdef QUENLO_HAVE_WAYLAND
  offer.waylandDisplay = WlrootsDesktop::Probe(nullptr, offer.virtualPointer, offer.kdeFakeInput);
  // A stale $WAYLAND_DISPLAY under a working X11 session: X11 it is.
  if (!offer.waylandDisplay && !offer.x11Display) offer.waylandDisplay = true;
#else
  offer.waylandDisplay = true;
#endif
  return offer;
}

}  // namespace quenlo
