#include "app/main_window_model.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/main_window_form.h"
#include "app/status_text.h"
#include "imaging/tests/ascii_picture.h"
#include "preview/load_failure_text.h"

namespace quenlo {
namespace {

namespace fs = std::filesystem;
using testing::PictureFromAscii;
using testing::PictureFromColours;

class MainWindowModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("quenlo_model_test_" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A file in the test's folder; names are UTF-8.
  std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const fs::path path = folder_ / fs::u8path(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.u8string();
  }

  fs::path folder_;
  MainWindowModel model_;
};

TEST_F(MainWindowModelTest, StartUpShowsTheBuiltInPictureAndTheHotkeyInCaptionAndStatus) {
  EXPECT_EQ(model_.Caption(), "Quenlo - 支持拖入图片");
  model_.SetHotkeyName("F5");
  model_.ShowFirstPicture();
  EXPECT_FALSE(model_.Points().empty());
  EXPECT_EQ(model_.Caption(), "Quenlo - 支持拖入图片 - 快捷键【F5】");
  EXPECT_EQ(model_.StatusLogText(), StatusText(model_.Points().size(), "F5"));
  EXPECT_EQ(model_.WorkingCanvas().Width(), kFormCanvasWidth);
}

// A grey picture is black at the default threshold; 黑白 with a lower threshold converts the
// loaded original again instead of the black canvas, and so turns it white.
TEST_F(MainWindowModelTest, BlackWhiteConvertsTheLoadedOriginalWithNewValues) {
  const std::vector<ColourValue> grey(3 * 2, 0x646464);
  const std::string path = WriteFile("灰色 图片.bmp", PictureFromColours(3, 2, grey));
  const MainWindowModel::LoadResult result = model_.LoadPictures({path});
  ASSERT_TRUE(result.loaded) << result.failureMessage;
  EXPECT_EQ(model_.Points().size(), 6u);
  model_.Controls().threshold = "50";
  ASSERT_TRUE(model_.BlackWhite());
  EXPECT_TRUE(model_.Points().empty());
  model_.Controls().threshold = "150";
  ASSERT_TRUE(model_.BlackWhite());
  EXPECT_EQ(model_.Points().size(), 6u);
}

TEST_F(MainWindowModelTest, InvertAndThinRebuildThePoints) {
  const std::string path = WriteFile("bar.bmp", PictureFromAscii({
                                                    ".....",
                                                    ".###.",
                                                    ".###.",
                                                    ".###.",
                                                    ".....",
                                                }));
  ASSERT_TRUE(model_.LoadPictures({path}).loaded);
  EXPECT_EQ(model_.Points().size(), 9u);
  ASSERT_TRUE(model_.Invert());
  EXPECT_EQ(model_.Points().size(), 16u);  // the white border, now black
  ASSERT_TRUE(model_.Invert());
  EXPECT_EQ(model_.Points().size(), 9u);
  std::vector<std::string> prefixes;
  ASSERT_TRUE(model_.Thin([&](const std::string& prefix) { prefixes.push_back(prefix); }));
  EXPECT_LT(model_.Points().size(), 9u);
  ASSERT_FALSE(prefixes.empty());
  EXPECT_EQ(prefixes.front().rfind("细化中 第1轮 ", 0), 0u) << prefixes.front();
}

TEST_F(MainWindowModelTest, PicturesThatAreNotLoadedKeepWhatTheUserHasAndSayWhy) {
  model_.ShowFirstPicture();
  const std::size_t points = model_.Points().size();
  const std::string missing = (folder_ / "缺少.png").u8string();
  const std::string text = WriteFile("notes.png", {'h', 'e', 'l', 'l', 'o'});
  const struct {
    std::vector<std::string> paths;
    std::string message;
  } cases[] = {
      {{missing}, LoadFailureText(LoadFailure::kUnreadable, missing)},
      {{text}, LoadFailureText(LoadFailure::kNotAPicture, text)},
      {{missing, text}, SeveralFilesText({missing, text})},
      {{}, ""},
  };
  for (const auto& c : cases) {
    const MainWindowModel::LoadResult result = model_.LoadPictures(c.paths);
    EXPECT_FALSE(result.loaded);
    EXPECT_EQ(result.failureMessage, c.message);
    EXPECT_EQ(model_.Points().size(), points);
  }
}

// Operations that arrive while a thinning lets events in, or while a run draws, are refused.
TEST_F(MainWindowModelTest, PictureOperationsAreRefusedWhileBusy) {
  const std::string path = WriteFile("dot.bmp", PictureFromAscii({"#.", ".."}));
  model_.ShowFirstPicture();
  const std::size_t points = model_.Points().size();
  const auto tryAll = [&] {
    EXPECT_FALSE(model_.BlackWhite());
    EXPECT_FALSE(model_.Invert());
    EXPECT_FALSE(model_.Thin(nullptr));
    const MainWindowModel::LoadResult result = model_.LoadPictures({path});
    EXPECT_FALSE(result.loaded);
    EXPECT_EQ(result.failureMessage, "");
  };
  // The hotkey is refused, and says so, during the thinning only.
  model_.SetHotkeyName("F5");
  EXPECT_EQ(model_.HotkeyRefusalText(), "");
  bool tried = false;
  ASSERT_TRUE(model_.Thin([&](const std::string&) {
    if (tried) return;
    tried = true;
    tryAll();
    // The hotkey starts no run on the half-rebuilt point list, and the log box says why.
    EXPECT_EQ(model_.HotkeyRefusalText(), BusyRefusalText("F5"));
  }));
  EXPECT_EQ(model_.HotkeyRefusalText(), "");
  EXPECT_TRUE(tried);
  EXPECT_EQ(model_.HotkeyRefusalText(), "");
  const std::size_t thinned = model_.Points().size();
  EXPECT_LE(thinned, points);
  model_.SetRunInProgress(true);
  tryAll();
  EXPECT_EQ(model_.Points().size(), thinned);
  model_.SetRunInProgress(false);
  EXPECT_TRUE(model_.Invert());
}

// "绘画尺寸…" loads the last picture again at the new size, or the first picture before any;
// a size the picture cannot have keeps the picture and the size in force, and says why.
TEST_F(MainWindowModelTest, ANewDrawingSizeLoadsTheLastPictureAgainOrKeepsEverything) {
  model_.ShowFirstPicture();
  const struct {
    const char* step;
    std::string load;  // a picture loaded before the step; empty: none
    DrawingSize size;
    int width, height;  // the canvas afterwards; -1: not looked at
    bool failed;
  } steps[] = {
      {"first picture halved", "", ScaleSize(50), -1, -1, false},
      {"first picture at its own size", "", DrawingSize(), kFormCanvasWidth, kFormCanvasHeight,
       false},
      {"loaded picture fitted", "4x4", FitSize(8, 6), 6, 6, false},
      {"the same size again", "", FitSize(8, 6), 6, 6, false},
      {"over the pixel limit", "", FitSize(kMaxFitSide, kMaxFitSide), 6, 6, true},
      {"loaded picture at its own size", "", DrawingSize(), 4, 4, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.step);
    std::string path;
    if (!step.load.empty()) {
      path = WriteFile("四 x 四.bmp", PictureFromAscii({"#..#", ".##.", ".##.", "#..#"}));
      ASSERT_TRUE(model_.LoadPictures({path}).loaded);
    }
    const DrawingSize before = model_.Controls().drawingSize;
    const std::size_t points = model_.Points().size();
    const MainWindowModel::LoadResult result = model_.ChangeDrawingSize(step.size);
    EXPECT_EQ(result.loaded, !step.failed);
    EXPECT_EQ(model_.Controls().drawingSize, step.failed ? before : step.size);
    if (step.failed) {
      EXPECT_NE(result.failureMessage.find("当前的图片和绘画尺寸保持不变"), std::string::npos);
      EXPECT_EQ(model_.Points().size(), points);
    } else {
      EXPECT_EQ(result.failureMessage, "");
    }
    if (step.width >= 0) {
      EXPECT_EQ(model_.WorkingCanvas().Width(), step.width);
      EXPECT_EQ(model_.WorkingCanvas().Height(), step.height);
    }
  }
  // Busy: refused without a word, nothing changed.
  model_.SetRunInProgress(true);
  const MainWindowModel::LoadResult refused = model_.ChangeDrawingSize(ScaleSize(200));
  EXPECT_FALSE(refused.loaded);
  EXPECT_EQ(refused.failureMessage, "");
  EXPECT_EQ(model_.Controls().drawingSize, DrawingSize());
}

// A view leaves a thinning by throwing from its pump (its window is gone): the model must not
// stay busy and refuse everything after.
TEST_F(MainWindowModelTest, AThinningLeftByItsPumpLeavesTheModelFree) {
  model_.ShowFirstPicture();
  struct Left {};
  EXPECT_THROW(model_.Thin([](const std::string&) { throw Left(); }), Left);
  EXPECT_FALSE(model_.Thinning());
  EXPECT_TRUE(model_.PictureOperationAllowed());
  EXPECT_TRUE(model_.Invert());
}

// A view shows and reads back the number boxes through this table: every number box of the
// form has its setting, and each setting one box.
TEST(MainWindowModelTextSettings, CoverEveryNumberBoxOnce) {
  std::set<int> boxes;
  for (std::size_t i = 0; i < kFormControlCount; ++i) {
    if (kFormControls[i].kind == FormControlKind::kNumberBox) boxes.insert(kFormControls[i].id);
  }
  std::set<int> mapped;
  for (const TextSetting& setting : kTextSettings) {
    mapped.insert(setting.controlId);
    for (const TextSetting& other : kTextSettings) {
      if (&other == &setting) continue;
      EXPECT_NE(other.value, setting.value) << setting.controlId;
    }
  }
  EXPECT_EQ(mapped, boxes);
  EXPECT_EQ(mapped.size(), std::size(kTextSettings));
}

// A list too long to draw is said once, not at every operation that keeps it; a list of
// another size is said again.
TEST_F(MainWindowModelTest, AListTooLongToDrawIsToldOncePerList) {
  PointList& points = model_.LoadingPoints();
  points.resize(kMaxPlannedPoints);
  EXPECT_EQ(model_.PointLimitNotice(), "");
  points.resize(kMaxPlannedPoints + 1);
  const std::string notice = model_.PointLimitNotice();
  EXPECT_EQ(notice.rfind("该图有" + std::to_string(kMaxPlannedPoints + 1) + "个黑点", 0), 0u)
      << notice;
  EXPECT_EQ(model_.PointLimitNotice(), "");
  points.resize(kMaxPlannedPoints + 2);
  EXPECT_NE(model_.PointLimitNotice(), "");
  EmptyPointList(points);
}

TEST_F(MainWindowModelTest, DrawSettingsFollowTheControls) {
  Settings& controls = model_.Controls();
  controls.connectOffset = "3";
  controls.orderIndex = 1;
  controls.nearestOffset = "-7";
  controls.straightLines = false;
  controls.fastStrokes = true;
  controls.toleranceOnePixel = true;
  const DrawSettings settings = model_.ReadDrawSettings();
  EXPECT_EQ(settings.connectText, "3");
  EXPECT_EQ(settings.orderIndex, 1);
  EXPECT_EQ(settings.nearestText, "-7");
  EXPECT_FALSE(settings.straightLines);
  EXPECT_TRUE(settings.fastStrokes);
  EXPECT_EQ(settings.tolerance, 1);
}

}  // namespace
}  // namespace quenlo
