#include "app/main_window_form.h"

#include <iterator>

#include "app/settings.h"

namespace quenlo {

// At 96 DPI. The two columns of buttons and group boxes are wide enough for their Japanese
// captions with a CJK font at any scaling, their controls centred in them; the decorative
// picture gives up the room. Tab runs in reading order: the first group's column (with
// "显示预览" below it) before the second's.
const FormControl kFormControls[] = {
    {kFormLogBox, FormControlKind::kLogBox, "", 0, 0, 0, 192, 312},
    {kFormOpenPaintButton, FormControlKind::kButton, "絵を広げる", 0, 198, 8, 96, 32},
    {kFormLoadButton, FormControlKind::kButton, "画像を読み込む", 0, 300, 8, 120, 32},
    {kFormHotkeyLabel, FormControlKind::kLabel, "连线偏移", kFormProcessGroup, 19, 24, 56, 16},
    {kFormConnectOffsetBox, FormControlKind::kNumberBox, "1", kFormProcessGroup, 24, 43, 48, 16, 2},
    {kFormOrderList, FormControlKind::kOrderList, "", kFormProcessGroup, 21, 70, 56, 20},
    {kFormNearestLabel, FormControlKind::kLabel, "就近偏移", kFormProcessGroup, 16, 98, 64, 16},
    {kFormNearestOffsetBox, FormControlKind::kNumberBox, "40", kFormProcessGroup, 18, 117, 59, 16,
     kLongNumberBoxLength},
    {kFormDelayLabel, FormControlKind::kLabel, "延时(纳秒)", kFormProcessGroup, 17, 146, 72, 16},
    {kFormDelayBox, FormControlKind::kNumberBox, "1", kFormProcessGroup, 16, 166, 59, 16,
     kLongNumberBoxLength},
    {kFormStraightLinesBox, FormControlKind::kCheckBox, "直线优化", kFormProcessGroup, 14, 189, 76,
     24, 0, true},
    {kFormPreviewBox, FormControlKind::kCheckBox, "显示预览", 0, 211, 280, 80, 24},
    {kFormRowsRadio, FormControlKind::kRadioButton, "上下", kFormRoadmapGroup, 33, 24, 56, 24, 0,
     false, true},
    {kFormColumnsRadio, FormControlKind::kRadioButton, "左右", kFormRoadmapGroup, 33, 48, 59, 24, 0,
     true},
    {kFormThresholdLabel, FormControlKind::kLabel, "黑白阈值", kFormRoadmapGroup, 32, 79, 56, 16},
    {kFormThresholdBox, FormControlKind::kNumberBox, "150", kFormRoadmapGroup, 37, 98, 48, 16, 3},
    {kFormStrengthLabel, FormControlKind::kLabel, "消点强度", kFormRoadmapGroup, 31, 119, 56, 16},
    {kFormStrengthBox, FormControlKind::kNumberBox, "0", kFormRoadmapGroup, 36, 138, 48, 16, 3},
    {kFormBlackWhiteButton, FormControlKind::kButton, "黑白", kFormRoadmapGroup, 30, 157, 60, 30},
    {kFormInvertButton, FormControlKind::kButton, "反色", kFormRoadmapGroup, 30, 192, 60, 30},
    {kFormThinButton, FormControlKind::kButton, "细化", kFormRoadmapGroup, 30, 227, 60, 30},
    {kFormProcessGroup, FormControlKind::kGroup, "プロセスの設定", 0, 198, 49, 96, 221},
    {kFormRoadmapGroup, FormControlKind::kGroup, "ロードマップの設定", 0, 300, 48, 120, 264},
    {kFormRandomPointsButton, FormControlKind::kDisabledButton, "随机点", 0, 204, 324, 64, 24},
    {kFormIllustration, FormControlKind::kIllustration, "", 0, 424, 2, 147, 304},
    {kFormCanvasBox, FormControlKind::kCanvas, "", 0, 680, 144, 288, 288},
};
const std::size_t kFormControlCount = std::size(kFormControls);

const FormControl* FindFormControl(int id) {
  for (const FormControl& control : kFormControls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

FormRect FormPlaceInWindow(const FormControl& control) {
  FormRect place{control.left, control.top, control.width, control.height};
  if (const FormControl* group = control.parent ? FindFormControl(control.parent) : nullptr) {
    place.left += group->left;
    place.top += group->top;
  }
  return place;
}

const char* const kFormOrderItems[4] = {"顺序", "倒序", "近+顺", "近+倒"};

namespace {

struct SettingTip {
  int id;
  const char* text;
};

// For each setting: what it does, its unit, the range that makes sense and what a value
// outside that range does (such values are still accepted, as typed); for 黑白, which of
// the settings it reads again. The delay label keeps its text "延时(纳秒)"; its tip says the
// unit is microseconds.
const SettingTip kSettingTips[] = {
    {kFormConnectOffsetBox,
     "连线偏移：画一笔时，下一个点与当前点横、竖都相距不超过这么多像素，就连在同一笔里。\r\n"
     "单位：像素。常用 1～3，越大越容易把相隔的点连成一笔。\r\n"
     "0 或负数：不连线，每个点单独点一下。"},
    {kFormOrderList,
     "笔画顺序：「顺序」「倒序」按黑点的先后从头或从尾起笔；「近+顺」「近+倒」在上一笔终点附近"
     "（就近偏移之内）找最近的点起笔，找不到时与「顺序」「倒序」相同。"},
    {kFormNearestOffsetBox,
     "就近偏移：「近+顺」「近+倒」起笔时，在上一笔终点横、竖各多少像素之内找最近的点。\r\n"
     "单位：像素。常用 10～100。\r\n"
     "0 或负数：不找，与「顺序」「倒序」相同；很大时每次都找全图最近的点。"},
    {kFormDelayBox,
     "延时：每画一个点后停顿多久。\r\n"
     "单位：微秒（标签写作纳秒；1000 微秒 = 1 毫秒）。常用 1～1000，越大画得越慢、越稳，"
     "目标程序跟不上时调大。\r\n"
     "0 或负数：不停顿，尽快画。"},
    {kFormStraightLinesBox,
     "直线优化：勾选时，直线上连续的点一次画过去，画得更快；不勾选时逐点移动。"},
    {kFormPreviewBox, "显示预览：显示或隐藏预览窗口（在预览窗口按 Esc 也可隐藏）。"},
    {kFormRowsRadio, "上下：载入图片时按行（从上到下）收集黑点，画的时候也大致从上往下。"},
    {kFormColumnsRadio, "左右：载入图片时按列（从左到右）收集黑点，画的时候也大致从左往右。"},
    {kFormThresholdBox,
     "黑白阈值：亮度（0～255）不高于此值的像素变黑，其余变白。\r\n"
     "常用 100～200，越大黑点越多。改了以后按「黑白」，会用新值重新转换载入的原图。\r\n"
     "255 或以上：全部变黑；负数：全部变白。"},
    {kFormBlackWhiteButton,
     "黑白：把图片转换成黑白，并重新收集黑点。\r\n"
     "改了「黑白阈值」或「消点强度」后按：用新值从载入的原图重新转换，之前的「反色」「细化」"
     "不再保留，需要时请再按一次。\r\n"
     "值没改时按：转换当前的图片，「反色」「细化」的结果保留。"},
    {kFormStrengthBox,
     "消点强度：去掉周围 8 个邻点中黑点不多于此数的黑点，用来清除杂点。\r\n"
     "单位：个（邻近的黑点）。常用 0～3；0 只去掉孤立的点。\r\n"
     "负数：一个也不去掉；8 或以上：去掉所有黑点。"},
};

}  // namespace

const char* SettingTipText(int id) {
  for (const SettingTip& tip : kSettingTips) {
    if (tip.id == id) return tip.text;
  }
  return nullptr;
}

std::string PaintFailureText(const std::string& program) {
  return "无法启动画图程序（" + program +
         "）。\r\n请确认系统中装有画图程序，或自行打开一个绘图程序。";
}

std::string OutOfMemoryText(const std::string& button) {
  return "内存不足，无法完成「" + button + "」。\r\n\r\n当前的图片保持不变。";
}

}  // namespace quenlo
