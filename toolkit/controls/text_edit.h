// TextEdit: the toolkit's text box (CT_TEXT_EDIT), a windowless control that keeps its own model of
// paragraphs and wrapped lines, measures and draws every character itself, and runs its own caret,
// selection, input-method and clipboard handling. It serves as a single-line field (one paragraph
// of one unwrapped line, vertically centred, optionally aligned) and as a multi-line box with a
// vertical scroll bar; a number mode turns a single-line box into a numeric field with a spin
// button at its right end.
//
// Text. The interfaces take and give code page 936 text; inside, every paragraph (the text between
// two hard line breaks, the breaks not stored) is UTF-16, one unit per character, so a double-byte
// character is one character and is never split by a caret move, a wrap or a clip. Indices,
// columns, counts and widths are per character, all 32-bit.
//
// Positions. A TextPosition is (paragraph, line, column): paragraph and line counted from 1, the
// column the number of characters of the line before the position. A character index counts the
// characters of the paragraph before a position. The selection start stores column + 1 of its
// first character (0 at a line start); the selection end the index within its line of the last
// selected character (0 = nothing of that line). A paragraph or line of 0 = no selection.
//
// Coordinates. Content coordinates are control pixels before scrolling (paragraph 1 starts at the
// top of the text rectangle); view coordinates subtract scroll_x and scroll_y.
//
// Layout. Every character's advance width is measured once, when it is inserted (or for every
// character after a change of font size), and kept in its paragraph's char_widths; wrapping, line
// rectangles and hit tests only add kept widths, and a change relays out only its paragraph. The
// width of a run of characters is their running sum truncated to an integer after each addition.
// Painting draws only the visible lines, found by walking from the previous first visible line.
//
// Ownership. The object owns its paragraphs, its clean copy of the painted layer, its caret blink
// and input-method timers, its icon image and its two member controls (the scroll bar and the spin
// button, child controls on the same host window). A copy takes the text, the layout and every
// setting; it starts without layer copy, timers or icon, which are bound to the object.
//
// Where the class is written:
//   text_edit.cpp          model, reset, release and copy; messages of size, font and destroy
//   text_edit_layout.cpp   measuring, wrapping, positions, hit test, caret point, text rectangle
//   text_edit_paint.cpp    painting, the selection highlight, the caret and its blink
//   text_edit_scroll.cpp   the vertical and horizontal view, the member scroll bar
//   text_edit_create.cpp   creation and the font
// and the editing, text access, selection, clipboard, keyboard, mouse, input-method, properties and
// number-mode files beside them.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/gdi_handles.h"
#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/base/copy_policy.h"
#include "toolkit/base/value_records.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/controls/rotated_image.h"
#include "toolkit/core/font_record.h"

namespace toolkit {

class Canvas;

// A place in the text (see the file's contract); all 0 = none.
struct TextPosition {
  std::int32_t paragraph = 0;
  std::int32_t line = 0;
  std::int32_t column = 0;

  friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

// One wrapped line of a paragraph.
struct TextLine {
  // Top of the line in content pixels.
  std::int32_t y = 0;
  // trunc(font size).
  std::int32_t height = 0;
  // 1-based indices of its first and last character in the paragraph (inclusive); both 0 in an
  // empty paragraph.
  std::int32_t first = 0;
  std::int32_t last = 0;
  // Characters on the line: last - first + 1, 0 in an empty paragraph.
  std::int32_t count = 0;

  friend bool operator==(const TextLine&, const TextLine&) = default;
};

// One paragraph: the text between two hard line breaks, its widths and its wrapped lines.
struct TextParagraph {
  // y of its first line in content pixels, and the sum of its line heights plus
  // (lines - 1) x line spacing.
  std::int32_t top = 0;
  std::int32_t height = 0;
  // One UTF-16 unit per character, no terminator.
  std::u16string text;
  // The advance width of every character: exactly as many entries as text has units.
  std::vector<float> char_widths;
  // At least one once wrapped.
  std::vector<TextLine> lines;

  std::int32_t char_count() const { return static_cast<std::int32_t>(text.size()); }
  std::int32_t line_count() const { return static_cast<std::int32_t>(lines.size()); }
  // Line l (1-based); the caller checks the range.
  TextLine& line(std::int32_t l) { return lines[static_cast<std::size_t>(l - 1)]; }
  const TextLine& line(std::int32_t l) const { return lines[static_cast<std::size_t>(l - 1)]; }
  // Width of character i (1-based); the caller checks the range.
  float width(std::int32_t i) const { return char_widths[static_cast<std::size_t>(i - 1)]; }
};

// The text rectangle and the line rectangles: {left, top, right, bottom} in control pixels.
struct TextRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  std::int32_t width() const { return right - left; }
  std::int32_t height() const { return bottom - top; }
  friend bool operator==(const TextRect&, const TextRect&) = default;
};

// What the text box's input accepts (the filters are the editing operations').
enum class TextInputMode : std::int32_t {
  Any = 0,
  Password = 2,
};

// Alignment of the single line of a single-line box.
enum class TextAlign : std::int32_t { Left = 0, Centre = 1, Right = 2 };

// The caret's blink period.
inline constexpr std::int32_t CARET_BLINK_MS = 500;
// The highlight and caret defaults.
inline constexpr std::int32_t TEXT_EDIT_SELECTION_COLOUR = 0xB26600;
inline constexpr std::int32_t TEXT_EDIT_CARET_COLOUR = 0x808080;
inline constexpr std::int32_t TEXT_EDIT_CARET_ALPHA = 254;
inline constexpr std::int32_t TEXT_EDIT_DISABLED_TEXT_COLOUR = 0x808080;
inline constexpr std::int32_t TEXT_EDIT_DISABLED_TEXT_ALPHA = 254;
// The room kept for the spin button in number mode, and the gap beside it.
inline constexpr std::int32_t TEXT_EDIT_SPIN_WIDTH = 16;

// The vertical scroll state of the box as its scroll bar holds it: position 1-based
// (scroll_y = position - 1), range 1..maximum.
struct TextScrollBarState {
  std::int32_t maximum = 1;
  std::int32_t position = 1;
  std::int32_t small_step = 0;
  std::int32_t wheel_step = 0;
  std::int32_t thumb_length = 0;
  std::int32_t arrow_size = 0;
  bool disabled = true;
  bool visible = false;
  // Set by scroll_position: the next position change fires no event.
  bool event_guard = false;
  TextRect bounds;
};

class TextEdit : public CopiesFrom<TextEdit, ControlBase> {
 public:
  // The values of create; designated initialisers name what differs from the defaults.
  struct CreateOptions {
    static constexpr DefaultSize DEFAULT_SIZE{100, 80};
    Placement place;
    // Caption of the control and initial content.
    std::string text;
    // Also the colour of selected characters (and the inner frame line without a skin).
    std::int32_t back_colour = 0xFFFFFF;
    // The background's alpha.
    std::int32_t background_alpha = 200;
    // Without a ready skin: a 2-pixel frame of border_colour, or none.
    bool border = true;
    std::int32_t border_colour = 0;
    const SkinState* skin = nullptr;
    std::int32_t input_mode = 0;
    std::int32_t selection_colour = TEXT_EDIT_SELECTION_COLOUR;
    std::int32_t selection_alpha = 255;
    bool multi_line = false;
    // Line spacing = the low byte (0 -> 1), paragraph spacing = the value.
    std::optional<std::int32_t> spacing;
    // Single-line only.
    std::int32_t alignment = 0;
    // Multi-line only.
    bool scroll_bar = true;
    std::int32_t scroll_bar_colour = 0;
    bool scroll_bar_rounded = true;
    std::int32_t scroll_bar_width = 12;
    bool scroll_bar_arrows = true;
    // 0 also takes the default.
    std::int32_t caret_colour = TEXT_EDIT_CARET_COLOUR;
    std::int32_t caret_alpha = TEXT_EDIT_CARET_ALPHA;
    // Password mode's mask character; empty takes "*".
    std::string password_char = "*";
    // 0 = no limit.
    std::int32_t max_length = 0;
    // 0 also takes 3.
    std::int32_t horizontal_margin = 3;
    std::int32_t top_margin = 0;
    std::int32_t disabled_text_colour = TEXT_EDIT_DISABLED_TEXT_COLOUR;
    std::int32_t disabled_text_alpha = TEXT_EDIT_DISABLED_TEXT_ALPHA;
  };

  TextEdit();
  // A copy takes the text, layout and settings (see the members).
  TextEdit(const TextEdit& other) = default;
  TextEdit& operator=(const TextEdit& other) = default;
  ~TextEdit() override;

  // ==== Model and lifetime (text_edit.cpp) ====================================================

  // Clears the edit state: paragraphs, timers, layer copy, caret, selection, view, number mode,
  // bound control, icon and the change and selection routines. Alignment, colours, margins, limits,
  // texts and the other routines stay.
  void reset_members();
  // reset_members, then the base's release.
  void release_members() override;

  // Read access to the model (1-based; the caller checks the range with paragraph_count).
  const std::vector<TextParagraph>& paragraphs() const { return m_paragraphs; }
  const TextParagraph& paragraph(std::int32_t p) const { return m_paragraphs[static_cast<std::size_t>(p - 1)]; }
  bool is_multi_line() const { return m_multi_line; }
  TextPosition caret() const { return m_caret; }
  const TextRect& text_rect() const { return m_text_rect; }
  float font_size() const { return m_font_size; }
  std::int32_t scroll_x() const { return m_scroll_x; }
  std::int32_t scroll_y() const { return m_scroll_y; }
  TextPosition first_visible() const { return m_first_visible; }
  TextPosition last_visible() const { return m_last_visible; }
  std::int32_t max_line_width() const { return m_max_line_width; }
  gdip::GpPointF caret_point() const { return m_caret_point; }
  std::int32_t caret_height() const { return m_caret_height; }
  bool caret_shown() const { return m_caret_shown; }
  const TextScrollBarState& scroll_bar() const { return m_scroll_bar; }

  // The class's messages: size and font changes lay the text out again; WM_DESTROY resets.
  std::optional<win::LRESULT> on_message(win::HWND window, win::UINT message, win::WPARAM wparam,
                                         win::LPARAM lparam) override;

  // ==== Layout, measuring and positions (text_edit_layout.cpp) ================================

  // The width of a UTF-16 text in the control font (or the font given), measured with trailing
  // spaces on the canvas given (a screen DC of its own otherwise).
  float measure_text(std::u16string_view text, Canvas* canvas = nullptr, gdip::GpStringFormat* format = nullptr,
                     gdip::GpFont* font = nullptr);
  // Measures characters first..last of paragraph p into its char_widths (all when neither is
  // given; only one given measures nothing). False for no such paragraph or an empty one.
  bool measure_paragraph_range(std::int32_t p, std::optional<std::int32_t> first = std::nullopt,
                               std::optional<std::int32_t> last = std::nullopt);
  // Breaks paragraph p into lines (0 or less: every paragraph); single-line mode lays out one line.
  void wrap_paragraph(std::int32_t p);
  // The tops of the paragraphs from `first` (all when not given) and of their lines; answers the
  // number placed.
  std::int32_t update_paragraph_tops(std::optional<std::int32_t> first = std::nullopt);
  // Finds the visible range and the widest visible line, walking from the previous first visible
  // line: down when `down`, up otherwise.
  void update_visible_range(bool down = true);
  // The rectangle of a line in view coordinates; all 0 for no such line.
  TextRect line_rect(std::int32_t p, std::int32_t l) const;
  // The glyph origin of each character of a line (view coordinates); false for no such line.
  bool line_char_positions(std::int32_t p, std::int32_t l, std::vector<gdip::GpPointF>& out) const;
  // The integer x of the left (edge 0) or right (edge 1) edge of the n-th character of a line;
  // `char_width` receives that character's width (truncated).
  std::int32_t char_x(std::int32_t p, std::int32_t l, std::int32_t n, std::int32_t edge,
                      std::int32_t* char_width = nullptr) const;
  // (paragraph, line, column) to a character index; -1 for no such paragraph or line.
  std::int32_t position_to_index(std::int32_t p, std::int32_t l, std::int32_t c) const;
  // A character index to (line, column); false (line 1, column 0) when no line holds it, and
  // nothing written for no such paragraph.
  bool index_to_position(std::int32_t p, std::int32_t index, std::int32_t& line, std::int32_t& column) const;
  // Code page 936 text to UTF-16 without terminator.
  static std::u16string to_wide(std::string_view text);
  std::int32_t paragraph_count() const { return static_cast<std::int32_t>(m_paragraphs.size()); }
  std::int32_t paragraph_line_count(std::int32_t p) const;
  // Deletes characters first..last of paragraph p (first + 1..last when `inclusive` is false) and
  // wraps it again; with relayout also the tops, the text rectangle and the visible range.
  void delete_chars(std::int32_t p, std::int32_t first, std::int32_t last, bool relayout = true,
                    bool inclusive = true);
  // The position under a point (control coordinates) on a visible line, or none.
  std::optional<TextPosition> hit_test(std::int32_t x, std::int32_t y) const;
  // Computes caret_point and caret_height for a position (clamped to the paragraph); answers the
  // height, 0 for no such paragraph.
  std::int32_t set_caret(std::int32_t p, std::int32_t l, std::int32_t c);
  // The text rectangle, the scroll range and the placement of the member and bound controls.
  void update_scroll_range();
  // Places the bound control at the right end of the text rectangle.
  void sync_bound_control();
  // Replaces the whole text (code page 936; multi-line: a paragraph per CR LF, single-line: the CR
  // LF pairs removed), measuring and laying it out once; the caret goes to the start, the view to
  // the top, the selection is cleared.
  void replace_text(std::string_view text);

  // ==== Scrolling and view (text_edit_scroll.cpp) =============================================

  // The member scroll bar's position-changed routine: the new vertical offset and the scroll event.
  void fire_scroll_event(win::HWND window, std::int32_t index, std::int32_t position);
  // The horizontal offset from a 1-based position, held within the widest visible line.
  void set_horizontal_offset(std::int32_t position);
  // Scrolls so that the position is visible; true when the view changed.
  bool scroll_to_position(std::int32_t p, std::int32_t l, std::int32_t c);
  // Full relayout after a size or font change; the caret keeps its character.
  void on_size();
  // The scroll bar's position; a position given (not 0) is set first.
  std::int32_t scroll_position(std::optional<std::int32_t> position = std::nullopt, bool guard = false);
  // One wheel step of the scroll bar down or up (its position-changed routine follows).
  void scroll_by_wheel(bool down);

  // ==== Painting and caret display (text_edit_paint.cpp) ======================================

  // Every paint reason draws the whole box (draw).
  void paint(std::int32_t reason, std::optional<std::int32_t> extra1 = std::nullopt,
             std::optional<std::int32_t> extra2 = std::nullopt) override;
  // Paints the control: background, frame, selection, visible lines, icon; then keeps a clean copy
  // of the layer for the caret.
  void draw(std::int32_t reason);
  // The caret over the clean copy of the layer (or the clean copy alone when hidden).
  void draw_caret();
  // Shows the caret and starts its blink (hides it without the focus); hides it.
  void show_caret();
  void hide_caret();
  // The control's timer ticks: without the focus the caret is hidden (and stops blinking); the
  // blink timer's tick shows the caret's other half-period. The input-method timer's tick is the
  // input side's (it joins here).
  void on_timer(win::HWND window, win::UINT message, win::UINT_PTR timer_id, win::DWORD time) override;
  // Fraction of the line's width where its selected part starts / ends; -1 when none.
  float selection_start_x(std::int32_t p, std::int32_t l) const;
  float selection_end_x(std::int32_t p, std::int32_t l) const;
  // The rectangles of the visible selection (each a line's height, + 2 with a frame); empty when
  // there is no visible selection.
  std::vector<RectF> selection_rects() const;

  // ==== Creation and font (text_edit_create.cpp) ==============================================

  // Creates the box and its member controls; answers the control index (the existing one when
  // already created, 0 when the host is not a managed window).
  std::int32_t create(win::HWND host, const CreateOptions& options);
  std::int32_t create(win::HWND host);
  // The control font, always in the default face; the text is measured again when the size
  // changed and laid out again in any case.
  void set_font(const FontValues& values = {});

 protected:
  // ---- The member scroll bar (text_edit_scroll.cpp) ----
  std::int32_t scroll_bar_position() const { return m_scroll_bar.position; }
  std::int32_t scroll_bar_maximum() const { return m_scroll_bar.maximum; }
  void set_scroll_bar_position(std::int32_t position);
  void set_scroll_bar_range(std::optional<std::int32_t> maximum, std::optional<std::int32_t> small_step,
                            std::optional<std::int32_t> position = std::nullopt);
  void set_scroll_bar_disabled(bool disabled);
  void set_scroll_bar_thumb(std::int32_t length);
  // The scroll bar at the right inside the frame, as high as the control within it.
  void place_scroll_bar();
  // The spin button of number mode at the right end of the text rectangle.
  void place_spin_button(const TextRect& bounds);
  // Moves the view to scroll bar position v (held in range), walking the visible range the way it
  // moved; true when scroll_y changed.
  bool move_view_to(std::int32_t v);

  // ---- State (declared in one place; every part of the class reads it here) ----

  // The text; at least one paragraph once created.
  std::vector<TextParagraph> m_paragraphs;
  TextInputMode m_input_mode = TextInputMode::Any;
  TextAlign m_alignment = TextAlign::Left;
  // The vertical scroll bar: shown and keeping its width free while used.
  TextScrollBarState m_scroll_bar;
  bool m_scroll_bar_used = false;
  std::int32_t m_scroll_y = 0;
  // The layer of the last paint (the control record's), and a copy of it without caret.
  Fresh<win::HDC> m_frame_dc;
  Fresh<win::UniqueDc> m_clean_frame_dc;
  TextRect m_text_rect;
  // Gap between the lines of one paragraph (0..255), and between paragraphs.
  std::int32_t m_line_spacing = 0;
  std::int32_t m_paragraph_spacing = 0;
  TextPosition m_first_visible;
  TextPosition m_last_visible;
  TextPosition m_caret;
  // Pixels; every line is trunc(font size) high.
  float m_font_size = 0;
  std::int32_t m_border_width = 0;
  std::int32_t m_border_colour = 0;
  std::int32_t m_corner_radius = 0;
  std::int32_t m_scroll_bar_width = 0;
  // One-shot flags: the member placed for the current size.
  bool m_scroll_bar_placed = false;
  // Control pixels: the top of the caret line (also where the input-method window goes).
  gdip::GpPointF m_caret_point{0, 0};
  std::int32_t m_caret_height = 0;
  bool m_caret_shown = false;
  Fresh<win::UINT_PTR> m_blink_timer;
  // Input-method characters waiting to be inserted.
  std::string m_pending_input;
  bool m_pending_flag = false;
  Fresh<win::UINT_PTR> m_pending_timer;
  // The selection (see the file's contract).
  TextPosition m_selection_start;
  TextPosition m_selection_end;
  std::int32_t m_selection_colour = TEXT_EDIT_SELECTION_COLOUR;
  std::int32_t m_selection_alpha = 255;
  // Left button held over the text.
  Fresh<bool> m_mouse_down;
  std::int32_t m_max_line_width = 0;
  std::int32_t m_scroll_x = 0;
  // The Shift-selection anchor.
  TextPosition m_anchor;
  bool m_multi_line = false;
  // The real text of password mode (the paragraphs hold mask characters).
  std::u16string m_hidden_text;
  Fresh<bool> m_hovered;
  bool m_number_mode = false;
  // Room kept for the spin button (TEXT_EDIT_SPIN_WIDTH in number mode).
  std::int32_t m_spin_width = 0;
  std::int32_t m_number_minimum = 0;
  std::int32_t m_number_maximum = 0;
  std::int32_t m_number_value = 0;
  bool m_spin_placed = false;
  // Where the spin button goes (control pixels).
  TextRect m_spin_bounds;
  // A control of the host kept at the right end of the text.
  std::int32_t m_bound_control = 0;
  bool m_bound_control_placed = false;
  std::int32_t m_bound_control_y = 0;
  // The icon at the left of the text area.
  Fresh<RotatedImage> m_background_image;
  // Event routines.
  support::Routine m_change_event;
  support::Routine m_selection_event;
  support::Routine m_char_event;
  support::Routine m_number_event;
  support::Routine m_wheel_event;
  support::Routine m_scroll_event;
  // While set, the Ctrl+A, C, V and X shortcuts are off; never called.
  support::Routine m_key_event;
  std::string m_password_char = "*";
  std::int32_t m_caret_colour = TEXT_EDIT_CARET_COLOUR;
  std::int32_t m_caret_alpha = TEXT_EDIT_CARET_ALPHA;
  // Characters; 0 = no limit.
  std::int32_t m_max_length = 0;
  std::int32_t m_horizontal_margin = 3;
  std::int32_t m_top_margin = 0;
  std::int32_t m_disabled_text_colour = TEXT_EDIT_DISABLED_TEXT_COLOUR;
  std::int32_t m_disabled_text_alpha = TEXT_EDIT_DISABLED_TEXT_ALPHA;
  // The last text given to insert_text.
  std::string m_last_inserted_text;
  // Colour of selected characters; also the inner frame line without a skin.
  std::int32_t m_selected_text_colour = 0xFFFFFF;
  std::int32_t m_selected_text_alpha = 255;

 private:
  // Lines drawn for paragraph p within the visible range, in order.
  void draw_paragraph(std::int32_t p, Canvas& canvas, const FontSpec& font);
  void draw_line(std::int32_t p, std::int32_t l, Canvas& canvas, const FontSpec& font);
  // Paragraph p (1-based), the caller checks the range.
  TextParagraph& para(std::int32_t p) { return m_paragraphs[static_cast<std::size_t>(p - 1)]; }
  const TextParagraph& para(std::int32_t p) const { return m_paragraphs[static_cast<std::size_t>(p - 1)]; }
  bool has_line(std::int32_t p, std::int32_t l) const {
    return p >= 1 && p <= paragraph_count() && l >= 1 && l <= para(p).line_count();
  }
  // The width of `count` characters of paragraph p from character `first` (running truncated sum).
  std::int32_t run_width(const TextParagraph& paragraph, std::int32_t first, std::int32_t count) const;
  // scroll_x from an offset held within the widest visible line, and the caret point after it.
  void hold_horizontal_offset(std::int32_t offset);
  // Wraps one paragraph in multi-line mode.
  void wrap_lines(TextParagraph& paragraph) const;

  // Measures characters first..last of a paragraph (in range) in the font given.
  void measure_chars(TextParagraph& paragraph, std::int32_t first, std::int32_t last, const FontSpec& font);

  // The widths measured so far in the font they were measured in, so that a character is measured
  // once however often it is typed or pasted; another font starts it again. A page of 256
  // characters (by the high byte) is made when one of its characters is first measured; a
  // negative width is one not measured yet.
  struct WidthCache {
    std::string face;
    std::int32_t size = 0;
    std::int32_t style = 0;
    std::vector<std::vector<float>> pages;
  };
  Fresh<WidthCache> m_width_cache;
};

}  // namespace toolkit
