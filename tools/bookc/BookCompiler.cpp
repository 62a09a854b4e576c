// The compile driver: reading, checking, and building the tables.
#include "tools/bookc/BookCompiler.h"

#include "tools/bookc/Chunks.h"
#include "tools/bookc/MarkupCheck.h"
#include "tools/bookc/References.h"
#include "tools/bookc/SourceEncoding.h"
#include "tools/bookc/Tables.h"
#include "tools/bookc/TextFiles.h"

// Compiles a book's source text into linked tables, or into a sorted list of its faults.
// LoadBookFolder reads the files and hands them to CompileBookSource, which normalises encodings,
// fills one BookModel table by table, and then checks the parts against each other. Faults gather
// in one list without stopping the later checks, and output is built only when that list is empty.
// ReadBookInformation takes the same first steps for book.ini alone.
BookLoad CompileBookSource(const BookSource& original) {
  BookLoad load;
  BookModel model;
  FaultList& faults = load.faults;
  BookSource source = original;
  NormaliseEncodings(source, faults);
  ReadBookInfo(source.ini, model.info, faults);
  ReadItemTable(source.items, model.items, faults);
  ReadPictureTable(source.pictures, model.pictures, model.pictureSubjects, faults);
  ReadSoundTable(source.sounds, model.sounds, faults);
  ReadRestartTable(source.restarts, model.restarts, faults);
  ReadTextFiles(source, model.pages, faults);
  // Needs every table and page read first, since it looks across the model.
  CheckTableReferences(model, faults);
  if (source.hasTextFolder) CheckFixedPages(model, source.texts.empty() ? "text" : source.texts[0].name, faults);
  for (const PageSource& page : model.pages) {
    if (page.written && !page.special) CheckPageMarkup(model, page, faults);
  }
  ChunkTables chunks;
  // Chunks are tried only for a book without faults; BuildChunks can still fail, which leads to
  // the fault path below.
  if (faults.empty() && BuildChunks(model.pages, chunks, faults)) {
    load.status = LoadStatus::Loaded;
    // This empties model, so the return must come before the code below that moves it into load.
    load.tables = MakeBookTables(std::move(model), chunks);
    return load;
  }
  SortFaults(faults);
  load.status = LoadStatus::Faults;
  load.model = std::make_unique<BookModel>(std::move(model));
  return load;
}

FaultList ReadBookInformation(const BookSource& original, InfoSource& info) {
  FaultList faults;
  BookSource source;
  source.ini = original.ini;
  NormaliseEncodings(source, faults);
  ReadBookInfo(source.ini, info, faults);
  SortFaults(faults);
  return faults;
}

BookLoad LoadBookFolder(const std::string& folder) {
  BookSource source;
  BookLoad load;
  if (!ReadBookFolder(folder, source, load.error)) {
    load.status = LoadStatus::Unreadable;
    return load;
  }
  return CompileBookSource(source);
}
