/*
 * Turns counted pump calls into the cycle under way and its percent done; with zero pumps per
 * cycle, it reports cycle 1 at 0 percent.
 */
#include "imaging/thinning_progress.h"

#include <algorithm>

namespace quenlo {

ThinningProgress::ThinningProgress(int width, int height)
    : pumpsPerCycle_(std::max(height - 2, 0) + std::max(width - 2, 0)) {}

int ThinningProgress::Cycle() const {
  if (pumpsPerCycle_ == 0) return 1;
  return static_cast<int>(pumps_ / pumpsPerCycle_) + 1;
}

int ThinningProgress::PercentOfCycle() const {
  if (pumpsPerCycle_ == 0) return 0;
  return static_cast<int>(pumps_ % pumpsPerCycle_ * 100 / pumpsPerCycle_);
}

}  // namespace quenlo
