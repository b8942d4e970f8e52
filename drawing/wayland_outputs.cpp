/*
 * Tracks each bound wl_output through listener callbacks that write straight into its
 * heap-allocated record. Geometry events give the position and current-mode events give the size.
 * Bounds then merges all sized records into one box.
 */
#include "drawing/wayland_outputs.h"

#include <wayland-client.h>

#include <algorithm>
#include <utility>

namespace quenlo {

namespace {

void OutputGeometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t,
                    std::int32_t, std::int32_t, const char*, const char*, std::int32_t) {
  auto* out = static_cast<WaylandOutput*>(data);
  out->area.x = x;
  out->area.y = y;
}
void OutputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                std::int32_t height, std::int32_t) {
  // Only the current mode sets the size; other advertised modes are ignored.
  if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
  auto* out = static_cast<WaylandOutput*>(data);
  out->area.width = width;
  out->area.height = height;
}
// Nothing is collected per batch: each event already updates the record.
void OutputDone(void*, wl_output*) {}
void OutputScale(void* data, wl_output*, std::int32_t factor) {
  static_cast<WaylandOutput*>(data)->scale = factor;
}
// Bound at version 2: the name and description events (version 4) never come.
const wl_output_listener kOutputListener = {OutputGeometry, OutputMode, OutputDone,
                                            OutputScale,    nullptr,    nullptr};

}  // namespace

void WaylandOutputs::Bind(wl_registry* registry, std::uint32_t name, std::uint32_t version) {
  auto out = std::make_unique<WaylandOutput>();
  out->output = static_cast<wl_output*>(
      wl_registry_bind(registry, name, &wl_output_interface, std::min<std::uint32_t>(version, 2)));
  // The record's address is the listener data; unique_ptr keeps it fixed while the vector grows.
  wl_output_add_listener(out->output, &kOutputListener, out.get());
  outputs_.push_back(std::move(out));
}

ScreenRect WaylandOutputs::Bounds() const {
  ScreenRect box;
  for (const auto& out : outputs_) {
    const ScreenRect& a = out->area;
    if (a.Empty()) continue;
    if (box.Empty()) {
      box = a;
      continue;
    }
    // The far edges are taken before x and y move. With (0,0,1920,1080) and (1920,0,1280,1024)
    // this gives right 3200 and bottom 1080, so the box is (0,0,3200,1080).
    const std::int32_t right = std::max(box.x + box.width, a.x + a.width);
    const std::int32_t bottom = std::max(box.y + box.height, a.y + a.height);
    box.x = std::min(box.x, a.x);
    box.y = std::min(box.y, a.y);
    box.width = right - box.x;
    box.height = bottom - box.y;
  }
  return box;
}

}  // namespace quenlo
