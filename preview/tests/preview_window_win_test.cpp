// PreviewWindow under Wine: sizing by wheel and menu, the view-mode ticks, hiding by Esc and
// "关闭" in step with the observer, the refused close request, double-click maximise, the
// popup menu's place, dragging and drops.
#include "preview/preview_window_win.h"

#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "imaging/tests/ascii_picture.h"

namespace quenlo {
namespace {

// Records each callback in the order it arrives, so a test can check both what reached the
// observer and what did not. toggles keeps every visibility passed, drops every dropped text, and
// sizeRequests counts the drawing-size requests.
struct RecordingObserver : PreviewWindowObserver {
  void OnPreviewToggled(bool visible) override { toggles.push_back(visible); }
  void OnPreviewFilesDropped(const std::wstring& text) override { drops.push_back(text); }
  void OnPreviewDrawingSizeRequested() override { ++sizeRequests; }
  std::vector<bool> toggles;
  int sizeRequests = 0;
  std::vector<std::wstring> drops;
};

// Empties the thread's queue five times with a 20 ms sleep after each pass, about 100 ms in all.
// Messages posted while earlier ones are handled, or arriving after ShowWindow or SendInput, are
// dispatched before the test reads the window's state. A single pass could miss them.
void PumpMessages() {
  MSG message;
  for (int round = 0; round < 5; ++round) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(20);
  }
}

// Measures the whole window, frame included, because the zoom and sizing rules work on the outer
// size and not the client area. For example, a rectangle from x 100 to 400 gives cx 300.
SIZE OuterSizeOf(HWND window) {
  RECT outer;
  GetWindowRect(window, &outer);
  return {outer.right - outer.left, outer.bottom - outer.top};
}

// Each test gets a new owner and a new preview. The preview is created owned by owner_ with
// observer_, so every callback lands in observer_, which starts empty.
class PreviewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 200 x 100 owner at 0, 0 fixes the numbers in the mirror test: the spot right of it
    // begins at x 200.
    owner_ = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(owner_);
    // ASSERT ends the test if Create fails, so window_ is only read from a created preview.
    ASSERT_TRUE(preview_.Create(owner_, &observer_));
    window_ = preview_.Handle();
  }
  // Windows destroys owned windows with their owner, so destroying owner_ also takes the preview's
  // window away.
  void TearDown() override { DestroyWindow(owner_); }

  void SetOuterSize(int width, int height) {
    SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
  }
  // Sends the choice as a menu would, with the item id in wParam and 0 in lParam. SendMessageW is
  // synchronous, so the effect can be checked as soon as it returns.
  void Command(UINT item) { SendMessageW(window_, WM_COMMAND, item, 0); }
  void ShowAndPump() {
    preview_.SetVisible(true);
    PumpMessages();
  }
  // Lists the checked view items in a fixed order: top-left, centred, stretched. Comparing the
  // result with a one-item vector proves that exactly one of them is ticked.
  std::vector<UINT> TickedViewItems() const {
    std::vector<UINT> ticked;
    for (UINT item : {PreviewWindow::kMenuTopLeft, PreviewWindow::kMenuCentred,
                      PreviewWindow::kMenuStretched}) {
      if (GetMenuState(preview_.Menu(), item, MF_BYCOMMAND) & MF_CHECKED) ticked.push_back(item);
    }
    return ticked;
  }

  HWND owner_ = nullptr;
  RecordingObserver observer_;
  PreviewWindow preview_;
  HWND window_ = nullptr;
};

TEST_F(PreviewWindowTest, StartsHiddenCentredFramedWithoutTitleBar) {
  EXPECT_FALSE(IsWindowVisible(window_));
  EXPECT_EQ(GetWindow(window_, GW_OWNER), owner_);
  const LONG style = GetWindowLongW(window_, GWL_STYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_TRUE(style & WS_THICKFRAME);
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. Comparing against the whole mask allows one
  // of them alone but not a full title bar.
  EXPECT_NE(style & WS_CAPTION, WS_CAPTION);
  EXPECT_FALSE(style & WS_SYSMENU);
  const LONG extended = GetWindowLongW(window_, GWL_EXSTYLE);
  EXPECT_TRUE(extended & WS_EX_TOPMOST);
  EXPECT_TRUE(extended & WS_EX_ACCEPTFILES);
  // The brush value is the system colour index plus one. The painting test therefore expects
  // uncovered pixels to equal GetSysColor(COLOR_BTNFACE).
  EXPECT_EQ(GetClassLongPtrW(window_, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);

  RECT outer;
  GetWindowRect(window_, &outer);
  EXPECT_EQ(outer.right - outer.left, 380);
  EXPECT_EQ(outer.bottom - outer.top, 250);
  // Centred on the primary screen with integer division, so an odd margin rounds down. For
  // example, a 1024-pixel screen gives (1024 - 380) / 2 = 322.
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - 380) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - 250) / 2);
  EXPECT_EQ(preview_.ViewMode(), PreviewViewMode::kCentred);
  EXPECT_EQ(TickedViewItems(), std::vector<UINT>{PreviewWindow::kMenuCentred});
}

TEST_F(PreviewWindowTest, MenuItemsInOrder) {
  // Each nullptr marks a separator, which is checked by its MF_SEPARATOR state instead of its
  // text.
  const wchar_t* expected[] = {
      L"图片居左上",       L"图片居中", L"缩放图片", nullptr, L"恢复原大小", L"放大(或上滚鼠标)",
      L"缩小(或下滚鼠标)", nullptr,     L"关闭",     nullptr, L"快速笔画",
      L"容差1像素",        L"绘画尺寸…"};
  ASSERT_EQ(GetMenuItemCount(preview_.Menu()), 13);
  for (int i = 0; i < 13; ++i) {
    wchar_t text[64] = {};
    GetMenuStringW(preview_.Menu(), i, text, 64, MF_BYPOSITION);
    const UINT state = GetMenuState(preview_.Menu(), i, MF_BYPOSITION);
    if (expected[i]) {
      EXPECT_STREQ(text, expected[i]) << i;
    } else {
      EXPECT_TRUE(state & MF_SEPARATOR) << i;
    }
  }
}

TEST_F(PreviewWindowTest, DrawingSizeItemAsksTheObserver) {
  Command(PreviewWindow::kMenuDrawingSize);
  EXPECT_EQ(observer_.sizeRequests, 1);
  EXPECT_TRUE(observer_.toggles.empty());
}

// The drawing choices start unticked, each click flips its own item only, and the window's
// view stays as it was.
TEST_F(PreviewWindowTest, DrawingChoicesFlipOnEachClick) {
  EXPECT_FALSE(preview_.Ticked(PreviewWindow::kMenuFastStrokes));
  EXPECT_FALSE(preview_.Ticked(PreviewWindow::kMenuToleranceOnePixel));
  Command(PreviewWindow::kMenuFastStrokes);
  EXPECT_TRUE(preview_.Ticked(PreviewWindow::kMenuFastStrokes));
  EXPECT_FALSE(preview_.Ticked(PreviewWindow::kMenuToleranceOnePixel));
  Command(PreviewWindow::kMenuToleranceOnePixel);
  Command(PreviewWindow::kMenuFastStrokes);
  EXPECT_FALSE(preview_.Ticked(PreviewWindow::kMenuFastStrokes));
  EXPECT_TRUE(preview_.Ticked(PreviewWindow::kMenuToleranceOnePixel));
  EXPECT_EQ(TickedViewItems(), std::vector<UINT>{PreviewWindow::kMenuCentred});
  EXPECT_EQ(observer_.sizeRequests, 0);
  EXPECT_TRUE(observer_.toggles.empty());
}

// The window is reset to 300 x 200 before each delta, and only whole notches count. For example,
// 359 / 120 truncates to 2 notches, giving +40 on each side, while 60 and -119 leave the size
// unchanged. The delta travels in the high word of wParam.
TEST_F(PreviewWindowTest, WheelZoomsTwentyPixelsPerWholeNotch) {
  struct Case {
    short delta;
    SIZE after;
  } cases[] = {
      {120, {320, 220}}, {240, {340, 240}},  {-120, {280, 180}},
      {60, {300, 200}},  {-119, {300, 200}}, {359, {340, 240}},
  };
  ShowAndPump();
  for (const Case& c : cases) {
    SetOuterSize(300, 200);
    SendMessageW(window_, WM_MOUSEWHEEL, MAKEWPARAM(0, c.delta), MAKELPARAM(500, 400));
    const SIZE after = OuterSizeOf(window_);
    EXPECT_EQ(after.cx, c.after.cx) << c.delta;
    EXPECT_EQ(after.cy, c.after.cy) << c.delta;
  }
}

TEST_F(PreviewWindowTest, ZoomInThenOutAndRestoreSize) {
  // Mirror makes the outer size equal the canvas size, 288 x 288. Zooming in adds 20 on each side
  // to reach 308, and zooming out returns to 288.
  Canvas canvas(288, 288);
  preview_.Mirror(canvas);
  EXPECT_EQ(OuterSizeOf(window_).cx, 288);
  EXPECT_EQ(OuterSizeOf(window_).cy, 288);

  Command(PreviewWindow::kMenuZoomIn);
  EXPECT_EQ(OuterSizeOf(window_).cx, 308);
  EXPECT_EQ(OuterSizeOf(window_).cy, 308);
  Command(PreviewWindow::kMenuZoomOut);
  EXPECT_EQ(OuterSizeOf(window_).cx, 288);
  EXPECT_EQ(OuterSizeOf(window_).cy, 288);

  // Restoring goes back to the mirrored canvas size, not to the size the window had before it was
  // resized by hand.
  SetOuterSize(500, 333);
  Command(PreviewWindow::kMenuRestoreSize);
  EXPECT_EQ(OuterSizeOf(window_).cx, 288);
  EXPECT_EQ(OuterSizeOf(window_).cy, 288);
}

TEST_F(PreviewWindowTest, MirrorKeepsVisibilityAndViewModeAndGoesBesideTheOwner) {
  Command(PreviewWindow::kMenuStretched);
  // The move to 40, 50 is ignored: the preview is placed beside the owner again. Mirror also
  // leaves it hidden, keeps the stretched mode and sends no toggle.
  SetWindowPos(window_, nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Canvas canvas(320, 240);
  preview_.Mirror(canvas);
  RECT outer;
  GetWindowRect(window_, &outer);
  EXPECT_EQ(outer.left, 200);  // right of the 200 x 100 owner at 0, 0
  EXPECT_EQ(outer.top, 0);
  EXPECT_EQ(outer.right - outer.left, 320);
  EXPECT_EQ(outer.bottom - outer.top, 240);
  EXPECT_FALSE(IsWindowVisible(window_));
  EXPECT_EQ(preview_.ViewMode(), PreviewViewMode::kStretched);
  EXPECT_EQ(preview_.Picture(), canvas.TakePicture());
  EXPECT_TRUE(observer_.toggles.empty());
}

TEST_F(PreviewWindowTest, ExactlyOneViewModeTicked) {
  using Items = std::vector<UINT>;
  struct Case {
    Items chosen;
    PreviewViewMode mode;
    UINT ticked;
  } cases[] = {
      {{PreviewWindow::kMenuTopLeft}, PreviewViewMode::kTopLeft, PreviewWindow::kMenuTopLeft},
      {{PreviewWindow::kMenuStretched}, PreviewViewMode::kStretched, PreviewWindow::kMenuStretched},
      {{PreviewWindow::kMenuStretched, PreviewWindow::kMenuStretched},
       PreviewViewMode::kStretched,
       PreviewWindow::kMenuStretched},
      {{PreviewWindow::kMenuTopLeft, PreviewWindow::kMenuCentred},
       PreviewViewMode::kCentred,
       PreviewWindow::kMenuCentred},
      {{PreviewWindow::kMenuStretched, PreviewWindow::kMenuZoomIn, PreviewWindow::kMenuRestoreSize},
       PreviewViewMode::kStretched,
       PreviewWindow::kMenuStretched},
  };
  for (const Case& c : cases) {
    // Each case first chooses Centred, so cases do not depend on one another. Choosing the same
    // mode twice keeps it ticked, and zoom and restore leave the view mode as it was.
    Command(PreviewWindow::kMenuCentred);
    for (UINT item : c.chosen) Command(item);
    EXPECT_EQ(preview_.ViewMode(), c.mode);
    EXPECT_EQ(TickedViewItems(), Items{c.ticked});
  }
}

TEST_F(PreviewWindowTest, CloseRequestIsRefused) {
  ShowAndPump();
  // Both a close message and a system close command are handled without destroying or hiding the
  // window, and neither reaches the observer.
  SendMessageW(window_, WM_CLOSE, 0, 0);
  SendMessageW(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
  PumpMessages();
  EXPECT_TRUE(IsWindow(window_));
  EXPECT_TRUE(IsWindowVisible(window_));
  EXPECT_TRUE(observer_.toggles.empty());
}

TEST_F(PreviewWindowTest, EscAndCloseItemHideAndTellTheObserver) {
  ShowAndPump();
  // A key other than Esc changes nothing.
  SendMessageW(window_, WM_KEYDOWN, 'A', 0);
  EXPECT_TRUE(IsWindowVisible(window_));
  EXPECT_TRUE(observer_.toggles.empty());

  SendMessageW(window_, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(IsWindowVisible(window_));
  EXPECT_EQ(observer_.toggles, std::vector<bool>{false});

  // Showing through SetVisible(true) adds no toggle. Only the two hides are recorded, each as
  // false.
  ShowAndPump();
  Command(PreviewWindow::kMenuClose);
  EXPECT_FALSE(IsWindowVisible(window_));
  EXPECT_EQ(observer_.toggles, (std::vector<bool>{false, false}));
}

TEST_F(PreviewWindowTest, ShownAgainWhereItWas) {
  ShowAndPump();
  // The position, size and view mode chosen before hiding must all survive a hide and a show.
  SetWindowPos(window_, nullptr, 70, 80, 333, 222, SWP_NOZORDER);
  Command(PreviewWindow::kMenuTopLeft);
  SendMessageW(window_, WM_KEYDOWN, VK_ESCAPE, 0);
  ShowAndPump();
  RECT outer;
  GetWindowRect(window_, &outer);
  EXPECT_EQ(outer.left, 70);
  EXPECT_EQ(outer.top, 80);
  EXPECT_EQ(outer.right - outer.left, 333);
  EXPECT_EQ(preview_.ViewMode(), PreviewViewMode::kTopLeft);
}

TEST_F(PreviewWindowTest, DoubleClickMaximisesAndRestores) {
  ShowAndPump();
  SetWindowPos(window_, nullptr, 100, 120, 300, 200, SWP_NOZORDER);
  RECT before;
  GetWindowRect(window_, &before);
  // A double-click maximises the window and a second one restores it. EqualRect checks that the
  // restored rectangle matches the one before to the pixel.
  SendMessageW(window_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
  PumpMessages();
  EXPECT_TRUE(IsZoomed(window_));
  SendMessageW(window_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
  PumpMessages();
  EXPECT_FALSE(IsZoomed(window_));
  RECT after;
  GetWindowRect(window_, &after);
  EXPECT_TRUE(EqualRect(&before, &after));
}

TEST_F(PreviewWindowTest, PaintsThePictureByViewMode) {
  // A black 40 x 30 picture in a client area far larger than it.
  Canvas canvas(40, 30);
  // The picture is 40 x 30 inside a 300 x 200 window. Centred leaves the corner at 2, 2 uncovered,
  // top-left leaves the centre uncovered, and stretched covers both.
  canvas.SetPicture(testing::PictureFromAscii(std::vector<std::string>(30, std::string(40, '#'))));
  preview_.Mirror(canvas);
  ShowAndPump();
  SetOuterSize(300, 200);
  RECT client;
  GetClientRect(window_, &client);
  const POINT centre{client.right / 2, client.bottom / 2};
  const COLORREF background = GetSysColor(COLOR_BTNFACE);
  struct Case {
    UINT item;
    COLORREF atCorner, atCentre;
  } cases[] = {
      {PreviewWindow::kMenuCentred, background, RGB(0, 0, 0)},
      {PreviewWindow::kMenuTopLeft, RGB(0, 0, 0), background},
      {PreviewWindow::kMenuStretched, RGB(0, 0, 0), RGB(0, 0, 0)},
  };
  for (const Case& c : cases) {
    Command(c.item);
    // UpdateWindow forces the pending paint before GetPixel reads the window's device context.
    UpdateWindow(window_);
    HDC dc = GetDC(window_);
    EXPECT_EQ(GetPixel(dc, 2, 2), c.atCorner) << c.item;
    EXPECT_EQ(GetPixel(dc, centre.x, centre.y), c.atCentre) << c.item;
    ReleaseDC(window_, dc);
  }
}

// Reads the popup menu's place from inside its modal loop, then closes it.
RECT gMenuRect;
// The popup menu runs its own modal loop inside the WM_RBUTTONUP handler, so its place can only be
// read from a thread timer that fires inside that loop. "#32768" is the class name of popup menu
// windows. If the menu is not visible yet, the callback waits for the next tick. Otherwise it
// saves the rectangle, stops its timer and calls EndMenu, which lets SendMessageW return.
void CALLBACK CatchPopupMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND menu = FindWindowW(L"#32768", nullptr);
  if (menu && IsWindowVisible(menu)) {
    GetWindowRect(menu, &gMenuRect);
    KillTimer(nullptr, timer);
    EndMenu();
  }
}

TEST_F(PreviewWindowTest, RightButtonReleasePopsTheMenuBesideThePointer) {
  ShowAndPump();
  SetWindowPos(window_, nullptr, 100, 120, 300, 200, SWP_NOZORDER);
  POINT pointer{30, 40};
  ClientToScreen(window_, &pointer);
  gMenuRect = {};
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, CatchPopupMenu);
  SendMessageW(window_, WM_RBUTTONUP, 0, MAKELPARAM(30, 40));
  // The timer is killed again here in case the callback never found a menu to close.
  KillTimer(nullptr, timer);
  // The menu's top-left corner is the pointer in screen coordinates, pushed right and down by
  // kMenuOffset.
  EXPECT_EQ(gMenuRect.left, pointer.x + PreviewWindow::kMenuOffset);
  EXPECT_EQ(gMenuRect.top, pointer.y + PreviewWindow::kMenuOffset);
}

TEST_F(PreviewWindowTest, DraggingInsideMovesTheWindow) {
  ShowAndPump();
  // At 200, 200 with a size of 300 x 200, the window contains the cursor start point 350, 300.
  SetWindowPos(window_, HWND_TOPMOST, 200, 200, 300, 200, 0);
  PumpMessages();
  RECT before;
  GetWindowRect(window_, &before);
  SetCursorPos(350, 300);
  PumpMessages();
  INPUT press{};
  press.type = INPUT_MOUSE;
  press.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  SendInput(1, &press, sizeof press);
  PumpMessages();
  // Five steps of 6 and 8 pixels move the cursor 30 right and 40 down in total. Pumping after each
  // step lets every move be handled before the next one.
  for (int step = 1; step <= 5; ++step) {
    SetCursorPos(350 + 6 * step, 300 + 8 * step);
    PumpMessages();
  }
  INPUT release = press;
  release.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(1, &release, sizeof release);
  PumpMessages();
  RECT after;
  GetWindowRect(window_, &after);
  EXPECT_EQ(after.left - before.left, 30);
  EXPECT_EQ(after.top - before.top, 40);
  EXPECT_EQ(after.right - after.left, 300);

  // The user chose the place: a new picture keeps it.
  preview_.Mirror(Canvas(320, 240));
  // Unlike the mirror of a window that was never moved, a window dragged by the user keeps its
  // left and top. It only takes the new width of 320.
  RECT mirrored;
  GetWindowRect(window_, &mirrored);
  EXPECT_EQ(mirrored.left, after.left);
  EXPECT_EQ(mirrored.top, after.top);
  EXPECT_EQ(mirrored.right - mirrored.left, 320);
}

// A drop as the shell hands it over: a DROPFILES block followed by NUL-terminated wide paths
// and a final NUL.
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
  // Each path is followed by its own NUL, and the extra NUL ends the list.
  std::wstring list;
  for (const std::wstring& path : paths) list += path + L'\0';
  list += L'\0';
  const SIZE_T size = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
  // pFiles is the offset from the start of the block to the first path, which here follows the
  // header directly. fWide says the paths are UTF-16. GMEM_ZEROINIT leaves pt and fNC at zero.
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  std::memcpy(header + 1, list.data(), list.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

TEST_F(PreviewWindowTest, DropsReachTheObserverAsOneText) {
  // One path arrives alone, while several arrive each followed by CRLF. This is the same text
  // PictureTextFromCommandLine builds from several arguments.
  SendMessageW(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({L"C:\\图片\\猫.png"})), 0);
  SendMessageW(window_, WM_DROPFILES,
               reinterpret_cast<WPARAM>(MakeDrop({L"C:\\a.png", L"D:\\b c.jpg"})), 0);
  EXPECT_EQ(observer_.drops,
            (std::vector<std::wstring>{L"C:\\图片\\猫.png", L"C:\\a.png\r\nD:\\b c.jpg\r\n"}));
}

}  // namespace
}  // namespace quenlo
