// Reads the book's picture and sound tables (tab-separated, with a header row
// naming the columns) and checks every row before anything is generated.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ResourceIds.h"
#include "tools/assets/AssetRules.h"

namespace assetgen {

// A failure with the process exit status it stands for: 2 for bad arguments
// or unreadable input, 1 for a table row that cannot be used.
struct AssetError : std::runtime_error {
  int status;
  AssetError(int exitStatus, const std::string& message) : std::runtime_error(message), status(exitStatus) {}
};

struct PictureRow {
  int index = 0;
  int resourceId = 0;
  int width = 0, height = 0;  // real pixel size of the bitmap
  std::string subject;
};

struct SoundRow {
  int index = 0;
  std::string name;
  std::string description;
  std::string recipe;  // the optional column: which recipe makes it, or empty to choose by the words
};

// A row of a book's vocabulary.tsv: a word of its picture subjects and the
// known word whose meaning it takes.
struct VocabularyRow {
  int line = 0;
  std::string word;
  std::string means;
};

const int kOpeningPictureId = BitmapId::OpeningPicture;

// The text of the file; AssetError(2) when it cannot be read.
std::string ReadTextFile(const std::string& path);
// file names the table in messages.
std::vector<PictureRow> ParsePictureTable(const std::string& text, const std::string& file);
std::vector<SoundRow> ParseSoundTable(const std::string& text, const std::string& file);
std::vector<VocabularyRow> ParseVocabularyTable(const std::string& text, const std::string& file);

}  // namespace assetgen
