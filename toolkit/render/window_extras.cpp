/*
 * Keeps per-window render state on the window object, made on first use by `of`, while lookups by
 * handle never create it. EffectPushHold marks an effect as playing; composition_push_waits then
 * tells callers to hold back and records that a push was wanted, which the holder reads through
 * push_waited.
 */
#include "toolkit/render/window_extras.h"

#include <memory>
#include <utility>

#include "toolkit/core/fonts.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_table.h"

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

namespace {

// The set a window object has now, without making one.
WindowExtras* existing_extras(SkinWindow& window) { return static_cast<WindowExtras*>(window.render_state().get()); }

}  // namespace

// A record alone is not enough: its object must still exist, be a SkinWindow and own this very
// handle, otherwise the answer is null.
WindowExtras* WindowExtras::find(win::HWND window) {
  const WindowRecord* record = window_record_of(window);
  if (record == nullptr) return nullptr;
  auto* object = dynamic_cast<SkinWindow*>(UiObject::from_id(record->owner_object));
  return object != nullptr && object->hwnd() == window ? existing_extras(*object) : nullptr;
}

bool composition_push_waits(win::HWND window) {
  WindowExtras* x = WindowExtras::find(window);
  if (x == nullptr || !x->effect_playing) return false;
  x->push_waited = true;
  return true;
}

EffectPushHold::EffectPushHold(SkinWindow& window) : m_window(window) {
  WindowExtras& x = WindowExtras::of(window);
  // Holds can nest. Only the outermost clears push_waited, so an inner hold does not lose a push
  // already noted, and each destructor restores the state it found.
  m_outer_playing = std::exchange(x.effect_playing, true);
  if (!m_outer_playing) x.push_waited = false;
}

EffectPushHold::~EffectPushHold() {
  // The window may have been torn down meanwhile: its set is not made anew.
  if (WindowExtras* x = existing_extras(m_window)) x->effect_playing = m_outer_playing;
}

bool EffectPushHold::push_waited() const {
  const WindowExtras* x = existing_extras(m_window);
  return x != nullptr && x->push_waited;
}

void WindowExtras::set_background_layer(win::HWND window, win::UniqueDc layer) {
  m_background_layer = std::move(layer);
  set_prop(window, PROP_BACKGROUND_DC, m_background_layer.get());
}

void WindowExtras::set_fade_layer(win::HWND window, win::UniqueDc layer) {
  m_fade_layer = std::move(layer);
  // Only clearing touches the property here; a new layer becomes visible to its readers through
  // publish_fade_layer.
  if (!m_fade_layer) set_prop(window, PROP_FADE_LAYER, 0);
}

void WindowExtras::publish_fade_layer(win::HWND window) const { set_prop(window, PROP_FADE_LAYER, m_fade_layer.get()); }

}  // namespace toolkit
