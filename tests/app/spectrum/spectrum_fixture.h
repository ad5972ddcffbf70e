// The fixture of the spectrum tests: the toolkit started as the program starts it (headless
// desktop, virtual clock), one Program with its main window built as the program builds it for the
// spectrum (650 x 320, the two bar controls, the 45 grid stripes), a settings file in a temporary
// folder, and the bars' pictures read back as rows of kinds of pixel.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program/app_state.h"
#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/base/color.h"

namespace app::testing {

// What a pixel of a bar control's picture is: nothing, a bar, or a peak cap (the caps' colour).
enum class Ink { None, Bar, Cap };

inline constexpr std::uint32_t YELLOW_REF = 0x00FFFF;  // 0x00BBGGRR
inline constexpr std::uint32_t THEME_REF = 0x5632E5;

class SpectrumTest : public toolkit::testing::RenderTest {
 protected:
  SpectrumTest() {
    char pattern[] = "/tmp/velmora-spectrum-XXXXXX";
    if (mkdtemp(pattern) != nullptr) m_dir = pattern;
    setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    program().constants.settings_file = m_dir + "/settings.ini";
  }
  ~SpectrumTest() override {
    const win::HWND main = program().main.window.hwnd();
    if (main != 0 && win::IsWindow(main) != 0) win::DestroyWindow(main);
    std::error_code ignored;
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ignored);
  }

  // The main window as the program builds it, shown: the bars at (25, 90) and (25, 163), 600 wide
  // and 70 high, bars 4 wide with gaps of 2; the stripes from y = 92, 5 pixels apart, hidden.
  win::HWND build_main_window() {
    MainWindowObjects& main = program().main;
    toolkit::SkinWindow::CreateOptions o;
    o.x = 100;
    o.y = 100;
    o.width = 650;
    o.height = 320;
    o.background_colour = 0x222222;
    o.opacity = 240;
    o.layered = 1;
    o.resizable = 0;
    o.caption = "";
    const win::HWND hwnd = main.window.create(o);
    display::headless::pump_messages();
    const gdip::ARGB yellow = toolkit::color_to_argb(YELLOW_REF, 255);
    const gdip::ARGB theme = toolkit::color_to_argb(THEME_REF, 255);
    main.spectrum_controls[0].create(hwnd, {.left = 25, .top = 90, .width = 600, .height = 70, .top_colour = yellow,
                                            .bottom_colour = theme, .bar_width = 4, .bar_gap = 2,
                                            .peak_colour = yellow});
    main.spectrum_controls[1].create(hwnd, {.left = 25, .top = 163, .width = 600, .height = 70, .top_colour = theme,
                                            .bottom_colour = yellow, .bar_width = 4, .bar_gap = 2,
                                            .peak_colour = yellow, .hanging = true});
    std::int32_t top = 92;
    for (std::size_t i = 0; i < main.grid_stripes.size(); ++i) {
      toolkit::PictureBox& stripe = main.grid_stripes[i];
      stripe.create(hwnd, {.left = 0, .top = top, .width = 650, .height = i == 0 ? 2 : 1,
                           .overlay_colour = main.window.background_colour(),
                           .overlay_alpha = main.window.opacity()});
      stripe.set_visible(0);
      top += 5;
    }
    return hwnd;
  }

  // The kind of pixel at (x, y) of a bar control's picture, the caps drawn in `cap`.
  static Ink ink_at(SpectrumBars& bars, int x, int y, std::uint32_t cap) {
    const std::uint32_t p = toolkit::testing::pixel_of(bars.offscreen_dc(), x, y);
    if (p == cap) return Ink::Cap;
    return (p >> 24) == 0 ? Ink::None : Ink::Bar;
  }
  // The kinds of pixel of column x, top to bottom.
  static std::vector<Ink> column(SpectrumBars& bars, int x, std::uint32_t cap) {
    std::vector<Ink> inks;
    for (int y = 0; y < bars.height(); ++y) inks.push_back(ink_at(bars, x, y, cap));
    return inks;
  }

  app::ProgramInstance m_program;
  std::string m_dir;
};

// The column a bar of `shown` pixels under a cap of `peak` pixels makes in a control h high, as
// the control's look is described: an upright bar covers the bottom `shown` rows (reaching the top
// edge when it would start within 2 rows of it) and its cap lies 2 rows above its peak height (on
// the top row when that is within 2 rows of it); a hanging bar covers the top `shown` rows and its
// cap lies 2 rows inside its peak height.
inline std::vector<Ink> expected_column(int h, int shown, int peak, bool hanging, bool caps = true) {
  std::vector<Ink> inks(static_cast<std::size_t>(h), Ink::None);
  int bar_from = hanging ? 0 : h - shown;
  int bar_to = hanging ? shown : h;
  if (!hanging && bar_from < 2) bar_from = 0;
  for (int y = std::max(bar_from, 0); y < std::min(bar_to, h); ++y) inks[static_cast<std::size_t>(y)] = Ink::Bar;
  if (caps) {
    int cap = hanging ? peak - 2 : h - peak - 2;
    if (!hanging && cap < 2) cap = 0;
    if (cap >= 0 && cap < h) inks[static_cast<std::size_t>(cap)] = Ink::Cap;
  }
  return inks;
}

}  // namespace app::testing
