// The engine message box: how the book, the markup engine and the display
// list report an overflow or a syntax fault. The work goes on after the
// reader closes it.
#pragma once

namespace Limits {
constexpr int EngineMessageSize = 100;  // engine message box text, with its NUL
}  // namespace Limits

void ShowEngineMessage(const char* text);
void ShowEngineMessageNumber(const char* format, int number);  // format holds one %d
