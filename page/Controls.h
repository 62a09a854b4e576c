// The page's child controls: answer boxes and buttons, their tables, and
// their creation while a page is built.
#pragma once
#include <cstdint>
#include "book/Limits.h"
#include "platform/Platform.h"
#include "platform/ResourceIds.h"

constexpr int16_t AnswerBoxIdBase = CommandId::FirstAnswerBox;
constexpr int16_t ChoiceButtonIdBase = CommandId::FirstChoice;

struct AnswerBoxRecord {
  int16_t width;
  int16_t height;
  int16_t placedY;
  int32_t placedX;
  int16_t limit;  // characters the reader can type
};

struct ButtonRecord {
  int16_t width;
  int16_t height;
  int16_t placedY;
  int32_t placedX;
  int16_t labelLength;  // 0 for a picture button
  int16_t id;           // the command id its click sends
  uint8_t bold;         // ComposeBold when it was created
  BitmapHandle bitmap;  // a picture button's bitmap
  char label[Limits::ButtonLabelSize];
  uint16_t resourceId;  // a picture button's bitmap resource, which names it; 0 for text buttons
};

struct ControlsState {
  AnswerBoxRecord answerBoxes[Limits::ControlTableSize];
  ControlHandle answerBoxWindows[Limits::ControlTableSize];
  int16_t answerBoxCount = 0;
  ButtonRecord buttons[Limits::ControlTableSize];
  ControlHandle buttonWindows[Limits::ControlTableSize];
  int16_t buttonCount = 0;
};
extern ControlsState Controls;

inline AnswerBoxRecord (&AnswerBoxes)[Limits::ControlTableSize] = Controls.answerBoxes;
inline ControlHandle (&AnswerBoxWindows)[Limits::ControlTableSize] = Controls.answerBoxWindows;
inline int16_t& AnswerBoxCount = Controls.answerBoxCount;
inline ButtonRecord (&Buttons)[Limits::ControlTableSize] = Controls.buttons;
inline ControlHandle (&ButtonWindows)[Limits::ControlTableSize] = Controls.buttonWindows;
inline int16_t& ButtonCount = Controls.buttonCount;

// The tables at program start: empty, no windows. Destroys nothing.
void ResetControls();

// Each returns the new control's id, or 0 when the table is full.
int16_t AddAnswerBox(int16_t limit);
int16_t AddButton(const char* label, int16_t id);
int16_t AddPictureButton(int32_t picture, int16_t id);
int16_t AddChoiceButton(const char* label);
int16_t AddChoicePictureButton(int32_t picture);

// The provisional place of a control created now, and the step past it.
void ProvisionalPosition(int32_t* x, int32_t* y);
// Destroys the page's windows and bitmaps, then empties both tables.
void DestroyPageControls();
