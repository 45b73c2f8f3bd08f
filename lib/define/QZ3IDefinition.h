// The definition tables and their run-time state: panels, styles, dependencies, tasks,
// commands, packages, responses and key events, with their look-ups.
#pragma once

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/QZ3IFormatter.h"
#include "core/QZ3ITypes.h"
#include "core/TypeVString.h"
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
  static constexpr int panelRows = 1369;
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

  static std::array<TypePanelProperty, panelRows> panelProperty;
  static const TypeStyleProperty styleProperty[styleRows];
  static const TypePanelDependency panelDependency[dependencyRows];

 private:
  static TypeStyle flipStyle(TypeStyle style);
  static void setEnabled(TypePanelID id, int enabled);
  static void selectValue(int slot, TypePanelID id, const char* text);
  static TypeVString readValue(int slot, TypePanelID id, int depth);
  static void writeValue(int slot, TypePanelID id, const char* text, int depth);
  static int readTouched(TypePanelID id, int depth);

  static int firstDependencyRow(TypePanelID id);

  static std::unique_ptr<TypePanelValue> panelValue;
  static std::array<TypePanelValue*, panelRows> valueIndex;  // the node of each panel ID, if any
  static TypePlatform platformName;
  static int release;
  static int styleLast, stylePrevious;
  static int dependencyLast, dependencyPrevious;
  static int di;
  // End of panels, styles, values and dependencies.

  // Tasks, commands, packages and responses.
 public:
  // One task: what it is called, how bad its failure is, which item decides it, its group.
  struct TypeTaskProperty {
    TypeTaskID taskID;      // the task's key; 0 in the placeholder and the end row
    int severity;           // -1 critical, -2 moderate, 0 ignorable
    const char* label;      // string-table key of the display label; may be empty
    TypePanelID reference;  // the panel item whose values decide the status; 0 = none
    TypeTaskGroup group;
  };
  // How one task runs at one status.
  struct TypeTaskMapping {
    TypeTaskID task;
    TypeStatus status;
    TypeExecution execution;  // 1 background with progress, 2 wait for the end
    TypeCommandCode command;  // 1 = "true", nothing to run
    TypeMetaCode meta;        // -1 = none
  };
  // The printf format of one command line on the platforms of its mask.
  struct TypeCommand {
    TypeCommandCode code;  // negative codes undo the positive ones
    TypePlatform platform;
    const char* format;
  };
  // A package's label and file-name format on one platform group.
  struct TypePackageProperty {
    TypePackageCode code;
    TypePlatform platform;
    const char* label;       // string-table key; may be empty
    const char* nameFormat;  // two %s: major and minor release digits; empty = no such package
  };
  // The task that installs or removes a package; the rows give the order packages are visited.
  struct TypePackageMapping {
    TypePackageCode package;
    TypeTaskID task;
  };
  // A response-file keyword and the panel item that receives its value.
  struct TypeResponseProperty {
    TypeResponseCode code;
    TypePlatform platform;
    const char* keyword;    // exactly as written in the response file
    TypePanelID reference;  // 0 = handled by the unattended flow itself
  };
  // A value of the keyword "COMP" and the package it installs.
  struct TypeResponsePackageMapping {
    TypePackageCode package;
    const char* keyword;
  };
  // A value of the keyword "PROD" and the product box of the install window it selects; of
  // the values of one box, the recorded response file writes the one marked.
  struct TypeResponseProduct {
    const char* value;
    TypePanelID box;
    int recorded;
  };

  static constexpr int taskRows = 466;
  static constexpr int taskMappingRows = 1273;
  static constexpr int commandRows = 85;
  static constexpr int packageRows = 659;
  static constexpr int packageMappingRows = 95;
  static constexpr int responseRows = 335;
  static constexpr int responsePackageMappingRows = 79;
  static constexpr int responseProductRows = 12;

  // Task fields and statuses.
  static int IsHidden(TypeTaskID task);
  static void HideTask(TypeTaskID task);
  static void UnhideTask(TypeTaskID task);
  static int GetSeverity(TypeTaskID task);
  static TypePanelID GetReference(TypeTaskID task);
  static TypeTaskGroup GetTaskGroup(TypeTaskID task);
  static TypeStatus GetTaskStatus(TypeTaskID task);
  static void SetTaskStatus(TypeTaskID task, TypeStatus status);
  // Every row from the first task's row to the last task's row, in table order.
  static void SetTaskStatus(TypeTaskID first, TypeTaskID last, TypeStatus status);
  // The expanded label, or "" for a task without one.
  char* GetTaskLabel(TypeTaskID task);
  // The status that a panel item's values call for: 2 to run, 4 to remove, 0 unchanged,
  // 11 undecided. (Task and panel IDs are both int, so this form has a name of its own.)
  TypeStatus GetItemTaskStatus(TypePanelID item);
  // The rule behind it: style, default value, current value and the touched mark.
  static TypeStatus itemTaskStatus(TypeStyle style, const TypeVString& defaultValue, const TypeVString& value,
                                   int touched);

  // Activity: whether tasks hold a status, or were reached by the run (1, 10, 12, -1, -2).
  static int HasTaskStatus(TypeTaskID task, TypeStatus status);
  static int IsTaskActive(TypeTaskID first, TypeTaskID last, TypeStatus status);
  static int IsTaskActive(TypeTaskID first, TypeTaskID last);
  static int IsTaskActive(TypeTaskID task);

  // Commands: the format of the task's mapping row for its current status, filled with the
  // arguments (C strings, one per %s). Nothing happens where the status has no row.
  template <typename... A>
  static void SetCommand(TypeTaskID task, const A&... args) {
    setCommand(task, {TypeFormatArg(args)...});
  }
  // The same with the command row `code` in place of the mapping row's: a removal's step that
  // the task's undo lacks (dropping what the product's tools made).
  template <typename... A>
  static void SetCommandFrom(TypeTaskID task, TypeCommandCode code, const A&... args) {
    fillCommand(task, code, {TypeFormatArg(args)...});
  }
  // The task's command line, or "" when none was set.
  static const char* GetCommand(TypeTaskID task);
  // The same line as it may be shown, logged or traced: a password in it as asterisks.
  static const char* GetMaskedCommand(TypeTaskID task);
  // The command as the arguments of a run without a shell: the format split at its blanks,
  // each piece filled with its own values, so that a value with blanks stays one argument.
  // Empty when no command was set.
  static const std::vector<std::string>& GetCommandArguments(TypeTaskID task);
  static TypeMetaCode GetMeta(TypeTaskID task);
  static TypeExecution GetExecuteType(TypeTaskID task);

  // Order of execution: first every task at status 2 in table order, then every task at
  // status 4 (or 3) in reverse order, then 0 once; the next call starts again.
  static TypeTaskID GetTaskNext();
  // Plain table order: the task after or before `task`; 0 past either end. Before 0 is the
  // last task of the table.
  static TypeTaskID GetTaskNext(TypeTaskID task);
  static TypeTaskID GetTaskPrevious(TypeTaskID task);
  // GetTaskNext() within one group: status 2 forward, then 3, 4 or 10 backward.
  static TypeTaskID GetGroupTaskNext(TypeTaskGroup group);
  // After `task` failed: 1 if the run may go on, 0 if it must stop; marks what is cancelled
  // and what must be undone according to the task's severity.
  static int CanProceedFailedTask(TypeTaskID task);
  // Frees every command and sets every status to 11; hidden marks stay.
  static void ResetTaskProperty();

  // Packages.
  static const char* GetPackageLabel(TypePackageCode code);
  // The file name on the running platform ("qz3rte61"), or "" where it has none; valid until
  // the next call.
  static char* GetPackageName(TypePackageCode code);
  // 0 gives the first package of the visiting order, any other the one after it; 0 at the end.
  static TypePackageCode GetPackageNext(TypePackageCode code);
  static TypeTaskID GetPackageTask(TypePackageCode code);

  // Responses.
  static TypeResponseCode GetResponseCode(const char* keyword);  // 0 when none
  static const char* GetResponseLabel(TypeResponseCode code);
  static TypePanelID GetResponseReference(TypeResponseCode code);
  static int GetResponseLineNumber(TypeResponseCode code);
  static TypeResponseStatus GetResponseStatus(TypeResponseCode code);
  static void SetResponseLineNumber(TypeResponseCode code, int line);
  static void SetResponseStatus(TypeResponseCode code, TypeResponseStatus status);
  // The package of a component keyword, if the running platform has it; else 0.
  static TypePackageCode GetResponsePackage(const char* keyword);

  // Look-ups: row indexes; a code without a row is an internal error.
  static int locateTask(TypeTaskID task);
  static int locateCommand(TypeCommandCode code);
  static int locatePackage(TypePackageCode code);
  static int locatePackageMapping(TypePackageCode code);
  static int locateResponse(TypeResponseCode code);
  // The row of `keyword`, or the end row; posts nothing.
  static int locateResponsePackageMapping(const char* keyword);
  // The mapping row of (task, status), or -1 when there is none.
  static int locateTaskMapping(TypeTaskID task, TypeStatus status);

  static const TypeTaskProperty taskProperty[taskRows];
  static const std::array<TypeTaskMapping, taskMappingRows> taskMapping;
  static const TypeCommand commandTable[commandRows];
  static const std::array<TypePackageProperty, packageRows> packageProperty;
  static const TypePackageMapping packageMapping[packageMappingRows];
  static const TypeResponseProperty responseProperty[responseRows];
  static const TypeResponsePackageMapping responsePackageMapping[responsePackageMappingRows];
  static const TypeResponseProduct responseProduct[responseProductRows];

 private:
  // The run-time fields of a task row.
  struct TypeTaskState {
    TypeStatus status = 11;
    int hidden = 0;
    std::optional<TypeVString> command;
    TypeVString maskedCommand;           // set only where the command carries a password
    std::vector<std::string> arguments;  // the command's words, each value whole
  };
  // The run-time fields of a response row.
  struct TypeResponseState {
    int lineNumber = 0;
    TypeResponseStatus status = 0;
  };
  // The two rows a look-up remembers, and the platform they were found under.
  struct TypeRowMemory {
    int last = 0;
    int previous = 0;
    TypePlatform platform = 0;
  };
  // The cursor of a walk in execution order.
  struct TypeTaskCursor {
    int row = 0;
    int forward = 1;
  };

  static void setCommand(TypeTaskID task, std::initializer_list<TypeFormatArg> args);
  static void fillCommand(TypeTaskID task, TypeCommandCode code, std::initializer_list<TypeFormatArg> args);
  // The first row from `first` on that `matches`, else `end`, tried first on the remembered rows.
  template <typename Match>
  static int recall(TypeRowMemory& memory, int first, int end, Match matches);
  // The same with the scan's answer given by `scan`.
  template <typename Match, typename Scan>
  static int recall(TypeRowMemory& memory, Match matches, Scan scan);
  static int isReached(TypeStatus status);

  static TypeTaskState taskState[taskRows];
  static TypeResponseState responseState[responseRows];
  static TypeTaskCursor taskCursor;
  static TypeTaskCursor groupCursor;
  static TypeRowMemory taskMemory, commandMemory, packageMemory, packageMappingMemory, responseMemory,
      responsePackageMappingMemory;
  static TypeVString packageName;
  // End of tasks, commands, packages and responses.

  // Event mapping.
 public:
  // One binding: the code that a key, a character class or the opening pseudo-key gives on a
  // panel.
  struct TypeEventMapping {
    TypePanelID panelID;  // 0 ends the table
    int keyCode;          // a key, a class 10001 to 10006, or 20000
    TypeMessageCode mc;
  };
  // The codes that one key gives on panels without a row for it, by column of styles: buttons
  // and disabled controls, check boxes, input boxes, radio boxes, text boxes, windows and
  // dialogs. A negative code -K sends the key on: the code that key K gives on the window.
  struct TypeEventDefault {
    int keyCode;
    std::array<TypeMessageCode, 6> mc;
  };
  // A character class: the characters (all below 256) that a row of its code matches.
  struct TypeEventClass {
    int keyCode;
    const char* characters;
  };

  static constexpr int eventRows = 13610;
  static constexpr int eventDefaultRows = 28;
  static constexpr int eventClassRows = 6;

  // The code of `key` on `panel`: its first matching row, else its style's default; 0 when
  // nothing applies or no key was read (0 or negative). KEY_ENTER counts as Enter (10).
  static TypeMessageCode GetEventMapping(TypePanelID panel, int key);

  static const std::array<TypeEventMapping, eventRows> eventMapping;
  static const TypeEventDefault eventDefault[eventDefaultRows];
  static const TypeEventClass eventClass[eventClassRows];

 private:
  static const TypeEventMapping* locateEvent(TypePanelID panel, int key);
  static TypeMessageCode defaultEvent(TypePanelID panel, int key);
  // End of event mapping.
};
