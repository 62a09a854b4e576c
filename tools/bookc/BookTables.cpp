// Linking the in-memory Book to the storage of its tables.
#include "tools/bookc/BookTables.h"

// Builds a Book of plain pointers and counts over storage that the returned BookTables owns. The
// model and chunks go into that storage first; after that, each part of the Book is pointed at the
// strings and arrays there. The pointers hold only while the BookTables lives and its strings and
// vectors stay unchanged, so nothing may be added to them afterwards.
std::unique_ptr<BookTables> MakeBookTables(BookModel model, const ChunkTables& chunks) {
  std::unique_ptr<BookTables> tables(new BookTables);
  BookTables& t = *tables;
  // Must come before any c_str() is taken: moving a short string can change the address of its
  // characters.
  t.model = std::move(model);
  t.chunkTables = chunks;
  const BookModel& m = t.model;
  Book& book = t.book;

  // Points at the copy in t, not at the chunks parameter, which may be gone after the return.
  book.paragraphs = t.chunkTables.rows;
  for (int c = 0; c < Limits::ChunkCount; ++c) {
    const std::vector<uint16_t>& offsets = t.chunkTables.offsets[c];
    const std::string& pool = t.chunkTables.pools[c];
    // data() of an empty vector need not be null, so null is set outright. The size counts
    // offsets, and the pool's size leaves out its closing zero.
    t.chunks[c] = WordChunk{offsets.empty() ? nullptr : offsets.data(), static_cast<int32_t>(offsets.size()),
                            pool.c_str(), static_cast<int32_t>(pool.size())};
  }
  book.chunks = t.chunks;

  // One slot for each item, whatever its kind, so that index i means the same item in all three
  // lists.
  t.stateNames.resize(m.items.size());
  t.itemPictures.resize(m.items.size());
  for (size_t i = 0; i < m.items.size(); ++i) {
    const ItemSource& item = m.items[i];
    for (const std::string& state : item.states) t.stateNames[i].push_back(state.c_str());
    for (int32_t picture : item.pictures) t.itemPictures[i].push_back(static_cast<uint16_t>(picture));
    // data() is taken only now that both lists of the item are complete, since push_back can move
    // a vector's elements. An item gets a pointer only for the list its kind uses; the other stays
    // null.
    const bool hasStates = item.kind == StateList && !t.stateNames[i].empty();
    const bool hasPictures = item.kind == PictureList && !t.itemPictures[i].empty();
    t.items.push_back(ItemRecord{item.name.c_str(), item.kind, static_cast<int16_t>(item.count),
                                 static_cast<int16_t>(item.minimum), static_cast<int16_t>(item.detail),
                                 hasStates ? t.stateNames[i].data() : nullptr,
                                 hasPictures ? t.itemPictures[i].data() : nullptr});
  }
  // Taken after the loop for the same reason: the records may have moved while the vector grew.
  book.items = t.items.empty() ? nullptr : t.items.data();
  book.itemCount = static_cast<int16_t>(t.items.size());
  // Goes through t.model because m is const. Subjects pair with pictures by index, and the loop
  // stops at the end of the shorter list.
  for (size_t i = 0; i < t.model.pictures.size() && i < t.model.pictureSubjects.size(); ++i)
    t.model.pictures[i].subject = t.model.pictureSubjects[i].c_str();
  book.pictures = m.pictures.empty() ? nullptr : m.pictures.data();
  book.pictureCount = static_cast<int16_t>(m.pictures.size());

  for (const std::string& sound : m.sounds) t.sounds.push_back(sound.c_str());
  book.sounds = t.sounds.empty() ? nullptr : t.sounds.data();
  book.soundCount = static_cast<int16_t>(t.sounds.size());

  // Names and paragraphs are parallel arrays: entry i of both belongs to the same restart point,
  // and one count serves the two.
  for (const RestartSource& point : m.restarts) {
    t.restartNames.push_back(point.name.c_str());
    t.restartParagraphs.push_back(static_cast<int16_t>(point.paragraph));
  }
  book.restartNames = t.restartNames.empty() ? nullptr : t.restartNames.data();
  book.restartParagraphs = t.restartParagraphs.empty() ? nullptr : t.restartParagraphs.data();
  book.restartCount = static_cast<int16_t>(t.restartNames.size());

  const InfoSource& info = m.info;
  // The values are matched to BookInfo's fields by position, so this order must follow its
  // declaration. A text left out of book.ini becomes an empty string here, not null.
  book.info = BookInfo{info.title.c_str(),
                       info.copyright.c_str(),
                       info.language.c_str(),
                       info.author.c_str(),
                       static_cast<int16_t>(info.openingPicture),
                       info.extraCredits.c_str(),
                       static_cast<int16_t>(info.bookPicture),
                       info.webSite.c_str(),
                       info.contact.c_str(),
                       info.support.c_str(),
                       info.names.windowClass.c_str(),
                       info.names.stateFile.c_str(),
                       info.names.programName.c_str(),
                       info.names.packageName.c_str(),
                       info.names.webStorageKey.c_str(),
                       info.names.webLockKey.c_str()};
  return tables;
}
