// Source files saved in a form the book's parsers do not read: UTF-16 (with
// or without a byte order mark) and lines ended by CR alone. Each such file
// gets one fault naming its encoding or line ends, and is then read as the
// UTF-8 text with LF line ends it stands for, so the rest of the book is
// checked as usual instead of giving a flood of unrelated faults.
#pragma once
#include "tools/bookc/BookSource.h"
#include "tools/bookc/Faults.h"

void NormaliseEncoding(SourceFile& file, FaultList& faults);
void NormaliseEncodings(BookSource& source, FaultList& faults);
