// Steps that need the probe inside the reader: the scroll bar, the text the
// page draws (which no control holds), button labels, sounds played and
// message boxes shown.
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/e2e/driver/PageText.h"
#include "tests/e2e/driver/ProbeClient.h"
#include "tests/e2e/driver/Steps.h"

namespace {

// The reader is checked first, so a missing `find` is reported as such and not as a missing probe.
bool NeedProbe(const char* step) {
  if (!NeedReader(step)) return false;
  if (ProbeAttached()) return true;
  return Fail("%s: the probe is not loaded in the reader", step);
}

bool ReadScroll(const char* step, ScrollState* state) {
  if (ProbeReadScroll(state)) return true;
  return Fail("%s: cannot read the scroll bar", step);
}

// Polls the page's text until `wanted` says yes; `text` keeps the last capture.
template <typename Condition>
bool WaitForText(std::string* log, Condition wanted) {
  // Each poll takes a new capture. A failed capture counts as "not yet", so even a check that text
  // is absent needs one capture that succeeded.
  return WaitFor(WaitLimit, [&] { return ProbeCaptureText(log) && wanted(*log); });
}

void PrintLines(const char* kind, const std::string& log) {
  size_t at = 0;
  // A last line without a newline is still printed, and a trailing newline adds no empty line:
  // "a\nb" gives two lines, "a\n" gives one.
  while (at < log.size()) {
    size_t end = log.find('\n', at);
    if (end == std::string::npos) end = log.size();
    Info("%s %s", kind, log.substr(at, end - at).c_str());
    at = end + 1;
  }
}

// A scroll value: a number, "page" or "page*K" (K scroll pages), or
// "bottom" (the last position, maximum - page + 1), each optionally followed
// by +N or -N: "bottom-16", "page*2+16", "page-1".
long ScrollValue(const char* text, const ScrollState& s) {
  // `rest` ends up at the optional offset. With max 999 and page 100, "bottom" is 999 - 100 + 1 =
  // 900 and "bottom-16" is 884; "page*2+16" is 200 + 16 = 216. Numbers here are decimal only,
  // unlike those read by Number.
  char* rest = nullptr;
  long value = 0;
  if (std::strncmp(text, "bottom", 6) == 0) {
    value = s.max - s.page + 1;
    rest = const_cast<char*>(text + 6);
  } else if (std::strncmp(text, "page", 4) == 0) {
    rest = const_cast<char*>(text + 4);
    long pages = 1;
    if (*rest == '*') pages = std::strtol(rest + 1, &rest, 10);
    value = s.page * pages;
  } else {
    value = std::strtol(text, &rest, 10);
  }
  // strtol takes the sign along with the digits, so adding covers both +N and -N.
  if (*rest == '+' || *rest == '-') value += std::strtol(rest, nullptr, 10);
  return value;
}

// The id of the control whose drawn label is `label`, or 0.
int ControlWithLabel(const std::string& log, const std::string& label) {
  // The label must match as a whole. If several controls show it, the first one in the order of
  // ControlLabels is taken.
  for (const auto& entry : ControlLabels(log))
    if (entry.second == label) return entry.first;
  return 0;
}

}  // namespace

bool StepScroll(char** /*args*/) {
  if (!NeedProbe("scroll")) return false;
  ScrollState s = {};
  if (!ReadScroll("scroll", &s)) return false;
  Info("scroll pos %d range %d..%d page %d", s.pos, s.min, s.max, s.page);
  return true;
}

bool StepExpectScroll(char** args) {
  if (!NeedProbe("expect-scroll")) return false;
  ScrollState s = {};
  long low = 0, high = 0;
  if (!WaitFor(WaitLimit, [&] {
        if (!ProbeReadScroll(&s)) return false;
        // The bounds are worked out again on each poll, because "page" and "bottom" depend on a
        // scroll state that may still be changing. The last values stay for the result line.
        low = ScrollValue(args[1], s);
        high = ScrollValue(args[2], s);
        return s.pos >= low && s.pos <= high;
      }))
    return Fail("expect-scroll: position %d (range %d..%d page %d), expected %ld..%ld", s.pos, s.min, s.max, s.page,
                low, high);
  return Pass("expect-scroll %d in %ld..%ld", s.pos, low, high);
}

bool StepExpectScrollRange(char** args) {
  if (!NeedProbe("expect-scroll-range")) return false;
  // "-" accepts any value. "pages" wants a maximum that is a positive whole multiple of the page:
  // 1200 with page 400 passes, 1000 does not. Testing s.page > 0 first also keeps the remainder
  // from dividing by zero.
  const bool anyMax = std::strcmp(args[1], "-") == 0, anyPage = std::strcmp(args[2], "-") == 0;
  const bool wholePages = std::strcmp(args[1], "pages") == 0;
  ScrollState s = {};
  if (!WaitFor(WaitLimit, [&] {
        if (!ProbeReadScroll(&s)) return false;
        const bool maxOk =
            anyMax || (wholePages ? s.page > 0 && s.max > 0 && s.max % s.page == 0 : s.max == ScrollValue(args[1], s));
        return maxOk && (anyPage || s.page == Number(args[2]));
      }))
    return Fail("expect-scroll-range: max %d page %d, expected %s %s", s.max, s.page, args[1], args[2]);
  return Pass("expect-scroll-range max %d page %d", s.max, s.page);
}

bool StepPageText(char** /*args*/) {
  if (!NeedProbe("page-text")) return false;
  std::string log;
  // One capture without polling: this reports the page as it is now.
  if (!ProbeCaptureText(&log)) return Fail("page-text: the reader did not repaint");
  for (const TextEntry& entry : ParseEntries(log))
    Info("text [%d] %ld,%ld \"%s\"", entry.tag, entry.x, entry.y, entry.text.c_str());
  return true;
}

bool StepExpectText(char** args) {
  if (!NeedProbe("expect-text")) return false;
  const std::string wanted = Normalize(args[1]);
  std::string log;
  // A substring is enough here, whereas expect-label compares the whole label.
  if (!WaitForText(&log, [&](const std::string& l) { return PageText(l).find(wanted) != std::string::npos; }))
    return Fail("expect-text \"%s\": not on the page, which shows \"%.600s\"", args[1], PageText(log).c_str());
  return Pass("expect-text \"%s\"", args[1]);
}

bool StepExpectNoText(char** args) {
  if (!NeedProbe("expect-no-text")) return false;
  const std::string unwanted = Normalize(args[1]);
  std::string log;
  if (!WaitForText(&log, [&](const std::string& l) { return PageText(l).find(unwanted) == std::string::npos; }))
    return Fail("expect-no-text \"%s\": on the page, which shows \"%.600s\"", args[1], PageText(log).c_str());
  return Pass("expect-no-text \"%s\"", args[1]);
}

bool StepExpectLabel(char** args) {
  if (!NeedProbe("expect-label")) return false;
  const int id = static_cast<int>(Number(args[1]));
  const std::string wanted = Normalize(args[2]);
  std::string log, got;
  if (!WaitForText(&log, [&](const std::string& l) {
        const auto labels = ControlLabels(l);
        const auto found = labels.find(id);
        // `got` outlives the wait so that the failure line can show the last label seen, and a
        // control that drew nothing can be told from one with a different label.
        got = found != labels.end() ? found->second : "(nothing drawn)";
        return got == wanted;
      }))
    return Fail("expect-label %d: \"%s\", expected \"%s\"", id, got.c_str(), args[2]);
  return Pass("expect-label %d \"%s\"", id, args[2]);
}

bool StepClickLabel(char** args) {
  if (!NeedProbe("click-label")) return false;
  const std::string wanted = Normalize(args[1]);
  std::string log;
  int id = 0;
  // The assignment inside the condition keeps the id found by the successful poll; 0 means no
  // control shows the label yet.
  if (!WaitForText(&log, [&](const std::string& l) { return (id = ControlWithLabel(l, wanted)) != 0; }))
    return Fail("click-label \"%s\": no button shows it", args[1]);
  char number[16];
  wsprintfA(number, "%d", id);
  // Laid out like the arguments main passes, with the step name first, so StepClick does the click
  // and its result becomes this step's.
  char* clickArgs[] = {const_cast<char*>("click"), number};
  return StepClick(clickArgs);
}

bool StepClickLabelTwice(char** args) {
  if (!NeedProbe("click-label-twice")) return false;
  const std::string wanted = Normalize(args[1]);
  std::string log;
  int id = 0;
  if (!WaitForText(&log, [&](const std::string& l) { return (id = ControlWithLabel(l, wanted)) != 0; }))
    return Fail("click-label-twice \"%s\": no button shows it", args[1]);
  HWND control = GetDlgItem(Reader, id);
  if (control == nullptr || !IsWindowVisible(control) || !IsWindowEnabled(control))
    return Fail("click-label-twice \"%s\": control %d is not there to click", args[1], id);
  // Both are queued for the same window before the reader takes the first,
  // as a quick double click's are.
  PostMessageA(control, BM_CLICK, 0, 0);
  PostMessageA(control, BM_CLICK, 0, 0);
  Settle();
  Did("click-label-twice \"%s\" (control %d)", args[1], id);
  return true;
}

bool StepTimeClickLabel(char** args) {
  if (!NeedProbe("time-click-label")) return false;
  const std::string wanted = Normalize(args[1]);
  std::string log;
  int id = 0;
  if (!WaitForText(&log, [&](const std::string& l) { return (id = ControlWithLabel(l, wanted)) != 0; }))
    return Fail("time-click-label \"%s\": no button shows it", args[1]);
  HWND control = GetDlgItem(Reader, id);
  // Checked before timing starts, so that a hidden or disabled control gets its own failure line.
  if (control == nullptr || !IsWindowVisible(control) || !IsWindowEnabled(control))
    return Fail("time-click-label \"%s\": control %d is not there to click", args[1], id);
  ClickTiming timing = {};
  if (!ProbeTimeClick(control, &timing))
    return Fail("time-click-label \"%s\": the probe did not see the click handled", args[1]);
  // The times are only reported; no limit is applied, so a slow click does not fail the step.
  Info("click-to-paint %.2f ms, page built and first paint %.2f ms, reader CPU %.1f ms, %ld paints, after \"%s\"",
       timing.lastPaint, timing.firstPaint, timing.cpu, timing.paints, args[1]);
  return true;
}

bool StepSounds(char** args) {
  if (!NeedProbe("sounds")) return false;
  // Both `sounds` and `sounds-clear` run this function, and only the name in args[0] tells them
  // apart.
  PrintLines("sound", ProbeSounds(std::strcmp(args[0], "sounds-clear") == 0));
  return true;
}

bool StepExpectSound(char** args) {
  if (!NeedProbe("expect-sound")) return false;
  // The newlines on both sides make this a whole-line match: "ding" is not found in a log holding
  // "ding.wav". The one put before the log lets its first entry match too.
  const std::string wanted = std::string(args[1]) + "\n";
  std::string log;
  if (!WaitFor(WaitLimit, [&] {
        log = "\n" + ProbeSounds(false);
        return log.find("\n" + wanted) != std::string::npos;
      })) {
    // Newlines become spaces so that the failure stays on one result line; the leading one
    // separates the list from "played:".
    for (char& c : log)
      if (c == '\n') c = ' ';
    return Fail("expect-sound %s: not played; played:%s", args[1], log.c_str());
  }
  return Pass("expect-sound %s", args[1]);
}

bool StepExpectNoSound(char** /*args*/) {
  if (!NeedProbe("expect-no-sound")) return false;
  // Absence is checked once, after settling. Polling as expect-sound does would pass at once,
  // before a sound still on its way had been logged.
  Settle();
  // Stopping a sound (PlaySoundA with no name) plays nothing.
  std::string played;
  const std::string log = ProbeSounds(false);
  size_t at = 0;
  while (at < log.size()) {
    size_t end = log.find('\n', at);
    if (end == std::string::npos) end = log.size();
    const std::string entry = log.substr(at, end - at);
    // Each entry brings its own leading space, which also separates the first from "played" in the
    // failure line.
    if (entry != "(stop)") played += " " + entry;
    at = end + 1;
  }
  if (!played.empty()) return Fail("expect-no-sound: played%s", played.c_str());
  return Pass("expect-no-sound");
}

bool StepBoxLog(char** /*args*/) {
  if (!NeedProbe("box-log")) return false;
  PrintLines("box", ProbeBoxes(false));
  return true;
}

bool StepProbeInfo(char** /*args*/) {
  // Needs neither the reader nor the probe, so it can also be run when the other steps here refuse
  // to.
  Info("probe %s", ProbeDescribe().c_str());
  return true;
}
