// qz3panel: opens a window of the panel table and dialogs on top of it, drawn and operated by
// the installer's own screen code with the shipped texts; a window's cancel key closes the
// innermost one.
//
//   qz3panel [-r] PANEL[:TEXT[:TITLE]] [PANEL[:TEXT[:TITLE]] ...]
//
// The first PANEL is the window, each further one a dialog opened over the previous. For a
// message dialog (1335, 1338, 1342, 1346, 1349) TEXT and TITLE are string-table keys of its
// text and title, and the dialog is fitted to them; for a window with a text box, TEXT is the
// key of the box's contents (numbered sample lines without it). -r runs as if a command were
// running: the idle loop turns the busy indicator. Every other code a key gives is shown on the
// bottom row as "code N", so that a reviewer sees what the application would be asked to do.
// With QZ3ITRC set, the trace goes to "/tmp/qz3setup.trc" as the installer's does.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/QZ3ITrace.h"
#include "screen/QZ3IScreen.h"
#include "system/QZ3ICatalog.h"

namespace {

using S = QZ3IScreen;

// Message codes the viewer acts on.
constexpr TypeMessageCode leaveWindow = 10, acceptWindow = 14, unwindAll = 6, shutDown = 7;
constexpr TypeMessageCode commandPoll = 13465003;
constexpr int cancelKey = 361;  // the window key that F3 and F10 ask for
constexpr int sampleLines = 60;

struct Request {
  TypePanelID panel;
  std::string text, title;
};

// The message dialogs and the label that shows their text.
TypePanelID messageLabel(TypePanelID dialog) {
  constexpr TypePanelID dialogs[][2] = {{1335, 1337}, {1338, 1341}, {1342, 1345}, {1346, 1348}, {1349, 1350}};
  for (const auto& [d, label] : dialogs)
    if (d == dialog) return label;
  return 0;
}

// Texts beside the program unless the environment names others.
void findTexts() {
  char self[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return;
  std::string dir(self, static_cast<size_t>(n));
  dir.erase(dir.rfind('/'));
  ::setenv("QZ3IRCX", (dir + "/qz3inst.rcx").c_str(), 0);
  ::setenv("QZ3ICAT", (dir + "/qz3inst.cat").c_str(), 0);
}

void prepare(S& screen, const Request& r) {
  if (TypePanelID label = messageLabel(r.panel)) {
    S::SetLabel(r.panel, r.title.c_str());
    S::SetLabel(label, r.text.c_str());
    screen.Adjust(r.panel, label);
    return;
  }
  for (TypePanelID q = S::GetNext(r.panel); q != 0; q = S::GetNext(q)) {
    if (S::GetStyle(q) != S::STYLE_TEXT_BOX || screen.GetValue(q)[0] != 0) continue;
    std::string text;
    if (!r.text.empty()) {
      text = screen.ExpandString(r.text.c_str());
    } else {
      for (int i = 1; i <= sampleLines; ++i) text += "Sample line " + std::to_string(i) + " of the text box.\n";
    }
    S::SetDefaultValue(q, text.c_str());
  }
}

void showCode(S& screen, TypeMessageCode code) {
  std::string line = "code " + std::to_string(code) + "      ";
  int y = S::GetLines() - 1;
  for (size_t i = 0; i < line.size(); ++i) S::setXYChar(static_cast<int>(i), y, line[i]);
  screen.redraw();
}

// Runs window `at` of the requests, with the later ones open on top of it first. Answers 0
// when every window is to close at once.
int run(const std::vector<Request>& requests, size_t at) {
  S screen;
  prepare(screen, requests[at]);
  TypePanelID window = requests[at].panel;
  screen.Initialize(window);
  if (at + 1 < requests.size() && !run(requests, at + 1)) return 0;
  TypeMessageCode cancel = S::GetEventMapping(window, cancelKey);
  for (;;) {
    screen.HandleEvent();
    TypeMessageCode code = S::GetMessage();
    if (code == unwindAll || code == shutDown) return 0;
    if (code == leaveWindow || code == acceptWindow || (cancel != 0 && code == cancel)) {
      if (code == acceptWindow) screen.Flush();
      return 1;
    }
    if (code != 0 && code != commandPoll) showCode(screen, code);
  }
}

int usage() {
  std::fprintf(stderr, "usage: qz3panel [-r] PANEL[:TEXT[:TITLE]] ...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Request> requests;
  bool running = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-r") == 0) {
      running = true;
      continue;
    }
    std::string arg = argv[i];
    Request r{std::atoi(arg.c_str()), "", ""};
    if (size_t c = arg.find(':'); c != std::string::npos) {
      r.text = arg.substr(c + 1);
      if (size_t t = r.text.find(':'); t != std::string::npos) {
        r.title = r.text.substr(t + 1);
        r.text.erase(t);
      }
    }
    int style = r.panel > 0 && r.panel < S::panelRows ? S::panelProperty[r.panel].style : 0;
    if (style != S::STYLE_WINDOW && style != S::STYLE_DIALOG) {
      std::fprintf(stderr, "qz3panel: %s is no window or dialog\n", argv[i]);
      return 2;
    }
    requests.push_back(r);
  }
  if (requests.empty()) return usage();
  QZ3ITrace::Start("/tmp/qz3setup.trc");  // as the installer traces: only when QZ3ITRC is set
  findTexts();
  QZ3ICatalog::LoadStringTable();
  if (running) S::SetCommandModeOn();
  run(requests, 0);
  QZ3ITrace::Stop();
  return 0;
}
