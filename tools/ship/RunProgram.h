// Runs another program with its arguments as given (no shell between, so no
// argument is ever read as a command), in a folder, and waits for it.
#pragma once
#include <string>
#include <vector>

// The exit status, or -1 when it could not be started or ended by a signal.
// `log`, when not empty, receives its output and errors.
int RunProgram(const std::vector<std::string>& argv, const std::string& folder, const std::string& log);
// The full path of `name` found on PATH, or "" when it is not there.
std::string FindOnPath(const std::string& name);
