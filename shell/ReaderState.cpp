// Program-start values of the whole reader: used by tools and tests that
// build pages from a fresh state, and by nothing in the running program.
#include "shell/ReaderState.h"

#include "book/Items.h"
#include "book/Paragraphs.h"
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
#include "shell/PageCycle.h"
#include "shell/Screens.h"
#include "shell/Startup.h"
#include "shell/StateImage.h"

void ResetReaderState() {
  ResetItems();
  ResetParagraphs();
  ResetControls();
  ResetDisplayListState();
  ResetFonts();
  ResetGeometry();
  ResetLayout();
  ResetScrolling();
  ResetChoices();
  ResetConditions();
  ResetRandom();
  ResetRestartPoints();
  ResetTokenizer();
  ResetCommandDispatch();
  ResetInventory();
  ResetNavigation();  // the position with it
  ResetPageBuild();
  ResetPageCycle();
  ResetScreens();
  ResetStartup();
  ResetStateImage();
}
