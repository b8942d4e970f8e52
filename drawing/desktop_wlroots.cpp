#include "drawing/desktop_wlroots.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "drawing/wayland_outputs.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace quenlo {

namespace {

constexpr std::uint32_t kButtonLeft = 0x110;  // BTN_LEFT of linux/input-event-codes.h
constexpr std::int64_t kRoundTripLimit = 1'000'000;
constexpr std::int64_t kCaptureLimit = 2'000'000;
// The virtual pointer's request numbers, for the prepared release (the generated header's).
constexpr std::uint32_t kButtonOpcode = ZWLR_VIRTUAL_POINTER_V1_BUTTON;
constexpr std::uint32_t kFrameOpcode = ZWLR_VIRTUAL_POINTER_V1_FRAME;

}  // namespace

struct WlrootsDesktop::Globals {
  wl_registry* registry = nullptr;
  wl_seat* seat = nullptr;
  std::uint32_t seatCapabilities = 0;
  bool seatHeard = false;
  wl_shm* shm = nullptr;
  zwlr_virtual_pointer_manager_v1* pointerManager = nullptr;
  zwlr_screencopy_manager_v1* screencopy = nullptr;
  std::uint32_t screencopyVersion = 0;
  bool kdeFakeInput = false;
  WaylandOutputs outputs;
  zwlr_virtual_pointer_v1* pointer = nullptr;
  // The second connection's, for EmergencyRelease.
  wl_registry* emergencyRegistry = nullptr;
  zwlr_virtual_pointer_manager_v1* emergencyManager = nullptr;
  zwlr_virtual_pointer_v1* emergencyPointer = nullptr;
  // A shared-memory file that screen reads reuse, grown when an area needs more.
  int shmFile = -1;
  std::size_t shmSize = 0;
  void* shmMap = nullptr;
  wl_shm_pool* shmPool = nullptr;

  // Before the connection closes: the pool is one of its objects.
  void DropSharedMemory() {
    if (shmPool) wl_shm_pool_destroy(shmPool);
    if (shmMap) munmap(shmMap, shmSize);
    if (shmFile >= 0) close(shmFile);
    shmPool = nullptr;
    shmMap = nullptr;
    shmFile = -1;
    shmSize = 0;
  }
};

namespace {

void SeatCapabilities(void* data, wl_seat*, std::uint32_t capabilities) {
  auto* globals = static_cast<WlrootsDesktop::Globals*>(data);
  globals->seatCapabilities = capabilities;
  globals->seatHeard = true;
}
void SeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {SeatCapabilities, SeatName};

void RegistryGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                    std::uint32_t version) {
  auto* globals = static_cast<WlrootsDesktop::Globals*>(data);
  const std::string which = interface;
  if (which == zwlr_virtual_pointer_manager_v1_interface.name && !globals->pointerManager) {
    globals->pointerManager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  } else if (which == zwlr_screencopy_manager_v1_interface.name && !globals->screencopy) {
    globals->screencopyVersion = std::min<std::uint32_t>(version, 3);
    globals->screencopy = static_cast<zwlr_screencopy_manager_v1*>(wl_registry_bind(
        registry, name, &zwlr_screencopy_manager_v1_interface, globals->screencopyVersion));
  } else if (which == wl_shm_interface.name && !globals->shm) {
    globals->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (which == wl_seat_interface.name && !globals->seat) {
    globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    wl_seat_add_listener(globals->seat, &kSeatListener, globals);
  } else if (which == wl_output_interface.name) {
    globals->outputs.Bind(registry, name, version);
  } else if (which == "org_kde_kwin_fake_input") {
    globals->kdeFakeInput = true;
  }
}
void RegistryGlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener = {RegistryGlobal, RegistryGlobalRemove};

// The second connection needs the pointer manager alone.
void EmergencyGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t) {
  auto* globals = static_cast<WlrootsDesktop::Globals*>(data);
  if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0 &&
      !globals->emergencyManager) {
    globals->emergencyManager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  }
}
const wl_registry_listener kEmergencyRegistryListener = {EmergencyGlobal, RegistryGlobalRemove};

// One screen capture's state, filled by the frame's events.
struct Capture {
  std::uint32_t format = 0;
  std::uint32_t width = 0, height = 0, stride = 0;
  bool shmOffered = false;
  bool buffersListed = false;  // buffer_done (version 3), or the buffer event before it
  std::uint32_t flags = 0;
  bool ready = false;
  bool failed = false;
};

void FrameBuffer(void* data, zwlr_screencopy_frame_v1*, std::uint32_t format, std::uint32_t width,
                 std::uint32_t height, std::uint32_t stride) {
  auto* capture = static_cast<Capture*>(data);
  capture->format = format;
  capture->width = width;
  capture->height = height;
  capture->stride = stride;
  capture->shmOffered = true;
}
void FrameFlags(void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags) {
  static_cast<Capture*>(data)->flags = flags;
}
void FrameReady(void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t,
                std::uint32_t) {
  static_cast<Capture*>(data)->ready = true;
}
void FrameFailed(void* data, zwlr_screencopy_frame_v1*) {
  static_cast<Capture*>(data)->failed = true;
}
void FrameDamage(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t,
                 std::uint32_t) {}
void FrameDmabuf(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {}
void FrameBufferDone(void* data, zwlr_screencopy_frame_v1*) {
  static_cast<Capture*>(data)->buffersListed = true;
}
const zwlr_screencopy_frame_v1_listener kFrameListener = {
    FrameBuffer, FrameFlags, FrameReady, FrameFailed, FrameDamage, FrameDmabuf, FrameBufferDone};

// ColourValue (0x00BBGGRR) of one 32-bit pixel in a wl_shm format; false for other formats.
bool PixelConverter(std::uint32_t format, bool& redLow) {
  switch (format) {
    case WL_SHM_FORMAT_XRGB8888:
    case WL_SHM_FORMAT_ARGB8888:
      redLow = false;  // the word is 0xAARRGGBB
      return true;
    case WL_SHM_FORMAT_XBGR8888:
    case WL_SHM_FORMAT_ABGR8888:
      redLow = true;  // the word is 0xAABBGGRR, as ColourValue
      return true;
    default:
      return false;
  }
}

}  // namespace

WlrootsDesktop::WlrootsDesktop() : globals_(std::make_unique<Globals>()) {}

bool WlrootsDesktop::Probe(const char* displayName, bool& virtualPointer, bool& kdeFakeInput) {
  virtualPointer = kdeFakeInput = false;
  WaylandLink link;  // the proxies go with the connection
  std::string ignored;
  if (!link.Connect(displayName, ignored)) return false;
  Globals globals;
  globals.registry = wl_display_get_registry(link.Display());
  wl_registry_add_listener(globals.registry, &kRegistryListener, &globals);
  const bool answered = link.RoundTrip(kRoundTripLimit);
  virtualPointer = globals.pointerManager != nullptr;
  kdeFakeInput = globals.kdeFakeInput;
  return answered;
}

std::unique_ptr<WlrootsDesktop> WlrootsDesktop::Open(const char* displayName, std::string& error) {
  std::unique_ptr<WlrootsDesktop> desktop(new WlrootsDesktop());
  Globals& g = *desktop->globals_;
  WaylandLink& link = desktop->link_;
  if (!link.Connect(displayName, error)) {
    error += "; " + std::string(kServes);
    return nullptr;
  }
  g.registry = wl_display_get_registry(link.Display());
  wl_registry_add_listener(g.registry, &kRegistryListener, &g);
  // The first round trip lists the globals, the second their first events (outputs, the seat).
  if (!link.RoundTrip(kRoundTripLimit) || !link.RoundTrip(kRoundTripLimit)) {
    error = "the Wayland compositor did not answer; " + std::string(kServes);
    return nullptr;
  }
  std::string missing;
  const auto need = [&missing](bool have, const char* what) {
    if (!have) missing += (missing.empty() ? "" : ", ") + std::string(what);
  };
  need(g.pointerManager, "a virtual pointer (zwlr_virtual_pointer_manager_v1)");
  need(g.screencopy, "screen capture (zwlr_screencopy_manager_v1)");
  need(g.shm, "shared memory (wl_shm)");
  need(g.seat, "a seat");
  need(!g.outputs.Empty(), "an output");
  if (!missing.empty()) {
    error = "this Wayland compositor offers no " + missing + ": " + kServes +
            " (KDE and GNOME have routes of their own)";
    return nullptr;
  }
  desktop->bounds_ = g.outputs.Bounds();
  if (desktop->bounds_.Empty()) {
    error = "the Wayland compositor's outputs have no size; " + std::string(kServes);
    return nullptr;
  }
  desktop->cursor_ = {desktop->bounds_.x + desktop->bounds_.width / 2,
                      desktop->bounds_.y + desktop->bounds_.height / 2};
  if (const char* gap = std::getenv("QUENLO_WLROOTS_EVENT_GAP_US")) {
    char* end = nullptr;
    const long long value = std::strtoll(gap, &end, 10);
    if (end != gap && *end == '\0' && value >= 0 && value <= 1'000'000) desktop->eventGap_ = value;
  }

  if (!desktop->OpenWakePipe(error)) return nullptr;

  // The warm-up (see the header).
  const bool hadPointer = g.seatCapabilities & WL_SEAT_CAPABILITY_POINTER;
  g.pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g.pointerManager, g.seat);
  link.Flush();
  link.DispatchUntil([&g] { return g.seatCapabilities & WL_SEAT_CAPABILITY_POINTER; },
                     kRoundTripLimit);
  if (!hadPointer) link.DispatchUntil([] { return false; }, kWarmUpMicroseconds);
  if (!link.Connected()) {
    error = "the Wayland compositor dropped the connection: " + link.Error();
    return nullptr;
  }

  // The second connection, with a virtual pointer of its own and its release prepared.
  WaylandLink& spare = desktop->emergencyLink_;
  std::string spareError;
  if (spare.Connect(displayName, spareError)) {
    g.emergencyRegistry = wl_display_get_registry(spare.Display());
    wl_registry_add_listener(g.emergencyRegistry, &kEmergencyRegistryListener, &g);
    spare.RoundTrip(kRoundTripLimit);
    if (g.emergencyManager) {
      g.emergencyPointer =
          zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g.emergencyManager, nullptr);
      spare.RoundTrip(kRoundTripLimit);
      const std::uint32_t id = wl_proxy_get_id(reinterpret_cast<wl_proxy*>(g.emergencyPointer));
      std::uint32_t* r = desktop->releaseRequest_;
      r[0] = id;
      r[1] = (20u << 16) | kButtonOpcode;
      r[2] = 0;  // the time, filled in when sent
      r[3] = kButtonLeft;
      r[4] = WL_POINTER_BUTTON_STATE_RELEASED;
      r[5] = id;
      r[6] = (8u << 16) | kFrameOpcode;
      desktop->emergencySocket_ = wl_display_get_fd(spare.Display());
    }
  }
  if (desktop->emergencySocket_ < 0) {
    error = "cannot open a second connection to the Wayland compositor for releasing the button";
    return nullptr;
  }
  return desktop;
}

WlrootsDesktop::~WlrootsDesktop() {
  if (!link_.Display()) return;
  if (buttonDown_ && !emergencySent_) LeftButtonUp();
  if (globals_->pointer) zwlr_virtual_pointer_v1_destroy(globals_->pointer);
  globals_->DropSharedMemory();
  if (link_.Connected()) {
    link_.Flush();
    link_.RoundTrip(kRoundTripLimit);
  }
}

ScreenPoint WlrootsDesktop::GetCursor() { return cursor_; }

void WlrootsDesktop::SetCursor(std::int32_t x, std::int32_t y) {
  // Points outside the outputs' box go to its edge.
  const std::int32_t cx = std::clamp(x, bounds_.x, bounds_.x + bounds_.width - 1);
  const std::int32_t cy = std::clamp(y, bounds_.y, bounds_.y + bounds_.height - 1);
  cursor_ = {cx, cy};
  ++cursorMoves_;
  if (!link_.Connected()) return;
  link_.SpaceInput(eventGap_);
  // The compositor scales x / extent to its layout in floating point, and programs take the
  // pixel under the pointer by rounding down: a position at a pixel's edge came out one pixel
  // short now and then (113 of 1280 as 112.996). Half-pixel units put it at the pixel's middle.
  zwlr_virtual_pointer_v1_motion_absolute(
      globals_->pointer, WaylandLink::SteadyMilliseconds(),
      static_cast<std::uint32_t>(2 * (cx - bounds_.x) + 1),
      static_cast<std::uint32_t>(2 * (cy - bounds_.y) + 1),
      static_cast<std::uint32_t>(2 * bounds_.width), static_cast<std::uint32_t>(2 * bounds_.height));
  zwlr_virtual_pointer_v1_frame(globals_->pointer);
  link_.Flush();
}

void WlrootsDesktop::Button(bool down) {
  if (!link_.Connected()) return;
  link_.SpaceInput(eventGap_);
  zwlr_virtual_pointer_v1_button(
      globals_->pointer, WaylandLink::SteadyMilliseconds(), kButtonLeft,
      down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
  zwlr_virtual_pointer_v1_frame(globals_->pointer);
  link_.Flush();
}

void WlrootsDesktop::LeftButtonDown() {
  pressInFlight_ = true;
  buttonDown_ = true;
  Button(true);
  pressInFlight_ = false;
}

void WlrootsDesktop::LeftButtonUp() {
  Button(false);
  buttonDown_ = false;
}

void WlrootsDesktop::HandOver() { link_.RoundTrip(kRoundTripLimit); }

std::uint32_t WlrootsDesktop::UptimeMilliseconds() { return WaylandLink::SteadyMilliseconds(); }

std::int64_t WlrootsDesktop::NowMicroseconds() { return WaylandLink::SteadyMicroseconds(); }

void WlrootsDesktop::Wait(std::int64_t microseconds) {
  PauseOnConnection(
      WaylandLink::SteadyMicroseconds(), microseconds,
      [this](std::int64_t deadline) {
        return link_.WaitOrWake(deadline - WaylandLink::SteadyMicroseconds(), WakeFd());
      },
      [this] {
        if (link_.Connected() || lossReported_) return false;
        lossReported_ = true;
        return true;
      });
}

bool WlrootsDesktop::Read(const ScreenRect& area, std::vector<ColourValue>& pixels) {
  if (area.Empty() || !link_.Connected()) return false;
  Globals& g = *globals_;
  const WaylandOutput* on = nullptr;
  for (const auto& out : g.outputs.List()) {
    const ScreenRect& o = out->area;
    if (out->scale == 1 && o.Contains({area.x, area.y}) &&
        o.Contains({area.x + area.width - 1, area.y + area.height - 1})) {
      on = out.get();
      break;
    }
  }
  if (!on) return false;

  Capture capture;
  zwlr_screencopy_frame_v1* frame = zwlr_screencopy_manager_v1_capture_output_region(
      g.screencopy, 0, on->output, area.x - on->area.x, area.y - on->area.y, area.width,
      area.height);
  zwlr_screencopy_frame_v1_add_listener(frame, &kFrameListener, &capture);
  link_.Flush();
  const std::int64_t limit = WaylandLink::SteadyMicroseconds() + kCaptureLimit;
  const auto waitFor = [&](const bool& flag) {
    link_.DispatchUntil([&] { return flag || capture.failed; },
                        limit - WaylandLink::SteadyMicroseconds());
    return flag && !capture.failed;
  };
  // Version 3 lists every buffer type and then says so; before it, the shm buffer is all.
  bool ok = g.screencopyVersion >= 3 ? waitFor(capture.buffersListed) : waitFor(capture.shmOffered);
  bool redLow = false;
  ok = ok && capture.shmOffered && PixelConverter(capture.format, redLow) &&
       capture.width == static_cast<std::uint32_t>(area.width) &&
       capture.height == static_cast<std::uint32_t>(area.height) &&
       capture.stride >= capture.width * 4;
  wl_buffer* buffer = nullptr;
  const std::size_t bytes = static_cast<std::size_t>(capture.stride) * capture.height;
  if (ok && bytes > g.shmSize) {
    g.DropSharedMemory();
    g.shmFile = memfd_create("quenlo-screen", MFD_CLOEXEC);
    if (g.shmFile >= 0 && ftruncate(g.shmFile, static_cast<off_t>(bytes)) == 0) {
      void* map = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, g.shmFile, 0);
      if (map != MAP_FAILED) {
        g.shmMap = map;
        g.shmSize = bytes;
        g.shmPool = wl_shm_create_pool(g.shm, g.shmFile, static_cast<std::int32_t>(bytes));
      }
    }
    ok = g.shmPool != nullptr;
  }
  if (ok) {
    buffer = wl_shm_pool_create_buffer(g.shmPool, 0, static_cast<std::int32_t>(capture.width),
                                       static_cast<std::int32_t>(capture.height),
                                       static_cast<std::int32_t>(capture.stride), capture.format);
    zwlr_screencopy_frame_v1_copy(frame, buffer);
    link_.Flush();
    ok = waitFor(capture.ready);
  }
  if (ok) {
    pixels.resize(static_cast<std::size_t>(area.width) * area.height);
    const bool flipped = capture.flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
    const auto* base = static_cast<const unsigned char*>(g.shmMap);
    ColourValue* out = pixels.data();
    for (std::uint32_t y = 0; y < capture.height; ++y) {
      const std::uint32_t row = flipped ? capture.height - 1 - y : y;
      const unsigned char* in = base + static_cast<std::size_t>(row) * capture.stride;
      for (std::uint32_t x = 0; x < capture.width; ++x) {
        std::uint32_t word;
        std::memcpy(&word, in + 4 * x, 4);
        *out++ = redLow ? (word & 0xFFFFFF)
                        : ((word & 0xFF) << 16) | (word & 0xFF00) | ((word >> 16) & 0xFF);
      }
    }
  }
  if (buffer) wl_buffer_destroy(buffer);
  zwlr_screencopy_frame_v1_destroy(frame);
  link_.Flush();
  return ok;
}

void WlrootsDesktop::EmergencyRelease() noexcept {
  const int savedErrno = errno;
  if (emergencySent_.exchange(true)) {
    errno = savedErrno;
    return;
  }
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::uint32_t request[7];
  std::memcpy(request, releaseRequest_, sizeof request);
  request[2] = static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1'000'000);
  SendRelease(emergencySocket_, reinterpret_cast<const unsigned char*>(request), sizeof request,
              pressInFlight_);
  buttonDown_ = false;
  errno = savedErrno;
}

}  // namespace quenlo
