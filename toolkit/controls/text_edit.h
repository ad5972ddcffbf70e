// TextEdit: the toolkit's text box (CT_TEXT_EDIT), a windowless control that draws and takes
// input over its document (a TextDocument, text_document.h: paragraphs and wrapped lines, the
// measured widths, positions, insert, delete and find), and runs its own caret, selection,
// input-method and clipboard handling. It serves as a single-line field (one paragraph of one
// unwrapped line, vertically centred, optionally aligned) and as a multi-line box with a vertical
// scroll bar; a number mode turns a single-line box into a numeric field with a spin button at its
// right end.
//
// Text. The interfaces take and give code page 936 text; inside, the document keeps UTF-16, one
// unit per character (see text_document.h for text, positions and the selection convention), so a
// double-byte character is never split by a caret move, a wrap or a clip.
//
// Coordinates. Content coordinates are control pixels before scrolling (paragraph 1 starts at the
// top of the text rectangle); view coordinates subtract scroll_x and scroll_y.
//
// Layout. The document measures every character once and wraps in the text rectangle the box
// hands it; line rectangles and hit tests only add kept widths, and a change relays out only its
// paragraph. Painting draws only the visible lines, found by walking from the previous first
// visible line.
//
// Settings. The highlight, caret, length limit, margins and disabled text colour are one Settings
// record, given as the creation options' `settings` and kept as given (a horizontal margin and a
// caret colour or alpha of 0 take the defaults); the window's end keeps them.
//
// Ownership. The object owns its document, its clean copy of the painted layer, its caret blink
// and input-method timers, its icon image and its two member controls (the scroll bar and the spin
// button, child controls on the same host window). A copy takes the text, the layout and every
// setting; it starts without layer copy, timers or icon, which are bound to the object.
//
// Where the class is written:
//   text_document.h/.cpp        the document: paragraphs, measuring, wrapping, positions, editing
//                               across paragraphs, reading and finding (no window)
//   text_edit.cpp               reset (also at the window's end), release and copy; messages of
//                               size and font
//   text_edit_layout.cpp        the view's geometry: line rectangles, visible range, hit test,
//                               caret point, text rectangle and the members placed around it
//   text_edit_paint.cpp         painting, the selection highlight, the caret and its blink
//   text_edit_scroll.cpp        the vertical and horizontal view, the member scroll bar
//   text_edit_create.cpp        creation and the font
//   text_edit_editing.cpp       insert and delete at the box's level: filters, password mode,
//                               caret and change event
//   text_edit_selection.cpp     text access, the selection, finding and the clipboard
//   text_edit_input.cpp         keyboard, mouse, caret moves and the input method
//   text_edit_properties.cpp    properties, number mode and events
//   text_edit_filters.h/.cpp    the character rules of the input modes
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/gdi_handles.h"
#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/base/copy_policy.h"
#include "toolkit/base/value_records.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/controls/control_event.h"
#include "toolkit/controls/control_timer.h"
#include "toolkit/controls/rotated_image.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/spin_button.h"
#include "toolkit/controls/text_document.h"
#include "toolkit/core/font_record.h"

namespace toolkit {

class Canvas;

// What the text box's input accepts (the filters are the editing operations').
enum class TextInputMode : std::int32_t {
  Any = 0,
  // Typing, the input method, Backspace, Delete, cut and paste change nothing; the program's
  // insertions and deletions still work.
  ReadOnly = 1,
  Password = 2,
  // Typed: only 0-9, "." and "-"; inserted text loses its double-byte characters and a-z.
  Digits = 3,
  // Typed: only A-Z and a-z; inserted text loses its double-byte characters and 0-9.
  Letters = 4,
};

// Alignment of the single line of a single-line box.
enum class TextAlign : std::int32_t { Left = 0, Centre = 1, Right = 2 };

// Where a caret move went: along its line (or held at the start or end of the text), to another
// line of its paragraph, or to another paragraph.
enum class CaretStep : std::int32_t { SameLine = 0, OtherLine = 1, OtherParagraph = 2 };

// The wait after the last input-method character before the collected ones are inserted.
inline constexpr std::int32_t TEXT_EDIT_INPUT_METHOD_MS = 20;
// The mask character when none is given, and the number mode's default range.
inline constexpr char TEXT_EDIT_DEFAULT_MASK[] = "*";
inline constexpr std::int32_t TEXT_EDIT_NUMBER_MAXIMUM = 100;

// The caret's blink period.
inline constexpr std::int32_t CARET_BLINK_MS = 500;
// The highlight and caret defaults.
inline constexpr std::int32_t TEXT_EDIT_SELECTION_COLOUR = 0xB26600;
inline constexpr std::int32_t TEXT_EDIT_CARET_COLOUR = 0x808080;
inline constexpr std::int32_t TEXT_EDIT_CARET_ALPHA = 254;
inline constexpr std::int32_t TEXT_EDIT_DISABLED_TEXT_COLOUR = 0x808080;
inline constexpr std::int32_t TEXT_EDIT_DISABLED_TEXT_ALPHA = 254;
// The room left and right of the text when no other is given.
inline constexpr std::int32_t TEXT_EDIT_DEFAULT_MARGIN = 3;
// The room kept for the spin button in number mode, and the gap beside it.
inline constexpr std::int32_t TEXT_EDIT_SPIN_WIDTH = 16;

// The member scroll bar's values at one moment: position 1-based (scroll_y = position - 1), range
// 1..maximum, and its place inside the box.
struct TextScrollBarState {
  std::int32_t maximum = 1;
  std::int32_t position = 1;
  std::int32_t small_step = 0;
  std::int32_t page_step = 0;
  std::int32_t wheel_step = 0;
  std::int32_t thumb_length = 0;
  std::int32_t arrow_size = 0;
  bool disabled = true;
  bool visible = false;
  TextRect bounds;
};

class TextEdit : public CopiesFrom<TextEdit, ControlBase>, private TextFontSource {
 public:
  // What the box keeps of its options (see Settings in the head of the file); the setters change
  // the fields one by one.
  struct Settings {
    std::int32_t selection_colour = TEXT_EDIT_SELECTION_COLOUR;
    std::int32_t selection_alpha = 255;
    std::int32_t caret_colour = TEXT_EDIT_CARET_COLOUR;
    std::int32_t caret_alpha = TEXT_EDIT_CARET_ALPHA;
    // Characters; 0 (or a negative number given) = no limit.
    std::int32_t max_length = 0;
    std::int32_t horizontal_margin = TEXT_EDIT_DEFAULT_MARGIN;
    std::int32_t top_margin = 0;
    std::int32_t disabled_text_colour = TEXT_EDIT_DISABLED_TEXT_COLOUR;
    std::int32_t disabled_text_alpha = TEXT_EDIT_DISABLED_TEXT_ALPHA;
    bool operator==(const Settings&) const = default;
  };
  // The values of create; designated initialisers name what differs from the defaults. The frame,
  // the input mode, the scroll bar's use and the spacing are worked out from them at creation.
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
    // Password mode's mask character, taken only in password mode; empty takes "*".
    std::string password_char = "*";
    Settings settings;
  };

  TextEdit();
  // A copy takes the text, layout and settings (see the members).
  TextEdit(const TextEdit& other) = default;
  TextEdit& operator=(const TextEdit& other) = default;
  ~TextEdit() override;

  // ==== Model and lifetime (text_edit.cpp) ====================================================

  // Clears the edit state (also when the window ends): the document's paragraphs, spacing and font
  // size, timers, layer copy, caret, selection, view, number mode, bound control, icon and the
  // change and selection routines. Alignment, colours, margins, limits, texts, the other routines
  // and the document's mode stay.
  void reset_members();
  // reset_members, then the base's release.
  void release_members() override;

  // The document under the box, and read access to it (1-based; the caller checks the range with
  // paragraph_count).
  const TextDocument& document() const { return m_document; }
  const std::vector<TextParagraph>& paragraphs() const { return m_document.paragraphs(); }
  const TextParagraph& paragraph(std::int32_t p) const { return m_document.paragraph(p); }
  bool is_multiline() const { return m_document.multi_line(); }
  TextPosition caret() const { return m_state.caret; }
  const TextRect& text_rect() const { return m_state.text_rect; }
  float font_size() const { return m_document.font_size(); }
  std::int32_t scroll_x() const { return m_state.scroll_x; }
  std::int32_t scroll_y() const { return m_state.scroll_y; }
  TextPosition first_visible() const { return m_state.first_visible; }
  TextPosition last_visible() const { return m_state.last_visible; }
  // The first and the last visible line.
  std::pair<TextPosition, TextPosition> visible_range() const { return {m_state.first_visible, m_state.last_visible}; }
  std::int32_t max_line_width() const { return m_state.max_line_width; }
  gdip::GpPointF caret_point() const { return m_state.caret_point; }
  std::int32_t caret_height() const { return m_state.caret_height; }
  bool caret_shown() const { return m_state.caret_shown; }
  // The member scroll bar and spin button, child controls of the box.
  VScrollBar& scroll_bar() { return m_scroll_bar; }
  SpinButton& spin_button() { return m_spin_button; }

  // The class's messages: size and font changes lay the text out again.
  std::optional<win::LRESULT> on_message(win::HWND window, win::UINT message, win::WPARAM wparam,
                                         win::LPARAM lparam) override;

  // ==== Layout, measuring and positions (text_edit_layout.cpp; the document's, in the box's font
  // and text rectangle) =========================================================================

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
  static std::u16string to_wide_bytes(std::string_view text);
  std::int32_t paragraph_count() const { return m_document.paragraph_count(); }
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

  // Every paint reason draws the whole box: background, frame, selection, visible lines, icon; then
  // keeps a clean copy of the layer for the caret.
  void paint(PaintReason reason) override;
  // The caret over the clean copy of the layer (or the clean copy alone when hidden).
  void draw_caret();
  // Shows the caret and starts its blink (hides it without the focus); hides it.
  void show_caret();
  void hide_caret();
  // The blink timer's tick: the caret's other half-period, or without the focus the caret hidden
  // (and no longer blinking).
  void blink_caret();
  // Fraction of the line's width where its selected part starts / ends; -1 when none.
  float selection_start_x(std::int32_t p, std::int32_t l) const;
  float selection_end_x(std::int32_t p, std::int32_t l) const;
  // The rectangles of the visible selection (each a line's height, + 2 with a frame); empty when
  // there is no visible selection.
  std::vector<RectF> selection_rects() const;
  // Does nothing and nothing calls it: kept for a class built on the box.
  virtual void reserved_hook();

  // ==== Creation and font (text_edit_create.cpp) ==============================================

  // Creates the box and its member controls; answers the control index (the existing one when
  // already created, 0 when the host is not a managed window).
  std::int32_t create(win::HWND host, const CreateOptions& options);
  std::int32_t create(win::HWND host);
  // The control font, always in the default face; the text is measured again when the size
  // changed and laid out again in any case.
  void set_font(const FontValues& values = {});

  // ==== Editing (text_edit_editing.cpp) =======================================================
  //
  // The operations that change the text keep every paragraph's text, widths, lines and tops in
  // step (a change lays out only the paragraphs it touches) and fire the change event where said;
  // they repaint only where said. Nothing keeps an undo history.

  // Inserts text (code page 936) before character index `index` of paragraph p, or at the caret
  // when neither is given, and then moves the caret to the end of the inserted text. The input
  // mode filters it (digits mode drops double-byte characters and a-z, letters mode double-byte
  // characters and 0-9); a lone CR is a line break; a single-line box drops CR LF pairs (a lone
  // CR or LF stays a character) and in password mode keeps the real text hidden behind mask
  // characters. No length limit, no selection change, no repaint. False, with nothing changed and
  // no event, for no such paragraph, an index outside 0..count + 1, or a single-line text empty
  // once its line breaks went.
  bool insert_text(std::string_view text, std::optional<std::int32_t> p = std::nullopt,
                   std::optional<std::int32_t> index = std::nullopt);
  // insert_text at the end of paragraph p (the last when not given); true, with nothing done, for
  // a paragraph out of range.
  bool append_to_paragraph(std::string_view text, std::optional<std::int32_t> p = std::nullopt);
  // A new paragraph of UTF-16 text as number `at` (the end when not given or past the end, the
  // first when below 1), measured and wrapped; its tops are the caller's.
  void insert_paragraph(std::u16string text, std::optional<std::int32_t> at = std::nullopt);
  // UTF-16 text into paragraph p (which must exist) before character index `index` (the start
  // below 1, the end from the paragraph's count on): the new characters are measured and the
  // paragraph wrapped.
  void insert_in_paragraph(std::int32_t p, std::int32_t index, std::u16string_view text);
  // Removes paragraphs first..last (last not given or below first: first alone). With `join` and
  // first > 1, the text of `last` is first appended to paragraph first - 1. Nothing for a first
  // out of range or a box of one paragraph; when none is left, one empty paragraph remains. With
  // relayout, the tops are placed again from the paragraph that changed.
  void delete_paragraphs(std::int32_t first, std::optional<std::int32_t> last = std::nullopt, bool relayout = true,
                         bool join = false);
  // Deletes the text between a selection start and an end position (the file's contract); the
  // caret goes where the text was; change event. Nothing on a disabled box.
  void delete_range(TextPosition start, TextPosition end);
  // Deletes the selected text (delete_range) and forgets the selection; paints with redraw.
  void delete_selection(bool redraw = false);
  // Forgets the selection; true when there was one. No event.
  bool clear_selection();
  bool has_selection() const { return m_state.selection_start.paragraph > 0 && m_state.selection_end.paragraph > 0; }
  TextSelection selection() const { return {m_state.selection_start, m_state.selection_end}; }

  // ==== Text access, selection and clipboard (text_edit_selection.cpp) ========================

  // The whole text, paragraphs joined by CR LF; in password mode the real text.
  std::string text() const;
  // Replaces the whole text (clear, then insert_text at the caret); paints unless redraw is false.
  // Answers the text given.
  std::string set_text(const std::string& text, bool redraw = true);
  // The box's caption is its text.
  std::string caption() override { return text(); }
  std::string set_caption(const std::string& text, std::optional<std::int32_t> redraw = std::nullopt) override {
    return set_text(text, redraw.value_or(1) != 0);
  }
  // The whole text and its replacement as text and set_text do: the paragraphs are joined
  // directly either way.
  std::string text_direct() const { return text(); }
  std::string text_direct(const std::string& text, bool redraw = true) { return set_text(text, redraw); }
  // Paragraphs 1..n joined by CR LF (all of them when n is not given).
  std::string paragraphs_text(std::optional<std::int32_t> n = std::nullopt) const;
  // Paragraph p's text; "-1" for no such paragraph.
  std::string paragraph_text(std::int32_t p) const;
  // The text of wrapped line l of paragraph p (line 0: the whole paragraph); empty for no such line.
  std::string line_text(std::int32_t p, std::int32_t l) const;
  // The lines of paragraph p; -1 for no such paragraph.
  std::int32_t line_count(std::int32_t p) const;
  // The number of paragraphs (paragraph_count under the name the text access reads it by).
  std::int32_t paragraph_total() const { return paragraph_count(); }
  // The characters of a line, at most 0xFFFF (the most this answer holds); 0xFFFF for no such line.
  std::uint16_t line_char_count(std::int32_t p, std::int32_t l) const;
  // The characters of paragraph p (0 for no such paragraph), or of all paragraphs (no breaks).
  std::int32_t char_count(std::optional<std::int32_t> p = std::nullopt) const;
  // True when any paragraph holds text.
  bool has_text() const;
  // One empty paragraph; the selection, the hidden text and the caret go back to the start.
  void clear();
  // The last text given to insert_text.
  const std::string& last_inserted_text() const { return m_last_inserted_text; }
  // The caret as (paragraph, index); none while the caret is nowhere.
  std::optional<TextIndex> caret_index() const;
  // The caret to an index of paragraph p (held to its end), shown with the focus and hidden
  // without; false for no such paragraph.
  bool set_caret_index(std::int32_t p, std::int32_t index);
  // Selects the whole text and paints; false on a disabled box or an empty one.
  bool select_all();
  // Stores a selection as given (no repaint, no event); nothing on a disabled or empty box.
  void set_selection(TextPosition start, TextPosition end);
  // The selected text, CR LF between paragraphs.
  std::string selected_text() const;
  // The text from a selection start to an end position; empty when the end comes first.
  std::string text_between(TextPosition start, TextPosition end) const;
  // Whether character k (1-based) of paragraph p is selected.
  bool is_char_selected(std::int32_t p, std::int32_t k) const;
  // Finds `needle` in `haystack` (the box's text when empty) from byte `from` (1-based) on, or
  // takes the match at byte `match_at` when above 0, and selects it in the box (no repaint, no
  // event). The selection made; none when nothing matched or the match lies outside the text.
  std::optional<TextSelection> find_and_select(std::string_view needle, std::int32_t from = 1,
                                               std::string_view haystack = {}, std::int32_t match_at = 0);
  // The selected text to the clipboard (nothing when none is selected).
  void copy();
  // copy, then the selection deleted; change event; paints. Nothing in a read-only box.
  void cut();
  // The clipboard's text at the caret, replacing the selection: within the length limit as much
  // of it as fits; when nothing fits, the selection stays. Change event; paints. Nothing in a
  // read-only box.
  void paste();

  // ==== Keyboard, mouse, caret and input method (text_edit_input.cpp) =========================

  // A key pressed, as if it went down now (with the modifier keys held now).
  void press_key(std::uint32_t key);
  // The caret to character index `index` of paragraph p (held to the paragraph's end), shown when
  // the box has the focus; false for no such paragraph.
  bool place_caret(std::int32_t p, std::int32_t index);
  // The caret point computed again and the caret shown; false while the caret is nowhere.
  bool refresh_caret();
  // The caret one character left, n right, one line up or down, by the caret members alone.
  CaretStep caret_left(bool keep_one = false);
  CaretStep caret_right(std::int32_t n = 1);
  CaretStep caret_up();
  CaretStep caret_down();
  // The selection from the caret (a mouse drag) or from the Shift anchor to a position, with the
  // selection event; the drag also paints with the caret drawn at the position.
  void drag_select_to(TextPosition to);
  void select_from_anchor(TextPosition to);
  // The selection between two different positions, whichever comes first, with the selection event.
  void select_between(TextPosition one, TextPosition other);
  TextPosition anchor() const { return m_state.anchor; }
  // Input-method characters waiting for insertion.
  const std::string& pending_input() const { return m_state.pending_input; }
  // Offered every mouse move of a drag selection (control coordinates) before the selection
  // follows it; does nothing here, for a class built on the box.
  virtual void on_mouse_move_hook(std::int32_t x, std::int32_t y);

  // ==== Properties, number mode and events (text_edit_properties.cpp) =========================

  TextInputMode input_mode() const { return m_state.input_mode; }
  // A new mode (0 to 4; not password in a multi-line box); the text is masked when password mode
  // begins and shown when it ends. Answers the mode in force.
  TextInputMode set_input_mode(std::int32_t mode);
  // The mask character: "*" once when none is set (the text given is then not used), else a
  // non-empty text given replaces it. Text already masked stays as it is.
  std::string password_char(std::optional<std::string> mask = std::nullopt);
  // Characters; 0 = no limit.
  std::int32_t max_length() const { return m_settings.max_length; }
  std::int32_t set_max_length(std::int32_t count);
  // Stored when not 0; in effect from the next layout.
  std::int32_t horizontal_margin(std::optional<std::int32_t> pixels = std::nullopt);
  std::int32_t top_margin(std::optional<std::int32_t> pixels = std::nullopt);
  // Line spacing keeps its low byte; no relayout. Answers the paragraph spacing.
  std::int32_t set_spacing(std::optional<std::int32_t> line_spacing, std::optional<std::int32_t> paragraph_spacing);
  std::int32_t line_spacing() const { return m_document.line_spacing(); }
  // 0 left, 1 centre, 2 right (single-line box); no repaint.
  void set_alignment(TextAlign alignment) { m_alignment = alignment; }
  TextAlign alignment() const { return m_alignment; }
  // The highlight; the selected text's colour and alpha follow it unless given. Paints with redraw.
  void set_selection_colours(std::optional<std::int32_t> colour, std::optional<std::int32_t> alpha,
                             std::optional<std::int32_t> text_colour, std::optional<std::int32_t> text_alpha,
                             bool redraw);
  std::int32_t selection_colour() const { return m_settings.selection_colour; }
  std::int32_t selection_alpha() const { return m_settings.selection_alpha; }
  std::int32_t selected_text_colour() const { return m_selected_text_colour; }
  std::int32_t selected_text_alpha() const { return m_selected_text_alpha; }
  std::int32_t caret_colour(std::optional<std::int32_t> colour = std::nullopt);
  std::int32_t caret_alpha(std::optional<std::int32_t> alpha = std::nullopt);
  // Frame, highlight and caret in one colour; no repaint.
  void set_accent_colour(std::int32_t colour, std::int32_t selection_alpha, std::int32_t caret_alpha);
  // Stored; no repaint.
  void set_disabled_text_colour(std::int32_t colour, std::int32_t alpha);
  std::int32_t border_colour() const { return m_state.border_colour; }
  // Replaces the text of paragraph p (1..count) and lays it out again; repaints.
  void set_paragraph_text(std::int32_t p, std::string_view text);
  // The number mode of a single-line box: the spin button shown at the right end, a range (0 and
  // 100 when not given). Ignored in a multi-line box or without `on`. Answers the mode in force.
  bool set_number_mode(std::optional<bool> on, std::optional<std::int32_t> minimum = std::nullopt,
                       std::optional<std::int32_t> maximum = std::nullopt);
  bool number_mode() const { return m_state.number_mode; }
  std::int32_t number_value() const { return m_state.number_value; }
  // The spin button's step: in number mode the value less the step, held in the range, becomes
  // the text; then the number event, in number mode or not.
  void step_number(win::HWND window, std::int32_t index, std::int32_t step);
  // Keeps control `index` of the host window at the right end of the text, at y (the text's
  // middle when not given); false for no such control or when one is bound already.
  bool bind_control(std::int32_t index, std::optional<std::int32_t> y = std::nullopt);
  std::int32_t bound_control() const { return m_state.bound_control; }
  // The icon at the left of the text area (image bytes); lays out and paints.
  bool set_background_image(const Bytes& image);
  // One wheel step of the scroll bar down or up.
  void scroll_line_down();
  void scroll_line_up();
  // The scroll bar's values, and new ones (the current ones where not given; the minimum stays;
  // no thumb placement, no repaint).
  TextScrollBarState get_scroll_info();
  void set_scroll_info(std::optional<std::int32_t> maximum, std::optional<std::int32_t> position,
                       std::optional<std::int32_t> small_step, std::optional<std::int32_t> page_step,
                       std::optional<std::int32_t> wheel_step);

  // The six events as numbered routines (0 removes one): each is called with the host window and
  // the control index first. Change: nothing more. Selection: start paragraph and index, end
  // paragraph and index. Character: the code (a double-byte character lead byte high); an answer
  // of 0 refuses it. Number: the step. Wheel and scroll: position, maximum, direction (1 down).
  void set_change_event(const support::Routine& routine) { m_state.change_event.set(routine); }
  void set_selection_event(const support::Routine& routine) { m_state.selection_event.set(routine); }
  void set_char_event(const support::Routine& routine) { m_char_event.set(routine); }
  void set_number_event(const support::Routine& routine) { m_number_event.set(routine); }
  void set_wheel_event(const support::Routine& routine) { m_wheel_event.set(routine); }
  void set_scroll_event(const support::Routine& routine) { m_scroll_event.set(routine); }
  // Never called: while set, Ctrl+A, C, V and X are left to the program.
  void set_key_event(const support::Routine& routine) { m_key_event.set(routine); }
  // The same events as typed callbacks.
  void when_changed(std::function<void()> callback) { m_state.change_event.when(std::move(callback)); }
  void when_selection_changed(std::function<void(TextIndex start, TextIndex end)> callback);
  void when_character(std::function<bool(std::uint32_t code)> callback) { m_char_event.when(std::move(callback)); }
  void when_number_stepped(std::function<void(std::int32_t step)> callback) {
    m_number_event.when(std::move(callback));
  }
  void when_wheel(std::function<void(std::int32_t position, std::int32_t maximum, bool down)> callback);
  void when_scrolled(std::function<void(std::int32_t position, std::int32_t maximum, bool down)> callback);

 private:
  // The wheel and scroll events (position, maximum, direction) around a typed callback.
  static void when_scroll_shaped(ControlEvent<std::int32_t, std::int32_t, std::int32_t>& event,
                                 std::function<void(std::int32_t, std::int32_t, bool)> callback);

 protected:
  // ---- Typed input (text_edit_input.cpp) ----
  InputResult on_mouse_down(const MouseEvent& event) override;
  InputResult on_mouse_up(const MouseEvent& event) override;
  InputResult on_mouse_move(const MouseEvent& event) override;
  InputResult on_double_click(const MouseEvent& event) override;
  InputResult on_wheel(const WheelEvent& event) override;
  InputResult on_key_down(const KeyEvent& event) override;
  InputResult on_character(const CharacterEvent& event) override;
  InputResult on_composition(const CompositionEvent& event) override;
  InputResult on_focus_gained(const FocusEvent& event) override;
  InputResult on_focus_lost(const FocusEvent& event) override;
  InputResult on_pointer_entered(const PointerEvent& event) override;
  InputResult on_pointer_left(const PointerEvent& event) override;
  // The edit commands of the program's messages: copy, cut, paste, select all, delete the
  // selection (not in a read-only box); nothing for any other message.
  void on_edit_command(win::UINT message);
  // A tick of the input method's collection timer: the collected characters are inserted once a
  // period passed without a new one. Without the focus the tick only hides the caret.
  void on_input_method_tick();
  void on_window_end() override { reset_members(); }

  // ---- The member scroll bar (text_edit_scroll.cpp) ----
  std::int32_t scroll_bar_position() const { return m_scroll_bar.position(); }
  std::int32_t scroll_bar_maximum() const { return m_scroll_bar.maximum(); }
  void set_scroll_bar_position(std::int32_t position, bool redraw = true);
  void set_scroll_bar_range(std::optional<std::int32_t> maximum, std::optional<std::int32_t> small_step,
                            std::optional<std::int32_t> position = std::nullopt);
  void set_scroll_bar_disabled(bool disabled);
  void set_scroll_bar_thumb(std::int32_t length);
  // The scroll bar at the right inside the frame, as high as the control within it.
  void place_scroll_bar();
  // The spin button of number mode at the right end of the text rectangle, shown.
  void place_spin_button(const TextRect& bounds);
  // Moves the view to scroll bar position v (held in range), walking the visible range the way it
  // moved; true when scroll_y changed.
  bool move_view_to(std::int32_t v);

  // ---- State (declared in one place; every part of the class reads it here) ----

  // The text, its layout settings (mode, font size, spacing) and its widths; at least one
  // paragraph once created. Its paragraphs, spacing and font size go at a reset (its mode stays).
  TextDocument m_document;

  // The edit state, which a reset (and so the window's end) puts back at once: each member's
  // default is the value it goes back to.
  struct State {
    TextInputMode input_mode = TextInputMode::Any;
    bool scroll_bar_used = false;
    std::int32_t scroll_y = 0;
    // The layer of the last paint (the control record's), and a copy of it without caret.
    Fresh<win::HDC> frame_dc;
    Fresh<win::UniqueDc> clean_frame_dc;
    TextRect text_rect;
    TextPosition first_visible;
    TextPosition last_visible;
    TextPosition caret;
    std::int32_t border_width = 0;
    std::int32_t border_colour = 0;
    std::int32_t corner_radius = 0;
    std::int32_t scroll_bar_width = 0;
    // One-shot flags: the member placed for the current size.
    bool scroll_bar_placed = false;
    // Control pixels: the top of the caret line (also where the input-method window goes).
    gdip::GpPointF caret_point{0, 0};
    std::int32_t caret_height = 0;
    bool caret_shown = false;
    ControlTimer blink_timer;
    // Input-method characters waiting to be inserted.
    std::string pending_input;
    bool pending_flag = false;
    ControlTimer pending_timer;
    // The selection (see the file's contract).
    TextPosition selection_start;
    TextPosition selection_end;
    // Left button held over the text.
    Fresh<bool> mouse_down;
    std::int32_t max_line_width = 0;
    std::int32_t scroll_x = 0;
    // The Shift-selection anchor.
    TextPosition anchor;
    // The real text of password mode (the paragraphs hold mask characters).
    std::u16string hidden_text;
    bool number_mode = false;
    // Room kept for the spin button (TEXT_EDIT_SPIN_WIDTH in number mode).
    std::int32_t spin_width = 0;
    std::int32_t number_minimum = 0;
    std::int32_t number_maximum = 0;
    std::int32_t number_value = 0;
    bool spin_placed = false;
    // A control of the host kept at the right end of the text.
    std::int32_t bound_control = 0;
    bool bound_control_placed = false;
    std::int32_t bound_control_y = 0;
    // The icon at the left of the text area.
    Fresh<RotatedImage> background_image;
    ControlEvent<> change_event;
    // Start paragraph and index, end paragraph and index.
    ControlEvent<std::int32_t, std::int32_t, std::int32_t, std::int32_t> selection_event;
  };
  State m_state;

  // What a reset keeps.
  Settings m_settings;
  TextAlign m_alignment = TextAlign::Left;
  // The vertical scroll bar: shown and keeping its width free while used. Bound to this box's
  // window and to this object (its routine calls it), so a copy starts without one.
  Fresh<VScrollBar> m_scroll_bar;
  Fresh<bool> m_hovered;
  // The up and down buttons of number mode, a hidden child control until number mode shows it;
  // like the scroll bar, bound to this box's window and object.
  Fresh<SpinButton> m_spin_button;
  // Event routines.
  ControlEvent<std::uint32_t> m_char_event;
  ControlEvent<std::int32_t> m_number_event;
  // Position, maximum, direction (1 down).
  ControlEvent<std::int32_t, std::int32_t, std::int32_t> m_wheel_event;
  ControlEvent<std::int32_t, std::int32_t, std::int32_t> m_scroll_event;
  // Virtual-key code and key state. While set, the Ctrl+A, C, V and X shortcuts are off; never
  // called.
  ControlEvent<std::int32_t, std::int32_t> m_key_event;
  std::string m_password_char = "*";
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
  TextParagraph& para(std::int32_t p) { return m_document.paragraph(p); }
  const TextParagraph& para(std::int32_t p) const { return m_document.paragraph(p); }
  bool has_line(std::int32_t p, std::int32_t l) const { return m_document.has_line(p, l); }
  // The document measures in the box's font.
  FontSpec measuring_font() override { return resolve_theme_font(); }
  // scroll_x from an offset held within the widest visible line, and the caret point after it.
  void hold_horizontal_offset(std::int32_t offset);

  // ---- Editing, selection and input (text_edit_editing.cpp, text_edit_selection.cpp,
  // text_edit_input.cpp) ----

  // The change event: (host window, index).
  void fire_change_event();
  // Password mode's mask character repeated `count` times.
  std::u16string masked(std::size_t count) const;
  // Password mode's real text: UTF-16 text put in before character index `index`, and characters
  // first..last (1-based, inclusive) taken out.
  void hidden_text_insert(std::int32_t index, std::u16string_view text);
  void hidden_text_delete(std::int32_t first, std::int32_t last);
  // The selection event for the selection now stored.
  void fire_selection_event();
  // The character event; true when no routine is set or it accepts the character.
  bool character_accepted(std::uint32_t code);
  // The text with its first `room` characters kept when the limit leaves that much, the selection
  // deleted first; nothing (the selection kept) when no character fits. True when text went in.
  bool insert_within_limit(std::string_view text);
  // Characters the text may still take with the selection given up; no limit: none (nullopt).
  std::optional<std::int32_t> room_for_text() const;
  // What `text` becomes when it goes in (insert_text): the input mode's filter, a lone CR as a
  // line break (CR LF, two characters), a single-line box's line breaks dropped.
  std::string as_inserted(std::string_view text) const;
  // The longest start of `inserted` (as_inserted) within `room` characters, each of its line
  // breaks whole.
  std::string fitting_start(std::string_view inserted, std::int32_t room) const;
  // Whether `inserted` (as_inserted) goes in whole in place of the selection within the limit.
  bool fits_whole(std::string_view inserted) const;
  // The text a typed character stands for: Ctrl+Enter is Return; any other character with Ctrl
  // stands for none (empty).
  static std::string as_typed(const std::string& text, bool ctrl);
  // Whether the input mode lets a typed character (or one of the input method) in.
  bool accepts_typed(std::string_view character) const;
  // The character handling of typed keys (input method: the input method's characters).
  win::LRESULT on_char(const CharacterEvent& event, bool from_input_method);
  void on_key(std::uint32_t key, Modifiers modifiers);
  // After a caret key: the selection kept (Shift) or dropped, the view scrolled, the caret shown.
  void finish_caret_key(bool shift);
  // After a deletion by key: the view scrolled or painted, the caret shown.
  void finish_deletion();
  // After a text change at the caret: the view scrolled or painted, the caret shown.
  void show_change_at_caret();
  // The caret point at the caret, the caret drawn shown, and the input method's window beside it.
  void show_caret_now();
  // Moves the input method's window to the caret (unless the program forces its own place).
  void place_input_method_window();
  // The input method's composition in progress (text not yet picked, a dead key) ends with the
  // box's focus, as an edit control cancels its own: nothing of it reaches the next box.
  void cancel_composition();
  // The collected input-method characters inserted.
  void insert_pending_input();
  // Collected input-method characters go in at once, before a key, a typed character or a
  // composition that came after them: the text keeps the order it was typed in.
  void insert_waiting_input();
  // The caret to an index of paragraph p (held to its end); false for no such paragraph.
  bool move_caret_to_index(std::int32_t p, std::int32_t index);
};

}  // namespace toolkit
