// The story map: a book's paragraphs and the links between them as a
// Graphviz graph, and the HTML page that shows its drawing with pan, zoom
// and each paragraph's text on a click.
#pragma once
#include <string>

#include "tools/bookc/BookModel.h"
#include "tools/bookc/BookSource.h"

// DOT, UTF-8: a node per written paragraph (number and title, or first
// words), an edge per link (labelled, dashed inside a condition; red, to a
// red "missing" node, when it leads to a paragraph not written), one
// cluster per text file; the start, endings, restart points, detail pages
// and menu pages drawn apart. Each node's SVG id is "p" and its number.
std::string StoryMapDot(const BookModel& model, const BookSource& source);

// A JSON object: paragraph number -> {"title", "file", "text", "parts"}: the
// words a reader sees, and the same words in runs [condition, text], where
// the condition names the block a run stands in ("" outside blocks).
std::string StoryMapTexts(const BookModel& model, const BookSource& source);

// A self-contained HTML page around an SVG drawing of the map.
std::string StoryMapHtml(const std::string& title, const std::string& svg, const std::string& textsJson);
