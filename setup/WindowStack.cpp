// The window stack: the open windows, the codes offered innermost first, and the unwinding to a
// named window.
#include "setup/WindowStack.h"

#include <utility>

#include "core/QZ3ITrace.h"

void WindowStack::Push(std::unique_ptr<SetupWindow> window) { open.push_back(std::move(window)); }

void WindowStack::Pop() {
  if (!open.empty()) open.pop_back();
}

int WindowStack::IsOpen(TypePanelID panel) const {
  for (const auto& w : open)
    if (w->Panel() == panel) return 1;
  return 0;
}

SetupWindow::Step WindowStack::Dispatch(TypeMessageCode code, QZ3IScreen& screen) {
  // By index: a case may open windows above, which have closed again when it returns.
  for (std::size_t i = open.size(); i-- > 0;) {
    if (i >= open.size()) continue;
    SetupWindow::Step step = open[i]->Dispatch(code, screen);
    if (step != SetupWindow::Step::Unhandled) return step;
  }
  return SetupWindow::Step::Unhandled;
}

void WindowStack::UnwindTo(TypePanelID panel) {
  QZ3ITrace::Integer("unwind to", panel);
  if (IsOpen(panel)) unwindTarget = panel;
}

int WindowStack::IsUnwinding(const SetupWindow& window) {
  if (unwindTarget == 0) return 0;
  if (window.Panel() != unwindTarget) return 1;
  unwindTarget = 0;
  return 0;
}
