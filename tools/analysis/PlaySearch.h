// Playing a book through the engine to find routes to given paragraphs. A
// state is the page on show, the main-section page and the 358 item bytes;
// the reader's moves are the page's choices (typed answers from the answer
// box's own list plus a wrong one, chances tried with seeds that give each
// outcome), Return from a side page and the Information page from the menu.
// Restart choices are left out: they only lead back to a state already played.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "book/Limits.h"
#include "tools/analysis/ChoiceGraph.h"

struct PlayNode {
  int16_t page;      // CurrentPage
  int16_t mainPage;  // MainSectionPage
  uint8_t inMain;
  uint8_t items[Limits::ItemStateSize];
  int32_t parent;     // -1 for the start
  int8_t choice;      // index into the parent's choice table; -1 Return, -2 the Information page
  int8_t answer;      // S: accepted answer 0..2, or 3 for a wrong one
  uint16_t drawSeed;  // seed set before the choice is resolved
  uint16_t buildSeed;
};

struct PlayArchive {
  std::vector<PlayNode> nodes;
  std::unordered_map<uint64_t, int32_t> seen;
  std::vector<int32_t> firstAt = std::vector<int32_t>(Limits::ParagraphCount, -1);  // by paragraph
  bool (*allowAnswer)(const std::string&) = nullptr;  // answers the reader may type (nullptr: all)
  // The same, knowing what the reader carries then (nullptr: no further limit).
  bool (*allowAnswerWith)(const std::string&, const uint8_t* items) = nullptr;
  std::vector<char> drawsAtBuild;           // by paragraph: a choice draws a random value while the page is built
  std::vector<std::string> problems;        // engine messages, pages that change items when rebuilt
  int mostChoices = 0, mostChoicesAt = -1;  // the fullest page built, by paragraph
  int mostEntries = 0, mostEntriesAt = -1;
  long builds = 0;
};

// The engine must be set up with the book in use and a HeadlessPlatform whose
// onRepaint is PlayPaint, so that every navigation rebuilds the page as the
// program's paint does. Starts at paragraph 1.
void StartPlay(PlayArchive& archive);
// Breadth-first, keeping only states that bring an item value a page has not
// seen yet with it; stops after `budget` states.
void ExploreWide(PlayArchive& archive, long budget);
// Best-first toward `target`: states that show new item values (or pairs of
// them) on their page first, then (with `usePathNeeds`) those that fail
// fewest tests of the path ahead, then by relaxed distance. States from which
// the target is out of reach are dropped. Expands at most `budget` states;
// returns the node that reached the target, or -1. With `starts`, the
// search begins from those states only.
int32_t ExploreToward(PlayArchive& archive, const ChoiceGraph& graph, int target, long budget, bool usePathNeeds,
                      const std::vector<int32_t>* starts = nullptr);
// Every state within `depth` moves of `node`, breadth-first.
void ExploreFrom(PlayArchive& archive, int32_t node, int depth);
// A Number item's value, and whether an item is carried, read from a node's
// 358 item bytes as the engine stores them.
int ItemNumber(const uint8_t* items, int item);
bool ItemCarried(const uint8_t* items, int item);
// The moves of the route to a node, replayed, as "1 \"label\" -> 180 | ...".
std::string DescribeRoute(PlayArchive& archive, int32_t node);
// The paint that the search's platform runs on a repaint.
void PlayPaint(void*);
