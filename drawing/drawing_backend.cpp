#include "drawing/drawing_backend.h"

namespace quenlo {

namespace {

struct Named {
  DrawingBackend backend;
  const char* name;
};
constexpr Named kNames[] = {{DrawingBackend::kAuto, "auto"},
                            {DrawingBackend::kX11, "x11"},
                            {DrawingBackend::kWlroots, "wlroots"},
                            {DrawingBackend::kKde, "kde"},
                            {DrawingBackend::kPortal, "portal"}};

}  // namespace

bool ParseDrawingBackend(const std::string& name, DrawingBackend& backend) {
  for (const Named& n : kNames) {
    if (name == n.name) {
      backend = n.backend;
      return true;
    }
  }
  return false;
}

const char* DrawingBackendName(DrawingBackend backend) {
  for (const Named& n : kNames) {
    if (n.backend == backend) return n.name;
  }
  return "?";
}

DrawingBackend ChooseDrawingBackend(DrawingBackend requested, const DesktopOffer& offer) {
  if (requested != DrawingBackend::kAuto) return requested;
  if (!offer.waylandDisplay) return DrawingBackend::kX11;
  if (offer.virtualPointer) return DrawingBackend::kWlroots;
  if (offer.kdeFakeInput) return DrawingBackend::kKde;
  return DrawingBackend::kPortal;
}

bool DrawingBackendBuiltIn(DrawingBackend backend, bool x11Built, bool wlrootsBuilt,
                           std::string& reason, bool kdeBuilt) {
  switch (backend) {
    case DrawingBackend::kX11:
      if (x11Built) return true;
      reason = "the x11 route is not built in this version (Xlib and XTEST were missing)";
      return false;
    case DrawingBackend::kWlroots:
      if (wlrootsBuilt) return true;
      reason = "the wlroots route is not built in this version (libwayland-client was missing)";
      return false;
    case DrawingBackend::kKde:
      if (kdeBuilt) return true;
      reason =
          "the kde route (KDE Plasma's fake input) is not built in this version (libwayland-client, "
          "plasma-wayland-protocols or libsystemd was missing); windows under "
          "XWayland can be drawn into with --backend x11";
      return false;
    case DrawingBackend::kPortal:
      reason =
          "the portal route (GNOME's remote desktop) is not built in this version; windows "
          "under XWayland can be drawn into with --backend x11. On KDE Plasma, KWin offers its "
          "fake input only to a program that an installed desktop file names (README: the kde "
          "route)";
      return false;
    case DrawingBackend::kAuto:
      break;
  }
  reason = "no route chosen";
  return false;
}

}  // namespace quenlo
