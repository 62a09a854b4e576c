// Reading the links of each page from its scanned commands.
#include "tools/analysis/BookLinks.h"

namespace {

// The label a choice shows: a quoted text, a picture or an item's name.
std::string LabelOf(const BookModel& model, const ScannedCommand& c) {
  const CommandReading& r = c.reading;
  switch (r.labelForm) {
    case LabelForm::Quoted: return SpanText(c, r.label);
    case LabelForm::Picture: return "[picture " + std::to_string(r.labelIndex) + "]";
    case LabelForm::Item:
      // An index outside the item table still gets a label, made from its number instead of a
      // name.
      if (r.labelIndex >= 0 && r.labelIndex < static_cast<int>(model.items.size())) {
        return "[" + model.items[r.labelIndex].name + "]";
      }
      return "[item " + std::to_string(r.labelIndex) + "]";
    case LabelForm::None: break;
  }
  return "";
}

}  // namespace

std::vector<BookLink> PageLinks(const ScannedBook& book, int paragraph) {
  std::vector<BookLink> links;
  // The paragraph must be a valid index into the book's pages; it is not checked here.
  const ScannedPage& page = book.pages[paragraph];
  const BookModel& model = *book.model;
  for (const ScannedCommand& c : page.commands) {
    const CommandReading& r = c.reading;
    if (r.shape == nullptr) continue;
    BookLink link;
    link.from = paragraph;
    link.letter = c.letter;
    // A shape that is neither Side nor Main becomes Follow, which stays in whichever section the
    // page itself is shown in. MainSectionParagraphs depends on this.
    link.mode = r.shape->mode == Side ? LinkMode::Side : r.shape->mode == Main ? LinkMode::Main : LinkMode::Follow;
    link.conditional = c.inBlock || r.shape->kind == CommandKind::Restart;
    link.line = CommandLine(book, paragraph, c);
    // Each call pushes a copy of the same link, so a command with several targets gives links that
    // differ only in target and label.
    auto add = [&](int to, const std::string& label) {
      link.to = to;
      link.label = label;
      links.push_back(link);
    };
    if (c.letter == 'n' || c.letter == 'p') {
      add(r.number, c.letter == 'n' ? "Next" : "Prev");
    } else if (r.shape->kind == CommandKind::Restart) {
      // The target comes from the restart table, not from the command; a point that the table does
      // not have gives no link.
      if (r.item >= 0 && r.item < static_cast<int>(model.restarts.size())) {
        add(model.restarts[r.item].paragraph, LabelOf(model, c));
      }
    } else if (r.choice && r.groups == 0) {
      // Without groups the command's single target stands in the first slot.
      add(r.targets[0], LabelOf(model, c));
    } else if (r.choice && c.letter == 'S') {
      // A typed choice gives one link for each answer and one for the fallback, so two answers
      // make three links.
      for (int g = 0; g < r.groups; ++g) add(r.targets[g], "typed \"" + SpanText(c, r.answers[g]) + "\"");
      add(r.fallback, "typed anything else");
    } else if (r.choice) {
      const std::string label = LabelOf(model, c);
      for (int g = 0; g < r.groups; ++g) {
        // For 'd' the chance is shown as a percentage, such as "Jump (30%)"; for the other letters
        // it is the bare number, "Jump (3)".
        add(r.targets[g], label + " (" + std::to_string(r.chances[g]) + (c.letter == 'd' ? "%)" : ")"));
      }
      add(r.fallback, label + " (otherwise)");
    }
  }
  return links;
}

std::vector<std::vector<BookLink>> BookLinksByPage(const ScannedBook& book) {
  std::vector<std::vector<BookLink>> links(book.pages.size());
  for (size_t p = 0; p < book.pages.size(); ++p) links[p] = PageLinks(book, static_cast<int>(p));
  return links;
}

// The list may hold repeats and numbers that are no paragraph of the book; ReachableParagraphs
// passes over both.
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
  // The list grows while it is read, so it is walked by index. Each paragraph is expanded once,
  // which ends the walk even when pages link in circles.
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
  // A page can be met in both sections and its Follow links then lead to different states, so each
  // is walked separately. Paragraph 7 is state 15 in the main section and 14 beside it. The start
  // and the restart points begin in the main section, the menu and detail pages beside it.
  std::vector<int> todo = {StartParagraph * 2 + 1};
  for (const RestartSource& r : model.restarts) todo.push_back(r.paragraph * 2 + 1);
  for (int p = FirstMenuParagraph; p <= LastMenuParagraph; ++p) todo.push_back(p * 2);
  for (const ItemSource& item : model.items) todo.push_back(item.detail * 2);
  for (size_t head = 0; head < todo.size(); ++head) {
    const int state = todo[head];
    const int p = state / 2;
    // The sign is tested on the state, not the paragraph: -1 / 2 is 0 in C++, so a negative state
    // could pass for paragraph 0.
    if (state < 0 || p >= count || seen[state]) continue;
    seen[state] = 1;
    const bool main = state % 2 == 1;
    for (const BookLink& link : links[p]) {
      // From state 14 a Follow link to paragraph 9 gives state 18, and a Main link gives 19.
      const bool toMain = link.mode == LinkMode::Main || (link.mode == LinkMode::Follow && main);
      if (link.to >= 0) todo.push_back(link.to * 2 + (toMain ? 1 : 0));
    }
  }
  std::vector<char> main(count, 0);
  // Only the main-section state counts, so a page reached solely as a side page stays 0.
  for (int p = 0; p < count; ++p) main[p] = seen[2 * p + 1];
  return main;
}
