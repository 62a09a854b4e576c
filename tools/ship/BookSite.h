// A book's web site made from the reader kit: what tessaly ship packs and
// tessaly preview serves. The kit is the one web reader for every book; the
// book brings its image, its pictures and sounds (drawn by the asset
// generator from its tables) and its names, and the kit's make_site.py puts
// them together.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/bookc/BookModel.h"

// The folder this program lies in, or "" when it cannot be told.
std::filesystem::path ProgramFolder();

// The reader kit: `given`, else TSY_READER_KIT, else build/web/reader-kit
// beside the host build this program belongs to, or under the current
// folder. "" when none of them holds a kit.
std::filesystem::path FindReaderKit(const std::string& given);

// What the kit's site builder reads as the book's title and names (the lines
// `tessaly names` prints).
std::string BookNamesText(const InfoSource& info);

struct BookSiteInput {
  std::filesystem::path kit;
  std::string bookDir;
  std::vector<unsigned char> image;  // the book image the site carries
  std::string names;                 // BookNamesText
  std::string version;
  std::filesystem::path work;  // an empty folder for the files on the way; left for the caller to remove
  std::filesystem::path site;  // the folder to fill (replaced when it is there)
};

struct BookSiteResult {
  int status = 0;       // 0 made; 1 the book's tables or the site builder refused; 2 nothing could run or be written
  std::string problem;  // what went wrong, for a line after "tessaly COMMAND: "
};

BookSiteResult MakeBookSite(const BookSiteInput& input);
