// The window stack: a code offered to the open windows innermost first, and the unwinding to a
// named window, which closes the windows above it and nothing when the window is not open.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "screen/QZ3IScreen.h"
#include "setup/QZ3Installer.h"
#include "setup/WindowStack.h"

namespace {

// A window with a case for one code, which notes the windows that took a code.
std::vector<TypePanelID> took;

class Answering : public SetupWindow {
 public:
  Answering(QZ3Installer& installer, TypePanelID id, TypeMessageCode answered)
      : SetupWindow(installer, id), code(answered) {}

 protected:
  Step Handle(TypeMessageCode c, QZ3IScreen&) override {
    if (c != code) return Step::Unhandled;
    took.push_back(Panel());
    return Step::Stay;
  }

 private:
  TypeMessageCode code;
};

TEST(WindowStack, OffersACodeToTheOpenWindowsInnermostFirst) {
  QZ3Installer run;
  WindowStack stack;
  stack.Push(std::make_unique<Answering>(run, 1, 7001));
  stack.Push(std::make_unique<Answering>(run, 2, 7002));
  stack.Push(std::make_unique<Answering>(run, 3, 7002));
  QZ3IScreen screen;
  took.clear();
  EXPECT_EQ(stack.Dispatch(7002, screen), SetupWindow::Step::Stay);
  EXPECT_EQ(stack.Dispatch(7001, screen), SetupWindow::Step::Stay);
  EXPECT_EQ(stack.Dispatch(7003, screen), SetupWindow::Step::Unhandled);
  EXPECT_EQ(took, (std::vector<TypePanelID>{3, 1}));
}

TEST(WindowStack, UnwindsToANamedWindow) {
  QZ3Installer run;
  WindowStack stack;
  for (TypePanelID panel : {1, 17, 609, 1351}) stack.Push(std::make_unique<Answering>(run, panel, 0));
  EXPECT_EQ(stack.Depth(), 4);
  // A window that is not open closes nothing.
  stack.UnwindTo(875);
  EXPECT_EQ(stack.IsUnwinding(*stack.Top()), 0);
  stack.UnwindTo(1);
  std::vector<TypePanelID> closed;
  for (; stack.IsUnwinding(*stack.Top()); stack.Pop()) closed.push_back(stack.Top()->Panel());
  EXPECT_EQ(closed, (std::vector<TypePanelID>{1351, 609, 17}));
  ASSERT_EQ(stack.Depth(), 1);
  // The target ended the unwinding: it goes on with its loop.
  EXPECT_EQ(stack.Top()->Panel(), 1);
  EXPECT_EQ(stack.IsUnwinding(*stack.Top()), 0);
  EXPECT_EQ(stack.IsOpen(1), 1);
  EXPECT_EQ(stack.IsOpen(17), 0);
}

// The window table builds every window that a case opens; a panel that is no window has none.
TEST(WindowStack, TheWindowTableBuildsEachWindowByItsPanel) {
  QZ3Installer run;
  for (TypePanelID panel :
       {Window::Main, Window::Install, Window::ClientDialog, Window::Create, Window::InstanceOwner,
        Window::InstanceTcpIp, Window::AdminIpxSpx, Window::GovernorService, Window::Summary, Window::Progress,
        Window::Wait, Window::Help, Window::Remove}) {
    std::unique_ptr<SetupWindow> w = WindowStack::Make(run, panel, "L_NOTICE", "L_WAIT");
    ASSERT_NE(w, nullptr) << panel;
    EXPECT_EQ(w->Panel(), panel);
  }
  EXPECT_EQ(WindowStack::Make(run, Item::InstallOK, nullptr, nullptr), nullptr);
  EXPECT_EQ(WindowStack::IsWindow(Item::InstallOK), 0);
}

}  // namespace
