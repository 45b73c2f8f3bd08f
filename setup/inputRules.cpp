// The values of a dialog's input boxes, held at its OK against the rules of the keywords that
// record them: what the response file refuses, no dialog takes.
#include <cstring>

#include "core/QZ3ITrace.h"
#include "define/QZ3ICode.h"
#include "define/QZ3IRule.h"
#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"

QZ3Installer::Step QZ3Installer::ruleEvent(TypeMessageCode code, TypePanelID panelID, QZ3IScreen& screen) {
  TypePanelID button = Code::eventPanel(code);
  if (button <= 0 || button >= panelRows - 1 || GetStyle(button) != STYLE_BUTTON || GetParent(button) != panelID ||
      std::strcmp(panelProperty[button].label, "L_OK") != 0)
    return Step::Unhandled;
  for (TypePanelID input = 1; input < panelRows - 1; ++input) {
    TypeStyle style = GetStyle(input);
    if (GetParent(input) != panelID || (style != STYLE_INPUT_BOX && style != STYLE_MASKED_INPUT_BOX)) continue;
    const TypeKeywordEntry* entry = QZ3IRule::ForItem(input);
    if (!entry || !screen.IsIBValue(input)) continue;
    TypeVString value = screen.GetIBValue(input);
    // An empty value is the dialog's own to judge (a default, or a field that must be given).
    if (value.IsNull()) continue;
    QZ3IRule rule;
    if (rule.CheckEntry(value.Print(), *entry)) continue;
    QZ3ITrace::Integer("refused by its rule", input);
    TypeVString field = GetLabel(GetAssociate(input));
    TypeVString accepted = rule.Describe(*entry);
    Notice("L_ERROR", TypeVString(ExpandString("L_RULE_FIELD", field, accepted)).Print());
    return Step::Stay;
  }
  return Step::Unhandled;
}
