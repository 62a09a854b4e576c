// `tessaly play`: reads the book page by page in a terminal, one command a
// line from standard input, and keeps the reader's place in the same
// 6,844-byte state file as the Windows reader (loaded and saved by the
// reader's own state-file code). A file that is not such a state file is
// refused and left as it is; saving writes a whole new image beside the
// file and then puts it in its place, so a failed save leaves the old bytes.
// Exit status: 0 quit, 1 the book has faults, 2 bad arguments, an
// unreadable folder or a state file that is refused or cannot be saved.
#include "tools/tessaly/PlayCommand.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "book/Limits.h"
#include "headless/HeadlessReader.h"
#include "script/Choices.h"
#include "shell/Choose.h"
#include "shell/CommandDispatch.h"
#include "shell/Navigation.h"
#include "shell/StateFile.h"
#include "shell/StateImage.h"
#include "tools/bookc/Windows1252.h"
#include "tools/tessaly/BookFolder.h"
#include "tools/tessaly/TerminalPage.h"

namespace {

const char kUsage[] = "tessaly play BOOK_DIR [--state FILE]";

const char kKeys[] =
    "keys: a number takes that choice; n Next, p Prev, b Return to the story;\n"
    "      R Restart, O Objective, C Credits, I Information, H Hints; ? these keys; q quit\n";

int Usage(const std::string& problem) {
  fprintf(stderr, "tessaly play: %s (usage: %s)\n", problem.c_str(), kUsage);
  return 2;
}

// The file's bytes into the state image: false with a reason when it is
// not a whole state file of this reader's version.
bool ReadStateFile(const std::string& path, bool& isNew, std::string& problem) {
  std::ifstream file(path, std::ios::binary);
  isNew = !file;
  if (isNew) {
    LoadState(0, true);
    return true;
  }
  std::ostringstream bytes;
  bytes << file.rdbuf();
  const std::string image = bytes.str();
  if (image.size() != static_cast<size_t>(Limits::StateFileSize)) {
    problem = path + " is not a state file of this reader: it has " + std::to_string(image.size()) +
              " bytes, a state file has " + std::to_string(Limits::StateFileSize);
    return false;
  }
  const uint32_t version = static_cast<uint8_t>(image[StateLayout::Version]) |
                           static_cast<uint8_t>(image[StateLayout::Version + 1]) << 8 |
                           static_cast<uint32_t>(static_cast<uint8_t>(image[StateLayout::Version + 2])) << 16 |
                           static_cast<uint32_t>(static_cast<uint8_t>(image[StateLayout::Version + 3])) << 24;
  if (version != Limits::StateFileVersion) {
    problem = path + " is not a state file of this reader: its version is " + std::to_string(version) + ", not " +
              std::to_string(Limits::StateFileVersion);
    return false;
  }
  memcpy(StateImage, image.data(), sizeof StateImage);
  LoadState(static_cast<uint32_t>(image.size()), false);
  return true;
}

bool WriteStateFile(const std::string& path) {
  SaveState();
  const std::string temporary = path + ".new";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(StateImage), sizeof StateImage);
    file.close();
    if (!file) {
      remove(temporary.c_str());
      return false;
    }
  }
  return rename(temporary.c_str(), path.c_str()) == 0;
}

int TerminalWidth() {
  struct winsize size;
  if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  const char* columns = getenv("COLUMNS");
  return columns != nullptr && atoi(columns) > 0 ? atoi(columns) : 80;
}

// The subjects of the book's pictures, from pictures.tsv (the fifth column).
std::vector<std::string> PictureSubjects(const SourceFile& pictures) {
  std::vector<std::string> subjects;
  std::istringstream lines(pictures.text);
  std::string line;
  bool header = true;
  while (std::getline(lines, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    if (header) {
      header = false;
      continue;
    }
    size_t at = 0;
    for (int column = 0; column < 4 && at != std::string::npos; ++column) at = line.find('\t', at) + 1;
    std::string subject = at == 0 || at > line.size() ? "" : line.substr(at);
    if (!subject.empty() && subject.back() == '\r') subject.pop_back();
    subjects.push_back(subject);
  }
  return subjects;
}

}  // namespace

int RunPlay(int argc, char** argv) {
  std::string bookDir, statePath;
  bool stateGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--state") {
      if (i + 1 >= argc) return Usage("--state needs a file");
      if (stateGiven) return Usage("--state is given twice");
      statePath = argv[++i];
      stateGiven = true;
    } else if (!argument.empty() && argument[0] == '-') {
      return Usage("unknown option " + argument);
    } else if (bookDir.empty()) {
      bookDir = argument;
    } else {
      return Usage("more than one book folder");
    }
  }
  if (bookDir.empty()) return Usage("no book folder");
  LoadedFolder folder;
  const int loaded = LoadFolder("play", bookDir, folder, stderr);
  if (loaded != 0) return loaded;
  // Without --state, the book's own state file in the current folder, as the reader keeps it.
  if (!stateGiven) statePath = folder.load.tables->book.info.stateFile;

  HeadlessPlatform platform;
  platform.client = {0, 0, 529, 681};
  StartHeadlessReader(platform, &folder.load.tables->book);
  PaintOnRepaint(platform);
  bool isNew = false;
  std::string problem;
  if (!ReadStateFile(statePath, isNew, problem)) {
    fprintf(stderr, "tessaly play: %s; it is left as it is\n", problem.c_str());
    return 2;
  }
  const std::vector<std::string> subjects = PictureSubjects(folder.source.pictures);
  const bool terminal = isatty(STDOUT_FILENO) != 0;
  printf("%s%s\n", Windows1252ToUtf8(folder.load.tables->model.info.title).c_str(),
         isNew ? "" : " (going on where you stopped)");
  printf("%s", kKeys);
  size_t soundsShown = 0;
  OpenPage(CurrentPage);
  for (;;) {
    const std::vector<std::string> sounds(platform.sounds.begin() + static_cast<long>(soundsShown),
                                          platform.sounds.end());
    soundsShown = platform.sounds.size();
    const TerminalPage page = RenderTerminalPage(platform, subjects, sounds, TerminalWidth(), terminal);
    for (size_t m = 0; m < platform.messages.size(); ++m) {
      printf("(engine message: %s)\n", Windows1252ToUtf8(platform.messages[m]).c_str());
    }
    platform.messages.clear();
    printf("\n-- page %d%s --\n%s\n", CurrentPage, InMainSection ? "" : ", a side page", page.text.c_str());
    if (platform.controls.size() > 4096) platform.controls.clear();
    if (!WriteStateFile(statePath)) {
      fprintf(stderr, "tessaly play: cannot save the state file %s\n", statePath.c_str());
      return 2;
    }
    std::string options;
    if (!page.choices.empty()) options += "1-" + std::to_string(page.choices.size()) + ", ";
    if (NextLink.kind != NoLink) options += "n, ";
    if (PrevLink.kind != NoLink) options += "p, ";
    if (!InMainSection) options += "b, ";
    std::string line;
    for (;;) {
      printf("%smenu R O C I H, q > ", options.c_str());
      fflush(stdout);
      if (!std::getline(std::cin, line)) {
        printf("\n");
        return 0;
      }
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
      if (line == "q") return 0;
      if (line == "?") {
        printf("%s", kKeys);
        continue;
      }
      const uint16_t menu = line == "R"   ? CommandId::Restart
                            : line == "O" ? CommandId::Objective
                            : line == "C" ? CommandId::Credits
                            : line == "I" ? CommandId::Information
                            : line == "H" ? CommandId::Hints
                            : line == "n" ? CommandId::Next
                            : line == "p" ? CommandId::Prev
                            : line == "b" ? CommandId::Return
                                          : 0;
      if (menu != 0) {
        OnCommand(menu, 0);
      } else {
        char* end = nullptr;
        const long n = strtol(line.c_str(), &end, 10);
        if (line.empty() || *end != '\0' || n < 1 || n > static_cast<long>(page.choices.size())) {
          printf("(not a key here; ? shows the keys)\n");
          continue;
        }
        const TerminalChoice& choice = page.choices[static_cast<size_t>(n - 1)];
        std::string typed;
        if (choice.answer) {
          printf("your answer > ");
          fflush(stdout);
          if (!std::getline(std::cin, typed)) return 0;
          std::string text, bad;
          if (!Utf8ToWindows1252(typed, text, bad)) text.clear();
          typed = text.substr(0, Limits::TypedAnswerSize - 1);
        }
        ChooseControl(choice.control, typed.c_str());
      }
      break;
    }
  }
}
