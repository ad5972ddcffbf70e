// A table of three columns, 300 x 400, filled with 100 and with 10,000 rows: the paint of one
// screen deep inside it, and one scroll step (the vertical bar moves by a row, the table lays out
// the rows in view and paints them). Both must cost the same whatever the row
// count: only the rows in view are laid out and painted. After the table the program prints the
// 10,000-row figures as multiples of the 100-row ones (goal: at most 1.5 for each).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/headless/headless.h"
#include "platform/win/clock.h"
#include "platform/win/user.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/listtable/list_table.h"
#include "toolkit/window/skin_window_layers.h"
#include "toolkit/window/toolkit_startup.h"
#include "bench/yardsticks.h"

namespace {

using namespace toolkit;

constexpr int kRowCounts[] = {100, 10000};
constexpr double kGoal = 1.5;

struct FilledTable {
  SkinWindow window;
  ListTable table;
  int steps = 0;

  explicit FilledTable(int rows) {
    SkinWindow::CreateOptions o;
    o.x = 100;
    o.y = 100;
    o.width = 340;
    o.height = 440;
    o.background_colour = 0x202020;
    o.layered = 1;
    o.resizable = 0;
    o.caption = "";
    window.create(o);
    display::headless::pump_messages();
    table.create_table(window.hwnd(), {.place = {.left = 20, .top = 20, .width = 300, .height = 400},
                                       .look = {.grid_mode = GridMode::Both},
                                       .back_colour = 0xFFFFFF,
                                       .back_alpha = 255,
                                       .first_column_width = 100});
    table.insert_column({.width = 90, .title = "Size", .relayout = false});
    table.insert_column({.width = 90, .title = "Kind", .relayout = false});
    table.set_column_header(1, "Name", std::nullopt, false);
    for (int r = 1; r <= rows; ++r) {
      table.add_item({.text = "row " + std::to_string(r), .subtitle = "detail", .relayout = 0});
    }
    table.relayout();
    // Deep inside the table, but not at its end.
    for (int i = 0; i < 10; ++i) scroll();
  }
  ~FilledTable() { win::DestroyWindow(window.hwnd()); }
  FilledTable(const FilledTable&) = delete;
  FilledTable& operator=(const FilledTable&) = delete;

  // One row down, or back up every 20 steps so that the bar never reaches its end. The table has no
  // scrolling call of its own yet: the step moves its bar as a drag would, then lays out and paints.
  void scroll() {
    const bool down = (steps++ / 20) % 2 == 0;
    auto& bar = const_cast<VScrollBar&>(table.vscroll());
    bar.position(bar.position() + (down ? 26 : -26), false);
    table.relayout();
  }
};

std::string paint_name(int rows) { return "paint one screen/" + std::to_string(rows) + " rows"; }
std::string scroll_name(int rows) { return "scroll one row/" + std::to_string(rows) + " rows"; }

}  // namespace

int main(int argc, char** argv) {
  setenv("VELMORA_DISPLAY", "headless", 0);
  win::use_virtual_clock();
  display::headless::set_screen({1920, 1080}, {0, 0, 1920, 1040});
  ui_startup();
  install_window_layers();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  {
    std::vector<std::unique_ptr<FilledTable>> tables;
    for (const int rows : kRowCounts) {
      FilledTable* t = tables.emplace_back(std::make_unique<FilledTable>(rows)).get();
      std::printf("%d rows: rows %d to %d laid out\n", rows, t->table.geometry().first_laid_item,
                  t->table.geometry().last_laid_item);
      benchmark::RegisterBenchmark(paint_name(rows).c_str(), [t](benchmark::State& state) {
        for (auto _ : state) t->table.paint(PAINT_FULL);
      })->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(scroll_name(rows).c_str(), [t](benchmark::State& state) {
        for (auto _ : state) t->scroll();
      })->Unit(benchmark::kMicrosecond);
    }
    yardstick::CpuTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&reporter](const std::string& big, const std::string& small) {
      const double base = reporter.time_of(small);
      return base > 0 ? reporter.time_of(big) / base : 0.0;
    };
    const double paint = ratio(paint_name(10000), paint_name(100));
    const double scroll = ratio(scroll_name(10000), scroll_name(100));
    std::printf("\n10,000 rows against 100 rows (goal <= %.1f):\n", kGoal);
    std::printf("  paint one screen  %6.2f x  %s\n", paint, paint <= kGoal ? "ok" : "TOO SLOW");
    std::printf("  scroll one row    %6.2f x  %s\n", scroll, scroll <= kGoal ? "ok" : "TOO SLOW");
  }
  benchmark::Shutdown();
  return 0;
}
