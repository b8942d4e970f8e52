// The delay timer under Wine: how long it pauses, what it dispatches while it pauses, and that
// it leaves WM_QUIT for the main loop.
#include "drawing/precision_timer_win.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace quenlo {
namespace {

constexpr UINT kRecordMessage = WM_APP + 1;  // recorded with its wParam
constexpr UINT kQuitMessage = WM_APP + 2;    // makes the handler call PostQuitMessage(wParam)

// A message-only window that records the messages dispatched to it.
class RecordingWindow {
 public:
  RecordingWindow() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QuenloTimerTestWindow";
    RegisterClassW(&windowClass);
    window_ = CreateWindowW(windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            windowClass.hInstance, nullptr);
    records_.clear();
  }
  ~RecordingWindow() {
    DestroyWindow(window_);
    MSG message;  // nothing of one test may reach the next
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  HWND Handle() const { return window_; }
  static std::vector<WPARAM>& Records() { return records_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRecordMessage) {
      records_.push_back(wParam);
      return 0;
    }
    if (message == kQuitMessage) {
      PostQuitMessage(static_cast<int>(wParam));
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
  HWND window_;
  static std::vector<WPARAM> records_;
};
std::vector<WPARAM> RecordingWindow::records_;

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return (to.QuadPart - from.QuadPart) * 1000.0 / frequency.QuadPart;
}

// Posts `message` with `wParam` to `window` from another thread after `milliseconds`.
std::thread PostLater(HWND window, UINT message, WPARAM wParam, DWORD milliseconds) {
  return std::thread([=] {
    Sleep(milliseconds);
    PostMessageW(window, message, wParam, 0);
  });
}

double TimedWait(PrecisionTimer& timer, std::int64_t microseconds) {
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  timer.Wait(microseconds);
  QueryPerformanceCounter(&end);
  return Milliseconds(start, end);
}

TEST(PrecisionTimerTest, DueTimeIsMinusTenPerMicrosecond) {
  struct Case {
    std::int64_t delay;
    std::int64_t dueTime;
  };
  const Case cases[] = {{1, -10}, {150000, -1500000}, {2147483647, -21474836470LL}, {7, -70}};
  for (const Case& c : cases) EXPECT_EQ(PrecisionTimer::DueTimeFor(c.delay), c.dueTime) << c.delay;
}

TEST(PrecisionTimerTest, ZeroOrNegativeDelayPumpsPendingMessagesOnce) {
  PrecisionTimer timer;
  for (std::int64_t delay : {0LL, -1LL, -2147483648LL}) {
    RecordingWindow window;
    for (WPARAM i = 1; i <= 3; ++i) PostMessageW(window.Handle(), kRecordMessage, i, 0);
    EXPECT_LT(TimedWait(timer, delay), 50.0) << delay;
    EXPECT_EQ(RecordingWindow::Records(), (std::vector<WPARAM>{1, 2, 3})) << delay;
  }
}

TEST(PrecisionTimerTest, PausesAtLeastTheDelayAndReturnsWhenTheTimerFires) {
  PrecisionTimer timer;
  const double elapsed = TimedWait(timer, 150000);
  EXPECT_GE(elapsed, 149.0);
  EXPECT_LT(elapsed, 1500.0);
  // The timer is armed afresh by each call: nothing carries over to the next pause.
  EXPECT_GE(TimedWait(timer, 50000), 49.0);
  EXPECT_LT(TimedWait(timer, 1), 100.0);
}

TEST(PrecisionTimerTest, MessagesPostedDuringAPauseAreDispatchedBeforeItEnds) {
  PrecisionTimer timer;
  RecordingWindow window;
  const HWND handle = window.Handle();
  std::thread poster([handle] {
    Sleep(50);
    PostMessageW(handle, kRecordMessage, 10, 0);
    Sleep(50);
    PostMessageW(handle, kRecordMessage, 20, 0);
  });
  const double elapsed = TimedWait(timer, 400000);
  poster.join();
  EXPECT_EQ(RecordingWindow::Records(), (std::vector<WPARAM>{10, 20}));
  EXPECT_GE(elapsed, 399.0);  // the messages did not end the pause early
}

TEST(PrecisionTimerTest, QuitPostedDuringAPauseEndsItAndStaysInTheQueue) {
  // The main window was closed: the program ends now, not after a pause of half an hour.
  PrecisionTimer timer;
  RecordingWindow window;
  std::thread poster = PostLater(window.Handle(), kQuitMessage, 7, 50);
  const double elapsed = TimedWait(timer, 30000000);
  poster.join();
  EXPECT_LT(elapsed, 5000.0);
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 7u);
  // A zero delay does not take it either.
  timer.Wait(0);
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
}

TEST(PrecisionTimerTest, APauseEndsRightAfterTheEventThatStopsIt) {
  // A stop handled inside a pause of half an hour ends it; the next pause is whole again.
  PrecisionTimer timer;
  RecordingWindow window;
  std::thread poster = PostLater(window.Handle(), kRecordMessage, 1, 50);
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  timer.Wait(30000000, [] { return RecordingWindow::Records().empty(); });
  QueryPerformanceCounter(&end);
  poster.join();
  EXPECT_LT(Milliseconds(start, end), 5000.0);
  EXPECT_EQ(RecordingWindow::Records(), std::vector<WPARAM>{1});
  EXPECT_GE(TimedWait(timer, 100000), 99.0);  // the cancelled timer does not fire into it
}

TEST(PrecisionTimerTest, APauseWhoseTimerHasAlreadyFiredStillDispatchesPendingMessages) {
  // At a delay of 1 the timer is signalled before the wait begins, and the wait reports it ahead
  // of the queued messages: the hotkey's stop press must be handled all the same.
  PrecisionTimer timer;
  RecordingWindow window;
  for (WPARAM i = 1; i <= 50; ++i) {
    PostMessageW(window.Handle(), kRecordMessage, i, 0);
    timer.Wait(1);
    ASSERT_EQ(RecordingWindow::Records().size(), i);
  }
}

TEST(PrecisionTimerTest, AFailedPausePumpsOnceAndReturnsInsteadOfWaitingForever) {
  struct Case {
    const char* what;
    HANDLE timer;
  };
  const Case cases[] = {
      {"no timer (creating it failed): the wait fails", nullptr},
      // SetWaitableTimer fails on an event, which nothing ever signals.
      {"a timer that cannot be armed", CreateEventW(nullptr, TRUE, FALSE, nullptr)},
  };
  for (const Case& c : cases) {
    PrecisionTimer broken(c.timer);
    RecordingWindow window;
    PostMessageW(window.Handle(), kRecordMessage, 5, 0);
    EXPECT_LT(TimedWait(broken, 2000000), 1000.0) << c.what;
    EXPECT_EQ(RecordingWindow::Records(), (std::vector<WPARAM>{5})) << c.what;
  }
}

TEST(PrecisionTimerTest, MainLoopEndsWithTheQuitCode) {
  RecordingWindow window;
  PostMessageW(window.Handle(), kRecordMessage, 1, 0);
  PostMessageW(window.Handle(), kQuitMessage, 3, 0);
  EXPECT_EQ(RunMessageLoop(), 3);
  EXPECT_EQ(RecordingWindow::Records(), (std::vector<WPARAM>{1}));
}

}  // namespace
}  // namespace quenlo
