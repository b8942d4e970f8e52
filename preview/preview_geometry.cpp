#include "preview/preview_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quenlo {
namespace {

std::int32_t TruncateToInt32(double value) {
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::trunc(std::clamp(value, kLowest, kHighest)));
}

}  // namespace

std::int32_t WheelNotches(std::int32_t wheelDelta) {
  // C++ integer division truncates toward zero, as the notch count must.
  return wheelDelta / kWheelDeltaPerNotch;
}

std::int32_t ZoomedSide(std::int32_t side, std::int32_t steps) {
  const double change = static_cast<double>(steps) * kZoomPixelsPerStep;
  return TruncateToInt32(static_cast<double>(side) + change);
}

OuterSize ZoomedSize(OuterSize size, std::int32_t steps) {
  return {ZoomedSide(size.width, steps), ZoomedSide(size.height, steps)};
}

PictureRect PictureRectangle(PreviewViewMode mode, std::int32_t clientWidth,
                             std::int32_t clientHeight, std::int32_t pictureWidth,
                             std::int32_t pictureHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return {};
  clientWidth = std::max(clientWidth, 0);
  clientHeight = std::max(clientHeight, 0);
  switch (mode) {
    case PreviewViewMode::kTopLeft:
      return {0, 0, pictureWidth, pictureHeight};
    case PreviewViewMode::kStretched:
      return {0, 0, clientWidth, clientHeight};
    case PreviewViewMode::kCentred:
      break;
  }
  std::int64_t width = pictureWidth;
  std::int64_t height = pictureHeight;
  if (width > clientWidth || height > clientHeight) {
    // Shrink by the tighter of the two ratios, compared exactly in 64-bit integers:
    // clientWidth / pictureWidth < clientHeight / pictureHeight.
    const bool widthBinds =
        std::int64_t{clientWidth} * pictureHeight < std::int64_t{clientHeight} * pictureWidth;
    if (widthBinds) {
      width = clientWidth;
      height = std::int64_t{pictureHeight} * clientWidth / pictureWidth;
    } else {
      height = clientHeight;
      width = std::int64_t{pictureWidth} * clientHeight / pictureHeight;
    }
  }
  const auto left = static_cast<std::int32_t>((clientWidth - width) / 2);
  const auto top = static_cast<std::int32_t>((clientHeight - height) / 2);
  return {left, top, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

OuterSize SizeWithin(OuterSize wanted, OuterSize available) {
  if (wanted.width <= 0 || wanted.height <= 0 || available.width <= 0 || available.height <= 0) {
    return wanted;
  }
  const PictureRect fitted = PictureRectangle(PreviewViewMode::kCentred, available.width,
                                              available.height, wanted.width, wanted.height);
  return {std::max(fitted.width, 1), std::max(fitted.height, 1)};
}

std::int32_t StartWithin(std::int32_t start, std::int32_t length, std::int32_t areaStart,
                         std::int32_t areaLength) {
  const std::int64_t areaEnd = std::int64_t{areaStart} + areaLength;
  std::int64_t moved = start;
  if (moved + length > areaEnd) moved = areaEnd - length;
  if (moved < areaStart) moved = areaStart;
  return static_cast<std::int32_t>(moved);
}

}  // namespace quenlo
