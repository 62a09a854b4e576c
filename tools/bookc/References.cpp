// Reference checks and the item rows' consistency rules.
#include "tools/bookc/References.h"

namespace {

// Reports numbers in the book that point at a table row or a paragraph that cannot be used, and
// item rows whose fields contradict each other. The index checks share one range test against the
// size of a table in the model, while paragraph targets are tested against the paragraph range and
// the page's special and written marks. CheckTableReferences applies these tests to the tables'
// own rows and to book.ini, so the tables and the text must be in the model before it runs. Faults
// go to the caller's list and the model is left unchanged.
bool CheckRow(int64_t index, size_t rows, const char* what, const Where& where, FaultList& faults) {
  if (index >= 0 && static_cast<uint64_t>(index) < rows) return true;
  // An empty table needs its own wording: rows is unsigned, so rows - 1 would wrap to a huge
  // number.
  const std::string range =
      rows == 0 ? "the book's " + std::string(what) + " table is empty"
                : "the book's " + std::string(what) + " table has rows 0 to " + std::to_string(rows - 1);
  AddFault(faults, where.file, where.line,
           where.prefix + what + " " + std::to_string(index) + " is outside the table (" + range + ")");
  return false;
}

// Expects a row whose cells were all read. The tests are independent of each other, so one row can
// give several faults.
void CheckItemRow(const BookModel& model, const ItemSource& item, size_t index, FaultList& faults) {
  // Where keeps a reference to the file name, so this string has to outlive it.
  const std::string file = "items.tsv";
  const Where where{file, item.line};
  const std::string name = "item " + std::to_string(index) + ": ";
  const size_t count = static_cast<size_t>(item.count);
  // The second state byte holds the index into the list.
  if (item.kind != Number && item.count > Limits::StateIndexCount) {
    AddFault(faults, file, item.line,
             name + "a " + (item.kind == StateList ? "StateList" : "PictureList") + " with count " +
                 std::to_string(count) + " has more entries than one state byte can index (at most " +
                 std::to_string(Limits::StateIndexCount) + ")");
  }
  switch (item.kind) {
    case StateList:
      // With count 3 the row may list no states or three; two or four give a fault.
      if (!item.states.empty() && item.states.size() != count) {
        AddFault(faults, file, item.line,
                 name + "a StateList with count " + std::to_string(count) + " lists " +
                     std::to_string(item.states.size()) + " states; it must list none or exactly " +
                     std::to_string(count));
      }
      break;
    case PictureList:
      if (count == 0) {
        AddFault(faults, file, item.line, name + "a PictureList needs at least one picture");
      } else if (item.pictures.size() != count) {
        AddFault(faults, file, item.line,
                 name + "a PictureList with count " + std::to_string(count) + " lists " +
                     std::to_string(item.pictures.size()) + " pictures");
      }
      // Runs even when the number of pictures is wrong, so a bad index in such a list is reported
      // as well.
      for (int32_t picture : item.pictures) CheckPictureIndex(model, picture, where, faults);
      break;
    case Number:
      if (!item.states.empty() || !item.pictures.empty()) {
        AddFault(faults, file, item.line, name + "a Number has no list");
      }
      break;
  }
  // The reader clamps a value to count - 1 first and to the minimum last, so
  // a minimum above count - 1 would become a state past the list.
  const bool plainFlag = item.kind == StateList && item.count == 0 && item.minimum == 0;
  const bool noPictures = item.kind == PictureList && item.count == 0;  // reported above
  // With count 3 the highest minimum is 2. A StateList with count 0 and minimum 0 would fail, as 0
  // is above -1, and is therefore exempt.
  if (item.minimum > item.count - 1 && !plainFlag && !noPictures) {
    AddFault(faults, file, item.line,
             name + "minimum " + std::to_string(item.minimum) + " is above count - 1 (" +
                 std::to_string(item.count - 1) + ")");
  }
  if (item.kind != Number && item.minimum < 0) {
    AddFault(faults, file, item.line, name + "only a Number may have a minimum below 0");
  }
  // The range test has to come first, because the branches after it use detail as an index into
  // the pages.
  if (item.detail < 0 || item.detail >= Limits::ParagraphCount) {
    AddFault(faults, file, item.line,
             name + "detail paragraph " + std::to_string(item.detail) + " is outside 0 to " +
                 std::to_string(Limits::ParagraphCount - 1));
  } else if (!model.pages[item.detail].written) {
    AddFault(faults, file, item.line,
             name + "detail paragraph " + std::to_string(item.detail) + " is not written by the book");
  } else if (model.pages[item.detail].special) {
    AddFault(faults, file, item.line, name + "detail paragraph " + std::to_string(item.detail) + " is a special page");
  }
}

}  // namespace

// The table size includes rows marked invalid, as the reader keeps them in place. A reference to
// such a row passes here, and the row has its own fault.
bool CheckItemIndex(const BookModel& model, int64_t item, const Where& where, FaultList& faults) {
  return CheckRow(item, model.items.size(), "item", where, faults);
}

bool CheckPictureIndex(const BookModel& model, int64_t picture, const Where& where, FaultList& faults) {
  return CheckRow(picture, model.pictures.size(), "picture", where, faults);
}

bool CheckSoundIndex(const BookModel& model, int64_t sound, const Where& where, FaultList& faults) {
  return CheckRow(sound, model.sounds.size(), "sound", where, faults);
}

bool CheckRestartIndex(const BookModel& model, int64_t point, const Where& where, FaultList& faults) {
  return CheckRow(point, model.restarts.size(), "restart point", where, faults);
}

bool CheckTarget(const BookModel& model, int64_t paragraph, const Where& where, FaultList& faults) {
  // Guards the page lookups below. Each failure returns at once, so a target gets at most one
  // fault.
  if (paragraph < 0 || paragraph >= Limits::ParagraphCount) {
    AddFault(faults, where.file, where.line,
             where.prefix + "target paragraph " + std::to_string(paragraph) + " is outside 0 to " +
                 std::to_string(Limits::ParagraphCount - 1));
    return false;
  }
  if (model.pages[static_cast<size_t>(paragraph)].special) {
    AddFault(faults, where.file, where.line,
             where.prefix + "target paragraph " + std::to_string(paragraph) + " is a special page");
    return false;
  }
  if (!model.pages[static_cast<size_t>(paragraph)].written) {
    AddFault(faults, where.file, where.line,
             where.prefix + "target paragraph " + std::to_string(paragraph) +
                 " is not written: the reader would show an empty page");
    return false;
  }
  return true;
}

void CheckFixedPages(const BookModel& model, const std::string& file, FaultList& faults) {
  // The story's first page and the menu's pages, which the reader opens by number.
  static const char* const Roles[] = {"",
                                      "the story begins there",
                                      "the menu's Restart opens it",
                                      "the menu's Objective opens it",
                                      "the menu's Credits open it",
                                      "the menu's Information opens it",
                                      "the menu's Hints open it"};
  // Roles is indexed by paragraph number, which is why its slot 0 is only a filler.
  for (int p = 1; p <= 6; ++p) {
    if (model.pages[static_cast<size_t>(p)].written) continue;
    AddFault(faults, file, 1, "paragraph " + std::to_string(p) + " is not written: " + Roles[p]);
  }
}

void CheckTableReferences(const BookModel& model, FaultList& faults) {
  for (size_t i = 0; i < model.items.size(); ++i) {
    // An invalid row was already reported when it was read, and its fields may hold defaults that
    // would give misleading faults.
    if (model.items[i].valid) CheckItemRow(model, model.items[i], i, faults);
  }
  const std::string restartFile = "restart.tsv";
  for (const RestartSource& point : model.restarts) {
    if (point.valid) CheckTarget(model, point.paragraph, Where{restartFile, point.line}, faults);
  }
  const std::string iniFile = "book.ini";
  // The line is set only once the picture index has been read, so a missing or malformed key is
  // not reported a second time.
  if (model.info.openingLine > 0) {
    CheckPictureIndex(model, model.info.openingPicture, Where{iniFile, model.info.openingLine}, faults);
  }
  if (model.info.bookLine > 0) {
    CheckPictureIndex(model, model.info.bookPicture, Where{iniFile, model.info.bookLine}, faults);
  }
}
