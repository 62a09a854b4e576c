// The names a book goes by: made from its title when book.ini leaves them
// out, taken as given otherwise, and held to what a file name, a window
// class and a package name may be.
#include <gtest/gtest.h>

#include <string>

#include "tools/bookc/BookCompiler.h"
#include "tools/bookc/BookNames.h"

namespace {

// Tests title-made names directly through NamesFromTitle, and the keys of book.ini through
// ReadIni, which reads an ini text held in memory. The cases append keys to BaseIni, which is
// sound by itself, so a fault or a changed name comes from what the case added. ReadIni joins the
// formatted faults into one string, and comparing it whole makes an extra fault fail a case just
// as a missing one does. Each call builds its own source, so the cases do not depend on their
// order.
const char* const BaseIni =
    "title = Test\ncopyright = Tests Ltd\nlanguage = English\nauthor = A. Tester\n"
    "opening_picture = 0\nextra_credits = \" \"\nbook_picture = 1\nweb_site = www.example.org\n"
    "contact = c@example.org\nsupport = s@example.org\n";  // 10 lines: an added key stands on line 11

struct Read {
  std::string faults;
  BookNames names;
};

// Only the ini file is filled in. The names are copied even when there are faults, so a caller
// must check faults before relying on them.
Read ReadIni(const std::string& ini) {
  BookSource source = EmptyBookSource();
  source.ini = {"book.ini", ini, true};
  InfoSource info;
  Read read;
  for (const BookFault& fault : ReadBookInformation(source, info)) {
    read.faults += (read.faults.empty() ? "" : "\n") + FormatFault(fault);
  }
  read.names = info.names;
  return read;
}

TEST(BookNames, AreMadeFromTheTitle) {
  struct Case {
    std::string title;  // Windows-1252
    std::string windowClass, programName;
  };
  const std::string longWord(70, 'w');
  // The class is "TSY7" and the title's words joined by '_'; the program name runs the words
  // together with capitals. For the 70-letter word, 4 + 56 letters and ".dat" make 64. With 55
  // letters and " b c", the class would be cut at 60 just after a '_', which is dropped to leave
  // 59, while the program name keeps all 57 characters.
  const Case cases[] = {
      {"The Lamplighter's Round", "TSY7The_Lamplighters_Round", "TheLamplightersRound"},
      {"the glass harbour", "TSY7the_glass_harbour", "TheGlassHarbour"},
      // A typographic apostrophe joins too; other letters part words.
      {"Caf\xE9 at 9 o\x92"
       "clock",
       "TSY7Caf_at_9_oclock", "CafAt9Oclock"},
      {"  -- Dark! --  ", "TSY7Dark", "Dark"},
      // Cut to the bound: the class leaves room for ".dat" in the state file.
      {longWord, "TSY7" + longWord.substr(0, 56), "W" + longWord.substr(0, 63)},
      // No separator is left at a cut.
      {std::string(55, 'a') + " b c", "TSY7" + std::string(55, 'a'), "A" + std::string(54, 'a') + "BC"},
  };
  for (const Case& c : cases) {
    const BookNames names = NamesFromTitle(c.title);
    EXPECT_EQ(names.windowClass, c.windowClass) << c.title;
    EXPECT_EQ(names.stateFile, c.windowClass + ".dat") << c.title;
    EXPECT_EQ(names.programName, c.programName) << c.title;
    EXPECT_EQ(names.packageName, c.programName) << c.title;
    EXPECT_EQ(names.webStorageKey, c.windowClass + ".dat") << c.title;
    EXPECT_EQ(names.webLockKey, c.windowClass) << c.title;
  }
}

// The state file and the lock key follow the window class, the storage key follows the state file,
// and the package follows the program name. So giving only state_file = reading.sav changes the
// storage key too, but leaves the lock key at TSY7Test.
TEST(BookNames, ANameLeftOutFollowsTheOneItIsMadeFrom) {
  struct Case {
    std::string added;
    BookNames names;
  };
  const Case cases[] = {
      {"", {"TSY7Test", "TSY7Test.dat", "Test", "Test", "TSY7Test.dat", "TSY7Test"}},
      {"window_class = Lamp\nprogram_name = Lamps\n", {"Lamp", "Lamp.dat", "Lamps", "Lamps", "Lamp.dat", "Lamp"}},
      {"state_file = reading.sav\npackage_name = Lamps-Book\n",
       {"TSY7Test", "reading.sav", "Test", "Lamps-Book", "reading.sav", "TSY7Test"}},
      {"window_class = A\nstate_file = b.dat\nprogram_name = C\npackage_name = D\nweb_storage_key = e.dat\n"
       "web_lock_key = F\n",
       {"A", "b.dat", "C", "D", "e.dat", "F"}},
  };
  for (const Case& c : cases) {
    const Read read = ReadIni(BaseIni + c.added);
    EXPECT_EQ(read.faults, "") << c.added;
    const BookNames& n = read.names;
    // Joining the six names into one string makes a failure show them all together.
    EXPECT_EQ(n.windowClass + " " + n.stateFile + " " + n.programName + " " + n.packageName + " " + n.webStorageKey +
                  " " + n.webLockKey,
              c.names.windowClass + " " + c.names.stateFile + " " + c.names.programName + " " + c.names.packageName +
                  " " + c.names.webStorageKey + " " + c.names.webLockKey)
        << c.added;
  }
}

// The rules are built up from classRule, as the messages for program and file names repeat it and
// add to it.
TEST(BookNames, FaultsNameTheRuleBroken) {
  const std::string classRule = "must be 1 to 64 of A-Z, a-z, 0-9, _, -";
  const std::string programRule = classRule + ", beginning with a letter or digit";
  const std::string fileRule = classRule + " and ., beginning with a letter or digit and not ending in .";
  struct Case {
    std::string ini;
    std::string faults;
  };
  const Case cases[] = {
      {std::string(BaseIni) + "window_class = \"Two Words\"\n", "book.ini:11: window_class 'Two Words' " + classRule},
      {std::string(BaseIni) + "web_lock_key = lock/key\n", "book.ini:11: web_lock_key 'lock/key' " + classRule},
      {std::string(BaseIni) + "window_class = " + std::string(64, 'c') + "\nstate_file = s.dat\n", ""},
      {std::string(BaseIni) + "window_class = " + std::string(65, 'c') + "\nstate_file = s.dat\n",
       "book.ini:11: window_class '" + std::string(65, 'c') + "' " + classRule},
      // A state file made from a given class of 61 or more letters is too long.
      {std::string(BaseIni) + "window_class = " + std::string(61, 'c') + "\nweb_storage_key = s.dat\n",
       "book.ini:1: state_file '" + std::string(61, 'c') + ".dat' (book.ini does not give it) " + fileRule},
      {std::string(BaseIni) + "program_name = -Book\n", "book.ini:11: program_name '-Book' " + programRule},
      {std::string(BaseIni) + "program_name = Book\npackage_name = Book.zip\n",
       "book.ini:12: package_name 'Book.zip' " + programRule},
      {std::string(BaseIni) + "program_name = con\npackage_name = Book\n",
       "book.ini:11: program_name 'con' names a Windows device"},
      {std::string(BaseIni) + "state_file = COM1.dat\n", "book.ini:11: state_file 'COM1.dat' names a Windows device"},
      {std::string(BaseIni) + "state_file = COM10.dat\n", ""},
      {std::string(BaseIni) + "state_file = .reading\n", "book.ini:11: state_file '.reading' " + fileRule},
      {std::string(BaseIni) + "state_file = reading.\n", "book.ini:11: state_file 'reading.' " + fileRule},
      {std::string(BaseIni) + "web_storage_key = \"\"\n", "book.ini:11: web_storage_key '' " + fileRule},
      {std::string(BaseIni) + "window_class = \"\"\n", "book.ini:11: window_class '' " + classRule},
      {std::string(BaseIni) + "state_file = a.dat\nstate_file = b.dat\n",
       "book.ini:12: key 'state_file' is repeated (first on line 11)"},
      // A title with no word of A-Z, a-z or 0-9 makes no names: one fault asks for the two the others follow.
      {"title = \xC3\xA9\xC3\xA9\n" + std::string(BaseIni).substr(13),
       "book.ini:1: the title has no letters or digits (A-Z, a-z, 0-9) to make the book's names from: give "
       "window_class and program_name"},
      {"title = \xC3\xA9\xC3\xA9\n" + std::string(BaseIni).substr(13) + "window_class = E\nprogram_name = E\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadIni(c.ini).faults, c.faults) << c.ini;
}

}  // namespace
