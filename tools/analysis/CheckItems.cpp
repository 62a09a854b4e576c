// Warnings about items: tested but never set, set but never read, and tests
// of a value that no command of the book can give the item.
#include <set>

#include "tools/analysis/BookCheck.h"
#include "tools/analysis/BookLinks.h"

namespace {

struct Place {
  int paragraph = -1;
  int line = 0;
};

// What the book does to one item, read from every command.
struct ItemUse {
  Place firstTest;             // first condition that tests it
  bool set = false;            // N, Q, R or r changes it
  bool read = false;           // a condition, <l>, a label or a copy reads it
  bool anyValue = false;       // it can take values the markup does not spell out
  std::set<int> values = {0};  // the values it can hold otherwise; every item starts at 0
};

}  // namespace

void CheckItems(const ScannedBook& book, WarningList& out) {
  const BookModel& model = *book.model;
  const int items = static_cast<int>(model.items.size());
  std::vector<ItemUse> use(items);
  auto low = [&](int i) { return model.items[i].kind == Number ? model.items[i].minimum : 0; };
  auto high = [&](int i) { return std::max(low(i), model.items[i].count - 1); };
  auto valid = [&](int i) { return i >= 0 && i < items; };
  auto read = [&](int i) {
    if (valid(i)) use[i].read = true;
  };
  for (int p = 0; p < static_cast<int>(book.pages.size()); ++p) {
    for (const ScannedCommand& c : book.pages[p].commands) {
      const CommandReading& r = c.reading;
      for (int i : ItemsRead(c)) read(i);
      for (const ConditionTerm& term : c.condition) {
        const ConditionTest& t = term.test;
        // (%0 = %0) is the written form of a block always shown: it tests nothing.
        if (term.group || (t.rightItem && t.right == t.item)) continue;
        for (int i : {static_cast<int>(t.item), t.rightItem ? static_cast<int>(t.right) : -1}) {
          if (valid(i) && use[i].firstTest.paragraph < 0) use[i].firstTest = {p, CommandLine(book, p, c)};
        }
      }
      if (r.shape == nullptr || r.shape->kind != CommandKind::ItemChange || !valid(r.item)) continue;
      const int i = r.item;
      use[i].set = true;
      if (c.letter == 'N' || c.letter == 'Q') {
        // On a number the carried flag is its low byte.
        if (model.items[i].kind == Number) use[i].anyValue = true;
      } else if (c.letter == 'R' && r.valueForm == ValueForm::Number) {
        use[i].values.insert(std::max(low(i), std::min<int>(r.value, model.items[i].count - 1)));
      } else if (!(c.letter == 'r' && r.valueForm == ValueForm::Number && r.value == 0)) {
        use[i].anyValue = true;  // an addition, a draw or a copy of another item
      }
    }
  }
  // Changes made at once run again at every build of their page.
  for (int p = 0; p < static_cast<int>(book.pages.size()); ++p) {
    for (const ScannedCommand& c : book.pages[p].commands) {
      const CommandReading& r = c.reading;
      if (r.shape == nullptr || r.shape->kind != CommandKind::ItemChange) continue;
      const std::string where = "<" + c.text + ">";
      if ((c.letter == 'N' || c.letter == 'Q') && valid(r.item) && model.items[r.item].kind == Number) {
        out.push_back({"carried-number", "item " + std::to_string(r.item), model.pages[p].file, CommandLine(book, p, c),
                       where + " on item " + std::to_string(r.item) + " (" + model.items[r.item].name +
                           "), a Number, sets its value's low byte to " + (c.letter == 'N' ? "1" : "0") +
                           (r.choice ? " when the choice is taken" : "") + "; <R> sets a number plainly"});
      }
      if (r.choice || (c.inBlock && c.opener >= 0)) continue;  // a choice, or a condition decides whether it runs
      const bool repeats = c.letter == 'r' ? !(r.valueForm == ValueForm::Number && r.value == 0)
                                           : c.letter == 'R' && r.valueForm != ValueForm::Number;
      if (!repeats) continue;
      out.push_back({"repeats-on-rebuild", "paragraph " + std::to_string(p), model.pages[p].file,
                     CommandLine(book, p, c),
                     where + " runs at every build of the page, so it " +
                         (c.letter == 'r' ? "adds again" : "draws or copies again") +
                         " each time the reader comes back (from a side page, a menu page or the inventory); guard it "
                         "with a condition, such as a flag that it sets"});
    }
  }

  // A special Information page is the built-in inventory, which lists what is carried.
  const bool inventory = static_cast<int>(model.pages.size()) > 5 && model.pages[5].special;

  for (int i = 0; i < items; ++i) {
    const ItemSource& item = model.items[i];
    const std::string name = "item " + std::to_string(i) + " (" + item.name + ")";
    if (!use[i].set && use[i].firstTest.paragraph >= 0) {
      const PageSource& page = model.pages[use[i].firstTest.paragraph];
      out.push_back({"never-set", "item " + std::to_string(i), page.file, use[i].firstTest.line,
                     name + " is tested, but no command sets it: it always holds its start value"});
    }
    if (use[i].set && !use[i].read && !(inventory && item.kind != Number)) {
      out.push_back({"never-tested", "item " + std::to_string(i), "items.tsv", item.line,
                     name + " is set, but no condition, <l>, label or copy ever reads it"});
    }
  }

  for (int p = 0; p < static_cast<int>(book.pages.size()); ++p) {
    for (const ScannedCommand& c : book.pages[p].commands) {
      if (c.letter != 'O' && c.letter != 'o') continue;
      for (const ConditionTerm& term : c.condition) {
        const ConditionTest& t = term.test;
        if (term.group || t.op == 'X' || t.rightItem || !valid(t.item)) continue;
        const ItemUse& u = use[t.item];
        std::set<int> can = u.values;
        if (u.anyValue) {
          for (int v = low(t.item); v <= high(t.item); ++v) can.insert(v);
        }
        const bool possible = t.op == '='   ? can.count(t.right) != 0
                              : t.op == 'x' ? *can.rbegin() > t.right
                                            : *can.begin() < t.right;
        if (possible) continue;
        std::string holds;
        if (u.anyValue) {
          holds = "its values lie in " + std::to_string(*can.begin()) + " to " + std::to_string(*can.rbegin());
        } else {
          for (int v : can) holds += (holds.empty() ? "the book gives it only " : ", ") + std::to_string(v);
        }
        const std::string test = t.op == '=' ? "holds " : t.op == 'x' ? "is above " : "is below ";
        out.push_back(
            {"impossible-value", "item " + std::to_string(t.item), model.pages[p].file, CommandLine(book, p, c),
             "<" + c.text + "> tests whether item " + std::to_string(t.item) + " (" + model.items[t.item].name + ") " +
                 test + std::to_string(t.right) + ", which it never does: " + holds});
      }
    }
  }
}
