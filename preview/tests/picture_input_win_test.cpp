// PictureInput under Wine, with a stand-in main window (a "显示预览" check box and a text box)
// and a stand-in host: the preview's place, the check box in step with Esc and "关闭", the
// canvas mirrored without showing the preview, drops on either window and the command line.
#include "preview/picture_input_win.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/tests/ascii_picture.h"
#include "preview/tests/fake_picture_host.h"

namespace quenlo {
namespace {

namespace fs = std::filesystem;

// Gives the plain window procedure access to the fixture's PictureInput. It is cleared in TearDown
// before the main window is destroyed, so late drops fall through to DefWindowProcW.
PictureInput* gInput = nullptr;

LRESULT CALLBACK StandInMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DROPFILES && gInput) {
    gInput->OnFilesDropped(reinterpret_cast<HDROP>(wParam));
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Builds the shell's drop block in movable global memory: a DROPFILES header, then each wide path
// with its own NUL, then one more NUL. Sizes are in wchar_t units times 2 bytes; for example, one
// 10-character path gives 12 units, or 24 bytes after the header.
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
  std::wstring list;
  for (const std::wstring& path : paths) list += path + L'\0';
  list += L'\0';
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + list.size() * 2);
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
  // pFiles is the byte offset from the header to the list, and fWide marks the list as UTF-16.
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  std::memcpy(header + 1, list.data(), list.size() * 2);
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

// Five rounds with 20 ms pauses let posted messages, such as show, hide and paint, be dispatched
// before a test checks the windows.
void PumpMessages() {
  MSG message;
  for (int round = 0; round < 5; ++round) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(20);
  }
}

class PictureInputTest : public ::testing::Test {
 protected:
  // The class is registered again in every test. Later attempts fail and are ignored, and the
  // first registration stays in use. LoadPreview and PlacePreview run before the preview's handle
  // is read.
  void SetUp() override {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = StandInMainProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"StandInMainWindow";
    RegisterClassW(&windowClass);
    main_ = CreateWindowExW(0, windowClass.lpszClassName, L"stand-in", WS_OVERLAPPEDWINDOW, 100, 80,
                            579, 345, nullptr, nullptr, windowClass.hInstance, nullptr);
    box_ = CreateWindowExW(0, L"BUTTON", L"显示预览", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 203,
                           280, 80, 24, main_, nullptr, windowClass.hInstance, nullptr);
    gInput = &input_;
    ASSERT_TRUE(input_.LoadPreview(main_, box_));
    input_.PlacePreview();
    input_.RegisterMainDropTarget(main_);
    preview_ = input_.Preview().Handle();

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    picture_ = fs::path(temp) / (L"输入-" + std::to_wstring(GetCurrentProcessId()) + L".bmp");
    // A 3 × 4 picture. Its "#" cells at (x, y) are (0,0), (1,1), (2,2), (0,3) and (2,3).
    const PictureBytes bytes = testing::PictureFromAscii({"#..", ".#.", "..#", "#.#"});
    std::ofstream(picture_, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // Destroying the main window also destroys the check box, its child, and the preview, which it
  // owns.
  void TearDown() override {
    gInput = nullptr;
    DestroyWindow(main_);
    std::error_code ignored;
    fs::remove(picture_, ignored);
  }

  void ClickBox() {
    SendMessageW(box_, BM_CLICK, 0, 0);
    input_.OnPreviewBoxClicked(SendMessageW(box_, BM_GETCHECK, 0, 0) == BST_CHECKED);
    PumpMessages();
  }
  bool BoxTicked() const { return SendMessageW(box_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

  testing::FakePictureHost host_;
  PictureInput input_{host_};
  HWND main_ = nullptr;
  HWND box_ = nullptr;
  HWND preview_ = nullptr;
  fs::path picture_;
};

TEST_F(PictureInputTest, PreviewOpensBesideTheMainWindowOutOfItsWay) {
  RECT main;
  GetWindowRect(main_, &main);
  RECT preview;
  GetWindowRect(preview_, &preview);
  EXPECT_EQ(preview.left, main.right);
  EXPECT_EQ(preview.top, main.top);
  EXPECT_EQ(GetWindow(preview_, GW_OWNER), main_);
  EXPECT_TRUE(GetWindowLongW(main_, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  EXPECT_FALSE(IsWindowVisible(preview_));

  // A picture as large as the screen, or larger: the preview still leaves the main window
  // (and its "显示预览" box) free.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // Both sizes are expected to be fitted beside the main window rather than laid over it, with the
  // preview's left and right edges kept on the screen.
  for (const SIZE size : {SIZE{1600, 1200}, SIZE{screenWidth, screenHeight}}) {
    input_.MirrorCanvas(Canvas(size.cx, size.cy));
    GetWindowRect(preview_, &preview);
    RECT covered;
    EXPECT_FALSE(IntersectRect(&covered, &preview, &main))
        << size.cx << "x" << size.cy << " previewed at " << preview.left << "," << preview.top
        << " " << preview.right - preview.left << "x" << preview.bottom - preview.top;
    EXPECT_GE(preview.left, 0);
    EXPECT_LE(preview.right, screenWidth);
  }
}

TEST_F(PictureInputTest, CheckBoxFollowsEscAndCloseItem) {
  ClickBox();
  EXPECT_TRUE(BoxTicked());
  EXPECT_TRUE(IsWindowVisible(preview_));

  // Esc reaches TogglePreview, and the observer then unticks the box.
  SendMessageW(preview_, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(IsWindowVisible(preview_));
  EXPECT_FALSE(BoxTicked());

  ClickBox();
  EXPECT_TRUE(IsWindowVisible(preview_));
  // HIWORD 0 and lParam 0 make this message look like a menu choice.
  SendMessageW(preview_, WM_COMMAND, PreviewWindow::kMenuClose, 0);
  EXPECT_FALSE(IsWindowVisible(preview_));
  EXPECT_FALSE(BoxTicked());

  ClickBox();
  // WM_CLOSE returns 0 without default handling, so the window stays and stays visible.
  SendMessageW(preview_, WM_CLOSE, 0, 0);  // refused
  EXPECT_TRUE(IsWindowVisible(preview_));
  EXPECT_TRUE(BoxTicked());
  ClickBox();
  EXPECT_FALSE(IsWindowVisible(preview_));
}

TEST_F(PictureInputTest, MirroredCanvasKeepsThePreviewHidden) {
  Canvas canvas(640, 480);
  input_.MirrorCanvas(canvas);
  RECT preview;
  GetWindowRect(preview_, &preview);
  EXPECT_EQ(preview.right - preview.left, 640);
  EXPECT_EQ(preview.bottom - preview.top, 480);
  EXPECT_FALSE(IsWindowVisible(preview_));
  EXPECT_FALSE(BoxTicked());
}

TEST_F(PictureInputTest, DropsOnEitherWindowLoadThePicture) {
  SendMessageW(main_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({picture_.wstring()})), 0);
  EXPECT_EQ(host_.refreshes, 1);
  EXPECT_EQ(host_.canvas.Width(), 3);
  EXPECT_EQ(host_.canvas.Height(), 4);
  // In kColumns order the points run column by column, top to bottom: (0,0), (0,3), (1,1), (2,2),
  // (2,3).
  const PointList expected = {{0, 0}, {0, 3}, {1, 1}, {2, 2}, {2, 3}};
  EXPECT_EQ(host_.points, expected) << testing::Describe(host_.points);

  // Two files at once: the picture stays, and the host is told.
  SendMessageW(preview_, WM_DROPFILES,
               reinterpret_cast<WPARAM>(MakeDrop({picture_.wstring(), picture_.wstring()})), 0);
  // A drop of two files reports one failure and loads nothing, so the points stay the same.
  EXPECT_EQ(host_.refreshes, 1);
  EXPECT_EQ(host_.points, expected);
  EXPECT_EQ(host_.failures.size(), 1u);

  SendMessageW(preview_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({picture_.wstring()})), 0);
  EXPECT_EQ(host_.refreshes, 2);
  EXPECT_EQ(host_.points, expected);
}

TEST_F(PictureInputTest, NothingLoadsWhileAnotherOperationIsBusy) {
  bool busy = true;
  // The lambda captures busy by reference, so setting it to false below lets loads through again.
  input_.SetBusyCheck([&busy] { return busy; });
  SendMessageW(main_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({picture_.wstring()})), 0);
  SendMessageW(preview_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({picture_.wstring()})), 0);
  input_.LoadCommandLinePicture((L"Quenlo.exe \"" + picture_.wstring() + L"\"").c_str());
  EXPECT_EQ(host_.refreshes, 0);
  // Each refused load says so, naming the file.
  ASSERT_EQ(host_.failures.size(), 3u);
  for (const std::string& failure : host_.failures) {
    EXPECT_NE(failure.find("正在处理图片"), std::string::npos) << failure;
    EXPECT_NE(failure.find(picture_.filename().u8string()), std::string::npos) << failure;
  }

  busy = false;
  SendMessageW(main_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({picture_.wstring()})), 0);
  EXPECT_EQ(host_.refreshes, 1);
}

TEST_F(PictureInputTest, ANewDrawingSizeReloadsThePictureShownLast) {
  // Before any file: the first picture again, then the status.
  input_.ChangeDrawingSize(ScaleSize(50));
  EXPECT_EQ(host_.drawingSize, ScaleSize(50));
  EXPECT_EQ(host_.firstPictures, 1);
  EXPECT_EQ(host_.refreshes, 1);

  SendMessageW(main_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({picture_.wstring()})), 0);
  // Half of 3 is 1.5, and the expected width is 2; half of 4 gives 2.
  EXPECT_EQ(host_.canvas.Width(), 2);  // 3 x 4 at half size
  EXPECT_EQ(host_.canvas.Height(), 2);
  input_.ChangeDrawingSize(FitSize(30, 30));
  EXPECT_EQ(host_.canvas.Width(), 23);  // the dropped file again, fitted: 22.5 x 30
  EXPECT_EQ(host_.canvas.Height(), 30);
  EXPECT_EQ(host_.refreshes, 3);
  input_.ChangeDrawingSize(FitSize(30, 30));  // the same size: nothing to do
  EXPECT_EQ(host_.refreshes, 3);
  // The default size reloads the dropped file at 3 × 4 with its 5 points. The first picture is not
  // shown again.
  input_.ChangeDrawingSize(DrawingSize());
  EXPECT_EQ(host_.canvas.Width(), 3);
  EXPECT_EQ(host_.points.size(), 5u);
  EXPECT_EQ(host_.firstPictures, 1);
}

TEST_F(PictureInputTest, ASizeThePictureCannotBeLoadedAtLeavesSizeAndPictureAsTheyAre) {
  // Takes a snapshot of the picture, points and drawing size. It then expects the change to fail,
  // leave all three untouched, and report one failure with the given reason and the closing
  // sentence.
  const auto expectRefused = [this](const DrawingSize& size, const char* reason) {
    SCOPED_TRACE(DrawingSizeText(size));
    const PictureBytes before = host_.canvas.TakePicture();
    const PointList pointsBefore = host_.points;
    const DrawingSize sizeBefore = host_.drawingSize;
    host_.failures.clear();
    EXPECT_FALSE(input_.ChangeDrawingSize(size));
    EXPECT_EQ(host_.drawingSize, sizeBefore);
    EXPECT_EQ(host_.canvas.TakePicture(), before);
    EXPECT_EQ(host_.points, pointsBefore);
    ASSERT_EQ(host_.failures.size(), 1u);
    EXPECT_NE(host_.failures[0].find(reason), std::string::npos) << host_.failures[0];
    EXPECT_NE(host_.failures[0].find("当前的图片和绘画尺寸保持不变。"), std::string::npos);
  };
  // The first picture (130 x 149) fitted within 10000 x 10000 is over the pixel limit.
  expectRefused(FitSize(10000, 10000), "按所选的绘画尺寸，该图片太大");
  host_.failures.clear();

  // A picture loaded by a relative name, then the current folder changes (as a file dialog
  // without OFN_NOCHANGEDIR does): the name still finds it.
  wchar_t folder[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, folder);
  SetCurrentDirectoryW(picture_.parent_path().c_str());
  // The name is relative to the picture's folder. After the current folder moves to C:\, reloading
  // at 200% must still find the file.
  input_.LoadCommandLinePicture((L"Quenlo.exe " + picture_.filename().wstring()).c_str());
  SetCurrentDirectoryW(L"C:\\");
  EXPECT_TRUE(input_.ChangeDrawingSize(ScaleSize(200)));
  SetCurrentDirectoryW(folder);
  // 3 × 200% = 6.
  EXPECT_EQ(host_.canvas.Width(), 6);
  EXPECT_TRUE(host_.failures.empty());

  // The loaded 3 x 4 picture fitted within 10000 x 10000: 7500 x 10000.
  expectRefused(FitSize(10000, 10000), "按所选的绘画尺寸，该图片太大");
  // The file moved away since it was loaded.
  const fs::path moved = picture_.wstring() + L".moved";
  // With the file renamed, the reload fails with "找不到该文件". Once the file is back, the same size
  // succeeds.
  fs::rename(picture_, moved);
  expectRefused(ScaleSize(50), "找不到该文件");
  fs::rename(moved, picture_);
  EXPECT_TRUE(input_.ChangeDrawingSize(ScaleSize(50)));
  EXPECT_EQ(host_.drawingSize, ScaleSize(50));
}

TEST_F(PictureInputTest, CommandLinePictureLoadsOnlyWhenNamed) {
  // The command line holds only the quoted program name, so there is nothing to load. The two
  // points left by the fixture stay.
  input_.LoadCommandLinePicture(L"\"C:\\Quenlo\\Quenlo.exe\"");
  EXPECT_EQ(host_.refreshes, 0);
  EXPECT_EQ(host_.points.size(), 2u);  // untouched

  // The quoted path is loaded, which replaces the two old points with the picture's 5.
  input_.LoadCommandLinePicture((L"Quenlo.exe \"" + picture_.wstring() + L"\"").c_str());
  EXPECT_EQ(host_.refreshes, 1);
  EXPECT_EQ(host_.points.size(), 5u);
  // The file dialog's folder (remembered at the end) follows.
  EXPECT_EQ(input_.DialogFolder(), picture_.parent_path().wstring());
}

}  // namespace
}  // namespace quenlo
