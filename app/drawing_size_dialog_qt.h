// The drawing-size dialog on Linux (Qt 6 Widgets), opened by the preview's "绘画尺寸…": the
// picture's own size, fit within W x H pixels keeping its shape, or a percentage; the three
// choices exclude each other, and typing into a choice's box chooses it.
//
// ChooseDrawingSizeQt shows it modal to `owner`, with `size` (the size in force) chosen and its
// numbers in the boxes. OK with numbers out of range beeps and keeps the dialog open; OK with a
// size hands it to `apply`, which puts it in force and says so, or says why not and returns
// false: the dialog then stays open and shows the size in force again. Enter is OK, Esc and
// closing are Cancel. Returns true with `size` set when a size was put in force, false
// (nothing changed) otherwise.
#pragma once

#include <functional>

#include "imaging/drawing_size.h"

class QWidget;

namespace quenlo {

bool ChooseDrawingSizeQt(QWidget* owner, DrawingSize& size,
                         const std::function<bool(const DrawingSize&)>& apply);

}  // namespace quenlo
