#include "toolkit/render/window_extras.h"

#include <memory>

#include "toolkit/core/fonts.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_properties.h"

namespace toolkit {

WindowExtras& WindowExtras::of(SkinWindow& window) {
  std::unique_ptr<WindowRenderState>& state = window.render_state();
  if (!state) {
    auto made = std::make_unique<WindowExtras>();
    made->title_font_face = default_face();
    state = std::move(made);
  }
  // Only this layer makes the window's render state.
  return static_cast<WindowExtras&>(*state);
}

void WindowExtras::forget(SkinWindow& window) { window.render_state().reset(); }

void WindowExtras::set_background_layer(win::HWND window, win::UniqueDc layer) {
  m_background_layer = std::move(layer);
  set_prop(window, PROP_BACKGROUND_DC, m_background_layer.get());
}

void WindowExtras::set_fade_layer(win::HWND window, win::UniqueDc layer) {
  m_fade_layer = std::move(layer);
  if (!m_fade_layer) set_prop(window, PROP_FADE_LAYER, 0);
}

void WindowExtras::publish_fade_layer(win::HWND window) const { set_prop(window, PROP_FADE_LAYER, m_fade_layer.get()); }

}  // namespace toolkit
