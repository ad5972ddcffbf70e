// The face of every button-like thing of the toolkit (push buttons, image and state-image check
// boxes and radio buttons, the caption button bar, buttons inside list and table cells), painted
// in one pass by draw_button_face: background, border, icon and caption. And ButtonStyle, the
// record of colours of the painted look.
//
// The painter keeps no state: everything it makes (images, paths, pens, brushes, fonts, string
// formats) is made and released within one call. Every fill, stroke, plain caption and image goes
// through the Canvas, so a custom-draw routine of the window or control is offered each of them.
// User-interface thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/types.h"
#include "toolkit/base/geometry_records.h"
#include "toolkit/base/optional_fields.h"
#include "toolkit/base/value_records.h"

namespace toolkit {

class Canvas;
class SkinState;

// The three looks of a face.
enum class ButtonLook : std::int32_t {
  // A light frame in the accent colour, only when asked for and only with an icon; a text-only
  // face underlines its caption on hover.
  Flat = 0,
  // Rounded background, vertical gradient and two border lines per state, from a ButtonStyle.
  Style = 1,
  // One of four state images; a caption over it only on request.
  StateImages = 2,
};

// The four pictures of the state-image look, one for each state of a face.
struct StateImages {
  Bytes normal;
  Bytes hover;
  Bytes pressed;
  Bytes disabled;

  // The pictures a face shows: a missing hover, pressed or disabled picture is the normal one.
  StateImages with_fallbacks() const {
    const auto or_normal = [this](const Bytes& image) { return image.empty() ? normal : image; };
    return {normal, or_normal(hover), or_normal(pressed), or_normal(disabled)};
  }
};

// The pictures given replace a face's, the others stay.
struct StateImageChanges {
  std::optional<Bytes> normal;
  std::optional<Bytes> hover;
  std::optional<Bytes> pressed;
  std::optional<Bytes> disabled;

  void apply_to(StateImages& images) const {
    store_given(images.normal, normal);
    store_given(images.hover, hover);
    store_given(images.pressed, pressed);
    store_given(images.disabled, disabled);
  }
};

// The colours of one state of the painted look. Colours are 0x00BBGGRR, alphas 0 to 255 (low
// byte), widths pen widths in pixels.
struct ButtonStateStyle {
  std::int32_t fill_colour;
  std::int32_t fill_alpha;
  std::int32_t tint_colour;
  std::int32_t tint_alpha;
  std::int32_t gradient_top_colour;
  std::int32_t gradient_top_alpha;
  std::int32_t gradient_bottom_colour;
  std::int32_t gradient_bottom_alpha;
  std::int32_t border_colour;
  std::int32_t border_alpha;
  std::int32_t border_width;
  std::int32_t inner_colour;
  std::int32_t inner_alpha;
  std::int32_t inner_width;
};

// 43 little-endian 32-bit integers, 172 bytes without padding, handled whole: the normal, pressed
// and hover blocks (pressed before hover), then the corner radius (0 or -1 square; otherwise held
// within 1 to 100 by the path). The member initialisers are the defaults.
struct ButtonStyle {
  ButtonStateStyle normal{0xECECEC, 255, 0xECECEC, 50, 0xFFFFFF, 80, 0x000000, 30, 0x000000, 100, 1, 0xFFFFFF, 120, 1};
  ButtonStateStyle pressed{0xFFFFFF, 100, 0xECECEC, 60, 0x000000, 60, 0xFFFFFF, 30, 0x000000, 100, 1, 0x000000, 30, 1};
  ButtonStateStyle hover{0xFFFFFF, 60, 0xFFFFFF, 30, 0xFFFFFF, 100, 0x000000, 40, 0x000000, 60, 1, 0x000000, 30, 1};
  std::int32_t corner_radius = 3;
};
static_assert(sizeof(ButtonStyle) == 172, "a ButtonStyle is 43 integers without padding");

ButtonStyle default_button_style();
// A record whose first three integers are all 0 is not filled in: the default takes its place.
ButtonStyle filled_in_or_default(const ButtonStyle& style);

// The text's measured size in the layout (0, 0, width, height), each side truncated toward zero:
// {width, height}. The font is the face at `size` world units with the style bits.
PointRecord measure_text(const std::string& text, const std::string& face, std::int32_t size, std::int32_t style,
                         std::int32_t width, std::int32_t height, gdip::GpStringFormat* format = nullptr);

// What draw_button_face paints. Colours are 0x00BBGGRR; image bytes any format GDI+ decodes.
struct ButtonFace {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // An ampersand shows the next letter underlined; two show one ampersand.
  std::string text;
  Bytes icon;           // looks Flat and Style, drawn with the caption
  Bytes disabled_icon;  // drawn instead while disabled
  std::int32_t accent_colour = 0;
  std::int32_t text_colour = 0;
  std::int32_t disabled_text_colour = 0;  // a disabled face without icon
  // Flat look, caption without icon, not disabled: 1 left, 2 right, anything else centred.
  std::int32_t flat_align = 0;
  // Flat look: a frame on hover and press (with an icon), an underline on hover (without one).
  bool hot_frame = false;
  ButtonLook look = ButtonLook::Flat;
  StateImages images;  // StateImages look
  bool hover = false;
  bool pressed = false;
  bool disabled = false;
  bool icon_above = false;  // icon above the caption instead of left of it
  // When given, paints the background (looks Flat and Style) or the state image (StateImages).
  SkinState* skin = nullptr;
  std::string font_face;  // empty: the toolkit's default face
  std::int32_t font_size = 12;
  std::int32_t font_style = 0;  // 1 bold, 2 italic, 4 underline, 8 strikeout
  bool glow = false;
  std::int32_t glow_colour = 0xFFFFFF;
  // Left, top, right, bottom; by default the face and one pixel more to the right and bottom.
  std::optional<win::RECT> clip_rect;
  bool image_caption = false;  // StateImages: a caption over the image
  std::int32_t glow_radius = 4;
  // StateImages caption, and Style caption without icon (Flat too while disabled): 0 left,
  // 1 centred, 2 right.
  std::int32_t align = 1;
  bool frame_always = false;  // Flat look: the frame also in the normal state (with an icon)
  bool hot = false;           // drawn as if hovered
  bool hot_pressed = false;   // with `hot`: drawn as pressed
  // Unless 0xFFFFFF: a faint extra line on the pressed face and a doubled outer border on the hover
  // face of the Style look. The style's normal fill colour when not given.
  std::optional<std::int32_t> press_tint;
  bool no_clip = false;  // neither narrow nor reset the canvas clip
  ButtonStyle style;     // colours of Style, corner radius of Flat and Style
};

// Paints the face on the canvas. The canvas is left with text rendering anti-aliased with grid
// fit, smoothing anti-aliased and, unless `no_clip`, its clip reset to infinite (a clip set before
// is not restored).
void draw_button_face(Canvas& canvas, const ButtonFace& face);

}  // namespace toolkit
