// Writing the story map as DOT, and the paragraphs' texts for its page.
#include "tools/analysis/StoryMap.h"

#include <map>
#include <set>

#include "tools/analysis/BookLinks.h"
#include "tools/bookc/Windows1252.h"

namespace {

// A paragraph's role on the map, by which its node is drawn.
enum class Role { Story, Start, Ending, Restart, Detail, Menu };

// Makes text fit inside a quoted DOT string. Line breaks written as \n must be added after this
// call, or their backslash would be doubled and shown as text.
std::string Escape(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string Shorten(const std::string& utf8, size_t limit) {
  if (utf8.size() <= limit) return utf8;
  // The limit counts bytes, not characters, and the dots come on top of it. If a two-byte
  // character fills bytes 39 and 40 and the limit is 40, the cut moves back to 39 and the whole
  // character is dropped.
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  return utf8.substr(0, cut) + "...";
}

// The author's title from the paragraph's header line, UTF-8 ("" when none).
std::string HeaderTitle(const BookSource& source, const PageSource& page) {
  for (const SourceFile& file : source.texts) {
    if (file.name != page.file) continue;
    const std::vector<std::string> lines = SplitLines(file.text);
    // Lines count from 1 in PageSource, hence the check here and the subtraction below.
    if (page.line < 1 || page.line > static_cast<int>(lines.size())) return "";
    const std::string& header = lines[page.line - 1];
    // Passes over the two characters that open the header, then blanks, then the paragraph number.
    // What is left after further blanks is the title.
    size_t i = 2;
    while (i < header.size() && (header[i] == ' ' || header[i] == '\t')) ++i;
    while (i < header.size() && header[i] >= '0' && header[i] <= '9') ++i;
    const size_t start = header.find_first_not_of(" \t", i);
    // Nothing follows the number, or the header is shorter than its two opening characters.
    if (start == std::string::npos) return "";
    const std::string title = header.substr(start, header.find_last_not_of(" \t\r") - start + 1);
    // The word special standing alone is not taken as a title.
    return title == "special" ? "" : title;
  }
  return "";
}

// The words are joined in the book's own encoding and converted once, so the result is UTF-8 like
// that of HeaderTitle and can take its place as a label.
std::string FirstWords(const ScannedPage& page, size_t count) {
  std::string words;
  for (size_t i = 0; i < page.prose.size() && i < count; ++i) words += (i ? " " : "") + page.prose[i];
  return Windows1252ToUtf8(words);
}

// Gives each paragraph one role. The steps run from the weakest claim to the strongest, as each
// overwrites the one before: ending, detail page, restart point, menu, start. Changing their order
// changes how a paragraph with two roles is drawn.
std::vector<Role> Roles(const BookModel& model, const ScannedBook& book,
                        const std::vector<std::vector<BookLink>>& links) {
  const std::vector<char> main = MainSectionParagraphs(model, links);
  std::vector<Role> roles(book.pages.size(), Role::Story);
  for (size_t p = 0; p < roles.size(); ++p) {
    // Starts false for a page without links, so such a page is not marked as an ending. Otherwise
    // a single link to a paragraph outside the menu is enough to rule it out.
    bool onlyMenu = !links[p].empty();
    for (const BookLink& link : links[p]) onlyMenu = onlyMenu && IsMenuParagraph(link.to);
    if (main[p] && onlyMenu && !IsMenuParagraph(static_cast<int>(p))) roles[p] = Role::Ending;
  }
  for (const ItemSource& item : model.items) {
    if (item.detail >= 0 && item.detail < static_cast<int>(roles.size())) roles[item.detail] = Role::Detail;
  }
  for (const RestartSource& r : model.restarts) {
    if (r.paragraph >= 0 && r.paragraph < static_cast<int>(roles.size())) roles[r.paragraph] = Role::Restart;
  }
  for (int p = FirstMenuParagraph; p <= LastMenuParagraph && p < static_cast<int>(roles.size()); ++p)
    roles[p] = Role::Menu;
  if (StartParagraph < static_cast<int>(roles.size())) roles[StartParagraph] = Role::Start;
  return roles;
}

// Returns DOT attributes ready to be pasted between the brackets of a node, so callers add the
// separating comma themselves.
const char* NodeStyle(Role role) {
  switch (role) {
    case Role::Start: return "shape=box, style=\"filled,bold\", fillcolor=\"#c8e6c9\", penwidth=3";
    case Role::Ending: return "shape=doubleoctagon, style=filled, fillcolor=\"#ffcdd2\"";
    case Role::Restart: return "shape=box, style=\"filled,rounded\", fillcolor=\"#dcedc8\", peripheries=2";
    case Role::Detail: return "shape=note, style=filled, fillcolor=\"#fff9c4\"";
    case Role::Menu: return "shape=tab, style=filled, fillcolor=\"#bbdefb\"";
    case Role::Story: break;
  }
  return "shape=box, style=filled, fillcolor=white";
}

}  // namespace

std::string StoryMapDot(const BookModel& model, const BookSource& source) {
  const ScannedBook book = ScanBook(model);
  const std::vector<std::vector<BookLink>> links = BookLinksByPage(book);
  const std::vector<Role> roles = Roles(model, book, links);
  std::map<int, int> pointOf;  // paragraph -> restart point
  // If two restart points name the same paragraph, the later one gives the number shown.
  for (size_t k = 0; k < model.restarts.size(); ++k) pointOf[model.restarts[k].paragraph] = static_cast<int>(k);

  std::string dot = "digraph \"" + Escape(Windows1252ToUtf8(model.info.title)) + "\" {\n";
  dot +=
      "  graph [rankdir=TB, newrank=true, mclimit=0.3, fontname=\"Helvetica\", fontsize=12, nodesep=0.25, "
      "ranksep=0.5];\n";
  dot += "  node [fontname=\"Helvetica\", fontsize=10, margin=\"0.08,0.04\"];\n";
  dot += "  edge [fontname=\"Helvetica\", fontsize=8, color=\"#555555\", fontcolor=\"#333333\"];\n";
  // One cluster per text file, in the order the files are read.
  std::vector<std::string> files;
  for (const SourceFile& file : source.texts) files.push_back(file.name);
  for (size_t f = 0; f < files.size(); ++f) {
    std::string nodes;
    for (size_t p = 0; p < model.pages.size(); ++p) {
      const PageSource& page = model.pages[p];
      if (!page.written || page.special || page.file != files[f]) continue;
      std::string title = HeaderTitle(source, page);
      if (title.empty()) title = FirstWords(book.pages[p], 5);
      // The line break is joined on after Escape, so DOT reads it as a break. The paragraph number
      // stays outside the 40-byte limit.
      std::string label = std::to_string(p) + "\\n" + Escape(Shorten(title, 40));
      if (pointOf.count(static_cast<int>(p)) != 0) {
        label += "\\n(restart point " + std::to_string(pointOf[static_cast<int>(p)]) + ")";
      }
      if (roles[p] == Role::Ending) label += "\\n(ending)";
      nodes += "    p" + std::to_string(p) + " [id=\"p" + std::to_string(p) + "\", label=\"" + label + "\", " +
               NodeStyle(roles[p]) + "];\n";
    }
    // A file without a drawn paragraph gets no cluster, and its number f is then simply left out.
    if (nodes.empty()) continue;
    // Graphviz draws a box around a subgraph only when its name begins with cluster.
    dot += "  subgraph \"cluster_" + std::to_string(f) + "\" {\n    label=\"" + Escape(files[f]) +
           "\"; style=rounded; color=\"#9e9e9e\";\n" + nodes + "  }\n";
  }
  // A link to a paragraph that is not written breaks: it ends on a red node of its own.
  std::set<int> missing;
  for (const std::vector<BookLink>& page : links) {
    for (const BookLink& link : page) {
      if (link.to >= 0 && link.to < static_cast<int>(model.pages.size()) && !model.pages[link.to].written) {
        // A set, so a paragraph that many links point to still gets one red node.
        missing.insert(link.to);
      }
    }
  }
  for (int p : missing) {
    // The letter m keeps these ids apart from the p ids of written paragraphs.
    dot += "  m" + std::to_string(p) + " [id=\"m" + std::to_string(p) + "\", label=\"" + std::to_string(p) +
           "\\nmissing\", shape=box, style=\"filled,dashed\", color=\"#c62828\", fontcolor=\"#c62828\", "
           "fillcolor=\"#ffebee\"];\n";
  }
  for (size_t p = 0; p < links.size(); ++p) {
    for (const BookLink& link : links[p]) {
      // Targets outside the book's pages have no node of either kind, and indexing model.pages
      // with them would read out of bounds.
      if (link.to < 0 || link.to >= static_cast<int>(model.pages.size())) continue;
      std::string attributes = "label=\"" + Escape(Shorten(Windows1252ToUtf8(link.label), 30)) + "\"";
      if (!model.pages[link.to].written) {
        attributes += ", color=\"#c62828\", fontcolor=\"#c62828\", penwidth=2";
        if (link.conditional) attributes += ", style=dashed";
        dot += "  p" + std::to_string(p) + " -> m" + std::to_string(link.to) + " [" + attributes + "];\n";
        continue;
      }
      if (link.conditional) attributes += ", style=dashed";
      // Links back to the menu's pages and Prev links would pull every ending
      // and detail page into one rank; they do not shape the layout.
      if (IsMenuParagraph(link.to) || link.letter == 'p') attributes += ", constraint=false";
      if (link.mode == LinkMode::Side) attributes += ", arrowhead=empty";
      dot += "  p" + std::to_string(p) + " -> p" + std::to_string(link.to) + " [" + attributes + "];\n";
    }
  }
  dot += "}\n";
  return dot;
}

namespace {

// What a conditional command's block depends on, in the author's words.
std::string ConditionName(const ScannedCommand& c) {
  // Only a command with more than its letter has a condition to cut out; for a shorter one
  // conditionStart is not used.
  std::string rest = c.text.size() > 1 ? c.text.substr(static_cast<size_t>(c.reading.conditionStart)) : "";
  while (!rest.empty() && rest.back() == ' ') rest.pop_back();
  switch (c.letter) {
    case 'O': return "if " + rest;
    case 'o': return "else if " + rest;
    case 'E': return "else";
    case 'u': return "if restart point " + std::to_string(c.reading.item) + " is saved";
    default: return "";
  }
}

// The page's words in runs, each with the condition of the block it stands in ("" outside blocks).
std::vector<std::pair<std::string, std::string>> ProseParts(const ScannedPage& page) {
  // Starts with one empty run outside any block, so that add has a run to write to from the first
  // character.
  std::vector<std::pair<std::string, std::string>> parts(1);
  size_t next = 0;  // the next command of the page
  const ScannedCommand* last = nullptr;
  auto add = [&](char c) {
    std::string& run = parts.back().second;
    // Drops a blank at the start of a run or after another blank, so a command between two spaces
    // leaves a single one.
    if (c == ' ' && (run.empty() || run.back() == ' ')) return;
    run += c;
  };
  for (size_t i = 0; i < page.text.size(); ++i) {
    const char c = page.text[i];
    // Walks the text and the scanned commands in step. A < counts as a command only where the next
    // one is known to start; any other is kept as text.
    if (c == '<' && next < page.commands.size() && CommandStart(page.commands[next]) == i) {
      last = &page.commands[next];
      // Stops one short of the end because the loop's own increment moves on to it.
      i = last->end - 1;
      ++next;
      // A blank stands in for the command, so the words on either side do not run together.
      add(' ');
    } else if (c == '{' || c == '}') {
      // Each brace starts a new run. An opening one takes its condition from the latest command if
      // that is a conditional one, and a closing one starts a run without a condition.
      const std::string condition =
          c == '{' && last != nullptr && IsConditionalLetter(last->letter) ? ConditionName(*last) : "";
      parts.push_back({condition, ""});
    } else {
      add(c);
    }
  }
  std::vector<std::pair<std::string, std::string>> kept;
  for (auto& part : parts) {
    while (!part.second.empty() && part.second.back() == ' ') part.second.pop_back();
    if (!part.second.empty() && part.second[0] == ' ') part.second.erase(0, 1);
    if (part.second.empty()) continue;
    // Neighbours with the same condition become one run. This joins text that was split only by a
    // brace or by an empty block.
    if (!kept.empty() && kept.back().first == part.first) {
      kept.back().second += " " + part.second;
    } else {
      kept.push_back(part);
    }
  }
  return kept;
}

}  // namespace

std::string StoryMapTexts(const BookModel& model, const BookSource& source) {
  auto json = [](const std::string& utf8) {
    std::string out = "\"";
    for (char c : utf8) {
      if (c == '"' || c == '\\') {
        out += '\\';
        out += c;
      } else if (c == '<') {
        out += "\\u003c";  // the text sits inside a <script> element
      } else if (static_cast<unsigned char>(c) < 0x20) {
        out += ' ';
      } else {
        out += c;
      }
    }
    return out + "\"";
  };
  const ScannedBook book = ScanBook(model);
  std::string out = "{";
  for (size_t p = 0; p < model.pages.size(); ++p) {
    const PageSource& page = model.pages[p];
    // The same pages are passed over as in StoryMapDot, so each key here is the number in the id
    // of a node on the map.
    if (!page.written || page.special) continue;
    std::string words;
    for (const std::string& word : book.pages[p].prose) words += (words.empty() ? "" : " ") + word;
    // The opening brace alone has size 1, so a longer string means an entry came before and needs
    // a comma.
    if (out.size() > 1) out += ",";
    std::string parts;
    for (const auto& [condition, text] : ProseParts(book.pages[p])) {
      // Each part is a pair of condition and text, with an empty condition for words outside
      // blocks.
      parts += std::string(parts.empty() ? "" : ",") + "[" + json(Windows1252ToUtf8(condition)) + "," +
               json(Windows1252ToUtf8(text)) + "]";
    }
    out += "\n\"" + std::to_string(p) + "\":{\"title\":" + json(HeaderTitle(source, page)) +
           ",\"file\":" + json(page.file + ":" + std::to_string(page.line)) +
           ",\"text\":" + json(Windows1252ToUtf8(words)) + ",\"parts\":[" + parts + "]}";
  }
  return out + "\n}";
}
