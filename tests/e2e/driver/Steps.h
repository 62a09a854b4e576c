// Every step of the driver; the table in Driver.cpp maps names to these and
// tests/e2e/README.md documents them.
#pragma once
#include "tests/e2e/driver/DriverCore.h"

// The main window (WindowSteps.cpp).
bool StepFind(char** args);
bool StepInfo(char** args);
bool StepExpectTitle(char** args);
bool StepExpectRect(char** args);
bool StepExpectStyle(char** args);
bool StepExpectExStyle(char** args);
bool StepExpectWindows(char** args);
bool StepClose(char** args);
bool StepWaitGone(char** args);
bool StepMenuCommand(char** args);
bool StepKey(char** args);
bool StepPress(char** args);
bool StepExpectFocus(char** args);

// Child controls (ControlSteps.cpp).
bool StepControls(char** args);
bool StepExpectControl(char** args);
bool StepExpectNoControl(char** args);
bool StepExpectControlRect(char** args);
bool StepExpectControlText(char** args);
bool StepExpectCount(char** args);
bool StepClick(char** args);
bool StepType(char** args);
bool StepTypeKeys(char** args);
bool StepEnter(char** args);
bool StepKeyTo(char** args);

// Message boxes (BoxSteps.cpp).
bool StepWaitBox(char** args);
bool StepExpectBox(char** args);
bool StepPressBox(char** args);
bool StepExpectNoBox(char** args);

// What the probe sees inside the reader (PageSteps.cpp).
bool StepScroll(char** args);
bool StepExpectScroll(char** args);
bool StepExpectScrollRange(char** args);
bool StepPageText(char** args);
bool StepExpectText(char** args);
bool StepExpectNoText(char** args);
bool StepExpectLabel(char** args);
bool StepClickLabel(char** args);
bool StepClickLabelTwice(char** args);
bool StepTimeClickLabel(char** args);
bool StepSounds(char** args);
bool StepExpectSound(char** args);
bool StepExpectNoSound(char** args);
bool StepBoxLog(char** args);
bool StepProbeInfo(char** args);

// The reader as screen readers see it (AccessSteps.cpp).
bool StepAccessTree(char** args);
bool StepExpectAccessName(char** args);
bool StepExpectAccessChildren(char** args);
bool StepExpectAccessPageText(char** args);
bool StepExpectAccessTips(char** args);
bool StepExpectAccessControlsNamed(char** args);
bool StepHoverTip(char** args);
bool StepAccessEvents(char** args);
bool StepExpectAccessEvent(char** args);

// The menu from the program's resources (MenuSteps.cpp).
bool StepMenuList(char** args);
bool StepExpectMenuItem(char** args);

// The reader's life and window (LifeSteps.cpp).
bool StepKill(char** args);
bool StepEndSession(char** args);
bool StepMinimize(char** args);
bool StepRestore(char** args);
bool StepSizing(char** args);

// Files, screenshots and time (MiscSteps.cpp).
bool StepScreenshot(char** args);
bool StepExpectAttributes(char** args);
bool StepSleep(char** args);
bool StepTimeout(char** args);
bool StepSettle(char** args);
bool StepMark(char** args);
bool StepExpectElapsed(char** args);
