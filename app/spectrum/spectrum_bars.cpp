#include "app/spectrum/spectrum_bars.h"

namespace app {

std::int32_t SpectrumBars::create(win::HWND host, const CreateOptions& options) {
  toolkit::CustomControl::CreateOptions base;
  base.parent = options.parent;
  base.left = options.left;
  base.top = options.top;
  base.width = options.width;
  base.height = options.height;
  base.type = toolkit::CT_SPECTRUM;
  return toolkit::CustomControl::create(host, base);
}
void SpectrumBars::set_style(const Style&) {}
void SpectrumBars::set_levels(std::span<const float>) {}
void SpectrumBars::paint(std::int32_t, std::optional<std::int32_t>, std::optional<std::int32_t>) {}
std::optional<win::LRESULT> SpectrumBars::on_message(win::HWND, win::UINT, win::WPARAM, win::LPARAM) {
  return 0;
}

}  // namespace app
