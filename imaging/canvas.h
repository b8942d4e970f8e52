// The hidden canvas that carries the working picture, and the picture decoding behind it.
//
// A Canvas is a white surface of a given width and height. SetPicture decodes JPEG, PNG, GIF
// (first frame) or BMP bytes and draws the picture at its own size at the top-left corner over
// the white background (transparent pixels blended onto white); bytes that decode to nothing
// leave no picture. TakePicture returns a 24-bit bottom-up BMP file of the whole surface (white
// where the picture does not reach); a 0 x 0 canvas gives a 54-byte BMP "without pixels"
// (width and height 0), in which every pipeline step finds no pixel; a surface of more than
// kMaxPicturePixels pixels cannot be held and gives empty PictureBytes (no picture). JPEG or
// PNG data that ends early or is corrupt (libjpeg's warnings, libpng's errors) is damaged: it
// gives no picture rather than one whose missing part is filled in.
// Setting a picture made by the pipeline at the canvas's own size and taking it back yields
// the same pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "imaging/picture.h"

namespace quenlo {

// A decoded picture: width x height colour values, row by row from the top.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<ColourValue> pixels;
};

// Why DecodePicture gave no picture.
enum class PictureRefusal {
  kNone,         // it gave one
  kNotAPicture,  // no JPEG, PNG, GIF or BMP signature (no bytes at all included)
  kDamaged,      // a known signature, but data that does not decode
  kTooLarge,     // more than kMaxPicturePixels pixels, or more than memory holds
};

// Decodes JPEG, PNG, GIF (first frame) or BMP bytes, recognised by their signatures.
// Returns false (and leaves `out` empty) for anything else, for damaged data and for pictures
// over kMaxPicturePixels; `refusal`, when given, receives the reason. Never throws.
bool DecodePicture(const std::uint8_t* data, std::size_t size, DecodedPicture& out,
                   PictureRefusal* refusal = nullptr);

// The picture size of a file: the size that DecodePicture gives for its bytes, else the size
// of the file read as a BMP; 0 x 0 when neither accepts it (or the file cannot be read).
struct PictureSize {
  int width = 0;
  int height = 0;
};
PictureSize PictureSizeOfBytes(const std::vector<std::uint8_t>& bytes);
PictureSize PictureSizeOfFile(const std::filesystem::path& path);

// The whole file as bytes; empty when the path is empty or the file cannot be read.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);

class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetWidth(int width);    // negative values count as 0
  void SetHeight(int height);  // negative values count as 0

  // The canvas shows these bytes' picture when they decode; otherwise it shows no picture.
  // True when they decoded.
  bool SetPicture(const std::vector<std::uint8_t>& bytes);
  // A file's picture at its own size: SetPicture, then the canvas takes the size that
  // PictureSizeOfBytes gives for the bytes, from the one decode.
  void SetPictureAtItsSize(const std::vector<std::uint8_t>& bytes);
  PictureBytes TakePicture() const;
  // The canvas shows an already decoded (e.g. resampled) picture.
  void SetDecodedPicture(DecodedPicture picture) { picture_ = std::move(picture); }

  // The decoded picture currently shown (empty when none), for on-screen painting.
  const DecodedPicture& Picture() const { return picture_; }

 private:
  int width_;
  int height_;
  DecodedPicture picture_;
};

}  // namespace quenlo
