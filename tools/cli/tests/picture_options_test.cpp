#include "tools/cli/picture_options.h"

#include <gtest/gtest.h>

namespace quenlo::cli {
namespace {

using Args = std::vector<std::string>;

TEST(ParsePictureOptions, ReadsPictureSettingsAndSteps) {
  PictureOptions options;
  Args rest;
  std::string error;
  ASSERT_TRUE(ParsePictureOptions({"cat.png", "--threshold", "90", "bw", "--strength=-3", "--scan",
                                   "rows", "thin", "invert", "--out", "x.bmp"},
                                  {}, options, rest, error))
      << error;
  EXPECT_FALSE(options.builtin);
  EXPECT_EQ(options.picturePath, "cat.png");
  EXPECT_EQ(options.threshold, 90);
  EXPECT_EQ(options.strength, -3);
  EXPECT_EQ(options.scan, ScanOrder::kRows);
  EXPECT_EQ(options.steps, (std::vector<PictureStep>{PictureStep::kBlackAndWhite,
                                                     PictureStep::kThin, PictureStep::kInvert}));
  EXPECT_EQ(options.outPath, "x.bmp");
  EXPECT_TRUE(options.size.IsOwnSize());
  EXPECT_TRUE(rest.empty());
}

TEST(ParsePictureOptions, ReadsTheDrawingSize) {
  const std::pair<Args, DrawingSize> cases[] = {
      {{"a.png", "--fit", "800x600"}, FitSize(800, 600)},
      {{"a.png", "--fit=30x40"}, FitSize(30, 40)},
      {{"a.png", "--scale", "50"}, ScaleSize(50)},
      {{"--builtin", "--scale=250%"}, ScaleSize(250)},
  };
  for (const auto& [args, size] : cases) {
    PictureOptions options;
    Args rest;
    std::string error;
    ASSERT_TRUE(ParsePictureOptions(args, {}, options, rest, error)) << error;
    EXPECT_EQ(options.size, size) << ::testing::PrintToString(args);
  }
}

TEST(ParsePictureOptions, DefaultsAreTheMainWindowsInitialSettings) {
  PictureOptions options;
  Args rest;
  std::string error;
  ASSERT_TRUE(ParsePictureOptions({"--builtin", "bw"}, {}, options, rest, error)) << error;
  EXPECT_TRUE(options.builtin);
  EXPECT_EQ(options.threshold, 150);
  EXPECT_EQ(options.strength, 0);
  EXPECT_EQ(options.scan, ScanOrder::kColumns);
  EXPECT_EQ(options.steps, std::vector<PictureStep>{PictureStep::kBlackAndWhite});
  EXPECT_TRUE(options.outPath.empty());
}

TEST(ParsePictureOptions, LeavesTheCommandsOwnOptionsInOrder) {
  PictureOptions options;
  Args rest;
  std::string error;
  ASSERT_TRUE(ParsePictureOptions({"--gap", "3", "a.jpg", "--verbose", "--gap=4", "-q", "thin"},
                                  {"--gap"}, options, rest, error))
      << error;
  EXPECT_EQ(options.picturePath, "a.jpg");
  EXPECT_EQ(rest, (Args{"--gap", "3", "--verbose", "--gap=4", "-q"}));
  EXPECT_EQ(options.steps, std::vector<PictureStep>{PictureStep::kThin});
}

TEST(ParsePictureOptions, DoubleDashEndsOptions) {
  PictureOptions options;
  Args rest;
  std::string error;
  ASSERT_TRUE(ParsePictureOptions({"--", "-odd name.png", "bw"}, {}, options, rest, error));
  EXPECT_EQ(options.picturePath, "-odd name.png");
  EXPECT_TRUE(rest.empty());
}

TEST(ParsePictureOptions, RefusesBadCommandLines) {
  const Args cases[] = {
      {},
      {"a.png", "--threshold"},
      {"a.png", "--threshold", "12x"},
      {"a.png", "--threshold", ""},
      {"a.png", "--strength", "2147483648"},
      {"a.png", "--strength", "-"},
      {"a.png", "--strength", "+-1"},
      {"a.png", "--scan", "diagonal"},
      {"a.png", "blur"},
      {"a.png", "b.png"},
      {"--builtin", "a.png"},
      {"a.png", "--out"},
      {"a.png", "--out="},
      {"a.png", "--fit", "800"},
      {"a.png", "--fit", "0x600"},
      {"a.png", "--scale", "0"},
      {"a.png", "--scale", "1001"},
      {"a.png", "--scale"},
      {"a.png", "--fit", "8x6", "--scale", "50"},
  };
  for (const Args& args : cases) {
    PictureOptions options;
    Args rest;
    std::string error;
    EXPECT_FALSE(ParsePictureOptions(args, {}, options, rest, error))
        << ::testing::PrintToString(args);
    EXPECT_FALSE(error.empty());
  }
}

TEST(ParseWholeNumberStrictly, AcceptsOnlyWholeSigned32BitDecimals) {
  struct Case {
    const char* text;
    bool ok;
    std::int32_t value;
  };
  const Case cases[] = {
      {"0", true, 0},
      {"150", true, 150},
      {"+7", true, 7},
      {"-7", true, -7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"", false, 0},
      {" 1", false, 0},
      {"1 ", false, 0},
      {"0x10", false, 0},
      {"1.5", false, 0},
      {"--1", false, 0},
      {"+", false, 0},
  };
  for (const Case& c : cases) {
    std::int32_t value = 0;
    EXPECT_EQ(ParseWholeNumberStrictly(c.text, value), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace quenlo::cli
