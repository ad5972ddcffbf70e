// WindowExtras: the rendering and behaviour layers' state of one skinned window beside the fields
// the window core owns: its layers (the background layer and the outgoing layer of a cross-fade,
// the caption's backdrop, the decoded picture), the caption font and icon placement, the overlays,
// the first-presentation and drag state, the capture and the border kept while maximised. The
// window object owns it (SkinWindow::render_state); it is made on first use with the values of a
// new window and goes at the window's teardown.
//
// The two layers that other windows and the compositor read by window property are published
// there by their setters here, which alone write those properties: the background layer as
// "Qvsx_bjcj", the fade's outgoing layer as "Qv_Jbcj". The layers themselves are owned here.
//
// While a show or hide effect plays on the window (EffectPushHold), the window's own pushes of its
// composition to the screen wait: every presentation path asks composition_push_waits first and
// skips its push, composing still. Only the effect's frames reach the screen meanwhile.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/gdi_handles.h"
#include "platform/win/types.h"
#include "toolkit/base/value_records.h"
#include "toolkit/core/window_seams.h"
#include "toolkit/graphics/skin_state.h"

namespace toolkit {

class SkinWindow;

// Where an overlay's picture comes from.
enum class OverlaySource { Painter, Dc };

// One picture blended over a window's background: painted by its painter, or copied from a DC that
// the caller keeps.
struct BackgroundOverlay {
  SkinState painter;
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  OverlaySource source = OverlaySource::Painter;
  win::HDC source_dc = 0;
  std::int32_t source_width = 0, source_height = 0;
  std::int32_t alpha = 255;
};

// How the mouse capture began: not captured, captured, or captured from a window that moved with
// drags (which it does again when the capture ends).
enum class CaptureMode { None, Plain, SuspendedDragToMove };

struct WindowExtras final : WindowRenderState {
  // Caption title font.
  std::string title_font_face;
  std::int32_t title_colour = 0xFFFFFF;
  std::int32_t title_size = 13;
  std::int32_t title_style = 0;
  bool title_glow = true;
  std::int32_t title_glow_colour = 0x808080;
  std::int32_t title_glow_radius = 0;
  // The background under the caption text, kept to draw the text again on its own.
  win::UniqueDc title_backdrop;
  // Icon rectangle x, y, width, height; 0 stands for the default.
  RectF icon_rect;
  bool icon_drawn = false;
  // The decoded background picture.
  win::UniqueDc picture_dc;
  std::int32_t picture_width = 0;
  std::int32_t picture_height = 0;
  std::int32_t picture_x = 0;
  std::int32_t picture_y = 0;
  std::vector<BackgroundOverlay> overlays;
  // Behaviour.
  bool first_show_pending = true;
  bool drag_to_move = true;
  bool moving = false;
  CaptureMode capture_mode = CaptureMode::None;
  std::int32_t saved_border_width = 0;
  bool closing = false;
  // The layered style last set through set_layered (window_shape.h); the push of present_layer
  // needs it.
  bool layered_style = false;
  // A show or hide effect plays (EffectPushHold), and whether a push of the window's composition
  // waited meanwhile.
  bool effect_playing = false;
  bool push_waited = false;

  // The set of a window object, made on first use.
  static WindowExtras& of(SkinWindow& window);
  // Drops the set of a window object with its layers (its next use starts from new values).
  static void forget(SkinWindow& window);
  // The set of the window object bound to a managed window; null when there is none yet.
  static WindowExtras* find(win::HWND window);

  win::HDC background_layer() const { return m_background_layer.get(); }
  // Takes a new background layer (the old one is freed) and publishes it on the window.
  void set_background_layer(win::HWND window, win::UniqueDc layer);
  win::HDC fade_layer() const { return m_fade_layer.get(); }
  // Takes the outgoing layer of a cross-fade (the old one is freed); it is published on the window
  // once the fade starts (publish_fade_layer) and unpublished when the layer is dropped.
  void set_fade_layer(win::HWND window, win::UniqueDc layer);
  void publish_fade_layer(win::HWND window) const;

 private:
  win::UniqueDc m_background_layer;
  win::UniqueDc m_fade_layer;
};

// Whether pushes of the window's composition to the screen wait because an effect plays on it
// (for a window of a layered owner: on the window pushed to). A push that waits is noted. False
// for a window without a window object.
bool composition_push_waits(win::HWND window);

// Holds the window's own pushes back while it lives (a show or hide effect plays meanwhile); they
// go through again when it ends, on every way out of the effect.
class EffectPushHold {
 public:
  explicit EffectPushHold(SkinWindow& window);
  ~EffectPushHold();
  EffectPushHold(const EffectPushHold&) = delete;
  EffectPushHold& operator=(const EffectPushHold&) = delete;

  // Whether a push waited since the hold began.
  bool push_waited() const;

 private:
  SkinWindow& m_window;
  bool m_outer_playing = false;
};

}  // namespace toolkit
