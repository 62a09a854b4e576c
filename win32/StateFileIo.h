// The state file on disk: opened once without sharing at start-up (which also
// keeps a second copy of the reader out) and held open until the end, read
// once, and saved after every page change and at the end.
#pragma once
#include <windows.h>

// Opens the state file in the current directory, creating it hidden when it
// does not exist, and loads it. False when it cannot be opened.
bool OpenAndLoadStateFile();
// Saves the progress when it changed; a failure is told to the reader once.
void SaveStateFile();
// The last save, at the end of the program or of the Windows session: then
// the file is closed. At the session's end a failure is not shown, since a
// box would only hold up the logoff.
void SaveAndCloseStateFile(bool reportFailure);
