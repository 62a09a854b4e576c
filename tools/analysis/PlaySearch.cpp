// The play search: every state is reached by a real page build and a real
// ResolveChoice, so a route it finds is one a reader can click through.
#include "tools/analysis/PlaySearch.h"

#include <cstring>
#include <queue>
#include <set>
#include <tuple>
#include <unordered_set>

#include "book/BookData.h"
#include "book/Items.h"
#include "page/Controls.h"
#include "page/DisplayList.h"
#include "page/Geometry.h"
#include "platform/Platform.h"
#include "script/Choices.h"
#include "script/Resolve.h"
#include "shell/Navigation.h"
#include "shell/PageCycle.h"
#include "shell/PageBuild.h"
#include "headless/HeadlessInput.h"
#include "headless/HeadlessPlatform.h"

namespace {

// The two moves that are not choices are negative, so they cannot be mistaken for an index into
// ChoiceTable. They are stored in PlayNode::choice, and DescribeRoute replays them through the
// same branches of Play.
constexpr int8_t ReturnMove = -1;
constexpr int8_t InformationMove = -2;
constexpr uint16_t PlainSeed = 1;
constexpr int ChanceSeeds = 400;  // enough draws to meet any outcome of 1 in 100

// All that is needed to repeat one step from a given state: buildSeed fixes the page build, choice
// and answer pick what the reader does, and drawSeed fixes the draw made when the choice is
// resolved. Add copies the four fields into the child node.
struct ReaderMove {
  int8_t choice;
  int8_t answer;
  uint16_t drawSeed;
  uint16_t buildSeed;
};

// A 64-bit FNV-1a hash, used as the key of PlayArchive::seen. The parent and the move fields are
// left out, so the same state reached by two routes gives the same key.
uint64_t StateHash(const PlayNode& n) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint8_t b) {
    h ^= b;
    h *= 1099511628211ull;
  };
  mix(static_cast<uint8_t>(n.page));
  mix(static_cast<uint8_t>(n.page >> 8));
  mix(static_cast<uint8_t>(n.mainPage));
  mix(static_cast<uint8_t>(n.mainPage >> 8));
  mix(n.inMain);
  for (uint8_t b : n.items) mix(b);
  return h;
}

// An item's value as the novelty test sees it: big counters by their order
// of magnitude, everything else exactly.
int AtomValue(int item, const uint8_t* items) {
  const ItemRecord& record = TheBook->items[item];
  // Both bytes go in whole, so a change in either one makes another value.
  if (record.kind != Number) return items[2 * item] * 256 + items[2 * item + 1];
  int v = static_cast<int16_t>(items[2 * item] | (items[2 * item + 1] << 8));
  // A large counter is reduced to its count of binary digits: 100 needs 7, so it gives 1007, as
  // does every value from 64 to 127. Zero and negative values stay exact. Without this, a counter
  // that rises by one would make nearly every state look new.
  if (record.count > 32 && v > 0) {
    int bits = 0;
    while (v > 0) {
      v >>= 1;
      ++bits;
    }
    v = bits;
  }
  return v + 1000;
}

using AtomTable = std::unordered_set<uint64_t>;

// True when the state shows some item value that no earlier state showed on its page.
bool Novel(const PlayNode& n, AtomTable& atoms) {
  // The same page read as a side page and as a main-section page counts as two contexts; inMain
  // takes the lowest bit.
  const uint64_t context = static_cast<uint64_t>(n.page) << 1 | n.inMain;
  bool novel = false;
  for (int i = 0; i < TheBook->itemCount; ++i) {
    // The context starts at bit 32, the item number fills bits 16 to 31 and the value the low 16,
    // so the three parts do not overlap.
    const uint64_t key = context << 32 | static_cast<uint64_t>(i) << 16 | static_cast<uint16_t>(AtomValue(i, n.items));
    // There is no early exit, because every value must enter the table even after one has proved
    // new. Otherwise the rest would count as new for a later state.
    novel |= atoms.insert(key).second;
  }
  return novel;
}

// Width-two novelty: 0 when the state shows an item value its page has not
// seen, 1 when it shows a new pair of item values there, 2 otherwise.
struct PairTables {
  // An atom is one value of one item. The extra last entry holds the total, so base[i + 1] -
  // base[i] is the span of item i for the last item too.
  std::vector<int> base;  // first atom of each item
  int atoms = 0, words = 0;
  // Bit b of row a is set once atoms a and b were shown together. The bit on the diagonal, a with
  // a, tells whether the atom itself was seen.
  std::unordered_map<int, std::vector<uint64_t>> seen;  // by page context: atoms x atoms bits
};

void InitPairs(PairTables& t) {
  t.base.assign(TheBook->itemCount + 1, 0);
  for (int i = 0; i < TheBook->itemCount; ++i) {
    const ItemRecord& r = TheBook->items[i];
    // A small counter has one atom for each value: minimum 0 and count 10 give 10. A large one has
    // 12, for 0 to 11 binary digits. Other items have two for each count, and at least two.
    const int span = r.kind == Number ? (r.count > 32 ? 12 : r.count - r.minimum) : 2 * (r.count > 0 ? r.count : 1);
    t.base[i + 1] = t.base[i] + span;
  }
  t.atoms = t.base[TheBook->itemCount];
  t.words = (t.atoms + 63) / 64;
}

int AtomIndex(const PairTables& t, int i, const uint8_t* items) {
  const ItemRecord& r = TheBook->items[i];
  int a;
  if (r.kind == Number) {
    const int v = static_cast<int16_t>(items[2 * i] | (items[2 * i + 1] << 8));
    a = r.count > 32 ? AtomValue(i, items) - 1000 : v - r.minimum;
  } else {
    // The first byte gives the lowest bit and the second byte the rest: a carried item whose
    // second byte is 3 becomes 1 + 6 = 7.
    a = (items[2 * i] ? 1 : 0) + 2 * items[2 * i + 1];
  }
  const int span = t.base[i + 1] - t.base[i];
  // A value outside the span is held at its nearest end, as it would otherwise fall among another
  // item's atoms. For a large counter, 1024 and everything above it share atom 11.
  return t.base[i] + (a < 0 ? 0 : a >= span ? span - 1 : a);
}

// Classifies the state and records it in the same pass, so a second call with the same state gives
// 2. Callers must therefore ask once for each state, as ExploreToward does through its pushed set.
int NoveltyClass(PairTables& t, const PlayNode& n) {
  std::vector<uint64_t>& bits = t.seen[n.page * 2 + n.inMain];
  if (bits.empty()) bits.assign(static_cast<size_t>(t.atoms) * t.words, 0);
  std::vector<int> atom(TheBook->itemCount);
  std::vector<uint64_t> state(t.words, 0);
  for (int i = 0; i < TheBook->itemCount; ++i) {
    atom[i] = AtomIndex(t, i, n.items);
    // The set of all the state's atoms has to be complete before the next loop, which compares
    // each row with the whole set.
    state[atom[i] >> 6] |= 1ull << (atom[i] & 63);
  }
  int novelty = 2;
  for (int i = 0; i < TheBook->itemCount; ++i) {
    uint64_t* row = &bits[static_cast<size_t>(atom[i]) * t.words];
    if (((row[atom[i] >> 6] >> (atom[i] & 63)) & 1) == 0) novelty = 0;
    for (int w = 0; w < t.words; ++w) {
      // The atoms of this state that were never shown with atom[i] are those in state but not in
      // its row. A class of 0 is kept, while a 1 can still become 0 at a later item.
      if (novelty == 2 && (state[w] & ~row[w]) != 0) novelty = 1;
      row[w] |= state[w];
    }
  }
  return novelty;
}

// Puts the state back into the engine's globals, but does not build the page. ChoiceTable still
// holds the page built before, until Rebuild is called.
void Restore(const PlayNode& n) {
  memcpy(ItemStates, n.items, sizeof n.items);
  CurrentPage = n.page;
  MainSectionPage = n.mainPage;
  InMainSection = n.inMain;
  CurrentScreen = PageView;
}

void Capture(PlayNode& n) {
  memcpy(n.items, ItemStates, sizeof n.items);
  n.page = CurrentPage;
  n.mainPage = MainSectionPage;
  n.inMain = static_cast<uint8_t>(InMainSection);
}

// The seed comes first so that draws made during the build repeat. PlayPaint does nothing unless
// RebuildPending is set, so the flag must be raised before the repaint.
void Rebuild(PlayArchive& archive, uint16_t buildSeed) {
  SeedRandom(buildSeed);
  RebuildPending = 1;
  Host().RepaintNow();
  ++archive.builds;
}

// The draw that a chance choice makes after SeedRandom(seed), and where it leads.
int16_t ChanceOutcome(const ChoiceRecord& r, uint32_t seed) {
  SeedRandom(seed);
  // The bounds are cumulative and tested in order: with 30, 50 and 100, a draw of 30 leads to
  // target, 31 to secondTarget and 51 to thirdTarget. The fallback needs a draw above all three.
  const int32_t draw = RandomNumber() % 100 + 1;
  if (draw <= r.value) return r.target;
  if (draw <= r.secondBound) return r.secondTarget;
  if (draw <= r.thirdBound) return r.thirdTarget;
  return r.fallback;
}

// The same page is built many times, so a problem already listed is not added again, and the list
// stops at 50.
void Report(PlayArchive& archive, const std::string& problem) {
  for (const std::string& known : archive.problems) {
    if (known == problem) return;
  }
  if (archive.problems.size() < 50) archive.problems.push_back(problem);
}

// The moves a reader has on a node's page, found by building it.
std::vector<ReaderMove> MovesOf(PlayArchive& archive, const PlayNode& node) {
  std::vector<ReaderMove> moves;
  std::set<std::tuple<char, int16_t, int32_t, int16_t>> offered;  // the same choice built with another seed
  const int paragraph = node.page - 1;
  const bool draws =
      paragraph >= 0 && paragraph < static_cast<int>(archive.drawsAtBuild.size()) && archive.drawsAtBuild[paragraph];
  // A page that draws while it is built can offer other choices with another seed, so it is built
  // with seeds 1 to 8. Other pages are built once.
  const uint16_t buildSeeds = draws ? 8 : 1;
  for (uint16_t buildSeed = PlainSeed; buildSeed < PlainSeed + buildSeeds; ++buildSeed) {
    Restore(node);
    const int messagesBefore = static_cast<HeadlessPlatform&>(Host()).messageCount;
    Rebuild(archive, buildSeed);
    if (static_cast<HeadlessPlatform&>(Host()).messageCount != messagesBefore) {
      Report(archive, "engine message while building paragraph " + std::to_string(node.page - 1));
    }
    if (ChoiceCount > archive.mostChoices) {
      archive.mostChoices = ChoiceCount;
      archive.mostChoicesAt = node.page - 1;
    }
    if (DisplayCount > archive.mostEntries) {
      archive.mostEntries = DisplayCount;
      archive.mostEntriesAt = node.page - 1;
    }
    // Navigation had already built this page when the node was captured, so this tests whether a
    // build from its own result leaves the items alone.
    if (memcmp(ItemStates, node.items, sizeof node.items) != 0) {
      for (int i = 0; i < TheBook->itemCount; ++i) {
        if (memcmp(ItemStates[i], node.items + 2 * i, 2) == 0) continue;
        Report(archive,
               "building paragraph " + std::to_string(node.page - 1) + " again changes item " + std::to_string(i));
      }
    }
    for (int8_t i = 0; i < ChoiceCount && i < Limits::ChoiceTableSize; ++i) {
      const ChoiceRecord& r = ChoiceTable[i];
      if (r.controlId == 0 || r.kind == 'u') continue;
      // The insert is evaluated first, so the plain build fills the set and still keeps all its
      // choices, even two alike. Builds with later seeds add only choices not offered before.
      if (!offered.insert({r.kind, r.target, r.value, r.item}).second && buildSeed != PlainSeed) continue;
      if (r.kind == 'd' || r.kind == 'L') {
        std::set<int16_t> outcomes;
        for (uint32_t seed = 1; seed <= ChanceSeeds; ++seed) {
          // Keeps the first seed that leads to each different target, so a chance gives at most
          // four moves, and fewer when two of its outcomes share a target.
          if (outcomes.insert(ChanceOutcome(r, seed)).second) {
            moves.push_back({i, 0, static_cast<uint16_t>(seed), buildSeed});
          }
        }
      } else if (r.kind == 'S') {
        for (int8_t a = 0; a < 3; ++a) {
          if (r.answers[a][0] == '\0') continue;
          if (archive.allowAnswer != nullptr && !archive.allowAnswer(r.answers[a])) continue;
          if (archive.allowAnswerWith != nullptr && !archive.allowAnswerWith(r.answers[a], node.items)) continue;
          moves.push_back({i, a, PlainSeed, buildSeed});
        }
        // Answer 3 makes Play type the text of WrongAnswer. It is added even when the filters
        // above turn down all listed answers.
        moves.push_back({i, 3, PlainSeed, buildSeed});
      } else {
        moves.push_back({i, 0, PlainSeed, buildSeed});
      }
    }
  }
  // Exactly one of these two lines applies, so a page without choices still gives one move.
  if (!node.inMain) moves.push_back({ReturnMove, 0, PlainSeed, PlainSeed});
  if (node.inMain) moves.push_back({InformationMove, 0, PlainSeed, PlainSeed});
  return moves;
}

const char* WrongAnswer() { return "no idea"; }

// Plays one move from `node` (rebuilding its page first) and leaves the
// reader in the new state. Returns the label of what was used.
std::string Play(PlayArchive& archive, const PlayNode& node, const ReaderMove& move) {
  Restore(node);
  HeadlessPlatform& platform = static_cast<HeadlessPlatform&>(Host());
  if (move.choice == InformationMove) {
    ChooseMenuItem(CommandId::Information);
    return "menu: Information";
  }
  // The reader acts on the page as built: its choices, and the icon bar's Return.
  Rebuild(archive, move.buildSeed);
  if (move.choice == ReturnMove) {
    PressIconButton(platform, CommandId::Return);
    return "Return";
  }
  // This is a copy because resolving the choice can build another page, which refills ChoiceTable
  // while the record is in use.
  const ChoiceRecord r = ChoiceTable[move.choice];
  std::string label = "?";
  // Button ids count from 5000, so id 5002 is ButtonWindows[2]. The label is read before the
  // click, which may replace the page and its controls.
  if (r.controlId >= 5000 && r.controlId - 5000 < ButtonCount) {
    const HeadlessControl* control = platform.Control(ButtonWindows[r.controlId - 5000]);
    label = control == nullptr ? "?" : control->type == "picture" ? "[picture]" : "\"" + control->label + "\"";
  }
  const char* typed = "";
  if (r.kind == 'S') {
    typed = move.answer < 3 ? r.answers[move.answer] : WrongAnswer();
    label = std::string("typed \"") + typed + "\"";
  }
  if (r.kind == 'd') label += " (seed " + std::to_string(move.drawSeed) + ")";
  // Seeded only now, since Rebuild has set its own seed and the build may have drawn from it. Any
  // draw between this line and the click would change the outcome MovesOf chose the seed for.
  SeedRandom(move.drawSeed);
  if (r.kind == 'S') {
    SubmitAnswer(platform, r.controlId, typed);  // the box holds what fits its limit
  } else {
    ClickControl(r.controlId);
  }
  return label;
}

// The node of the state the reader is in now: a new one, or the one
// already found (then `added` is false).
int32_t Add(PlayArchive& archive, int32_t parent, const ReaderMove& move, bool& added) {
  PlayNode child{};
  Capture(child);
  child.parent = parent;
  child.choice = move.choice;
  child.answer = move.answer;
  child.drawSeed = move.drawSeed;
  child.buildSeed = move.buildSeed;
  const uint64_t hash = StateHash(child);
  const auto known = archive.seen.find(hash);
  added = known == archive.seen.end();
  // A known state keeps its first parent and move. A parent thus has a lower index than its child,
  // and the walk to the start in DescribeRoute must end.
  if (!added) return known->second;
  const int32_t index = static_cast<int32_t>(archive.nodes.size());
  archive.seen[hash] = index;
  archive.nodes.push_back(child);
  const int paragraph = child.page - 1;
  if (paragraph >= 0 && paragraph < Limits::ParagraphCount && child.inMain && archive.firstAt[paragraph] < 0) {
    archive.firstAt[paragraph] = index;
  }
  return index;
}

template <class OnChild>
void Expand(PlayArchive& archive, int32_t index, OnChild onChild) {
  // This is a copy because Add may grow archive.nodes and move its elements, which would leave a
  // reference dangling.
  const PlayNode node = archive.nodes[index];
  for (const ReaderMove& move : MovesOf(archive, node)) {
    Play(archive, node, move);
    bool added = false;
    const int32_t child = Add(archive, index, move, added);
    onChild(child, added);
  }
}

}  // namespace

void PlayPaint(void*) {
  if (!RebuildPending) return;
  // Cleared before the build, so that a request raised during it would stay pending for the next
  // repaint.
  RebuildPending = 0;
  RebuildPage();  // the build alone: the search reads choices, not the layout
}

// Forgets the states found, but lets problems, the fullest-page figures and the build count run
// on. The start is captured after GoToParagraph, so it includes what building paragraph 1 did to
// the items. It becomes node 0, which ExploreToward relies on.
void StartPlay(PlayArchive& archive) {
  archive.nodes.clear();
  archive.seen.clear();
  archive.firstAt.assign(Limits::ParagraphCount, -1);
  ResetItems();
  CurrentScreen = PageView;
  GoToParagraph(1, Main);
  PlayNode root{};
  Capture(root);
  root.parent = -1;
  archive.nodes.push_back(root);
  archive.seen[StateHash(root)] = 0;
  archive.firstAt[1] = 0;
}

void ExploreWide(PlayArchive& archive, long budget) {
  AtomTable atoms;
  std::vector<int32_t> queue;
  for (int32_t i = 0; i < static_cast<int32_t>(archive.nodes.size()); ++i) {
    if (Novel(archive.nodes[i], atoms)) queue.push_back(i);
  }
  // The budget counts states added to those already there. It is checked between expansions, so
  // the last one may go past it.
  const long limit = static_cast<long>(archive.nodes.size()) + budget;
  for (size_t head = 0; head < queue.size() && static_cast<long>(archive.nodes.size()) < limit; ++head) {
    Expand(archive, queue[head], [&](int32_t child, bool added) {
      // A new state without a new value stays in the archive but is not expanded.
      if (added && Novel(archive.nodes[child], atoms)) queue.push_back(child);
    });
  }
}

int32_t ExploreToward(PlayArchive& archive, const ChoiceGraph& graph, int target, long budget, bool usePathNeeds,
                      const std::vector<int32_t>* starts) {
  if (target >= 0 && target < Limits::ParagraphCount && archive.firstAt[target] >= 0) return archive.firstAt[target];
  PairTables pairs;
  InitPairs(pairs);
  const PathNeeds needs = NeedsToward(graph, target);
  const TargetCone cone = ConeToward(graph, target, archive.allowAnswer);
  using Entry = std::tuple<int, int, int, int32_t>;  // novelty, shortfall, distance, node
  // With std::greater the smallest entry is on top, compared field by field: novelty 0 with
  // distance 9 comes before novelty 1 with distance 1.
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  std::unordered_set<int32_t> pushed;
  auto push = [&](int32_t index) {
    if (!pushed.insert(index).second) return;
    const PlayNode& n = archive.nodes[index];
    const int distance = RelaxedDistance(graph, cone, n.page - 1, n.inMain ? -1 : n.mainPage - 1, n.items);
    // Dropped before NoveltyClass is called, so a state that cannot reach the target does not make
    // others look less new.
    if (distance < 0) return;
    const int shortfall = Shortfall(needs, n.page - 1, n.items);
    open.push({NoveltyClass(pairs, n), usePathNeeds ? shortfall : 0, distance, index});
  };
  if (starts != nullptr) {
    for (int32_t index : *starts) push(index);
  }
  // Start from the beginning and from every state already found a few steps short.
  if (starts == nullptr) push(0);
  const std::vector<int> steps = StepsToward(graph, target);
  for (int32_t i = 0; starts == nullptr && i < static_cast<int32_t>(archive.nodes.size()); ++i) {
    const int paragraph = archive.nodes[i].page - 1;
    if (paragraph >= 0 && paragraph < static_cast<int>(steps.size()) && steps[paragraph] >= 0 &&
        steps[paragraph] <= 1) {
      push(i);
    }
  }
  for (long expanded = 0; !open.empty() && expanded < budget; ++expanded) {
    const int32_t index = std::get<3>(open.top());
    open.pop();
    int32_t found = -1;
    Expand(archive, index, [&](int32_t child, bool) {
      if (archive.nodes[child].inMain && archive.nodes[child].page - 1 == target) found = child;
      // Children known from earlier searches are pushed too, since this search may not have
      // expanded them. The pushed set stops repeats.
      push(child);
    });
    if (found >= 0) return found;
  }
  return -1;
}

void ExploreFrom(PlayArchive& archive, int32_t node, int depth) {
  std::vector<int32_t> level = {node};
  for (int step = 0; step < depth && !level.empty(); ++step) {
    std::vector<int32_t> next;
    for (int32_t index : level) {
      Expand(archive, index, [&](int32_t child, bool added) {
        // Only new states go on to the next level; one already in the archive is not expanded
        // again from here.
        if (added) next.push_back(child);
      });
    }
    level.swap(next);
  }
}

int ItemNumber(const uint8_t* items, int item) {
  // The low byte comes first and the result is signed: bytes 44 and 1 give 44 + 256 = 300, and 255
  // and 255 give -1.
  return static_cast<int16_t>(items[2 * item] | (items[2 * item + 1] << 8));
}

bool ItemCarried(const uint8_t* items, int item) { return items[2 * item] != 0; }

std::string DescribeRoute(PlayArchive& archive, int32_t node) {
  std::vector<int32_t> chain;
  // The chain runs from the node back to the start, so the route below is written from its last
  // element to its first.
  for (int32_t i = node; i >= 0; i = archive.nodes[i].parent) chain.push_back(i);
  HeadlessPlatform* fake = dynamic_cast<HeadlessPlatform*>(&Host());
  const bool recording = fake != nullptr && fake->recording;
  if (fake != nullptr) fake->recording = true;
  std::string route = std::to_string(archive.nodes[chain.back()].page - 1);
  for (size_t k = chain.size() - 1; k > 0; --k) {
    const PlayNode& from = archive.nodes[chain[k]];
    const PlayNode& to = archive.nodes[chain[k - 1]];
    // The move is stored in the node it led to and is played from the stored parent, so a step
    // that differs does not disturb the next one.
    const std::string label = Play(archive, from, {to.choice, to.answer, to.drawSeed, to.buildSeed});
    route += " " + label + " -> " + std::to_string(to.page - 1) + (to.inMain ? "" : " (side)");
    if (CurrentPage != to.page || memcmp(ItemStates, to.items, sizeof to.items) != 0) route += " [replay differs]";
  }
  if (fake != nullptr) {
    fake->recording = recording;
    fake->controls.clear();
  }
  return route;
}
