// `tessaly play`: reads the book page by page in a terminal, one command a
// line from standard input, and keeps the reader's place in the same
// 6,844-byte state file as the Windows reader (loaded and saved by the
// reader's own state-file code). A file that is not such a state file is
// refused and left as it is, and so is a link, a directory or a file that
// cannot be read; saving writes a whole new image beside the file and then
// puts it in its place, so a failed save leaves the old bytes. A lock file
// beside the state file keeps a second session off the same file.
// Exit status: 0 quit, 1 the book has faults, 2 bad arguments, an
// unreadable folder or a state file that is refused or cannot be saved.
#include "tools/tessaly/PlayCommand.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "book/Limits.h"
#include "headless/HeadlessInput.h"
#include "headless/HeadlessReader.h"
#include "script/Choices.h"
#include "shell/Navigation.h"
#include "shell/StateFile.h"
#include "shell/StateImage.h"
#include "tools/bookc/Windows1252.h"
#include "tools/common/SafeFile.h"
#include "tools/tessaly/Arguments.h"
#include "tools/tessaly/BookFolder.h"
#include "tools/tessaly/TerminalPage.h"

namespace {

const char kUsage[] = "usage: tessaly play BOOK_DIR [--state FILE]";
// Enough to tell the size of anything that might be taken for a state file.
constexpr size_t kReadLimit = 1 << 20;

const char kKeys[] =
    "keys: a number takes that choice; n Next, p Prev, b Return to the story;\n"
    "      R Restart, O Objective, C Credits, I Information, H Hints; ? these keys; q quit\n";

// The file's bytes into the state image: false with a reason when it is
// not a plain file holding a whole state file of this reader's version, or
// cannot be read. Nothing at that name is a new reader.
bool ReadStateFile(const std::string& path, bool& isNew, std::string& problem) {
  std::string image, why;
  const ReadOutcome outcome = ReadPlainFile(path, kReadLimit, image, why);
  isNew = outcome == ReadOutcome::Absent;
  if (isNew) {
    LoadState(0, true);
    return true;
  }
  if (outcome == ReadOutcome::NotPlain) {
    problem = path + " is not a state file of this reader: it is " + why;
    return false;
  }
  if (outcome == ReadOutcome::Unreadable) {
    problem = path + " cannot be read (" + why + ")";
    return false;
  }
  if (image.size() != static_cast<size_t>(Limits::StateFileSize)) {
    problem = path + " is not a state file of this reader: it has " + (image.size() > kReadLimit ? "more than " : "") +
              std::to_string(image.size() > kReadLimit ? kReadLimit : image.size()) + " bytes, a state file has " +
              std::to_string(Limits::StateFileSize);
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

bool WriteStateFile(const std::string& path, std::string& problem) {
  SaveState();
  return ReplaceFile(path, StateImage, sizeof StateImage, problem);
}

// One session per state file: the second would save over the first's reading.
bool LockStateFile(const std::string& statePath) {
  std::string problem;
  const std::string lock = statePath + ".lock";
  const LockOutcome outcome = TakeLock(lock, problem);
  if (outcome == LockOutcome::Taken) return true;
  if (outcome == LockOutcome::Held) {
    fprintf(stderr, "tessaly play: %s is open in another tessaly play; end that one first\n", statePath.c_str());
  } else {
    fprintf(stderr, "tessaly play: cannot take the lock file %s (%s)\n", lock.c_str(), problem.c_str());
  }
  return false;
}

struct LockHeld {
  ~LockHeld() { ReleaseLock(); }
};

// Asks the terminal first, then the COLUMNS variable, then settles for 80. Output sent to a pipe
// or file skips the first step. A COLUMNS that is not a positive number also ends at 80, since
// atoi gives 0 for text.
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
    // The first line that is not blank holds the column names and is no picture.
    if (header) {
      header = false;
      continue;
    }
    size_t at = 0;
    // Each step moves just past the next tab. In a row of a, b, c, d, e parted by tabs, the
    // position goes 2, 4, 6, 8, and the text from 8 on is "e".
    for (int column = 0; column < 4 && at != std::string::npos; ++column) at = line.find('\t', at) + 1;
    std::string subject = at == 0 || at > line.size() ? "" : line.substr(at);
    if (!subject.empty() && subject.back() == '\r') subject.pop_back();
    // An empty subject is pushed as well, because the page looks subjects up by index and a
    // skipped row would shift the later ones.
    subjects.push_back(subject);
  }
  return subjects;
}

}  // namespace

int RunPlay(int argc, char** argv) {
  std::string bookDir, statePath;
  const std::string refused = Arguments().Folder(&bookDir).Text("--state", "a file", &statePath).Read(argc, argv);
  if (!refused.empty()) return ArgumentsRefused("play", refused, kUsage, kUsage);
  const bool stateGiven = !statePath.empty();
  LoadedFolder folder;
  const int loaded = LoadFolder("play", bookDir, folder, stderr);
  if (loaded != 0) return loaded;
  // Without --state, the book's own state file in the current folder, as the reader keeps it.
  if (!stateGiven) statePath = folder.load.tables->book.info.stateFile;

  HeadlessPlatform platform;
  platform.client = {0, 0, 529, 681};
  StartHeadlessReader(platform, &folder.load.tables->book);
  PaintOnRepaint(platform);
  if (!LockStateFile(statePath)) return 2;
  const LockHeld held;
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
    if (!WriteStateFile(statePath, problem)) {
      fprintf(stderr, "tessaly play: cannot save the state file %s (%s)\n", statePath.c_str(), problem.c_str());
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
                                          : 0;
      const uint16_t icon = line == "n"   ? CommandId::Next
                            : line == "p" ? CommandId::Prev
                            : line == "b" ? CommandId::Return
                                          : 0;
      if (menu != 0) {
        ChooseMenuItem(menu);
      } else if (icon != 0) {
        if (PressIconButton(platform, icon) != InputResult::Sent) {
          printf("(not a key here; ? shows the keys)\n");
          continue;
        }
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
          SubmitAnswer(platform, choice.control, text.c_str());  // the box keeps what fits its limit
        } else {
          ClickControl(choice.control);
        }
      }
      break;
    }
  }
}
