// PictureBox: a borderless child window that shows a decoded picture, either stretched over
// the whole box (the main window's decorative picture) or at its own size at the top-left
// corner over white (the hidden canvas).
//
// The box keeps its own copy of the picture's pixels in display form; Show() takes a new
// picture (an empty one shows white) and repaints. The object owns its window and must
// outlive it; destroying the parent destroys the window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "imaging/canvas.h"

namespace quenlo {

class PictureBox {
 public:
  enum class Fit { kStretched, kOwnSizeAtTopLeft };

  explicit PictureBox(Fit fit) : fit_(fit) {}
  PictureBox(const PictureBox&) = delete;
  PictureBox& operator=(const PictureBox&) = delete;

  bool Create(HWND parent, int id, const RECT& place);
  HWND Handle() const { return window_; }
  void Show(const DecodedPicture& picture);

  // The window's messages, from WindowProcedure.
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void Paint();

  Fit fit_;
  HWND window_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;  // 0x00RRGGBB, rows from the top
};

}  // namespace quenlo
