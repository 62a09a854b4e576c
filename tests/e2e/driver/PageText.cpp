// Parses the probe's DrawTextA log (see ProbeShared.h).
#include "tests/e2e/driver/PageText.h"

#include <cstdlib>
#include <set>
#include <tuple>

#include "tests/e2e/driver/ProbeShared.h"

// Turns the probe's raw log into text that a test can compare. ParseEntries cuts the log into
// entries; PageText and ControlLabels each parse the whole log, pick entries by tag and pass the
// text through Normalize. Nothing is kept between calls.
std::vector<TextEntry> ParseEntries(const std::string& log) {
  std::vector<TextEntry> entries;
  std::set<std::tuple<int, long, long, std::string>> seen;
  size_t at = 0;
  while (at < log.size()) {
    size_t end = log.find('\n', at);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(at, end - at);
    at = end + 1;
    size_t fields[3];
    size_t from = 0;
    bool complete = true;
    // Only the first three separators split the line, so a further one stays in the text; a line
    // with fewer is skipped.
    for (size_t& field : fields) {
      field = line.find(ProbeFieldSeparator, from);
      if (field == std::string::npos) {
        complete = false;
        break;
      }
      from = field + 1;
    }
    if (!complete) continue;
    TextEntry entry;
    entry.tag = std::atoi(line.substr(0, fields[0]).c_str());
    entry.x = std::atol(line.substr(fields[0] + 1, fields[1] - fields[0] - 1).c_str());
    entry.y = std::atol(line.substr(fields[1] + 1, fields[2] - fields[1] - 1).c_str());
    entry.text = line.substr(fields[2] + 1);
    if (seen.insert(std::make_tuple(entry.tag, entry.x, entry.y, entry.text)).second) entries.push_back(entry);
  }
  return entries;
}

std::string Normalize(const std::string& text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ') {
      // A blank is only noted here and written before the next other character, so "  a  b "
      // becomes "a b".
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

std::string PageText(const std::string& log) {
  // Runs of one line carry their own blanks; lines are joined with one.
  std::string joined;
  long lineTop = -1;
  for (const TextEntry& entry : ParseEntries(log)) {
    if (entry.tag != 0) continue;
    // A change of top starts a new line: "Hel" and "lo" at 10, then "x" at 30, give " Hello x"
    // before Normalize.
    if (entry.y != lineTop) joined += ' ';
    joined += entry.text;
    lineTop = entry.y;
  }
  return Normalize(joined);
}

std::map<int, std::string> ControlLabels(const std::string& log) {
  std::map<int, std::string> labels;
  for (const TextEntry& entry : ParseEntries(log))
    if (entry.tag > 0) labels[entry.tag] = Normalize(entry.text);
  return labels;
}
