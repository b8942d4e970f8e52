// The handle owners: each handle is freed exactly once, whatever moves and resets it went
// through, and selections are undone.
#include "base/win/handles.h"

#include <gtest/gtest.h>

#include <vector>

namespace quenlo {
namespace {

// Stand-in handles (addresses of ints) whose frees are recorded.
std::vector<int*> freed;
// Records each free in the shared list instead of releasing anything, so a test can check how
// often and in what order handles were freed.
struct RecordFree {
  void operator()(int* handle) const { freed.push_back(handle); }
};
using TestHandle = OwnedHandle<int*, RecordFree>;

class OwnedHandleTest : public ::testing::Test {
 protected:
  // The list is global and outlives each test, so it is emptied before every one.
  void SetUp() override { freed.clear(); }
  // Two distinct ints give two distinct non-null handles.
  int a = 0, b = 0;
};

TEST_F(OwnedHandleTest, FreesOnceAtTheEndOfItsLastOwner) {
  {
    TestHandle first(&a);
    TestHandle second(std::move(first));
    TestHandle third;
    third = std::move(second);
    // A moved-from owner holds null, so its destructor frees nothing.
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(third.Get(), &a);
    EXPECT_TRUE(freed.empty());
  }
  EXPECT_EQ(freed, std::vector<int*>{&a});
}

TEST_F(OwnedHandleTest, ResetFreesTheOldHandleButNotTheSameOneTwice) {
  TestHandle handle(&a);
  // Resetting to the handle already held frees nothing, because Reset skips a handle equal to the
  // new one.
  handle.Reset(&a);
  EXPECT_TRUE(freed.empty());
  handle.Reset(&b);
  EXPECT_EQ(freed, std::vector<int*>{&a});
  TestHandle other(&a);
  handle = std::move(other);  // b is freed, a is held again
  EXPECT_EQ(freed, (std::vector<int*>{&a, &b}));
  handle.Reset();
  // Reset with no argument frees a and leaves the owner holding null.
  EXPECT_EQ(freed, (std::vector<int*>{&a, &b, &a}));
}

TEST_F(OwnedHandleTest, ReleaseGivesUpWithoutFreeing) {
  {
    TestHandle handle(&a);
    EXPECT_EQ(handle.Release(), &a);
    EXPECT_FALSE(handle);
  }
  EXPECT_TRUE(freed.empty());
}

TEST(SelectedObjectTest, PutsThePreviousObjectBack) {
  const WindowDc screen;
  ASSERT_NE(screen.Get(), nullptr);
  const HGDIOBJ before = GetCurrentObject(screen.Get(), OBJ_FONT);
  const FontHandle font(
      CreateFontW(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial"));
  ASSERT_TRUE(font);
  {
    const SelectedObject selection(screen.Get(), font.Get());
    EXPECT_TRUE(selection.Selected());
    EXPECT_EQ(GetCurrentObject(screen.Get(), OBJ_FONT), font.Get());
  }
  // Ending the selection's scope put the font that was selected before back into the screen DC.
  EXPECT_EQ(GetCurrentObject(screen.Get(), OBJ_FONT), before);
}

TEST(BackBufferTest, HoldsABitmapOfTheAskedSize) {
  const WindowDc screen;
  const BackBuffer buffer(screen.Get(), 30, 20);
  ASSERT_TRUE(buffer.Ready());
  BITMAP bitmap = {};
  // Reads the bitmap currently selected into the buffer's memory DC to check its size.
  GetObjectW(GetCurrentObject(buffer.Dc(), OBJ_BITMAP), sizeof bitmap, &bitmap);
  EXPECT_EQ(bitmap.bmWidth, 30);
  EXPECT_EQ(bitmap.bmHeight, 20);
}

}  // namespace
}  // namespace quenlo
