// `tessaly render`: builds one page from a fresh reader state with the
// headless platform and prints what the build produced as one JSON object.
#include "tools/tessaly/RenderCommand.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "book/Items.h"
#include "book/Paragraphs.h"
#include "page/Controls.h"
#include "page/DisplayList.h"
#include "page/Fonts.h"
#include "page/Geometry.h"
#include "script/Choices.h"
#include "script/Resolve.h"
#include "script/Restart.h"
#include "script/Tokenizer.h"
#include "shell/Navigation.h"
#include "shell/PageBuild.h"
#include "shell/ReaderState.h"
#include "shell/StateImage.h"
#include "tools/bookc/BookCompiler.h"
#include "headless/HeadlessInput.h"
#include "headless/HeadlessReader.h"
#include "shell/CommandDispatch.h"
#include "shell/PageCycle.h"
#include "tools/tessaly/Arguments.h"
#include "tools/tessaly/Json.h"

namespace {

// Builds a page with the engine itself, run without a window, and writes the engine's tables out
// as JSON. ParseOptions fills an Options, and RunRender loads the book, starts the headless
// reader, applies the asked-for state and then builds the page. The Write functions take their
// data from the engine's globals and from the logs of HeadlessPlatform, so they show the state at
// the moment of the call and their order matters. With several choices, a RecordMark divides the
// growing logs among the pages. The JSON is printed at the very end, so a refused choice leaves
// stdout empty.
const char kUsage[] =
    "usage: tessaly render --book BOOK_DIR (--page N | --paragraph P | --markup TEXT)\n"
    "         [--set I=V]... [--carry I]... [--saved K]... [--seed S] [--sound on|off]\n"
    "         [--choose ID [--answer TEXT]]...\n"
    "  --page N       page number 1..713 (paragraph N - 1); --paragraph P is page P + 1\n"
    "  --markup TEXT  page text exactly as the tokenizer reads it\n"
    "  --set I=V      store V as item I's value or state index (no clamping)\n"
    "  --carry I      set item I's carried flag\n"
    "  --saved K      mark restart point K saved\n"
    "  --seed S       seed the random generator's state with S\n"
    "  --choose ID    then click control ID, or type --answer TEXT into answer box ID\n"
    "                 (cut at the box's limit) and submit it, as the reader does;\n"
    "                 repeated, each on the page the one before led to, printing\n"
    "                 {\"pages\": [...]}: every page built on the way, with its choice\n";

// Holds the arguments after their ranges were checked; whether the book has the items named is
// tested later, once it is loaded. The lists keep the order of the command line, and RunRender
// applies them in that order, so of two --set for one item the later is stored last.
struct Options {
  std::string book;
  int page = 0;
  bool haveMarkup = false;
  std::string markup;
  std::vector<std::pair<long, long>> sets;
  std::vector<long> carries, saved;
  bool haveSeed = false;
  unsigned long seed = 0;
  bool sound = true;
  struct Choice {
    long id = 0;
    // Tells --answer "" from no --answer. An answer for a control that is no box is refused even
    // when it is empty.
    bool haveAnswer = false;
    std::string answer;
  };
  std::vector<Choice> chooses;  // in the order given
};

int Fail(const std::string& message) {
  fprintf(stderr, "tessaly render: %s\n", message.c_str());
  return 2;
}

// Returns "" when the arguments are good, "help" for --help, else the problem.
std::string ParseOptions(int argc, char** argv, Options& options) {
  // Shared by --page and --paragraph, which name the same thing: giving both, or one of them
  // twice, is refused at the second. --markup keeps its own flag, and the two are compared after
  // reading.
  bool havePage = false;
  // Makes the handler for either option. isPage is copied into the inner lambda because the outer
  // call is over when the handler runs; options and havePage are held by reference and live until
  // Read returns.
  auto page = [&](bool isPage) {
    return [&options, &havePage, isPage](const char* value) -> std::string {
      long number = 0;
      if (havePage) return "give one of --page, --paragraph or --markup";
      if (!ParseNumber(value, isPage ? 1 : 0, isPage ? 713 : 712, &number)) {
        return std::string(isPage ? "--page" : "--paragraph") + " needs a number from " +
               (isPage ? "1 to 713" : "0 to 712") + ", not '" + value + "'";
      }
      // Pages count from 1 and paragraphs from 0: --paragraph 667 and --page 668 both store 668.
      options.page = static_cast<int>(isPage ? number : number + 1);
      havePage = true;
      return "";
    };
  };
  // An item, a restart point or a control id: a number in a range, or this problem.
  auto each = [](std::vector<long>& into, long low, long high, const char* needs) {
    // into refers to the list inside options, so the numbers land there directly. A repeated
    // option adds another entry.
    return [&into, low, high, needs](const char* value) -> std::string {
      long number = 0;
      if (!ParseNumber(value, low, high, &number)) return std::string(needs) + ", not '" + value + "'";
      into.push_back(number);
      return "";
    };
  };
  const std::string problem =
      Arguments()
          .Text("--book", "a book folder", &options.book)
          .Each("--page", "a number", page(true))
          .Each("--paragraph", "a number", page(false))
          .Each("--markup", "a page's text",
                [&](const char* value) -> std::string {
                  if (options.haveMarkup) return "--markup is given twice";
                  options.haveMarkup = true;
                  options.markup = value;
                  return "";
                })
          .Each("--set", "I=V",
                [&](const char* value) -> std::string {
                  const char* equals = strchr(value, '=');
                  long item = 0, v = 0;
                  // Splits at the first equals sign: "12=-3" gives item 12 and value -3. Without a
                  // sign the test stops before equals is used. The value range admits both the
                  // signed and the unsigned spelling of 16 bits, so -1 and 65535 name the same bit
                  // pattern.
                  if (equals == nullptr || !ParseNumber(std::string(value, equals).c_str(), 0, 178, &item) ||
                      !ParseNumber(equals + 1, -32768, 65535, &v)) {
                    return std::string("--set needs I=V with an item 0..178 and a 16-bit value, not '") + value + "'";
                  }
                  options.sets.push_back({item, v});
                  return "";
                })
          .Each("--carry", "an item", each(options.carries, 0, 178, "--carry needs an item 0..178"))
          .Each("--saved", "a restart point", each(options.saved, 0, 8, "--saved needs a restart point 0..8"))
          .Each("--seed", "a number",
                [&](const char* value) -> std::string {
                  char* end = nullptr;
                  options.seed = strtoul(value, &end, 10);
                  // strtoul accepts a minus sign and wraps the result, turning "-1" into its
                  // largest value, hence the separate test. end == value catches text without
                  // digits, the empty text among them.
                  if (end == value || *end != '\0' || value[0] == '-')
                    return std::string("--seed needs a number, not '") + value + "'";
                  options.haveSeed = true;
                  return "";
                })
          .Each("--sound", "on or off",
                [&](const char* value) -> std::string {
                  if (strcmp(value, "on") != 0 && strcmp(value, "off") != 0) return "--sound takes on or off";
                  options.sound = strcmp(value, "on") == 0;
                  return "";
                })
          .Each("--choose", "a control id",
                [&](const char* value) -> std::string {
                  long number = 0;
                  // The bounds are those of int16_t, so the cast in WriteResolved keeps the number
                  // as given.
                  if (!ParseNumber(value, -32768, 32767, &number))
                    return std::string("--choose needs a control id, not '") + value + "'";
                  options.chooses.push_back({number, false, ""});
                  return "";
                })
          .Each("--answer", "a text",
                [&](const char* value) -> std::string {
                  // An answer belongs to the nearest --choose before it, so the order on the
                  // command line counts: "--choose A --answer x --choose B" leaves B without one.
                  if (options.chooses.empty()) return "--answer needs --choose";
                  if (options.chooses.back().haveAnswer) return "--answer is given twice for one --choose";
                  options.chooses.back().haveAnswer = true;
                  options.chooses.back().answer = value;
                  return "";
                })
          .Read(argc, argv);
  if (!problem.empty()) return problem;
  if (options.book.empty()) return "--book BOOK_DIR is required";
  // Equal flags mean that neither or both were given; exactly one source of the page is needed.
  if (havePage == options.haveMarkup) return "give one of --page, --paragraph or --markup";
  // RunRender copies the text with its terminator into PageText. The longest text let through is
  // sizeof PageText - 1 characters, which with the terminator fills the array exactly.
  if (options.markup.size() >= sizeof PageText) return "--markup text is longer than a page (6419 characters)";
  return "";
}

// Writes the DisplayList of the page built last. The kind decides which further keys appear: text
// for Text and Heading, value for three others, flag for Picture alone. A kind outside these gets
// just its name, so a reader of the JSON must go by "kind".
void WriteDisplay(JsonWriter& json) {
  json.Key("display");
  json.BeginArray();
  for (int16_t i = 0; i < DisplayCount; ++i) {
    const DisplayItem& item = DisplayList[i];
    json.BeginObject();
    json.Key("kind");
    json.String(DisplayKindName(item.kind));
    if (item.kind == Text || item.kind == Heading) {
      json.Key("text");
      json.String(item.text);
    } else if (item.kind == Picture || item.kind == AnswerBox || item.kind == Button) {
      json.Key("value");
      json.Number(item.value);
    }
    if (item.kind == Picture) {
      json.Key("flag");
      json.Number(item.flag);
    }
    json.EndObject();
  }
  json.EndArray();
}

// The controls created from index `first` of the platform's log on.
void WriteControls(JsonWriter& json, const HeadlessPlatform& platform, size_t first) {
  json.Key("controls");
  json.BeginArray();
  // The platform's list is a log that the builds add to, so starting at first leaves out the
  // controls of earlier pages.
  for (size_t i = first; i < platform.controls.size(); ++i) {
    const HeadlessControl& control = platform.controls[i];
    json.BeginObject();
    json.Key("type");
    json.String(control.type.c_str());
    json.Key("id");
    json.Number(control.id);
    // The type decides the keys: an answer box has a limit, a picture its number, and any other
    // type falls to the last branch with label and bold.
    if (control.type == "answer") {
      json.Key("limit");
      json.Number(control.limit);
    } else if (control.type == "picture") {
      json.Key("picture");
      json.Number(control.picture);
    } else {
      json.Key("label");
      json.String(control.label.c_str());
      json.Key("bold");
      json.Bool(control.bold);
    }
    json.EndObject();
  }
  json.EndArray();
}

void Field(JsonWriter& json, const char* key, int64_t value) {
  json.Key(key);
  json.Number(value);
}

// Writes the ChoiceTable as the tokenizer left it. Kind, control and target are written for each
// record; the switch adds the fields for its kind. A new kind needs a case here, or its further
// fields are silently left out of the output.
void WriteChoices(JsonWriter& json) {
  json.Key("choices");
  json.BeginArray();
  for (int16_t i = 0; i < ChoiceCount; ++i) {
    const ChoiceRecord& record = ChoiceTable[i];
    // The kind is a single character and JsonWriter takes a zero-terminated string, so it is
    // wrapped in one.
    const char kind[2] = {record.kind, '\0'};
    json.BeginObject();
    json.Key("kind");
    json.String(kind);
    Field(json, "control", record.controlId);
    Field(json, "target", record.target);
    switch (record.kind) {
      case 'N':
      case 'Q':
      case 'u': Field(json, "item", record.item); break;
      case 'R':
        Field(json, "item", record.item);
        Field(json, "value", record.value);
        break;
      case 'L':
        Field(json, "value", record.value);
        Field(json, "fallback", record.fallback);
        break;
      case 'd':
        Field(json, "value", record.value);
        Field(json, "bound2", record.secondBound);
        Field(json, "bound3", record.thirdBound);
        Field(json, "second", record.secondTarget);
        Field(json, "third", record.thirdTarget);
        Field(json, "fallback", record.fallback);
        break;
      case 'S':
        json.Key("answers");
        json.BeginArray();
        for (const char* answer : record.answers) json.String(answer);
        json.EndArray();
        Field(json, "second", record.secondTarget);
        Field(json, "third", record.thirdTarget);
        Field(json, "fallback", record.fallback);
        break;
      default: break;
    }
    json.EndObject();
  }
  json.EndArray();
}

// A link of another kind than ParagraphLink becomes null, so the key is present whether or not
// there is a paragraph to name.
void WriteLink(JsonWriter& json, const char* key, const PageLink& link) {
  json.Key(key);
  if (link.kind == ParagraphLink) {
    json.Number(link.value);
  } else {
    json.Null();
  }
}

// Items are written for the full ItemCount without asking IsItem, so the place in the array is the
// item's number. Restart points are likewise found by their place, which is the K of --saved.
void WriteItemsAndRestart(JsonWriter& json) {
  json.Key("items");
  json.BeginArray();
  for (int i = 0; i < Limits::ItemCount; ++i) {
    json.BeginArray();
    json.Number(ItemStates[i][0]);
    json.Number(ItemStates[i][1]);
    json.EndArray();
  }
  json.EndArray();
  json.Key("restart");
  json.BeginArray();
  for (const RestartPoint& point : RestartPoints) {
    json.BeginObject();
    Field(json, "saved", point.saved);
    Field(json, "paragraph", point.paragraph);
    json.EndObject();
  }
  json.EndArray();
}

// Plausible fixed metrics, a 16-point page font at 96 dpi, so that control
// sizes are sensible; pictures at the size of the generated bitmaps.
void UseRenderMetrics(HeadlessPlatform& platform) {
  platform.charWidth = 9;
  platform.lineHeight = 21;
  platform.client = {0, 0, 529, 681};
  platform.bookPictureSizes = true;
  // The other metrics are constants, but this one is a real clock reading and differs from run to
  // run. The cast keeps the low 32 bits of the milliseconds.
  platform.ticks = static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// How far the platform's logs had come when the last page was written, so
// that each page of a path shows only what its own build recorded.
struct RecordMark {
  // Each count is also the index of the first entry not yet written. WriteRecords moves messages
  // and sounds on, while RunRender moves controls itself.
  size_t controls = 0, messages = 0, sounds = 0;
};

// "a, b and c".
std::string ListIds(const std::vector<int16_t>& ids) {
  std::string list;
  for (size_t i = 0; i < ids.size(); ++i) {
    // The first id gets no separator, and that test comes before the one for the last, so a single
    // id stands alone. Three ids give "4000, 4001 and 4002", two give "4000 and 4001".
    list += (i == 0 ? "" : i + 1 == ids.size() ? " and " : ", ") + std::to_string(ids[i]);
  }
  return list;
}

// Takes a choice on the page on show as the reader does (a click, or an
// answer typed into its box and submitted; the reader then builds the next
// page) and writes "resolved": where it led, or null when it led nowhere,
// with "latched" when the page had taken a choice already. Returns a
// problem when the page has no such control.
std::string WriteResolved(JsonWriter& json, HeadlessPlatform& platform, const Options::Choice& choice) {
  const int16_t id = static_cast<int16_t>(choice.id);
  // The number alone tells an answer box from other controls, by its range; it decides between
  // submitting text and clicking.
  const bool box = choice.id >= CommandId::FirstAnswerBox && choice.id < CommandId::FirstChoice;
  const std::vector<int16_t> ids = PageControlIds();
  // Looked up before anything is sent, so a control that is not there becomes an error with the
  // list of valid ids, and is not mistaken for a choice that led nowhere. Both refusals return
  // before the "resolved" key is written.
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
    const std::string what = "--choose " + std::to_string(choice.id) + ": the page has no control";
    return ids.empty() ? what + "s" : what + " " + std::to_string(choice.id) + "; its controls are " + ListIds(ids);
  }
  if (choice.haveAnswer && !box) {
    return "--answer: control " + std::to_string(choice.id) + " is not an answer box (4000 to 4999)";
  }
  // A box chosen without --answer is submitted with empty text.
  const InputResult sent = box ? SubmitAnswer(platform, id, choice.answer.c_str()) : ClickControl(id);
  json.Key("resolved");
  // Both conditions are needed: the input was accepted, and the engine found a target for it.
  // Accepted input without a target gives null alone; input to a latched page gives null and
  // "latched": true.
  if (sent == InputResult::Sent && LastChoice.found) {
    json.BeginObject();
    Field(json, "paragraph", LastChoice.paragraph);
    json.Key("mode");
    json.String(NavigationModeName(LastChoice.mode));
    json.EndObject();
  } else {
    json.Null();
  }
  if (sent == InputResult::Latched) {
    json.Key("latched");
    json.Bool(true);
  }
  return "";
}

// "messages" (what the engine's message boxes said) and "sounds" since the mark.
void WriteRecords(JsonWriter& json, const HeadlessPlatform& platform, RecordMark& mark) {
  json.Key("messages");
  json.BeginArray();
  for (size_t i = mark.messages; i < platform.messages.size(); ++i) json.String(platform.messages[i].c_str());
  json.EndArray();
  json.Key("sounds");
  json.BeginArray();
  for (size_t i = mark.sounds; i < platform.sounds.size(); ++i) {
    const std::string& sound = platform.sounds[i];
    json.BeginObject();
    // A log entry is either "stop" or "play " and a name. Skipping five characters turns "play
    // door" into "door"; a change to the log's wording must be followed here.
    if (sound == "stop") {
      json.Key("stop");
      json.Bool(true);
    } else {
      json.Key("play");
      json.String(sound.c_str() + 5);  // after "play "
    }
    json.EndObject();
  }
  json.EndArray();
  // Moved on after both lists are written, so the next call begins with what is logged from now
  // on.
  mark.messages = platform.messages.size();
  mark.sounds = platform.sounds.size();
}

}  // namespace

int RunRender(int argc, char** argv) {
  Options options;
  const std::string problem = ParseOptions(argc, argv, options);
  if (!problem.empty()) return ArgumentsRefused("render", problem, "tessaly render --help", kUsage);

  BookLoad load = LoadBookFolder(options.book);
  if (load.status == LoadStatus::Unreadable) return Fail(load.error);
  // A book with faults is not rendered: the faults are listed and the status is 1, while an
  // unreadable folder gives 2 through Fail.
  if (load.status == LoadStatus::Faults) {
    for (const auto& fault : load.faults) fprintf(stderr, "%s\n", FormatFault(fault).c_str());
    return 1;
  }
  HeadlessPlatform platform;
  UseRenderMetrics(platform);
  // Comes before the state options, which change the started reader's state, and they come before
  // the build, so that the page's text is resolved with them. The reader is given a pointer into
  // load, which has to stay alive for the rest of the function.
  StartHeadlessReader(platform, &load.tables->book);

  for (const auto& set : options.sets) {
    // The parser checked the number's range; this asks the loaded book whether it has such an
    // item, which could not be known earlier.
    if (!IsItem(set.first)) return Fail("--set: the book has no item " + std::to_string(set.first));
    StoreItemValue(static_cast<int16_t>(set.first), static_cast<int32_t>(set.second));
  }
  for (long item : options.carries) {
    if (!IsItem(item)) return Fail("--carry: the book has no item " + std::to_string(item));
    SetCarried(static_cast<int16_t>(item), 1);
  }
  for (long point : options.saved) RestartPoints[point].saved = 1;
  if (options.haveSeed) SeedRandom(static_cast<uint32_t>(options.seed));
  SoundEnabled() = options.sound ? 1 : 0;

  // Markup goes to the tokenizer without OpenPage: the old page is cleared first, then the text is
  // copied in with its terminator and read. No page number is involved, which is why the path
  // output gives null for it.
  if (options.haveMarkup) {
    CurrentScreen = PageView;
    ClearPageForBuild();
    memcpy(PageText, options.markup.c_str(), options.markup.size() + 1);
    TokenizeParagraph(PageText);
  } else {
    OpenPage(static_cast<int16_t>(options.page));
  }

  JsonWriter json;
  RecordMark mark;
  // The number of --choose settles the shape of the output: none or one gives a flat object, two
  // or more give "pages". A script that varies the number has to handle both.
  if (options.chooses.size() <= 1) {
    // One page: as built, then the choice's outcome and the items after it.
    json.BeginObject();
    WriteDisplay(json);
    WriteControls(json, platform, 0);
    WriteChoices(json);
    // Copied before the choice is taken, so "next" and "prev" belong to the page as built,
    // whatever the choice does to the globals.
    const PageLink next = NextLink, prev = PrevLink;
    if (!options.chooses.empty()) {
      const std::string refused = WriteResolved(json, platform, options.chooses[0]);
      if (!refused.empty()) return Fail(refused);
    }
    // Called after the choice here, so messages and sounds set off by it are included, and the
    // items below show its effects.
    WriteRecords(json, platform, mark);
    WriteLink(json, "next", next);
    WriteLink(json, "prev", prev);
    WriteItemsAndRestart(json);
    json.EndObject();
  } else {
    // A path: every page as the reader built it, with the choice taken on it.
    // Each choice's navigation repaints, and the repaint builds the next page.
    PaintOnRepaint(platform);
    json.BeginObject();
    json.Key("pages");
    json.BeginArray();
    // Runs once more than there are choices: two choices give three pages, and the last has no
    // "resolved" because nothing is chosen on it.
    for (size_t i = 0; i <= options.chooses.size(); ++i) {
      json.BeginObject();
      json.Key("page");
      if (i == 0 && options.haveMarkup) {
        json.Null();  // markup given on the command line is no page of the book
      } else {
        json.Number(CurrentPage);
      }
      WriteDisplay(json);
      WriteControls(json, platform, mark.controls);
      WriteChoices(json);
      WriteRecords(json, platform, mark);
      WriteLink(json, "next", NextLink);
      WriteLink(json, "prev", PrevLink);
      WriteItemsAndRestart(json);
      // Set before the choice is taken, since the choice builds the next page and logs its
      // controls; set afterwards, it would skip them. WriteRecords too has moved its marks by now,
      // so what the choice sets off is listed with the next page.
      mark.controls = platform.controls.size();
      if (i < options.chooses.size()) {
        const std::string refused = WriteResolved(json, platform, options.chooses[i]);
        // The number is the place along the path counted from 1, not a page number of the book: a
        // refusal on the second page shown says "page 2 of the path".
        if (!refused.empty()) return Fail(refused + " (page " + std::to_string(i + 1) + " of the path)");
      }
      json.EndObject();
    }
    json.EndArray();
    json.EndObject();
  }
  printf("%s\n", json.Text().c_str());
  // The platform is a local object, so the engine's pointer to it is cleared before it goes out of
  // scope here.
  SetPlatform(nullptr);
  return 0;
}
