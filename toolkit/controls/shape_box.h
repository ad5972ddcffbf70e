// ShapeBox: a passive windowless control (CT_SHAPE) that draws one figure filling its rectangle —
// rectangle, rounded rectangle, horizontal or vertical line, or ellipse. The figure is filled with
// a solid colour or a two-colour linear gradient over an optional picture clipped to it (drawn by
// the picture painter, with the control's back colour and second colour as overlay colour and
// alpha, and its frame skin), and outlined by a border line in one of five dash styles, by a
// two-tone relief outline, or by a solid line with a soft shadow inside or around the figure.
//
// The box owns its picture and its drawing values; the layer is the control base's. It takes no
// input; its window's end resets it. User-interface thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "toolkit/controls/control_base.h"

namespace toolkit {

// Shape kinds.
inline constexpr std::int32_t SHAPE_RECTANGLE = 0;
inline constexpr std::int32_t SHAPE_ROUNDED_RECTANGLE = 1;
inline constexpr std::int32_t SHAPE_HORIZONTAL_LINE = 2;
inline constexpr std::int32_t SHAPE_VERTICAL_LINE = 3;
inline constexpr std::int32_t SHAPE_ELLIPSE = 4;

// Border styles: none, solid and the four dash styles, the two relief outlines (dark outside /
// light outside) and the solid line with a soft shadow inside or outside the figure. Any other
// style is a solid line.
inline constexpr std::int32_t BORDER_NONE = 0;
inline constexpr std::int32_t BORDER_SOLID = 1;
inline constexpr std::int32_t BORDER_DASH = 2;
inline constexpr std::int32_t BORDER_DOT = 3;
inline constexpr std::int32_t BORDER_DASH_DOT = 4;
inline constexpr std::int32_t BORDER_DASH_DOT_DOT = 5;
inline constexpr std::int32_t BORDER_RELIEF_SUNKEN = 6;
inline constexpr std::int32_t BORDER_RELIEF_RAISED = 7;
inline constexpr std::int32_t BORDER_SHADOW_INSIDE = 8;
inline constexpr std::int32_t BORDER_SHADOW_OUTSIDE = 9;

// The soft shadow's size, which is also the inset that makes room for it.
inline constexpr std::int32_t SHAPE_SHADOW_SIZE = 6;

// Gradient directions: top to bottom, bottom to top, left to right, right to left, and the two
// that run from colour 1 at both ends to an even mix in the middle (across, then down).
inline constexpr std::int32_t GRADIENT_DOWN = 1;
inline constexpr std::int32_t GRADIENT_UP = 2;
inline constexpr std::int32_t GRADIENT_RIGHT = 3;
inline constexpr std::int32_t GRADIENT_LEFT = 4;
inline constexpr std::int32_t GRADIENT_ACROSS_MIDDLE = 5;
inline constexpr std::int32_t GRADIENT_DOWN_MIDDLE = 6;

class ShapeBox : public CopiesFrom<ShapeBox, ControlBase> {
 public:
  // The figure's drawing values, kept by the box as they are given.
  struct Look {
    Bytes image;
    std::int32_t image_mode = 0;
    std::int32_t shape = SHAPE_ROUNDED_RECTANGLE;
    // 0x00BBGGRR; a negative colour draws nothing at all.
    std::int32_t border_colour = 0;
    std::int32_t border_style = BORDER_SOLID;
    // Below 1 draws nothing at all.
    std::int32_t border_width = 1;
    std::int32_t corner_size = 5;
    // 0x00BBGGRR (-1 none); the fill is drawn only with an alpha above 0.
    std::int32_t fill_colour = -1;
    std::int32_t fill_alpha = 0;
    std::int32_t shadow_colour = 0;
    // At creation, 0 or less becomes 250.
    std::int32_t border_alpha = 0;
  };
  struct CreateOptions {
    static constexpr DefaultSize DEFAULT_SIZE{200, 160};
    Placement place;
    // Laid over the picture by the picture painter: 0x00BBGGRR (-1 none) and its alpha.
    std::int32_t overlay_colour = -1;
    std::int32_t overlay_alpha = 0;
    const SkinState* skin = nullptr;
    Look look;
  };

  struct Gradient {
    std::int32_t direction = GRADIENT_DOWN;
    std::int32_t colour1 = 0;
    std::int32_t alpha1 = 255;
    std::int32_t colour2 = 0;
    std::int32_t alpha2 = 255;
  };

  // Answers the control index: the existing one when already created, 0 when the host is not a
  // managed window.
  std::int32_t create(win::HWND host, const CreateOptions& options);
  std::int32_t create(win::HWND host);

  // Stores the border colour and alpha as given and redraws.
  void set_border_colour(std::int32_t colour, std::int32_t alpha);
  // Stores the kind; the change shows at the next paint.
  void set_shape_kind(std::int32_t kind) { m_state.look.shape = kind; }
  std::int32_t shape_kind() const { return m_state.look.shape; }
  // Turns the gradient on (only reset turns it off) in place of the solid fill.
  void set_gradient(const Gradient& gradient, bool redraw = true);
  // The picture; setting stores a copy and redraws.
  Bytes image() const { return m_state.look.image; }
  Bytes set_image(const Bytes& image);
  std::int32_t border_width() const { return m_state.look.border_width; }
  std::int32_t shadow_size() const { return m_state.shadow_size; }
  // Every drawing value to 0 and no picture: the box draws nothing afterwards.
  void reset();

  // Draws the figure on the canvas.
  void draw(Canvas& canvas);
  // The soft shadow of a figure's outline, inside or outside it: the outline drawn, shrunk by
  // `size` and stretched back, blurs into a band along it. A figure smaller than `size` gets none.
  static void draw_shadow(Canvas& canvas, gdip::GpPath* path, std::int32_t size, std::int32_t colour,
                          std::int32_t width, std::int32_t height, bool inside);

  void paint(PaintReason reason) override;
  void release_members() override;

 protected:
  void on_window_end() override { reset(); }

 private:
  // The picture, then the gradient or the solid fill, clipped to the figure's path. Without a
  // fill, the picture is drawn only when `picture_alone` is set.
  void fill_figure(Canvas& canvas, SkinState& skin, gdip::GpPath* path, bool picture_alone);
  void draw_relief(Canvas& canvas, SkinState& skin, gdip::GpPath* path);
  void draw_lined(Canvas& canvas, SkinState& skin, gdip::GpPath* path);

  // The drawing values: creation stores the look given, and reset and the window's end put every
  // one back to 0 with no picture, so that the box draws nothing (there are no defaults here:
  // those are the look's).
  struct State {
    Look look{.shape = 0, .border_style = 0, .border_width = 0, .corner_size = 0, .fill_colour = 0};
    std::int32_t shadow_size = 0;
    bool gradient_on = false;
    Gradient gradient{.direction = 0, .alpha1 = 0, .alpha2 = 0};
  };
  State m_state;
};

}  // namespace toolkit
