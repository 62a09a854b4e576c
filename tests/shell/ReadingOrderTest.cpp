// The page in reading order: the display list walked into the items a
// screen reader reads, and each item in words.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "page/Controls.h"
#include "page/DisplayList.h"
#include "platform/ResourceIds.h"
#include "shell/ReadingOrder.h"
#include "tests/fakes/EngineTest.h"

namespace {

// Builds display lists, by hand through the Append and Add functions or from markup, and compares
// the reading items collected from them with the expected words. Read() joins the two steps:
// CollectReadingOrder() splits the list into items of a kind, then ReadingItemWords() writes one
// item's words into a buffer the caller supplies. The display list and the page's controls are
// global, so the table of cases clears both before each build. The last test needs no page, as it
// looks up words by command id.
class ReadingOrderTest : public EngineTest {
 protected:
  // Each item as "kind:words".
  static std::vector<std::string> Read() {
    // This object is kept between calls, so each collection must set the count afresh; the loop
    // stops there and never reads older items.
    static ReadingOrder order;
    CollectReadingOrder(order);
    std::vector<std::string> out;
    for (int16_t i = 0; i < order.count; ++i) {
      // Indexed by the numeric value of the kind, so the names must stay in the order of that
      // enumeration, and a new kind needs an entry here.
      static const char* const Kinds[] = {"text", "heading", "picture", "answer", "button"};
      char words[300];
      ReadingItemWords(order.items[i], words, sizeof words);
      out.push_back(std::string(Kinds[static_cast<int>(order.items[i].kind)]) + ":" + words);
    }
    return out;
  }
};

struct ReadingCase {
  const char* name;
  // Run only after the lists have been cleared, not when the table is made.
  std::function<void()> build;
  std::vector<std::string> expected;
};

TEST_F(ReadingOrderTest, ItemsComeInTheOrderOfThePage) {
  const ReadingCase cases[] = {
      {"an empty page", [] {}, {}},
      {"a line of text is one item across bold and alignment changes",
       [] {
         AppendText("The gate ");
         AppendBoldOn();
         AppendText("creaks");
         AppendBoldOff();
         AppendAlignment(1);
         // The two blanks in front become one and the blank at the end is trimmed, giving "creaks
         // open."
         AppendText("  open. ");
       },
       {"text:The gate creaks open."}},
      {"line and paragraph breaks end a line; a line of blanks is left out",
       [] {
         AppendText("One.");
         AppendLineBreak();
         AppendText("   ");
         AppendParagraphBreak();
         AppendText("Two.");
         // A break at the end of the page adds no empty item.
         AppendParagraphBreak();
       },
       {"text:One.", "text:Two."}},
      {"a tab reads as a blank",
       [] {
         AppendText("Gold");
         AppendTab();
         AppendText("12");
       },
       {"text:Gold 12"}},
      {"headings, pictures and controls at their places in the text",
       [] {
         AppendHeading("The ");
         // Neighbouring heading entries join into one item, while a change of kind starts a new
         // one even without a break.
         AppendHeading("Gate");
         AppendText("Say the word: ");
         AddAnswerBox(10);
         AppendText(" or ");
         AddChoiceButton("Run away");
         AppendPicture(2, 0);
         // A picture button takes the words of its picture but is read as a button.
         AddChoicePictureButton(3);
         AppendText("Back");
       },
       {"heading:The Gate", "text:Say the word:", "answer:", "text:or", "button:Run away", "picture:a lantern",
        "button:a glass pane", "text:Back"}},
      {"icon-bar faces read as their buttons' words; a bitmap of no picture reads as nothing",
       [] {
         AppendBitmap(BitmapId::Help);
         // The greyed face reads the same as the normal one.
         AppendBitmap(BitmapId::PrevGreyed);
         AppendBitmap(999);
       },
       {"picture:Help", "picture:Previous", "picture:"}},
  };
  for (const ReadingCase& c : cases) {
    ResetDisplayList();
    DestroyPageControls();
    c.build();
    EXPECT_EQ(Read(), c.expected) << c.name;
  }
}

TEST_F(ReadingOrderTest, APageFromMarkupReadsInOrder) {
  // A command flushes the words before it, so the last words go out when the choice begins and no
  // closing command is needed.
  Tokenize("Down the hill <B> fast you go. <M \"Go on\" 41> <V 2>");
  EXPECT_EQ(Read(), (std::vector<std::string>{"text:Down the hill fast you go.", "button:Go on", "picture:a lantern"}))
      << Dump();
}

TEST_F(ReadingOrderTest, TheHeadingIsTheFirstHeadingWithWords) {
  char words[40];
  EXPECT_EQ(PageHeadingWords(words, sizeof words), 0);
  EXPECT_STREQ(words, "");
  AppendText("Before");
  AppendHeading(" ");
  // Without this break the blank heading would join the next one instead of being passed over as a
  // heading without words.
  AppendLineBreak();
  AppendHeading(" The  Watch ");
  AppendLineBreak();
  AppendHeading("Later");
  // Trimmed and with its double blank reduced to one, the heading has 3 + 1 + 5 = 9 characters;
  // the terminator is not counted.
  EXPECT_EQ(PageHeadingWords(words, sizeof words), 9);
  EXPECT_STREQ(words, "The Watch");
}

TEST_F(ReadingOrderTest, WordsAreCutToTheBuffer) {
  AppendText("The gate creaks");
  ReadingOrder order;
  CollectReadingOrder(order);
  ASSERT_EQ(order.count, 1);
  char words[6] = "xxxxx";
  const int32_t length = ReadingItemWords(order.items[0], words, sizeof words);
  // Six bytes hold five characters and the terminator. The result is the length written, not the
  // 15 characters of the full text.
  EXPECT_EQ(length, 5);
  EXPECT_STREQ(words, "The g");
}

TEST_F(ReadingOrderTest, IconBarButtonsInWords) {
  const std::pair<uint16_t, const char*> names[] = {
      {CommandId::Help, "Help"},     {CommandId::Restart, "Restart"}, {CommandId::Information, "Information"},
      {CommandId::Return, "Return"}, {CommandId::Prev, "Previous"},   {CommandId::Next, "Next"},
  };
  for (const auto& name : names) EXPECT_STREQ(IconBarWords(name.first), name.second) << name.first;
  // Ids that are not on the icon bar give a null pointer, so a caller has to test the result
  // before using it as a string.
  EXPECT_EQ(IconBarWords(CommandId::SoundsOk), nullptr);
  EXPECT_EQ(IconBarWords(CommandId::FirstChoice), nullptr);
}

}  // namespace
