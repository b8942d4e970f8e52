#include "preview/picture_input_win.h"

#include "drawing/desktop_win.h"
#include "preview/drawing_size_dialog_win.h"
#include "preview/drop_target_win.h"
#include "preview/load_failure_text.h"

namespace quenlo {
namespace {

// `path` made absolute against the current folder; as it is when that fails.
std::wstring FullPath(const std::wstring& path) {
  const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (length == 0) return path;
  std::wstring full(length, L'\0');
  const DWORD written = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length) return path;
  full.resize(written);
  return full;
}

}  // namespace

PictureInput::PictureInput(PictureLoadingHost& host) : host_(host) {}

bool PictureInput::LoadPreview(HWND mainWindow, HWND previewBox) {
  previewBox_ = previewBox;
  return preview_.Create(mainWindow, this);
}

void PictureInput::PlacePreview() { preview_.PlaceBesideOwner(); }

void PictureInput::RegisterMainDropTarget(HWND mainWindow) { RegisterDropTarget(mainWindow); }

void PictureInput::OnFilesDropped(HDROP drop) { Load(TakeDroppedText(drop)); }

void PictureInput::OnLoadClicked(HWND owner) {
  if (busy_ && busy_()) return;
  std::wstring path;
  if (dialog_.Choose(owner, path)) Load(path);
}

void PictureInput::OnPreviewBoxClicked(bool ticked) { preview_.SetVisible(ticked); }

void PictureInput::MirrorCanvas(const Canvas& canvas) { preview_.Mirror(canvas); }

void PictureInput::LoadCommandLinePicture(const wchar_t* commandLine) {
  const std::wstring text = PictureTextFromCommandLine(commandLine);
  if (!text.empty()) Load(text);
}

void PictureInput::OnPreviewToggled(bool visible) {
  if (previewBox_) SendMessageW(previewBox_, BM_SETCHECK, visible ? BST_CHECKED : BST_UNCHECKED, 0);
}

void PictureInput::OnPreviewFilesDropped(const std::wstring& text) { Load(text); }

void PictureInput::OnPreviewDrawingSizeRequested() {
  if (busy_ && busy_()) return;
  const HWND mainWindow = previewBox_ ? GetParent(previewBox_) : nullptr;
  const auto font =
      previewBox_ ? reinterpret_cast<HFONT>(SendMessageW(previewBox_, WM_GETFONT, 0, 0)) : nullptr;
  DrawingSize size = host_.ChosenDrawingSize();
  ChooseDrawingSize(mainWindow ? mainWindow : preview_.Handle(), font, size,
                    [this](const DrawingSize& chosen) { return ChangeDrawingSize(chosen); });
}

bool PictureInput::ChangeDrawingSize(const DrawingSize& size) {
  if (size == host_.ChosenDrawingSize()) return true;
  if (busy_ && busy_()) return false;
  // Loading reads the size from the host; it goes back when the picture does not load at it.
  const DrawingSize previous = host_.ChosenDrawingSize();
  host_.SetChosenDrawingSize(size);
  if (LoadPictureAtNewSize(lastPicture_.value_or(std::wstring()), host_)) return true;
  host_.SetChosenDrawingSize(previous);
  return false;
}

void PictureInput::Load(const std::wstring& text) {
  if (busy_ && busy_()) {
    host_.ReportLoadFailure(BusyText(Utf8FromWide(text)));
    return;
  }
  // The full path is kept: a name relative to the current folder would find another file, or
  // none, once the folder changes.
  if (!LoadPicture(text, host_)) return;
  lastPicture_ = FullPath(text);
  // The file dialog opens where the picture came from, whichever road it took.
  dialog_.SetLastPath(*lastPicture_);
}

}  // namespace quenlo
