// Reading book.ini and the tab-separated tables into the model. Each reader
// checks what one row can show on its own (columns, numbers, order, table
// size, text encoding); references between tables are checked later.
#pragma once
#include "tools/bookc/BookModel.h"
#include "tools/bookc/BookSource.h"
#include "tools/bookc/Faults.h"

void ReadBookInfo(const SourceFile& file, InfoSource& info, FaultList& faults);
void ReadItemTable(const SourceFile& file, std::vector<ItemSource>& items, FaultList& faults);
void ReadPictureTable(const SourceFile& file, std::vector<PictureEntry>& pictures, std::vector<std::string>& subjects,
                      FaultList& faults);
void ReadSoundTable(const SourceFile& file, std::vector<std::string>& sounds, FaultList& faults);
void ReadRestartTable(const SourceFile& file, std::vector<RestartSource>& restarts, FaultList& faults);
