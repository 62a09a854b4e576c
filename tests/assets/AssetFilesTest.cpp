// Runs the asset generator on the sample tables and reads every file back:
// bitmap, wave and icon headers, determinism, distinctness and the resource
// script.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tools/assets/Generate.h"
#include "tools/assets/Tables.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Reads the whole file in binary mode. A file that cannot be opened gives an empty vector rather
// than an error, so callers notice a missing file through a size check or an unequal comparison.
Bytes ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
// Little-endian read: the low byte comes first, so bytes 28 00 (hex) give 40. Past the end it
// returns 0xFFFFFFFF, which no 16-bit value can equal, so a truncated file fails the comparison
// instead of being read out of bounds.
uint32_t U16(const Bytes& b, size_t at) { return at + 2 <= b.size() ? b[at] | b[at + 1] << 8 : 0xFFFFFFFF; }
uint32_t U32(const Bytes& b, size_t at) { return at + 4 <= b.size() ? U16(b, at) | U16(b, at + 2) << 16 : 0xFFFFFFFF; }
// Gives an empty string when fewer than four bytes remain, which matches none of the chunk names
// the tests compare it with.
std::string Tag(const Bytes& b, size_t at) {
  return at + 4 <= b.size() ? std::string(b.begin() + at, b.begin() + at + 4) : "";
}

// The zero defaults are what ParseBmp returns for a file too short to hold its headers, so the
// caller's size and depth checks fail as well.
struct BmpInfo {
  int width = 0, height = 0, bits = 0;
  uint32_t colours = 0;
};

// Parses a bitmap file and checks the parts that every bitmap must get
// right; the caller checks size and depth.
BmpInfo ParseBmp(const Bytes& b, const std::string& what) {
  BmpInfo info;
  EXPECT_GE(b.size(), 54u) << what;
  // EXPECT_GE records the failure but carries on, so this return is what keeps the indexing below
  // inside the buffer.
  if (b.size() < 54) return info;
  EXPECT_EQ(b[0], 'B') << what;
  EXPECT_EQ(b[1], 'M') << what;
  EXPECT_EQ(U32(b, 2), b.size()) << what;
  EXPECT_EQ(U32(b, 14), 40u) << what;
  info.width = static_cast<int>(U32(b, 18));
  info.height = static_cast<int>(U32(b, 22));  // positive: bottom-up
  EXPECT_EQ(U16(b, 26), 1u) << what;
  info.bits = static_cast<int>(U16(b, 28));
  EXPECT_EQ(U32(b, 30), 0u) << what << ": compression";
  info.colours = U32(b, 46);
  // A colour count of 0 in an 8-bit bitmap stands for the full 256. The 24-bit icons have no
  // palette, so their pixels start right after the headers.
  uint32_t paletteEntries = info.bits == 8 ? (info.colours ? info.colours : 256) : 0;
  // File header, info header, then four bytes per palette entry: 14 + 40 + 256 * 4 = 1078 for a
  // full 8-bit palette, 54 for a 24-bit bitmap.
  uint32_t offset = 14 + 40 + paletteEntries * 4;
  EXPECT_EQ(U32(b, 10), offset) << what;
  // Rows are rounded up to whole 32-bit units. At 8 bits a width of 159 gives (1272 + 31) / 32 =
  // 40 units, so 160 bytes; at 24 bits a width of 40 gives exactly 120.
  uint32_t stride = ((static_cast<uint32_t>(info.width) * info.bits + 31) / 32) * 4;
  EXPECT_EQ(stride % 4, 0u);
  EXPECT_EQ(U32(b, 34), stride * info.height) << what << ": image size";
  EXPECT_EQ(b.size(), offset + stride * info.height) << what;
  // Row padding is zero.
  uint32_t used = static_cast<uint32_t>(info.width) * info.bits / 8;
  // Skipped when a row fills its stride, as in the 40-pixel icons. A picture 159 wide has one
  // padding byte per row, at x = 159.
  for (int y = 0; y < info.height && used < stride; ++y)
    for (uint32_t x = used; x < stride; ++x) EXPECT_EQ(b[offset + y * stride + x], 0) << what << " row " << y;
  return info;
}

// The generated folders are static and shared by the tests of one process: first_ and iconsOnly_
// are filled once before the first test, while second_ stays empty until
// TwoRunsWriteIdenticalFiles fills it.
class AssetFiles : public ::testing::Test {
 protected:
  static fs::path base_, first_, second_, iconsOnly_;

  static void SetUpTestSuite() {
    // ctest runs each test in its own process, perhaps in parallel.
    base_ = fs::path(::testing::TempDir()) / ("tsy-assets-test-" + std::to_string(::getpid()));
    fs::path base = base_;
    // Files left by an earlier process with the same id would be picked up by the directory walks
    // and upset the file count and the script comparison.
    fs::remove_all(base);
    first_ = base / "a";
    second_ = base / "b";
    iconsOnly_ = base / "icons-only";
    assetgen::GenerateAssets({TSY_ASSETS_SAMPLE_DIR, first_.string()});
    // Two tests read this output: its icon-bar bitmaps must equal those in first_, and its script
    // must list exactly the files written beside it.
    assetgen::GenerateAssets({"", iconsOnly_.string()});
  }
  static void TearDownTestSuite() { fs::remove_all(base_); }

  // Parses the same table the generator was given, so the tests follow the sample data when rows
  // are added or removed.
  static std::vector<assetgen::PictureRow> Pictures() {
    std::string f = std::string(TSY_ASSETS_SAMPLE_DIR) + "/pictures.tsv";
    return assetgen::ParsePictureTable(assetgen::ReadTextFile(f), f);
  }
  static std::vector<assetgen::SoundRow> Sounds() {
    std::string f = std::string(TSY_ASSETS_SAMPLE_DIR) + "/sounds.tsv";
    return assetgen::ParseSoundTable(assetgen::ReadTextFile(f), f);
  }
};
fs::path AssetFiles::base_, AssetFiles::first_, AssetFiles::second_, AssetFiles::iconsOnly_;

TEST_F(AssetFiles, PicturesAreEightBitBitmapsAtTheirRealSize) {
  for (const assetgen::PictureRow& row : Pictures()) {
    std::string what = "picture " + std::to_string(row.resourceId);
    Bytes b = ReadBytes(first_ / "pictures" / (std::to_string(row.resourceId) + ".bmp"));
    BmpInfo info = ParseBmp(b, what);
    EXPECT_EQ(info.bits, 8) << what;
    EXPECT_EQ(info.colours, 256u) << what;
    EXPECT_EQ(info.width, row.width) << what;
    EXPECT_EQ(info.height, row.height) << what;
    // Literal numbers for one picture. The checks above compare with the parser's own sizes, so a
    // mistake in the parser's sizing could pass them unnoticed.
    if (row.resourceId == 1100) {
      EXPECT_EQ(info.width, 159);
      EXPECT_EQ(info.height, 134);
    }
    // A picture, not a flat fill: many palette entries are in use.
    std::set<uint8_t> used(b.begin() + 14 + 40 + 1024, b.end());
    // Counts distinct byte values after the 1078 bytes of headers and palette. Row padding is
    // included, so the value 0 may come from padding alone.
    EXPECT_GT(used.size(), 40u) << what;
  }
}

TEST_F(AssetFiles, PicturesAndSoundsAreAllDifferent) {
  std::map<Bytes, std::string> seen;
  for (const assetgen::PictureRow& row : Pictures()) {
    Bytes b = ReadBytes(first_ / "pictures" / (std::to_string(row.resourceId) + ".bmp"));
    // Compare the pixels alone: equal headers are expected for equal sizes.
    Bytes pixels(b.begin() + 14 + 40 + 1024, b.end());
    // emplace leaves an existing key alone, so on a clash `it` still holds the subject of the
    // earlier picture and the message can name both.
    auto [it, fresh] = seen.emplace(pixels, row.subject);
    EXPECT_TRUE(fresh) << row.subject << " looks the same as " << it->second;
  }
  // The map is reused for sounds. These are compared as whole files, so two sounds that differ in
  // the header alone count as different.
  seen.clear();
  for (const assetgen::SoundRow& row : Sounds()) {
    Bytes b = ReadBytes(first_ / "sounds" / (row.name + ".wav"));
    auto [it, fresh] = seen.emplace(b, row.name);
    EXPECT_TRUE(fresh) << row.name << " sounds the same as " << it->second;
  }
}

TEST_F(AssetFiles, SoundsAreMonoPcmWithinLimits) {
  for (const assetgen::SoundRow& row : Sounds()) {
    std::string what = row.name;
    Bytes b = ReadBytes(first_ / "sounds" / (row.name + ".wav"));
    // ASSERT ends the test here, since the checks below subtract 44 from the size and would wrap
    // round on a shorter file.
    ASSERT_GE(b.size(), 44u) << what;
    EXPECT_EQ(Tag(b, 0), "RIFF") << what;
    // The RIFF size leaves out the tag and the size field itself, which together take 8 bytes.
    EXPECT_EQ(U32(b, 4), b.size() - 8) << what;
    EXPECT_EQ(Tag(b, 8), "WAVE") << what;
    EXPECT_EQ(Tag(b, 12), "fmt ") << what;
    EXPECT_EQ(U32(b, 16), 16u) << what;
    EXPECT_EQ(U16(b, 20), 1u) << what << ": PCM";
    EXPECT_EQ(U16(b, 22), 1u) << what << ": mono";
    uint32_t rate = U32(b, 24), bits = U16(b, 34);
    EXPECT_GE(rate, 8000u) << what;
    EXPECT_LE(rate, 22050u) << what;
    EXPECT_TRUE(bits == 8 || bits == 16) << what;
    EXPECT_EQ(U16(b, 32), bits / 8) << what << ": block align";
    EXPECT_EQ(U32(b, 28), rate * bits / 8) << what << ": byte rate";
    EXPECT_EQ(Tag(b, 36), "data") << what;
    uint32_t data = U32(b, 40);
    // Holds only if the samples run from byte 44 to the end of the file, so an extra chunk after
    // them would fail.
    EXPECT_EQ(data, b.size() - 44) << what;
    // Bytes to samples to seconds: 22050 bytes of 16-bit sound at a rate of 11025 are 11025
    // samples, or 1.0 second.
    double seconds = static_cast<double>(data) / (bits / 8) / rate;
    EXPECT_GE(seconds, 0.4) << what;
    EXPECT_LE(seconds, 3.0) << what;
    // Audible and not clipped flat.
    int peak = 0;
    size_t atPeak = 0;
    for (size_t i = 44; i + 1 < b.size(); i += 2) {
      // The cast to int16_t brings back the sign that U16 drops. std::abs then works on an int, so
      // -32768 becomes 32768 without overflow.
      int v = std::abs(static_cast<int16_t>(U16(b, i)));
      if (v > peak) peak = v;
      if (v >= 32767) ++atPeak;
    }
    EXPECT_GT(peak, 20000) << what;
    EXPECT_LT(atPeak, 20u) << what;
  }
}

TEST_F(AssetFiles, IconBarBitmapsAre40By22In24Bits) {
  std::set<Bytes> distinct;
  for (int id = 1107; id <= 1115; ++id) {
    Bytes b = ReadBytes(first_ / "icons" / (std::to_string(id) + ".bmp"));
    BmpInfo info = ParseBmp(b, "icon " + std::to_string(id));
    EXPECT_EQ(info.width, 40);
    EXPECT_EQ(info.height, 22);
    EXPECT_EQ(info.bits, 24);
    distinct.insert(b);
    // The icon-bar bitmaps must come out byte for byte the same in both output folders.
    EXPECT_EQ(b, ReadBytes(iconsOnly_ / "icons" / (std::to_string(id) + ".bmp")));
  }
  EXPECT_EQ(distinct.size(), 9u);
}

TEST_F(AssetFiles, ProgramIconHoldsTwoImages) {
  Bytes b = ReadBytes(first_ / "icons" / "GlassHarbour.ico");
  ASSERT_GE(b.size(), 6u + 2 * 16);
  EXPECT_EQ(U16(b, 0), 0u);
  EXPECT_EQ(U16(b, 2), 1u);
  ASSERT_EQ(U16(b, 4), 2u);
  std::set<int> sizes;
  for (int k = 0; k < 2; ++k) {
    // Directory entries are 16 bytes each after the 6-byte header, so they start at bytes 6 and
    // 22.
    size_t e = 6 + 16 * k;
    int size = b[e];
    sizes.insert(size);
    EXPECT_EQ(b[e + 1], size);
    uint32_t length = U32(b, e + 8), offset = U32(b, e + 12);
    // The sum is widened to size_t so that a huge offset or length cannot wrap round in 32 bits
    // and slip under the limit.
    ASSERT_LE(static_cast<size_t>(offset) + length, b.size());
    EXPECT_EQ(U32(b, offset), 40u);
    EXPECT_EQ(U32(b, offset + 4), static_cast<uint32_t>(size));
    EXPECT_EQ(U32(b, offset + 8), static_cast<uint32_t>(size * 2));  // colour and mask
    EXPECT_EQ(U16(b, offset + 14), 32u);
    uint32_t maskStride = ((size + 31) / 32) * 4;
    // Info header, 32-bit pixels, then a one-bit mask with rows padded to four bytes: 40 + 1024 +
    // 64 = 1128 for size 16, and 40 + 4096 + 128 = 4264 for size 32.
    EXPECT_EQ(length, 40u + size * size * 4 + maskStride * size);
  }
  EXPECT_EQ(sizes, (std::set<int>{16, 32}));
}

TEST_F(AssetFiles, TwoRunsWriteIdenticalFiles) {
  assetgen::GenerateAssets({TSY_ASSETS_SAMPLE_DIR, second_.string()});
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(first_)) {
    if (!entry.is_regular_file()) continue;
    fs::path rel = fs::relative(entry.path(), first_);
    // A file absent from the second run reads as empty and so differs from any file with content.
    EXPECT_EQ(ReadBytes(entry.path()), ReadBytes(second_ / rel)) << rel;
    ++files;
  }
  // Besides a file for each table row there are nine icon-bar bitmaps, the program icon and the
  // script.
  EXPECT_EQ(files, Pictures().size() + Sounds().size() + 9 + 1 + 1);
}

// Every quoted path of the script, with the line's first two words.
std::vector<std::pair<std::string, fs::path>> ScriptEntries(const fs::path& rc) {
  std::vector<std::pair<std::string, fs::path>> out;
  std::ifstream in(rc);
  std::string line;
  while (std::getline(in, line)) {
    size_t q = line.find('"');
    // The npos test comes first, so line[0] is read only on a line that holds a quote and is
    // therefore not empty.
    if (q == std::string::npos || line[0] == '#' || line[0] == '/') continue;
    // The character before the quote is dropped, so a line such as 1100 BITMAP "x.bmp" gives the
    // head "1100 BITMAP" and the path x.bmp.
    out.emplace_back(line.substr(0, q - 1), line.substr(q + 1, line.rfind('"') - q - 1));
  }
  return out;
}

TEST_F(AssetFiles, ResourceScriptListsEveryFile) {
  for (const fs::path& dir : {first_, iconsOnly_}) {
    std::string text;
    {
      std::ifstream in(dir / "assets.rc");
      std::stringstream s;
      s << in.rdbuf();
      text = s.str();
    }
    EXPECT_NE(text.find("LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_UK"), std::string::npos);
    std::set<fs::path> listed;
    for (const auto& [head, path] : ScriptEntries(dir / "assets.rc")) {
      EXPECT_TRUE(fs::exists(dir / path)) << path;
      listed.insert(path);
    }
    std::set<fs::path> written;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      if (entry.is_regular_file() && entry.path().filename() != "assets.rc")
        written.insert(fs::relative(entry.path(), dir));
    // Comparing the sets catches both a file the script forgets and an entry with no file. The
    // script itself is left out of `written` because it does not list itself.
    EXPECT_EQ(listed, written) << dir;
  }
  std::set<std::string> heads;
  for (const auto& [head, path] : ScriptEntries(first_ / "assets.rc")) heads.insert(head);
  EXPECT_TRUE(heads.count("1100 BITMAP"));
  EXPECT_TRUE(heads.count("1701 BITMAP"));
  EXPECT_TRUE(heads.count("HORSE_AND_CARRIAGE WAVE"));
  EXPECT_TRUE(heads.count("1115 BITMAP"));
  EXPECT_TRUE(heads.count("420 ICON"));
}

TEST_F(AssetFiles, ResourceCompilerAcceptsTheScript) {
  // The shell returns a nonzero status when the tool is not installed, and the test is then
  // skipped rather than failed.
  if (std::system("x86_64-w64-mingw32-windres --version > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "no windres on this machine";
  fs::path res = base_ / "check.res";
  // The script's paths are relative to its own folder, hence the -I option. The quotes keep paths
  // with spaces in one piece.
  std::string cmd = "x86_64-w64-mingw32-windres -I \"" + first_.string() + "\" \"" + (first_ / "assets.rc").string() +
                    "\" -O coff -o \"" + res.string() + "\"";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  // file_size throws for a missing file, so a missing result counts as size 0 and fails the
  // comparison instead.
  EXPECT_GT(fs::exists(res) ? fs::file_size(res) : 0, 100000u);
  fs::remove(res);
}

}  // namespace
