// Canvas: the toolkit's drawing surface, a thin object around one GDI+ graphics handle made on a
// window, on a device context or on a bitmap, and released right after the drawing.
//
// Every drawing, filling, text and image operation first offers itself to the custom-draw routine
// registered for the window or control being painted (its WindowRecord or ControlRecord): the
// routine gets the operation's DrawOp code, its geometry and details, and may draw on the same
// graphics instead; when it answers non-zero the canvas makes no GDI+ call of its own and
// last_gdip_status keeps its value. The routine is called with 16 values:
//   window, control, graphics, dc, shape, detail1..detail4, value1..value4, names, op, control state
// where shape is the address of the operation's record or array (or its path, region or layout
// rectangle), names the address of the record's names text, and the control state the control's
// mouse state. On release a control canvas tells its routine that drawing is finished (op 0, the
// text "绘画完毕" in place 14).
//
// Fills first pass their brush through resolve_brush, which honours the window's flat-brush mode:
// 1 skips fills with non-solid brushes, any other non-zero mode paints them in a solid colour
// (a gradient's first colour, a path gradient's centre or first surround colour, a hatch's
// foreground) and a texture not at all.
//
// The canvas owns the graphics that a create operation made and the window DC it obtained, and
// frees them on release, on the next create, or when it goes (without telling any routine then);
// it never owns the pens, brushes, fonts, paths, regions and images it is handed. A canvas moves
// but is not copied. Operations answer whether last_gdip_status is Ok.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/gdi_handles.h"
#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/base/last_gdip_status.h"
#include "toolkit/base/value_records.h"
#include "toolkit/graphics/draw_op.h"

namespace toolkit {

// The address of a record or array as a value handed to a routine.
template <class T>
support::Value as_pointer(const T* p) {
  return reinterpret_cast<support::Value>(p);
}

// (b & 0xFFFF) << 16 | (a & 0xFFFF): a in the low word, b in the high word.
constexpr std::int32_t pack_words(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(b) & 0xFFFF) << 16 |
                                   (static_cast<std::uint32_t>(a) & 0xFFFF));
}

// The text that the drawing-finished call carries in place 14.
inline constexpr const char* DRAWING_FINISHED_TEXT = "绘画完毕";

// The hook modes of a canvas made on a DC: the routine registered for the window or control, or
// (HOOK_MODE_ROUTINE_NUMBER) the routine whose number is given in place of the control index.
inline constexpr std::int32_t HOOK_MODE_REGISTERED = 0;
inline constexpr std::int32_t HOOK_MODE_ROUTINE_NUMBER = 1;

class Canvas final {
 public:
  using Value = support::Value;
  using PointsF = std::span<const gdip::GpPointF>;
  using Points = std::span<const gdip::GpPoint>;

  Canvas() = default;
  Canvas(Canvas&& other) noexcept;
  Canvas& operator=(Canvas&& other) noexcept;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas() = default;

  // --- Creation, release and accessors ---

  // Each create first releases what the canvas held.
  // Makes the canvas on the window's DC (its whole-window DC when the flag is 1), with the
  // window's custom-draw context for control `control_index` (0 = the window).
  bool create_from_window(win::HWND window, std::optional<std::int32_t> whole_window = std::nullopt,
                          std::optional<win::HANDLE> device = std::nullopt,
                          std::optional<Value> control_index = std::nullopt);
  // Makes the canvas on a DC the caller owns; the custom-draw context is set only when a window is
  // given. HOOK_MODE_ROUTINE_NUMBER takes `control_index` as the routine's number itself.
  bool create_from_hdc(win::HDC dc, std::optional<win::HANDLE> device = std::nullopt,
                       std::optional<Value> control_index = std::nullopt,
                       std::optional<win::HWND> window = std::nullopt,
                       std::optional<std::int32_t> hook_mode = std::nullopt);
  // Makes the canvas on a bitmap; such a canvas offers nothing to any routine.
  bool create_from_image(gdip::GpImage* image);
  // Gives back the window DC, tells a control's routine that drawing is finished, deletes the
  // graphics and clears the canvas. False when there was no graphics.
  bool release();

  gdip::GpGraphics* graphics() const { return m_graphics.get(); }
  // Sets the custom-draw context while the canvas holds a graphics, else clears it.
  void set_hook_context(std::optional<win::HDC> dc = std::nullopt, std::optional<win::HWND> window = std::nullopt,
                        std::optional<std::int32_t> window_index = std::nullopt,
                        std::optional<Value> control_index = std::nullopt,
                        std::optional<std::int32_t> mode = std::nullopt);
  win::HDC hook_dc() const { return m_hook.dc; }
  win::HWND hook_window() const { return m_hook.window; }
  std::int32_t hook_window_index() const { return m_hook.window_index; }
  Value hook_control_index() const { return m_hook.control_index; }
  std::int32_t hook_mode() const { return m_hook.mode; }

  // --- Pen operations ---

  bool draw_point(gdip::GpPen* pen, float x, float y);
  bool draw_point_i(gdip::GpPen* pen, std::int32_t x, std::int32_t y);
  bool draw_line(gdip::GpPen* pen, float x1, float y1, float x2, float y2);
  bool draw_line_i(gdip::GpPen* pen, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  bool draw_lines(gdip::GpPen* pen, PointsF points);
  bool draw_lines_i(gdip::GpPen* pen, Points points);
  bool draw_arc(gdip::GpPen* pen, float x, float y, float width, float height, float start, float sweep);
  bool draw_arc_i(gdip::GpPen* pen, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                  float start, float sweep);
  bool draw_bezier(gdip::GpPen* pen, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
  bool draw_bezier_i(gdip::GpPen* pen, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                     std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4);
  bool draw_beziers(gdip::GpPen* pen, PointsF points);
  bool draw_beziers_i(gdip::GpPen* pen, Points points);
  bool draw_rectangle(gdip::GpPen* pen, float x, float y, float width, float height);
  bool draw_rectangle_i(gdip::GpPen* pen, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  bool draw_rectangles(gdip::GpPen* pen, std::span<const gdip::GpRectF> rects);
  bool draw_rectangles_i(gdip::GpPen* pen, std::span<const gdip::GpRect> rects);
  // The ellipse in the square of side `size` at (x, y); the integer form truncates the size.
  bool draw_circle(gdip::GpPen* pen, float x, float y, float size);
  bool draw_circle_i(gdip::GpPen* pen, std::int32_t x, std::int32_t y, float size);
  bool draw_ellipse(gdip::GpPen* pen, float x, float y, float width, float height);
  bool draw_ellipse_i(gdip::GpPen* pen, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  bool draw_pie(gdip::GpPen* pen, float x, float y, float width, float height, float start, float sweep);
  bool draw_pie_i(gdip::GpPen* pen, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                  float start, float sweep);
  bool draw_polygon(gdip::GpPen* pen, PointsF points);
  bool draw_polygon_i(gdip::GpPen* pen, Points points);
  bool draw_path(gdip::GpPen* pen, gdip::GpPath* path);
  bool draw_curve(gdip::GpPen* pen, PointsF points);
  bool draw_curve_i(gdip::GpPen* pen, Points points);
  bool draw_curve2(gdip::GpPen* pen, PointsF points, float tension);
  bool draw_curve2_i(gdip::GpPen* pen, Points points, float tension);
  bool draw_curve3(gdip::GpPen* pen, PointsF points, std::int32_t offset, std::int32_t segments, float tension);
  bool draw_curve3_i(gdip::GpPen* pen, Points points, std::int32_t offset, std::int32_t segments, float tension);
  bool draw_closed_curve(gdip::GpPen* pen, PointsF points);
  bool draw_closed_curve_i(gdip::GpPen* pen, Points points);
  bool draw_closed_curve2(gdip::GpPen* pen, PointsF points, float tension);
  bool draw_closed_curve2_i(gdip::GpPen* pen, Points points, float tension);

  // --- Brush operations ---

  // The brush a fill uses: the caller's, a new solid brush (`made` true; the fill deletes it), or
  // null when the fill is skipped. `type` receives the caller's brush type.
  gdip::GpBrush* resolve_brush(gdip::GpBrush* brush, bool* made, std::int32_t* type) const;
  bool fill_rectangle(gdip::GpBrush* brush, float x, float y, float width, float height);
  bool fill_rectangle_i(gdip::GpBrush* brush, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  bool fill_rectangles(gdip::GpBrush* brush, std::span<const gdip::GpRectF> rects);
  bool fill_rectangles_i(gdip::GpBrush* brush, std::span<const gdip::GpRect> rects);
  bool fill_polygon(gdip::GpBrush* brush, PointsF points, std::optional<std::int32_t> fill_mode = std::nullopt);
  bool fill_polygon_i(gdip::GpBrush* brush, Points points, std::optional<std::int32_t> fill_mode = std::nullopt);
  bool fill_circle(gdip::GpBrush* brush, float x, float y, float size);
  bool fill_circle_i(gdip::GpBrush* brush, std::int32_t x, std::int32_t y, float size);
  bool fill_ellipse(gdip::GpBrush* brush, float x, float y, float width, float height);
  bool fill_ellipse_i(gdip::GpBrush* brush, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  bool fill_pie(gdip::GpBrush* brush, float x, float y, float width, float height, float start, float sweep);
  bool fill_pie_i(gdip::GpBrush* brush, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                  float start, float sweep);
  bool fill_path(gdip::GpBrush* brush, gdip::GpPath* path);
  bool fill_closed_curve(gdip::GpBrush* brush, PointsF points);
  bool fill_closed_curve_i(gdip::GpBrush* brush, Points points);
  bool fill_closed_curve2(gdip::GpBrush* brush, PointsF points, float tension,
                          std::optional<std::int32_t> fill_mode = std::nullopt);
  bool fill_closed_curve2_i(gdip::GpBrush* brush, Points points, float tension,
                            std::optional<std::int32_t> fill_mode = std::nullopt);
  bool fill_region(gdip::GpBrush* brush, gdip::GpRegion* region);

  // --- Text ---

  // ANSI text (code page 936) is converted at each call; the _w forms take UTF-16 text, which
  // ends at its first NUL. Without a layout rectangle the text is laid out from (0, 0) unbounded.
  bool draw_string(const std::string& text, gdip::GpFont* font, gdip::GpBrush* brush, const RectF* layout = nullptr,
                   gdip::GpStringFormat* format = nullptr);
  bool draw_string_w(std::u16string_view text, gdip::GpFont* font, gdip::GpBrush* brush, const RectF* layout = nullptr,
                     gdip::GpStringFormat* format = nullptr);
  bool measure_string(const std::string& text, gdip::GpFont* font, const RectF* layout, gdip::GpStringFormat* format,
                      RectF* bounds);
  bool measure_string_w(std::u16string_view text, gdip::GpFont* font, const RectF* layout, gdip::GpStringFormat* format,
                        RectF* bounds);
  // Replaces `regions` by n new regions holding the extents of the format's character ranges;
  // the caller deletes them. n below 1 answers false with status InvalidParameter.
  bool measure_character_ranges(const std::string& text, gdip::GpFont* font, const RectF& layout,
                                gdip::GpStringFormat* format, std::int32_t n, std::vector<gdip::GpRegion*>& regions);
  bool measure_character_ranges_w(std::u16string_view text, gdip::GpFont* font, const RectF& layout,
                                  gdip::GpStringFormat* format, std::int32_t n, std::vector<gdip::GpRegion*>& regions);
  // Flags 1 (look up the characters) when not given.
  bool draw_driver_string(const std::string& text, gdip::GpFont* font, gdip::GpBrush* brush, PointsF positions,
                          std::optional<std::int32_t> flags = std::nullopt, gdip::GpMatrix* matrix = nullptr);
  bool draw_driver_string_w(std::u16string_view text, gdip::GpFont* font, gdip::GpBrush* brush, PointsF positions,
                            std::optional<std::int32_t> flags = std::nullopt, gdip::GpMatrix* matrix = nullptr);

  // --- Images (unit UnitPixel and no attributes when not given) ---

  using OptUnit = std::optional<std::int32_t>;
  using OptF = std::optional<float>;
  using OptI = std::optional<std::int32_t>;

  // The whole image at its own size at (x, y).
  bool draw_image_at(gdip::GpImage* image, float x = 0, float y = 0, OptUnit unit = std::nullopt,
                     gdip::GpImageAttributes* attributes = nullptr);
  bool draw_image_at_i(gdip::GpImage* image, std::int32_t x = 0, std::int32_t y = 0, OptUnit unit = std::nullopt,
                       gdip::GpImageAttributes* attributes = nullptr);
  bool draw_image(gdip::GpImage* image, float x = 0, float y = 0);
  bool draw_image_i(gdip::GpImage* image, std::int32_t x = 0, std::int32_t y = 0);
  bool draw_cached_bitmap(gdip::GpCachedBitmap* cached, float x = 0, float y = 0);
  // The whole image into (x, y, width, height); a size not given is the image's own.
  bool draw_image_scaled(gdip::GpImage* image, float x, float y, OptF width = std::nullopt, OptF height = std::nullopt,
                         OptUnit unit = std::nullopt, gdip::GpImageAttributes* attributes = nullptr);
  bool draw_image_scaled_i(gdip::GpImage* image, std::int32_t x, std::int32_t y, OptI width = std::nullopt,
                           OptI height = std::nullopt, OptUnit unit = std::nullopt,
                           gdip::GpImageAttributes* attributes = nullptr);
  // As draw_image_scaled, but a single size given keeps the image's aspect ratio.
  bool draw_image_sized(gdip::GpImage* image, float x, float y, OptF width = std::nullopt, OptF height = std::nullopt,
                        OptUnit unit = std::nullopt, gdip::GpImageAttributes* attributes = nullptr);
  bool draw_image_sized_i(gdip::GpImage* image, std::int32_t x, std::int32_t y, OptI width = std::nullopt,
                          OptI height = std::nullopt, OptUnit unit = std::nullopt,
                          gdip::GpImageAttributes* attributes = nullptr);
  // The whole image onto the parallelogram of the upper-left, upper-right and lower-left corners.
  bool draw_image_points(gdip::GpImage* image, float x1, float y1, float x2, float y2, float x3, float y3,
                         OptUnit unit = std::nullopt, gdip::GpImageAttributes* attributes = nullptr);
  bool draw_image_points_i(gdip::GpImage* image, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                           std::int32_t x3, std::int32_t y3, OptUnit unit = std::nullopt,
                           gdip::GpImageAttributes* attributes = nullptr);
  // The source rectangle at its own size at (x, y).
  bool draw_image_part_at(gdip::GpImage* image, float x, float y, float sx, float sy, float sw, float sh,
                          OptUnit unit = std::nullopt);
  bool draw_image_part_at_i(gdip::GpImage* image, std::int32_t x, std::int32_t y, std::int32_t sx, std::int32_t sy,
                            std::int32_t sw, std::int32_t sh, OptUnit unit = std::nullopt);
  bool draw_image_part(gdip::GpImage* image, float x, float y, float sx, float sy, float sw, float sh,
                       OptUnit unit = std::nullopt, gdip::GpImageAttributes* attributes = nullptr);
  bool draw_image_part_i(gdip::GpImage* image, std::int32_t x, std::int32_t y, std::int32_t sx, std::int32_t sy,
                         std::int32_t sw, std::int32_t sh, OptUnit unit = std::nullopt,
                         gdip::GpImageAttributes* attributes = nullptr);
  bool draw_image_part_scaled(gdip::GpImage* image, float dx, float dy, float dw, float dh, float sx, float sy,
                              float sw, float sh, OptUnit unit = std::nullopt,
                              gdip::GpImageAttributes* attributes = nullptr);
  bool draw_image_part_scaled_i(gdip::GpImage* image, std::int32_t dx, std::int32_t dy, std::int32_t dw,
                                std::int32_t dh, std::int32_t sx, std::int32_t sy, std::int32_t sw, std::int32_t sh,
                                OptUnit unit = std::nullopt, gdip::GpImageAttributes* attributes = nullptr);
  bool draw_image_part_points(gdip::GpImage* image, float x1, float y1, float x2, float y2, float x3, float y3,
                              float sx, float sy, float sw, float sh, OptUnit unit = std::nullopt,
                              gdip::GpImageAttributes* attributes = nullptr);
  bool draw_image_part_points_i(gdip::GpImage* image, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                std::int32_t y2, std::int32_t x3, std::int32_t y3, std::int32_t sx, std::int32_t sy,
                                std::int32_t sw, std::int32_t sh, OptUnit unit = std::nullopt,
                                gdip::GpImageAttributes* attributes = nullptr);
  // The source rectangle into the destination with an opacity: 255 unchanged, 0 invisible.
  void draw_image_alpha(gdip::GpImage* image, float dx, float dy, float dw, float dh, float sx, float sy, float sw,
                        float sh, OptF opacity = std::nullopt);

  // --- Arrows ---

  // A line with an open triangular head of `head_length` (10 when not given) at the end point.
  void draw_arrow(gdip::GpPen* pen, const gdip::GpPointF& start, const gdip::GpPointF& end,
                  OptI head_length = std::nullopt);
  // A line drawn with the pen and a head filled with the brush.
  void fill_arrow(gdip::GpBrush* brush, gdip::GpPen* pen, const gdip::GpPointF& start, const gdip::GpPointF& end,
                  OptI head_length = std::nullopt);
  // A dart head at `end` outlined in five strokes: `angle` degrees either side of the shaft,
  // sides of `side` and a notch `notch` deep.
  void draw_dart_arrow(const gdip::GpPointF& start, const gdip::GpPointF& end, double angle, double side, double notch,
                       gdip::ARGB colour, std::int32_t pen_width);

 private:
  // Where the operations are offered: the DC, window, window index and control index handed to the
  // routine, and the hook mode.
  struct HookContext {
    win::HDC dc = 0;
    win::HWND window = 0;
    std::int32_t window_index = 0;
    Value control_index = 0;
    std::int32_t mode = HOOK_MODE_REGISTERED;
  };

  struct Offer {
    Value shape = 0;
    Value detail1 = 0;
    Value detail2 = 0;
    Value detail3 = 0;
    Value detail4 = 0;
  };

  // Offers the operation to the routine of the context when there is one; `details` gathers the
  // values only then. True when the routine drew it.
  template <class Details>
  bool handled(std::int32_t op, Details details) const {
    if (!find_draw_hook()) return false;
    const Offer o = details();
    return fire_draw_hook(o, op);
  }
  // Holds a new graphics (owned from now on) with no custom-draw context.
  void attach_graphics(gdip::GpGraphics* graphics);
  // Whether a routine is registered and enabled for the context's window and control (the
  // window's own record when the index is outside its controls); `routine` receives it.
  bool find_draw_hook(support::Routine* routine = nullptr) const;
  // Calls that routine with the 16 values; true when it answered non-zero.
  bool fire_draw_hook(const Offer& offer, std::int32_t op) const;
  // The offer of a pen operation: shape, pen, width, colour and `last`.
  static Offer pen_offer(Value shape, gdip::GpPen* pen, Value last = 0);
  static Offer arc_offer(Value shape, float start, float sweep, gdip::GpPen* pen);
  // Runs a fill: resolves the brush, offers the operation, fills and deletes a brush it made.
  template <class Details, class Fill>
  bool fill_with(std::int32_t op, gdip::GpBrush* brush, Details details, Fill fill);
  // Makes the drawing call unless the routine drew it; answers the status check.
  template <class Details, class Draw>
  bool draw_with(std::int32_t op, Details details, Draw draw) {
    if (!handled(op, details)) last_gdip_status = draw();
    return status_ok();
  }
  static bool status_ok() { return last_gdip_status == gdip::Ok; }
  bool draw_string_common(std::u16string_view text, Value caller_text, gdip::GpFont* font, gdip::GpBrush* brush,
                          const RectF* layout, gdip::GpStringFormat* format, std::int32_t op);
  bool measure_ranges_common(std::u16string_view text, gdip::GpFont* font, const RectF& layout,
                             gdip::GpStringFormat* format, std::int32_t n, std::vector<gdip::GpRegion*>& regions);
  bool driver_string_common(std::u16string_view text, Value caller_text, gdip::GpFont* font, gdip::GpBrush* brush,
                            PointsF positions, std::optional<std::int32_t> flags, gdip::GpMatrix* matrix,
                            std::int32_t op);

  // The window the canvas was made for (its DC's window, or the window given with a DC).
  win::HWND m_window = 0;
  // Declared before the graphics, so that a canvas that goes unreleased deletes its graphics
  // before it gives the DC back.
  win::WindowDc m_window_dc;
  gdip::GdipPtr<gdip::GpGraphics> m_graphics;
  HookContext m_hook;
};

}  // namespace toolkit
