// TSV parsing: header columns found by name, rows checked for numbers, size
// limits, duplicates and names that are safe as file and resource names.
#include "tools/assets/Tables.h"

#include "tools/assets/AssetRules.h"
#include "tools/assets/SoundRecipes.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace assetgen {

namespace {

// Turns tab-separated text into picture, sound and vocabulary rows. SplitTable drops blank and
// comment lines and keeps the line number of each row; a parser then finds its columns by header
// name, once, and takes the rows in file order. The first problem ends the parse with an
// AssetError of status 1, whose message begins with the file and, for a row, its line, so a caller
// gets the whole list or nothing. ReadTextFile stands apart from the parsers and throws status 2.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cells;
  size_t start = 0;
  // Empty cells are kept so that positions stay in step with the header: a, tab, tab, b gives
  // three cells, the middle one empty. Even an empty line gives one cell.
  for (;;) {
    size_t tab = line.find('\t', start);
    cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  for (std::string& c : cells) {
    while (!c.empty() && (c.back() == ' ' || c.back() == '\r')) c.pop_back();
    size_t lead = c.find_first_not_of(' ');
    c.erase(0, lead == std::string::npos ? c.size() : lead);
  }
  return cells;
}

struct Table {
  std::vector<std::string> header;
  std::vector<std::pair<int, std::vector<std::string>>> rows;  // line number, cells
};

// The first line that is neither blank nor a comment becomes the header. SplitTabs returns at
// least one cell, so an empty header can only mean that no such line has been seen.
Table SplitTable(const std::string& text) {
  Table t;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Skipped lines count too, so that the number in a message is the one an editor shows.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The blank test comes first and guarantees that line[0] exists. A '#' opens a comment only as
    // the very first character; after a space it is part of a row.
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
    if (t.header.empty())
      t.header = SplitTabs(line);
    else
      t.rows.emplace_back(number, SplitTabs(line));
  }
  return t;
}

std::string Where(const std::string& file, int line) { return file + ":" + std::to_string(line) + ": "; }

// The column's index, or the header's size when the table has no such column.
size_t OptionalColumn(const Table& t, const std::string& name) {
  for (size_t i = 0; i < t.header.size(); ++i)
    if (t.header[i] == name) return i;
  return t.header.size();
}

// Called before the rows are read, so a missing column is reported ahead of any bad row. When a
// name stands twice in the header, the leftmost column wins.
size_t Column(const Table& t, const std::string& name, const std::string& file) {
  for (size_t i = 0; i < t.header.size(); ++i)
    if (t.header[i] == name) return i;
  throw AssetError(1, file + ": the header has no column '" + name + "'");
}

// The result refers into the row itself and is good only while the Table lives.
const std::string& Cell(const std::vector<std::string>& cells, size_t col, const std::string& where) {
  if (col >= cells.size()) throw AssetError(1, where + "too few columns");
  return cells[col];
}

int Number(const std::string& cell, long lo, long hi, const std::string& what, const std::string& where) {
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
  // good number.
  errno = 0;
  long v = cell.empty() ? 0 : std::strtol(cell.c_str(), &end, 10);
  // An empty cell leaves end null, so it must be tested before *end is read. The end test refuses
  // trailing text: "12x" stops at the x. The range is checked while v is still a long, before the
  // cast can cut it.
  if (cell.empty() || *end != '\0' || errno != 0 || v < lo || v > hi)
    throw AssetError(
        1, where + what + " '" + cell + "' is not a number from " + std::to_string(lo) + " to " + std::to_string(hi));
  return static_cast<int>(v);
}

}  // namespace

std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError(2, "cannot read " + path);
  std::ostringstream s;
  // An empty file makes this insertion fail on s, not on in, so it comes back as an empty string
  // and not as an error.
  s << in.rdbuf();
  if (in.bad()) throw AssetError(2, "cannot read " + path);
  return s.str();
}

std::vector<PictureRow> ParsePictureTable(const std::string& text, const std::string& file) {
  Table t = SplitTable(text);
  if (t.header.empty()) throw AssetError(1, file + ": the table is empty");
  size_t cIndex = Column(t, "index", file), cId = Column(t, "resource_id", file);
  size_t cW = Column(t, "width", file), cH = Column(t, "height", file), cSubject = Column(t, "subject", file);
  std::vector<PictureRow> out;
  std::set<int> ids;
  for (const auto& [line, cells] : t.rows) {
    std::string where = Where(file, line);
    PictureRow r;
    r.index = Number(Cell(cells, cIndex, where), 0, 65535, "index", where);
    r.resourceId =
        Number(Cell(cells, cId, where), assetrules::ResourceIdLow, assetrules::ResourceIdHigh, "resource_id", where);
    // These are the table's nominal sizes. PixelWidth and PixelHeight turn them into the stored
    // ones, while the size check below takes the nominal pair.
    int nominalW = Number(Cell(cells, cW, where), 1, 65535, "width", where);
    int nominalH = Number(Cell(cells, cH, where), 1, 65535, "height", where);
    r.subject = Cell(cells, cSubject, where);
    r.width = assetrules::PixelWidth(r.resourceId, nominalW);
    r.height = assetrules::PixelHeight(r.resourceId, nominalH);
    // Both checks run before either result is looked at; a fault of the id is reported ahead of
    // one of the size.
    for (const std::string& problem : {assetrules::ResourceIdProblem(r.resourceId),
                                       assetrules::PictureSizeProblem(r.resourceId, nominalW, nominalH)}) {
      if (!problem.empty()) throw AssetError(1, where + problem);
    }
    // insert gives false in second when the id is already in the set, so the later of two equal
    // rows is the one reported.
    if (!ids.insert(r.resourceId).second) throw AssetError(1, where + assetrules::RepeatedResourceId(r.resourceId));
    out.push_back(r);
  }
  return out;
}

std::vector<SoundRow> ParseSoundTable(const std::string& text, const std::string& file) {
  Table t = SplitTable(text);
  if (t.header.empty()) throw AssetError(1, file + ": the table is empty");
  size_t cIndex = Column(t, "index", file), cName = Column(t, "name", file);
  size_t cDesc = Column(t, "description", file);
  const size_t cRecipe = OptionalColumn(t, "recipe");
  std::vector<SoundRow> out;
  std::set<std::string> names;
  for (const auto& [line, cells] : t.rows) {
    std::string where = Where(file, line);
    SoundRow r;
    r.index = Number(Cell(cells, cIndex, where), 0, 65535, "index", where);
    r.name = Cell(cells, cName, where);
    // The header must name this column, but a row may end before it: the description is then
    // empty, where a missing index or name throws.
    r.description = cDesc < cells.size() ? cells[cDesc] : std::string();
    r.recipe = cRecipe < cells.size() ? cells[cRecipe] : std::string();
    if (!r.recipe.empty() && !IsRecipe(r.recipe)) throw AssetError(1, where + UnknownRecipe(r.recipe));
    const std::string problem = assetrules::SoundNameProblem(r.name);
    if (!problem.empty()) throw AssetError(1, where + problem);
    if (!names.insert(r.name).second) throw AssetError(1, where + assetrules::RepeatedSoundName(r.name));
    out.push_back(r);
  }
  return out;
}

std::vector<VocabularyRow> ParseVocabularyTable(const std::string& text, const std::string& file) {
  Table t = SplitTable(text);
  // Unlike the picture and sound tables, a vocabulary with no header is no error and gives no
  // rows.
  if (t.header.empty()) return {};
  const size_t cWord = Column(t, "word", file), cMeans = Column(t, "means", file);
  std::vector<VocabularyRow> out;
  for (const auto& [line, cells] : t.rows) {
    const std::string where = Where(file, line);
    VocabularyRow r;
    r.line = line;
    // Both words are lowercased here, so "Ship" and "ship" come out the same. The cast to unsigned
    // char is needed because tolower is undefined for negative values.
    for (char c : Cell(cells, cWord, where)) r.word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char c : Cell(cells, cMeans, where)) r.means += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char c : r.word) {
      if (!std::isalpha(static_cast<unsigned char>(c))) {
        throw AssetError(1, where + "a word of a subject is letters only: '" + r.word + "'");
      }
    }
    out.push_back(r);
  }
  return out;
}

}  // namespace assetgen
