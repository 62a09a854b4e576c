// Program-start values of the whole reader: used by tools and tests that
// build pages from a fresh state, and by nothing in the running program.
#include "shell/ReaderState.h"

#include <cstring>

#include "book/Items.h"
#include "page/Controls.h"
#include "page/DisplayList.h"
#include "page/Fonts.h"
#include "page/Geometry.h"
#include "page/Layout.h"
#include "page/Scrolling.h"
#include "script/Choices.h"
#include "script/Conditions.h"
#include "script/Resolve.h"
#include "script/Restart.h"
#include "script/Tokenizer.h"
#include "shell/CommandDispatch.h"
#include "shell/Inventory.h"
#include "shell/Navigation.h"
#include "shell/PageBuild.h"
#include "shell/Screens.h"
#include "shell/StateImage.h"
#include "shell/StateSave.h"

void ResetReaderState() {
  ResetItems();
  ResetRestartPoints();
  ResetNavigation();
  ResetRandom();
  ResetTokenizer();
  ResetDisplayList();
  ComposeBold = 0;
  LayoutBold = 0;
  Alignment = 0;
  DrawingOffset = 0;
  LineTop = 0;
  LineHeight = 16;
  TabWidth = 10;
  ResetLayout();
  ResetScrolling();
  ChoiceCount = 0;
  BranchTaken = 1;
  IsConditional = 0;
  AnswerBoxCount = 0;
  ButtonCount = 0;
  memset(StateImage, 0, sizeof StateImage);
  ResetStateSave();
  ChoiceLatch = 0;
  InventoryShown = 0;
  SoundsScreenShown = 0;
  SoundsCheckBoxIndex = -1;
  TypedAnswer[0] = '\0';
  for (int16_t& id : InventoryButtonIds) id = -1;
}
