// Reading text/*.txt: paragraph headers, the paragraphs' text and its words.
#pragma once
#include "tools/bookc/BookModel.h"
#include "tools/bookc/BookSource.h"
#include "tools/bookc/Faults.h"

// Fills `pages` (Limits::ParagraphCount rows) from the text files.
void ReadTextFiles(const BookSource& source, std::vector<PageSource>& pages, FaultList& faults);
