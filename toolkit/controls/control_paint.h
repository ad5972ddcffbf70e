// ControlPaint: one paint of a control class in the control base's paint pattern, written once for
// the classes. begin() readies the control's layer, kept while the control keeps its size and
// cleared unless the paint says it covers every pixel, and gives a canvas on it (made when first
// asked for), or, while a capture request is pending, on a new transparent DC of the control's
// size; end() either stores the PNG of that DC as the capture's answer (nothing is shown) or hands
// the layer to the window's frame and paint event, releases the canvas and, for every reason but
// PAINT_QUIET, refreshes. In both modes the canvas starts with anti-aliased grid-fitted text and
// the control's custom-draw labels cleared.
//
// What a class asks of its paints is said once, as PaintRules: only the resting reasons paint (the
// mouse states' reasons draw nothing), and a paint begun while another paint of the same control
// is under way (from its own paint event) draws nothing. The custom-draw labels of a part of the
// drawing are set for the life of a DrawLabels and cleared after it.
//
// The object owns the capture DC and the canvas; the layer belongs to the control's record. Used
// on the user-interface thread within one paint operation. A paint begun and not ended is dropped
// when the object ends: the canvas and the capture DC go, nothing is shown.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/gdiplus/types.h"
#include "platform/win/gdi_handles.h"
#include "platform/win/types.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/core/font_record.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/skin_state.h"

namespace toolkit {

// What a control class's paints draw for.
struct PaintRules {
  // Only PAINT_QUIET and PAINT_FULL paint.
  bool plain_only = false;
  // A paint of the control begun while another one runs draws nothing.
  bool exclusive = false;
};

class ControlPaint {
 public:
  explicit ControlPaint(ControlBase& control, PaintRules rules = {}) : m_control(control), m_rules(rules) {}
  ControlPaint(const ControlPaint&) = delete;
  ControlPaint& operator=(const ControlPaint&) = delete;
  // Ends a paint begun and not ended (see above); an exclusive paint lets the next one begin.
  ~ControlPaint();

  // False for a reason or a nested paint the rules leave out, and when there is nothing to draw on:
  // the control is hidden (its layer removed) or not on a managed window. A paint that sets every
  // pixel of the layer says so with LayerStart::Covered; while capturing, the layer is cleared all
  // the same, as the drawing goes elsewhere.
  bool begin(PaintReason reason, LayerStart start = LayerStart::Cleared);
  // The canvas on target(), made at the first call of a paint begun (or at begin() for a control
  // with a custom-draw routine): a paint that only copies pixels pays for no graphics.
  Canvas& canvas();
  bool capturing() const { return static_cast<bool>(m_capture); }
  // The control's layer while not capturing.
  win::HDC layer() const { return m_layer; }
  // The DC the canvas draws on: the capture DC while capturing, else the layer.
  win::HDC target() const { return m_capture ? m_capture.get() : m_layer; }
  // Whether the layer holds the control's last frame as it was shown: kept (LayerStart::Covered,
  // same size, not capturing) and not painted since without being shown. A paint that draws only
  // what changed starts from it, and says what it changed to end().
  bool layer_kept() const { return m_layer_kept; }
  // `changed` (layer coordinates, not overlapping), for a paint on a kept layer: the only parts of
  // the layer it changed, none when it changed nothing (the window is not brought up to date);
  // not given: all of it.
  void end(std::optional<std::span<const win::RECT>> changed = std::nullopt);

 private:
  ControlBase& m_control;
  PaintRules m_rules;
  // This paint holds the control's paint in progress (exclusive rules).
  bool m_holds_control = false;
  PaintReason m_reason = PAINT_QUIET;
  win::HDC m_layer = 0;
  bool m_layer_kept = false;
  win::UniqueDc m_capture;
  // Between a begin() that answered true and end().
  bool m_begun = false;
  Canvas m_canvas;

  // Makes the canvas on target(); false when it cannot be made.
  bool open_canvas();
};

// The paint of a text control (the label, the link label): only PAINT_QUIET and PAINT_FULL paint;
// begin() then begins as ControlPaint does and reads what such a control draws from: its theme
// font, its skin painter (ready or not) and its size.
class ThemedPaint : public ControlPaint {
 public:
  explicit ThemedPaint(ControlBase& control) : ControlPaint(control, {.plain_only = true}), m_control(control) {}

  // False for any other reason, and when there is nothing to draw on.
  bool begin(PaintReason reason);
  gdip::GpGraphics* graphics() { return canvas().graphics(); }
  const FontSpec& font() const { return m_font; }
  SkinState& skin() { return m_skin; }
  std::int32_t width() const { return m_width; }
  std::int32_t height() const { return m_height; }

 private:
  ControlBase& m_control;
  FontSpec m_font;
  SkinState m_skin;
  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
};

// The control's custom-draw labels (the values of what is being drawn and their names, handed to
// its custom-draw routine with every drawing operation) for the life of the object; cleared after.
class DrawLabels {
 public:
  DrawLabels(ControlBase& control, std::optional<std::int32_t> value1, std::optional<std::int32_t> value2,
             std::optional<std::int32_t> value3, std::optional<std::int32_t> value4, const std::string& names);
  DrawLabels(const DrawLabels&) = delete;
  DrawLabels& operator=(const DrawLabels&) = delete;
  ~DrawLabels();

 private:
  ControlBase& m_control;
};

// How a control class draws a caption in its theme font (see draw_control_caption).
struct CaptionDraw {
  // Where the glowing text goes, and where the plain text goes.
  RectF glow_rect;
  RectF plain_rect;
  // The text's colour when the font glows; also when plain unless plain_colour is given.
  std::int32_t colour = 0;
  std::optional<std::int32_t> plain_colour;
  // The plain brush's alpha.
  std::int32_t alpha = 254;
  // Handed to draw_glow_text (unset: the format's).
  std::optional<std::int32_t> align;
  std::optional<std::int32_t> line_align;
  // The unit of the plain text's font.
  std::int32_t font_unit = 0;
  gdip::GpStringFormat* format = nullptr;
};

// The caption of a control: with draw_glow_text (the font's glow colour and radius) when the font
// glows, otherwise with a solid brush and the font made from `font`; nothing when that font cannot
// be made.
void draw_control_caption(Canvas& canvas, const std::string& text, const FontSpec& font, const CaptionDraw& draw);

}  // namespace toolkit
