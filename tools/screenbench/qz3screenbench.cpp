// qz3screenbench: what the screen costs. LayoutAndDraw lays out and draws the window or dialog
// with the most panels on a curses screen of a pseudo-terminal (CPU time); KeyToScreen types Tab
// into qz3panel in an 80 x 24 tmux pane and times it from send-keys to the moved highlight (wall
// time, at random moments of the idle loop's pauses). Runs in the sandbox, as tmux keeps its
// socket in /tmp:
//
//   tools/sandbox -- build/bin/qz3screenbench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "screen/QZ3IScreen.h"
#include "support/Tmux.h"
#include "system/QZ3ICatalog.h"

namespace {

using S = QZ3IScreen;

int chainLength(TypePanelID window) {
  int n = 0;
  for (TypePanelID q = S::GetNext(window); q != 0 && n < S::panelRows; q = S::GetNext(q)) ++n;
  return n;
}

// The window or dialog with the most panels once laid out (associate labels spliced in).
TypePanelID largestWindow() {
  const std::vector<TypePanelProperty> shipped(std::begin(S::panelProperty), std::end(S::panelProperty));
  TypePanelID largest = 1;
  int most = 0;
  for (TypePanelID p = 1; p < S::panelRows; ++p) {
    TypeStyle s = shipped[static_cast<size_t>(p)].style;
    if (s != S::STYLE_WINDOW && s != S::STYLE_DIALOG) continue;
    S screen;
    screen.align(p);
    if (int n = chainLength(p); n > most) largest = p, most = n;
    std::copy(shipped.begin(), shipped.end(), std::begin(S::panelProperty));
  }
  return largest;
}

void LayoutAndDraw(benchmark::State& state) {
  ::setenv("TERM", "xterm", 1);
  // A pseudo-terminal of 80 x 24 whose output a thread reads off and drops.
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  std::FILE* terminal = std::fopen(::ptsname(master), "r+");
  winsize size{24, 80, 0, 0};
  ::ioctl(::fileno(terminal), TIOCSWINSZ, &size);
  std::thread drain([master] {
    char buffer[65536];
    while (::read(master, buffer, sizeof buffer) > 0) {
    }
  });
  S::UseTerminal(terminal, terminal);
  TypePanelID window = largestWindow();
  const std::vector<TypePanelProperty> shipped(std::begin(S::panelProperty), std::end(S::panelProperty));
  {
    S screen;
    screen.Initialize(window);  // curses started; the first drawing not counted
    for (auto _ : state) {
      state.PauseTiming();
      std::copy(shipped.begin(), shipped.end(), std::begin(S::panelProperty));
      state.ResumeTiming();
      screen.align(window);
      screen.repaint(window);
      screen.redraw();
    }
  }
  std::copy(shipped.begin(), shipped.end(), std::begin(S::panelProperty));
  S::UseTerminal(nullptr, nullptr);
  std::fclose(terminal);
  ::close(master);
  drain.join();
  S screen;
  screen.align(window);
  state.SetLabel("panel " + std::to_string(window) + ", " + std::to_string(chainLength(window)) + " panels");
  std::copy(shipped.begin(), shipped.end(), std::begin(S::panelProperty));
}
BENCHMARK(LayoutAndDraw)->Unit(benchmark::kMicrosecond);

void KeyToScreen(benchmark::State& state) {
  TmuxPaneOptions options;
  options.privateTmp = false;
  options.poll = std::chrono::milliseconds(1);
  char cwd[4096];
  TmuxPane pane("qz3bench", {QZ3_BIN_DIR "/qz3panel", "1"},
                std::string(getcwd(cwd, sizeof cwd) ? cwd : ".") + "/qz3screenbench.panes", options);
  if (!pane.WaitFor("QZ3 Installer")) {
    state.SkipWithError("qz3panel did not show the main menu");
    return;
  }
  std::mt19937 random(13);
  std::uniform_int_distribution<int> idle(0, 1000);  // ms: anywhere in a turn of the pauses
  double slowest = 0;
  for (auto _ : state) {
    std::this_thread::sleep_for(std::chrono::milliseconds(idle(random)));
    TmuxPane::Highlight before = pane.Focused();
    auto start = TmuxPane::Clock::now();
    pane.Keys({"Tab"});
    bool moved = pane.WaitUntil(
        "the focus to move",
        [&](const std::string& s) {
          TmuxPane::Highlight now = TmuxPane::FindHighlight(s);
          return !now.text.empty() && (now.row != before.row || now.column != before.column);
        },
        true);
    double seconds = std::chrono::duration<double>(TmuxPane::Clock::now() - start).count();
    if (!moved) {
      state.SkipWithError("the key's effect never showed");
      return;
    }
    slowest = std::max(slowest, seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["slowest_ms"] = slowest * 1000;
}
BENCHMARK(KeyToScreen)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QZ3IRCX", QZ3_BIN_DIR "/qz3inst.rcx", 0);
  ::setenv("QZ3ICAT", QZ3_BIN_DIR "/qz3inst.cat", 0);
  QZ3ICatalog::LoadStringTable();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
