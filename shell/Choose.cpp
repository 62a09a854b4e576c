// Taking a choice: the markup engine resolves it, navigation shows the result.
#include "shell/Choose.h"

#include "shell/Navigation.h"

ChoiceOutcome ChooseControl(int16_t controlId, const char* typedText) {
  const ChoiceOutcome outcome = ResolveChoice(controlId, typedText);
  if (outcome.found) GoToParagraph(outcome.paragraph, outcome.mode);
  return outcome;
}
