// The definition tables and their run-time state: panels, styles, dependencies, tasks,
// commands, packages and responses, with their look-ups.
#pragma once

#include <memory>

#include "base/QZ3ITypes.h"
#include "base/TypeVString.h"
#include "define/QZ3IMessage.h"

// Panels, styles, values and dependencies.

// One window, dialog or control of the full-screen interface, or a hidden value carrier.
struct TypePanelProperty {
  int panelID;        // the row's own ID
  int parent;         // containing window, set by the layout
  int xOffset;        // column relative to the parent, or a negative placement code
  int yOffset;        // row relative to the parent, or a negative placement code
  int oWidth;         // outer width; 0 = computed by the layout
  int oHeight;        // outer height; 0 = computed by the layout
  TypeStyle style;    // kind of panel; negative = disabled
  const char* label;  // string-table key of the label, title or text
  int circulateUp;    // previous panel of the focus ring, set by the layout
  int circulateDown;  // next panel of the focus ring
  int associate;      // the label drawn beside a check, radio or input box
  int next;           // next sibling of the drawing chain; for a window, its first child
};

// The look and spacing of one style: frame characters, colours, alignment and gutters.
struct TypeStyleProperty {
  TypeStyle style;
  int ulCorner, tBorder, urCorner, lBorder, rBorder, llCorner, bBorder, lrCorner;
  int fgColor, bgColor;
  int alignment;  // 0 right, 1 centred, 2 left
  int otGutter, itGutter, olGutter, ilGutter, irGutter, orGutter, ibGutter, obGutter;
};

// How a panel shares, mirrors or follows the value of another.
struct TypePanelDependency {
  TypePanelID panelID;    // the dependent panel; 0 ends the table
  TypePanelID keyPanel;   // product item, group item or mirrored panel
  TypePanelID ringNext;   // next ring member with DEP_SHARED, else the panel itself
  int flags;              // DEP_ bits
  TypePlatform platform;  // platform bit mask of the row
};

// The values that the run has given one panel; the list owns its nodes.
struct TypePanelValue {
  TypePanelID panelID = 0;
  TypeVString defaultValue;
  TypeVString commitValue;
  TypeVString applyValue;
  int isTouched = 0;   // written since the last commit
  int wasTouched = 0;  // a commit has taken a pending value
  std::unique_ptr<TypePanelValue> next;
};

class QZ3IDefinition : public QZ3IMessage {
 public:
  // Takes the next message: 1 if it is the affirmative answer of a question dialog.
  static int GetReply();

  // Panels, styles, values and dependencies.
  static constexpr int panelRows = 1362;
  static constexpr int styleRows = 17;
  static constexpr int dependencyRows = 500;

  static constexpr TypeStyle STYLE_PLAIN = 0;
  static constexpr TypeStyle STYLE_WINDOW = 10;
  static constexpr TypeStyle STYLE_DIALOG = 20;
  static constexpr TypeStyle STYLE_BUTTON = 30;
  static constexpr TypeStyle STYLE_CHECK_BOX = 40;
  static constexpr TypeStyle STYLE_INPUT_BOX = 50;
  static constexpr TypeStyle STYLE_MASKED_INPUT_BOX = 55;
  static constexpr TypeStyle STYLE_RADIO_BOX = 60;
  static constexpr TypeStyle STYLE_LABEL = 70;
  static constexpr TypeStyle STYLE_TEXT_BOX = 80;
  static constexpr TypeStyle STYLE_GROUP_BOX = 90;

  static constexpr int DEP_SHARED = 1;
  static constexpr int DEP_REQUIRED = 2;
  static constexpr int DEP_OPTIONAL = 4;
  static constexpr int DEP_TYPICAL = 8;
  static constexpr int DEP_MIRROR = 16;

  // Panel fields.
  static int GetXOffset(TypePanelID id);
  static int GetYOffset(TypePanelID id);
  static int GetOWidth(TypePanelID id);
  static int GetOHeight(TypePanelID id);
  static TypeStyle GetStyle(TypePanelID id);
  static TypePanelID GetCirculateUp(TypePanelID id);
  static TypePanelID GetCirculateDown(TypePanelID id);
  static TypePanelID GetParent(TypePanelID id);
  static TypePanelID GetAssociate(TypePanelID id);
  static TypePanelID GetNext(TypePanelID id);
  static TypePanelID GetPrevious(TypePanelID id);
  static void SetXOffset(TypePanelID id, int value);
  static void SetYOffset(TypePanelID id, int value);
  static void SetOWidth(TypePanelID id, int value);
  static void SetOHeight(TypePanelID id, int value);
  static void SetLabel(TypePanelID id, const char* key);  // stored, not copied
  static void SetNext(TypePanelID id, TypePanelID next);
  static void SetParent(TypePanelID id, TypePanelID parent);
  static void SetCirculateUp(TypePanelID id, TypePanelID up);
  static void SetCirculateDown(TypePanelID id, TypePanelID down);
  // The expanded label text, or "" for an unlabelled panel.
  char* GetLabel(TypePanelID id);

  // Geometry in screen coordinates: outer edges, inner edges and inner size.
  static int GetOXLMargin(TypePanelID id);
  static int GetOXRMargin(TypePanelID id);
  static int GetOYTMargin(TypePanelID id);
  static int GetOYBMargin(TypePanelID id);
  static int GetIXLMargin(TypePanelID id);
  static int GetIXRMargin(TypePanelID id);
  static int GetIYTMargin(TypePanelID id);
  static int GetIYBMargin(TypePanelID id);
  static int GetIWidth(TypePanelID id);
  static int GetIHeight(TypePanelID id);

  // Style fields.
  static int GetULCorner(TypeStyle style);
  static int GetTBorder(TypeStyle style);
  static int GetURCorner(TypeStyle style);
  static int GetRBorder(TypeStyle style);
  static int GetLRCorner(TypeStyle style);
  static int GetBBorder(TypeStyle style);
  static int GetLLCorner(TypeStyle style);
  static int GetLBorder(TypeStyle style);
  static int GetFGColor(TypeStyle style);
  static int GetBGColor(TypeStyle style);
  static int GetAlignment(TypeStyle style);
  static int GetOTGutter(TypeStyle style);
  static int GetITGutter(TypeStyle style);
  static int GetOLGutter(TypeStyle style);
  static int GetILGutter(TypeStyle style);
  static int GetIRGutter(TypeStyle style);
  static int GetORGutter(TypeStyle style);
  static int GetIBGutter(TypeStyle style);
  static int GetOBGutter(TypeStyle style);

  // Enabled state; a member of a shared ring carries the whole ring with it.
  static int IsEnabled(TypePanelID id);
  static void ToggleStyle(TypePanelID id);
  static void Enable(TypePanelID id);
  static void Disable(TypePanelID id);

  // Values: slot 0 default, 1 commit, 2 apply.
  char* GetDefaultValue(TypePanelID id);
  char* GetCommitValue(TypePanelID id);
  char* GetApplyValue(TypePanelID id);
  // The apply value if set, else the commit value if set, else the default value.
  char* GetValue(TypePanelID id);
  static void SetDefaultValue(TypePanelID id, const char* text);
  static void SetCommitValue(TypePanelID id, const char* text);
  static void SetApplyValue(TypePanelID id, const char* text);
  static void ClearDefaultValue(TypePanelID id);
  static void ClearCommitValue(TypePanelID id);
  static void ClearApplyValue(TypePanelID id);
  static void ClearValue(TypePanelID id);
  static void SelectDefaultValue(TypePanelID id);
  static void SelectCommitValue(TypePanelID id);
  static void SelectApplyValue(TypePanelID id);
  static void DeselectDefaultValue(TypePanelID id);
  static void DeselectCommitValue(TypePanelID id);
  static void DeselectApplyValue(TypePanelID id);
  int IsSelected(TypePanelID id);
  static void CommitValue();
  static void RejectValue();
  static void ClearPanelValue();
  char* getValue(int slot, TypePanelID id);
  static void setValue(int slot, TypePanelID id, const char* text);
  static int wasTouched(TypePanelID id);

  // The dependants of `key` whose flags meet `mask` on the running platform; 0 at the end.
  static TypePanelID GetDependency(int mask, TypePanelID key);
  static TypePanelID GetDependencyNext(int mask, TypePanelID key);

  // The running platform's bit and the release, set once at start.
  static void SetPlatform(TypePlatform platform);
  static TypePlatform GetPlatform();
  static void SetRelease(int release);
  static int GetRelease();

  // Look-ups.
  static int locatePanel(TypePanelID id);
  static int locateStyle(TypeStyle style);
  static int locateDependency(TypePanelID id);
  static TypePanelValue* locateValue(TypePanelID id);

  static TypePanelProperty panelProperty[panelRows];
  static const TypeStyleProperty styleProperty[styleRows];
  static const TypePanelDependency panelDependency[dependencyRows];

 private:
  static TypeStyle flipStyle(TypeStyle style);
  static void setEnabled(TypePanelID id, int enabled);
  static void selectValue(int slot, TypePanelID id, const char* text);
  static TypeVString readValue(int slot, TypePanelID id, int depth);
  static void writeValue(int slot, TypePanelID id, const char* text, int depth);
  static int readTouched(TypePanelID id, int depth);

  static std::unique_ptr<TypePanelValue> panelValue;
  static TypePlatform platformName;
  static int release;
  static int styleLast, stylePrevious;
  static int dependencyLast, dependencyPrevious;
  static int di;
  // End of panels, styles, values and dependencies.
};
