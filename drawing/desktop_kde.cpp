#include "drawing/desktop_kde.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "drawing/wayland_outputs.h"
#include "fake-input-client-protocol.h"

namespace quenlo {

namespace {

constexpr std::uint32_t kButtonLeft = 0x110;           // BTN_LEFT of linux/input-event-codes.h
constexpr std::uint32_t kMinimumFakeInputVersion = 3;  // pointer_motion_absolute
constexpr std::int64_t kRoundTripLimit = 1'000'000;
constexpr std::int64_t kReadLimit = 5'000'000;
constexpr const char* kApplicationName = "Quenlo";
constexpr const char* kReason = "draws a picture with the mouse";

}  // namespace

struct KdeDesktop::Globals {
  wl_seat* seat = nullptr;
  std::uint32_t seatCapabilities = 0;
  org_kde_kwin_fake_input* fakeInput = nullptr;
  std::uint32_t fakeInputVersion = 0;
  WaylandOutputs outputs;
  org_kde_kwin_fake_input* emergencyFakeInput = nullptr;
};

namespace {

void SeatCapabilities(void* data, wl_seat*, std::uint32_t capabilities) {
  static_cast<KdeDesktop::Globals*>(data)->seatCapabilities = capabilities;
}
void SeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {SeatCapabilities, SeatName};

void RegistryGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                    std::uint32_t version) {
  auto* globals = static_cast<KdeDesktop::Globals*>(data);
  if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && !globals->fakeInput) {
    globals->fakeInputVersion = std::min<std::uint32_t>(version, 4);
    globals->fakeInput = static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(
        registry, name, &org_kde_kwin_fake_input_interface, globals->fakeInputVersion));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat) {
    globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    wl_seat_add_listener(globals->seat, &kSeatListener, globals);
  } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
    globals->outputs.Bind(registry, name, version);
  }
}
void RegistryGlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener = {RegistryGlobal, RegistryGlobalRemove};

// The second connection needs the fake input alone.
void EmergencyGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t) {
  auto* globals = static_cast<KdeDesktop::Globals*>(data);
  if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 &&
      !globals->emergencyFakeInput) {
    globals->emergencyFakeInput = static_cast<org_kde_kwin_fake_input*>(
        wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 1));
  }
}
const wl_registry_listener kEmergencyRegistryListener = {EmergencyGlobal, RegistryGlobalRemove};

}  // namespace

KdeDesktop::KdeDesktop() : globals_(std::make_unique<Globals>()) {}

std::unique_ptr<KdeDesktop> KdeDesktop::Open(const char* displayName, std::string& error) {
  std::unique_ptr<KdeDesktop> desktop(new KdeDesktop());
  Globals& g = *desktop->globals_;
  WaylandLink& link = desktop->link_;
  if (!link.Connect(displayName, error) || !desktop->OpenWakePipe(error)) {
    error += "; " + std::string(kServes);
    return nullptr;
  }
  wl_registry* registry = wl_display_get_registry(link.Display());
  wl_registry_add_listener(registry, &kRegistryListener, &g);
  // The first round trip lists the globals, the second their first events (outputs, the seat).
  if (!link.RoundTrip(kRoundTripLimit) || !link.RoundTrip(kRoundTripLimit)) {
    error = "the Wayland compositor did not answer; " + std::string(kServes);
    return nullptr;
  }
  if (!g.fakeInput) {
    error =
        "this Wayland compositor offers this program no fake input (org_kde_kwin_fake_input): " +
        std::string(kServes) +
        ", and KWin offers it only to programs whose desktop file lists it (copy the one that "
        "the build writes for this program, share/applications/*.desktop, to "
        "~/.local/share/applications; see the README)";
    return nullptr;
  }
  if (g.fakeInputVersion < kMinimumFakeInputVersion) {
    error = "KWin's fake input is version " + std::to_string(g.fakeInputVersion) +
            ", without absolute motion (version 3, Plasma 5.9 or later); " + kServes;
    return nullptr;
  }
  if (!g.seat || g.outputs.Empty()) {
    error = std::string("the Wayland compositor has no ") + (g.seat ? "output" : "seat") + "; " +
            kServes;
    return nullptr;
  }
  desktop->bounds_ = g.outputs.Bounds();
  if (desktop->bounds_.Empty()) {
    error = "the Wayland compositor's outputs have no size; " + std::string(kServes);
    return nullptr;
  }
  const ScreenRect& b = desktop->bounds_;
  desktop->cursor_ = {b.x + b.width / 2, b.y + b.height / 2};
  if (const char* gap = std::getenv("QUENLO_KDE_EVENT_GAP_US")) {
    char* end = nullptr;
    const long long value = std::strtoll(gap, &end, 10);
    if (end != gap && *end == '\0' && value >= 0 && value <= 1'000'000) desktop->eventGap_ = value;
  }
  if (!desktop->screenshot_.Open(error)) {
    error += "; " + std::string(kServes);
    return nullptr;
  }
  // One read now: a missing permission shows before the run, not as a run that cannot pace.
  std::vector<ColourValue> probe;
  if (!desktop->screenshot_.Read({b.x, b.y, 1, 1}, kReadLimit, probe, error)) {
    error +=
        " (KWin lets programs read the screen when their desktop file lists "
        "org.kde.KWin.ScreenShot2; see the README); " +
        std::string(kServes);
    return nullptr;
  }

  // The warm-up (see the header).
  const bool hadPointer = g.seatCapabilities & WL_SEAT_CAPABILITY_POINTER;
  org_kde_kwin_fake_input_authenticate(g.fakeInput, kApplicationName, kReason);
  link.RoundTrip(kRoundTripLimit);
  link.DispatchUntil([&g] { return g.seatCapabilities & WL_SEAT_CAPABILITY_POINTER; },
                     kRoundTripLimit);
  if (!hadPointer) link.DispatchUntil([] { return false; }, kWarmUpMicroseconds);
  // KWin keeps the seat's button down when the program that pressed it through a fake input
  // device is killed (SIGKILL, a crash): the next press would not reach the target, and its
  // first stroke was lost. KWin counts the button per seat, so our release lifts it.
  desktop->LeftButtonUp();
  link.RoundTrip(kRoundTripLimit);
  if (!link.Connected()) {
    error = "the Wayland compositor dropped the connection: " + link.Error();
    return nullptr;
  }
  if (!desktop->OpenEmergencyRelease(displayName)) {
    error = "cannot open a second connection to the Wayland compositor for releasing the button";
    return nullptr;
  }
  return desktop;
}

bool KdeDesktop::OpenEmergencyRelease(const char* displayName) {
  std::string error;
  if (!emergencyLink_.Connect(displayName, error)) return false;
  Globals& g = *globals_;
  wl_registry* registry = wl_display_get_registry(emergencyLink_.Display());
  wl_registry_add_listener(registry, &kEmergencyRegistryListener, &g);
  emergencyLink_.RoundTrip(kRoundTripLimit);
  if (!g.emergencyFakeInput) return false;
  org_kde_kwin_fake_input_authenticate(g.emergencyFakeInput, kApplicationName, kReason);
  if (!emergencyLink_.RoundTrip(kRoundTripLimit)) return false;
  const std::uint32_t id = wl_proxy_get_id(reinterpret_cast<wl_proxy*>(g.emergencyFakeInput));
  releaseRequest_[0] = id;
  releaseRequest_[1] = (16u << 16) | ORG_KDE_KWIN_FAKE_INPUT_BUTTON;
  releaseRequest_[2] = kButtonLeft;
  releaseRequest_[3] = WL_POINTER_BUTTON_STATE_RELEASED;
  emergencySocket_ = wl_display_get_fd(emergencyLink_.Display());
  return true;
}

KdeDesktop::~KdeDesktop() {
  if (link_.Connected()) {
    if (buttonDown_ && !emergencySent_) LeftButtonUp();
    link_.Flush();
    link_.RoundTrip(kRoundTripLimit);
  }
}

ScreenPoint KdeDesktop::GetCursor() { return cursor_; }

void KdeDesktop::SetCursor(std::int32_t x, std::int32_t y) {
  // Points outside the outputs' box go to its edge.
  const std::int32_t cx = std::clamp(x, bounds_.x, bounds_.x + bounds_.width - 1);
  const std::int32_t cy = std::clamp(y, bounds_.y, bounds_.y + bounds_.height - 1);
  cursor_ = {cx, cy};
  ++cursorMoves_;
  if (!link_.Connected()) return;
  link_.SpaceInput(eventGap_);
  // Whole pixels: KWin takes the position as it is, with no scaling, and hands windows their
  // local position exactly. (A pixel's middle, as on wlroots, came out one pixel off now and
  // then: Chromium rounds to the nearest pixel.)
  org_kde_kwin_fake_input_pointer_motion_absolute(globals_->fakeInput, wl_fixed_from_int(cx),
                                                  wl_fixed_from_int(cy));
  link_.Flush();
}

void KdeDesktop::Button(bool down) {
  if (!link_.Connected()) return;
  link_.SpaceInput(eventGap_);
  org_kde_kwin_fake_input_button(
      globals_->fakeInput, kButtonLeft,
      down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
  link_.Flush();
}

void KdeDesktop::LeftButtonDown() {
  pressInFlight_ = true;
  buttonDown_ = true;
  Button(true);
  pressInFlight_ = false;
}

void KdeDesktop::LeftButtonUp() {
  Button(false);
  buttonDown_ = false;
}

void KdeDesktop::HandOver() { link_.RoundTrip(kRoundTripLimit); }

std::uint32_t KdeDesktop::UptimeMilliseconds() { return WaylandLink::SteadyMilliseconds(); }

std::int64_t KdeDesktop::NowMicroseconds() { return WaylandLink::SteadyMicroseconds(); }

void KdeDesktop::Wait(std::int64_t microseconds) {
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

bool KdeDesktop::Read(const ScreenRect& area, std::vector<ColourValue>& pixels) {
  const ScreenRect& b = bounds_;
  if (area.Empty() || !b.Contains({area.x, area.y}) ||
      !b.Contains({area.x + area.width - 1, area.y + area.height - 1})) {
    return false;
  }
  // Our Wayland socket is not read meanwhile; what came goes first.
  link_.Dispatch(0);
  return screenshot_.Read(area, kReadLimit, pixels, lastReadError_);
}

void KdeDesktop::EmergencyRelease() noexcept {
  if (emergencySent_.exchange(true)) return;
  SendRelease(emergencySocket_, reinterpret_cast<const unsigned char*>(releaseRequest_),
              sizeof releaseRequest_, pressInFlight_);
  buttonDown_ = false;
}

}  // namespace quenlo
