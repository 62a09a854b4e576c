// The state file on disk: opened once without sharing at start-up (which also
// keeps a second copy of the reader out), read once, written once at exit.
#pragma once
#include <windows.h>

// Opens the state file in the current directory, creating it hidden when it
// does not exist, and loads it. False when it cannot be opened.
bool OpenAndLoadStateFile();
// Writes the whole state image back from offset 0 and closes the file.
void SaveAndCloseStateFile();
