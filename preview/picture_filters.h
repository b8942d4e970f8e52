// The picture file dialog's filters, for every platform's dialog: a caption and its patterns
// ("*.jpg;*.png"), UTF-8. "GIP" in the last row is the text the program has always shown.
#pragma once

namespace quenlo {

struct PictureFilter {
  const char* caption;
  const char* patterns;
};
extern const PictureFilter kPictureFilters[6];

}  // namespace quenlo
