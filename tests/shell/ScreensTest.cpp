// The reader's own screens: their exact display lists and controls.
#include <gtest/gtest.h>

#include "page/Controls.h"
#include "page/Geometry.h"
#include "shell/Navigation.h"
#include "shell/PageBuild.h"
#include "shell/Screens.h"
#include "shell/StateImage.h"
#include "tests/shell/ShellTest.h"

namespace {

// Builds the reader's screens by calling ShowScreen directly, with no command or timer involved,
// and compares the full display list, so a change in wording, order or alignment fails a test.
// Besides the list, a screen leaves results in shared globals: the links behind the arrows, the
// button table, CurrentScreen and InMainSection. The introduction is not a screen mode but the
// content of page 7 when the book marks it special, so it is reached through StartOnPage.
class ScreensTest : public ShellTest {
 protected:
  // The flag is set beforehand so that a test can tell whether the screen itself clears it: the
  // about screen does, the instructions do not.
  std::string Show(ScreenMode mode) {
    InMainSection = 1;
    ShowScreen(mode);
    return Dump();
  }
};

TEST_F(ScreensTest, OpeningScreensShowThePicturesAndTitle) {
  EXPECT_EQ(Show(PresentsScreen),
            "AlignCenter | ParagraphBreak | Picture 1100 | ParagraphBreak | AlignCenter | Text \"Presents\" | "
            "LineBreak | AlignLeft");
  // The second list holds nothing of the first, so a screen starts from an empty list even when
  // another was shown just before.
  EXPECT_EQ(Show(TitleScreen),
            "AlignCenter | Picture 1864 | LineBreak | BoldOn | Text \"The Glass Harbour\" | BoldOff | LineBreak | "
            "AlignLeft");
}

TEST_F(ScreensTest, CreditsListTheBookPeopleAndOfferInstructions) {
  EXPECT_EQ(Show(CreditsScreen),
            "AlignCenter | BoldOn | Text \"The Glass Harbour\" | LineBreak | Text \"1.0\" | BoldOff | LineBreak | "
            "AlignLeft | Text \" author: A. Tester\" | LineBreak | Text \" contact: contact@example.org\" | "
            "LineBreak | Text \" support: support@example.org\" | LineBreak | Text \"copyright: The Test family\" | "
            "LineBreak | Text \" \" | LineBreak | Button 0");
  // This has to stop the test on failure, since the next lines read controls[0].
  ASSERT_EQ(fake.controls.size(), 1u);
  EXPECT_EQ(fake.controls[0].label, "INSTRUCTIONS");
  EXPECT_EQ(fake.controls[0].id, 513);
  EXPECT_EQ(CurrentScreen, PageView);
  EXPECT_EQ(NextLink.kind, ParagraphLink);
  // Paragraph 1 is page 2, where the story begins.
  EXPECT_EQ(NextLink.value, 1);
  EXPECT_EQ(PrevLink.kind, ScreenLink);
  // The value is a screen number here, not a paragraph; the kind decides how it is read.
  EXPECT_EQ(PrevLink.value, TitleScreen);
  EXPECT_FALSE(fake.iconReturn);
  EXPECT_TRUE(fake.iconNext);
  EXPECT_TRUE(fake.iconPrev);
}

// The inline pictures follow the order of the explanations, not of their numbers: 1112, 1107,
// 1108, 1110, 1111, 1109.
TEST_F(ScreensTest, InstructionsExplainEachIconBarBitmap) {
  EXPECT_EQ(
      Show(InstructionsScreen),
      "Text \"The buttons below the Horizontal line at the bottom of the screen have the following actions. \" | "
      "LineBreak | LineBreak | Picture 1112 inline | Text \"Displays this screen\" | LineBreak | "
      "Picture 1107 inline | Text \"Goes to the RESTART screen. \" | LineBreak | LineBreak | "
      "Text \"The RESTART screen enables the reader to go back to an earlier screen. \" | LineBreak | LineBreak | "
      "Picture 1108 inline | Text \"Goes to the Information Screen.\" | LineBreak | LineBreak | "
      "Picture 1110 inline | Text \"Goes to the previous Screen.\" | LineBreak | "
      "Picture 1111 inline | Text \"Goes to the next Screen.\" | LineBreak | "
      "Picture 1109 inline | Text \"Returns to the screen in the main section.\" | LineBreak | LineBreak | "
      "Text \"The above three buttons only appear if the function is available.\" | LineBreak | LineBreak | "
      "Text \"Further information can be found on the hints page selected from the menu.\"");
  EXPECT_EQ(CurrentScreen, PageView);
  EXPECT_TRUE(InMainSection);  // the command that opens it clears the flag, not the screen
}

TEST_F(ScreensTest, AboutEndsWithOneVersionLineAndOffersReturn) {
  // The faked system version ends up in the code on the last line: 5 and 1 give "O 5.1".
  fake.versionMajor = 5;
  fake.versionMinor = 1;
  EXPECT_EQ(Show(AboutScreen),
            "AlignCenter | Picture 1100 | LineBreak | BoldOn | Text \"www.example.org\" | LineBreak | Text \"1.0\" | "
            "BoldOff | LineBreak | AlignLeft | LineBreak | Text \"For more information (FAQs) please visit our web "
            "site. If you have a query about \"The Glass Harbour\" email support@example.org giving the title and "
            "the following alphanumerical code\" | LineBreak | LineBreak | LineBreak | "
            "Text \"A 2.9.4; B 203; C 3.56; O 5.1; P 1.10\"");
  EXPECT_FALSE(InMainSection);
  EXPECT_TRUE(fake.iconReturn);
}

TEST_F(ScreensTest, SoundsShowsTheSettingInACheckBoxAndAnOkButton) {
  for (int sound : {1, 0}) {
    // The screen raises LineHeight from 16 to 20. A fresh fixture brings it back to 16, so the
    // second round also ends at 20 and not higher.
    SetUp();
    // SoundEnabled() gives a reference, so this assignment changes the setting that the check box
    // is built from.
    SoundEnabled() = static_cast<uint8_t>(sound);
    EXPECT_EQ(Show(SoundsScreen),
              "LineBreak | LineBreak | LineBreak | AlignCenter | Button 0 | LineBreak | LineBreak | LineBreak | "
              "LineBreak | LineBreak | LineBreak | Button 1 | LineBreak | AlignLeft");
    ASSERT_EQ(fake.controls.size(), 2u);
    const FakeControl& box = fake.controls[0];
    EXPECT_EQ(box.type, "check");
    EXPECT_EQ(box.label, "Sound");
    EXPECT_EQ(box.id, 518);
    EXPECT_EQ(box.w, 14 * 7);
    EXPECT_EQ(box.h, 20);  // the line height raised by 4
    EXPECT_TRUE(box.visible);
    EXPECT_EQ(box.checked, sound == 1);
    EXPECT_EQ(LineHeight, 20);
    // The button table repeats the size of the control, 14 * 7 = 98 by 20.
    EXPECT_EQ(Buttons[0].width, 98);
    EXPECT_EQ(Buttons[0].height, 20);
    EXPECT_EQ(Buttons[0].bitmap, 0u);
    EXPECT_EQ(fake.controls[1].label, "Ok");
    EXPECT_EQ(fake.controls[1].id, 519);
    EXPECT_EQ(fake.controls[1].y, 21);  // below the box: LineTop moved by its height + 1
    // The index points into the button table and is how the check box is found again later; -1
    // stands for no check box.
    EXPECT_EQ(SoundsCheckBoxIndex, 0);
    EXPECT_EQ(ButtonCount, 2);
    EXPECT_TRUE(SoundsScreenShown);
  }
}

TEST_F(ScreensTest, SoundsWithoutItsCheckBoxClosesTheProgram) {
  fake.failControls = true;
  // The list stops where the check box would have come: the failure ends the build, and the Ok
  // button is not added.
  EXPECT_EQ(Show(SoundsScreen), "LineBreak | LineBreak | LineBreak | AlignCenter");
  ASSERT_EQ(fake.boxes.size(), 1u);
  EXPECT_EQ(fake.boxes[0], "No Memory|Could not create button");
  EXPECT_EQ(fake.calls, std::vector<std::string>{"post close"});
  // A control that could not be created takes no entry in the button table, and the index keeps
  // the -1 from SetUp.
  EXPECT_EQ(ButtonCount, 0);
  EXPECT_EQ(SoundsCheckBoxIndex, -1);
  EXPECT_FALSE(SoundsScreenShown);
}

// The book compiler keeps each text of the book information to
// Limits::BookInfoTextChars: at that length every screen still holds all of it.
TEST_F(ScreensTest, BookInformationAtItsLongestFitsEveryScreen) {
  book.SetSpecial(7);
  book.Use();
  // The long texts go into a copy, so the fixture's book keeps its own. The copy's fields point
  // into the string below, which must live as long as this book is in use.
  Book longest = *TheBook;
  const std::string text(Limits::BookInfoTextChars, 'x');
  for (const char** field :
       {&longest.info.title, &longest.info.copyright, &longest.info.author, &longest.info.extraCredits,
        &longest.info.webSite, &longest.info.contact, &longest.info.support}) {
    *field = text.c_str();
  }
  UseBook(&longest);
  for (ScreenMode mode : {TitleScreen, CreditsScreen, AboutScreen}) {
    fake.messages.clear();
    const std::string dump = Show(mode);
    // The message after the check is evaluated only on failure, when the list has at least one
    // entry to read.
    EXPECT_TRUE(fake.messages.empty()) << mode << ": " << fake.messages[0];
    // Finding the whole string in one piece shows that it was not cut short.
    EXPECT_NE(dump.find(text), std::string::npos) << mode;
  }
  fake.messages.clear();
  StartOnPage(7);
  EXPECT_TRUE(fake.messages.empty());
  EXPECT_NE(Dump().find(text), std::string::npos);
  // The fixture's book must be back in use before the local book and its text go out of scope.
  book.Use();
}

TEST_F(ScreensTest, IntroductionOnASpecialPageSeven) {
  book.SetSpecial(7);
  book.Use();
  StartOnPage(7);
  // A font change ends a text entry, so one bold letter splits the word into three. This shared
  // piece starts inside one entry and stops before the next, which is why the strings around it
  // look unbalanced.
  const std::string family = "Te\" | BoldOn | Text \"s\" | BoldOff | ";
  EXPECT_EQ(Dump(),
            "AlignLeft | Text \"The idea of an " + family +
                "Text \"saly  is that you decide how the story ends by the choices you make along the way.  You can "
                "run the story as many times as you like to try out different scenarios.\" | ParagraphBreak | "
                "Text \"You interact with the " +
                family +
                "Text \"saly by using your stylus to select boxes on the screen containing a word (or words) or by "
                "pressing arrows in the icon bar at the bottom of the screen.  To understand what these arrows mean, "
                "tap the help icon '?' in the bottom left hand corner of your screen.\" | ParagraphBreak | "
                "Text \"You may also collect items during the story which you can check any time by selecting "
                "inventory from the menu or the 'i' on the icon bar.  The inventory page lists all your items and "
                "tells you their status where they have one.  If you select an item from the list you will see "
                "further details about the item and you may be able to make changes.  This can be an important way "
                "of finding  clues to help you along, so remember to keep checking the inventory.\" | ParagraphBreak | "
                "Text \"Some " +
                family +
                "Text \"salys may contain a random element at some points.  This means that even when you make "
                "identical choices the story may not go exactly the same way each time - just to make it more "
                "exciting for you!\" | ParagraphBreak | "
                "Text \"If you get totally stuck, you can always e-mail us at  support@example.org\" | ParagraphBreak");
}

}  // namespace
