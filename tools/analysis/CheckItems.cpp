// Warnings about items: tested but never set, set but never read, and tests
// of a value that no command of the book can give the item.
#include <cctype>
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

struct ValueTest {
  int item;
  char op;  // '=', 'x' or 'y'
  int value;
};

// The item comparisons of a condition with a number on the right ("%4 x 3").
// The evaluator ignores '-', so a written number is never negative.
std::vector<ValueTest> ValueTests(const std::string& text) {
  std::vector<ValueTest> tests;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    size_t j = i + 1;
    if (j >= text.size() || !std::isdigit(static_cast<unsigned char>(text[j]))) continue;
    int item = 0;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) item = item * 10 + (text[j++] - '0');
    while (j < text.size() && text[j] == ' ') ++j;
    if (j >= text.size() || (text[j] != '=' && text[j] != 'x' && text[j] != 'y')) continue;
    const char op = text[j++];
    while (j < text.size() && (text[j] == ' ' || text[j] == '-')) ++j;
    if (j >= text.size() || !std::isdigit(static_cast<unsigned char>(text[j]))) continue;
    int value = 0;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
      value = static_cast<int16_t>(value * 10 + (text[j++] - '0'));
    }
    tests.push_back({item, op, value});
  }
  return tests;
}

int ItemNumber(const std::string& field) {
  size_t at = field.find('%');
  return at == std::string::npos ? -1 : FieldNumber(field.substr(at + 1), -1);
}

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
  // A label or value field that names an item reads it.
  auto readField = [&](const std::vector<std::string>& f, size_t index) {
    if (index < f.size() && (f[index][0] == '%' || f[index].compare(0, 2, "-%") == 0)) read(ItemNumber(f[index]));
  };

  for (int p = 0; p < static_cast<int>(book.pages.size()); ++p) {
    for (const ScannedCommand& c : book.pages[p].commands) {
      const std::vector<std::string>& f = c.fields;
      switch (c.letter) {
        case 'O':
        case 'o':
          for (int i : MarkedNumbers(c, '%')) {
            if (!valid(i)) continue;
            use[i].read = true;
            if (use[i].firstTest.paragraph < 0) use[i].firstTest = {p, CommandLine(book, p, c)};
          }
          break;
        case 'l':
          if (!f.empty()) read(ItemNumber(f[0]));
          break;
        case 'M':
        case 'g':
        case 'm': readField(f, 0); break;
        case 'N':
        case 'Q': {
          const int i = f.empty() ? -1 : ItemNumber(f[0]);
          readField(f, 1);
          if (!valid(i)) break;
          use[i].set = true;
          // On a number the carried flag is its low byte.
          if (model.items[i].kind == Number) use[i].anyValue = true;
          break;
        }
        case 'R':
        case 'r': {
          const int i = f.empty() ? -1 : ItemNumber(f[0]);
          readField(f, 1);
          readField(f, 2);
          if (!valid(i)) break;
          use[i].set = true;
          const int value = f.size() >= 2 ? FieldNumber(f[1], INT32_MIN) : INT32_MIN;
          if (c.letter == 'R' && value != INT32_MIN) {
            use[i].values.insert(std::max(low(i), std::min(value, model.items[i].count - 1)));
          } else if (!(c.letter == 'r' && (value == 0 || (f.size() >= 2 && f[1] == "z")))) {
            use[i].anyValue = true;  // an addition, a draw or a copy of another item
          }
          break;
        }
        default: break;
      }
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
      for (const ValueTest& t : ValueTests(c.text)) {
        if (!valid(t.item)) continue;
        const ItemUse& u = use[t.item];
        std::set<int> can = u.values;
        if (u.anyValue) {
          for (int v = low(t.item); v <= high(t.item); ++v) can.insert(v);
        }
        const bool possible = t.op == '='   ? can.count(t.value) != 0
                              : t.op == 'x' ? *can.rbegin() > t.value
                                            : *can.begin() < t.value;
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
                 test + std::to_string(t.value) + ", which it never does: " + holds});
      }
    }
  }
}
