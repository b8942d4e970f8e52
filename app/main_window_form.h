// The main window's form as data, for every platform's view: the controls (kind, caption,
// place at 96 DPI inside their parent, Tab order), the order list's items, the settings'
// tooltips, the file dialog's filters (preview/picture_filters.h) and the window's fixed
// texts. Texts are UTF-8 with "\r\n" line breaks; the Windows window converts them to wide
// characters where it shows them. Nothing here fails; FindFormControl returns nullptr for an
// unknown id.
#pragma once

#include <cstddef>
#include <string>

#include "preview/picture_filters.h"  // the file dialog's filters, kPictureFilters

namespace quenlo {

// Control identifiers; the Linux window's and the Windows window's controls carry the same, and
// the Windows end-to-end tests find the controls by them.
enum FormControlId : int {
  kFormConnectOffsetBox = 101,    // 编辑框1 "连线偏移"
  kFormLogBox = 102,              // 编辑框2
  kFormDelayBox = 103,            // 编辑框3 "延时(纳秒)"
  kFormNearestOffsetBox = 104,    // 编辑框4 "就近偏移"
  kFormThresholdBox = 105,        // 编辑框5 "黑白阈值"
  kFormStrengthBox = 106,         // 编辑框6 "消点强度"
  kFormOpenPaintButton = 201,     // "絵を広げる"
  kFormLoadButton = 202,          // "画像を読み込む"
  kFormBlackWhiteButton = 203,    // "黑白"
  kFormInvertButton = 204,        // "反色"
  kFormThinButton = 205,          // "细化"
  kFormRandomPointsButton = 206,  // "随机点", never enabled
  kFormProcessGroup = 301,
  kFormRoadmapGroup = 302,
  kFormHotkeyLabel = 311,  // receives the Windows hotkey
  kFormDelayLabel = 312,
  kFormNearestLabel = 313,
  kFormThresholdLabel = 314,
  kFormStrengthLabel = 315,
  kFormOrderList = 401,
  kFormStraightLinesBox = 501,  // "直线优化"
  kFormPreviewBox = 502,        // "显示预览"
  kFormRowsRadio = 601,         // "上下"
  kFormColumnsRadio = 602,      // "左右"
  kFormIllustration = 701,
  kFormCanvasBox = 702,  // the hidden canvas, outside the visible area
};

// The buttons that start picture operations (and the paint program): not during a drawing run.
constexpr int kFormPictureButtons[] = {kFormOpenPaintButton, kFormLoadButton, kFormBlackWhiteButton,
                                       kFormInvertButton, kFormThinButton};

enum class FormControlKind {
  kLogBox,
  kNumberBox,
  kButton,
  kDisabledButton,
  kGroup,
  kLabel,
  kOrderList,
  kCheckBox,
  kRadioButton,
  kIllustration,
  kCanvas,
};

// One control: where it sits inside its parent (a group box or the window itself), at 96 DPI.
struct FormControl {
  int id;
  FormControlKind kind;
  const char* text;
  int parent;  // 0: the window; else a group box's id
  int left, top, width, height;
  int maxLength = 0;    // number boxes: 0 = no limit
  bool ticked = false;  // check boxes and radio buttons
  bool firstOfGroup = false;
};

// In creation order, which is also the order of Tab; group boxes come after the controls they
// frame so that they are painted beneath them.
extern const FormControl kFormControls[];
extern const std::size_t kFormControlCount;

const FormControl* FindFormControl(int id);

// The control's place in the window's client area at 96 DPI (its group's offset added).
struct FormRect {
  int left = 0, top = 0, width = 0, height = 0;
};
FormRect FormPlaceInWindow(const FormControl& control);

// The window's client area at 96 DPI: what the form shows (the canvas and the disabled
// "随机点" lie outside it).
constexpr int kFormClientWidth = 571;
constexpr int kFormClientHeight = 314;

// The order list's items, each at the position of its StrokeOrder value.
extern const char* const kFormOrderItems[4];

// The tooltip of a setting control (and of 黑白, which reads the settings again); nullptr for
// controls without one.
const char* SettingTipText(int id);

constexpr char kMainWindowCaption[] = "Quenlo - 支持拖入图片";
constexpr char kMessageBoxCaption[] = "信息：";
constexpr char kNoticeText[] = "本软件用于学习请勿拿去非法售卖。";
constexpr char kHotkeyFailureText[] = "抱歉，注册热键失败，不能使用该软件";

// "絵を広げる" could not start the paint program `program` ("mspaint.exe" on Windows).
std::string PaintFailureText(const std::string& program);

// A picture button (`button`: "黑白", "反色", "细化") could not get the memory for its step;
// the picture stays as it was.
std::string OutOfMemoryText(const std::string& button);

}  // namespace quenlo
