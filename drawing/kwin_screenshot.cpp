/*
 * Asks KWin over D-Bus for a screenshot of an area and turns the raw image into pixels. Read
 * passes the write end of a pipe along with an asynchronous CaptureArea call. It then loops,
 * dispatching bus messages (which lets ReadReply fill a Call on its stack) and draining the pipe.
 * It stops when the reply has come and the pipe has reached end of file, when the time limit
 * passes, or when the pipe fails. The reply's description and the bytes then go to
 * KwinImageToPixels, which checks size, format and length before converting. Open must succeed
 * before Read can do anything.
 */
#include "drawing/kwin_screenshot.h"

#include <fcntl.h>
#include <poll.h>
#include <systemd/sd-bus.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "drawing/wayland_link.h"

namespace quenlo {

bool KwinImageToPixels(const KwinImageInfo& info, const std::vector<unsigned char>& bytes,
                       std::uint32_t expectedWidth, std::uint32_t expectedHeight,
                       std::vector<ColourValue>& pixels, std::string& error) {
  if (info.type != "raw") {
    error = "KWin's screenshot is of type '" + info.type + "', not raw";
    return false;
  }
  if (info.width != expectedWidth || info.height != expectedHeight) {
    error = "KWin's screenshot is " + std::to_string(info.width) + " x " +
            std::to_string(info.height) + ", not " + std::to_string(expectedWidth) + " x " +
            std::to_string(expectedHeight) + " (a scaled screen?)";
    return false;
  }
  bool wordOrder = false;  // 0xAARRGGBB words, else bytes R, G, B, A
  switch (info.format) {
    case kKwinRgb32:
    case kKwinArgb32:
    case kKwinArgb32Premultiplied:
      wordOrder = true;
      break;
    case kKwinRgbx8888:
    case kKwinRgba8888:
    case kKwinRgba8888Premultiplied:
      break;
    default:
      error = "KWin's screenshot has the image format " + std::to_string(info.format) +
              ", which is not read here";
      return false;
  }
  // Computed in 64 bits so width × 4 cannot overflow; e.g. width 1920 gives 7680, and a larger
  // stride means padded rows.
  const std::uint64_t rowBytes = std::uint64_t{info.width} * 4;
  // The product is 64-bit as well; bytes beyond stride × height are ignored.
  if (info.stride < rowBytes || std::uint64_t{info.stride} * info.height > bytes.size()) {
    error = "KWin's screenshot is shorter than its description (" + std::to_string(bytes.size()) +
            " bytes)";
    return false;
  }
  pixels.resize(std::size_t{info.width} * info.height);
  ColourValue* out = pixels.data();
  for (std::uint32_t y = 0; y < info.height; ++y) {
    // Each row starts at y × stride, so any padding at the end of a row is skipped.
    const unsigned char* in = bytes.data() + std::size_t{y} * info.stride;
    for (std::uint32_t x = 0; x < info.width; ++x, in += 4) {
      std::uint32_t red, green, blue;
      if (wordOrder) {
        std::uint32_t word;
        // memcpy reads the word in the machine's byte order whatever its alignment; the alpha byte
        // is dropped.
        std::memcpy(&word, in, 4);
        red = (word >> 16) & 0xFF;
        green = (word >> 8) & 0xFF;
        blue = word & 0xFF;
      } else {
        red = in[0];
        green = in[1];
        blue = in[2];
      }
      *out++ = (blue << 16) | (green << 8) | red;
    }
  }
  return true;
}

namespace {

// One call's state, filled by the reply.
struct Call {
  // Set on any reply, error or not; Read's loop waits for it.
  bool replied = false;
  // Non-empty means the call failed, and the text is passed on as Read's error.
  std::string error;
  KwinImageInfo info;
};

// Reads the reply's a{sv}: the strings and unsigned numbers that KwinImageInfo names.
int ReadReply(sd_bus_message* reply, void* data, sd_bus_error*) {
  // Marking the reply first means an error reply also ends Read's wait; every path returns 0, so
  // sd-bus treats the reply as handled.
  auto* call = static_cast<Call*>(data);
  call->replied = true;
  if (const sd_bus_error* failure = sd_bus_message_get_error(reply)) {
    call->error =
        std::string("KWin refused the screenshot: ") + (failure->message ? failure->message
                                                        : failure->name  ? failure->name
                                                                         : "?");
    return 0;
  }
  if (sd_bus_message_enter_container(reply, 'a', "{sv}") <= 0) {
    call->error = "KWin's screenshot result is not a{sv}";
    return 0;
  }
  // Each entry yields a key and then the variant's type; if either cannot be read, parsing stops
  // and keeps what was already stored.
  while (sd_bus_message_enter_container(reply, 'e', "sv") > 0) {
    const char* key = nullptr;
    char type = 0;
    const char* contents = nullptr;
    if (sd_bus_message_read(reply, "s", &key) < 0 ||
        sd_bus_message_peek_type(reply, &type, &contents) < 0 || !contents) {
      break;
    }
    const std::string name = key;
    sd_bus_message_enter_container(reply, 'v', contents);
    if (std::strcmp(contents, "s") == 0 && name == "type") {
      const char* value = "";
      sd_bus_message_read(reply, "s", &value);
      call->info.type = value;
    } else if (std::strcmp(contents, "u") == 0) {
      std::uint32_t value = 0;
      sd_bus_message_read(reply, "u", &value);
      if (name == "width") call->info.width = value;
      if (name == "height") call->info.height = value;
      if (name == "stride") call->info.stride = value;
      if (name == "format") call->info.format = value;
    } else {
      // Other variant types, and strings other than "type", are skipped so that the next entry can
      // be reached.
      sd_bus_message_skip(reply, contents);
    }
    sd_bus_message_exit_container(reply);  // the variant
    sd_bus_message_exit_container(reply);  // the entry
  }
  return 0;
}

}  // namespace

KwinScreenshot::~KwinScreenshot() {
  // Flushing sends anything still queued before the connection is closed.
  if (bus_) sd_bus_flush_close_unref(bus_);
}

bool KwinScreenshot::Open(std::string& error) {
  const int status = sd_bus_open_user(&bus_);
  if (status < 0) {
    // Leaves bus_ null, so Read refuses to run and the destructor has nothing to close.
    bus_ = nullptr;
    error = std::string("cannot reach the session bus: ") + std::strerror(-status);
    return false;
  }
  return true;
}

bool KwinScreenshot::Read(const ScreenRect& area, std::int64_t limitMicroseconds,
                          std::vector<ColourValue>& pixels, std::string& error) {
  if (!bus_ || area.Empty()) {
    error = "no session bus, or an empty area";
    return false;
  }
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  // Ours is read without blocking; KWin's end stays blocking for its writer.
  fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
  // Lives on this stack frame; unreffing the slot before returning cancels a reply still pending,
  // so ReadReply never writes to `call` after it is gone.
  Call call;
  sd_bus_slot* slot = nullptr;
  // The message carries a copy of the pipe's write end: ours goes at once, so that the read
  // ends when KWin closes its copy.
  const int sent = sd_bus_call_method_async(
      bus_, &slot, "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
      "CaptureArea", ReadReply, &call, "iiuua{sv}h", area.x, area.y,
      static_cast<std::uint32_t>(area.width), static_cast<std::uint32_t>(area.height), 2,
      "include-cursor", "b", 0, "native-resolution", "b", 1, pipeFds[1]);
  close(pipeFds[1]);
  if (sent < 0) {
    close(pipeFds[0]);
    error = std::string("cannot call KWin's screenshot: ") + std::strerror(-sent);
    return false;
  }
  std::vector<unsigned char> bytes;
  // Sized for unpadded rows; a larger stride only makes the vector grow.
  bytes.reserve(std::size_t(area.width) * area.height * 4);
  bool ended = false;
  bool broken = false;
  // An absolute deadline, so time spent in each round counts against the one limit.
  const std::int64_t limit = WaylandLink::SteadyMicroseconds() + limitMicroseconds;
  while (!(ended && call.replied) && !broken) {
    // Runs until sd-bus has no more work; any of these calls may dispatch ReadReply.
    while (sd_bus_process(bus_, nullptr) > 0) {
    }
    if (ended && call.replied) break;
    const std::int64_t left = limit - WaylandLink::SteadyMicroseconds();
    if (left <= 0) break;
    // Once the pipe has ended, fd -1 makes ppoll ignore it; the bus fd is watched for whatever
    // events sd-bus asks for.
    pollfd watched[2] = {{ended ? -1 : pipeFds[0], POLLIN, 0},
                         {sd_bus_get_fd(bus_), static_cast<short>(sd_bus_get_events(bus_)), 0}};
    // Splits microseconds into seconds and nanoseconds, e.g. 1,250,000 µs gives 1 s and
    // 250,000,000 ns.
    const timespec timeout = {static_cast<time_t>(left / 1'000'000),
                              static_cast<long>(left % 1'000'000 * 1000)};
    // The result is not needed: both sources are read again after it, and the deadline check ends
    // the loop on time.
    ppoll(watched, 2, &timeout, nullptr);
    // Drains everything available now; EAGAIN means empty for the moment and 0 means KWin closed
    // its end.
    for (;;) {
      unsigned char chunk[65536];
      const ssize_t n = read(pipeFds[0], chunk, sizeof chunk);
      if (n > 0) {
        bytes.insert(bytes.end(), chunk, chunk + n);
      } else {
        if (n == 0) ended = true;
        // EINTR, like EAGAIN, just returns to polling.
        if (n < 0 && errno != EAGAIN && errno != EINTR) broken = true;
        break;
      }
    }
  }
  sd_bus_slot_unref(slot);
  close(pipeFds[0]);
  // KWin's own error takes precedence over a missing or unfinished image.
  if (!call.error.empty()) {
    error = call.error;
    return false;
  }
  if (!ended || !call.replied) {
    error = broken ? "the screenshot's pipe broke" : "KWin did not send the screenshot in time";
    return false;
  }
  // The size asked for is the size expected, so an image KWin returns at another size is rejected.
  return KwinImageToPixels(call.info, bytes, static_cast<std::uint32_t>(area.width),
                           static_cast<std::uint32_t>(area.height), pixels, error);
}

}  // namespace quenlo
