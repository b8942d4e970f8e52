// The built-in picture that start-up shows before the user loads one: a cartoon cat in black
// lines on white, 130 x 149 pixels, as JPEG file bytes carried inside the program.
// (Drawn by imaging/resources/make_builtin_picture.sh.)
#pragma once

#include "imaging/picture.h"

namespace quenlo {

// A copy of the JPEG file's bytes.
PictureBytes BuiltinPicture();

}  // namespace quenlo
