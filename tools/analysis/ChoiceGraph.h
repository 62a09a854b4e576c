// A static model of where a book's choices lead, what they need and what
// they change, read from the markup. It answers one question for the play
// search: from this page with these items, can a paragraph still be reached,
// and in about how many steps? The answer relaxes the markup (an item, once
// it could hold a value, keeps it; an else-branch needs nothing), so
// "unreachable" is a proof and a distance is a guess that never overshoots.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "book/Limits.h"

struct ItemTest {
  int16_t item;
  char op;  // 'X' carried, '=' equal, 'x' greater than, 'y' less than
  bool negated;
  int32_t value;
};

struct ItemEffect {
  int16_t item;
  char op;  // 'N' carry, 'Q' drop, 'R' assign, 'r' add, '*' any value
  int32_t value;
};

struct GraphMove {
  int16_t from;
  std::vector<int16_t> targets;
  std::vector<ItemTest> guard;  // all must hold
  std::vector<ItemEffect> effects;
  std::string answer;      // S: the typed answer that leads here ("" for the fallback)
  bool immediate = false;  // a change made while the page is built, no target
};

struct ChoiceGraph {
  std::vector<std::vector<GraphMove>> moves = std::vector<std::vector<GraphMove>>(Limits::ParagraphCount);
  // By paragraph: a side page, open from anywhere through the menu's pages
  // (2..6) and the pages they lead to.
  std::vector<char> side = std::vector<char>(Limits::ParagraphCount, 0);
};

// pageTexts[p] is paragraph p's assembled text ("" when it has none).
ChoiceGraph BuildChoiceGraph(const std::vector<std::string>& pageTexts);

// By paragraph: the fewest choices to `target` ignoring every condition, or -1.
std::vector<int> StepsToward(const ChoiceGraph& graph, int target);

// What a state needs on each page to follow a shortest choice path to
// `target`: the tests of the choices on the way, carried back through the
// changes the path makes. Each page has one list per choice that leads a step
// nearer; a state's shortfall is the fewest tests it fails on any of them.
struct PathNeeds {
  std::vector<std::vector<std::vector<ItemTest>>> byPage;
};
PathNeeds NeedsToward(const ChoiceGraph& graph, int target);
int Shortfall(const PathNeeds& needs, int paragraph, const uint8_t* items);

// By paragraph: the page offers a choice whose value is drawn while it is built.
std::vector<char> PagesDrawingAtBuild(const ChoiceGraph& graph);

// Steps to `target` from paragraph `from` (and `returnTo`, the main-section
// paragraph that Return leads back to; -1 for none) with the given 358 item
// bytes of the book in use, or -1 when no play can get there. Answers that
// `allowAnswer` refuses are never typed. The menu pages 2..6 are open from
// anywhere.
int RelaxedDistance(const ChoiceGraph& graph, int from, int returnTo, const uint8_t* items, int target,
                    bool (*allowAnswer)(const std::string&) = nullptr);

// The same for many states toward one target: the pages that can lead there
// (and the side pages, which may change items) worked out once.
struct TargetCone {
  int target = -1;
  bool (*allowAnswer)(const std::string&) = nullptr;
  std::vector<char> useful;  // by paragraph
};
TargetCone ConeToward(const ChoiceGraph& graph, int target, bool (*allowAnswer)(const std::string&) = nullptr);
int RelaxedDistance(const ChoiceGraph& graph, const TargetCone& cone, int from, int returnTo, const uint8_t* items);
