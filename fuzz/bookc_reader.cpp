// Fuzzes the book compiler's reading and checking. The input is split at
// form feeds into text/a.txt, items.tsv, book.ini, pictures.tsv, sounds.tsv,
// restart.tsv and further text files; a part the input does not reach is a
// small sound default, so short inputs exercise the paragraph text. A book
// that compiles must have a consistent paragraph store, must write as C++
// and as a book image that loads, and its pages must build in the reader without the word buffer, the
// command buffer or the evaluator stacks overflowing: the compiler rejects
// what would overflow them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "book/BookImage.h"
#include "book/BookImageWrite.h"
#include "headless/HeadlessReader.h"
#include "tools/bookc/BookCompiler.h"

namespace {

const char* const Defaults[] = {
    ":: 0 special\n:: 1 Start\nHello <M \"Go\" 2> <G>\n:: 2\nThe end. <G>\n",
    "index\tname\tkind\tcount\tminimum\tdetail\tlist\n0\tKey\tStateList\t0\t0\t2\t\n"
    "1\tGold\tNumber\t11\t-1\t2\t\n2\tMood\tStateList\t2\t0\t2\tcalm|afraid\n3\tMap\tPictureList\t2\t0\t2\t0|1\n",
    "title = T\ncopyright = C\nlanguage = English\nauthor = A\nopening_picture = 0\n"
    "extra_credits = \" \"\nbook_picture = 1\nweb_site = w\ncontact = c\nsupport = s\n",
    "index\tresource_id\twidth\theight\tsubject\n0\t1100\t80\t67\ta\n1\t1701\t50\t60\tb\n",
    "index\tname\tdescription\n0\tARROW\tan arrow\n",
    "index\tname\tparagraph\n0\t\t1\n",
};

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckStore(const Book& book) {
  for (int p = 0; p < Limits::ParagraphCount; ++p) {
    const ParagraphEntry& row = book.paragraphs[p];
    if (row.chunk == SpecialChunk) {
      Check(row.first == 0 && row.end == 0);
      continue;
    }
    Check(row.chunk >= 0 && row.chunk < Limits::ChunkCount);
    const WordChunk& chunk = book.chunks[row.chunk];
    Check(row.first <= row.end && row.end <= chunk.offsetCount);
    size_t length = 0;
    for (int32_t i = row.first; i < row.end; ++i) {
      Check(chunk.offsets[i] < chunk.poolSize);
      const void* nul =
          memchr(chunk.pool + chunk.offsets[i], '\0', static_cast<size_t>(chunk.poolSize - chunk.offsets[i]));
      Check(nul != nullptr && nul != chunk.pool + chunk.offsets[i]);
      length += static_cast<size_t>(static_cast<const char*>(nul) - (chunk.pool + chunk.offsets[i])) + 1;
    }
    Check(length < static_cast<size_t>(Limits::PageTextSize));
  }
  for (int c = 0; c < Limits::ChunkCount; ++c) Check(book.chunks[c].poolSize < Limits::PoolLimit);
  for (int i = 0; i < book.itemCount; ++i) {
    const ItemRecord& item = book.items[i];
    for (int k = 0; item.pictures != nullptr && k < item.count; ++k) Check(item.pictures[k] < book.pictureCount);
    Check(item.detail >= 0 && item.detail < Limits::ParagraphCount);
  }
}

// Builds every page with text from a fresh reader, with the items as the
// pages before it left them.
void CheckPagesBuild(const Book& book) {
  static HeadlessPlatform platform;
  platform.Reset();
  StartHeadlessReader(platform, &book);
  for (int p = 0; p < Limits::ParagraphCount; ++p) {
    const ParagraphEntry& row = book.paragraphs[p];
    if (row.chunk == SpecialChunk || row.first == row.end) continue;
    platform.messages.clear();
    OpenPage(static_cast<int16_t>(p + 1));
    for (const std::string& message : platform.messages) {
      Check(message.find("Too many letters") == std::string::npos);
      Check(message.find("stack overflow") == std::string::npos);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\f') {
      parts.emplace_back();
    } else {
      parts.back().push_back(static_cast<char>(data[i]));
    }
  }
  BookSource source = EmptyBookSource();
  SourceFile* tables[] = {nullptr, &source.items, &source.ini, &source.pictures, &source.sounds, &source.restarts};
  source.hasTextFolder = true;
  source.texts.push_back({"text/a.txt", parts[0], true});
  for (size_t k = 1; k < 6; ++k) {
    tables[k]->text = k < parts.size() ? parts[k] : Defaults[k];
    tables[k]->present = true;
  }
  for (size_t k = 6; k < parts.size(); ++k) {
    source.texts.push_back({"text/b" + std::to_string(k) + ".txt", parts[k], true});
  }
  const BookLoad load = CompileBookSource(source);
  if (load.status == LoadStatus::Loaded) {
    CheckStore(load.tables->book);
    Check(!CompiledBookSource(load.tables->book).empty());
    const std::vector<unsigned char> image = BookImageBytes(load.tables->book);
    static ImageBook loaded;
    char reason[BookImageReasonSize];
    Check(LoadBookImage(image.data(), image.size(), loaded, reason));
    CheckPagesBuild(load.tables->book);
  } else {
    Check(!load.faults.empty());
  }
  return 0;
}
