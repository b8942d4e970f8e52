// Which input route a drawing run on Linux takes: X11 (XTEST), or on Wayland the compositor's
// own: the wlroots virtual pointer, KDE's fake input, or the desktop portal. The choice is
// portable and tested alone; drawing_backend_linux.h looks at the desktop for it.
//
// ParseDrawingBackend: false for an unknown name. DrawingBackendBuiltIn: false, with a reason,
// for a route that this build does not have.
#pragma once

#include <string>

namespace quenlo {

enum class DrawingBackend { kAuto, kX11, kWlroots, kKde, kPortal };

// What the desktop offers, as far as the choice needs it.
struct DesktopOffer {
  bool waylandDisplay = false;  // $WAYLAND_DISPLAY names a compositor that answered
  bool virtualPointer = false;  // it offers zwlr_virtual_pointer_manager_v1
  bool kdeFakeInput = false;    // it offers org_kde_kwin_fake_input
  bool x11Display = false;      // $DISPLAY is set
};

// "auto", "x11", "wlroots", "kde", "portal".
bool ParseDrawingBackend(const std::string& name, DrawingBackend& backend);
const char* DrawingBackendName(DrawingBackend backend);

// The route for `requested`; kAuto decides by the offer: under a Wayland compositor its globals
// (the virtual pointer, else KDE's fake input, else the portal), otherwise X11.
DrawingBackend ChooseDrawingBackend(DrawingBackend requested, const DesktopOffer& offer);

// True when `backend` (not kAuto) is in this build; else `reason` says so and what serves the
// user meanwhile.
bool DrawingBackendBuiltIn(DrawingBackend backend, bool x11Built, bool wlrootsBuilt,
                           std::string& reason, bool kdeBuilt = false);

}  // namespace quenlo
