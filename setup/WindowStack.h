// The open windows of the full-screen installer, innermost last: each is built from the window
// table by its panel ID, owned while its loop runs, and offered the codes that the windows
// above it leave unhandled. An unwinding closes the windows above a named one.
#pragma once

#include <memory>
#include <vector>

#include "setup/SetupWindow.h"

class WindowStack {
 public:
  // The window of `panel` from the window table (a message dialog with its title and text,
  // string-table keys or texts as they are); nullptr for a panel that is no window.
  static std::unique_ptr<SetupWindow> Make(QZ3Installer& installer, TypePanelID id, const char* label,
                                           const char* context);
  // 1 when the window table has a row for `panel`.
  static int IsWindow(TypePanelID panel);

  void Push(std::unique_ptr<SetupWindow> window);
  void Pop();
  int Depth() const { return static_cast<int>(open.size()); }
  // The innermost window, or nullptr.
  SetupWindow* Top() const { return open.empty() ? nullptr : open.back().get(); }
  int IsOpen(TypePanelID panel) const;

  // Offers `code` to the open windows, innermost first, until one has a case for it.
  SetupWindow::Step Dispatch(TypeMessageCode code, QZ3IScreen& screen);

  // The windows above `panel` close, innermost first, and `panel` goes on with its loop. A
  // panel that is not open closes nothing.
  void UnwindTo(TypePanelID panel);
  // Asked by the loop of `window` after each case: 1 when it is to end for an unwinding to a
  // window beneath it; the target window ends the unwinding.
  int IsUnwinding(const SetupWindow& window);

 private:
  std::vector<std::unique_ptr<SetupWindow>> open;
  TypePanelID unwindTarget = 0;  // 0: no unwinding
};
