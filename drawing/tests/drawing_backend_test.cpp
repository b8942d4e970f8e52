#include "drawing/drawing_backend.h"

#include <gtest/gtest.h>

namespace quenlo {
namespace {

TEST(ChooseDrawingBackend, AutoFollowsWhatTheDesktopOffers) {
  struct Case {
    DesktopOffer offer;
    DrawingBackend expected;
  } cases[] = {
      // Wayland's globals decide, in this order, whatever $DISPLAY says (XWayland sets it).
      {{true, true, true, true}, DrawingBackend::kWlroots},
      {{true, false, true, true}, DrawingBackend::kKde},
      {{true, false, false, true}, DrawingBackend::kPortal},
      {{true, false, false, false}, DrawingBackend::kPortal},
      {{false, false, false, true}, DrawingBackend::kX11},
      // Nothing at all: X11, whose opening then says there is no display.
      {{false, false, false, false}, DrawingBackend::kX11},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseDrawingBackend(DrawingBackend::kAuto, c.offer), c.expected)
        << DrawingBackendName(c.expected);
  }
  // A route asked for by name is taken as it is.
  EXPECT_EQ(ChooseDrawingBackend(DrawingBackend::kX11, {true, true, false, false}),
            DrawingBackend::kX11);
}

TEST(ParseDrawingBackend, NamesRoundTripAndOthersAreRefused) {
  for (const char* name : {"auto", "x11", "wlroots", "kde", "portal"}) {
    DrawingBackend backend = DrawingBackend::kAuto;
    ASSERT_TRUE(ParseDrawingBackend(name, backend)) << name;
    EXPECT_STREQ(DrawingBackendName(backend), name);
  }
  DrawingBackend backend = DrawingBackend::kX11;
  for (const char* bad : {"", "X11", "wayland", "gnome"}) {
    EXPECT_FALSE(ParseDrawingBackend(bad, backend)) << bad;
  }
}

TEST(DrawingBackendBuiltIn, RoutesNotInTheBuildSaySo) {
  std::string reason;
  EXPECT_TRUE(DrawingBackendBuiltIn(DrawingBackend::kWlroots, false, true, reason));
  EXPECT_FALSE(DrawingBackendBuiltIn(DrawingBackend::kWlroots, true, false, reason));
  EXPECT_NE(reason.find("not built in this version"), std::string::npos) << reason;
  EXPECT_TRUE(DrawingBackendBuiltIn(DrawingBackend::kKde, false, false, reason, true));
  for (const DrawingBackend missing : {DrawingBackend::kKde, DrawingBackend::kPortal}) {
    reason.clear();
    EXPECT_FALSE(DrawingBackendBuiltIn(missing, true, true, reason));
    EXPECT_NE(reason.find("not built in this version"), std::string::npos) << reason;
  }
}

}  // namespace
}  // namespace quenlo
