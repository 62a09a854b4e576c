// Checks a page's markup as the reader will see it (its words joined by
// single spaces): commands closed, blocks after conditional commands, and
// the arguments of each command against the book's tables.
#pragma once
#include "tools/bookc/BookModel.h"
#include "tools/bookc/Faults.h"

void CheckPageMarkup(const BookModel& model, const PageSource& page, FaultList& faults);
