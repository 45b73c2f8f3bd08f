// GetEventMapping: the table rows first, character classes, the defaults of each style, the
// keys sent on to the window, the opening pseudo-key and the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/QZ3ITrace.h"
#include "define/QZ3IDefinition.h"

namespace {

using D = QZ3IDefinition;

// Panels without rows of their own, one per style, and the windows they are placed in.
constexpr TypePanelID mainWindow = 1, componentDialog = 61, dialogWithoutKeys = 940, plainDialog = 393;
constexpr TypePanelID button = 2, checkBox = 50, inputBox = 1052, maskedBox = 647, radioBox = 745,
                      textBox = 1329, label = 4;

// Each case starts from the shipped panel table and leaves it so.
class EventLookUp : public ::testing::Test {
 protected:
  void SetUp() override { saved.assign(std::begin(D::panelProperty), std::end(D::panelProperty)); }
  void TearDown() override { std::copy(saved.begin(), saved.end(), std::begin(D::panelProperty)); }
  static void setStyle(TypePanelID id, TypeStyle style) { D::panelProperty[id].style = style; }

  std::vector<TypePanelProperty> saved;
};

struct Case {
  TypePanelID panel;
  int key;
  TypeMessageCode mc;
};

void expectAll(std::initializer_list<Case> cases) {
  for (const Case& c : cases)
    EXPECT_EQ(D::GetEventMapping(c.panel, c.key), c.mc) << "panel " << c.panel << ", key " << c.key;
}

}  // namespace

TEST_F(EventLookUp, DefaultsByStyle) {
  // clang-format off
  expectAll({
      // Buttons: navigation and repaint; Enter and space only through a row.
      {button, 9, 42}, {button, 258, 42}, {button, 259, 41}, {button, 260, 41}, {button, 261, 42},
      {button, 12, 15}, {button, 269, 15}, {button, 32, 0}, {button, 8, 0}, {button, 262, 0},
      {button, 338, 0}, {button, 353, 41},
      // Check and radio boxes toggle and select themselves.
      {checkBox, 10, 31}, {checkBox, 32, 31}, {checkBox, 9, 42}, {checkBox, 259, 41}, {checkBox, 127, 0},
      {radioBox, 10, 32}, {radioBox, 32, 32}, {radioBox, 261, 42}, {radioBox, 260, 41}, {radioBox, 330, 0},
      {checkBox, 353, 41}, {radioBox, 353, 41},
      // Input boxes edit; Enter moves on; no class rows, so no character is taken.
      {inputBox, 8, 53}, {inputBox, 263, 53}, {inputBox, 127, 52}, {inputBox, 330, 52}, {inputBox, 10, 42},
      {inputBox, 9, 42}, {inputBox, 12, 15}, {inputBox, 32, 0}, {inputBox, 'a', 0}, {inputBox, 360, 0},
      {maskedBox, 263, 53}, {maskedBox, 330, 52}, {maskedBox, 10, 42}, {maskedBox, 258, 42},
      {inputBox, 353, 41}, {maskedBox, 353, 41},
      // Text boxes scroll.
      {textBox, 259, 23}, {textBox, 258, 24}, {textBox, 262, 25}, {textBox, 348, 25}, {textBox, 360, 26},
      {textBox, 351, 26}, {textBox, 339, 27}, {textBox, 349, 27}, {textBox, 338, 28}, {textBox, 352, 28},
      {textBox, 260, 41}, {textBox, 261, 42}, {textBox, 9, 42}, {textBox, 353, 41}, {textBox, 10, 0}, {textBox, 32, 0},
      // Windows and dialogs answer only the opening.
      {plainDialog, 20000, 2}, {plainDialog, 9, 0}, {plainDialog, 265, 0}, {mainWindow, 258, 0},
      {mainWindow, 353, 0},
      // Labels and the empty panel give nothing, whatever the key.
      {label, 9, 0}, {label, 10, 0}, {label, 20000, 0}, {0, 9, 0}, {0, 265, 0},
      // Keys that no style knows.
      {button, 1, 0}, {checkBox, 270, 0}, {textBox, 19999, 0}, {button, 20000, 0},
  });
  // clang-format on
}

TEST_F(EventLookUp, OtherStylesGiveNothing) {
  for (TypeStyle style : {0, 70, -70, 90})
    for (int key : {9, 10, 12, 32, 258, 265, 267, 274, 20000}) {
      setStyle(label, style);
      EXPECT_EQ(D::GetEventMapping(label, key), 0) << "style " << style << ", key " << key;
    }
}

TEST_F(EventLookUp, DisabledControlsBehaveLikeButtons) {
  setStyle(checkBox, -40);
  setStyle(radioBox, -60);
  setStyle(inputBox, -50);
  setStyle(maskedBox, -55);
  setStyle(button, -30);
  for (TypePanelID id : {checkBox, radioBox, inputBox, maskedBox, button}) {
    D::SetParent(id, mainWindow);
    // clang-format off
    expectAll({{id, 10, id == button ? 5002 : 0},
               {id, 32, 0}, {id, 8, 0}, {id, 330, 0}, {id, 9, 42}, {id, 353, 41}, {id, 259, 41}, {id, 12, 15},
               {id, 265, 5003},
               {id, 267, 5002}});
    // clang-format on
  }
  // Rows apply to disabled panels too: the screen ignores what they give.
  setStyle(18, -40);
  setStyle(819, -50);
  expectAll({{18, 32, 5018}, {18, 10, 5018}, {819, 'q', 54}, {819, '=', 54}, {819, '/', 0}});
}

TEST_F(EventLookUp, RowsComeBeforeTheDefault) {
  // Check box 18 maps both Enter and space to its own event; check box 50 has no rows.
  // clang-format off
  expectAll({{18, 32, 5018},
             {18, 10, 5018}, {checkBox, 32, 31}, {checkBox, 10, 31}, {18, 9, 42}, {5, 10, 5005}, {69, 10, 14},
             {70, 10, 10}, {1330, 10, 10},
             {615, 32, 5615}});
  // clang-format on
}

TEST_F(EventLookUp, ButtonWithoutARowDoesNothingOnEnter) {
  setStyle(label, 30);
  expectAll({{label, 10, 0}, {label, 343, 0}, {label, 9, 42}});
}

TEST_F(EventLookUp, KeyEnterIsEnter) {
  for (TypePanelID id : std::initializer_list<TypePanelID>{5, 14, 15, 69, 70, 1359, 18, 837, checkBox, radioBox,
                                                           inputBox, textBox, label})
    EXPECT_EQ(D::GetEventMapping(id, 343), D::GetEventMapping(id, 10)) << "panel " << id;
  expectAll({{5, 343, 5005}, {69, 343, 14}, {checkBox, 343, 31}, {inputBox, 343, 42}});
}

TEST_F(EventLookUp, CharacterClassesOfInputBoxes) {
  // clang-format off
  expectAll({
      // 12: letters, digits, "-." and "/".
      {12, 'a', 54}, {12, 'Z', 54}, {12, '_', 54}, {12, '0', 54}, {12, '9', 54}, {12, '-', 54}, {12, '.', 54},
      {12, '/', 54}, {12, '!', 0}, {12, ',', 0}, {12, '$', 0}, {12, 32, 0}, {12, 330, 52}, {12, 338, 0},
      {12, 263, 53}, {12, 9, 42},
      // Keys of 256 and more are no characters, even where their low byte would be one; 256 + 'a'
      // is Shift-Tab, which moves back.
      {12, 256 + 'a', 41}, {12, 256 + 'b', 0}, {12, 512 + '1', 0}, {12, 200, 0},
      // Digits alone.
      {635, '7', 54}, {635, 'a', 0}, {635, '-', 0},
      // Letters, digits, ".,:;" and "=+-&@#$*".
      {633, ';', 54}, {633, '$', 54}, {633, '-', 54}, {633, '.', 54}, {633, '/', 0}, {633, '!', 0},
      // The same with "/".
      {645, '/', 54}, {645, '*', 54}, {645, '"', 0},
      // Letters, digits and the full stop.
      {838, '.', 54}, {838, 'k', 54}, {838, '-', 0}, {838, ',', 0},
      // Letters and digits.
      {921, 'x', 54}, {921, '4', 54}, {921, '.', 0}, {921, '_', 54},
      // Masked boxes accept by the same rows.
      {647, 'p', 54}, {647, '#', 54}, {647, '\'', 0},
  });
  // clang-format on
}

TEST_F(EventLookUp, FunctionKeysAreSentOnToTheWindow) {
  for (TypePanelID id : {button, checkBox, inputBox, radioBox, textBox}) D::SetParent(id, mainWindow);
  D::SetParent(12, 11);
  D::SetParent(1347, 1346);
  D::SetParent(62, componentDialog);
  D::SetParent(941, dialogWithoutKeys);
  D::SetParent(1333, 1328);
  D::SetParent(1001, 1000);
  // clang-format off
  expectAll({
      // The main window: help 5003, accept and cancel both its close button 5002.
      {button, 265, 5003}, {checkBox, 267, 5002}, {inputBox, 268, 5002}, {radioBox, 272, 5002},
      {textBox, 274, 5002}, {button, 363, 0}, {button, 361, 0}, {button, 367, 0},
      // A dialog with OK and Cancel and a help step of its own, no Help button.
      {12, 265, 115009}, {12, 268, 5014}, {12, 272, 5014}, {12, 267, 5015}, {12, 274, 5015},
      // The progress dialog: no help, so F1 leaves its running command alone.
      {1347, 265, 0}, {1347, 268, 6347}, {1347, 267, 6347},
      // A component dialog: accept flushes and leaves; no cancel row, so cancel leaves.
      {62, 268, 14}, {62, 267, 10}, {62, 274, 10}, {62, 265, 5071},
      // Neither accept nor cancel: accept does nothing, cancel leaves.
      {941, 268, 0}, {941, 272, 0}, {941, 267, 10}, {941, 265, 5943},
      // A help window closes on accept; a window whose cancel row gives 10.
      {1333, 268, 10}, {1333, 267, 10}, {1333, 265, 6331}, {1001, 274, 10}, {1001, 272, 14},
  });
  // clang-format on
  // A control not placed in any window: nothing to ask, cancel still leaves.
  expectAll({{53, 265, 0}, {53, 268, 0}, {53, 267, 10}, {53, 274, 10}});
}

TEST_F(EventLookUp, OpeningOfAWindow) {
  // clang-format off
  expectAll({{1, 20000, 5001},
             {17, 20000, 5017}, {1349, 20000, 6349}, {11, 20000, 2}, {61, 20000, 2}, {plainDialog, 20000, 2},
             {1328, 20000, 2}, {18, 20000, 0},
             {12, 20000, 0}});
  // clang-format on
}

TEST_F(EventLookUp, NoKeyReadGivesNothingAndLeavesNoTrace) {
  std::string trace = ::testing::TempDir() + "qz3events.trc";
  ::setenv("QZ3ITRC", "1", 1);
  QZ3ITrace::Start(trace.c_str());
  EXPECT_EQ(D::GetEventMapping(5, -1), 0);
  EXPECT_EQ(D::GetEventMapping(5, 0), 0);
  QZ3ITrace::Stop();
  std::ifstream quiet(trace);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(quiet), {}), "");

  QZ3ITrace::Start(trace.c_str());
  EXPECT_EQ(D::GetEventMapping(5, 343), 5005);
  QZ3ITrace::Stop();
  ::unsetenv("QZ3ITRC");
  std::ifstream file(trace);
  std::string text((std::istreambuf_iterator<char>(file)), {});
  for (const char* line :
       {"ENTRY into <QZ3IDefinition::GetEventMapping(,)>", "panelID = (int) '5'", "keyCode = (int) '343'",
        "mc = (int) '5005'", "<QZ3IDefinition::GetEventMapping(,)>"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  EXPECT_LT(text.find("keyCode"), text.find("mc = "));
  std::remove(trace.c_str());
}

TEST_F(EventLookUp, UnknownPanelFailsOnlyWhenTheDefaultIsReached) {
  EXPECT_EXIT(D::GetEventMapping(99999, 9), ::testing::ExitedWithCode(-1013 & 0xff), "");
  EXPECT_EQ(D::GetEventMapping(99999, -1), 0);
}
