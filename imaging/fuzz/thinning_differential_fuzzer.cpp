// Differential libFuzzer target: the production thinning against the plain sweep on small
// pictures. Both must give the same picture, the same list and the same number of calls of
// the event pump.
#include "imaging/fuzz/fuzz_picture.h"
#include "imaging/thinning.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quenlo;
  const fuzz::FuzzInput input = fuzz::PictureFromFuzzBytes(data, size);
  PictureBytes forProduction = input.picture;
  PictureBytes forReference = input.picture;
  PointList productionPoints;
  PointList referencePoints;
  long productionPumps = 0;
  long referencePumps = 0;
  const PictureBytes production =
      ThinLines(forProduction, productionPoints, [&] { ++productionPumps; });
  const PictureBytes reference =
      ThinLinesReference(forReference, referencePoints, [&] { ++referencePumps; });
  fuzz::Check(production == reference);
  fuzz::Check(productionPoints == referencePoints);
  fuzz::Check(productionPumps == referencePumps);
  fuzz::Check(forProduction == forReference);
  return 0;
}
