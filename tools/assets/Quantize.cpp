// Median-cut palette with k-means refinement and serpentine Floyd-Steinberg.
#include "tools/assets/Quantize.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Running sums of 8-bit channel values over n pixels. A mean is a sum divided by n, so readers
// must stick to bins with n above 0.
struct Bin {
  double n = 0, r = 0, g = 0, b = 0;
};

struct Box {
  std::vector<int> bins;
  double error = 0;
};

uint8_t ToByte(float v) {
  float s = std::round(v * 255.0f);
  return static_cast<uint8_t>(s < 0 ? 0 : (s > 255 ? 255 : s));
}

double Channel(const Bin& b, int c) { return (c == 0 ? b.r : (c == 1 ? b.g : b.b)) / b.n; }

// Error is the squared distance of each bin's mean from the box mean, weighted by pixel count, so
// large areas of colour earn more palette entries.
void Measure(Box& box, const std::vector<Bin>& bins) {
  double n = 0, r = 0, g = 0, b = 0;
  for (int i : box.bins) {
    n += bins[i].n;
    r += bins[i].r;
    g += bins[i].g;
    b += bins[i].b;
  }
  double mr = r / n, mg = g / n, mb = b / n, e = 0;
  for (int i : box.bins) {
    const Bin& x = bins[i];
    double dr = x.r / x.n - mr, dg = x.g / x.n - mg, db = x.b / x.n - mb;
    e += x.n * (dr * dr + dg * dg + db * db);
  }
  // A single bin cannot be divided. The -1 keeps it below the positive error Quantize demands
  // before it calls Split.
  box.error = box.bins.size() > 1 ? e : -1.0;
}

// Cuts at the pixel-weighted median along the channel with the largest variance. The lower part
// stays in box, the upper goes to other, and both are measured again for the next pick.
void Split(Box& box, Box& other, const std::vector<Bin>& bins) {
  int best = 0;
  double bestVar = -1;
  for (int c = 0; c < 3; ++c) {
    double n = 0, s = 0, s2 = 0;
    for (int i : box.bins) {
      double v = Channel(bins[i], c);
      n += bins[i].n;
      s += bins[i].n * v;
      s2 += bins[i].n * v * v;
    }
    double var = s2 / n - (s / n) * (s / n);
    if (var > bestVar) {
      bestVar = var;
      best = c;
    }
  }
  std::sort(box.bins.begin(), box.bins.end(), [&](int l, int r) {
    double a = Channel(bins[l], best), b = Channel(bins[r], best);
    // Equal values fall back to the bin index, so the order, and with it the cut, does not depend
    // on how std::sort treats ties.
    return a != b ? a < b : l < r;
  });
  double total = 0;
  for (int i : box.bins) total += bins[i].n;
  double acc = 0;
  size_t cut = 1;
  // Stopping one short of the end leaves other at least one bin. Counts 1, 1, 10 never reach half
  // of 12 here, so cut ends at 2 and the heavy bin goes alone.
  for (size_t k = 0; k + 1 < box.bins.size(); ++k) {
    acc += bins[box.bins[k]].n;
    cut = k + 1;
    if (acc >= total / 2) break;
  }
  other.bins.assign(box.bins.begin() + static_cast<long>(cut), box.bins.end());
  box.bins.resize(cut);
  Measure(box, bins);
  Measure(other, bins);
}

// Green weighs most and blue least. The largest possible distance, 9 * 255 * 255 = 585225, fits
// well below the starting bestD, and ties go to the lower index.
int Nearest(const std::array<Rgb8, 256>& pal, int count, int r, int g, int b) {
  int best = 0, bestD = 1 << 30;
  for (int i = 0; i < count; ++i) {
    int dr = pal[i].r - r, dg = pal[i].g - g, db = pal[i].b - b;
    int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return best;
}

}  // namespace

Rgb8 ToRgb8(Color c) { return Rgb8{ToByte(c.r), ToByte(c.g), ToByte(c.b)}; }

IndexedImage Quantize(const Image& img) {
  IndexedImage out;
  out.w = img.w;
  out.h = img.h;
  std::vector<Bin> bins(32768);
  for (const Color& c : img.px) {
    Rgb8 p = ToRgb8(c);
    // Five bits per channel make an index below 32768: (255, 128, 7) gives 31744 + 512 + 0 =
    // 32256. The sums keep all eight bits, so means stay finer than the cells.
    Bin& b = bins[(p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3)];
    b.n += 1;
    b.r += p.r;
    b.g += p.g;
    b.b += p.b;
  }
  std::vector<Box> boxes(1);
  for (int i = 0; i < 32768; ++i)
    if (bins[i].n > 0) boxes[0].bins.push_back(i);
  Measure(boxes[0], bins);
  while (boxes.size() < 256) {
    size_t pick = 0;
    for (size_t i = 1; i < boxes.size(); ++i)
      if (boxes[i].error > boxes[pick].error) pick = i;
    // With few distinct colours the splitting ends early, and palette entries from count upward
    // stay black and unused.
    if (boxes[pick].error <= 0) break;
    Box other;
    Split(boxes[pick], other, bins);
    boxes.push_back(std::move(other));
  }
  int count = static_cast<int>(boxes.size());
  std::vector<double> cr(count), cg(count), cb(count);
  for (int k = 0; k < count; ++k) {
    double n = 0, r = 0, g = 0, b = 0;
    for (int i : boxes[k].bins) {
      n += bins[i].n;
      r += bins[i].r;
      g += bins[i].g;
      b += bins[i].b;
    }
    cr[k] = r / n;
    cg[k] = g / n;
    cb[k] = b / n;
  }
  // Two k-means passes over the histogram pull the entries onto the colours.
  std::vector<int> occupied;
  for (int i = 0; i < 32768; ++i)
    if (bins[i].n > 0) occupied.push_back(i);
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = 0; k < count; ++k)
      out.palette[k] = Rgb8{static_cast<uint8_t>(std::lround(cr[k])), static_cast<uint8_t>(std::lround(cg[k])),
                            static_cast<uint8_t>(std::lround(cb[k]))};
    std::vector<Bin> acc(count);
    for (int i : occupied) {
      const Bin& b = bins[i];
      int k = Nearest(out.palette, count, static_cast<int>(b.r / b.n), static_cast<int>(b.g / b.n),
                      static_cast<int>(b.b / b.n));
      acc[k].n += b.n;
      acc[k].r += b.r;
      acc[k].g += b.g;
      acc[k].b += b.b;
    }
    // An entry that attracted no bins keeps its previous centre, which also avoids dividing by
    // zero.
    for (int k = 0; k < count; ++k)
      if (acc[k].n > 0) {
        cr[k] = acc[k].r / acc[k].n;
        cg[k] = acc[k].g / acc[k].n;
        cb[k] = acc[k].b / acc[k].n;
      }
  }
  // The last pass moved the centres after the palette was written, so they must be rounded into it
  // once more.
  for (int k = 0; k < count; ++k)
    out.palette[k] = Rgb8{static_cast<uint8_t>(std::lround(cr[k])), static_cast<uint8_t>(std::lround(cg[k])),
                          static_cast<uint8_t>(std::lround(cb[k]))};

  // Serpentine Floyd-Steinberg at 80% strength, nearest entry cached per
  // 6-bit colour cell.
  std::vector<int16_t> cache(1 << 18, -1);
  out.index.assign(static_cast<size_t>(img.w) * img.h, 0);
  // Two rows of error, each with a spare pixel at both ends, so that spreading to x - 1 and x + 1
  // needs no edge test. This is why x is offset by 1 below.
  std::vector<float> err(static_cast<size_t>(img.w + 2) * 3 * 2, 0.0f);
  float* cur = err.data();
  float* nxt = err.data() + (img.w + 2) * 3;
  for (int y = 0; y < img.h; ++y) {
    std::fill(nxt, nxt + (img.w + 2) * 3, 0.0f);
    bool ltr = (y % 2) == 0;
    for (int i = 0; i < img.w; ++i) {
      int x = ltr ? i : img.w - 1 - i;
      const Color& c = img.At(x, y);
      float v[3] = {c.r * 255.0f + cur[(x + 1) * 3], c.g * 255.0f + cur[(x + 1) * 3 + 1],
                    c.b * 255.0f + cur[(x + 1) * 3 + 2]};
      int q[3];
      for (int k = 0; k < 3; ++k) q[k] = std::clamp(static_cast<int>(std::lround(v[k])), 0, 255);
      // The first colour to land in a cell chooses the entry for the whole cell, so the scan order
      // affects the result.
      int key = (q[0] >> 2) << 12 | (q[1] >> 2) << 6 | (q[2] >> 2);
      if (cache[key] < 0) cache[key] = static_cast<int16_t>(Nearest(out.palette, count, q[0], q[1], q[2]));
      int idx = cache[key];
      out.index[static_cast<size_t>(y) * img.w + x] = static_cast<uint8_t>(idx);
      const Rgb8& p = out.palette[idx];
      float e[3] = {(v[0] - p.r) * 0.8f, (v[1] - p.g) * 0.8f, (v[2] - p.b) * 0.8f};
      int fwd = ltr ? 1 : -1;
      for (int k = 0; k < 3; ++k) {
        // An error of 20 is scaled to 16 and spread as 7 ahead, 3 behind below, 5 below and 1
        // ahead below. The clamp stops a badly matched colour from smearing far.
        float ek = std::clamp(e[k], -48.0f, 48.0f);
        cur[(x + 1 + fwd) * 3 + k] += ek * 7 / 16;
        nxt[(x + 1 - fwd) * 3 + k] += ek * 3 / 16;
        nxt[(x + 1) * 3 + k] += ek * 5 / 16;
        nxt[(x + 1 + fwd) * 3 + k] += ek * 1 / 16;
      }
    }
    std::swap(cur, nxt);
  }
  return out;
}

}  // namespace assetgen
