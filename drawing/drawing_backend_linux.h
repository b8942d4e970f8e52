// What the Linux desktop offers for choosing a drawing route (drawing_backend.h): $DISPLAY,
// $WAYLAND_DISPLAY and, when the compositor answers, its globals. Without the Wayland layer in
// the build, a Wayland display counts as answering and offering neither protocol.
#pragma once

#include "drawing/drawing_backend.h"

namespace quenlo {

DesktopOffer LookAtLinuxDesktop();

}  // namespace quenlo
