/*
 * Returns a new copy of the JPEG bytes linked into the program, built from the external array and
 * its size.
 */
#include "imaging/builtin_picture.h"

#include <cstddef>

// Compiled in from imaging/resources/builtin_picture.jpg.
extern const unsigned char kBuiltinPictureJpeg[];
extern const std::size_t kBuiltinPictureJpeg_size;

namespace quenlo {

PictureBytes BuiltinPicture() {
  return PictureBytes(kBuiltinPictureJpeg, kBuiltinPictureJpeg + kBuiltinPictureJpeg_size);
}

}  // namespace quenlo
