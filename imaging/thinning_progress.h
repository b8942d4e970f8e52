// ThinningProgress: where a running thinning stands, told from its pump calls.
//
// ThinLines calls its pump after every row of a horizontal pass and every column of a vertical
// pass, max(H - 2, 0) + max(W - 2, 0) times per cycle (thinning.h). Counting those calls gives
// the cycle under way (from 1) and how much of it is done, which is all a window can show:
// how many cycles a picture needs is known only when one deletes nothing.
#pragma once

#include <cstdint>

namespace quenlo {

class ThinningProgress {
 public:
  ThinningProgress(int width, int height);

  void CountPump() { ++pumps_; }

  int Cycle() const;           // the cycle under way, from 1
  int PercentOfCycle() const;  // 0 to 99: the share of the cycle's rows and columns done

 private:
  std::int64_t pumpsPerCycle_;
  std::int64_t pumps_ = 0;
};

}  // namespace quenlo
