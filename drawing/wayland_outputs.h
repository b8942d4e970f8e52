// WaylandOutputs: a compositor's outputs (wl_output) with their places in its space, as the
// registry announces them, for the Wayland routes that need the extent of the screen. Outputs are
// bound at version 2 (geometry, mode, scale); their events come a round trip after Bind.
//
// Errors: none reported. An output whose current mode has not come yet has an empty area, and
// Bounds leaves it out.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "drawing/screen.h"

struct wl_output;
struct wl_registry;

namespace quenlo {

struct WaylandOutput {
  wl_output* output = nullptr;
  ScreenRect area;  // in the compositor's space
  std::int32_t scale = 1;
};

class WaylandOutputs {
 public:
  // Binds the wl_output global `name`, announced at `version`, and follows its events.
  void Bind(wl_registry* registry, std::uint32_t name, std::uint32_t version);
  const std::vector<std::unique_ptr<WaylandOutput>>& List() const { return outputs_; }
  bool Empty() const { return outputs_.empty(); }
  // The bounding box of the outputs that have a size; empty when none has.
  ScreenRect Bounds() const;

 private:
  // Pointers, not values: the listeners hold each output's address.
  std::vector<std::unique_ptr<WaylandOutput>> outputs_;
};

}  // namespace quenlo
