// Cutting a paragraph's text into the words of the paragraph store. Words
// are cut at runs of white space, except that inside a command a
// double-quoted string is one word with its spaces kept.
#pragma once
#include <string>
#include <vector>

#include "tools/bookc/BookModel.h"
#include "tools/bookc/Faults.h"

// Cuts `lines` (Windows-1252, the first of them at source line `firstLine`
// of `file`) and appends the words and their lines to `page`. A quote that
// a line end or a markup character cuts off is reported as unclosed.
void CutWords(const std::vector<std::string>& lines, int firstLine, const std::string& file, PageSource& page,
              FaultList& faults);

// The characters a page's text needs: each word and one space after it.
size_t PageTextLength(const PageSource& page);
