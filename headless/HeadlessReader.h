// The reader without a window, started the way the program starts: the one
// start-up that the author tools, the tests, the benchmark and the fuzz
// targets share.
#pragma once
#include <cstdint>

#include "headless/HeadlessPlatform.h"

struct Book;

// The platform installed, the book in use, every module back to its state at
// program start, then what window creation and the first WM_SIZE do: the page
// fonts, the client rectangle, the text area above the icon bar and the
// scroll bar's page. The opening sequence is still due, as in the program.
void StartHeadlessReader(HeadlessPlatform& platform, const Book* book);

// Repaints run the page cycle, as WM_PAINT does in a window.
void PaintOnRepaint(HeadlessPlatform& platform);

// Skips the opening sequence and shows `page` (1..713) as the main-section
// page through the page cycle, as resuming from a state file does.
void OpenPage(int16_t page);
