// Reading, making and checking the names a book goes by.
#include "tools/bookc/BookNames.h"

#include <cctype>
#include <vector>

#include "book/Limits.h"

namespace {

enum class NameKind {
  ClassName,    // window class, lock key: letters, digits, '_' and '-'
  ProgramName,  // program and packages: the same, beginning with a letter or digit, not a device name
  FileName,     // state file, storage key: also '.', not at the end, and no device name before the first '.'
};

struct NameKey {
  const char* key;
  std::string BookNames::*field;
  NameKind kind;
};

// In BookInfo's order; InfoSource::nameLines follows it.
const NameKey Keys[BookNameKeyCount] = {
    {"window_class", &BookNames::windowClass, NameKind::ClassName},
    {"state_file", &BookNames::stateFile, NameKind::FileName},
    {"program_name", &BookNames::programName, NameKind::ProgramName},
    {"package_name", &BookNames::packageName, NameKind::ProgramName},
    {"web_storage_key", &BookNames::webStorageKey, NameKind::FileName},
    {"web_lock_key", &BookNames::webLockKey, NameKind::ClassName},
};

// The prefix of a made window class, as the shipped book's has it.
const char ClassPrefix[] = "TSY7";

bool IsAsciiAlnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

std::vector<std::string> TitleWords(const std::string& title) {
  std::vector<std::string> words;
  std::string word;
  for (char c : title) {
    if (c == '\'' || c == '\x92') continue;  // "Lamplighter's" is one word
    if (IsAsciiAlnum(c)) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// Cut to `chars`, with no separator left at the end.
std::string Bounded(std::string name, size_t chars) {
  if (name.size() > chars) name.resize(chars);
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 name devices on Windows, whatever follows a '.'.
bool IsDeviceName(const std::string& name) {
  std::string stem = name.substr(0, name.find('.'));
  for (char& c : stem) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
  return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) && stem[3] >= '1' &&
         stem[3] <= '9';
}

// Empty when the name is good, else what it must be.
std::string NameRule(const std::string& name, NameKind kind) {
  const std::string bound = "1 to " + std::to_string(Limits::BookNameChars) + " of A-Z, a-z, 0-9, _, -";
  bool good = !name.empty() && name.size() <= static_cast<size_t>(Limits::BookNameChars);
  for (char c : name)
    good = good && (IsAsciiAlnum(c) || c == '_' || c == '-' || (kind == NameKind::FileName && c == '.'));
  switch (kind) {
    case NameKind::ClassName: return good ? "" : "must be " + bound;
    case NameKind::ProgramName:
      if (!good || !IsAsciiAlnum(name[0])) return "must be " + bound + ", beginning with a letter or digit";
      break;
    case NameKind::FileName:
      if (!good || !IsAsciiAlnum(name[0]) || name.back() == '.') {
        return "must be " + bound + " and ., beginning with a letter or digit and not ending in .";
      }
      break;
  }
  return IsDeviceName(name) ? "names a Windows device" : "";
}

}  // namespace

BookNames NamesFromTitle(const std::string& title) {
  BookNames names;
  const std::vector<std::string> words = TitleWords(title);
  if (words.empty()) return names;
  std::string joined, camel;
  for (const std::string& word : words) {
    joined += (joined.empty() ? "" : "_") + word;
    camel += static_cast<char>(toupper(static_cast<unsigned char>(word[0])));
    camel += word.substr(1);
  }
  // Room for ".dat" after the class in the state file's name.
  names.windowClass = Bounded(ClassPrefix + joined, Limits::BookNameChars - 4);
  names.stateFile = names.windowClass + ".dat";
  names.programName = Bounded(camel, Limits::BookNameChars);
  names.packageName = names.programName;
  names.webStorageKey = names.stateFile;
  names.webLockKey = names.windowClass;
  return names;
}

bool ReadBookNameKey(const std::string& file, int line, const std::string& key, const std::string& value,
                     InfoSource& info, FaultList& faults) {
  for (int k = 0; k < BookNameKeyCount; ++k) {
    if (key != Keys[k].key) continue;
    if (info.nameLines[k] != 0) {
      AddFault(faults, file, line,
               "key '" + key + "' is repeated (first on line " + std::to_string(info.nameLines[k]) + ")");
    } else {
      info.nameLines[k] = line;
      info.names.*Keys[k].field = value;
    }
    return true;
  }
  return false;
}

void CompleteBookNames(const std::string& file, InfoSource& info, FaultList& faults) {
  BookNames& names = info.names;
  const BookNames made = NamesFromTitle(info.title);
  // A name left out follows the one it is made from when that is given:
  // the state file follows the window class, the packages the program.
  if (info.nameLines[0] == 0) names.windowClass = made.windowClass;
  if (info.nameLines[1] == 0) names.stateFile = names.windowClass.empty() ? "" : names.windowClass + ".dat";
  if (info.nameLines[2] == 0) names.programName = made.programName;
  if (info.nameLines[3] == 0) names.packageName = names.programName;
  if (info.nameLines[4] == 0) names.webStorageKey = names.stateFile;
  if (info.nameLines[5] == 0) names.webLockKey = names.windowClass;
  // A title that is missing or has a fault is reported already; one without
  // a word to make names of asks for the two names the others follow.
  if (!info.title.empty() && made.windowClass.empty() && (info.nameLines[0] == 0 || info.nameLines[2] == 0)) {
    AddFault(faults, file, 1,
             "the title has no letters or digits (A-Z, a-z, 0-9) to make the book's names from: give window_class "
             "and program_name");
  }
  // The name each one left out is made from (-1: the title); a name made
  // from one with a fault has that fault already.
  const int madeFrom[BookNameKeyCount] = {-1, 0, -1, 2, 1, 0};
  bool faulted[BookNameKeyCount] = {};
  for (int k = 0; k < BookNameKeyCount; ++k) {
    const std::string& name = names.*Keys[k].field;
    const int line = info.nameLines[k];
    if (line == 0 && (name.empty() || (madeFrom[k] >= 0 && faulted[madeFrom[k]]))) {
      faulted[k] = true;
      continue;
    }
    const std::string rule = NameRule(name, Keys[k].kind);
    if (rule.empty()) continue;
    faulted[k] = true;
    AddFault(faults, file, line == 0 ? 1 : line,
             std::string(Keys[k].key) + " '" + name + "' " + (line == 0 ? "(book.ini does not give it) " : "") + rule);
  }
}
