// The one reader of the tessaly sub-commands' arguments: each command lists
// the options it takes and what each does with its value, and the book
// folder as its one plain argument; problems come back as one line.
#pragma once
#include <functional>
#include <string>
#include <vector>

class Arguments {
 public:
  // What a value-taking option does with its value: "" when it is good, else the problem.
  using Take = std::function<std::string(const char* value)>;

  Arguments& Flag(const char* name, bool* value);
  // NAME VALUE, at most once; `what` completes "NAME needs ...".
  Arguments& Text(const char* name, const char* what, std::string* value);
  // NAME N with low <= N <= high, at most once.
  Arguments& Number(const char* name, long low, long high, long* value);
  // NAME VALUE, as often as it is given, each value handed to `take` in order.
  Arguments& Each(const char* name, const char* what, Take take);
  // The plain argument, the book folder: at most one.
  Arguments& Folder(std::string* value);

  // Reads argv[1] on: "" when the arguments are good, "help" for --help or
  // -h, else what is wrong with them.
  std::string Read(int argc, char** argv);

 private:
  struct Option {
    std::string name;
    std::string what;  // "" for a flag
    bool once;
    Take take;
    bool seen = false;
  };
  std::vector<Option> options_;
  std::string* folder_ = nullptr;
};

// Parses a whole decimal number in [low, high].
bool ParseNumber(const char* text, long low, long high, long* value);

// For a problem from Read: prints "tessaly COMMAND: problem (HINT)" to
// standard error and gives 2, or prints `help` to standard output and gives 0.
int ArgumentsRefused(const char* command, const std::string& problem, const char* hint, const char* help);
