#include "app/main_window_form.h"

#include <gtest/gtest.h>

namespace quenlo {
namespace {

bool OutsideOnPurpose(int id) { return id == kFormCanvasBox || id == kFormRandomPointsButton; }

// A control moved or widened in the table must not end up cut off by the window or by its
// group box; the hidden canvas and the never-enabled "随机点" lie outside on purpose.
TEST(MainWindowFormTest, ControlsLieInsideTheWindowAndTheirGroups) {
  for (std::size_t i = 0; i < kFormControlCount; ++i) {
    const FormControl& control = kFormControls[i];
    SCOPED_TRACE(control.id);
    const FormRect place = FormPlaceInWindow(control);
    if (OutsideOnPurpose(control.id)) {
      EXPECT_TRUE(place.top + place.height > kFormClientHeight ||
                  place.left + place.width > kFormClientWidth);
      continue;
    }
    EXPECT_GE(place.left, 0);
    EXPECT_GE(place.top, 0);
    EXPECT_LE(place.left + place.width, kFormClientWidth);
    EXPECT_LE(place.top + place.height, kFormClientHeight);
    if (const FormControl* group = control.parent ? FindFormControl(control.parent) : nullptr) {
      EXPECT_EQ(group->kind, FormControlKind::kGroup);
      EXPECT_LE(control.left + control.width, group->width);
      EXPECT_LE(control.top + control.height, group->height);
    }
  }
}

// 黑白 has one too: it says when the button reads the threshold and strength again.
TEST(MainWindowFormTest, EverySettingControlHasATip) {
  for (std::size_t i = 0; i < kFormControlCount; ++i) {
    const FormControl& control = kFormControls[i];
    const bool setting = control.kind == FormControlKind::kNumberBox ||
                         control.kind == FormControlKind::kOrderList ||
                         control.kind == FormControlKind::kCheckBox ||
                         control.kind == FormControlKind::kRadioButton;
    const bool tipped = setting || control.id == kFormBlackWhiteButton;
    EXPECT_EQ(SettingTipText(control.id) != nullptr, tipped) << control.id;
  }
}

}  // namespace
}  // namespace quenlo
