// Steps that read the reader as a screen reader does: its accessible tree
// (walked by the probe on the reader's thread), the tooltips, the menu's
// object and the win events the reader raised.
#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e/driver/PageText.h"
#include "tests/e2e/driver/ProbeClient.h"
#include "tests/e2e/driver/ProbeShared.h"
#include "tests/e2e/driver/Steps.h"

namespace {

using Fields = std::vector<std::string>;

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t at = 0;
  for (;;) {
    const size_t end = text.find(separator, at);
    parts.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) return parts;
    at = end + 1;
  }
}

std::vector<Fields> ReadTree(const std::string& tree) {
  std::vector<Fields> lines;
  for (const std::string& line : Split(tree, '\n'))
    if (!line.empty()) lines.push_back(Split(line, ProbeFieldSeparator));
  return lines;
}

bool NeedAccess(const char* step) {
  if (!NeedReader(step)) return false;
  if (ProbeAttached()) return true;
  return Fail("%s: the probe is not loaded in the reader", step);
}

// Walks the tree until `wanted` holds for its lines; `lines` keeps the last walk.
template <typename Condition>
bool WaitForTree(std::vector<Fields>* lines, Condition wanted) {
  return WaitFor(WaitLimit, [&] {
    std::string tree;
    if (!ProbeAccessTree(&tree)) return false;
    *lines = ReadTree(tree);
    return wanted(*lines);
  });
}

// "role:name" of a child line (child, index, role, name, value, state, description, id, own name).
std::string ChildEntry(const Fields& line) { return line[2] + ":" + Normalize(line[3]); }
bool IsChild(const Fields& line) { return line.size() >= 9 && line[0] == "child"; }

std::string Children(const std::vector<Fields>& lines) {
  std::string out;
  for (const Fields& line : lines)
    if (IsChild(line)) out += (out.empty() ? "" : " | ") + ChildEntry(line);
  return out;
}

// "role:name" against "role:pattern": the name exactly, "name*" a prefix,
// "*words*" the name contains the words.
bool Matches(const std::string& entry, const std::string& pattern) {
  const size_t colon = pattern.find(':');
  if (colon == std::string::npos || entry.compare(0, colon + 1, pattern, 0, colon + 1) != 0) return false;
  const std::string name = entry.substr(colon + 1);
  std::string wanted = pattern.substr(colon + 1);
  const bool prefix = !wanted.empty() && wanted.back() == '*';
  if (prefix) wanted.pop_back();
  if (prefix && !wanted.empty() && wanted.front() == '*') return name.find(wanted.substr(1)) != std::string::npos;
  return prefix ? name.compare(0, wanted.size(), wanted) == 0 : name == wanted;
}

// Every pattern matches a child, in order.
bool InOrder(const std::vector<Fields>& lines, const std::vector<std::string>& patterns) {
  size_t next = 0;
  for (const Fields& line : lines)
    if (next < patterns.size() && IsChild(line) && Matches(ChildEntry(line), patterns[next])) ++next;
  return next == patterns.size();
}

// The text the tree reads: its simple text elements' names, joined with blanks.
std::string TreeText(const std::vector<Fields>& lines) {
  std::string joined;
  for (const Fields& line : lines)
    if (IsChild(line) && line[2] == "text" && line[7] == "-") joined += " " + line[3];
  return Normalize(joined);
}

}  // namespace

bool StepAccessTree(char** /*args*/) {
  if (!NeedAccess("acc-tree")) return false;
  std::string tree;
  if (!ProbeAccessTree(&tree)) return Fail("acc-tree: the probe did not walk the tree");
  for (const Fields& line : ReadTree(tree)) {
    std::string shown;
    for (const std::string& field : line) shown += (shown.empty() ? "" : " | ") + field;
    Info("acc %s", shown.c_str());
  }
  return true;
}

bool StepExpectAccessName(char** args) {
  if (!NeedAccess("expect-acc-name")) return false;
  std::vector<Fields> lines;
  std::string got = "(no client)";
  if (!WaitForTree(&lines, [&](const std::vector<Fields>& l) {
        std::string client = "(no client)", window = "(no window)";
        for (const Fields& line : l) {
          if (line[0] == "client" && line.size() >= 3) client = line[2];
          if (line[0] == "window" && line.size() >= 3) window = line[2];
        }
        got = "client \"" + client + "\", window \"" + window + "\"";
        return client == args[1] && window == args[1];
      }))
    return Fail("expect-acc-name: %s, expected \"%s\"", got.c_str(), args[1]);
  return Pass("expect-acc-name \"%s\"", args[1]);
}

bool StepExpectAccessChildren(char** args) {
  if (!NeedAccess("expect-acc-children")) return false;
  const std::vector<std::string> patterns = Split(args[1], '|');
  std::vector<Fields> lines;
  if (!WaitForTree(&lines, [&](const std::vector<Fields>& l) { return InOrder(l, patterns); }))
    return Fail("expect-acc-children \"%s\": the children are \"%.3000s\"", args[1], Children(lines).c_str());
  return Pass("expect-acc-children \"%s\"", args[1]);
}

bool StepExpectAccessPageText(char** /*args*/) {
  if (!NeedAccess("expect-acc-page-text")) return false;
  std::vector<Fields> lines;
  std::string drawn, read;
  if (!WaitForTree(&lines, [&](const std::vector<Fields>& l) {
        std::string log;
        if (!ProbeCaptureText(&log)) return false;
        drawn = PageText(log);
        read = TreeText(l);
        return !read.empty() && read == drawn;
      })) {
    size_t same = 0;
    while (same < drawn.size() && same < read.size() && drawn[same] == read[same]) ++same;
    return Fail("expect-acc-page-text: the tree reads \"%.300s\" where the page shows \"%.300s\"",
                read.substr(same > 40 ? same - 40 : 0).c_str(), drawn.substr(same > 40 ? same - 40 : 0).c_str());
  }
  return Pass("expect-acc-page-text (%u characters)", static_cast<unsigned>(read.size()));
}

bool StepExpectAccessTips(char** args) {
  if (!NeedAccess("expect-acc-tips")) return false;
  std::vector<Fields> lines;
  std::string missing;
  if (!WaitForTree(&lines, [&](const std::vector<Fields>& l) {
        missing.clear();
        for (const std::string& wanted : Split(args[1], '|')) {
          bool found = false;
          for (const Fields& line : l)
            if (line.size() >= 3 && line[0] == "tip" && line[1] + "=" + line[2] == wanted) found = true;
          if (!found) missing += " " + wanted;
        }
        return missing.empty();
      }))
    return Fail("expect-acc-tips: no tooltip for%s", missing.c_str());
  return Pass("expect-acc-tips \"%s\"", args[1]);
}

bool StepAccessEvents(char** args) {
  if (!NeedAccess("acc-events")) return false;
  Settle();
  for (const std::string& line : Split(ProbeWinEvents(std::strcmp(args[0], "acc-events-clear") == 0), '\n'))
    if (!line.empty()) Info("event %s", line.c_str());
  return true;
}

bool StepExpectAccessEvent(char** args) {
  if (!NeedAccess("expect-acc-event")) return false;
  std::string log;
  if (!WaitFor(WaitLimit, [&] {
        Settle();
        log = "\n" + ProbeWinEvents(false);
        return log.find("\n" + std::string(args[1]) + "\n") != std::string::npos;
      })) {
    for (char& c : log)
      if (c == '\n') c = ';';
    return Fail("expect-acc-event \"%s\": the reader raised%s", args[1], log.c_str());
  }
  return Pass("expect-acc-event \"%s\"", args[1]);
}

bool StepExpectAccessControlsNamed(char** /*args*/) {
  if (!NeedAccess("expect-acc-controls-named")) return false;
  std::vector<Fields> lines;
  std::string wrong;
  int controls = 0;
  if (!WaitForTree(&lines, [&](const std::vector<Fields>& l) {
        wrong.clear();
        controls = 0;
        for (const Fields& line : l) {
          if (!IsChild(line) || line[7] == "-") continue;
          ++controls;
          const bool button = line[2] == "button" || line[2] == "checkbox";
          if (line[8] != line[3] || (button && line[3].empty()))
            wrong += " " + line[7] + " (\"" + line[3] + "\" in the tree, \"" + line[8] + "\" from its window)";
        }
        return controls > 0 && wrong.empty();
      }))
    return Fail("expect-acc-controls-named:%s", wrong.empty() ? " no controls" : wrong.c_str());
  return Pass("expect-acc-controls-named (%d controls)", controls);
}

namespace {

struct TipSearch {
  HWND found;
};

// A visible tooltip window of the reader's process.
BOOL CALLBACK FindShownTip(HWND window, LPARAM data) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char className[64];
  if (process != ReaderProcessId || !IsWindowVisible(window) ||
      GetClassNameA(window, className, sizeof className) == 0 || lstrcmpiA(className, "tooltips_class32") != 0)
    return TRUE;
  reinterpret_cast<TipSearch*>(data)->found = window;
  return FALSE;
}

}  // namespace

bool StepHoverTip(char** args) {
  if (!NeedAccess("hover-tip")) return false;
  HWND control = GetDlgItem(Reader, static_cast<int>(Number(args[1])));
  RECT rect = {};
  if (control == nullptr || !IsWindowVisible(control) || !GetWindowRect(control, &rect))
    return Fail("hover-tip %s: no such visible control", args[1]);
  // Onto the control from outside it, as a mouse comes.
  SetCursorPos(rect.left + 2, rect.top - 20);
  Sleep(50);
  SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  char text[200] = "";
  TipSearch search = {nullptr};
  if (!WaitFor(WaitLimit, [&] {
        search.found = nullptr;
        EnumWindows(FindShownTip, reinterpret_cast<LPARAM>(&search));
        if (search.found == nullptr) return false;
        SendMessageTimeoutA(search.found, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                            1000, nullptr);
        return std::strcmp(text, args[2]) == 0;
      })) {
    SetCursorPos(0, 0);
    return Fail("hover-tip %s: %s", args[1], search.found != nullptr ? text : "no tooltip shown");
  }
  SetCursorPos(0, 0);
  return Pass("hover-tip %s \"%s\"", args[1], text);
}
