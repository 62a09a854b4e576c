// tessaly: the authors' tool. Dispatches to its sub-commands.
#include <cstdio>
#include <cstring>

#include "tools/tessaly/CheckCommand.h"
#include "tools/tessaly/CompileCommand.h"
#include "tools/tessaly/GraphCommand.h"
#include "tools/tessaly/NamesCommand.h"
#include "tools/tessaly/PlayCommand.h"
#include "tools/tessaly/PreviewCommand.h"
#include "tools/tessaly/RenderCommand.h"
#if defined(TSY_SHIP)
#include "tools/tessaly/ShipCommand.h"
#endif
#include "tools/tessaly/WalkCommand.h"

// Picks a sub-command by name and hands it the rest of the command line; the tool's exit status is
// then whatever that command returns. main tries the help words first, then compares argv[1] with
// one name after another, and a name that matches none ends in an error with status 2. The usage
// text is kept by hand, apart from the usage strings that commands such as compile and check hold
// themselves, so a changed option has to be entered in both places.
static void PrintUsage(FILE* out) {
  fprintf(out,
          "usage: tessaly COMMAND ...\n"
          "  tessaly compile BOOK_DIR [-o OUT_DIR] [--image FILE]\n"
          "                                        check a book and write OUT_DIR/CompiledBook.cpp\n"
          "                                        and/or its book image FILE\n"
          "  tessaly check BOOK_DIR [--json] [--strict]\n"
          "                                        list the book's faults and warnings\n"
          "  tessaly graph BOOK_DIR [-o FILE] [--format dot|svg|html]\n"
          "                                        draw the story map\n"
          "  tessaly names BOOK_DIR                print the title and the names the readers go by\n"
          "  tessaly play BOOK_DIR [--state FILE]  read the book in a terminal\n"
          "  tessaly preview BOOK_DIR [--port N] [--site DIR] [--poll]\n"
          "                                        serve the web reader with the book, compiled again on every save\n"
          "  tessaly render ...                    build one page headless and print it as JSON\n"
          "  tessaly ship BOOK_DIR -o OUT_DIR [--kit DIR] [--source DIR]\n"
          "                                        check the book and write its web and Windows packages\n"
          "  tessaly walk BOOK_DIR [--runs N] [--seed S] [--steps K] [--json] [--replay R]\n"
          "                                        play the book at random and report what was found\n"
          "  tessaly walk BOOK_DIR --readers [--runs N] [--seed S] [--fight PARAGRAPH:ITEM] [--json]\n"
          "                                        how three kinds of reader fare, to the first ending\n"
          "  tessaly --help                        show this help\n");
}

int main(int argc, char** argv) {
  // With no command argv[1] is not a name to compare, so this test must come before the first
  // strcmp.
  if (argc < 2) {
    fprintf(stderr, "tessaly: no command given (try tessaly --help)\n");
    return 2;
  }
  const char* command = argv[1];
  // Help that was asked for is a success: it goes to standard output with status 0, while the
  // error lines go to standard error with 2.
  if (strcmp(command, "--help") == 0 || strcmp(command, "-h") == 0 || strcmp(command, "help") == 0) {
    PrintUsage(stdout);
    return 0;
  }
  // Each command gets the arguments shifted by one, so its own name stands where a program's name
  // would. For `tessaly check book --json` argc falls from 4 to 3, argv[0] is "check" and argv[1]
  // is "book", which is why the commands read from argv[1] on.
  if (strcmp(command, "compile") == 0) return RunCompile(argc - 1, argv + 1);
  if (strcmp(command, "check") == 0) return RunCheck(argc - 1, argv + 1);
  if (strcmp(command, "graph") == 0) return RunGraph(argc - 1, argv + 1);
  if (strcmp(command, "names") == 0) return RunNames(argc - 1, argv + 1);
  if (strcmp(command, "play") == 0) return RunPlay(argc - 1, argv + 1);
  if (strcmp(command, "walk") == 0) return RunWalk(argc - 1, argv + 1);
  if (strcmp(command, "render") == 0) return RunRender(argc - 1, argv + 1);
  if (strcmp(command, "preview") == 0) return RunPreview(argc - 1, argv + 1);
#if defined(TSY_SHIP)
  // Compiled in only when TSY_SHIP is defined, like its header above; in other builds `ship` falls
  // through to the unknown-command error.
  if (strcmp(command, "ship") == 0) return RunShip(argc - 1, argv + 1);
#endif
  // Names must match exactly, case included, so "Check" ends up here.
  fprintf(stderr, "tessaly: unknown command '%s' (try tessaly --help)\n", command);
  return 2;
}
