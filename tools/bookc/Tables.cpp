// book.ini and the .tsv tables.
#include "tools/bookc/Tables.h"

#include <cstdint>
#include <set>

#include "tools/assets/AssetRules.h"
#include "tools/bookc/BookNames.h"
#include "tools/bookc/Windows1252.h"

namespace {

// Turns book.ini and the tab-separated tables into model entries, adding a fault for what it
// cannot accept and reading on. The table readers share one path: ReadRows checks the header and
// cuts the lines into cells, CheckIndex decides whether a row still fits, and the reader then
// converts the cells. A row's place in the output is the index by which the rest of the book
// refers to it, so a broken row within the limit is stored as a placeholder instead of being
// dropped. A table's rows must be read in file order into an output that starts empty.
struct Row {
  int line;
  std::vector<std::string> cells;
  bool complete;  // has every column; a row that lacks some keeps its place in the table
};

// Strict decimal with an optional '-'; false for anything else or a value
// outside [low, high].
bool ParseInteger(const std::string& text, int32_t low, int32_t high, int32_t& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  // Rejects an empty text and a lone '-'.
  if (i == text.size()) return false;
  int64_t result = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    result = result * 10 + (text[i] - '0');
    // Stopping here keeps the sum far below the int64_t limit however many digits follow, so a
    // long number is refused and cannot wrap into the range.
    if (result > 1000000000) return false;
  }
  if (negative) result = -result;
  if (result < low || result > high) return false;
  // Written only on success; on failure the caller's variable keeps its earlier value.
  value = static_cast<int32_t>(result);
  return true;
}

std::string Trim(const std::string& text) {
  size_t start = 0, end = text.size();
  while (start < end && (text[start] == ' ' || text[start] == '\t')) ++start;
  while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(start, end - start);
}

// Always returns at least one part: an empty text gives one empty part, and "a||b" cut at '|'
// gives three, the middle one empty. Callers can therefore read cell 0 without a check, and a
// trailing tab counts as one more cell.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    if (at == std::string::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// True means the file is absent and has been reported, so the caller stops.
bool MissingFile(const SourceFile& file, FaultList& faults) {
  if (file.present) return false;
  AddFault(faults, file.name, 1, "missing file: the book folder needs " + file.name);
  return true;
}

// Encodes a cell's text for the reader, reporting text with no Windows-1252 form.
bool EncodeCell(const SourceFile& file, int line, const std::string& text, std::string& out, FaultList& faults) {
  std::string problem;
  if (Utf8ToWindows1252(text, out, problem)) return true;
  AddFault(faults, file.name, line, problem);
  return false;
}

// The data rows of a table after its header. Checks the header and the column
// count; rows with the wrong count are reported and marked incomplete.
// `optional` columns may follow the required ones in the header, in their
// order; a row then has as many cells as the header names.
std::vector<Row> ReadRows(const SourceFile& file, const std::vector<std::string>& columns, FaultList& faults,
                          const std::vector<std::string>& optional = {}) {
  std::vector<Row> rows;
  if (MissingFile(file, faults)) return rows;
  const std::vector<std::string> lines = SplitLines(file.text);
  bool header = true;
  size_t width = columns.size();  // the header's column count
  for (size_t n = 0; n < lines.size(); ++n) {
    const int line = static_cast<int>(n) + 1;
    // Trim removes tabs too, so a line of tabs alone counts as blank and takes no place in the
    // table.
    if (Trim(lines[n]).empty()) continue;
    std::vector<std::string> cells = Split(lines[n], '\t');
    // The first line that is not blank is taken as the header whatever it holds. In a table
    // without one, the first data row is used up here and gives the header fault.
    if (header) {
      header = false;
      std::vector<std::string> names;
      for (const std::string& cell : cells) names.push_back(Trim(cell));
      std::vector<std::string> allowed = columns;
      // Accepts as many optional names as the header has extra columns. For the sound table, a
      // header of four names extends the three required ones by "recipe", and one of three names
      // adds nothing. The comparison below then settles both names and order.
      while (allowed.size() < names.size() && allowed.size() - columns.size() < optional.size())
        allowed.push_back(optional[allowed.size() - columns.size()]);
      if (names != allowed) {
        std::string expected;
        for (const std::string& column : columns) expected += (expected.empty() ? "" : ", ") + column;
        for (const std::string& column : optional) expected += ", " + column + " (optional)";
        AddFault(faults, file.name, line, "the header line must name the columns " + expected);
      } else {
        // After a faulty header the width stays at the required column count, and the rows are
        // still checked against it.
        width = names.size();
      }
      continue;
    }
    const bool complete = cells.size() == width;
    if (!complete) {
      AddFault(faults, file.name, line,
               "expected " + std::to_string(width) + " tab-separated columns, found " + std::to_string(cells.size()));
    }
    // Cells are stored untrimmed; the readers trim those where outer blanks do not matter.
    rows.push_back(Row{line, cells, complete});
  }
  if (header) AddFault(faults, file.name, 1, "the table has no header line");
  return rows;
}

// The row must have this column. On failure the value is left alone, so it keeps what the caller
// put there.
bool ReadCellNumber(const SourceFile& file, const Row& row, size_t column, const char* name, int32_t low, int32_t high,
                    int32_t& value, FaultList& faults) {
  if (ParseInteger(Trim(row.cells[column]), low, high, value)) return true;
  AddFault(faults, file.name, row.line,
           std::string(name) + " '" + row.cells[column] + "' is not a number from " + std::to_string(low) + " to " +
               std::to_string(high));
  return false;
}

// Checks the index column: rows are numbered from 0 in order. A row is
// reported when its index is neither its place nor one past the index
// before it, so a gap or a slip in one row gives one fault. False when the
// row lies past the table's fixed size and must be left out.
bool CheckIndex(const SourceFile& file, const Row& row, size_t rows, size_t limit, const char* table, int32_t& previous,
                bool& overflowReported, FaultList& faults) {
  int32_t index = 0;
  // The caller passes the current size of its output, so the place is right only if it adds
  // exactly one entry for each row accepted here.
  const int32_t place = static_cast<int32_t>(rows);
  if (ReadCellNumber(file, row, 0, "index", 0, 32767, index, faults)) {
    // For indexes 0, 1, 3, 4 the 3 is reported at place 2, and the 4 passes as one past the 3. For
    // 0, 1, 7, 3 only the 7 is reported, since the last 3 matches its place.
    if (index != place && index != previous + 1) {
      AddFault(faults, file.name, row.line,
               "index " + std::to_string(index) + " out of order: expected " + std::to_string(place));
    }
    previous = index;
  } else {
    // An unreadable index counts as the right one, so the next row is not blamed for it.
    previous = place;
  }
  if (rows < limit) return true;
  // The flag lives in the caller and lasts for the whole table, so any number of surplus rows
  // gives a single fault.
  if (!overflowReported) {
    overflowReported = true;
    AddFault(faults, file.name, row.line,
             std::string("the ") + table + " table holds at most " + std::to_string(limit) + " rows");
  }
  return false;
}

}  // namespace

// Reads the lines against a table of keys that point into info, so a value goes straight to its
// field. Keys outside that table are offered to ReadBookNameKey before they are called unknown.
void ReadBookInfo(const SourceFile& file, InfoSource& info, FaultList& faults) {
  if (MissingFile(file, faults)) return;
  // Exactly one of text and picture is set, and that choice selects how the value is read. seenAt
  // is the line of the key's first use, with 0 meaning not seen.
  struct Key {
    const char* name;
    std::string* text;  // text keys
    int32_t* picture;   // picture-index keys
    int* line;
    int seenAt;
  };
  int unusedLine = 0;
  Key keys[] = {
      {"title", &info.title, nullptr, &unusedLine, 0},
      {"copyright", &info.copyright, nullptr, &unusedLine, 0},
      {"language", &info.language, nullptr, &unusedLine, 0},
      {"author", &info.author, nullptr, &unusedLine, 0},
      {"opening_picture", nullptr, &info.openingPicture, &info.openingLine, 0},
      {"extra_credits", &info.extraCredits, nullptr, &unusedLine, 0},
      {"book_picture", nullptr, &info.bookPicture, &info.bookLine, 0},
      {"web_site", &info.webSite, nullptr, &unusedLine, 0},
      {"contact", &info.contact, nullptr, &unusedLine, 0},
      {"support", &info.support, nullptr, &unusedLine, 0},
  };
  const std::vector<std::string> lines = SplitLines(file.text);
  for (size_t n = 0; n < lines.size(); ++n) {
    const int line = static_cast<int>(n) + 1;
    const std::string text = Trim(lines[n]);
    if (text.empty() || text[0] == '#' || text[0] == ';') continue;
    // Only the first '=' separates, so a value may contain more of them.
    const size_t equals = text.find('=');
    if (equals == std::string::npos) {
      AddFault(faults, file.name, line, "expected 'key = value'");
      continue;
    }
    const std::string name = Trim(text.substr(0, equals));
    std::string value = Trim(text.substr(equals + 1));
    // One pair of outer quotes is removed after trimming, which lets a value keep blanks at its
    // ends. The size test stops a single '"' from counting as both quotes.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') { value = value.substr(1, value.size() - 2); }
    Key* key = nullptr;
    for (Key& candidate : keys) {
      if (name == candidate.name) key = &candidate;
    }
    if (key == nullptr && ReadBookNameKey(file.name, line, name, value, info, faults)) continue;
    if (key == nullptr) {
      AddFault(faults, file.name, line, "unknown key '" + name + "'");
      continue;
    }
    // The first use wins; a repeat is reported and its value ignored.
    if (key->seenAt != 0) {
      AddFault(faults, file.name, line,
               "key '" + name + "' is repeated (first on line " + std::to_string(key->seenAt) + ")");
      continue;
    }
    // Set before the value is examined, so a key with a bad value is not also reported as missing
    // at the end.
    key->seenAt = line;
    // Tests the text before the quotes were removed: value is empty for "" as well, and that form
    // is allowed.
    if (Trim(text.substr(equals + 1)).empty()) {
      // Most likely a value still to write; a text meant to be empty is written "".
      AddFault(faults, file.name, line,
               "key '" + name + "' has no value" + (key->text != nullptr ? " (write \"\" to leave it empty)" : ""));
      continue;
    }
    if (key->text != nullptr) {
      // Every text but the language is shown on the built-in screens.
      if (EncodeCell(file, line, value, *key->text, faults) && key->text != &info.language &&
          key->text->size() > static_cast<size_t>(Limits::BookInfoTextChars)) {
        AddFault(faults, file.name, line,
                 name + " has " + std::to_string(key->text->size()) +
                     " characters; the built-in screens show at most " + std::to_string(Limits::BookInfoTextChars));
      }
    } else if (ParseInteger(value, 0, 32767, *key->picture)) {
      *key->line = line;
    } else {
      AddFault(faults, file.name, line, name + " '" + value + "' is not a picture index");
    }
  }
  // Runs after the whole file has been read, since the keys may come in any order.
  for (const Key& key : keys) {
    if (key.seenAt == 0) AddFault(faults, file.name, 1, std::string("missing key '") + key.name + "'");
  }
  CompleteBookNames(file.name, info, faults);
}

// Fills one entry per row. A cell that cannot be read clears valid, which keeps
// CheckTableReferences from judging the row by fields that were not filled.
void ReadItemTable(const SourceFile& file, std::vector<ItemSource>& items, FaultList& faults) {
  const std::vector<Row> rows = ReadRows(file, {"index", "name", "kind", "count", "minimum", "detail", "list"}, faults);
  int32_t previous = -1;
  bool overflow = false;
  for (const Row& row : rows) {
    if (!CheckIndex(file, row, items.size(), Limits::ItemCount, "item", previous, overflow, faults)) continue;
    ItemSource item;
    item.line = row.line;
    // Must come before any use of cells 1 to 6, which a short row may not have. The placeholder
    // keeps later items at their own index.
    if (!row.complete) {
      item.valid = false;
      items.push_back(item);
      continue;
    }
    if (!EncodeCell(file, row.line, row.cells[1], item.name, faults)) item.valid = false;
    const std::string kind = Trim(row.cells[2]);
    if (kind == "StateList") {
      item.kind = StateList;
    } else if (kind == "Number") {
      item.kind = Number;
    } else if (kind == "PictureList") {
      item.kind = PictureList;
    } else {
      AddFault(faults, file.name, row.line, "unknown kind '" + kind + "' (StateList, Number or PictureList)");
      item.valid = false;
    }
    if (!ReadCellNumber(file, row, 3, "count", 0, 32767, item.count, faults)) item.valid = false;
    if (!ReadCellNumber(file, row, 4, "minimum", -32768, 32767, item.minimum, faults)) item.valid = false;
    // The range is wider than the paragraphs, so a number such as -1 is read here and gets the
    // more exact fault from CheckItemRow.
    if (!ReadCellNumber(file, row, 5, "detail", -32768, 32767, item.detail, faults)) item.valid = false;
    // Without this test an empty cell would be split into one empty entry and count as a list of
    // one.
    if (!Trim(row.cells[6]).empty()) {
      for (const std::string& entry : Split(row.cells[6], '|')) {
        if (item.kind == PictureList) {
          int32_t picture = 0;
          // Only the form of the number is settled here; whether the picture exists is tested once
          // all tables are read.
          if (ParseInteger(Trim(entry), 0, 65535, picture)) {
            item.pictures.push_back(picture);
          } else {
            AddFault(faults, file.name, row.line, "list entry '" + entry + "' is not a picture index");
            item.valid = false;
          }
        } else {
          std::string state;
          EncodeCell(file, row.line, entry, state, faults);
          // Added even when its text could not be encoded, so the number of states still matches
          // the count and one bad character does not cause a second fault.
          item.states.push_back(state);
        }
      }
    }
    items.push_back(item);
  }
}

// pictures and subjects are parallel: entry i of both describes picture i. Every path through the
// loop must add to both or to neither.
void ReadPictureTable(const SourceFile& file, std::vector<PictureEntry>& pictures, std::vector<std::string>& subjects,
                      FaultList& faults) {
  const std::vector<Row> rows = ReadRows(file, {"index", "resource_id", "width", "height", "subject"}, faults);
  int32_t previous = -1;
  bool overflow = false;
  std::set<int32_t> seenIds;
  for (const Row& row : rows) {
    if (!CheckIndex(file, row, pictures.size(), Limits::PictureCount, "picture", previous, overflow, faults)) {
      continue;
    }
    // Zeros stand in for cells that cannot be read, so such a row is still stored with a definite
    // value.
    int32_t id = 0, width = 0, height = 0;
    if (!row.complete) {
      pictures.push_back(PictureEntry{0, 0, 0, nullptr});
      subjects.emplace_back();
      continue;
    }
    // The asset generator draws every row: its rules hold here too.
    const bool idRead =
        ReadCellNumber(file, row, 1, "resource_id", assetrules::ResourceIdLow, assetrules::ResourceIdHigh, id, faults);
    const bool widthRead = ReadCellNumber(file, row, 2, "width", 1, 65535, width, faults);
    const bool heightRead = ReadCellNumber(file, row, 3, "height", 1, 65535, height, faults);
    // An unread id is still 0; leaving it out of the rules and of seenIds stops several such rows
    // from being reported as repeats of each other.
    if (idRead) {
      const std::string problem = assetrules::ResourceIdProblem(id);
      if (!problem.empty()) AddFault(faults, file.name, row.line, problem);
      if (!seenIds.insert(id).second) AddFault(faults, file.name, row.line, assetrules::RepeatedResourceId(id));
    }
    // The size rule depends on all three numbers, so it waits until each of them has been read.
    if (idRead && widthRead && heightRead) {
      const std::string problem = assetrules::PictureSizeProblem(id, width, height);
      if (!problem.empty()) AddFault(faults, file.name, row.line, problem);
    }
    // The subject's text is linked in when the book's tables are made.
    pictures.push_back(
        PictureEntry{static_cast<uint16_t>(id), static_cast<uint16_t>(width), static_cast<uint16_t>(height), nullptr});
    std::string subject;
    EncodeCell(file, row.line, row.cells[4], subject, faults);
    subjects.push_back(Trim(subject));
  }
}

void ReadSoundTable(const SourceFile& file, std::vector<std::string>& sounds, FaultList& faults) {
  // The asset generator's recipe column may follow; the compiler needs only the names.
  const std::vector<Row> rows = ReadRows(file, {"index", "name", "description"}, faults, {"recipe"});
  int32_t previous = -1;
  bool overflow = false;
  std::set<std::string> seenNames;
  for (const Row& row : rows) {
    if (!CheckIndex(file, row, sounds.size(), Limits::SoundCount, "sound", previous, overflow, faults)) continue;
    if (!row.complete) {
      // The empty name holds the place, so the sounds after it keep their index.
      sounds.push_back("");
      continue;
    }
    const std::string name = Trim(row.cells[1]);
    const std::string problem = assetrules::SoundNameProblem(name);
    // A name that breaks the naming rule is not entered in seenNames, so using it twice gives the
    // rule's fault twice but no repeat fault.
    if (!problem.empty()) {
      AddFault(faults, file.name, row.line, problem);
    } else if (!seenNames.insert(name).second) {
      AddFault(faults, file.name, row.line, assetrules::RepeatedSoundName(name));
    }
    sounds.push_back(name);
  }
}

// A bad name leaves the point valid, as its paragraph can still be checked; only a missing column
// or an unreadable paragraph clears valid.
void ReadRestartTable(const SourceFile& file, std::vector<RestartSource>& restarts, FaultList& faults) {
  const std::vector<Row> rows = ReadRows(file, {"index", "name", "paragraph"}, faults);
  int32_t previous = -1;
  bool overflow = false;
  for (const Row& row : rows) {
    if (!CheckIndex(file, row, restarts.size(), Limits::RestartPointCount, "restart point", previous, overflow,
                    faults)) {
      continue;
    }
    RestartSource point;
    point.line = row.line;
    if (!row.complete) {
      point.valid = false;
      restarts.push_back(point);
      continue;
    }
    // A restart choice writes the name and a space into the reader's word buffer.
    if (EncodeCell(file, row.line, row.cells[1], point.name, faults) &&
        point.name.size() > static_cast<size_t>(Limits::WordBufferChars - 2)) {
      AddFault(faults, file.name, row.line,
               "restart point name has " + std::to_string(point.name.size()) +
                   " characters; with the space after it the reader's word buffer holds " +
                   std::to_string(Limits::WordBufferChars - 2));
    }
    // Numbers outside the book's paragraphs are let through here and reported by CheckTarget.
    if (!ReadCellNumber(file, row, 2, "paragraph", -32768, 32767, point.paragraph, faults)) { point.valid = false; }
    restarts.push_back(point);
  }
}
