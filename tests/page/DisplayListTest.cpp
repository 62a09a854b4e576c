// Display-list appends, merging, the text pool and the engine message box.
#include <gtest/gtest.h>

#include <string>

#include "page/DisplayList.h"
#include "tests/fakes/EngineTest.h"

namespace {

// Appends entries and checks the list through Dump, the pool through PagePoolUsed and the reports
// through the fake's message log. ResetDisplayList starts a new page within a test, emptying the
// list and making a full pool usable again.
class DisplayListTest : public EngineTest {};

TEST_F(DisplayListTest, ConsecutiveTextOfOneKindMerges) {
  AppendText("a ");
  AppendText("b ");
  EXPECT_EQ(Dump(), "Text \"a b \"");
  // The second text overwrites the first one's terminator: 4 characters plus one terminator, where
  // two separate strings would take 6 bytes.
  EXPECT_EQ(PagePoolUsed, 5);

  ResetDisplayList();
  AppendText("x");
  AppendLineBreak();
  AppendText("y");
  AppendHeading("H");
  AppendHeading("I");
  AppendText("z");
  // Only neighbours of the same kind merge, so "y" and "z" stay apart with the heading between
  // them.
  EXPECT_EQ(Dump(), "Text \"x\" | LineBreak | Text \"y\" | Heading \"HI\" | Text \"z\"");

  ResetDisplayList();
  AppendText("");
  EXPECT_EQ(Dump(), "Text \"\"");
  EXPECT_EQ(PagePoolUsed, 1);
}

TEST_F(DisplayListTest, PicturesStoreResourceIdsAndAlignmentsTheirCodes) {
  AppendPicture(0, 0);
  AppendBitmap(1107);
  AppendPicture(99, 1);  // outside the picture table: nothing
  AppendAlignment(1);
  AppendAlignment(3);  // not an alignment: nothing
  AppendBoldOn();
  AppendBoldOff();
  AppendTab();
  AppendParagraphBreak();
  EXPECT_EQ(Dump(), "Picture 1100 | Picture 1107 inline | AlignCenter | BoldOn | BoldOff | Tab | ParagraphBreak");
  EXPECT_EQ(DisplayList[2].kind, 3);
}

TEST_F(DisplayListTest, AFullPoolReportsEveryLaterTextAndNeverOverflows) {
  const std::string big(3500, 'p');
  AppendText(big.c_str());
  AppendLineBreak();
  AppendText(big.c_str());  // 3501 + 3500 would pass 6820
  // One more byte would still fit, yet this is refused: once the pool has overflowed, text is
  // turned away until the reset.
  AppendHeading("");
  EXPECT_EQ(fake.messages, (std::vector<std::string>{"Page buffer Overflow", "Page buffer Overflow"}));
  EXPECT_EQ(DisplayCount, 2);
  ResetDisplayList();
  AppendText("fresh");
  EXPECT_EQ(Dump(), "Text \"fresh\"");
  EXPECT_EQ(fake.messages.size(), 2u);
}

TEST_F(DisplayListTest, AFullListDropsEntriesAndSaysSoOnce) {
  for (int i = 0; i < 450; ++i) AppendLineBreak();
  // Text needs a list entry too, so it is dropped like the 50 surplus breaks, without a second
  // message.
  AppendText("merges nowhere");
  EXPECT_EQ(DisplayCount, 400);
  EXPECT_EQ(fake.messages, (std::vector<std::string>{"Display list overflow"}));
}

TEST_F(DisplayListTest, EngineMessagesAreCutTo99Characters) {
  ShowEngineMessage(std::string(150, 'm').c_str());
  ShowEngineMessageNumber("%d is Too many words", 1142);
  ASSERT_EQ(fake.messages.size(), 2u);
  EXPECT_EQ(fake.messages[0], std::string(99, 'm'));
  EXPECT_EQ(fake.messages[1], "1142 is Too many words");
}

}  // namespace
