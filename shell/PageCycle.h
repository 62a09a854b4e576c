// The page cycle, written once for the program, the tools, the benchmark and
// the tests: the rebuild of a page when one is pending, then its layout.
#pragma once

// WM_PAINT of the main window (and of every headless reader): rebuilds the
// page when one is pending, lays out the display list, sets the scroll bar,
// and asks for the extra paint the layout may want.
void PaintPage();
// The re-entry guards at program start (tools and tests that start afresh).
void ResetPageCycle();
// What a rebuild does before the content is built: the previous page's
// controls go, scrolling and metrics start afresh, the display list and the
// pools are emptied. For builds of markup that is not a page of the book.
void ClearPageForBuild();
// The rebuild alone: the previous page's controls go, scrolling and metrics
// start afresh, the display list and pools are emptied, the content is built.
void RebuildPage();
