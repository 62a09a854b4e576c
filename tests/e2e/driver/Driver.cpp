// tsy-driver.exe: drives the running reader from a second process, the way
// UI tests drive Windows programs, so that one Wine start carries a whole
// scenario. The arguments are a list of steps, each a name and a fixed
// number of arguments (tests/e2e/README.md lists them). Each step prints
// "ok ..." (a check held), "do ..." (an action), "info ..." or "FAIL ...";
// the first failure ends the run with exit code 1, a malformed list with 2.
#include <cstdio>
#include <cstring>

#include "tests/e2e/driver/Steps.h"

namespace {

struct Step {
  const char* name;
  int argumentCount;
  StepFunction run;
};

const Step Steps[] = {
    {"find", 2, StepFind},
    {"info", 0, StepInfo},
    {"expect-title", 1, StepExpectTitle},
    {"expect-rect", 4, StepExpectRect},
    {"expect-style", 1, StepExpectStyle},
    {"expect-exstyle", 1, StepExpectExStyle},
    {"expect-windows", 2, StepExpectWindows},
    {"close", 0, StepClose},
    {"wait-gone", 1, StepWaitGone},
    {"menu", 1, StepMenuCommand},
    {"key", 1, StepKey},
    {"press", 1, StepPress},
    {"expect-focus", 1, StepExpectFocus},

    {"controls", 0, StepControls},
    {"expect-control", 2, StepExpectControl},
    {"expect-no-control", 1, StepExpectNoControl},
    {"expect-control-rect", 5, StepExpectControlRect},
    {"expect-control-text", 2, StepExpectControlText},
    {"expect-count", 2, StepExpectCount},
    {"click", 1, StepClick},
    {"type", 2, StepType},
    {"type-keys", 2, StepTypeKeys},
    {"enter", 1, StepEnter},
    {"key-to", 2, StepKeyTo},

    {"wait-box", 1, StepWaitBox},
    {"expect-box", 2, StepExpectBox},
    {"press-box", 1, StepPressBox},
    {"expect-no-box", 0, StepExpectNoBox},

    {"scroll", 0, StepScroll},
    {"expect-scroll", 2, StepExpectScroll},
    {"expect-scroll-range", 2, StepExpectScrollRange},
    {"page-text", 0, StepPageText},
    {"expect-text", 1, StepExpectText},
    {"expect-no-text", 1, StepExpectNoText},
    {"expect-label", 2, StepExpectLabel},
    {"click-label", 1, StepClickLabel},
    {"click-label-twice", 1, StepClickLabelTwice},
    {"time-click-label", 1, StepTimeClickLabel},
    {"sounds", 0, StepSounds},
    {"sounds-clear", 0, StepSounds},
    {"expect-sound", 1, StepExpectSound},
    {"expect-no-sound", 0, StepExpectNoSound},
    {"box-log", 0, StepBoxLog},
    {"probe", 0, StepProbeInfo},

    {"acc-tree", 0, StepAccessTree},
    {"expect-acc-name", 1, StepExpectAccessName},
    {"expect-acc-children", 1, StepExpectAccessChildren},
    {"expect-acc-page-text", 0, StepExpectAccessPageText},
    {"expect-acc-tips", 1, StepExpectAccessTips},
    {"expect-acc-controls-named", 0, StepExpectAccessControlsNamed},
    {"hover-tip", 2, StepHoverTip},
    {"acc-events", 0, StepAccessEvents},
    {"acc-events-clear", 0, StepAccessEvents},
    {"expect-acc-event", 1, StepExpectAccessEvent},

    {"kill", 0, StepKill},
    {"end-session", 0, StepEndSession},
    {"minimize", 0, StepMinimize},
    {"restore", 0, StepRestore},
    {"sizing", 5, StepSizing},

    {"menu-list", 1, StepMenuList},
    {"expect-menu-item", 4, StepExpectMenuItem},

    {"screenshot", 1, StepScreenshot},
    {"expect-attributes", 2, StepExpectAttributes},
    {"sleep", 1, StepSleep},
    {"timeout", 1, StepTimeout},
    {"settle", 0, StepSettle},
    {"mark", 0, StepMark},
    {"expect-elapsed", 2, StepExpectElapsed},
};

const Step* FindStep(const char* name) {
  for (const Step& step : Steps)
    if (std::strcmp(step.name, name) == 0) return &step;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // Check the whole list first, so that a typo fails before the reader is touched.
  for (int at = 1; at < argc;) {
    const Step* step = FindStep(argv[at]);
    if (step == nullptr) {
      Fail("unknown step %s", argv[at]);
      return 2;
    }
    if (at + step->argumentCount > argc - 1) {
      Fail("%s needs %d arguments", argv[at], step->argumentCount);
      return 2;
    }
    at += step->argumentCount + 1;
  }
  for (int at = 1; at < argc;) {
    const Step* step = FindStep(argv[at]);
    if (!step->run(argv + at)) return 1;
    at += step->argumentCount + 1;
  }
  return 0;
}
