#include "drawing/desktop_x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "drawing/x11_error_trap.h"

namespace quenlo {

static_assert(sizeof(X11KeySym) == sizeof(KeySym), "X11KeySym must be Xlib's KeySym");

namespace {

constexpr unsigned kLeftButton = 1;

std::int64_t SteadyMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// One colour channel of a TrueColor pixel: its place (the visual's mask) and its scale to 8 bits.
struct Channel {
  unsigned long mask = 0;
  int shift = 0;
  unsigned long maximum = 1;  // the channel's largest value, mask >> shift

  explicit Channel(unsigned long visualMask) : mask(visualMask) {
    if (mask == 0) return;
    while (!((mask >> shift) & 1)) ++shift;
    maximum = mask >> shift;
  }
  std::uint32_t Value(unsigned long pixel) const {
    const unsigned long value = (pixel & mask) >> shift;
    return maximum == 0xFF ? static_cast<std::uint32_t>(value)
                           : static_cast<std::uint32_t>((value * 255 + maximum / 2) / maximum);
  }
};

// Converts a ZPixmap image of the root window to ColourValue, row by row.
void ConvertImage(const XImage& image, unsigned long redMask, unsigned long greenMask,
                  unsigned long blueMask, ColourValue* out) {
  const bool hostLsbFirst = [] {
    const std::uint16_t one = 1;
    unsigned char first;
    std::memcpy(&first, &one, 1);
    return first == 1;
  }();
  const bool nativeOrder = (image.byte_order == LSBFirst) == hostLsbFirst;
  if (image.bits_per_pixel == 32 && nativeOrder && redMask == 0xFF0000 && greenMask == 0xFF00 &&
      blueMask == 0xFF) {
    // The usual 24- and 32-bit visuals: 0x00RRGGBB words; ColourValue holds red low.
    for (int y = 0; y < image.height; ++y) {
      const char* row = image.data + static_cast<std::ptrdiff_t>(y) * image.bytes_per_line;
      for (int x = 0; x < image.width; ++x) {
        std::uint32_t word;
        std::memcpy(&word, row + 4 * x, 4);
        *out++ = ((word & 0xFF) << 16) | (word & 0xFF00) | ((word >> 16) & 0xFF);
      }
    }
    return;
  }
  // Any other layout of a TrueColor visual: slower, through Xlib's own pixel access.
  const Channel red(redMask), green(greenMask), blue(blueMask);
  XImage& readable = const_cast<XImage&>(image);  // XGetPixel takes a non-const image
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const unsigned long pixel = XGetPixel(&readable, x, y);
      *out++ = red.Value(pixel) | (green.Value(pixel) << 8) | (blue.Value(pixel) << 16);
    }
  }
}

// The server's current time: the time stamp of a property change on a window of our own (the
// X way to learn it without waiting for input).
Time ServerTime(Display* display, Window root) {
  XSetWindowAttributes attributes = {};
  attributes.event_mask = PropertyChangeMask;
  const Window window = XCreateWindow(display, root, 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent,
                                      CWEventMask, &attributes);
  const unsigned char nothing = 0;
  XChangeProperty(display, window, XA_WM_NAME, XA_STRING, 8, PropModeAppend, &nothing, 0);
  XEvent event;
  XWindowEvent(display, window, PropertyChangeMask, &event);
  XDestroyWindow(display, window);
  return event.xproperty.time;
}

// The request XTestFakeButtonEvent(display, button 1, False, CurrentTime) sends, in the client's
// byte order (the one the connection announced): major opcode, minor X_XTestFakeInput (2),
// length 9 words, then the event: type ButtonRelease, detail 1, the rest zero.
std::array<unsigned char, 36> LeftReleaseRequest(int xtestOpcode) {
  std::array<unsigned char, 36> request{};
  request[0] = static_cast<unsigned char>(xtestOpcode);
  request[1] = 2;
  const std::uint16_t words = 36 / 4;
  std::memcpy(&request[2], &words, 2);
  request[4] = ButtonRelease;
  request[5] = kLeftButton;
  return request;
}

}  // namespace

std::unique_ptr<X11Desktop> X11Desktop::Open(const char* displayName, std::string& error) {
  const char* name = displayName ? displayName : std::getenv("DISPLAY");
  if (!name || !*name) {
    error = "no X display: DISPLAY is not set";
    return nullptr;
  }
  std::unique_ptr<X11Desktop> desktop(new X11Desktop);
  Display* display = XOpenDisplay(name);
  if (!display) {
    error = std::string("cannot open the X display \"") + name + "\"";
    return nullptr;
  }
  desktop->display_ = display;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0, opcode = 0;
  if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor) ||
      !XQueryExtension(display, "XTEST", &opcode, &eventBase, &errorBase)) {
    error = std::string("the X server of \"") + name + "\" has no XTEST extension";
    return nullptr;
  }
  desktop->emergencyDisplay_ = XOpenDisplay(name);
  if (!desktop->emergencyDisplay_) {
    error = std::string("cannot open a second connection to the X display \"") + name + "\"";
    return nullptr;
  }
  // Nothing of Xlib's may be left to write on it when EmergencyRelease writes there itself.
  XSync(desktop->emergencyDisplay_, False);
  desktop->emergencySocket_ = ConnectionNumber(desktop->emergencyDisplay_);
  desktop->releaseRequest_ = LeftReleaseRequest(opcode);
  if (!desktop->OpenWakePipe(error)) return nullptr;

  desktop->screenNumber_ = DefaultScreen(display);
  desktop->root_ = RootWindow(display, desktop->screenNumber_);
  desktop->screenWidth_ = DisplayWidth(display, desktop->screenNumber_);
  desktop->screenHeight_ = DisplayHeight(display, desktop->screenNumber_);
  const Visual* visual = DefaultVisual(display, desktop->screenNumber_);
  desktop->trueColour_ = visual->c_class == TrueColor;
  desktop->redMask_ = visual->red_mask;
  desktop->greenMask_ = visual->green_mask;
  desktop->blueMask_ = visual->blue_mask;
  // The root's ConfigureNotify tells of a new screen size (RandR).
  XSelectInput(display, desktop->root_, StructureNotifyMask);
  desktop->serverTimeOffset_ = desktop->UptimeMilliseconds() -
                               static_cast<std::uint32_t>(ServerTime(display, desktop->root_));
  return desktop;
}

X11Desktop::~X11Desktop() {
  if (display_) {
    if (buttonDown_) LeftButtonUp();
    XCloseDisplay(display_);  // sends what is left and waits for the server
  }
  if (emergencyDisplay_) {
    // After EmergencyRelease, Xlib's count of the requests on that connection no longer matches
    // the server's, and closing it through Xlib would wait for a reply it cannot match: the
    // socket alone is closed (the process is most likely ending anyway).
    if (emergencySent_) {
      close(emergencySocket_);
    } else {
      XCloseDisplay(emergencyDisplay_);
    }
  }
}

ScreenPoint X11Desktop::GetCursor() {
  Window rootReturn = 0, child = 0;
  int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
  unsigned int mask = 0;
  XQueryPointer(display_, root_, &rootReturn, &child, &rootX, &rootY, &windowX, &windowY, &mask);
  return ScreenPoint{rootX, rootY};
}

void X11Desktop::SetCursor(std::int32_t x, std::int32_t y) {
  ++cursorMoves_;
  XTestFakeMotionEvent(display_, screenNumber_, x, y, CurrentTime);
  XFlush(display_);
}

void X11Desktop::LeftButtonDown() {
  // Marked down before it is sent and in flight until the server has it (a round trip): see
  // EmergencyRelease.
  buttonDown_ = true;
  pressInFlight_ = true;
  XTestFakeButtonEvent(display_, kLeftButton, True, CurrentTime);
  XSync(display_, False);
  pressInFlight_ = false;
}

void X11Desktop::LeftButtonUp() {
  XTestFakeButtonEvent(display_, kLeftButton, False, CurrentTime);
  XFlush(display_);
  buttonDown_ = false;
}

void X11Desktop::HandOver() { XSync(display_, False); }

std::uint32_t X11Desktop::UptimeMilliseconds() {
  return static_cast<std::uint32_t>(SteadyMicroseconds() / 1000);
}

std::int64_t X11Desktop::NowMicroseconds() { return SteadyMicroseconds(); }

void X11Desktop::Wait(std::int64_t microseconds) {
  const std::int64_t deadline = SteadyMicroseconds() + (microseconds > 0 ? microseconds : 0);
  for (;;) {
    HandleEvents();
    if (Interrupted()) {
      TakeInterrupt();
      return;
    }
    const std::int64_t left = deadline - SteadyMicroseconds();
    if (left <= 0) return;
    pollfd watched[2] = {{ConnectionNumber(display_), POLLIN, 0}, {WakeFd(), POLLIN, 0}};
    const timespec timeout = {static_cast<time_t>(left / 1'000'000),
                              static_cast<long>(left % 1'000'000 * 1000)};
    if (ppoll(watched, 2, &timeout, nullptr) > 0 && (watched[1].revents & POLLIN)) {
      DrainWakePipe();
    }
  }
}

void X11Desktop::HandleEvents() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    switch (event.type) {
      case KeyPress: {
        const unsigned code = event.xkey.keycode & 0xFF;
        // Held down: with detectable auto-repeat (global_keys_x11.cpp) the repeats are presses
        // without releases between them.
        if (keysDown_[code]) break;
        keysDown_[code] = true;
        if (keyHandler_) {
          keyHandler_(XLookupKeysym(&event.xkey, 0),
                      static_cast<std::uint32_t>(event.xkey.time) + serverTimeOffset_);
        }
        break;
      }
      case KeyRelease: {
        // Without detectable auto-repeat a repeat is a release and a press with the same time.
        if (XEventsQueued(display_, QueuedAfterReading) > 0) {
          XEvent next;
          XPeekEvent(display_, &next);
          if (next.type == KeyPress && next.xkey.keycode == event.xkey.keycode &&
              next.xkey.time == event.xkey.time) {
            break;
          }
        }
        keysDown_[event.xkey.keycode & 0xFF] = false;
        break;
      }
      case ConfigureNotify:
        if (event.xconfigure.window == root_) {
          screenWidth_ = event.xconfigure.width;
          screenHeight_ = event.xconfigure.height;
        }
        break;
      default:
        break;
    }
  }
}

bool X11Desktop::OnScreen(const ScreenRect& area) const {
  return trueColour_ && !area.Empty() && area.x >= 0 && area.y >= 0 &&
         std::int64_t{area.x} + area.width <= screenWidth_ &&
         std::int64_t{area.y} + area.height <= screenHeight_;
}

bool X11Desktop::ReadRoot(const ScreenRect& area, ColourValue* pixels) {
  XImage* image = nullptr;
  {
    // An area that was on the screen when it was last measured may have left it since (the
    // screen shrank, and its ConfigureNotify waits for the next Wait): BadMatch, and no image.
    const X11ErrorTrap trap;
    image = XGetImage(display_, root_, area.x, area.y, static_cast<unsigned>(area.width),
                      static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  }
  if (!image) return false;
  ConvertImage(*image, redMask_, greenMask_, blueMask_, pixels);
  XDestroyImage(image);
  return true;
}

bool X11Desktop::Read(const ScreenRect& area, std::vector<ColourValue>& pixels) {
  if (!OnScreen(area)) return false;
  pixels.resize(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
  return ReadRoot(area, pixels.data());
}

bool X11Desktop::ReadPixel(ScreenPoint at, ColourValue& colour) {
  const ScreenRect pixel{at.x, at.y, 1, 1};
  return OnScreen(pixel) && ReadRoot(pixel, &colour);
}

void X11Desktop::SetKeyHandler(std::function<void(X11KeySym, std::uint32_t)> handler) {
  keyHandler_ = std::move(handler);
}

void X11Desktop::EmergencyRelease() noexcept {
  const int savedErrno = errno;
  emergencySent_ = true;
  SendRelease(emergencySocket_, releaseRequest_.data(), releaseRequest_.size(), pressInFlight_);
  buttonDown_ = false;
  errno = savedErrno;
}

}  // namespace quenlo
