// BitmapSurface: BMP files held as their own pixel rows, read and written one pixel at a time.
//
// The surface keeps the file's rows bottom-up in the file's own bit depth, so that encoding is a
// header plus the rows, and 24-bit access (the pipeline's case) is a few byte reads.
#include "imaging/bitmap_surface.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <utility>

#include "base/little_endian.h"
#include "imaging/bmp_format.h"

namespace quenlo {
namespace {

using namespace bmp;  // the format's field offsets and values

constexpr std::uint32_t kLargestHeaderSize = 1024;  // anything bigger is not a BMP header

ColourValue FromBgr(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
  return static_cast<ColourValue>(red) | (static_cast<ColourValue>(green) << 8) |
         (static_cast<ColourValue>(blue) << 16);
}

std::uint8_t RedOf(ColourValue c) { return static_cast<std::uint8_t>(c); }
std::uint8_t GreenOf(ColourValue c) { return static_cast<std::uint8_t>(c >> 8); }
std::uint8_t BlueOf(ColourValue c) { return static_cast<std::uint8_t>(c >> 16); }

// One colour channel of a 16- or 32-bit pixel: a contiguous run of bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t maxValue = 0;  // mask >> shift; 0 for a channel the pixel does not have

  // False for masks whose bits are not contiguous.
  bool Set(std::uint32_t newMask) {
    mask = newMask;
    shift = 0;
    maxValue = 0;
    if (mask == 0) return true;
    while (((mask >> shift) & 1u) == 0) ++shift;
    maxValue = mask >> shift;
    return (maxValue & (maxValue + 1)) == 0;
  }

  std::uint8_t Read(std::uint32_t pixel) const {
    if (maxValue == 0) return 0;
    const std::uint64_t value = (pixel & mask) >> shift;
    return static_cast<std::uint8_t>((value * 255 + maxValue / 2) / maxValue);
  }

  std::uint32_t Write(std::uint8_t level) const {
    const std::uint64_t value = (static_cast<std::uint64_t>(level) * maxValue + 127) / 255;
    return static_cast<std::uint32_t>(value << shift) & mask;
  }
};

bool IsPaletted(int bitsPerPixel) { return bitsPerPixel <= 8; }

// Expands run-length data (BI_RLE8 at 8 bits, BI_RLE4 at 4 bits per pixel) into bottom-up rows
// of that depth. Pixels that the data skips keep index 0, and pixels past the picture's edge
// are dropped. False when the data ends before the last row without its end-of-picture mark.
bool ExpandRunLength(const std::uint8_t* data, std::size_t size, int bits, int width, int height,
                     std::size_t stride, std::uint8_t* rows) {
  std::size_t at = 0;
  std::int64_t x = 0;
  std::int64_t y = 0;
  const auto put = [&](unsigned index) {
    if (x < width && y < height) {
      std::uint8_t* row = rows + static_cast<std::size_t>(y) * stride;
      if (bits == 8) {
        row[x] = static_cast<std::uint8_t>(index);
      } else {
        std::uint8_t& byte = row[x >> 1];
        byte = (x & 1) ? static_cast<std::uint8_t>((byte & 0xF0u) | (index & 0x0Fu))
                       : static_cast<std::uint8_t>((byte & 0x0Fu) | (index << 4));
      }
    }
    ++x;
  };
  // At 4 bits, byte `b` holds two pixels: high nibble first.
  const auto nibble = [](unsigned b, unsigned i) { return (i & 1) ? b & 0x0Fu : b >> 4; };
  while (y < height) {
    if (size - at < 2) return false;
    const unsigned count = data[at];
    const unsigned value = data[at + 1];
    at += 2;
    if (count > 0) {  // a run of one index (8 bits) or two alternating indices (4 bits)
      for (unsigned i = 0; i < count; ++i) put(bits == 8 ? value : nibble(value, i));
      continue;
    }
    if (value == 0) {  // end of row
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture
      return true;
    } else if (value == 2) {  // move right and up
      if (size - at < 2) return false;
      x += data[at];
      y += data[at + 1];
      at += 2;
    } else {  // `value` indices stored as they are, padded to an even byte count
      const std::size_t bytes = bits == 8 ? value : (value + 1) / 2;
      const std::size_t padded = bytes + (bytes & 1);
      if (size - at < padded) return false;
      for (unsigned i = 0; i < value; ++i) {
        put(bits == 8 ? data[at + i] : nibble(data[at + i / 2], i));
      }
      at += padded;
    }
  }
  return true;
}

}  // namespace

struct BitmapSurface::Impl {
  bool loaded = false;
  int width = 0;  // 0 x 0 when empty, so every position is outside
  int height = 0;
  int bitsPerPixel = 0;
  std::size_t stride = 0;
  std::vector<std::uint8_t> rows;  // bottom-up, as in the file

  std::vector<std::uint8_t> infoHeader;  // as loaded
  std::uint32_t compression = kCompressionRgb;
  std::vector<std::uint8_t> maskBytes;  // the masks that follow a 40-byte header, if any
  Channel red, green, blue;

  std::vector<std::uint8_t> colourTable;  // raw 4-byte entries (blue, green, red, 0)
  std::vector<ColourValue> palette;       // the same entries as colour values
  // Palette searches of SetPixel, remembered by colour (direct-mapped; index -1: unused).
  struct NearestEntry {
    ColourValue colour = 0;
    int index = -1;
  };
  std::array<NearestEntry, 256> nearestCache{};

  std::uint8_t* RowOf(int y) {
    return rows.data() + static_cast<std::size_t>(height - 1 - y) * stride;
  }
  const std::uint8_t* RowOf(int y) const {
    return rows.data() + static_cast<std::size_t>(height - 1 - y) * stride;
  }

  ColourValue PaletteColour(unsigned index) const {
    return index < palette.size() ? palette[index] : kBlack;
  }

  ColourValue ReadOther(const std::uint8_t* row, int x) const;
  void WriteOther(std::uint8_t* row, int x, ColourValue colour);
  int NearestPaletteIndex(ColourValue colour);
  BmpRefusal Parse(const std::uint8_t* data, std::size_t size);
};

ColourValue BitmapSurface::Impl::ReadOther(const std::uint8_t* row, int x) const {
  switch (bitsPerPixel) {
    case 1:
      return PaletteColour((row[x >> 3] >> (7 - (x & 7))) & 1u);
    case 4:
      return PaletteColour((x & 1) ? row[x >> 1] & 0x0Fu : row[x >> 1] >> 4);
    case 8:
      return PaletteColour(row[x]);
    case 16: {
      const std::uint32_t pixel = ReadLittle16(row + 2 * x);
      return FromBgr(blue.Read(pixel), green.Read(pixel), red.Read(pixel));
    }
    case 32: {
      const std::uint8_t* p = row + 4 * x;
      if (compression == kCompressionRgb) return FromBgr(p[0], p[1], p[2]);
      const std::uint32_t pixel = ReadLittle32(p);
      return FromBgr(blue.Read(pixel), green.Read(pixel), red.Read(pixel));
    }
    default:
      return kBlack;
  }
}

void BitmapSurface::Impl::WriteOther(std::uint8_t* row, int x, ColourValue colour) {
  switch (bitsPerPixel) {
    case 1: {
      const int bit = 7 - (x & 7);
      std::uint8_t& byte = row[x >> 3];
      byte = static_cast<std::uint8_t>((byte & ~(1u << bit)) |
                                       ((NearestPaletteIndex(colour) & 1u) << bit));
      return;
    }
    case 4: {
      const unsigned index = static_cast<unsigned>(NearestPaletteIndex(colour)) & 0x0Fu;
      std::uint8_t& byte = row[x >> 1];
      byte = (x & 1) ? static_cast<std::uint8_t>((byte & 0xF0u) | index)
                     : static_cast<std::uint8_t>((byte & 0x0Fu) | (index << 4));
      return;
    }
    case 8:
      row[x] = static_cast<std::uint8_t>(NearestPaletteIndex(colour));
      return;
    case 16: {
      std::uint8_t* p = row + 2 * x;
      const std::uint32_t others = ReadLittle16(p) & ~(red.mask | green.mask | blue.mask);
      WriteLittle16(p, others | red.Write(RedOf(colour)) | green.Write(GreenOf(colour)) |
                           blue.Write(BlueOf(colour)));
      return;
    }
    case 32: {
      std::uint8_t* p = row + 4 * x;
      if (compression == kCompressionRgb) {
        p[0] = BlueOf(colour);
        p[1] = GreenOf(colour);
        p[2] = RedOf(colour);
        return;
      }
      const std::uint32_t others = ReadLittle32(p) & ~(red.mask | green.mask | blue.mask);
      WriteLittle32(p, others | red.Write(RedOf(colour)) | green.Write(GreenOf(colour)) |
                           blue.Write(BlueOf(colour)));
      return;
    }
    default:
      return;
  }
}

int BitmapSurface::Impl::NearestPaletteIndex(ColourValue colour) {
  NearestEntry& cached = nearestCache[(colour ^ (colour >> 8) ^ (colour >> 16)) & 0xFFu];
  if (cached.index >= 0 && cached.colour == colour) return cached.index;
  int best = 0;
  long bestDistance = -1;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const long dr = static_cast<long>(RedOf(palette[i])) - RedOf(colour);
    const long dg = static_cast<long>(GreenOf(palette[i])) - GreenOf(colour);
    const long db = static_cast<long>(BlueOf(palette[i])) - BlueOf(colour);
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
      if (distance == 0) break;
    }
  }
  cached = {colour, best};
  return best;
}

// Reads the headers, checks every size against `size`, and copies the rows; the checks run in
// the order of BmpRefusal. May throw std::bad_alloc; the caller turns that into a refusal.
BmpRefusal BitmapSurface::Impl::Parse(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size < kFileHeaderSize + 4) return BmpRefusal::kNoSignature;
  if (data[kSignatureField] != 'B' || data[kSignatureField + 1] != 'M') {
    return BmpRefusal::kNoSignature;
  }
  const std::uint64_t pixelOffset = ReadLittle32(data + kPixelOffsetField);
  const std::uint32_t headerSize = ReadLittle32(data + kFileHeaderSize + kHeaderSizeField);
  const bool coreHeader = headerSize == kCoreHeaderSize;
  if ((headerSize < kInfoHeaderSize && !coreHeader) || headerSize > kLargestHeaderSize ||
      kFileHeaderSize + headerSize > size) {
    return BmpRefusal::kHeaderSize;
  }
  // An OS/2 core header (16-bit width and height, no compression, 3-byte colour table
  // entries) is read as the info header it stands for, and encoded as one.
  std::array<std::uint8_t, kInfoHeaderSize> infoOfCore{};
  const std::uint8_t* header = data + kFileHeaderSize;
  if (coreHeader) {
    WriteLittle32(infoOfCore.data() + kHeaderSizeField, kInfoHeaderSize);
    WriteLittle32(infoOfCore.data() + kWidthField, ReadLittle16(header + kCoreWidthField));
    WriteLittle32(infoOfCore.data() + kHeightField, ReadLittle16(header + kCoreHeightField));
    WriteLittle16(infoOfCore.data() + kPlanesField, ReadLittle16(header + kCorePlanesField));
    WriteLittle16(infoOfCore.data() + kBitCountField, ReadLittle16(header + kCoreBitCountField));
    header = infoOfCore.data();
  }
  const std::size_t tableEntrySize = coreHeader ? 3 : 4;
  const std::int64_t fileWidth = static_cast<std::int32_t>(ReadLittle32(header + kWidthField));
  const std::int64_t fileHeight = static_cast<std::int32_t>(ReadLittle32(header + kHeightField));
  const int bits = ReadLittle16(header + kBitCountField);
  const std::uint32_t fileCompression = ReadLittle32(header + kCompressionField);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    return BmpRefusal::kBitsPerPixel;
  }
  if (coreHeader && (bits == 16 || bits == 32)) return BmpRefusal::kBitsPerPixel;
  if (fileWidth < 0) return BmpRefusal::kNegativeWidth;
  const bool topDown = fileHeight < 0;
  const std::int64_t absHeight = topDown ? -fileHeight : fileHeight;
  if (fileWidth * absHeight > kMaxPicturePixels) return BmpRefusal::kTooLarge;
  const bool hasPixels = fileWidth > 0 && absHeight > 0;

  // Masks: inside a V2+ header, or right after a 40-byte one.
  std::size_t tableStart = kFileHeaderSize + headerSize;
  const bool bitfields =
      fileCompression == kCompressionBitfields || fileCompression == kCompressionAlphaBitfields;
  const bool runLength = (fileCompression == kCompressionRle8 && bits == 8) ||
                         (fileCompression == kCompressionRle4 && bits == 4);
  if (runLength && topDown) return BmpRefusal::kCompression;  // run-length rows are bottom-up
  if (fileCompression != kCompressionRgb && !runLength &&
      !(bitfields && (bits == 16 || bits == 32))) {
    return BmpRefusal::kCompression;  // embedded JPEG/PNG data and unknown compressions
  }
  std::vector<std::uint8_t> masksAfterHeader;
  std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};  // 16-bit BI_RGB is 5-5-5
  if (bits == 32) {
    masks[0] = 0x00FF0000;
    masks[1] = 0x0000FF00;
    masks[2] = 0x000000FF;
  }
  if (bitfields) {
    const std::uint8_t* maskData = header + kMasksField;
    if (headerSize < kV2HeaderSize) {
      const std::size_t maskCount = fileCompression == kCompressionAlphaBitfields ? 4 : 3;
      if (tableStart + 4 * maskCount > size) return BmpRefusal::kMasksPastEnd;
      maskData = data + tableStart;
      masksAfterHeader.assign(maskData, maskData + 4 * maskCount);
      tableStart += 4 * maskCount;
    }
    for (int i = 0; i < 3; ++i) masks[i] = ReadLittle32(maskData + 4 * i);
  }
  if (bits == 16 && ((masks[0] | masks[1] | masks[2]) >> 16) != 0) return BmpRefusal::kMasks;
  Channel newRed, newGreen, newBlue;
  if (!newRed.Set(masks[0]) || !newGreen.Set(masks[1]) || !newBlue.Set(masks[2])) {
    return BmpRefusal::kMasks;
  }

  // Colour table: only paletted depths keep one (at most 2^bits entries are reachable).
  std::vector<std::uint8_t> table;
  std::uint64_t tableEnd = tableStart;
  if (IsPaletted(bits)) {
    const std::uint64_t reachable = 1u << bits;
    const std::uint64_t coloursUsed = ReadLittle32(header + kColoursUsedField);
    std::uint64_t entries = coloursUsed == 0 ? reachable : coloursUsed;
    // A core header has no colour count; the table fills the room before the pixels, up to
    // every reachable colour (writers that store fewer entries exist). With no room for a
    // single entry the table is missing: such a file has no colours, and no info header could
    // say "no table" when it is encoded (a count of 0 means every reachable colour).
    if (coreHeader && pixelOffset >= tableStart) {
      entries = std::min(reachable, (pixelOffset - tableStart) / tableEntrySize);
      if (entries == 0) return BmpRefusal::kColourTablePastEnd;
    }
    tableEnd = tableStart + tableEntrySize * entries;
    if (tableEnd > size) return BmpRefusal::kColourTablePastEnd;
    const std::uint64_t kept = std::min(entries, reachable);
    for (std::uint64_t i = 0; i < kept; ++i) {
      const std::uint8_t* entry = data + tableStart + tableEntrySize * i;
      table.insert(table.end(),
                   {entry[0], entry[1], entry[2], coreHeader ? std::uint8_t{0} : entry[3]});
    }
  }

  const std::uint64_t stride64 =
      hasPixels ? RowStride(static_cast<std::uint64_t>(fileWidth), bits) : 0;
  const std::uint64_t pixelBytes = stride64 * static_cast<std::uint64_t>(hasPixels ? absHeight : 0);
  if (pixelOffset < tableEnd || pixelOffset > size) return BmpRefusal::kPixelOffset;
  if (!runLength && pixelBytes > size - pixelOffset) return BmpRefusal::kRowsPastEnd;

  std::vector<std::uint8_t> newRows(static_cast<std::size_t>(pixelBytes));
  const std::uint8_t* pixels = data + pixelOffset;
  if (runLength) {
    if (hasPixels && !ExpandRunLength(pixels, size - static_cast<std::size_t>(pixelOffset), bits,
                                      static_cast<int>(fileWidth), static_cast<int>(absHeight),
                                      static_cast<std::size_t>(stride64), newRows.data())) {
      return BmpRefusal::kRunLengthDataEnds;
    }
  } else if (topDown && hasPixels) {
    const std::size_t stride = static_cast<std::size_t>(stride64);
    const std::size_t rowCount = static_cast<std::size_t>(absHeight);
    for (std::size_t r = 0; r < rowCount; ++r) {
      std::memcpy(newRows.data() + (rowCount - 1 - r) * stride, pixels + r * stride, stride);
    }
  } else if (pixelBytes > 0) {
    std::memcpy(newRows.data(), pixels, static_cast<std::size_t>(pixelBytes));
  }

  std::vector<ColourValue> newPalette;
  for (std::size_t i = 0; i + 3 < table.size(); i += 4) {
    newPalette.push_back(FromBgr(table[i], table[i + 1], table[i + 2]));
  }

  loaded = true;
  width = hasPixels ? static_cast<int>(fileWidth) : 0;
  height = hasPixels ? static_cast<int>(absHeight) : 0;
  bitsPerPixel = bits;
  stride = static_cast<std::size_t>(stride64);
  rows = std::move(newRows);
  infoHeader.assign(header, header + (coreHeader ? kInfoHeaderSize : headerSize));
  compression = bitfields ? fileCompression : kCompressionRgb;  // run-length data is expanded
  maskBytes = std::move(masksAfterHeader);
  red = newRed;
  green = newGreen;
  blue = newBlue;
  colourTable = std::move(table);
  palette = std::move(newPalette);
  return BmpRefusal::kNone;
}

BitmapSurface::BitmapSurface() : impl_(std::make_unique<Impl>()) {}
BitmapSurface::~BitmapSurface() = default;
BitmapSurface::BitmapSurface(BitmapSurface&&) noexcept = default;
BitmapSurface& BitmapSurface::operator=(BitmapSurface&&) noexcept = default;

bool BitmapSurface::Load(const PictureBytes& bytes, BmpRefusal* refusal) {
  return Load(bytes.data(), bytes.size(), refusal);
}

bool BitmapSurface::Load(const std::uint8_t* data, std::size_t size, BmpRefusal* refusal) {
  BmpRefusal why = BmpRefusal::kOutOfMemory;
  try {
    auto fresh = std::make_unique<Impl>();
    why = fresh->Parse(data, size);
    impl_ = why == BmpRefusal::kNone ? std::move(fresh) : std::make_unique<Impl>();
  } catch (const std::bad_alloc&) {
    impl_.reset();  // a moved-from or failed surface reads as empty
    why = BmpRefusal::kOutOfMemory;
  }
  if (refusal != nullptr) *refusal = why;
  return why == BmpRefusal::kNone;
}

int BitmapSurface::Width() const { return impl_ && impl_->loaded ? impl_->width : -1; }
int BitmapSurface::Height() const { return impl_ && impl_->loaded ? impl_->height : -1; }
int BitmapSurface::BitsPerPixel() const { return impl_ ? impl_->bitsPerPixel : 0; }

ColourValue BitmapSurface::GetPixel(int x, int y) const {
  // Unsigned comparison also refuses negative positions; an empty surface is 0 x 0.
  if (!impl_ || static_cast<unsigned>(x) >= static_cast<unsigned>(impl_->width) ||
      static_cast<unsigned>(y) >= static_cast<unsigned>(impl_->height)) {
    return kBlack;
  }
  return GetPixelUnchecked(x, y);
}

void BitmapSurface::SetPixel(int x, int y, ColourValue colour) {
  if (!impl_ || static_cast<unsigned>(x) >= static_cast<unsigned>(impl_->width) ||
      static_cast<unsigned>(y) >= static_cast<unsigned>(impl_->height)) {
    return;
  }
  SetPixelUnchecked(x, y, colour);
}

ColourValue BitmapSurface::GetPixelUnchecked(int x, int y) const {
  const Impl& s = *impl_;
  const std::uint8_t* row = s.RowOf(y);
  if (s.bitsPerPixel == 24) {
    const std::uint8_t* p = row + 3 * static_cast<std::size_t>(x);
    return FromBgr(p[0], p[1], p[2]);
  }
  return s.ReadOther(row, x);
}

void BitmapSurface::SetPixelUnchecked(int x, int y, ColourValue colour) {
  Impl& s = *impl_;
  std::uint8_t* row = s.RowOf(y);
  if (s.bitsPerPixel == 24) {
    std::uint8_t* p = row + 3 * static_cast<std::size_t>(x);
    p[0] = BlueOf(colour);
    p[1] = GreenOf(colour);
    p[2] = RedOf(colour);
    return;
  }
  s.WriteOther(row, x, colour);
}

PictureBytes BitmapSurface::Encode() const {
  if (!impl_ || !impl_->loaded) return {};
  const Impl& s = *impl_;
  try {
    std::vector<std::uint8_t> header = s.infoHeader;
    WriteLittle32(header.data() + kWidthField, static_cast<std::uint32_t>(s.width));
    WriteLittle32(header.data() + kHeightField, static_cast<std::uint32_t>(s.height));
    WriteLittle32(header.data() + kCompressionField, s.compression);
    WriteLittle32(header.data() + kSizeImageField, static_cast<std::uint32_t>(s.rows.size()));
    const std::uint32_t colours = static_cast<std::uint32_t>(s.palette.size());
    WriteLittle32(header.data() + kColoursUsedField, colours);
    if (ReadLittle32(header.data() + kColoursImportantField) > colours) {
      WriteLittle32(header.data() + kColoursImportantField, 0);
    }
    if (header.size() >= kV5HeaderSize) {
      // An embedded or linked colour profile is not carried over.
      WriteLittle32(header.data() + kV5ColourSpaceField, kColourSpaceSrgb);
      WriteLittle32(header.data() + kV5ProfileDataField, 0);
      WriteLittle32(header.data() + kV5ProfileSizeField, 0);
    }

    const std::size_t pixelOffset =
        kFileHeaderSize + header.size() + s.maskBytes.size() + s.colourTable.size();
    PictureBytes out(pixelOffset + s.rows.size());
    std::uint8_t* p = out.data();
    WriteFileHeader(p, static_cast<std::uint32_t>(out.size()),
                    static_cast<std::uint32_t>(pixelOffset));
    p += kFileHeaderSize;
    const std::vector<std::uint8_t>* parts[] = {&header, &s.maskBytes, &s.colourTable, &s.rows};
    for (const std::vector<std::uint8_t>* part : parts) {
      if (!part->empty()) std::memcpy(p, part->data(), part->size());
      p += part->size();
    }
    return out;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace quenlo
