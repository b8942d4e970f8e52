// Test helper: point lists of several shapes for comparing the two planner engines, each made
// from a seed so that a failure names the list that caused it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "imaging/picture.h"

namespace quenlo {

struct NamedList {
  std::string name;
  PointList points;
};

inline std::vector<NamedList> RandomLists(std::uint32_t seed) {
  std::mt19937 random(seed);
  auto uniform = [&](std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(random);
  };
  auto rowOrder = [](PointList list) {
    std::sort(list.begin(), list.end(), [](const PixelPoint& a, const PixelPoint& b) {
      return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    return list;
  };
  auto columnOrder = [](PointList list) {
    std::sort(list.begin(), list.end(), [](const PixelPoint& a, const PixelPoint& b) {
      return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    return list;
  };
  auto shuffled = [&](PointList list) {
    std::shuffle(list.begin(), list.end(), random);
    return list;
  };

  PointList blob;  // a dense blob, 60 % filled, off the origin and across it
  const std::int32_t blobX = uniform(-20, 40);
  const std::int32_t blobY = uniform(-20, 40);
  for (std::int32_t y = 0; y < 24; ++y) {
    for (std::int32_t x = 0; x < 24; ++x) {
      if (uniform(0, 9) < 6) blob.push_back({blobX + x, blobY + y});
    }
  }
  PointList dots;  // sparse dots
  for (int i = 0; i < 150; ++i) dots.push_back({uniform(0, 400), uniform(0, 400)});
  PointList lines;  // straight segments of every slope
  for (int i = 0; i < 12; ++i) {
    const std::int32_t x0 = uniform(0, 120), y0 = uniform(0, 120);
    const std::int32_t dx = uniform(-3, 3), dy = uniform(-3, 3);
    const int length = uniform(2, 25);
    for (int step = 0; step < length; ++step) lines.push_back({x0 + dx * step, y0 + dy * step});
  }
  PointList duplicates;  // few distinct points, each several times
  for (int i = 0; i < 120; ++i) duplicates.push_back({uniform(0, 6), uniform(0, 6)});
  PointList farApart;  // small clusters thousands to billions of pixels apart
  const std::int32_t kFar[] = {-2147483647 - 1, -1000000000, -70000,    0,
                               99990,           2000000000,  2147483647};
  for (int i = 0; i < 90; ++i) {
    const std::int32_t cx = kFar[uniform(0, 6)], cy = kFar[uniform(0, 6)];
    const std::int64_t x =
        std::clamp<std::int64_t>(std::int64_t{cx} + uniform(-3, 3), -2147483647 - 1, 2147483647);
    const std::int64_t y =
        std::clamp<std::int64_t>(std::int64_t{cy} + uniform(-3, 3), -2147483647 - 1, 2147483647);
    farApart.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
  }
  PointList corner;  // around the far corner where "近+倒" starts
  for (int i = 0; i < 100; ++i) corner.push_back({uniform(99940, 100060), uniform(99940, 100060)});

  return {{"blob in row order", rowOrder(blob)},
          {"blob in column order", columnOrder(blob)},
          {"blob shuffled", shuffled(blob)},
          {"sparse dots", dots},
          {"lines in row order", rowOrder(lines)},
          {"lines as drawn", lines},
          {"duplicates", duplicates},
          {"duplicates in row order", rowOrder(duplicates)},
          {"far apart", farApart},
          {"around (99999, 99999)", shuffled(corner)}};
}

}  // namespace quenlo
