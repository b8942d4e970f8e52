/*
 * Builds and runs the preview popup window. Create makes a popup menu from kMenuEntries and then
 * the window, and WindowProcedure hands each message to HandleMessage. HandleMessage turns input
 * into drags, menu commands, zoom steps and observer calls. Mirror and the sizing helpers set the
 * window's rectangle from the canvas size, the owner's place and the monitor's work area. OnPaint
 * draws the stored 24-bit BMP through a back buffer. window_ is set at WM_NCCREATE and cleared at
 * WM_NCDESTROY, so the public methods check it and do nothing before Create or after destruction.
 */
#include "preview/preview_window_win.h"

#include <windowsx.h>

#include <cstring>

#include "base/win/handles.h"
#include "base/win/window_procedure.h"
#include "imaging/bmp24_layout.h"
#include "preview/drop_target_win.h"

namespace quenlo {
namespace {

// RegisterPreviewClass looks for this name first, so creating a second preview in the same process
// reuses the registration instead of failing.
constexpr wchar_t kPreviewWindowClass[] = L"QuenloPreviewWindow";

struct MenuEntry {
  UINT command;  // 0 for a separator
  const wchar_t* text;
};
// The menu's items appear in this order; Create turns each {0, nullptr} entry into a separator.
constexpr MenuEntry kMenuEntries[] = {
    {PreviewWindow::kMenuTopLeft, L"图片居左上"},
    {PreviewWindow::kMenuCentred, L"图片居中"},
    {PreviewWindow::kMenuStretched, L"缩放图片"},
    {0, nullptr},
    {PreviewWindow::kMenuRestoreSize, L"恢复原大小"},
    {PreviewWindow::kMenuZoomIn, L"放大(或上滚鼠标)"},
    {PreviewWindow::kMenuZoomOut, L"缩小(或下滚鼠标)"},
    {0, nullptr},
    {PreviewWindow::kMenuClose, L"关闭"},
    // Below the view's own items: how the picture is drawn.
    {0, nullptr},
    {PreviewWindow::kMenuFastStrokes, L"快速笔画"},
    {PreviewWindow::kMenuToleranceOnePixel, L"容差1像素"},
    {PreviewWindow::kMenuDrawingSize, L"绘画尺寸…"},
};

// Maps a view mode to its menu item. kCentred and any value the switch does not list both give
// kMenuCentred, so SetViewMode always finds exactly one item to tick.
UINT MenuItemOfMode(PreviewViewMode mode) {
  switch (mode) {
    case PreviewViewMode::kTopLeft:
      return PreviewWindow::kMenuTopLeft;
    case PreviewViewMode::kStretched:
      return PreviewWindow::kMenuStretched;
    case PreviewViewMode::kCentred:
      break;
  }
  return PreviewWindow::kMenuCentred;
}

// A 24-bit uncompressed BMP file as handed out by the canvas, checked (ReadBmp24Layout) before
// its pixels are given to GDI, with the info header that GDI needs for them.
struct DibView {
  BITMAPINFO info{};
  const void* bits = nullptr;
};

// Returns false when ReadBmp24Layout rejects the bytes or reports a zero width or height. OnPaint
// then paints only the background.
bool ViewDib(const PictureBytes& bytes, DibView& view) {
  Bmp24Layout layout;
  if (!ReadBmp24Layout(bytes, layout) || layout.width == 0 || layout.height == 0) return false;
  BITMAPINFOHEADER& header = view.info.bmiHeader;
  header = {};
  header.biSize = sizeof header;
  header.biWidth = layout.width;
  header.biHeight = layout.height;  // rows bottom-up, as stored
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  // bits points into the caller's buffer, so the view is only usable while that PictureBytes stays
  // unchanged. OnPaint keeps to this by using it within one paint of picture_.
  view.bits = bytes.data() + layout.pixelOffset;
  return true;
}

// Returns true at once when the class already exists for this instance. Otherwise a repeated
// RegisterClassExW would fail and make Create return false.
bool RegisterPreviewClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW existing = {};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, kPreviewWindowClass, &existing)) return true;
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  // Double clicks maximise and restore; any size change repaints the whole picture.
  windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // The Win32 convention for a system colour used as a class brush is its index plus one.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kPreviewWindowClass;
  return RegisterClassExW(&windowClass) != 0;
}

}  // namespace

PreviewWindow::PreviewWindow() = default;

PreviewWindow::~PreviewWindow() {
  if (window_) {
    DetachWindowOwner(window_);
    DestroyWindow(window_);
  }
}

bool PreviewWindow::Create(HWND owner, PreviewWindowObserver* observer) {
  observer_ = observer;
  menu_.Reset(CreatePopupMenu());
  for (const MenuEntry& entry : kMenuEntries) {
    if (entry.command == 0) {
      AppendMenuW(menu_.Get(), MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuW(menu_.Get(), MF_STRING, entry.command, entry.text);
    }
  }
  // window_ is still null here, so this only ticks kMenuCentred in the new menu and invalidates
  // nothing.
  SetViewMode(PreviewViewMode::kCentred);

  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // The creation parameter `this` lets WindowProcedure route messages to HandleMessage. window_ is
  // set by WM_NCCREATE during CreateWindowExW, which is why the result is judged by window_ below.
  if (!RegisterPreviewClass(instance, &WindowProcedure<PreviewWindow>)) return false;
  // Centred on the primary screen. For example, a 1920-pixel-wide screen gives (1920 - 380) / 2 =
  // 770.
  const int left = (GetSystemMetrics(SM_CXSCREEN) - kCreationWidth) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - kCreationHeight) / 2;
  // WS_POPUP | WS_THICKFRAME: a sizing frame and no title bar, hence no caption, system menu
  // or buttons. Not WS_VISIBLE: the preview starts hidden.
  CreateWindowExW(WS_EX_TOPMOST, kPreviewWindowClass, L"", WS_POPUP | WS_THICKFRAME, left, top,
                  kCreationWidth, kCreationHeight, owner, nullptr, instance, this);
  if (!window_) return false;
  RegisterDropTarget(window_);
  return true;
}

// Cases that return skip DefWindowProcW. Cases that break, such as WM_NCCREATE, WM_NCDESTROY and
// WM_KEYDOWN, still get default handling.
LRESULT PreviewWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      window_ = window;
      break;
    // Clearing window_ on the last message makes every later call on this object a no-op. Clearing
    // dragging_ ends any drag still in progress.
    case WM_NCDESTROY:
      window_ = nullptr;
      dragging_ = false;
      break;
    case WM_CLOSE:
      // The user cannot close the preview; it goes away with its owner.
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers the whole client area
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_LBUTTONDOWN:
      OnLeftButtonDown();
      return 0;
    case WM_MOUSEMOVE:
      if (dragging_) OnMouseMove();
      return 0;
    case WM_LBUTTONUP:
      // Releasing capture sends WM_CAPTURECHANGED, which clears dragging_. The drag therefore ends
      // in one place, whether the button is released or another window takes the capture.
      if (dragging_) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      dragging_ = false;
      return 0;
    case WM_LBUTTONDBLCLK:
      ToggleMaximised();
      return 0;
    case WM_RBUTTONUP: {
      // The client coordinates are sign-extended with GET_X_LPARAM and then converted to the
      // screen coordinates that TrackPopupMenu needs. The non-client case below already receives
      // screen coordinates.
      POINT pointer{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(window_, &pointer);
      ShowMenuAt(pointer);
      return 0;
    }
    case WM_NCRBUTTONUP:
      // Released over the sizing frame: the frame is part of the window too.
      ShowMenuAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSEWHEEL: {
      // A wheel delta that WheelNotches turns into zero notches leaves the size unchanged.
      const std::int32_t notches = WheelNotches(GET_WHEEL_DELTA_WPARAM(wParam));
      if (notches != 0) ZoomPreview(notches);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) TogglePreview();
      break;  // passed on as usual
    case WM_COMMAND:
      // A notification code of 0 with no control handle is a menu choice, and the tests send
      // kMenuClose the same way. Accelerator (1) and control notifications fall through to
      // DefWindowProcW.
      if (HIWORD(wParam) == 0 && lParam == 0) {
        OnCommand(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_DROPFILES: {
      // The dropped text is taken even without an observer; it is then simply not passed on.
      const std::wstring text = TakeDroppedText(reinterpret_cast<HDROP>(wParam));
      if (observer_) observer_->OnPreviewFilesDropped(text);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// canvasSize_ is stored before placing, because both PlaceBesideOwner and TakeCanvasSize read it.
// The repaint does not erase, since OnPaint fills the whole client area.
void PreviewWindow::Mirror(const Canvas& canvas) {
  canvasSize_ = {canvas.Width(), canvas.Height()};
  picture_ = canvas.TakePicture();
  // Until the user moves it, the preview keeps beside the main window, out of its way.
  if (movedByUser_ || !PlaceBesideOwner()) TakeCanvasSize();
  if (window_) InvalidateRect(window_, nullptr, FALSE);
}

// Reads the owner's rectangle, the preview's own rectangle and the work area of the owner's
// monitor. If any of these reads fails, it returns false before anything moves.
bool PreviewWindow::PlaceBesideOwner() {
  const HWND owner = window_ ? GetWindow(window_, GW_OWNER) : nullptr;
  RECT main, outer;
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  if (!owner || !GetWindowRect(owner, &main) || !GetWindowRect(window_, &outer) ||
      !GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return false;
  }
  // The canvas's size once a canvas was mirrored, the window's own before.
  const OuterSize wanted = canvasSize_.width > 0 && canvasSize_.height > 0
                               ? canvasSize_
                               : OuterSize{outer.right - outer.left, outer.bottom - outer.top};
  const RECT& work = monitor.rcWork;
  const WindowRect place = PreviewPlaceBeside(
      {main.left, main.top, main.right - main.left, main.bottom - main.top}, wanted,
      {work.left, work.top, work.right - work.left, work.bottom - work.top});
  SetWindowPos(window_, nullptr, place.left, place.top, place.width, place.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

void PreviewWindow::SetVisible(bool visible) {
  if (window_) ShowWindow(window_, visible ? SW_SHOW : SW_HIDE);
}

bool PreviewWindow::IsVisible() const { return window_ && IsWindowVisible(window_); }

// The rectangle is read again after the width change, so the height starts from whatever size the
// window actually took.
void PreviewWindow::ZoomPreview(std::int32_t steps) {
  if (!window_) return;
  RECT outer;
  GetWindowRect(window_, &outer);
  SetOuterWidth(ZoomedSide(outer.right - outer.left, steps));
  GetWindowRect(window_, &outer);
  SetOuterHeight(ZoomedSide(outer.bottom - outer.top, steps));
}

// The observer gets IsVisible() read after the change, not the requested value. With window_ null
// it reports false.
void PreviewWindow::TogglePreview() {
  SetVisible(!IsVisible());
  if (observer_) observer_->OnPreviewToggled(IsVisible());
}

void PreviewWindow::RestoreSize() { TakeCanvasSize(); }

void PreviewWindow::TakeCanvasSize() {
  if (!window_) return;
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  // Without monitor information, the canvas size is applied as it is, with no fitting and no move.
  if (!GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor)) {
    SetOuterWidth(canvasSize_.width);
    SetOuterHeight(canvasSize_.height);
    return;
  }
  // A big picture's preview would open mostly off the screen.
  const RECT& work = monitor.rcWork;
  const OuterSize area = {work.right - work.left, work.bottom - work.top};
  // As the header describes, SizeWithin shrinks an oversized canvas to the work area with its
  // aspect kept. StartWithin moves the start in only where the window would reach past the work
  // area.
  const OuterSize size = SizeWithin(canvasSize_, area);
  RECT outer;
  GetWindowRect(window_, &outer);
  const int left = StartWithin(outer.left, size.width, work.left, area.width);
  const int top = StartWithin(outer.top, size.height, work.top, area.height);
  SetWindowPos(window_, nullptr, left, top, size.width, size.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Exactly one of the three mode items ends up checked, chosen through MenuItemOfMode. The picture
// is then redrawn in the new mode.
void PreviewWindow::SetViewMode(PreviewViewMode mode) {
  viewMode_ = mode;
  for (UINT item : {kMenuTopLeft, kMenuCentred, kMenuStretched}) {
    const UINT tick = item == MenuItemOfMode(mode) ? MF_CHECKED : MF_UNCHECKED;
    CheckMenuItem(menu_.Get(), item, MF_BYCOMMAND | tick);
  }
  if (window_) InvalidateRect(window_, nullptr, FALSE);
}

bool PreviewWindow::Ticked(MenuItem item) const {
  const UINT state = GetMenuState(menu_.Get(), item, MF_BYCOMMAND);
  // GetMenuState returns -1 for a missing item or menu. That value has every bit set, MF_CHECKED
  // included, so it must be excluded before the bit is tested.
  return state != static_cast<UINT>(-1) && (state & MF_CHECKED) != 0;
}

void PreviewWindow::SetTicked(MenuItem item, bool ticked) {
  CheckMenuItem(menu_.Get(), item, MF_BYCOMMAND | (ticked ? MF_CHECKED : MF_UNCHECKED));
}

// SWP_NOMOVE keeps the top-left corner fixed, so the width change shows at the right edge.
// SetOuterHeight does the same with the bottom edge.
void PreviewWindow::SetOuterWidth(int width) {
  if (!window_) return;
  RECT outer;
  GetWindowRect(window_, &outer);
  SetWindowPos(window_, nullptr, 0, 0, width, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PreviewWindow::SetOuterHeight(int height) {
  if (!window_) return;
  RECT outer;
  GetWindowRect(window_, &outer);
  SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PreviewWindow::OnCommand(UINT command) {
  switch (command) {
    case kMenuTopLeft:
      SetViewMode(PreviewViewMode::kTopLeft);
      break;
    case kMenuCentred:
      SetViewMode(PreviewViewMode::kCentred);
      break;
    case kMenuStretched:
      SetViewMode(PreviewViewMode::kStretched);
      break;
    case kMenuRestoreSize:
      RestoreSize();
      break;
    case kMenuZoomIn:
      ZoomPreview(1);
      break;
    case kMenuZoomOut:
      ZoomPreview(-1);
      break;
    case kMenuClose:
      TogglePreview();
      break;
    case kMenuDrawingSize:
      if (observer_) observer_->OnPreviewDrawingSizeRequested();
      break;
    case kMenuFastStrokes:
    case kMenuToleranceOnePixel:
      // The menu tick is the only place these two settings are held here; each click flips it.
      SetTicked(static_cast<MenuItem>(command), !Ticked(static_cast<MenuItem>(command)));
      break;
    default:
      break;
  }
}

// When the observer refuses, no menu opens and nothing else changes.
void PreviewWindow::ShowMenuAt(POINT pointer) {
  if (observer_ && !observer_->PreviewMenuAllowed()) return;
  // The owner must be the foreground window for the menu to close when the user clicks
  // elsewhere; the empty message afterwards lets a second right click open it again.
  SetForegroundWindow(window_);
  // Choices come back as WM_COMMAND to window_ and reach OnCommand. For example, a pointer at
  // (500, 300) puts the menu's corner at (503, 303).
  TrackPopupMenu(menu_.Get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON,
                 pointer.x + kMenuOffset, pointer.y + kMenuOffset, 0, window_, nullptr);
  PostMessageW(window_, WM_NULL, 0, 0);
}

void PreviewWindow::ToggleMaximised() {
  ShowWindow(window_, IsZoomed(window_) ? SW_RESTORE : SW_MAXIMIZE);
}

void PreviewWindow::OnLeftButtonDown() {
  // Dragging anywhere inside moves the window, as a title bar would; a maximised window
  // stays where it is, as with a title bar.
  if (IsZoomed(window_)) return;
  // GetMessagePos gives the cursor position, in screen coordinates, at the time of the current
  // message. Sign extension keeps positions left of or above the primary monitor negative.
  const DWORD position = GetMessagePos();
  dragStartCursor_ = {GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  RECT outer;
  GetWindowRect(window_, &outer);
  dragStartWindow_ = {outer.left, outer.top};
  dragging_ = true;
  SetCapture(window_);
}

// The window keeps the offset it had from the cursor at the press. For example, with the window at
// (100, 50), the press at (120, 60) and the cursor now at (150, 90), the window moves to (130,
// 80). From the first move of a drag, Mirror stops placing the window beside its owner.
void PreviewWindow::OnMouseMove() {
  movedByUser_ = true;
  const DWORD position = GetMessagePos();
  const int left = dragStartWindow_.x + GET_X_LPARAM(position) - dragStartCursor_.x;
  const int top = dragStartWindow_.y + GET_Y_LPARAM(position) - dragStartCursor_.y;
  SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PreviewWindow::OnPaint() {
  PaintSession paint(window_);
  RECT client;
  GetClientRect(window_, &client);
  // The client rectangle always starts at (0, 0), so right and bottom are its width and height. An
  // empty client area, as in a minimised window, paints nothing.
  const int width = client.right;
  const int height = client.bottom;
  if (width <= 0 || height <= 0) return;
  BackBuffer buffer(paint.Dc(), width, height);
  // When the back buffer cannot be made, the same drawing goes straight to the paint DC.
  const HDC target = buffer.Ready() ? buffer.Dc() : paint.Dc();
  // The background is filled here because WM_ERASEBKGND is suppressed.
  FillRect(target, &client, GetSysColorBrush(COLOR_BTNFACE));
  DibView dib;
  if (ViewDib(picture_, dib)) {
    const LONG pictureWidth = dib.info.bmiHeader.biWidth;
    const LONG pictureHeight = dib.info.bmiHeader.biHeight;
    const PictureRect place =
        PictureRectangle(viewMode_, width, height, pictureWidth, pictureHeight);
    // GDI requires the brush origin to be reset after HALFTONE is selected. The whole picture is
    // then stretched into the rectangle that PictureRectangle picks for the current mode.
    SetStretchBltMode(target, HALFTONE);
    SetBrushOrgEx(target, 0, 0, nullptr);
    StretchDIBits(target, place.left, place.top, place.width, place.height, 0, 0, pictureWidth,
                  pictureHeight, dib.bits, &dib.info, DIB_RGB_COLORS, SRCCOPY);
  }
  // The finished frame is copied to the screen in one step.
  if (buffer.Ready()) BitBlt(paint.Dc(), 0, 0, width, height, buffer.Dc(), 0, 0, SRCCOPY);
}

}  // namespace quenlo
