// Warnings about where the pages lead: paragraphs nothing leads to, story
// pages with no way on, links to empty rows, and restart points that are
// never saved or offered without a save.
#include <set>

#include "tools/analysis/BookCheck.h"
#include "tools/analysis/BookLinks.h"

namespace {

std::string Para(int p) { return "paragraph " + std::to_string(p); }

}  // namespace

// Works in two parts. The first pass judges each page by the link tables from BookLinks, and the
// later passes compare the restart points that pages save with those the model lists and pages
// offer. Warnings are only appended to `out`, page by page in paragraph order within a pass.
void CheckReach(const ScannedBook& book, WarningList& out) {
  const BookModel& model = *book.model;
  const std::vector<std::vector<BookLink>> links = BookLinksByPage(book);
  const std::vector<char> reached = ReachableParagraphs(model, links);
  const std::vector<char> main = MainSectionParagraphs(model, links);
  const int count = static_cast<int>(book.pages.size());

  for (int p = 0; p < count; ++p) {
    const PageSource& page = model.pages[p];
    // A page without text gets no warnings of its own; it shows up as the target of the page that
    // links to it.
    if (!HasText(book, p)) continue;
    if (!reached[p]) {
      out.push_back(
          {"unreached", Para(p), page.file, page.line,
           Para(p) + " is never reached: no choice, Next or Prev link, restart point, item or menu leads to it"});
    }
    if (main[p] && !IsMenuParagraph(p) && links[p].empty()) {
      out.push_back({"dead-end", Para(p), page.file, page.line,
                     Para(p) + " is a story page with no way on; an ending leads on to a menu page, such as <g "
                               "\"Choose a restart point\" 2>"});
    }
    for (const BookLink& link : links[p]) {
      // The range tests come first because the later ones index by `link.to`. A special page may
      // lack text without a warning.
      if (link.to < 0 || link.to >= count || HasText(book, link.to) || model.pages[link.to].special) continue;
      out.push_back({"empty-target", Para(p), page.file, link.line,
                     "<" + std::string(1, link.letter) + "> leads to " + Para(link.to) +
                         (model.pages[link.to].written ? ", an empty row" : ", which is not written")});
    }
  }

  std::set<int> saved;
  // All saves are gathered before any point is judged, so a page may offer a point that only a
  // higher-numbered page saves.
  for (int p = 0; p < count; ++p) {
    for (const ScannedCommand& c : book.pages[p].commands) {
      if (c.letter == 's') saved.insert(c.reading.item);
    }
  }
  for (size_t k = 0; k < model.restarts.size(); ++k) {
    if (saved.count(static_cast<int>(k)) != 0) continue;
    out.push_back(
        {"point-never-saved", "point " + std::to_string(k), "restart.tsv", model.restarts[k].line,
         "restart point " + std::to_string(k) + " is never saved: no page has <s *" + std::to_string(k) + ">"});
  }
  for (int p = 0; p < count; ++p) {
    for (const ScannedCommand& c : book.pages[p].commands) {
      if (c.letter != 'u') continue;
      const int point = c.reading.item;
      // A negative item names no point to look up, so the command is passed over.
      if (point < 0 || saved.count(point) != 0) continue;
      out.push_back(
          {"restart-unsaved", Para(p), model.pages[p].file, CommandLine(book, p, c),
           "<u *" + std::to_string(point) + "> offers a restart point that no page saves, so it never shows"});
    }
  }
}
