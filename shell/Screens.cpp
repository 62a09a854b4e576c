// The fixed contents of the reader's own screens.
#include "shell/Screens.h"

#include <cstdio>

#include "book/BookData.h"
#include "book/LayoutNumbers.h"
#include "book/Limits.h"
#include "page/Controls.h"
#include "page/DisplayList.h"
#include "page/Geometry.h"
#include "platform/Platform.h"
#include "platform/ResourceIds.h"
#include "shell/Navigation.h"
#include "shell/PageBuild.h"
#include "shell/StateImage.h"

// Fills the display list with the text, pictures and controls of the reader's own screens,
// appended in the order they appear from top to bottom. Alignment and bold are switches placed in
// the same list, so each holds until the opposite one is appended. Titles, contacts and opening
// pictures are read from TheBook->info, so TheBook must be set before a builder that uses them
// runs. BuildSoundsScreen alone also creates a platform control, and it leaves that control's
// button-table index in Screens.
ScreensState Screens;

// Assigns in place, so SoundsCheckBoxIndex, which is a reference into Screens, stays valid and
// reads -1 again.
void ResetScreens() { Screens = ScreensState{}; }

// AppendAlignment takes the distance from AlignLeft, not the alignment code itself, which is why
// Left passes 0.
static void Centre() { AppendAlignment(AlignCenter - AlignLeft); }
static void Left() { AppendAlignment(0); }

static void LineBreaks(int count) {
  for (int i = 0; i < count; ++i) AppendLineBreak();
}

void BuildPresentsScreen() {
  Centre();
  AppendParagraphBreak();
  AppendPicture(TheBook->info.openingPicture, 0);
  AppendParagraphBreak();
  Centre();
  AppendText("Presents");
  AppendLineBreak();
  Left();
}

void BuildTitleScreen() {
  Centre();
  AppendPicture(TheBook->info.bookPicture, 0);
  AppendLineBreak();
  AppendBoldOn();
  AppendText(TheBook->info.title);
  AppendBoldOff();
  AppendLineBreak();
  Left();
}

void BuildCreditsScreen() {
  const BookInfo& info = TheBook->info;
  Centre();
  // Bold stays on across the line break, so the title and the line below it are both bold.
  AppendBoldOn();
  AppendText(info.title);
  AppendLineBreak();
  AppendText("1.0");
  AppendBoldOff();
  AppendLineBreak();
  Left();
  AppendText(" author: ");
  AppendText(info.author);
  AppendLineBreak();
  AppendText(" contact: ");
  AppendText(info.contact);
  AppendLineBreak();
  AppendText(" support: ");
  AppendText(info.support);
  AppendLineBreak();
  AppendText("copyright: ");
  AppendText(info.copyright);
  AppendLineBreak();
  AppendText(info.extraCredits);
  AppendLineBreak();
}

// Sets no alignment of its own and so takes whatever is in force when it is called. Sentences are
// cut into several AppendText calls that join without a gap, so the blank at the end of a piece is
// what keeps two words apart.
void BuildInstructionsScreen() {
  AppendText("The buttons below the Horizontal line ");
  AppendText("at the bottom of the screen have the ");
  AppendText("following actions. ");
  LineBreaks(2);
  AppendBitmap(BitmapId::Help);
  AppendText("Displays this screen");
  AppendLineBreak();
  AppendBitmap(BitmapId::Restart);
  AppendText("Goes to the RESTART screen. ");
  LineBreaks(2);
  AppendText("The RESTART screen enables the ");
  AppendText("reader to go back to an earlier ");
  AppendText("screen. ");
  LineBreaks(2);
  AppendBitmap(BitmapId::Information);
  AppendText("Goes to the Information Screen.");
  LineBreaks(2);
  AppendBitmap(BitmapId::Prev);
  AppendText("Goes to the previous Screen.");
  AppendLineBreak();
  AppendBitmap(BitmapId::Next);
  AppendText("Goes to the next Screen.");
  AppendLineBreak();
  AppendBitmap(BitmapId::Return);
  AppendText("Returns to the screen in the ");
  AppendText("main section.");
  LineBreaks(2);
  AppendText("The above three buttons only appear if ");
  AppendText("the function is available.");
  LineBreaks(2);
  AppendText("Further information can be found on ");
  AppendText("the hints page selected from the menu.");
}

void BuildAboutScreen() {
  const BookInfo& info = TheBook->info;
  Centre();
  AppendPicture(info.openingPicture, 0);
  AppendLineBreak();
  AppendBoldOn();
  AppendText(info.webSite);
  AppendLineBreak();
  AppendText("1.0");
  AppendBoldOff();
  AppendLineBreak();
  Left();
  AppendLineBreak();
  AppendText("For more information (FAQs) please visit our web site. ");
  AppendText("If you have a query about \"");
  AppendText(info.title);
  AppendText("\" email ");
  AppendText(info.support);
  AppendText(" giving the title and the following alphanumerical code");
  LineBreaks(3);
  char number[16];
  // Zero to begin with, so the O code has defined digits even if the platform call leaves them
  // alone.
  int32_t major = 0, minor = 0;
  Host().SystemVersion(&major, &minor);
  AppendText("A ");
  AppendText("2.9.4");
  AppendText("; B ");
  // The buffer is filled again for the O code and is gone when the function returns, so this
  // relies on AppendText being done with the characters once it returns. With state file version
  // 203 the text reads "B 203".
  snprintf(number, sizeof number, "%d", static_cast<int>(Limits::StateFileVersion));
  AppendText(number);
  AppendText("; C ");
  AppendText("3.56");
  AppendText("; O ");
  snprintf(number, sizeof number, "%d.%d", static_cast<int>(major), static_cast<int>(minor));
  AppendText(number);
  AppendText("; P ");
  AppendText("1.10");
  // Return is offered here although no command cleared the flag.
  InMainSection = 0;
}

void BuildSoundsScreen() {
  // Puts the check box index back to -1 first, so both early returns below leave "no check box"
  // rather than the index of an earlier visit.
  ResetScreens();
  LineBreaks(3);
  Centre();
  // Must come before the height and the position are taken: the box is made as tall as the
  // enlarged line.
  LineHeight += LayoutNumbers::CheckBoxExtraHeight;
  // The next free slot of the button table. ButtonCount itself moves on only after the record is
  // filled, so a failed creation leaves the slot uncounted.
  const int16_t index = ButtonCount;
  if (index >= Limits::ControlTableSize) return;  // no room: a screen without its box
  const int32_t width = LayoutNumbers::CheckBoxChars * AverageCharWidth;
  const int32_t height = LineHeight;
  int32_t x, y;
  ProvisionalPosition(&x, &y);
  const ControlHandle box = Host().CreateCheckBox("Sound", CommandId::SoundCheckBox, x, y, width, height);
  ButtonWindows[index] = box;
  // Without the box the screen cannot work, so the reader is told and the program is asked to
  // close. No record, list entry or shown flag is left behind.
  if (box == 0) {
    Host().ErrorBox("Could not create button", "No Memory");
    Host().PostClose();
    return;
  }
  Host().ShowControl(box, true);
  ButtonRecord& record = Buttons[index];
  record.width = static_cast<int16_t>(width);
  record.height = static_cast<int16_t>(height);
  record.placedX = x;
  record.placedY = static_cast<int16_t>(y);
  // The caption "Sound" belongs to the platform control, so the record has an empty label and no
  // picture.
  record.labelLength = 0;
  record.id = CommandId::SoundCheckBox;
  record.label[0] = '\0';
  record.bold = 0;
  record.bitmap = 0;
  record.resourceId = 0;
  LineTop += height + LayoutNumbers::ControlStep;
  AppendControl(Button, index);
  // The box starts from the current sound setting; any nonzero value shows as checked.
  Host().SetChecked(box, SoundEnabled() != 0);
  SoundsCheckBoxIndex = index;
  // Counted before Ok is added, since that button needs a slot of its own.
  ButtonCount = static_cast<int16_t>(index + 1);
  LineBreaks(6);
  AddButton("Ok", CommandId::SoundsOk);
  AppendLineBreak();
  Left();
  SoundsScreenShown = 1;
}

// "Tessaly" with its third letter in bold; bold is off again afterwards.
static void FamilyWord() {
  AppendText("Te");
  AppendBoldOn();
  AppendText("s");
  AppendBoldOff();
  AppendText("saly");
}

void BuildIntroductionScreen() {
  Left();
  AppendText("The idea of an ");
  FamilyWord();
  AppendText(" ");
  AppendText(
      " is that you decide how the story ends by the choices you make along the way.  "
      "You can run the story as many times as you like to try out different scenarios.");
  AppendParagraphBreak();
  AppendText("You interact with the ");
  FamilyWord();
  AppendText(" ");
  AppendText(
      "by using your stylus to select boxes on the screen containing a word (or words) or by "
      "pressing arrows in the icon bar at the bottom of the screen.  ");
  AppendText(
      "To understand what these arrows mean, tap the help icon '?' in the bottom left hand "
      "corner of your screen.");
  AppendParagraphBreak();
  AppendText(
      "You may also collect items during the story which you can check any time by selecting "
      "inventory from the menu or the 'i' on the icon bar.  The inventory page lists all your "
      "items and tells you their status where they have one.  If you select an item from the "
      "list you will see further details about the item and you may be able to make changes.  "
      "This can be an important way of finding  clues to help you along, so remember to keep "
      "checking the inventory.");
  AppendParagraphBreak();
  AppendText("Some ");
  FamilyWord();
  // Follows the bold word directly, without a blank, to make its plural.
  AppendText("s ");
  AppendText(
      "may contain a random element at some points.  This means that even when you make "
      "identical choices the story may not go exactly the same way each time - just to make "
      "it more exciting for you!");
  AppendParagraphBreak();
  AppendText("If you get totally stuck, you can always e-mail us at  ");
  AppendText(TheBook->info.support);
  AppendParagraphBreak();
}
