// `tessaly graph`: the story map as DOT, or drawn by Graphviz's `dot` as SVG
// or as an HTML page around the SVG. Exit status: 0 written, 1 the book has
// faults (the map is written all the same), 2 bad arguments, an unreadable
// folder, a file that can't be written, or no Graphviz for svg and html.
#include "tools/tessaly/GraphCommand.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/analysis/StoryMap.h"
#include "tools/bookc/Windows1252.h"
#include "tools/tessaly/Arguments.h"
#include "tools/tessaly/BookFolder.h"

namespace {

const char kUsage[] = "usage: tessaly graph BOOK_DIR [-o FILE] [--format dot|svg|html]";

int Usage(const std::string& problem) { return ArgumentsRefused("graph", problem, kUsage, kUsage); }

bool EndsWith(const std::string& text, const std::string& end) {
  // The size test must come first: the subtraction is unsigned and would wrap when `end` is longer
  // than `text`.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Graphviz's dot on the PATH, or "" when it is not installed.
std::string FindDot() {
  const char* path = getenv("PATH");
  std::string folders = path != nullptr ? path : "";
  size_t start = 0;
  // The `<=` lets an empty last entry be tried too. An empty entry means the current folder:
  // "/bin:" tries /bin/dot and then ./dot.
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string candidate = (end > start ? folders.substr(start, end - start) : ".") + "/dot";
    struct stat info;
    // Execute permission alone is not enough, since folders can have it as well; the candidate
    // must also be a regular file.
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    start = end + 1;
  }
  return "";
}

// Runs dot -Tsvg over the graph; false with a reason when it fails.
bool DrawSvg(const std::string& dotProgram, const std::string& graph, std::string& svg, std::string& error) {
  // A writable array, because `mkstemp` replaces the X's with the name it chose.
  char input[] = "/tmp/tessaly-graph-XXXXXX";
  const int fd = mkstemp(input);
  if (fd < 0) {
    error = "cannot make a temporary file for dot";
    return false;
  }
  // A short write counts as a failure, so dot never gets half a graph.
  const bool written = write(fd, graph.data(), graph.size()) == static_cast<ssize_t>(graph.size());
  close(fd);
  if (!written) {
    unlink(input);
    error = "cannot write a temporary file for dot";
    return false;
  }
  // dot's own complaints go to a file; the first of them explains a failure.
  const std::string errors = std::string(input) + ".err";
  // Stdout is the SVG and comes back through the pipe; stderr is sent to its own file so the two
  // don't mix.
  const std::string command = "'" + dotProgram + "' -Tsvg '" + input + "' 2>'" + errors + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    unlink(input);
    error = "cannot run " + dotProgram;
    return false;
  }
  char buffer[65536];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) svg.append(buffer, got);
  // Waits for dot to end and gives its wait status, which needs the macros below to become an exit
  // code. The input file must stay until then.
  const int status = pclose(pipe);
  unlink(input);
  std::ifstream log(errors);
  std::string first;
  // Only the first line is kept, to fit the error in one line; it stays empty when dot wrote
  // nothing.
  std::getline(log, first);
  log.close();
  unlink(errors.c_str());
  // A zero status is not taken as proof of a drawing: the output must also contain an SVG element.
  if (status != 0 || svg.find("<svg") == std::string::npos) {
    // A dot that was ended by a signal has no exit code and is shown as -1.
    error = dotProgram + " failed to draw the map (exit status " +
            std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + (first.empty() ? ")" : "): " + first);
    return false;
  }
  return true;
}

}  // namespace

int RunGraph(int argc, char** argv) {
  std::string bookDir, outFile, format;
  const std::string problem = Arguments()
                                  .Folder(&bookDir)
                                  .Text("-o", "a file", &outFile)
                                  .Text("--format", "dot, svg or html", &format)
                                  .Read(argc, argv);
  if (!problem.empty()) return Usage(problem);
  if (format.empty()) {
    format = EndsWith(outFile, ".svg")                                 ? "svg"
             : EndsWith(outFile, ".html") || EndsWith(outFile, ".htm") ? "html"
                                                                       : "dot";
  }
  if (format != "dot" && format != "svg" && format != "html") {
    return Usage("unknown format " + format + "; it is dot, svg or html");
  }

  LoadedFolder folder;
  const int loaded = LoadFolder("graph", bookDir, folder, stderr);
  if (loaded == 2 || (loaded == 1 && folder.load.model == nullptr)) return loaded;
  // A book with faults is drawn all the same, so that its broken links show; the status still says 1.
  const BookModel& model = loaded == 0 ? folder.load.tables->model : *folder.load.model;
  std::string output = StoryMapDot(model, folder.source);
  if (format != "dot") {
    const std::string dotProgram = FindDot();
    if (dotProgram.empty()) {
      fprintf(stderr,
              "tessaly graph: --format %s needs Graphviz's dot program, which is not on the PATH "
              "(on Debian: apt-get install graphviz); --format dot writes the graph without it\n",
              format.c_str());
      return 2;
    }
    std::string svg, error;
    if (!DrawSvg(dotProgram, output, svg, error)) {
      fprintf(stderr, "tessaly graph: %s\n", error.c_str());
      return 2;
    }
    output = format == "svg"
                 ? svg
                 : StoryMapHtml(Windows1252ToUtf8(model.info.title), svg, StoryMapTexts(model, folder.source));
  }
  if (outFile.empty()) {
    fwrite(output.data(), 1, output.size(), stdout);
    return loaded;
  }
  std::ofstream file(outFile, std::ios::binary);
  file << output;
  file.close();
  if (!file) {
    fprintf(stderr, "tessaly graph: cannot write %s\n", outFile.c_str());
    return 2;
  }
  return loaded;
}
