// The one window procedure under Wine: which messages reach the owner and with which handle,
// that no exception gets out into the system, and that the owner is forgotten at
// WM_NCDESTROY.
#include "base/win/window_procedure.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

namespace quenlo {
namespace {

constexpr wchar_t kTestClass[] = L"QuenloWindowProcedureTest";
constexpr UINT kThrowMessage = WM_APP + 1;  // the owner throws what it was told to

struct Received {
  HWND window;
  UINT message;
};

class RecordingOwner {
 public:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    received.push_back({window, message});
    if (message == kThrowMessage || message == throwAt) thrower();
    return DefWindowProcW(window, message, wParam, lParam);
  }

  std::vector<Received> received;
  UINT throwAt = 0;  // 0: only kThrowMessage throws
  std::function<void()> thrower = [] { throw std::runtime_error("handler failed"); };
};

HWND CreateOwnedWindow(RecordingOwner& owner) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &WindowProcedure<RecordingOwner>;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kTestClass;
  RegisterClassExW(&windowClass);  // fails harmlessly when already registered
  // A top-level window: it gets messages before WM_NCCREATE (WM_GETMINMAXINFO), which must
  // not reach the owner.
  return CreateWindowExW(0, kTestClass, L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                         windowClass.hInstance, &owner);
}

TEST(WindowProcedureTest, OwnerGetsEveryMessageFromNcCreateToNcDestroyWithItsOwnHandle) {
  RecordingOwner owner;
  const HWND window = CreateOwnedWindow(owner);
  ASSERT_NE(window, nullptr);
  DestroyWindow(window);

  ASSERT_GE(owner.received.size(), 2u);
  EXPECT_EQ(owner.received.front().message, static_cast<UINT>(WM_NCCREATE));
  EXPECT_EQ(owner.received.back().message, static_cast<UINT>(WM_NCDESTROY));
  for (const Received& received : owner.received) {
    EXPECT_EQ(received.window, window) << "message " << received.message;
  }
}

TEST(WindowProcedureTest, OwnerIsForgottenAfterNcDestroy) {
  RecordingOwner owner;
  const HWND window = CreateOwnedWindow(owner);
  ASSERT_NE(window, nullptr);
  // The message on its own, so that the window is still there to be looked at afterwards.
  SendMessageW(window, WM_NCDESTROY, 0, 0);
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), 0);
  owner.received.clear();
  SendMessageW(window, WM_USER, 0, 0);
  DestroyWindow(window);
  EXPECT_TRUE(owner.received.empty());
}

TEST(WindowProcedureTest, OwnerIsForgottenEvenWhenNcDestroyThrows) {
  RecordingOwner owner;
  owner.throwAt = WM_NCDESTROY;
  const HWND window = CreateOwnedWindow(owner);
  ASSERT_NE(window, nullptr);
  SendMessageW(window, WM_NCDESTROY, 0, 0);
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), 0);
  DestroyWindow(window);
}

// Every kind of exception stays inside: the message gets 0 and the window goes on working.
TEST(WindowProcedureTest, NoExceptionLeavesTheProcedure) {
  const std::vector<std::function<void()>> throwers = {
      [] { throw std::bad_alloc(); }, [] { throw std::runtime_error("handler failed"); },
      [] { throw 42; },  // not a std::exception
  };
  for (std::size_t i = 0; i < throwers.size(); ++i) {
    SCOPED_TRACE(i);
    RecordingOwner owner;
    owner.thrower = throwers[i];
    const HWND window = CreateOwnedWindow(owner);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SendMessageW(window, kThrowMessage, 0, 0), 0);
    owner.received.clear();
    SendMessageW(window, WM_USER, 0, 0);
    ASSERT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(owner.received[0].message, static_cast<UINT>(WM_USER));
    DestroyWindow(window);
  }
}

TEST(WindowProcedureTest, ThrowingAtNcCreateFailsTheCreation) {
  RecordingOwner owner;
  owner.throwAt = WM_NCCREATE;
  EXPECT_EQ(CreateOwnedWindow(owner), nullptr);
}

TEST(WindowProcedureTest, DetachedOwnerGetsNothing) {
  RecordingOwner owner;
  const HWND window = CreateOwnedWindow(owner);
  ASSERT_NE(window, nullptr);
  DetachWindowOwner(window);
  owner.received.clear();
  DestroyWindow(window);
  EXPECT_TRUE(owner.received.empty());
}

}  // namespace
}  // namespace quenlo
