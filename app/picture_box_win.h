// PictureBox: a borderless child window that shows a decoded picture, either stretched over
// the whole box (the main window's decorative picture) or at its own size at the top-left
// corner over white (the hidden canvas).
//
// A note (SetNote) is a line of text on a white band along the box's foot, in the font the box
// was given (WM_SETFONT); it is also the box's window text, so that it can be read back.
//
// The box keeps its own copy of the picture's pixels in display form; Show() takes a new
// picture (an empty one shows white) and repaints. The object owns its window and must
// outlive it; destroying the parent destroys the window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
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
  void SetNote(const std::wstring& note);

  // The window's messages, from WindowProcedure.
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void Paint();
  void PaintNote(HDC dc, const RECT& client);

  Fit fit_;
  HWND window_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;  // 0x00RRGGBB, rows from the top
  std::wstring note_;
  HFONT font_ = nullptr;  // not owned
};

}  // namespace quenlo
