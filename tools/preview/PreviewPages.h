// What tessaly preview says about its book: the status as JSON (the page
// waits on it and reads the faults from it), the fault list as a small HTML
// page, and a paragraph's source with its faults marked.
#pragma once
#include <string>

#include "tools/preview/PreviewBook.h"

// The URL of the fresh book image.
constexpr const char* PreviewImagePath = "/book.tsyimage";

std::string StatusJson(const PreviewBuild& build);
std::string FaultPageHtml(const PreviewBuild& build);
// Empty when paragraph `paragraph` is written in no text file.
std::string ParagraphPageHtml(const PreviewBuild& build, int paragraph);
