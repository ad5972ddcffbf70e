// The fixture of the spectrum tests: the toolkit started as the program starts it (headless
// desktop, virtual clock), one Program whose main window the tests build as the spectrum sees it
// (spectrum_window.h), a settings file in a temporary folder, and the bars' pictures read back as
// columns of kinds of pixel.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program/app_state.h"
#include "tests/app/spectrum/spectrum_window.h"
#include "tests/app/support/program_settings.h"
#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/base/color.h"

namespace app::testing {

// Bars of opaque red to blue, caps in green: the three never meet in a pixel of the picture.
inline constexpr gdip::ARGB RED = 0xFFFF0000;
inline constexpr gdip::ARGB BLUE = 0xFF0000FF;
inline constexpr gdip::ARGB GREEN = 0xFF00FF00;

// What a pixel of a bar control's picture is: nothing, a bar, or a peak cap (the caps' colour).
enum class Ink { None, Bar, Cap };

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

  static win::HWND build_main_window() { return build_spectrum_window(); }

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
