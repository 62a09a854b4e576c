// The inventory screen of a book whose page 6 is special, and its clicks.
#include <gtest/gtest.h>

#include "book/Items.h"
#include "page/Controls.h"
#include "shell/CommandDispatch.h"
#include "shell/Inventory.h"
#include "shell/Navigation.h"
#include "shell/PageBuild.h"
#include "tests/shell/ShellTest.h"

namespace {

class InventoryTest : public ShellTest {
 protected:
  void SetUp() override {
    book.items = TestBook().items;  // without the character of an earlier case
    ShellTest::SetUp();
    book.SetSpecial(6);
    book.Use();
  }
  void AddCharacter(ItemKind kind, std::vector<std::string> states, int carried, int state) {
    book.items.push_back({"Character", kind, static_cast<int16_t>(states.size()), 0, 29, states, {}});
    book.Use();
    SetState(static_cast<int>(book.items.size()) - 1, carried, state);
  }
  void OpenInventory() {
    StartOnPage(30);
    OnCommand(CommandId::Information, 0);
  }
  std::string Labels() {
    std::string out;
    for (int i = 0; i < ButtonCount; ++i) out += (i ? "," : "") + ButtonLabel(i);
    return out;
  }
};

TEST_F(InventoryTest, NothingCarriedAndNoCharacter) {
  OpenInventory();
  EXPECT_TRUE(InventoryShown);
  EXPECT_EQ(Dump(), "Text \"You have the following items\"");
  for (int16_t id : InventoryButtonIds) EXPECT_EQ(id, -1);
  EXPECT_TRUE(fake.iconReturn);
  EXPECT_FALSE(fake.iconNext || fake.iconPrev);
}

TEST_F(InventoryTest, CarriedItemsAreListedWithTheirState) {
  SetState(0, 1, 0);  // Lantern: a plain flag
  SetState(2, 1, 2);  // Harbour gate: "open"
  SetNumber(4, 257);  // Gold: low byte 1 counts as carried
  SetNumber(5, 256);  // Health: low byte 0
  SetState(6, 2, 0);  // Arrows: carried flag 2 is not 1
  SetState(7, 1, 1);  // Glass pane: a picture list shows its name only
  OpenInventory();
  EXPECT_EQ(Dump(),
            "Text \"You have the following items\" | LineBreak | Button 0 | LineBreak | Button 1 | "
            "Text \" : open\" | LineBreak | Button 2 | LineBreak | Button 3");
  EXPECT_EQ(Labels(), "Lantern,Harbour gate,Gold,Glass pane");
  const int16_t expected[] = {5000, -1, 5001, -1, 5002, -1, -1, 5003, -1, -1, -1, -1, -1};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(InventoryButtonIds[i], expected[i]) << i;
  for (int i = 13; i < 179; ++i) EXPECT_EQ(InventoryButtonIds[i], -1) << i;
}

TEST_F(InventoryTest, TheCharacterComesFirstAndOnlyOnce) {
  AddCharacter(StateList, {"a knight", "a thief"}, 1, 1);
  SetState(1, 1, 0);
  OpenInventory();
  EXPECT_EQ(Dump(),
            "Text \"You are : \" | Button 0 | LineBreak | Text \"You have the following items\" | "
            "LineBreak | Button 1");
  EXPECT_EQ(Labels(), "a thief,Rope");
  EXPECT_EQ(InventoryButtonIds[13], 5000);
  EXPECT_EQ(InventoryButtonIds[1], 5001);
}

// State bytes can come from a state file: an index past the list has no
// name, and a character without names is labelled with its own name.
TEST_F(InventoryTest, StatesWithoutANameShowNoSuffix) {
  struct Case {
    ItemKind kind;
    std::vector<std::string> states;
    int state;
    const char* label;
  };
  const Case cases[] = {
      {StateList, {"a knight", "a thief"}, 2, "Character"},
      {StateList, {}, 0, "Character"},
      {Number, {}, 0, "Character"},
      {StateList, {"a knight"}, 0, "a knight"},
  };
  for (const Case& c : cases) {
    SetUp();
    AddCharacter(c.kind, c.states, 0, c.state);
    SetState(2, 1, 200);  // Harbour gate, 4 states
    SetState(7, 1, 9);    // Glass pane, 3 pictures
    OpenInventory();
    EXPECT_EQ(Dump(),
              "Text \"You are : \" | Button 0 | LineBreak | Text \"You have the following items\" | "
              "LineBreak | Button 1 | LineBreak | Button 2");
    EXPECT_EQ(Labels(), std::string(c.label) + ",Harbour gate,Glass pane");
  }
}

TEST_F(InventoryTest, AClickOpensTheItemsDetailPageAsASidePage) {
  SetState(0, 1, 0);
  SetState(2, 1, 0);
  OpenInventory();
  OnCommand(5001, 0);  // Harbour gate, detail paragraph 12
  EXPECT_EQ(CurrentPage, 13);
  EXPECT_EQ(MainSectionPage, 30);
  EXPECT_FALSE(InMainSection);
  EXPECT_EQ(Dump(), "Text \"Gate details \"");
  OnCommand(CommandId::Return, 0);
  EXPECT_EQ(CurrentPage, 30);
}

TEST_F(InventoryTest, UnknownClicksAreIgnoredUntilTheNextRebuild) {
  SetState(0, 1, 0);
  OpenInventory();
  const int repaints = fake.repaints;
  for (int32_t id : {5009, 0xFFFF, -1, 0}) OnInventoryClick(id);  // no item has these; -1 means "no button"
  EXPECT_EQ(fake.repaints, repaints);
  OnCommand(5009, 0);
  OnCommand(5000, 0);  // the latch holds after the first click
  EXPECT_EQ(fake.repaints, repaints);
  EXPECT_EQ(CurrentPage, 6);
}

TEST_F(InventoryTest, ADetailPageOutsideTheBookIsRefused) {
  book.items[0].detail = 800;
  book.Use();
  SetState(0, 1, 0);
  OpenInventory();
  OnCommand(5000, 0);
  EXPECT_EQ(CurrentPage, 6);
  EXPECT_EQ(fake.messages, std::vector<std::string>{"Paragraph 801 does not exist"});
}

TEST_F(InventoryTest, ChoicesOnAnOrdinaryPageSixGoToResolution) {
  book.SetPage(6, "Info <M \"Go\" 41> <G> ");
  book.Use();
  SetState(0, 1, 0);
  OpenInventory();
  EXPECT_FALSE(InventoryShown);
  OnCommand(5000, 0);
  EXPECT_EQ(CurrentPage, 42);
}

}  // namespace
