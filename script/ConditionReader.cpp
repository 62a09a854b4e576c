// The reader of a condition: its tokens, which the engine's evaluator runs,
// and its tests and groups, which the author tools check and follow.
#include "script/Grammar.h"

namespace {

// A recursive descent over the tokens: chain := term { (& or |) term },
// term := { ! } ( test or chain ), test := X %n, or %n op (%n or n).
struct ConditionParser {
  const char* text;
  int16_t length;
  int16_t at;
  ConditionToken token;
  ConditionReading& out;

  void Next() {
    token = NextConditionToken(text, length, at);
    if (token.op == '?' && out.fault.message == nullptr) {
      out.fault = ReadFault{"this character means nothing in a condition; the reader passes over it", token.column};
    }
    while (token.op == '?') token = NextConditionToken(text, length, at);
  }
  bool Fail(const char* message) {
    if (out.fault.message == nullptr) out.fault = ReadFault{message, token.column};
    return false;
  }
  // A number, the digit runs of which the evaluator joins as it reads them.
  bool Number(int16_t& value, const char* what) {
    if (token.op != 'n') return Fail(what);
    uint32_t v = 0;
    while (token.op == 'n') {
      v = (v * static_cast<uint16_t>(token.scale) + static_cast<uint16_t>(token.digits)) & 0xFFFF;
      Next();
    }
    value = static_cast<int16_t>(v);
    return true;
  }
  bool Item(int16_t& item) {
    if (token.op != '%') return Fail("expects an item, written %n");
    Next();
    return Number(item, "expects an item number after '%'");
  }
  bool Test(ConditionTest& test) {
    if (token.op == 'X') {
      test.op = 'X';
      Next();
      return Item(test.item);
    }
    if (!Item(test.item)) return false;
    if (token.op != '=' && token.op != 'x' && token.op != 'y') {
      return Fail("expects '=', 'x' (greater than) or 'y' (less than) after the item");
    }
    test.op = token.op;
    Next();
    if (token.op == '=') return Fail("`==` is not an operator; write `=`");
    if (token.op == '%') {
      Next();
      test.rightItem = true;
      return Number(test.right, "expects an item number after '%'");
    }
    return Number(test.right, "expects a number or %item to compare with");
  }
  bool Term(uint8_t depth, char join) {
    bool negated = false;
    while (token.op == '!') {
      negated = !negated;
      Next();
    }
    if (token.op == 'X' || token.op == '%') {
      return Fail("a test stands in its own parentheses, as in (%4 x 2); without them the reader never makes it");
    }
    if (token.op != '(') return Fail("expects a test in parentheses, as in (X %4) or (%4 = 2)");
    const ConditionToken open = token;
    Next();
    if (out.count >= Limits::ConditionTerms) return Fail("the condition has too many tests");
    const int16_t index = out.count++;
    ConditionTerm& term = out.terms[index];
    term = ConditionTerm{};
    term.depth = depth;
    term.join = join;
    term.negated = negated;
    if (token.op == 'X' || token.op == '%') {
      if (!Test(out.terms[index].test)) return false;
    } else {
      out.terms[index].group = true;
      if (!Chain(static_cast<uint8_t>(depth + 1))) return false;
      // After '!', the reader can apply the '!' as soon as an '&' or '|' in
      // the group is decided, before the rest of the group is read: only two
      // tests and one '&' or '|' between them are safe.
      int joins = 0;
      bool groups = false;
      for (int16_t i = static_cast<int16_t>(index + 1); i < out.count; ++i) {
        joins += out.terms[i].join != 0 ? 1 : 0;
        groups = groups || out.terms[i].group;
      }
      if (negated && joins > 0 && (joins > 1 || groups)) {
        const ConditionToken keep = token;
        token = open;
        Fail("after '!', a group holds tests alone, with at most one '&' or '|' between them: the reader can apply "
             "the '!' before the group ends");
        token = keep;
        return false;
      }
    }
    if (token.op == '=' && !out.terms[index].group) return Fail("`==` is not an operator; write `=`");
    if (token.op != ')') {
      if (token.op == '\0') {
        token = open;
        return Fail("the condition's parentheses do not pair up");
      }
      return Fail("a test stands in its own parentheses, as in (%4 x 2); without them the reader never makes it");
    }
    Next();
    return true;
  }
  bool Chain(uint8_t depth) {
    if (!Term(depth, 0)) return false;
    while (token.op == '&' || token.op == '|') {
      const char join = token.op;
      Next();
      if (!Term(depth, join)) return false;
    }
    return true;
  }
};

}  // namespace

void ReadCondition(const char* text, int16_t length, int16_t start, ConditionReading& out) {
  out.count = 0;
  out.fault = ReadFault{};
  ConditionParser parser{text, length, start, ConditionToken{}, out};
  parser.Next();
  if (parser.token.op == '\0') {
    parser.Fail("expects a condition, as in (X %4); an empty one is always false");
    return;
  }
  if (!parser.Chain(0)) return;
  if (parser.token.op == ')') {
    parser.Fail("the condition's parentheses do not pair up");
  } else if (parser.token.op != '\0') {
    parser.Fail("expects '&' or '|' between two tests");
  }
}
