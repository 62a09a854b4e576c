// Reading the links of each page from its scanned commands.
#include "tools/analysis/BookLinks.h"

namespace {

// Turns the scanned commands of each page into links, then follows those links to find which
// paragraphs can be reached and which appear in the main section. PageLinks picks label and target
// out of a command's fields by its letter, and BookLinksByPage gathers the lists into a table
// indexed by paragraph, which both walks need. Targets are stored without a check against the size
// of the book; the walks skip those outside it, and other users of the links must do the same.
std::string Inside(const std::string& field) {
  if (field.size() < 2) return "";
  // The closing mark is dropped only when it is there: "(50)" and "(50" both give "50".
  const size_t close = field.back() == ')' || field.back() == '"' ? field.size() - 1 : field.size();
  return field.substr(1, close - 1);
}

// The label a choice shows: a quoted text, a picture or an item's name.
std::string LabelOf(const BookModel& model, const std::string& field) {
  if (field.empty()) return "";
  if (field[0] == '"') return Inside(field);
  const int n = FieldNumber(field.substr(1), -1);
  if (field[0] == '$') return "[picture " + std::to_string(n) + "]";
  if (field[0] == '%') {
    // A number outside the item list still gets a label, such as "[item 12]", instead of indexing
    // past the end.
    if (n >= 0 && n < static_cast<int>(model.items.size())) return "[" + model.items[n].name + "]";
    return "[item " + std::to_string(n) + "]";
  }
  return field;
}

LinkMode ModeOf(char letter) {
  if (letter == 'g') return LinkMode::Side;
  if (letter == 'm' || letter == 'u') return LinkMode::Main;
  return LinkMode::Follow;
}

}  // namespace

std::vector<BookLink> PageLinks(const ScannedBook& book, int paragraph) {
  std::vector<BookLink> links;
  // `paragraph` must be a valid index, as it is not checked here.
  const ScannedPage& page = book.pages[paragraph];
  const BookModel& model = *book.model;
  for (const ScannedCommand& c : page.commands) {
    BookLink link;
    link.from = paragraph;
    link.letter = c.letter;
    link.mode = ModeOf(c.letter);
    link.conditional = c.inBlock || c.letter == 'u';
    link.line = CommandLine(book, paragraph, c);
    const std::vector<std::string>& f = c.fields;
    // Pushes a copy of `link`, so one command can add several links that share its letter, mode
    // and line.
    auto add = [&](int to, const std::string& label) {
      link.to = to;
      link.label = label;
      links.push_back(link);
    };
    switch (c.letter) {
      case 'M':
      case 'g':
      case 'm':
        if (f.size() >= 2) add(FieldNumber(f[1], -1), LabelOf(model, f[0]));
        break;
      case 'N':
      case 'Q':
        // The first field is the item, so label and target sit one place later than for M. R and r
        // also have a value field, which moves them one further. A command with too few fields
        // adds no link.
        if (f.size() >= 3) add(FieldNumber(f[2], -1), LabelOf(model, f[1]));
        break;
      case 'R':
      case 'r':
        if (f.size() >= 4) add(FieldNumber(f[3], -1), LabelOf(model, f[2]));
        break;
      case 'n':
        if (!f.empty()) add(FieldNumber(f[0], -1), "Next");
        break;
      case 'p':
        if (!f.empty()) add(FieldNumber(f[0], -1), "Prev");
        break;
      case 'u': {
        // The target is not in the markup: the number after the first character picks a restart
        // point, and the link leads to that point's paragraph.
        const int point = f.empty() ? -1 : FieldNumber(f[0].substr(1), -1);
        if (point >= 0 && point < static_cast<int>(model.restarts.size())) {
          add(model.restarts[point].paragraph, f.size() >= 2 ? LabelOf(model, f[1]) : "");
        }
        break;
      }
      case 'd':
      case 'L': {
        const std::string label = f.empty() ? "" : LabelOf(model, f[0]);
        std::string chance;
        for (size_t i = 1; i < f.size(); ++i) {
          // A field in parentheses is the chance for the next target only. For d, the fields "Go",
          // (30), 12, 14 give "Go (30%)" to 12 and "Go (otherwise)" to 14.
          if (!f[i].empty() && f[i][0] == '(') {
            chance = Inside(f[i]);
            continue;
          }
          add(FieldNumber(f[i], -1),
              label + (chance.empty() ? " (otherwise)" : " (" + chance + (c.letter == 'd' ? "%)" : ")")));
          chance.clear();
        }
        break;
      }
      case 'S': {
        std::string answer;
        // Kept apart from `answer` so that an empty answer, "()", is still labelled as typed text
        // and not as "typed anything else".
        bool grouped = false;
        for (const std::string& field : f) {
          if (!field.empty() && field[0] == '(') {
            answer = Inside(field);
            grouped = true;
            continue;
          }
          add(FieldNumber(field, -1), grouped ? "typed \"" + answer + "\"" : "typed anything else");
          grouped = false;
        }
        break;
      }
      default: break;
    }
  }
  return links;
}

std::vector<std::vector<BookLink>> BookLinksByPage(const ScannedBook& book) {
  std::vector<std::vector<BookLink>> links(book.pages.size());
  for (size_t p = 0; p < book.pages.size(); ++p) links[p] = PageLinks(book, static_cast<int>(p));
  return links;
}

// The list may hold repeats and numbers outside the book; the walk in ReachableParagraphs drops
// both.
std::vector<int> RootParagraphs(const BookModel& model) {
  std::vector<int> roots = {StartParagraph};
  for (int p = FirstMenuParagraph; p <= LastMenuParagraph; ++p) roots.push_back(p);
  for (const RestartSource& r : model.restarts) roots.push_back(r.paragraph);
  for (const ItemSource& item : model.items) roots.push_back(item.detail);
  return roots;
}

std::vector<char> ReachableParagraphs(const BookModel& model, const std::vector<std::vector<BookLink>>& links) {
  const int count = static_cast<int>(links.size());
  std::vector<char> seen(count, 0);
  std::vector<int> todo = RootParagraphs(model);
  for (size_t head = 0; head < todo.size(); ++head) {
    const int p = todo[head];
    if (p < 0 || p >= count || seen[p]) continue;
    seen[p] = 1;
    for (const BookLink& link : links[p]) todo.push_back(link.to);
  }
  return seen;
}

std::vector<char> MainSectionParagraphs(const BookModel& model, const std::vector<std::vector<BookLink>>& links) {
  const int count = static_cast<int>(links.size());
  // States: paragraph * 2 + (1 when shown in the main section).
  std::vector<char> seen(2 * static_cast<size_t>(count), 0);
  std::vector<int> todo = {StartParagraph * 2 + 1};
  for (const RestartSource& r : model.restarts) todo.push_back(r.paragraph * 2 + 1);
  // Menu and detail pages start as side pages: paragraph 2 enters as state 4, while the start,
  // paragraph 1, enters as state 3.
  for (int p = FirstMenuParagraph; p <= LastMenuParagraph; ++p) todo.push_back(p * 2);
  for (const ItemSource& item : model.items) todo.push_back(item.detail * 2);
  for (size_t head = 0; head < todo.size(); ++head) {
    const int state = todo[head];
    const int p = state / 2;
    // The sign is tested on `state`, not on `p`: paragraph -1 in the main section is state -1, and
    // -1 / 2 rounds to 0, a valid paragraph.
    if (state < 0 || p >= count || seen[state]) continue;
    seen[state] = 1;
    const bool main = state % 2 == 1;
    for (const BookLink& link : links[p]) {
      // A Follow link keeps the section it is in. From side page 7 (state 14), Follow to 9 gives
      // state 18 and Main to 9 gives 19, so a side page can lead back to the main section.
      const bool toMain = link.mode == LinkMode::Main || (link.mode == LinkMode::Follow && main);
      if (link.to >= 0) todo.push_back(link.to * 2 + (toMain ? 1 : 0));
    }
  }
  std::vector<char> main(count, 0);
  // Only the odd state counts, so a paragraph seen just as a side page stays 0.
  for (int p = 0; p < count; ++p) main[p] = seen[2 * p + 1];
  return main;
}
