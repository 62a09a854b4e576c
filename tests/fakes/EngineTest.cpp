// The engine test fixture.
#include "tests/fakes/EngineTest.h"

#include <cstring>

#include "book/Items.h"
#include "book/Paragraphs.h"
#include "page/Controls.h"
#include "page/DisplayList.h"
#include "page/Fonts.h"
#include "page/Geometry.h"
#include "script/Tokenizer.h"
#include "headless/HeadlessReader.h"
#include "shell/ReaderState.h"
#include "shell/StateImage.h"

void EngineTest::SetUp() {
  fake.Reset();
  book.Use();
  StartHeadlessReader(fake, TheBook);
  // The scroll bar as a fresh window has it, before any page was laid out.
  fake.scroll = HeadlessPlatform().scroll;
  RightLimit = 476;  // as the layout sets it for this client width
  DefaultLineHeight = 16;
  AverageCharWidth = 7;
  fake.calls.clear();
  SoundEnabled() = 1;
}

void EngineTest::TearDown() { SetPlatform(nullptr); }

void EngineTest::Tokenize(const std::string& markup) {
  ASSERT_LT(markup.size(), sizeof PageText);
  memcpy(PageText, markup.c_str(), markup.size() + 1);
  // What a rebuild does before the page's text is read.
  DestroyPageControls();
  ResetDisplayList();
  TokenizeParagraph(PageText);
}

std::string EngineTest::Dump() {
  std::string out;
  for (int i = 0; i < DisplayCount; ++i) {
    const DisplayItem& item = DisplayList[i];
    if (!out.empty()) out += " | ";
    out += DisplayKindName(item.kind);
    if (item.kind == Text || item.kind == Heading) {
      out += " \"" + std::string(item.text) + "\"";
    } else if (item.kind == Picture) {
      out += " " + std::to_string(item.value) + (item.flag ? " inline" : "");
    } else if (item.kind == AnswerBox || item.kind == Button) {
      out += " " + std::to_string(item.value);
    }
  }
  return out;
}

void EngineTest::SetNumber(int item, int value) {
  ItemStates[item][0] = static_cast<uint8_t>(value & 0xFF);
  ItemStates[item][1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

void EngineTest::SetState(int item, int carried, int state) {
  ItemStates[item][0] = static_cast<uint8_t>(carried);
  ItemStates[item][1] = static_cast<uint8_t>(state);
}
