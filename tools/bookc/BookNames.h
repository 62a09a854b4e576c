// The names a book's readers and packages go by: the window class, the state
// file, the program, the packages and the web reader's storage and lock keys.
// book.ini may give each; one it does not give is made from another name or
// from the title (README, "A book's own names"), and every one is checked.
#pragma once
#include <string>

#include "tools/bookc/BookModel.h"
#include "tools/bookc/Faults.h"

// True when `key` is one of the names' keys; it is then read into `info`
// (a repeated key is a fault).
bool ReadBookNameKey(const std::string& file, int line, const std::string& key, const std::string& value,
                     InfoSource& info, FaultList& faults);
// After the whole file is read: makes every name book.ini left out, then
// checks all six. The title is already in Windows-1252.
void CompleteBookNames(const std::string& file, InfoSource& info, FaultList& faults);

// The names made from a title alone (Windows-1252): letters and digits of
// A-Z, a-z and 0-9 make its words, apostrophes are dropped and anything else
// parts two words. Empty names when the title has no such word.
BookNames NamesFromTitle(const std::string& title);
