// The web reader's calls into the engine: start-up, the page cycle, the
// commands, keys and scroll requests that the page's script passes in, and
// the state image kept in the browser. The entry points are exported to the
// script as tsy_* functions (Reader.cpp).
#pragma once

// The paint that a repaint of the window runs: the pending rebuild, the
// layout of the whole page and the scroll bar.
void PaintWindow();
