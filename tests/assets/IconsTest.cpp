// The icon bar's unavailable bitmaps as the system shows them on a disabled
// button: only pixels of exactly white stay out of the one-bit mask it draws
// in the shadow colour, so each must be a dark sign on pure white, the same
// sign as the available form's, and nothing that turns into a grey block.
#include <gtest/gtest.h>

#include <vector>

#include "tools/assets/Icons.h"

namespace {

constexpr int kW = 40, kH = 22;

int Luminance(const assetgen::Rgb8& c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }
bool IsWhite(const assetgen::Rgb8& c) { return c.r == 255 && c.g == 255 && c.b == 255; }

TEST(IconBarIcons, UnavailableFormsKeepTheirSignWhenTheSystemGreysThem) {
  std::vector<std::vector<bool>> masks;
  for (int id = 1113; id <= 1115; ++id) {
    const std::vector<assetgen::Rgb8> unavailable = assetgen::DrawIconBarButton(id);
    const std::vector<assetgen::Rgb8> available = assetgen::DrawIconBarButton(id - 4);
    ASSERT_EQ(unavailable.size(), static_cast<size_t>(kW * kH));
    std::vector<bool> drawn(unavailable.size());
    int signPixels = 0, onTheAvailableSign = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const size_t i = static_cast<size_t>(y) * kW + x;
        const assetgen::Rgb8& pixel = unavailable[i];
        // Two kinds of pixel only: pure white, or a sign much darker than any face.
        ASSERT_TRUE(IsWhite(pixel) || Luminance(pixel) < 100) << id << " at " << x << "," << y;
        drawn[i] = !IsWhite(pixel);
        if (!drawn[i]) continue;
        ++signPixels;
        // No face or bevel: the edges stay out of the mask.
        EXPECT_TRUE(x > 0 && y > 0 && x < kW - 1 && y < kH - 1) << id << " at " << x << "," << y;
        if (Luminance(available[i]) < 150) ++onTheAvailableSign;
      }
    }
    // A sign, neither empty nor a block.
    EXPECT_GT(signPixels, kW * kH / 25) << id;
    EXPECT_LT(signPixels, kW * kH * 2 / 5) << id;
    EXPECT_GE(onTheAvailableSign * 10, signPixels * 9) << id;
    masks.push_back(drawn);
  }
  EXPECT_NE(masks[0], masks[1]);
  EXPECT_NE(masks[1], masks[2]);
}

}  // namespace
