// The static choice model and its relaxed reachability.
#include "tools/analysis/ChoiceGraph.h"

#include <bitset>

#include "book/BookData.h"
#include "tools/analysis/BookLinks.h"
#include "tools/analysis/MarkupScan.h"

namespace {

using Guards = std::vector<std::vector<ItemTest>>;  // alternatives, each a conjunction

// A condition's tests as alternatives: the tests of its outer chain, each
// an alternative of its own when the chain has an '|'. Groups inside it are
// left out, which only makes the model more generous.
Guards ConditionGuards(const ScannedCommand& opener) {
  std::vector<ItemTest> tests;
  bool anyOr = false;
  for (const ConditionTerm& term : opener.condition) {
    // Only terms at depth 0 belong to the outer chain; deeper ones sit inside a group.
    if (term.depth != 0) continue;
    if (term.join == '|') anyOr = true;
    if (term.group || term.test.rightItem) continue;
    tests.push_back({term.test.item, term.test.op, term.negated, term.test.right});
  }
  // Without an '|' the tests a and b give one guard {a, b}, and both must hold. With one they give
  // {a} and {b}, and either will do.
  if (!anyOr) return Guards{tests};
  Guards alternatives;
  for (const ItemTest& test : tests) alternatives.push_back({test});
  // An '|' chain whose tests were all left out still needs one empty guard. With no alternatives
  // at all, AddMoves would add nothing and the choice would vanish from the graph.
  if (alternatives.empty()) alternatives.push_back({});
  return alternatives;
}

// Gives at most one effect per command. 'N' and 'Q' carry no value, a plain number keeps its
// letter and value, and anything else becomes '*', which later opens the item's whole range.
std::vector<ItemEffect> ReadEffects(const ScannedCommand& command) {
  const CommandReading& r = command.reading;
  if (r.shape == nullptr || r.shape->kind != CommandKind::ItemChange) return {};
  const int16_t item = r.item;
  if (command.letter == 'N' || command.letter == 'Q') return {{item, command.letter, 0}};
  if (r.valueForm == ValueForm::Number) return {{item, command.letter, r.value}};
  return {{item, '*', 0}};  // a random or copied value
}

// Stores one copy of the move per alternative, so each stored move has a plain conjunction as its
// guard. The move is taken by value because its guard is overwritten in the loop.
void AddMoves(std::vector<GraphMove>& out, const Guards& guards, GraphMove move) {
  for (const std::vector<ItemTest>& guard : guards) {
    move.guard = guard;
    out.push_back(move);
  }
}

void ReadPage(int paragraph, const ScannedPage& page, std::vector<GraphMove>& out) {
  for (const ScannedCommand& command : page.commands) {
    if (command.letter == 'u') continue;  // a restart returns to a state already played
    // One empty guard means no condition. It stays in place for commands outside a condition and
    // for those whose opener is not 'O' or 'o', such as an else-branch.
    Guards guards{{}};
    if (command.opener >= 0) {
      const ScannedCommand& opener = page.commands[command.opener];
      if (opener.letter == 'O' || opener.letter == 'o') guards = ConditionGuards(opener);
    }
    GraphMove move;
    move.from = static_cast<int16_t>(paragraph);
    move.effects = ReadEffects(command);
    const CommandReading& r = command.reading;
    if (command.letter == 'S') {
      // The extra round past the last group is the fallback: two groups give three moves, the
      // third with an empty answer and the fallback target.
      for (int g = 0; g <= r.groups; ++g) {
        GraphMove answer = move;
        answer.answer = g < r.groups ? SpanText(command, r.answers[g]) : "";
        answer.targets = {g < r.groups ? r.targets[g] : r.fallback};
        AddMoves(out, guards, answer);
      }
      continue;
    }
    // All targets share one move, so a chance choice counts as able to reach each of its outcomes.
    // Its effects apply only when the choice is taken.
    if (IsChoiceCommand(command) || command.letter == 'p') {
      for (int target : CommandTargets(command)) move.targets.push_back(static_cast<int16_t>(target));
      AddMoves(out, guards, move);
    } else if (!move.effects.empty()) {
      // An item change outside a choice happens while the page is built. It has no target, so it
      // changes what items could hold but leads nowhere.
      move.immediate = true;
      AddMoves(out, guards, move);
    }
  }
}

// What an item could hold: carried (bit 0: not carried, bit 1: carried) and
// its values, index = value - minimum.
struct ItemRange {
  uint8_t carried;
  std::bitset<512> values;
};

// The set of values each item could hold so far. Add and Apply only ever add to these sets, so a
// test that CanHold once accepts stays accepted, and the search in RelaxedDistance must come to an
// end.
struct Relaxation {
  std::vector<ItemRange> items;

  int32_t Low(int i) const { return TheBook->items[i].kind == Number ? TheBook->items[i].minimum : 0; }
  // The top of the range is cut to 511 above Low, because values are stored at index v - Low in
  // 512 bits: with Low 0 and a count of 1000, 999 becomes 511. A count of 0 gives Low itself, so
  // the range has at least one value.
  int32_t High(int i) const {
    const ItemRecord& r = TheBook->items[i];
    const int32_t high = r.kind == Number ? r.count - 1 : r.count - 1;
    return high < Low(i) ? Low(i) : (high > Low(i) + 511 ? Low(i) + 511 : high);
  }
  bool Has(int i, int32_t v) const { return v >= Low(i) && v <= High(i) && items[i].values[v - Low(i)]; }
  // Clamps the value into the range and returns true only if it was not there yet. Callers rely on
  // that result to decide whether waiting moves need another try.
  bool Add(int i, int32_t v) {
    if (v > High(i)) v = High(i);
    if (v < Low(i)) v = Low(i);
    if (items[i].values[v - Low(i)]) return false;
    items[i].values[v - Low(i)] = true;
    return true;
  }

  // Both ends are clamped, so the index stays inside the bitset; a range left empty by this gives
  // false.
  bool AnyFrom(int i, int32_t first, int32_t last) const {
    if (first < Low(i)) first = Low(i);
    if (last > High(i)) last = High(i);
    for (int32_t v = first; v <= last; ++v) {
      if (items[i].values[v - Low(i)]) return true;
    }
    return false;
  }

  template <class Pred>
  bool Any(int i, Pred pred) const {
    for (int32_t v = Low(i); v <= High(i); ++v) {
      if (items[i].values[v - Low(i)] && pred(v)) return true;
    }
    return false;
  }

  // Asks whether some value the item could hold passes the test, not whether all do. A test and
  // its negation can therefore both pass. An item outside the book blocks nothing.
  bool CanHold(const ItemTest& t) const {
    if (t.item < 0 || t.item >= static_cast<int>(items.size())) return true;
    const bool number = TheBook->items[t.item].kind == Number;
    switch (t.op) {
      case 'X':
        // Bit value 2 stands for carried and 1 for not carried; an item that could be either has 3
        // and passes both forms.
        if (!number) return (items[t.item].carried & (t.negated ? 1 : 2)) != 0;
        // A number counts as carried when its low byte is not zero, the same byte that Holds reads
        // as the carried flag. So 256 is not carried and 257 is.
        return Any(t.item, [&](int32_t v) { return ((v & 0xFF) != 0) != t.negated; });
      case '=': {
        if (!t.negated) return Has(t.item, t.value);
        // Not equal passes if some other value is possible: two or more values always include one,
        // while a single value must itself differ.
        const size_t holds = items[t.item].values.count();
        return holds > 1 || (holds == 1 && !Has(t.item, t.value));
      }
      // The negated forms include the bound: not greater than 5 accepts 5 and below, not less than
      // 5 accepts 5 and above.
      case 'x': return t.negated ? AnyFrom(t.item, Low(t.item), t.value) : AnyFrom(t.item, t.value + 1, High(t.item));
      case 'y': return t.negated ? AnyFrom(t.item, t.value, High(t.item)) : AnyFrom(t.item, Low(t.item), t.value - 1);
      default: return true;
    }
  }

  // Adds the effect's results to what the item could hold and leaves the old values in place,
  // since a play may also skip the change. Returns true only when something new became possible.
  bool Apply(const ItemEffect& e) {
    if (e.item < 0 || e.item >= static_cast<int>(items.size())) return false;
    const int i = e.item;
    const bool number = TheBook->items[i].kind == Number;
    bool changed = false;
    switch (e.op) {
      case 'N':
      case 'Q':
        if (!number) {
          const uint8_t bit = e.op == 'N' ? 2 : 1;
          changed = (items[i].carried & bit) == 0;
          items[i].carried |= bit;
        } else {
          // Carrying sets a number's low byte to 1 and dropping sets it to 0, with the high byte
          // kept: 261 gives 257 or 256. Reading from a copy keeps results added during the walk
          // from being converted in turn.
          const std::bitset<512> now = items[i].values;
          for (int32_t v = Low(i); v <= High(i); ++v) {
            if (now[v - Low(i)]) changed |= Add(i, static_cast<int16_t>((v & ~0xFF) | (e.op == 'N' ? 1 : 0)));
          }
        }
        break;
      case 'R': changed = Add(i, e.value); break;
      case 'r':
        // Repeating the addition is allowed (the page can be passed again):
        // walking in the direction of the step takes every repeat in one pass.
        if (e.value > 0) {
          // With only 0 possible, a step of 3 and a top of 10, the walk adds 3, 6 and 9, and then
          // 12, which Add clamps to 10.
          for (int32_t v = Low(i); v <= High(i); ++v) {
            if (items[i].values[v - Low(i)]) changed |= Add(i, v + e.value);
          }
        } else if (e.value < 0) {
          for (int32_t v = High(i); v >= Low(i); --v) {
            if (items[i].values[v - Low(i)]) changed |= Add(i, v + e.value);
          }
        }
        break;
      default:
        for (int32_t v = Low(i); v <= High(i); ++v) changed |= Add(i, v);
        break;
    }
    return changed;
  }
};

}  // namespace

// Reads the moves of each page first, then marks the side pages by following those moves. Empty
// texts leave a page without moves, and texts past the graph's size are ignored.
ChoiceGraph BuildChoiceGraph(const std::vector<std::string>& pageTexts) {
  ChoiceGraph graph;
  for (size_t p = 0; p < pageTexts.size() && p < graph.moves.size(); ++p) {
    if (!pageTexts[p].empty()) ReadPage(static_cast<int>(p), ScanPage(pageTexts[p]), graph.moves[p]);
  }
  std::vector<int> todo;
  for (int p = FirstMenuParagraph; p <= LastMenuParagraph; ++p) todo.push_back(p);
  // The menu pages are marked before the walk, and others as they are queued, so a page enters the
  // list once even when links form a loop. Guards are ignored here: a side page counts as open
  // even if a condition hides its link.
  for (int p : todo) graph.side[p] = 1;
  while (!todo.empty()) {
    const int p = todo.back();
    todo.pop_back();
    for (const GraphMove& move : graph.moves[p]) {
      for (int16_t t : move.targets) {
        if (t < 0 || t >= static_cast<int>(graph.side.size()) || graph.side[t]) continue;
        graph.side[t] = 1;
        todo.push_back(t);
      }
    }
  }
  return graph;
}

namespace {

bool SameTest(const ItemTest& a, const ItemTest& b) {
  return a.item == b.item && a.op == b.op && a.negated == b.negated && a.value == b.value;
}

// The test that must hold before `effect` for `test` to hold after it; false
// when the effect decides the test by itself.
bool CarryBack(ItemTest& test, const ItemEffect& effect) {
  if (effect.item != test.item) return true;
  // An assignment, carry, drop or '*' replaces what was there, so the earlier state no longer
  // matters and the test is dropped. A carried test is also dropped after an addition, since it
  // asks about a flag or a low byte and cannot be shifted by a sum.
  if (effect.op != 'r' || test.op == 'X') return false;
  // To be greater than 10 after adding 5, the item must be greater than 5 before.
  test.value -= effect.value;
  return true;
}

// Walks the effects from last to first, undoing the latest change before the ones it built on.
// With +5 and then +2, greater than 10 becomes greater than 8 and then greater than 3.
std::vector<ItemTest> CarryBack(std::vector<ItemTest> tests, const std::vector<ItemEffect>& effects) {
  for (auto e = effects.rbegin(); e != effects.rend(); ++e) {
    std::vector<ItemTest> kept;
    for (ItemTest test : tests) {
      if (CarryBack(test, *e)) kept.push_back(test);
    }
    tests.swap(kept);
  }
  return tests;
}

// The exact counterpart of Relaxation::CanHold, for one real state with two bytes per item. An
// item outside the book passes.
bool Holds(const ItemTest& t, const uint8_t* items) {
  if (t.item < 0 || t.item >= TheBook->itemCount) return true;
  const bool number = TheBook->items[t.item].kind == Number;
  // A number uses both bytes, low byte first, as a signed 16-bit value: 0xFE 0xFF is -2. Other
  // items keep the carried flag in the first byte and their value in the second.
  const int32_t value =
      number ? static_cast<int16_t>(items[2 * t.item] | (items[2 * t.item + 1] << 8)) : items[2 * t.item + 1];
  bool result = true;
  switch (t.op) {
    case 'X': result = items[2 * t.item] != 0; break;
    case '=': result = value == t.value; break;
    case 'x': result = value > t.value; break;
    case 'y': result = value < t.value; break;
    default: break;
  }
  return result != t.negated;
}

}  // namespace

std::vector<int> StepsToward(const ChoiceGraph& graph, int target) {
  const int pages = static_cast<int>(graph.moves.size());
  // The moves turned round: for each page, the pages with a move to it. A page appears more than
  // once if several of its moves lead there, which the walk below tolerates.
  std::vector<std::vector<int>> into(pages);
  for (int p = 0; p < pages; ++p) {
    for (const GraphMove& move : graph.moves[p]) {
      for (int16_t t : move.targets) {
        if (t >= 0 && t < pages) into[t].push_back(p);
      }
    }
  }
  std::vector<int> steps(pages, -1);
  // A target outside the book leaves -1 everywhere.
  if (target < 0 || target >= pages) return steps;
  std::vector<int> order{target};
  steps[target] = 0;
  for (size_t head = 0; head < order.size(); ++head) {
    for (int p : into[order[head]]) {
      // Pages are taken in order of distance, so the first number a page gets is its smallest, and
      // later ways to it are ignored.
      if (steps[p] >= 0) continue;
      steps[p] = steps[order[head]] + 1;
      order.push_back(p);
    }
  }
  return steps;
}

// Walks back from the target like StepsToward, but records for each page the tests of the moves
// that bring it one step nearer. The target itself gets no list.
PathNeeds NeedsToward(const ChoiceGraph& graph, int target) {
  const int pages = static_cast<int>(graph.moves.size());
  PathNeeds needs;
  needs.byPage.assign(pages, {});
  std::vector<std::vector<std::pair<int, const GraphMove*>>> into(pages);
  // The changes made while a page is built, in markup order. Their own guards are not looked at,
  // so they count as made on each arrival.
  std::vector<std::vector<ItemEffect>> arrival(pages);
  for (int p = 0; p < pages; ++p) {
    for (const GraphMove& move : graph.moves[p]) {
      if (move.immediate) arrival[p].insert(arrival[p].end(), move.effects.begin(), move.effects.end());
      for (int16_t t : move.targets) {
        if (t >= 0 && t < pages) into[t].push_back({p, &move});
      }
    }
  }
  // Breadth-first back from the target; `common` holds the tests that every
  // way on from a page needs, which is what its predecessors carry back.
  std::vector<int> distance(pages, -1);
  std::vector<std::vector<ItemTest>> common(pages);
  std::vector<int> order{target};
  if (target < 0 || target >= pages) return needs;
  distance[target] = 0;
  for (size_t head = 0; head < order.size(); ++head) {
    const int t = order[head];
    if (t != target) {
      const auto& ways = needs.byPage[t];
      // Starts from the first way and keeps only tests that the others share: {a, b} and {b, c}
      // leave {b}. The lists are complete by now, because all pages one step nearer were handled
      // before this one.
      common[t] = ways.empty() ? std::vector<ItemTest>{} : ways[0];
      for (const auto& way : ways) {
        std::vector<ItemTest> kept;
        for (const ItemTest& test : common[t]) {
          for (const ItemTest& other : way) {
            if (SameTest(test, other)) {
              kept.push_back(test);
              break;
            }
          }
        }
        common[t].swap(kept);
      }
    }
    // Arriving at a page applies the choice's effects first and the page's own changes after.
    // Going backwards, the page's changes are undone here, and the choice's effects further down.
    const std::vector<ItemTest> atArrival = CarryBack(common[t], arrival[t]);
    for (const auto& [p, move] : into[t]) {
      // Only moves on a shortest path count. A page already at the right distance passes and gains
      // another way; this also keeps the target from receiving ways of its own.
      if (distance[p] >= 0 && distance[p] != distance[t] + 1) continue;
      if (distance[p] < 0) {
        distance[p] = distance[t] + 1;
        order.push_back(p);
      }
      // The guard is judged before the choice changes anything, so its tests are taken as they
      // stand and only the later needs are carried back through the effects.
      std::vector<ItemTest> way = move->guard;
      for (const ItemTest& test : CarryBack(atArrival, move->effects)) way.push_back(test);
      needs.byPage[p].push_back(way);
    }
  }
  return needs;
}

// Counts the failed tests of each way and returns the smallest count: ways that fail 2 and 1 tests
// give 1. A page with no way gives 0, the same as one whose needs are met, so StepsToward is
// needed to tell the two apart.
int Shortfall(const PathNeeds& needs, int paragraph, const uint8_t* items) {
  if (paragraph < 0 || paragraph >= static_cast<int>(needs.byPage.size())) return 0;
  int best = -1;
  for (const auto& way : needs.byPage[paragraph]) {
    int failed = 0;
    for (const ItemTest& test : way) failed += Holds(test, items) ? 0 : 1;
    if (best < 0 || failed < best) best = failed;
  }
  return best < 0 ? 0 : best;
}

std::vector<char> PagesDrawingAtBuild(const ChoiceGraph& graph) {
  std::vector<char> draws(graph.moves.size(), 0);
  for (size_t p = 0; p < graph.moves.size(); ++p) {
    for (const GraphMove& move : graph.moves[p]) {
      // Only effects of choices count; a random or copied value that the page sets by itself as an
      // immediate change does not mark it.
      for (const ItemEffect& effect : move.effects) draws[p] |= !move.immediate && effect.op == '*';
    }
  }
  return draws;
}

// For a single question. It works out the cone on each call, so a caller with many states for one
// target should keep a cone and use the other overload.
int RelaxedDistance(const ChoiceGraph& graph, int from, int returnTo, const uint8_t* items, int target,
                    bool (*allowAnswer)(const std::string&)) {
  return RelaxedDistance(graph, ConeToward(graph, target, allowAnswer), from, returnTo, items);
}

// A page is useful if some chain of moves leads from it to the target, whatever the conditions, or
// if it is a side page. The answer filter is only stored here; it is applied when RelaxedDistance
// opens a page.
TargetCone ConeToward(const ChoiceGraph& graph, int target, bool (*allowAnswer)(const std::string&)) {
  TargetCone cone;
  cone.target = target;
  cone.allowAnswer = allowAnswer;
  const std::vector<int> steps = StepsToward(graph, target);
  cone.useful.assign(steps.size(), 0);
  for (size_t p = 0; p < steps.size(); ++p) {
    // Side pages are open from anywhere and may change items on the way.
    cone.useful[p] = steps[p] >= 0 || graph.side[p];
  }
  return cone;
}

// Plays all open moves at once, in rounds. Within a round, item changes spread until nothing new
// is possible; then the pages those moves lead to open together and cost one step. Letting item
// changes cost nothing keeps the distance from overshooting.
int RelaxedDistance(const ChoiceGraph& graph, const TargetCone& cone, int from, int returnTo, const uint8_t* items) {
  const int target = cone.target;
  bool (*allowAnswer)(const std::string&) = cone.allowAnswer;
  const int count = TheBook->itemCount;
  Relaxation r;
  r.items.resize(count);
  for (int i = 0; i < count; ++i) {
    // The search starts with exactly one known state per item: one carried bit and one value.
    r.items[i].carried = items[2 * i] ? 2 : 1;
    const int32_t value = TheBook->items[i].kind == Number
                              ? static_cast<int16_t>(items[2 * i] | (items[2 * i + 1] << 8))
                              : items[2 * i + 1];
    r.Add(i, value);
  }
  const int pages = static_cast<int>(graph.moves.size());
  std::vector<char> reached(pages, 0);
  // Every move of an open page is tried once; one whose tests fail waits on
  // the items it tests, and an addition waits on the item it adds to, until
  // that item can hold something new.
  struct Slot {
    const GraphMove* move;
    bool waits;  // already listed under its items
    bool done;   // taken, and taking it again changes nothing
    bool queued;
  };
  std::vector<Slot> slots;
  std::vector<std::vector<int>> waiting(count);
  std::vector<int> todo;
  // Keeps a move from standing in the list twice and drops moves that have nothing more to give.
  auto queue = [&](int slot) {
    if (slots[slot].queued || slots[slot].done) return;
    slots[slot].queued = true;
    todo.push_back(slot);
  };
  auto open = [&](int p) {
    if (p < 0 || p >= pages || reached[p]) return false;
    reached[p] = 1;
    // A page that cannot lead to the target still counts as reached, but its moves are not tried.
    if (p >= static_cast<int>(cone.useful.size()) || !cone.useful[p]) return true;
    for (const GraphMove& move : graph.moves[p]) {
      // The fallback has an empty answer, so the filter never refuses it.
      if (!move.answer.empty() && allowAnswer != nullptr && !allowAnswer(move.answer)) continue;
      slots.push_back({&move, false, false, false});
      queue(static_cast<int>(slots.size()) - 1);
    }
    return true;
  };
  auto wait = [&](int slot, int item) {
    if (item >= 0 && item < count) waiting[item].push_back(slot);
  };
  // Pages outside the range are ignored by `open`, so a `returnTo` of -1 adds nothing.
  open(from);
  open(returnTo);
  for (int p = 2; p <= 6; ++p) open(p);
  std::vector<int> fresh;
  for (int steps = 0;; ++steps) {
    // Checked before the round is played, so a target that is among the starting pages gives 0 and
    // one that a starting page's choice leads to gives 1.
    if (target >= 0 && target < pages && reached[target]) return steps;
    fresh.clear();
    // The list can grow while it is read, because an item change queues waiting moves again in the
    // same round; hence the index and the fresh look at its size.
    for (size_t k = 0; k < todo.size(); ++k) {
      const int slot = todo[k];
      // Cleared before the move is tried, so an addition that changes its own item can queue
      // itself again until its sums bring nothing new.
      slots[slot].queued = false;
      const GraphMove* move = slots[slot].move;
      bool possible = true;
      for (const ItemTest& test : move->guard) possible = possible && r.CanHold(test);
      bool adds = false;
      for (const ItemEffect& effect : move->effects) adds |= effect.op == 'r';
      // Listed under its items once, when it first fails or if it adds. A second listing would
      // only queue the same move again.
      if (!slots[slot].waits && (!possible || adds)) {
        slots[slot].waits = true;
        for (const ItemTest& test : move->guard) wait(slot, test.item);
        for (const ItemEffect& effect : move->effects) wait(slot, effect.item);
      }
      if (!possible) continue;
      // A move that adds stays open, since a new value of its item gives a new sum.
      slots[slot].done = !adds;
      for (const ItemEffect& effect : move->effects) {
        // Apply returns false for an item outside the book, so `waiting` is only indexed by a real
        // item.
        if (!r.Apply(effect)) continue;
        for (int other : waiting[effect.item]) queue(other);
      }
      for (int16_t t : move->targets) fresh.push_back(t);
    }
    // Must come before the pages are opened, because `open` fills the same list with the moves for
    // the next round.
    todo.clear();
    bool opened = false;
    for (int t : fresh) opened |= open(t);
    // With no new page, the list for the next round is empty and the item changes have run their
    // course, so further rounds could not reach the target.
    if (!opened) return target >= 0 && target < pages && reached[target] ? steps + 1 : -1;
  }
}
