#include "drawing/repaint_fallback.h"

#include <gtest/gtest.h>

namespace quenlo {
namespace {

constexpr std::uintptr_t kCanvas = 0x1234;
constexpr std::uintptr_t kOther = 0x5678;

TEST(RepaintFallback, AWindowThatStalledOnceGoesBackToFullPacing) {
  RepaintFallback fallback;
  std::uint32_t now = 1000;
  for (int miss = 0; miss < RepaintFallback::kUnrepaintedInARow; ++miss) {
    ASSERT_TRUE(fallback.AskRepaint(kCanvas, now));
    fallback.NotRepainted(kCanvas, now);
    now += 100;
  }
  EXPECT_FALSE(fallback.AskRepaint(kCanvas, now));  // round trips alone for now
  EXPECT_TRUE(fallback.AskRepaint(kOther, now));    // another window is asked as ever
  now += RepaintFallback::kRetryMilliseconds;
  ASSERT_TRUE(fallback.AskRepaint(kCanvas, now));  // asked again: it paints normally
  fallback.Repainted(kCanvas);
  EXPECT_TRUE(fallback.AskRepaint(kCanvas, now + 1));
  // One miss alone no longer falls back.
  fallback.NotRepainted(kCanvas, now + 2);
  EXPECT_TRUE(fallback.AskRepaint(kCanvas, now + 3));
}

TEST(RepaintFallback, AMissOnARetryFallsBackAtOnceForAnotherInterval) {
  RepaintFallback fallback;
  for (int miss = 0; miss < RepaintFallback::kUnrepaintedInARow; ++miss) {
    fallback.NotRepainted(kCanvas, 0xFFFFFF00u);  // the uptime wraps during the fallback
  }
  const std::uint32_t retry = 0xFFFFFF00u + RepaintFallback::kRetryMilliseconds;
  EXPECT_FALSE(fallback.AskRepaint(kCanvas, retry - 1));
  ASSERT_TRUE(fallback.AskRepaint(kCanvas, retry));
  fallback.NotRepainted(kCanvas, retry);
  EXPECT_FALSE(fallback.AskRepaint(kCanvas, retry + 1));
  EXPECT_TRUE(fallback.AskRepaint(kCanvas, retry + RepaintFallback::kRetryMilliseconds));
}

}  // namespace
}  // namespace quenlo
