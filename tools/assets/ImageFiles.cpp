// BMP and ICO encoders: little-endian headers, bottom-up rows padded to four
// bytes, BITMAPINFOHEADER throughout.
#include "tools/assets/ImageFiles.h"

namespace assetgen {

namespace {

// Encodes pixels as BMP and ICO files in growing byte vectors. Put16 and Put32 append values low
// byte first, PutFileHeader and PutInfoHeader build on them, and Stride supplies the padded row
// length. Sizes and offsets are computed before the pixels are appended, so header fields and
// pixel loops must change together.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// The height is passed as a positive number, which in this format means that the bottom row comes
// first.
void PutInfoHeader(Bytes& b, int w, int h, int bits, uint32_t imageSize, uint32_t colours) {
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(w));
  Put32(b, static_cast<uint32_t>(h));
  Put16(b, 1);
  Put16(b, static_cast<uint32_t>(bits));
  Put32(b, 0);  // BI_RGB
  Put32(b, imageSize);
  Put32(b, 2835);  // 72 dpi
  Put32(b, 2835);
  Put32(b, colours);
  Put32(b, 0);
}

// Rounds a row up to whole 32-bit words: 41 pixels of 24 bits need 123 bytes and take 124.
uint32_t Stride(int w, int bits) { return ((static_cast<uint32_t>(w) * bits + 31) / 32) * 4; }

void PutFileHeader(Bytes& b, uint32_t fileSize, uint32_t dataOffset) {
  b.push_back('B');
  b.push_back('M');
  Put32(b, fileSize);
  Put32(b, 0);
  Put32(b, dataOffset);
}

}  // namespace

Bytes EncodeBmp8(const IndexedImage& img) {
  uint32_t stride = Stride(img.w, 8);
  uint32_t imageSize = stride * static_cast<uint32_t>(img.h);
  // 14 + 40 + 1024 = 1078. The palette loop below must write exactly 256 entries, or this offset
  // no longer points at the pixels.
  uint32_t offset = 14 + 40 + 256 * 4;
  Bytes b;
  b.reserve(offset + imageSize);
  PutFileHeader(b, offset + imageSize, offset);
  PutInfoHeader(b, img.w, img.h, 8, imageSize, 256);
  for (const Rgb8& c : img.palette) {
    b.push_back(c.b);
    b.push_back(c.g);
    b.push_back(c.r);
    b.push_back(0);
  }
  for (int y = img.h - 1; y >= 0; --y) {
    const uint8_t* row = &img.index[static_cast<size_t>(y) * img.w];
    b.insert(b.end(), row, row + img.w);
    b.resize(b.size() + (stride - static_cast<uint32_t>(img.w)), 0);
  }
  return b;
}

Bytes EncodeBmp24(int w, int h, const std::vector<Rgb8>& rgb) {
  uint32_t stride = Stride(w, 24);
  uint32_t imageSize = stride * static_cast<uint32_t>(h);
  Bytes b;
  PutFileHeader(b, 54 + imageSize, 54);
  PutInfoHeader(b, w, h, 24, imageSize, 0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      // rgb must hold at least w * h entries, because the index is not checked.
      const Rgb8& c = rgb[static_cast<size_t>(y) * w + x];
      b.push_back(c.b);
      b.push_back(c.g);
      b.push_back(c.r);
    }
    b.resize(b.size() + (stride - static_cast<uint32_t>(w) * 3), 0);
  }
  return b;
}

// Builds the image bodies first, because the directory in front of them needs their sizes and
// offsets.
Bytes EncodeIco(const std::vector<IconImage>& images) {
  std::vector<Bytes> bodies;
  for (const IconImage& im : images) {
    int s = im.size;
    uint32_t maskStride = Stride(s, 1);
    Bytes body;
    // An icon's bitmap header counts the colour rows and the mask rows.
    PutInfoHeader(body, s, s * 2, 32, static_cast<uint32_t>(s * s * 4) + maskStride * s, 0);
    for (int y = s - 1; y >= 0; --y)
      for (int x = 0; x < s; ++x) {
        size_t i = static_cast<size_t>(y) * s + x;
        body.push_back(im.rgb[i].b);
        body.push_back(im.rgb[i].g);
        body.push_back(im.rgb[i].r);
        body.push_back(im.alpha[i]);
      }
    // The one-bit mask marks pixels with alpha below 128 as transparent, leftmost pixel in the
    // highest bit: x = 10 sets 0x20 in byte 1.
    for (int y = s - 1; y >= 0; --y) {
      Bytes row(maskStride, 0);
      for (int x = 0; x < s; ++x)
        if (im.alpha[static_cast<size_t>(y) * s + x] < 128) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      body.insert(body.end(), row.begin(), row.end());
    }
    bodies.push_back(std::move(body));
  }
  Bytes b;
  Put16(b, 0);
  Put16(b, 1);  // icon
  Put16(b, static_cast<uint32_t>(images.size()));
  // Bodies start after the 6-byte header and one 16-byte entry per image, so at 38 for two images.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (size_t k = 0; k < images.size(); ++k) {
    int s = images[k].size;
    // One byte cannot hold 256, so the format writes that size as 0.
    b.push_back(static_cast<uint8_t>(s >= 256 ? 0 : s));
    b.push_back(static_cast<uint8_t>(s >= 256 ? 0 : s));
    b.push_back(0);  // no palette
    b.push_back(0);
    Put16(b, 1);   // planes
    Put16(b, 32);  // bits
    Put32(b, static_cast<uint32_t>(bodies[k].size()));
    Put32(b, offset);
    offset += static_cast<uint32_t>(bodies[k].size());
  }
  for (const Bytes& body : bodies) b.insert(b.end(), body.begin(), body.end());
  return b;
}

}  // namespace assetgen
