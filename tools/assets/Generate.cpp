// Orchestration: every table is checked before the first file is written, and
// files are written in table order so the output never depends on timing.
#include "tools/assets/Generate.h"

#include <iostream>

#include <filesystem>
#include <fstream>

#include "tools/assets/Icons.h"
#include "tools/assets/ImageFiles.h"
#include "tools/assets/Illustrate.h"
#include "tools/assets/ResourceScript.h"
#include "tools/assets/SoundRecipes.h"
#include "tools/assets/WavFile.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// Reads the book's tables into memory, then makes the output folders, then writes pictures,
// sounds, icons and finally the resource script built from the same rows. WriteFile and MakeDir
// turn their failures into an AssetError, which ends the run and leaves files already written in
// place.
void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw AssetError(2, "cannot write " + path.string());
}

void MakeDir(const fs::path& dir) {
  std::error_code ec;
  // The result is not used, because it is also false when the folder already exists; the error
  // code and the folder test decide instead.
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) throw AssetError(2, "cannot create folder " + dir.string());
}

}  // namespace

void GenerateAssets(const GenerateOptions& options) {
  std::vector<PictureRow> pictures;
  std::vector<SoundRow> sounds;
  Vocabulary words = GeneralVocabulary();
  // Without a book both tables stay empty, so the picture and sound loops do nothing, yet the
  // icons and the script are still written.
  if (!options.bookDir.empty()) {
    fs::path book(options.bookDir);
    if (!fs::is_directory(book)) throw AssetError(2, "no book folder " + options.bookDir);
    std::string picturesFile = (book / "pictures.tsv").string();
    std::string soundsFile = (book / "sounds.tsv").string();
    pictures = ParsePictureTable(ReadTextFile(picturesFile), picturesFile);
    // The book's own words for its subjects, when it has them.
    const fs::path vocabularyFile = book / "vocabulary.tsv";
    // Only this table is optional; without it the general vocabulary stays in force.
    if (fs::exists(vocabularyFile)) {
      words = BookVocabulary(ParseVocabularyTable(ReadTextFile(vocabularyFile.string()), vocabularyFile.string()),
                             vocabularyFile.string());
    }
    sounds = ParseSoundTable(ReadTextFile(soundsFile), soundsFile);
  }
  fs::path out(options.outDir);
  // Creating this subfolder also creates the output folder itself, which assets.rc needs.
  MakeDir(out / "icons");
  if (!options.bookDir.empty()) {
    MakeDir(out / "pictures");
    MakeDir(out / "sounds");
  }
  for (const PictureRow& row : pictures) {
    // An unknown subject is no error: the note goes to the error stream and the picture is still
    // drawn.
    if (!ParseSubject(row.subject, row.resourceId, words).known) {
      std::cerr << "tsy-assets: note: picture " << row.resourceId << ": no word of \"" << row.subject
                << "\" is known, so it is drawn as open country (vocabulary.tsv can teach the words)\n";
    }
    WriteFile(out / "pictures" / (std::to_string(row.resourceId) + ".bmp"), EncodeBmp8(Quantize(Illustrate(row, words))));
  }
  // Synthesis and WAV encoding must get the same rate, or the sound would play at the wrong speed
  // and pitch.
  for (const SoundRow& row : sounds)
    WriteFile(out / "sounds" / (row.name + ".wav"), EncodeWav16(SynthesizeSound(row, kSampleRate), kSampleRate));
  // The 40 x 22 size must match the button size in Icons.cpp, which yields 880 pixels, row by row.
  for (int id = kIconBarFirstId; id <= kIconBarLastId; ++id)
    WriteFile(out / "icons" / (std::to_string(id) + ".bmp"), EncodeBmp24(40, 22, DrawIconBarButton(id)));
  WriteFile(out / "icons" / "GlassHarbour.ico", EncodeProgramIcon());
  std::string rc = ResourceScript(pictures, sounds);
  WriteFile(out / "assets.rc", Bytes(rc.begin(), rc.end()));
}

}  // namespace assetgen
