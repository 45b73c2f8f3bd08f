// The full-screen interface of one window or dialog: its layout from the panel table, its
// drawing on the curses terminal, the values the user edits in it, and its key loop.
#pragma once

#include <cstdio>
#include <forward_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/TypeVString.h"
#include "define/QZ3IDefinition.h"

struct screen;  // the curses terminal (SCREEN)

class QZ3IScreen : public QZ3IDefinition {
 public:
  // Widget values: what the user edits while the window is open.
  struct TypeCheckSpool {
    TypePanelID panelID;
    int value;  // 0 or 1
  };
  struct TypeInputSpool {
    TypePanelID panelID;
    TypeVString text;
  };
  struct TypeRadioSpool {
    TypeVString group;  // the expanded label of the radio box
    TypePanelID panelID;
    int selected;
  };
  struct TypeScrollSpool {
    TypePanelID panelID;
    int first = 0;  // first shown line
    int count = 0;  // lines held
    std::vector<TypeVString> lines;
  };
  // One byte of a text placed by `print`'s wrapping.
  struct TypeTextCell {
    int x, y;
    char c;
  };

  static constexpr int textBoxLines = 4096;
  static constexpr int videoReverse = 0x40000;
  static constexpr int videoBlink = 0x80000;
  static constexpr int videoBold = 0x200000;
  static constexpr int cursorCorner = -1;  // the panel's lower right corner
  static constexpr int cursorMiddle = -2;  // the middle of the panel's bottom row
  static constexpr int cursorText = 0;     // where the text output ended

  QZ3IScreen();
  ~QZ3IScreen();
  QZ3IScreen(const QZ3IScreen&) = delete;
  QZ3IScreen& operator=(const QZ3IScreen&) = delete;

  // Terminal primitives: columns x and rows y of the curses standard screen, from 0.
  static int getX();
  static int getY();
  static void setX(int x);
  static void setY(int y);
  static unsigned getXYChar(int x, int y);  // the cell: character with attributes
  static void setXYChar(int x, int y, int c);
  TypePanelID getFocus() const { return focus; }
  TypePanelID setFocus(TypePanelID panel) { return focus = panel; }
  void setCursor(TypePanelID panel);
  int getVideo() const { return video; }
  void setVideo(int bits);
  void normalVideo() { setVideo(0); }
  void reverseVideo() { setVideo(video | videoReverse); }
  void blinkVideo() { setVideo(video | videoBlink); }
  void boldVideo() { setVideo(video | videoBold); }
  static void setColor(int, int) {}  // colours are carried in the style table, not shown

  // Widget values.
  TypeCheckSpool* locateCheckSpool(TypePanelID panel);
  TypeInputSpool* locateInputSpool(TypePanelID panel);
  TypeRadioSpool* locateRadioSpool(TypePanelID panel);
  TypeScrollSpool* locateScrollSpool(TypePanelID panel);
  int GetCBValue(TypePanelID panel);
  void SetCBValue(TypePanelID panel, int value);
  char* GetIBValue(TypePanelID panel);
  // 1 when the screen holds a value of input box `panel` (it has been drawn or set).
  int IsIBValue(TypePanelID panel) { return locateInputSpool(panel) != nullptr; }
  void SetIBValue(TypePanelID panel, const char* text);
  TypePanelID GetRBValue(TypePanelID panel);
  void SetRBValue(TypePanelID panel);
  void SetTBValue(TypePanelID panel, const char* text);
  void Select(TypePanelID panel);
  void Deselect(TypePanelID panel);
  int IsSelected(TypePanelID panel);
  void Enable(TypePanelID panel);
  void Disable(TypePanelID panel);
  // Copies the widget values into the panels' apply values.
  void Flush();

  // Layout and drawing.
  void align(TypePanelID window);
  // Sizes message dialog `dialog` around the text of its label panel `label`.
  void Adjust(TypePanelID dialog, TypePanelID label);
  void draw();
  void populate();
  void print(const char* text);
  void clearEOL();
  void scrollText(TypePanelID panel, int delta);
  void wipe(TypePanelID panel);
  void repaint(TypePanelID panel);
  void redraw();
  // The terminal brought up to date with the screen, the moment noted for the pace meter.
  static void refreshTerminal();
  void RedrawPanel(TypePanelID panel);
  void activate(TypePanelID panel);
  void deactivate(TypePanelID panel);
  void floatCursor();

  // A text-box line as the rows of a box `width` columns wide show it: as much as fits on a
  // row; a line that goes on is cut a column earlier, that column holding the continuation mark.
  struct TypeTextRow {
    std::string_view text;
    bool continued;
  };
  static std::vector<TypeTextRow> WrapLine(std::string_view line, int width);
  // Where `print` puts each byte of `text` that it writes, starting at (x, y) inside the
  // columns left..right and the rows down to bottom, for a panel of `style` (masked styles
  // give asterisks, a disabled label nothing). Words move whole to the next row; only a word
  // wider than the panel is cut, between characters. No byte lands outside the area.
  static std::vector<TypeTextCell> placeText(std::string_view text, int x, int y, int left, int right, int bottom,
                                             TypeStyle style);

  // Window life and keys.
  void Initialize(TypePanelID panel);
  void HandleEvent();
  int getKey();
  void setReadTimeout();
  void saveScreen();
  void loadScreen();

  // The screen area that window `window` takes over the windows `beneath` (the nearest first):
  // its frame with its outer gutters, and where it does not fit inside the frame of the one
  // below, its rows across that one and every further one it does not fit inside.
  struct TypeArea {
    int left, top, width, height;
  };
  static TypeArea CoveredArea(TypePanelID window, const std::vector<TypePanelID>& beneath);

  // The terminal that the first window opens (standard output and input unless a test or
  // the viewer names others), and the size that the layout works on: the terminal's once
  // curses has started, else what was set here (80 x 24 at first).
  static void UseTerminal(std::FILE* output, std::FILE* input);
  static void SetTerminalSize(int columns, int lines);
  static int GetColumns() { return columns; }
  static int GetLines() { return lines; }
  static int IsFullScreen() { return terminal != nullptr ? 1 : 0; }
  // Why terminal type `type` (TERM) cannot carry the screen, to follow "needs a terminal that
  // can address the cursor, and "; empty when it can.
  static std::string TerminalFault(const char* type);

  static TypePanelID currentPanelID;

 private:
  // What the layout rewrites of one panel, as the table held it before.
  struct TypeGeometry {
    TypePanelID panel;
    int x, y, width, height;
  };
  // The screen area under window `window` that a dialog saves and restores.
  TypeArea savedArea(TypePanelID window);
  std::vector<TypePanelID> beneath() const;
  void clearBeneath();
  TypePanelID enabledAlong(TypePanelID from, bool down);
  void startTerminal();
  static void leaveTerminal();
  static void catchChildren();
  static void releaseChildren();
  void keepGeometry(TypePanelID panel);
  void restoreGeometry();
  void resized();
  void reopen();
  // The key loop's parts: one key, and what the screen does itself.
  int readKey(int milliseconds);
  bool handleKey(int key);
  bool idlePass();
  void repaintWindow(TypePanelID b);
  void scrollBy(TypePanelID b, TypeMessageCode code);
  void toggle(TypePanelID b, TypeMessageCode code);
  void moveFocus(TypePanelID b, bool down);
  void edit(TypePanelID b, TypeMessageCode code, int key);
  bool handOver(TypePanelID b, TypeMessageCode code, int key);
  void drawFrame(TypePanelID panel, TypeStyle style);
  void fill(int left, int top, int right, int bottom);
  void putCells(const std::vector<TypeTextCell>& cells);
  // The passes of `align`, in their order.
  void alignSizes(TypePanelID window, TypePanelID first);
  void alignColumns(TypePanelID window, TypePanelID first);
  void alignRows(TypePanelID window, TypePanelID first);
  void alignGroupBoxes(TypePanelID first);

  std::forward_list<TypeCheckSpool> checkSpool;
  std::forward_list<TypeInputSpool> inputSpool;
  std::forward_list<TypeRadioSpool> radioSpool;
  std::forward_list<TypeScrollSpool> scrollSpool;
  std::unique_ptr<unsigned[]> savedCells;
  std::vector<TypeGeometry> geometry;
  TypePanelID outerPanel;
  TypePanelID opened = 0;  // the window this object opened
  TypePanelID focus = 0;
  int video = 0;
  int cursorMode = cursorCorner;

  static int pmode;
  // The open windows' screens, the outermost first.
  static std::vector<QZ3IScreen*> openScreens;
  // 1 while the terminal is too small to show them: nothing is drawn.
  static int suspended;
  static int columns, lines;
  static screen* terminal;
  static std::FILE* terminalOutput;
  static std::FILE* terminalInput;
};
