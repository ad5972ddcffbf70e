#include "app/spectrum/spectrum_styles.h"

namespace app {

void apply_spectrum_style(std::int32_t, std::int32_t, bool, bool) {}
void apply_stored_style() {}
void on_style_or_device_menu(win::HWND, std::int32_t, std::int32_t) {}

}  // namespace app
