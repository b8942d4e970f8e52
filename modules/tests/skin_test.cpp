/*
 * Tests the skin module end to end by loading library images into SkinModule, calling their
 * exports through SkinCall, and checking real windows for the colours and styles the skin gives
 * them. SetUpTestSuite registers a plain class with DefWindowProcW and a white background, so an
 * unskinned TestWindow looks nothing like a skinned one. TearDown unloads the module after every
 * test, so each test starts with no library loaded. It expects Unload to succeed even in tests
 * that never loaded anything.
 */
#include "modules/skin.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "modules/call_address.h"
#include "modules/skin_library/skin_format.h"

// A library image linked into the test program; its Recorder_Arguments export gives the address of
// an array that the AttachSkin test reads back after each call.
extern const unsigned char kAttachRecorderImage[];
extern const std::size_t kAttachRecorderImage_size;

namespace quenlo {
namespace {

constexpr wchar_t kTestWindowClass[] = L"QuenloSkinTestWindow";

// The built-in skin's colours (builtin_skin.txt), as 0x00BBGGRR.
constexpr COLORREF kSkinWindowBackgroundColour = RGB(0x2B, 0x31, 0x3B);
constexpr COLORREF kSkinEditBackgroundColour = RGB(0x1E, 0x23, 0x2A);
constexpr COLORREF kSkinButtonFaceColour = RGB(0x3A, 0x43, 0x50);

// Looks the export up by name and calls it with one argument. A missing export gives 0xDEAD
// without calling anything, so it cannot pass for a 0 or 1 result.
std::uint32_t SkinCall(const char* function, std::uint32_t argument = 0) {
  const std::uint32_t address = SkinModule().GetFunction(function);
  return address ? CallAddress(address, argument) : 0xDEADu;
}

// A null brush, or one GetObjectW cannot describe, gives CLR_INVALID, which matches none of the
// skin colours compared against it.
COLORREF BrushColour(LRESULT brush) {
  LOGBRUSH description = {};
  if (!brush || !GetObjectW(reinterpret_cast<HBRUSH>(brush), sizeof description, &description))
    return CLR_INVALID;
  return description.lbColor;
}

// A top-level window of the test program's own class with an edit box and a push button.
struct TestWindow {
  HWND window = nullptr, edit = nullptr, button = nullptr;
  // Both controls are children of `window`, so destroying it in the destructor takes them with it.
  TestWindow() {
    window =
        CreateWindowExW(0, kTestWindowClass, L"skin test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                        300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    edit = CreateWindowExW(0, L"EDIT", L"text", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 120, 24,
                           window, nullptr, GetModuleHandleW(nullptr), nullptr);
    button = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 50,
                             120, 40, window, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~TestWindow() { DestroyWindow(window); }
  // Only the type bits are compared, because a skinned button is expected to turn BS_OWNERDRAW
  // while keeping its other style bits.
  LONG ButtonType() const { return GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK; }
  COLORREF EditBrushColour() const {
    HDC dc = GetDC(edit);
    // Sends the edit's colour request to the parent as the edit itself would, returning whatever
    // brush the parent's procedure, skinned or not, hands back.
    const LRESULT brush = SendMessageW(window, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(edit));
    ReleaseDC(edit, dc);
    return BrushColour(brush);
  }
  // The colour on screen at a client point of the window, once everything has painted.
  COLORREF ScreenColour(HWND of, int x, int y) const {
    // RDW_UPDATENOW and RDW_ERASENOW paint the window and all its children before returning, so
    // GetPixel reads the finished picture; x and y are client coordinates of `of`.
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW);
    HDC dc = GetDC(of);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(of, dc);
    return colour;
  }
};

class SkinTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kTestWindowClass;
    RegisterClassExW(&windowClass);
  }
  void TearDown() override { EXPECT_TRUE(SkinModule().Unload()); }
};

TEST_F(SkinTest, TheBuiltInSkinIsSkinData) {
  const ByteRange skin = BuiltinSkin();
  ASSERT_GE(skin.size, 4u);
  EXPECT_EQ(0, std::memcmp(skin.data, ".SHE", 4));
  SkinColours colours;
  ASSERT_EQ(ParseSkin(skin.data, static_cast<int>(skin.size), &colours), 1);
  EXPECT_EQ(colours.colour[kSkinWindowBackground], kSkinWindowBackgroundColour);
}

TEST_F(SkinTest, AttachSkinPassesTheSkinsByteCountAndANullTextForTheEmptyText) {
  LoadSkinLibraryImage({kAttachRecorderImage, kAttachRecorderImage_size});
  ASSERT_NE(SkinModule().GetBase(), 0u);
  const auto* recorded = reinterpret_cast<const std::uint32_t*>(SkinCall("Recorder_Arguments"));

  // An empty text goes out as a null pointer in slot 3, with the skin's address and byte count in
  // slots 1 and 2.
  EXPECT_EQ(AttachSkin(BuiltinSkin(), "", 0, 0, 0), 0x5EED);
  const std::vector<std::uint32_t> expected = {
      1, AddressOf(BuiltinSkin().data), static_cast<std::uint32_t>(BuiltinSkin().size), 0, 0, 0, 0};
  EXPECT_EQ(std::vector<std::uint32_t>(recorded, recorded + 7), expected);

  const char text[] = "abc";
  // The length -1 arrives unchanged as 0xFFFFFFFF. Rereading the same array after each call shows
  // that every call overwrites it.
  EXPECT_EQ(AttachSkin(BuiltinSkin(), text, -1, 2, 3), 0x5EED);
  EXPECT_EQ(recorded[3], AddressOf(text));
  EXPECT_EQ(recorded[4], 0xFFFFFFFFu);
  EXPECT_EQ(recorded[6], 3u);
  EXPECT_EQ(AttachSkin(BuiltinSkin(), nullptr, 0, 0, 0), 0x5EED);
  EXPECT_EQ(recorded[3], 0u);
}

TEST_F(SkinTest, ABrokenLibraryImageLeavesTheProgramUnskinned) {
  const ByteRange image = SkinLibraryImage();
  // Three images that must fail to load: the first half of the real one, the real one with its
  // first byte replaced, and 4096 bytes of 0xA5.
  std::vector<std::uint8_t> truncated(image.data, image.data + image.size / 2);
  std::vector<std::uint8_t> scrambled(image.data, image.data + image.size);
  scrambled[0] = 'Z';
  std::vector<std::uint8_t> noise(4096, 0xA5);
  for (std::vector<std::uint8_t>* broken : {&truncated, &scrambled, &noise}) {
    LoadSkinLibraryImage({broken->data(), broken->size()});
    EXPECT_EQ(SkinModule().GetBase(), 0u);
    EXPECT_EQ(AttachSkin(BuiltinSkin(), "", 0, 0, 0), 0);  // calls nothing
  }
}

TEST_F(SkinTest, TheSkinLibraryColoursTheProgramsWindowsAndControls) {
  TestWindow before;  // exists before the skin is attached
  LoadSkinLibrary();
  ASSERT_EQ(SkinModule().GetBase(), 0x10000000u);
  ASSERT_EQ(AttachSkin(BuiltinSkin(), "", 0, 0, 0), 1);
  EXPECT_EQ(SkinCall("SkinH_IsAttached"), 1u);
  EXPECT_EQ(SkinCall("SkinH_GetColour", kSkinEditBackground), kSkinEditBackgroundColour);

  TestWindow after;  // created while the skin is attached
  // A window that existed before the attach and one created during it must both be skinned.
  for (const TestWindow* window : {&before, &after}) {
    EXPECT_EQ(window->EditBrushColour(), kSkinEditBackgroundColour);
    EXPECT_EQ(window->ButtonType(), BS_OWNERDRAW);
    // The point (200, 150) lies right of and below both controls, so it shows the window's own
    // background; the button is read 4 pixels in from its corner.
    EXPECT_EQ(window->ScreenColour(window->window, 200, 150), kSkinWindowBackgroundColour);
    EXPECT_EQ(window->ScreenColour(window->button, 4, 4), kSkinButtonFaceColour);
  }

  // Bad skin data changes nothing.
  const std::uint8_t bad[] = {'.', 'S', 'H', 'X', 1, 0, 1, 0};
  // The magic ends in X, so the data is refused: the attach returns 0 and the colour in force
  // stays.
  EXPECT_EQ(AttachSkin({bad, sizeof bad}, "", 0, 0, 0), 0);
  EXPECT_EQ(SkinCall("SkinH_GetColour", kSkinEditBackground), kSkinEditBackgroundColour);

  // Unloading takes the skin off again: the windows get their own procedure and buttons back.
  const LONG_PTR skinnedProcedure = GetWindowLongPtrW(before.window, GWLP_WNDPROC);
  EXPECT_NE(skinnedProcedure, reinterpret_cast<LONG_PTR>(DefWindowProcW));
  // After unloading, each window must have its push-button style back, a brush other than the
  // skin's, and a window procedure other than the skinned one.
  ASSERT_TRUE(SkinModule().Unload());
  for (const TestWindow* window : {&before, &after}) {
    EXPECT_EQ(window->ButtonType(), BS_PUSHBUTTON);
    EXPECT_NE(window->EditBrushColour(), kSkinEditBackgroundColour);
    EXPECT_NE(GetWindowLongPtrW(window->window, GWLP_WNDPROC), skinnedProcedure);
  }
}

TEST_F(SkinTest, WindowsOfOtherModulesKeepTheirOwnLook) {
  LoadSkinLibrary();
  ASSERT_EQ(AttachSkin(BuiltinSkin(), "", 0, 0, 0), 1);
  // A window of the system STATIC class; its window procedure still equals its class's, which
  // shows the attach did not subclass it.
  HWND other = CreateWindowExW(0, L"STATIC", L"not ours", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  const LONG_PTR procedure = GetWindowLongPtrW(other, GWLP_WNDPROC);
  EXPECT_EQ(GetClassLongPtrW(other, GCLP_WNDPROC), procedure);
  // ...unless asked for explicitly (ordinal 5).
  EXPECT_EQ(SkinCall("5", AddressOf(other)), 1u);
  EXPECT_NE(GetWindowLongPtrW(other, GWLP_WNDPROC), procedure);
  EXPECT_TRUE(SkinModule().Unload());
  // Unloading restores the procedure the window had before the explicit call.
  EXPECT_EQ(GetWindowLongPtrW(other, GWLP_WNDPROC), procedure);
  DestroyWindow(other);
}

}  // namespace
}  // namespace quenlo
