// The Glass Harbour as the book tests see it: its source folder compiled once
// per test program, its pages' texts, and a reader set up to build them.
#pragma once
#include <string>
#include <vector>

#include "tests/fakes/FakePlatform.h"
#include "tools/bookc/BookCompiler.h"

// Compiled on first use; status is Loaded unless the source has faults.
const BookLoad& GlassHarbour();
// Why the book did not load, one fault a line.
std::string GlassHarbourLoadFailure();
// Each paragraph's text as the paragraph store assembles it ("" when it has none).
const std::vector<std::string>& GlassHarbourTexts();
// Points the engine at the book and `fake`, with a fresh reader state, page
// fonts and a window the size of the program's.
void UseGlassHarbour(FakePlatform& fake);
// Every ending of the book and the epilogues it leads through, from the
// book's endings.tsv; a row that cannot be read gives -1.
std::vector<int> BookEndings();
