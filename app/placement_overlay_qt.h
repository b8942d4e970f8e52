// PlacementOverlay: where a run draws, chosen by a click on a frozen capture of the screen, for
// desktops that tell no program where the pointer is (Wayland), and on X11 when asked for.
//
// Begin() shows the capture full screen on the screen it came from, with the picture's points
// (dimmed) and its outline following the pointer, their top-left at the pointer. A left click
// emits Placed (on the button's release) with that point in the display's own pixels; Esc, or
// any other button, emits Cancelled. Either way the overlay hides itself first, and
// HideAndWaitUntilGone tells when the display has taken it off the screen: the run must not begin
// while it still covers the target (its strokes would land on the overlay, and its screen reads
// would see the capture).
//
// The capture comes through a ScreenCapture function: on X11 the screen's own grab
// (CaptureScreen); a desktop that lets no program read the screen that way gives its own
// (a compositor's screen copy). A null capture shows a plain dark screen: placing still works.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>

#include "drawing/desktop.h"
#include "imaging/picture.h"

class QScreen;

namespace quenlo {

using ScreenCapture = std::function<QImage(QScreen* screen)>;

// The screen's picture as it is now, at its own pixels (QScreen::grabWindow of the root).
QImage CaptureScreen(QScreen* screen);

// The window title, for tests that look for the overlay.
constexpr char kPlacementOverlayTitle[] = "Quenlo placement";

class PlacementOverlay : public QWidget {
  Q_OBJECT

 public:
  PlacementOverlay();

  // Shows `capture` over the whole of `screen` with `points` at the pointer.
  void Begin(const PointList& points, const QImage& capture, QScreen* screen);
  bool Showing() const { return isVisible(); }
  // Hides the overlay and waits, handling events, until the display has unmapped it: true once
  // it has, false when `limitMs` passed first.
  bool HideAndWaitUntilGone(int limitMs);

  // After this, a target that changed under the overlay (a caret that blinks) is drawn on anyway.
  static constexpr int kRepaintLimitMs = 1000;

 signals:
  void Placed(ScreenPoint topLeft);
  void Cancelled();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Finish(bool placed, QPoint at);
  bool UnmappedByDisplay();
  bool ScreenShowsCaptureAgain();

  QImage capture_;
  QImage points_;  // the picture's points, dimmed, on transparent pixels
  QPoint pointer_;
  QScreen* screen_ = nullptr;
  QRect shownArea_;  // where the points and outline were last shown, in the capture's pixels
  bool finished_ = true;
};

}  // namespace quenlo
