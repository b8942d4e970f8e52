// Owners for the Windows handles the program creates: each frees its handle when it goes out
// of scope, so no code path writes DeleteObject, ReleaseDC, CloseHandle or EndPaint by hand.
//
// One small class (or alias) per handle kind:
//   GdiObject<HFONT>, GdiObject<HBITMAP>, ...  DeleteObject
//   KernelHandle                               CloseHandle (null means none; functions that
//                                              fail with INVALID_HANDLE_VALUE need a check first)
//   MenuHandle                                 DestroyMenu
//   DropHandle                                 DragFinish
//   WindowDc                                   GetDC / ReleaseDC (null window: the screen)
//   MemoryDc                                   CreateCompatibleDC / DeleteDC
//   SelectedObject                             SelectObject, then the previous object back
//   PaintSession                               BeginPaint / EndPaint
//   BackBuffer                                 an off-screen bitmap selected into a memory DC
// Owners move but never copy. A handle that could not be created is held as null, and the
// owner then frees nothing.
#pragma once

#include <windows.h>
// after <windows.h>, whose types it uses
#include <shellapi.h>

#include <utility>

namespace quenlo {

// The owner of one handle; Free is a function object that releases a non-null handle.
template <typename Handle, typename Free>
class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(Handle handle) : handle_(handle) {}
  ~OwnedHandle() { Reset(); }
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.Release()) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  // Frees the held handle, if any, and holds `handle` instead.
  void Reset(Handle handle = nullptr) {
    if (handle_ && handle_ != handle) Free()(handle_);
    handle_ = handle;
  }
  // Gives the handle up without freeing it.
  Handle Release() { return std::exchange(handle_, nullptr); }

 private:
  Handle handle_ = nullptr;
};

struct DeleteGdiObject {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct CloseKernelHandle {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
struct DestroyMenuHandle {
  void operator()(HMENU menu) const { DestroyMenu(menu); }
};
struct FinishDrop {
  void operator()(HDROP drop) const { DragFinish(drop); }
};

template <typename Object>
using GdiObject = OwnedHandle<Object, DeleteGdiObject>;
using FontHandle = GdiObject<HFONT>;
using BitmapHandle = GdiObject<HBITMAP>;
using KernelHandle = OwnedHandle<HANDLE, CloseKernelHandle>;
using MenuHandle = OwnedHandle<HMENU, DestroyMenuHandle>;
using DropHandle = OwnedHandle<HDROP, FinishDrop>;

// A window's device context, or the screen's for a null window; Get() is null when GetDC
// failed.
class WindowDc {
 public:
  explicit WindowDc(HWND window = nullptr) : window_(window), dc_(GetDC(window)) {}
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// A memory device context compatible with `dc`.
class MemoryDc {
 public:
  explicit MemoryDc(HDC dc) : dc_(CreateCompatibleDC(dc)) {}
  ~MemoryDc() {
    if (dc_) DeleteDC(dc_);
  }
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

// `object` selected into `dc` for the owner's lifetime; the previous object goes back after.
// A null dc or object selects nothing.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object)
      : dc_(dc), previous_(dc && object ? SelectObject(dc, object) : nullptr) {}
  ~SelectedObject() {
    if (previous_) SelectObject(dc_, previous_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;
  bool Selected() const { return previous_ != nullptr; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// BeginPaint and EndPaint of one WM_PAINT.
class PaintSession {
 public:
  explicit PaintSession(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
  ~PaintSession() { EndPaint(window_, &paint_); }
  PaintSession(const PaintSession&) = delete;
  PaintSession& operator=(const PaintSession&) = delete;
  HDC Dc() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// An off-screen bitmap of the given size, compatible with `screen` and selected into a memory
// DC, for painting a whole picture before it is shown so that resizing does not flicker.
// Not Ready() when GDI could not make one; the caller then paints on the screen directly.
class BackBuffer {
 public:
  BackBuffer(HDC screen, int width, int height)
      : dc_(screen),
        bitmap_(CreateCompatibleBitmap(screen, width, height)),
        selection_(dc_.Get(), bitmap_.Get()) {}
  bool Ready() const { return selection_.Selected(); }
  HDC Dc() const { return dc_.Get(); }

 private:
  // Declared in creation order: the bitmap is deselected before it and the DC are freed.
  MemoryDc dc_;
  BitmapHandle bitmap_;
  SelectedObject selection_;
};

}  // namespace quenlo
