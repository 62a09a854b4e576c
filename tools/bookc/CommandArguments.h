// The arguments of one markup command: items, pictures, sounds, restart
// points, targets, labels, chances and answers, as the command's letter reads them.
#pragma once
#include <string>

#include "tools/bookc/BookModel.h"
#include "tools/bookc/Faults.h"

// `command` is the text between '<' and '>', its letter first; faults name `file`:`line`.
void CheckCommandArguments(const BookModel& model, const std::string& file, int line, const std::string& command,
                           FaultList& faults);
