// Test fixtures: small BMP pictures drawn as ASCII art, and the way back.
//
// In the art, '#' is black (0), '.' is white (0xFFFFFF); any other character is looked up in
// the optional `colours` map. Rows are listed from the top and must be equally long.
// BMP files are written byte by byte here, independent of BitmapSurface, so the tests see
// the exact format that the pipeline steps must accept and produce.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "imaging/picture.h"

namespace quenlo::testing {

using AsciiArt = std::vector<std::string>;

// A bottom-up BMP of 24 or 32 bits per pixel (32: the fourth byte of each pixel is 0).
PictureBytes PictureFromColours(int width, int height, const std::vector<ColourValue>& pixels,
                                int bitsPerPixel = 24);
PictureBytes PictureFromAscii(const AsciiArt& art, int bitsPerPixel = 24,
                              const std::map<char, ColourValue>& colours = {});

// An 8-bit BMP with a two-entry colour table (0: black, 1: white) drawn from '#' and '.'.
PictureBytes EightBitPictureFromAscii(const AsciiArt& art);

// The pixels of a 24- or 32-bit BMP as colour values, row by row from the top; false for any
// other bytes.
bool ColoursFromPicture(const PictureBytes& picture, int& width, int& height,
                        std::vector<ColourValue>& pixels);

// '#' for black, '.' for white, '?' for any other colour; {"<not a 24/32-bit BMP>"} when the
// bytes cannot be read.
AsciiArt AsciiFromPicture(const PictureBytes& picture);

// The black pixels of a 24- or 32-bit BMP, in row order.
PointList BlackPixelsOf(const PictureBytes& picture);

// The orders of the two scans: row order (y, then x) and column order (x, then y).
bool RowOrderLess(const PixelPoint& a, const PixelPoint& b);
bool ColumnOrderLess(const PixelPoint& a, const PixelPoint& b);

// The points of a list written as "(x,y) (x,y) ...", for readable failure messages.
std::string Describe(const PointList& points);

}  // namespace quenlo::testing
