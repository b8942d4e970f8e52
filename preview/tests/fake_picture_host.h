// A stand-in for the main window in the Windows tests of picture loading: a canvas, a
// PointList, settings as plain fields, a count of status refreshes and the failures reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/canvas.h"
#include "imaging/picture.h"
#include "imaging/picture_operations.h"
#include "preview/picture_loading_win.h"

namespace quenlo::testing {

struct FakePictureHost : PictureLoadingHost {
  Canvas& WorkingCanvas() override { return canvas; }
  PointList& Points() override { return points; }
  ConversionSource& Conversion() override { return conversion; }
  ScanOrder LoadingScanOrder() override { return order; }
  std::int32_t Threshold() override { return threshold; }
  std::int32_t DotRemovalStrength() override { return strength; }
  DrawingSize ChosenDrawingSize() override { return drawingSize; }
  void SetChosenDrawingSize(const DrawingSize& size) override { drawingSize = size; }
  LoadFailure ShowFirstPicture() override {
    ++firstPictures;
    return quenlo::ShowFirstPicture(canvas, points, threshold, drawingSize, &conversion);
  }
  void RefreshStatus() override {
    ++refreshes;
    refreshedCount = points.size();
  }
  void ReportLoadFailure(const std::string& message) override { failures.push_back(message); }

  Canvas canvas{288, 288};
  PointList points{{1, 1}, {2, 2}};  // left over from an earlier picture
  ConversionSource conversion;
  ScanOrder order = ScanOrder::kColumns;
  std::int32_t threshold = 150;
  std::int32_t strength = 0;
  DrawingSize drawingSize;
  int firstPictures = 0;
  int refreshes = 0;
  std::size_t refreshedCount = 0;
  std::vector<std::string> failures;  // the messages reported, in order
};

}  // namespace quenlo::testing
