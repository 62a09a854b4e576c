// page_hash: one hash of what the page build and the layout make of every
// page of a book, under many item states: the display list, the choice
// records, the controls and every draw of the laid-out page. Two builds that
// print the same hash for a book make the same pages of it, so a change made
// for speed can be shown to change nothing else (bench/README.md).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "book/Items.h"
#include "book/Paragraphs.h"
#include "headless/HeadlessReader.h"
#include "page/DisplayList.h"
#include "script/Choices.h"
#include "script/Resolve.h"
#include "shell/Navigation.h"
#include "shell/PageBuild.h"
#include "shell/PageCycle.h"
#include "tools/bookc/BookCompiler.h"

namespace {

struct Fnv {
  uint64_t value = 0xcbf29ce484222325ull;
  void Bytes(const void* data, size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 0x100000001b3ull;
  }
  void Number(int64_t n) { Bytes(&n, sizeof n); }
  void Text(const std::string& s) {
    Number(static_cast<int64_t>(s.size()));
    Bytes(s.data(), s.size());
  }
};

void HashPage(Fnv& hash, const HeadlessPlatform& fake) {
  for (int16_t i = 0; i < DisplayCount; ++i) {
    const DisplayItem& item = DisplayList[i];
    hash.Number(item.kind);
    hash.Number(item.value);
    hash.Number(item.flag);
    hash.Text(item.text ? item.text : "");
  }
  for (int16_t i = 0; i < ChoiceCount; ++i) {
    const ChoiceRecord& r = ChoiceTable[i];
    hash.Number(r.kind);
    hash.Number(r.item);
    hash.Number(r.value);
    hash.Number(r.secondBound);
    hash.Number(r.thirdBound);
    for (const auto& answer : r.answers) hash.Text(answer);
    hash.Number(r.controlId);
    hash.Number(r.target);
    hash.Number(r.fallback);
    hash.Number(r.secondTarget);
    hash.Number(r.thirdTarget);
  }
  for (const HeadlessControl& control : fake.controls) {
    hash.Text(control.type + "|" + control.label);
    for (int64_t n : {int64_t{control.id}, int64_t{control.x}, int64_t{control.y}, int64_t{control.w},
                      int64_t{control.h}, int64_t{control.limit}, int64_t{control.visible},
                      int64_t{control.destroyed}, int64_t{control.bold}, int64_t{control.picture}})
      hash.Number(n);
  }
  for (const HeadlessDraw& draw : fake.surface.draws) {
    hash.Text(draw.what + "|" + draw.text);
    hash.Number(draw.rect.left);
    hash.Number(draw.rect.top);
    hash.Number(draw.rect.right);
    hash.Number(draw.rect.bottom);
    hash.Number(draw.format);
    hash.Number(static_cast<int64_t>(draw.font));
  }
  for (const std::string& message : fake.messages) hash.Text(message);
}

// Every item's two bytes from a seeded generator, values kept small enough
// that the book's tests go both ways.
void RandomItems(uint32_t& seed) {
  ResetItems();
  for (int16_t item = 0; item < Limits::ItemCount; ++item) {
    seed = seed * 1664525u + 1013904223u;
    if ((seed >> 28) < 6) continue;  // most items stay as at the start
    SetCarried(item, (seed >> 8) & 1);
    StoreItemValue(item, ClampItemValue(item, static_cast<int32_t>((seed >> 12) % 12)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: page_hash BOOK_DIR [STATES [WIDTH]]\n");
    return 2;
  }
  const int states = argc > 2 ? std::atoi(argv[2]) : 20;
  const int width = argc > 3 ? std::atoi(argv[3]) : 529;  // the program's window by default
  BookLoad load = LoadBookFolder(argv[1]);
  if (load.status != LoadStatus::Loaded) {
    std::fprintf(stderr, "page_hash: %s does not compile\n", argv[1]);
    return 1;
  }
  HeadlessPlatform fake;
  fake.client = {0, 0, width, 681};
  StartHeadlessReader(fake, &load.tables->book);
  fake.recording = true;
  CurrentScreen = PageView;
  Fnv hash;
  int pages = 0;
  uint32_t seed = 1;
  for (int state = 0; state < states; ++state) {
    for (int16_t page = 1; page <= Limits::ParagraphCount; ++page) {
      if (IsSpecialPage(page)) continue;
      RandomItems(seed);
      SeedRandom(seed);
      fake.controls.clear();
      fake.surface.draws.clear();
      fake.messages.clear();
      fake.boxes.clear();
      fake.sounds.clear();
      fake.calls.clear();
      CurrentPage = page;
      RebuildPending = 1;
      PaintPage();
      HashPage(hash, fake);
      ++pages;
    }
  }
  std::printf("%s: %d pages built and laid out, hash %016llx\n", argv[1], pages,
              static_cast<unsigned long long>(hash.value));
  return 0;
}
