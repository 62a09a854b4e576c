// The sub-commands' argument reader.
#include "tools/tessaly/Arguments.h"

#include <cstdio>
#include <cstdlib>

// Reads a sub-command's arguments against options registered beforehand. Flag, Text, Number, Each
// and Folder record where values go and return the object for chaining; Read then walks argv and
// stores each value through the option's callback. Read gives "" for success, "help", or a
// problem, and ArgumentsRefused turns the last two into output and an exit code. The targets are
// held by pointer, so they must outlive Read.
bool ParseNumber(const char* text, long low, long high, long* value) {
  char* end = nullptr;
  const long parsed = strtol(text, &end, 10);
  // Text without digits or with a tail, such as "80x", is refused, and *value then keeps its
  // default.
  if (end == text || *end != '\0' || parsed < low || parsed > high) return false;
  *value = parsed;
  return true;
}

Arguments& Arguments::Flag(const char* name, bool* value) {
  // The empty second field marks an option without a value; Read then passes a null pointer, which
  // this callback ignores.
  options_.push_back({name, "", true, [value](const char*) {
                        *value = true;
                        return std::string();
                      }});
  return *this;
}

Arguments& Arguments::Text(const char* name, const char* what, std::string* value) {
  options_.push_back({name, what, true, [value](const char* text) {
                        *value = text;
                        return std::string();
                      }});
  return *this;
}

Arguments& Arguments::Number(const char* name, long low, long high, long* value) {
  const std::string range = "a number from " + std::to_string(low) + " to " + std::to_string(high);
  const std::string flag = name;
  options_.push_back({name, range, true, [=](const char* text) {
                        if (ParseNumber(text, low, high, value)) return std::string();
                        return flag + " needs " + range + ", not '" + text + "'";
                      }});
  return *this;
}

Arguments& Arguments::Each(const char* name, const char* what, Take take) {
  // false lifts the once-only rule, so `take` runs for each occurrence, in command-line order.
  options_.push_back({name, what, false, std::move(take)});
  return *this;
}

Arguments& Arguments::Folder(std::string* value) {
  folder_ = value;
  return *this;
}

std::string Arguments::Read(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // Returns before the missing-folder check, so help needs no book. An earlier bad argument is
    // still reported first.
    if (argument == "--help" || argument == "-h") return "help";
    Option* option = nullptr;
    for (Option& o : options_) {
      if (o.name == argument) option = &o;
    }
    if (option == nullptr) {
      if (!argument.empty() && argument[0] == '-') return "unknown option " + argument;
      if (folder_ == nullptr) return "unexpected argument " + argument;
      // An empty string stands for "not given yet", so the caller's folder must start out empty.
      if (!folder_->empty()) return "more than one book folder";
      *folder_ = argument;
      continue;
    }
    if (option->once && option->seen) return argument + " is given twice";
    option->seen = true;
    const char* value = nullptr;
    if (!option->what.empty()) {
      if (i + 1 >= argc) return argument + " needs " + option->what;
      // The next argument is taken whatever it looks like, even with a leading dash, and the loop
      // then skips it.
      value = argv[++i];
    }
    const std::string problem = option->take(value);
    if (!problem.empty()) return problem;
  }
  if (folder_ != nullptr && folder_->empty()) return "no book folder";
  return "";
}

int ArgumentsRefused(const char* command, const std::string& problem, const char* hint, const char* help) {
  if (problem == "help") {
    const std::string text = help;
    fputs(text.c_str(), stdout);
    if (text.empty() || text.back() != '\n') fputc('\n', stdout);
    return 0;
  }
  fprintf(stderr, "tessaly %s: %s (%s)\n", command, problem.c_str(), hint);
  return 2;
}
