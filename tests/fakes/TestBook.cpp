// The in-memory test book.
#include "tests/fakes/TestBook.h"

#include <map>

#include "book/Limits.h"
#include "tests/fakes/SoundNames.h"

// Every page starts without words and as not special; page 1 alone is then marked special below. A
// page no test sets is therefore still a valid row, one with an empty range of words.
TestBook::TestBook() : pages_(Limits::ParagraphCount), special_(Limits::ParagraphCount, false) {
  items = {
      {"Lantern", StateList, 0, 0, 10, {}, {}},
      {"Rope", StateList, 0, 0, 11, {}, {}},
      {"Harbour gate", StateList, 4, 0, 12, {"closed", "ajar", "open", "broken"}, {}},
      {"Bell", StateList, 3, 0, 13, {"silent", "ringing", "cracked"}, {}},
      {"Gold", Number, 401, 0, 14, {}, {}},
      {"Health", Number, 501, 0, 15, {}, {}},
      {"Arrows", Number, 11, -1, 16, {}, {}},
      {"Glass pane", PictureList, 3, 0, 17, {}, {2, 3, 4}},
      {"Map", StateList, 0, 0, 18, {}, {}},
      {"Watchman", StateList, 2, 0, 19, {"guard", "sleeper"}, {}},
      {"Key", StateList, 0, 0, 20, {}, {}},
      {"Lamp oil", Number, 3, 0, 21, {}, {}},
      {"Sword", StateList, 0, 0, 22, {}, {}},
  };
  pictures = {{1100, 80, 67, "an emblem"},    {1864, 60, 90, "the cover"},   {1701, 40, 50, "a lantern"},
              {1702, 41, 51, "a glass pane"}, {1703, 42, 52, "a torn map"}, {1704, 43, 53, "a key"}};
  sounds = ReaderSoundNames();
  // Names and paragraphs pair up by index, nine of each. Use() takes the count from
  // restartParagraphs alone, so a test that changes one list must keep the other as long.
  restartNames.assign(9, "");
  restartParagraphs = {179, 470, 447, 559, 608, 523, 659, 1, 578};
  special_[0] = true;
}

// Splits at spaces, newlines and tabs, and runs of them give no empty words. For example, <X "a
// b"> c becomes three words: <X, then "a b"> with its blank kept, then c.
std::vector<std::string> SplitPageWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool inCommand = false, inQuote = false;
  for (char c : text) {
    if (c == '<') inCommand = true;
    // A > inside quotes is text, so it does not end the command.
    if (c == '>' && !inQuote) inCommand = false;
    // Quotes count only inside a command; in plain text a quoted phrase is still cut at its
    // blanks.
    if (c == '"' && inCommand) inQuote = !inQuote;
    if ((c == ' ' || c == '\n' || c == '\t') && !inQuote) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  // The last word has no blank after it to push it.
  if (!word.empty()) words.push_back(word);
  return words;
}

// Pages count from 1 to Limits::ParagraphCount. Setting a text also takes back the special mark,
// so page 1 can be made an ordinary page. The reader's tables change only at the next Use().
void TestBook::SetPage(int page, const std::string& text) {
  pages_[page - 1] = SplitPageWords(text);
  special_[page - 1] = false;
}

void TestBook::SetSpecial(int page) { special_[page - 1] = true; }

// Rebuilds all storage from the public tables and pages, so it can be called again after a change.
// The Book holds pointers into this object's members: the TestBook must outlive its use, stay
// where it is, and have Use() called again after its tables are edited.
void TestBook::Use() {
  // Every page goes into chunk 0; a pool keeps each distinct word once.
  rows_.assign(Limits::ParagraphCount, ParagraphEntry{0, 0, 0});
  offsets_.clear();
  pool_.clear();
  std::map<std::string, uint16_t> seen;
  for (int row = 0; row < Limits::ParagraphCount; ++row) {
    if (special_[row]) {
      rows_[row] = {SpecialChunk, 0, 0};
      continue;
    }
    const int32_t first = static_cast<int32_t>(offsets_.size());
    for (const std::string& word : pages_[row]) {
      auto found = seen.find(word);
      if (found == seen.end()) {
        // A word's offset is the pool's size before the word is added. The page "a bc a" alone
        // gives offsets 0, 2, 0 and a pool of 5 bytes, terminators included. Offsets are 16 bits
        // wide, so each distinct word must start below 65536.
        found = seen.emplace(word, static_cast<uint16_t>(pool_.size())).first;
        pool_ += word;
        pool_ += '\0';
      }
      offsets_.push_back(found->second);
    }
    // The range is half open: the end is the index after the page's last word, and equals first
    // for an empty page.
    rows_[row] = {0, first, static_cast<int32_t>(offsets_.size())};
  }
  chunks_.assign(Limits::ChunkCount, WordChunk{nullptr, 0, "", 0});
  // Taken only after the loop, since offsets_ and pool_ may move their storage while they grow.
  chunks_[0] = {offsets_.data(), static_cast<int32_t>(offsets_.size()), pool_.data(),
                static_cast<int32_t>(pool_.size())};
  records_.clear();
  stateNames_.assign(items.size(), {});
  for (size_t i = 0; i < items.size(); ++i) {
    // All names of an item are added before data() is taken below, because growth would move the
    // array. An item without states or pictures gets a null list.
    for (const std::string& name : items[i].states) stateNames_[i].push_back(name.c_str());
    const TestItem& item = items[i];
    records_.push_back({item.name.c_str(), item.kind, item.count, item.minimum, item.detail,
                        stateNames_[i].empty() ? nullptr : stateNames_[i].data(),
                        item.pictures.empty() ? nullptr : item.pictures.data()});
  }
  soundNames_.clear();
  for (const std::string& name : sounds) soundNames_.push_back(name.c_str());
  restartNamePointers_.clear();
  for (const std::string& name : restartNames) restartNamePointers_.push_back(name.c_str());
  book_ = Book{rows_.data(),
               chunks_.data(),
               records_.data(),
               static_cast<int16_t>(records_.size()),
               pictures.data(),
               static_cast<int16_t>(pictures.size()),
               soundNames_.data(),
               static_cast<int16_t>(soundNames_.size()),
               restartNamePointers_.data(),
               restartParagraphs.data(),
               static_cast<int16_t>(restartParagraphs.size()),
               BookInfo{"The Glass Harbour", "The Test family", "English", "A. Tester", 0, " ", 1, "www.example.org",
                        "contact@example.org", "support@example.org", "TSY7Test_Book", "TSY7Test_Book.dat", "TestBook",
                        "TestBook", "TSY7Test_Book.dat", "TSY7Test_Book"}};
  UseBook(&book_);
}
