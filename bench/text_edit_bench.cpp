// The text box's costs as multiples measured in the same run, so that a busy machine does not
// change the figures that count:
//   laying out a pasted text     1 MB <= 12 x 100 KB (the text is laid out once)
//   scrolling by a line          in a 1 MB text <= 2 x in a short one (only visible lines move)
//   typing one character         in 10,000 lines <= 2 x in 10 lines (only its paragraph is laid
//                                out again, only the visible lines painted)
// Every frame paints the box as the box paints itself (its layer, the caret left alone).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/headless/headless.h"
#include "platform/win/clock.h"
#include "platform/win/user.h"
#include "toolkit/controls/text_edit.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/window/toolkit_startup.h"
#include "bench/yardsticks.h"

namespace {

using namespace toolkit;

// One line of mixed single- and double-byte characters, with its line break.
const std::string LINE = "The quick brown fox 跳过了懒狗 jumps over the lazy dog 0123456789 文本框\r\n";

// A text of `bytes` bytes or a little more.
std::string text_of(std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += LINE;
  return text;
}

// A text of `count` lines.
std::string lines_of(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += LINE;
  return text;
}

struct Bench {
  SkinWindow window;
  std::vector<std::unique_ptr<TextEdit>> edits;

  Bench() {
    SkinWindow::CreateOptions o;
    o.x = 100;
    o.y = 100;
    o.width = 640;
    o.height = 480;
    o.caption = "";
    window.create(o);
    display::headless::pump_messages();
  }
  ~Bench() {
    edits.clear();
    win::DestroyWindow(window.hwnd());
  }

  // A multi-line box of 400 x 300 holding the text.
  TextEdit& box(const std::string& text) {
    edits.push_back(std::make_unique<TextEdit>());
    TextEdit& edit = *edits.back();
    edit.create(window.hwnd(), {.place = {.left = 10, .top = 10, .width = 400, .height = 300}, .multi_line = true});
    edit.set_text(text, false);
    edit.paint(PAINT_QUIET);
    return edit;
  }
};

Bench* bench = nullptr;

struct Frame {
  std::string name;
  std::function<void()> run;
};

// One line down and back up again: two scroll bar moves, each repainting the box.
std::function<void()> scroll_a_line(TextEdit& edit) {
  return [&edit] {
    const std::int32_t at = edit.scroll_position();
    const std::int32_t step = static_cast<std::int32_t>(edit.font_size());
    edit.scroll_position(at + step);
    edit.fire_scroll_event(0, edit.get_index(), at + step);
    edit.scroll_position(at);
    edit.fire_scroll_event(0, edit.get_index(), at);
  };
}

// A character typed in the middle of the text and taken out again, each shown as typing shows it:
// the view kept on the caret, the box painted.
std::function<void()> type_a_character(TextEdit& edit) {
  const std::int32_t middle = (edit.paragraph_count() + 1) / 2;
  edit.set_caret_index(middle, 3);
  edit.scroll_to_position(edit.caret().paragraph, edit.caret().line, edit.caret().column);
  return [&edit, middle] {
    edit.insert_text("x");
    if (!edit.scroll_to_position(edit.caret().paragraph, edit.caret().line, edit.caret().column)) {
      edit.paint(PAINT_FULL);
    }
    edit.delete_chars(middle, 4, 4);
    edit.set_caret_index(middle, 3);
    edit.paint(PAINT_FULL);
  };
}

std::vector<Frame> frames() {
  static const std::string small_paste = text_of(100 * 1024);
  static const std::string large_paste = text_of(1024 * 1024);
  TextEdit& paste_box = bench->box("");
  TextEdit& short_text = bench->box(text_of(2 * 1024));
  TextEdit& long_text = bench->box(large_paste);
  TextEdit& ten_lines = bench->box(lines_of(10));
  TextEdit& many_lines = bench->box(lines_of(10000));
  // Half way down, where neither end of the text helps.
  long_text.scroll_position(long_text.get_scroll_info().maximum / 2);
  long_text.fire_scroll_event(0, long_text.get_index(), long_text.get_scroll_info().maximum / 2);
  return {
      {"layout of a pasted 100 KB", [&paste_box] { paste_box.replace_text(small_paste); }},
      {"layout of a pasted 1 MB", [&paste_box] { paste_box.replace_text(large_paste); }},
      {"insert 100 KB into an empty box", [&paste_box] {
         paste_box.clear();
         paste_box.insert_text(small_paste);
       }},
      {"insert 1 MB into an empty box", [&paste_box] {
         paste_box.clear();
         paste_box.insert_text(large_paste);
       }},
      {"scroll a line, short text", scroll_a_line(short_text)},
      {"scroll a line, 1 MB text", scroll_a_line(long_text)},
      {"type a character, 10 lines", type_a_character(ten_lines)},
      {"type a character, 10,000 lines", type_a_character(many_lines)},
  };
}

void print_summary(const std::map<std::string, double>& ns) {
  const auto time_of = [&ns](const std::string& name) {
    const auto it = ns.find(name);
    return it == ns.end() ? 0.0 : it->second;
  };
  struct Goal {
    const char* what;
    const char* numerator;
    const char* denominator;
    double limit;
  };
  const Goal goals[] = {
      {"pasted layout, 1 MB over 100 KB", "layout of a pasted 1 MB", "layout of a pasted 100 KB", 12},
      {"text inserted, 1 MB over 100 KB", "insert 1 MB into an empty box", "insert 100 KB into an empty box", 12},
      {"a line scrolled, 1 MB over short", "scroll a line, 1 MB text", "scroll a line, short text", 2},
      {"a character typed, 10,000 lines over 10", "type a character, 10,000 lines", "type a character, 10 lines", 2},
  };
  std::printf("\n%-42s %10s %8s\n", "", "multiple", "goal");
  for (const Goal& g : goals) {
    const double below = time_of(g.denominator);
    if (below <= 0) continue;
    const double multiple = time_of(g.numerator) / below;
    std::printf("%-42s %10.2f %8.0f %s\n", g.what, multiple, g.limit, multiple <= g.limit ? "met" : "MISSED");
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("VELMORA_DISPLAY", "headless", 0);
  win::use_virtual_clock();
  ui_startup();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  {
    Bench made;
    bench = &made;
    const std::vector<Frame> list = frames();
    print_summary(yardstick::run_frames(list));
    bench = nullptr;
  }
  benchmark::Shutdown();
  return 0;
}
