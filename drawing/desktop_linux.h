// LinuxDesktop: what the Linux desktops (X11Desktop, WlrootsDesktop) share: the hooks of the
// window layer (the log, the program's own window areas, letting input through them, the
// interrupt handler) and the self-pipe that ends a pause from a signal handler.
//
// Without hooks the log goes nowhere, there are no own windows and letting input through does
// nothing. InterruptWait and EmergencyRelease are async-signal-safe and thread-safe; the rest is
// for the thread that opened the desktop. OpenWakePipe says why it failed; nothing else reports
// failure.
#pragma once

#include <fcntl.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "drawing/desktop.h"
#include "drawing/screen.h"

namespace quenlo {

class LinuxDesktop : public Desktop, public Screen {
 public:
  ~LinuxDesktop() override {
    for (const int end : wakePipe_) {
      if (end >= 0) close(end);
    }
  }

  void LetInputThroughOwnWindows(bool through) override {
    if (inputThroughHook_) inputThroughHook_(through);
  }
  void ReplaceLog(const std::string& text) override {
    if (logSink_) logSink_(text, true);
  }
  void AppendLog(const std::string& piece) override {
    if (logSink_) logSink_(piece, false);
  }
  std::vector<ScreenRect> OwnWindowAreas() override {
    return ownWindowAreas_ ? ownWindowAreas_() : std::vector<ScreenRect>{};
  }

  // Called from inside Wait after InterruptWait().
  void SetInterruptHandler(std::function<void()> handler) { interruptHandler_ = std::move(handler); }
  // ReplaceLog calls sink(text, true), AppendLog sink(piece, false).
  void SetLogSink(std::function<void(const std::string& text, bool replace)> sink) {
    logSink_ = std::move(sink);
  }
  void SetOwnWindowAreas(std::function<std::vector<ScreenRect>()> areas) {
    ownWindowAreas_ = std::move(areas);
  }
  void SetInputThroughHook(std::function<void(bool through)> hook) {
    inputThroughHook_ = std::move(hook);
  }

  // Ends the pause in progress at once (or the next one); that Wait then calls the interrupt
  // handler. Async-signal-safe.
  void InterruptWait() noexcept {
    const int savedErrno = errno;
    interrupted_ = true;
    const char byte = 1;
    // A full pipe already wakes the wait; nothing more to do then.
    [[maybe_unused]] const ssize_t written = write(wakePipe_[1], &byte, 1);
    errno = savedErrno;
  }
  // Releases the left button at once, for a signal after which the program reaches no other
  // Wait. Async-signal-safe; each desktop says how.
  virtual void EmergencyRelease() noexcept = 0;

 protected:
  bool OpenWakePipe(std::string& error) {
    if (pipe2(wakePipe_, O_NONBLOCK | O_CLOEXEC) == 0) return true;
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  // The end that a pause polls.
  int WakeFd() const { return wakePipe_[0]; }
  bool Interrupted() const { return interrupted_; }
  // Emptied whenever it is readable, so that a byte written after the flag was taken cannot keep
  // every later poll awake; the flag says whether there is an interrupt.
  void DrainWakePipe() {
    char bytes[64];
    while (read(wakePipe_[0], bytes, sizeof bytes) > 0) {
    }
  }
  // A pause of `microseconds` on a connection of the desktop's: `waitOrWake(deadline)` waits on
  // the connection and the wake pipe until `deadline` (microseconds of `now`'s clock; true: the
  // pipe woke it); `lostNow()` is true once, when the connection is found gone. An interrupt or
  // that loss ends the pause and calls the interrupt handler; a wake without an interrupt (a
  // byte left from one already taken) pauses on to the end.
  template <typename WaitOrWake, typename LostNow>
  void PauseOnConnection(std::int64_t now, std::int64_t microseconds, WaitOrWake waitOrWake,
                         LostNow lostNow) {
    const std::int64_t deadline = now + (microseconds > 0 ? microseconds : 0);
    for (;;) {
      if (Interrupted() || lostNow()) {
        TakeInterrupt();
        return;
      }
      if (!waitOrWake(deadline)) return;
      DrainWakePipe();
    }
  }
  void TakeInterrupt() {
    interrupted_ = false;
    DrainWakePipe();
    if (interruptHandler_) interruptHandler_();
  }
  // Writes a release prepared for a connection of its own, from a signal handler
  // (async-signal-safe). The server reads its clients in no fixed order: a release there could
  // overtake a press still on its way over the desktop's own connection and leave the button
  // down. A press in flight arrives within a moment; the release waits that long.
  static void SendRelease(int socket, const unsigned char* bytes, std::size_t size,
                          bool pressInFlight) noexcept {
    if (pressInFlight) {
      const timespec moment = {0, 50'000'000};
      nanosleep(&moment, nullptr);
    }
    std::size_t sent = 0;
    // The socket is non-blocking; with nothing else ever written to it, the request fits at
    // once, and the bound only keeps a broken connection from spinning.
    for (int tries = 0; sent < size && tries < 1000; ++tries) {
      const ssize_t n = send(socket, bytes + sent, size - sent, MSG_NOSIGNAL);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
      } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
        return;
      }
    }
    // The caller usually ends the program next, which closes the socket. A server that sees the
    // hang-up before it has read the release drops the client unread (the X server and
    // libwayland's both do): one run in three of a release-and-exit left the button down. So
    // wait, within a bound, until the server has taken the bytes off the socket.
    const timespec step = {0, 1'000'000};
    for (int waited = 0; waited < 500; ++waited) {
      int unread = 0;
      if (ioctl(socket, SIOCOUTQ, &unread) != 0 || unread <= 0) return;
      nanosleep(&step, nullptr);
    }
  }

 private:
  int wakePipe_[2] = {-1, -1};  // [0] read in Wait, [1] written by InterruptWait
  std::atomic<bool> interrupted_{false};
  std::function<void()> interruptHandler_;
  std::function<void(const std::string&, bool)> logSink_;
  std::function<std::vector<ScreenRect>()> ownWindowAreas_;
  std::function<void(bool)> inputThroughHook_;
};

}  // namespace quenlo
