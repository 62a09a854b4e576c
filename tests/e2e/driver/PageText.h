// Reading the probe's log of DrawTextA calls: the page's text as one string,
// and the labels that owner-drawn buttons carry.
#pragma once
#include <map>
#include <string>
#include <vector>

struct TextEntry {
  int tag;  // 0 the main window, > 0 a control id, -1 no window
  long x, y;
  std::string text;
};

// The log's entries in drawing order, each distinct entry once (a page may be
// painted twice in a row).
std::vector<TextEntry> ParseEntries(const std::string& log);
// Runs of blanks as one blank, none at the ends.
std::string Normalize(const std::string& text);
// What the main window drew: runs of a line joined as they are, lines with a
// blank, then normalized.
std::string PageText(const std::string& log);
// The label each control drew last, normalized, by control id.
std::map<int, std::string> ControlLabels(const std::string& log);
