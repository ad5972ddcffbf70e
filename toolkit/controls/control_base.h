// ControlBase: the base of every windowless control (UiObject -> ControlBase -> the control).
//
// A control has no window handle. Creation binds the object to a managed window as one
// ControlRecord of that window's WindowRecord plus its seven callbacks (WindowRecord::attach_control);
// from then on the record owns the control's rectangle in window coordinates, visibility, disabled
// flag, clip values, layer, children, font and custom-draw routine, and the getters and setters
// read them there. This class keeps what only the control needs: colours, cursor, animation
// queue, capture buffer, draw flags, and the font given before the control had a record.
//
// Messages. Every part of the toolkit reaches a control through send_control_message, a direct call
// of its window procedure on the caller's thread. window_proc runs one frame for every class: the
// message hook (before), the filter, the class's own handling (on_message), the hook (after), then
// handle_message, whose result is the answer. An input message (mouse, wheel, key, character,
// focus, pointer) that on_message lets through goes to the class's typed hooks instead (see "Typed
// input" below), around which the base runs the hook (after) and the common handling. Property setters of geometry and visibility do not
// apply the change themselves: they send WM_MOVE, WM_SIZE or WM_SHOWWINDOW to the control, and
// handle_message applies it, repaints and fires the events.
//
// Paint pattern of a control class (its paint override), for reasons PAINT_QUIET and PAINT_FULL,
// written once as ControlPaint (control_paint.h) on these steps:
//   win::HDC layer = rebuild_offscreen_dc(reason);    // kept and cleared; 0: hidden or unmanaged, stop
//   win::HDC target = capture_pending() ? new_control_dc() : layer;
//   Canvas canvas; canvas.create_from_hdc(target, {}, get_index(), get_host_window()); ... draw ...
//   capture: canvas.release(); store_capture(target);
//   otherwise: finish_paint(layer, canvas); canvas.release(); refresh() unless PAINT_QUIET.
// finish_paint hands the layer to the window's frame and paint event; a capture draws nothing on
// the window. A class whose drawing does not fit one canvas on the layer takes the steps itself.
//
// Addresses answered by private messages (texts, rectangles, child lists) stay valid until the
// next request of the same kind: the caller copies what it needs before it sends the next one. A
// rectangle travels only as the address of one of the toolkit's two rectangle buffers
// (control_internal.h); WM_MOVE with any other lParam moves nothing and only re-places the control.
//
// User-interface thread only; nothing is locked.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/base/bounds_change.h"
#include "toolkit/base/value_records.h"
#include "toolkit/controls/placement.h"
#include "toolkit/core/input_events.h"
#include "toolkit/core/control_record.h"
#include "toolkit/core/font_record.h"
#include "toolkit/core/method_thunk.h"
#include "toolkit/core/ui_object.h"
#include "toolkit/graphics/skin_state.h"

namespace toolkit {

class Canvas;
class ControlLock;
struct ControlPlacement;

// How a paint finds the control's kept layer: cleared to transparent, or as the last paint left it
// because the new one sets every pixel itself.
enum class LayerStart { Cleared, Covered };

// Control types (the record's control_type and, as decimal text, type_text). CT_PAGES (9) is in
// control_record.h.
inline constexpr std::int32_t CT_LABEL = 1;
inline constexpr std::int32_t CT_DROPDOWN = 2;
inline constexpr std::int32_t CT_RADIO = 3;
inline constexpr std::int32_t CT_CHECKBOX = 4;
inline constexpr std::int32_t CT_PROGRESS = 5;
inline constexpr std::int32_t CT_SHAPE = 7;
inline constexpr std::int32_t CT_PICTURE = 8;
inline constexpr std::int32_t CT_TEXT_EDIT = 11;
inline constexpr std::int32_t CT_ANIMATED_IMAGE = 12;
inline constexpr std::int32_t CT_TRACKBAR = 13;
inline constexpr std::int32_t CT_VSCROLL = 14;
inline constexpr std::int32_t CT_HSCROLL = 15;
inline constexpr std::int32_t CT_BUTTON = 16;
inline constexpr std::int32_t CT_BUTTON_STATES = 17;
inline constexpr std::int32_t CT_BUTTON_IMAGE = 18;
inline constexpr std::int32_t CT_TOOLBAR = 19;
inline constexpr std::int32_t CT_LIST = 22;
inline constexpr std::int32_t CT_LINK = 24;
inline constexpr std::int32_t CT_CONTAINER = 27;
inline constexpr std::int32_t CT_SPIN = 31;
inline constexpr std::int32_t CT_RADIO_IMAGE = 41;
inline constexpr std::int32_t CT_RADIO_STATES = 42;
inline constexpr std::int32_t CT_CHECKBOX_IMAGE = 43;
inline constexpr std::int32_t CT_CHECKBOX_STATES = 44;
inline constexpr std::int32_t CT_SWITCH = 45;
inline constexpr std::int32_t CT_TABLE = 46;
inline constexpr std::int32_t CT_SPECTRUM = 100;

// The animation queue's timing: one frame every 45 ms, alpha rising by 25 per frame.
inline constexpr std::int32_t ANIMATION_PERIOD_MS = 45;
inline constexpr std::int32_t ANIMATION_ALPHA_STEP = 25;

// The one-byte capture request marker held in the capture buffer.
inline constexpr std::uint8_t CAPTURE_REQUEST_MARKER = 0x01;

// One queued fade of a prepared image into the control's layer.
struct AnimationEntry {
  // The caller's number of the animation (default 1); one unfinished entry per id.
  std::int32_t id = 0;
  bool finished = false;
  // The image to fade in; the entry owns it and deletes it after the last frame (then 0).
  win::HDC source_dc = 0;
  // Constant alpha of the next frame; above 200 the next frame is the last, drawn opaque.
  std::int32_t alpha = 0;
  // Above 0: every frame is clipped to the control's rectangle with corners of this size.
  std::int32_t clip_radius = 0;
  // Where the image goes in the layer, and the size of the part drawn.
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // The size of the host window's parent window when the animation was queued (0 without one).
  std::int32_t parent_width = 0;
  std::int32_t parent_height = 0;
};

// A callback of one of the control class's own operations, made on demand and kept until the
// control is destroyed.
struct ThunkCacheEntry {
  // The operation, counted from 1 after the operations every control class shares.
  std::int32_t method_number = 0;
  std::int32_t arg_count = 0;
  MethodThunk thunk;
};

// The values of create_control; designated initialisers name what differs from the defaults.
struct ControlCreateOptions {
  static constexpr DefaultSize DEFAULT_SIZE{100, 60};
  Placement place;
  std::string caption;
  // 0x00BBGGRR, -1 = none.
  std::int32_t back_colour = -1;
  std::int32_t second_colour = 0;
  bool focusable = false;
  bool visible = true;
  bool disabled = false;
  // The painter to copy; null keeps the object's current one.
  const SkinState* skin = nullptr;
  std::int32_t type = 0;
  // Inset and corner radius of the area the children are clipped to; unset keeps the object's.
  std::optional<std::int32_t> border_width;
  std::optional<std::int32_t> corner_radius;
};

// The values of create_control for a focusable control from its class's creation options: their
// placement (an unset size is the options' default), caption and painter, and the given type.
template <class Options>
ControlCreateOptions focusable_control_options(const Options& o, std::int32_t type) {
  return {.place = o.place.sized(Options::DEFAULT_SIZE),
          .caption = o.caption,
          .focusable = true,
          .skin = o.skin,
          .type = type};
}

// What a control's typed input hook did with its event: passed on (the base's common handling
// follows and answers), passed on with an answer of its own (the common handling follows, the
// answer is the hook's), or consumed with an answer (nothing follows: no message hook after phase,
// no program event).
struct InputResult {
  bool consumed = false;
  std::optional<win::LRESULT> answer;
  static constexpr InputResult answering(win::LRESULT value) { return {false, value}; }
  static constexpr InputResult consumed_with(win::LRESULT value) { return {true, value}; }
};
inline constexpr InputResult INPUT_PASSED{};

// Why a control's input ends (ControlBase::end_input).
enum class InputEnd { Hidden, Destroyed };

// A private message as the control base's handlers of private messages receive it.
struct ControlMessage {
  win::HWND window = 0;
  win::WPARAM wparam = 0;
  win::LPARAM lparam = 0;
  std::int32_t w() const { return static_cast<std::int32_t>(wparam); }
  std::int32_t l() const { return static_cast<std::int32_t>(lparam); }
};

class ControlBase : public CopiesFrom<ControlBase, UiObject> {
 public:
  using CreateOptions = ControlCreateOptions;

  ControlBase();
  // A copy takes the texts, colours, font and flags; it starts without animations, callbacks,
  // animation timer and cursor, which have one owner (see the members).
  ControlBase(const ControlBase& other) = default;
  ControlBase& operator=(const ControlBase& other) = default;
  ~ControlBase() override;

  // Releases the owned members (animations with their images, thunks, cursor, texts).
  void release_members() override;

  // The window procedure frame of every control class: hook before, filter, on_message, hook
  // after, handle_message.
  win::LRESULT window_proc(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) override;

  // ---- creation, lookup and binding ----

  // Binds the object to a managed window as a new control and paints it; answers its index, the
  // existing index when already created, 0 when the host is not managed or no record can be added.
  std::int32_t create_control(win::HWND host, const CreateOptions& options = {});
  // The first step of a control class's create: the existing index when the control is already
  // created, 0 when `host` is not a managed window (nothing changes); otherwise nothing, and
  // begin_create takes `host` as the control's host window.
  std::optional<std::int32_t> creation_answer(win::HWND host) const;
  std::optional<std::int32_t> begin_create(win::HWND host);
  // Adds the record and the callbacks for a control of the given placement; answers the index or 0.
  std::int32_t attach_to_window(win::HWND host, const ControlPlacement& placement);
  // handle_message for class window procedures that want the common handling of a message.
  win::LRESULT call_handle_message(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
  // The control's filter callback; empty when the host window is not managed.
  MethodThunk filter_thunk();
  // The host window's WindowTable index, read again from "Qv_lbID" when the cached one is invalid;
  // 0 for an unmanaged host.
  std::int32_t host_window_index();
  // The variable designates the control of `window` at index `id`, or the live object numbered
  // `id`; answers the object it designated before, null when nothing changed (id 0, -1, unknown).
  UiObject* control_object_by_id(UiVariable& variable, win::HWND window, std::int64_t id);
  // The variable designates `object`; false (and nothing changed) for null.
  bool assign_object(UiVariable& variable, UiObject* object);
  // control_object_by_id that remembers the variable's previous object in the control now
  // designated (and its record), for unbind; answers the previous object.
  UiObject* bind_to_control(UiVariable& variable, win::HWND window, std::int64_t id);
  // Gives the variable back the object that bind_to_control remembered; false when there is none.
  bool unbind(UiVariable& variable, std::int64_t id);

  // ---- geometry, visibility, state and colours ----

  // Position relative to the parent: moves through WM_MOVE (wparam 2 redraws the window, 1 only the
  // layer); answers the value in force. 0 when not created.
  std::int32_t set_left(std::int32_t value) override;
  std::int32_t set_left(std::int32_t value, bool redraw);
  std::int32_t set_top(std::int32_t value) override;
  std::int32_t set_top(std::int32_t value, bool redraw);
  // Size: stores it, sends WM_SIZE and, with redraw, redraws the window; answers the value in force.
  std::int32_t set_width(std::int32_t value) override;
  std::int32_t set_width(std::int32_t value, bool redraw);
  std::int32_t set_height(std::int32_t value) override;
  std::int32_t set_height(std::int32_t value, bool redraw);
  // Several bounds at once; the change is announced to a container parent. A window redraw also
  // repaints the layer.
  void set_bounds(const BoundsChange& bounds, bool redraw_window = false, bool repaint = false);
  // The geometry step of WM_MOVE: record rectangle, object geometry, WM_SIZE when the size
  // changed, children placed again, repaint and window redraw as asked.
  void apply_bounds(const BoundsChange& bounds = {}, bool redraw_window = true, bool repaint = true);
  // Moves and resizes without repainting the layer; children follow through MSG_MOVE_RESIZE.
  void move_resize(const BoundsChange& bounds, bool redraw_window = false, bool move_children = true);
  // Window coordinates to coordinates inside the control.
  std::int32_t to_local_x(std::int32_t window_x) const;
  std::int32_t to_local_y(std::int32_t window_y) const;
  // Shows or hides through WM_SHOWWINDOW; answers the value applied (0 when an ancestor keeps the
  // control hidden, or when not created or unmanaged).
  std::int32_t set_visible(std::int32_t flag) override;
  std::int32_t set_visible(std::int32_t flag, bool redraw);
  // Disables or enables (record mouse state 4 or 0) and repaints; answers the flag in force.
  std::int32_t set_disabled(std::int32_t flag) override;
  // The caption; setting stores it and, with redraw, sends MSG_TEXT_CHANGED and repaints.
  std::string text() const;
  std::string set_text(const std::string& text, bool redraw = true);
  std::string set_caption(const std::string& text, std::optional<std::int32_t> redraw = std::nullopt) override;
  // The routine fired as EVENT_DESTROYED.
  void set_destroyed_handler(const support::Routine& routine);
  void set_closed_handler(const support::Routine& routine) override;
  // Stores each colour given; nothing else.
  void set_colours(std::optional<std::int32_t> back_colour, std::optional<std::int32_t> second_colour);
  // The background colour (0x00BBGGRR, -1 none); setting redraws unless redraw is false.
  std::int32_t back_colour() const;
  std::int32_t set_back_colour(std::int32_t colour, bool redraw = true);
  // The second colour (each class gives it its meaning); setting redraws unless redraw is false.
  std::int32_t second_colour() const;
  std::int32_t set_second_colour(std::int32_t colour, bool redraw = true);
  std::int32_t second_colour_value() const;
  // A free integer that nothing else reads.
  std::int32_t aux_value() const;
  void set_aux_value(std::int32_t value);

  // ---- off-screen layer, refresh, clipping and capture ----

  // A new 32-bit memory DC of the control's size; the caller owns it.
  win::HDC new_control_dc() const;
  // Readies the layer for a paint and answers it: the same layer while the control keeps its size
  // (cleared to transparent unless `start` says the paint covers every pixel), a new one when there
  // is none of that size; 0 (layer removed, refreshed unless reason is PAINT_QUIET) when the
  // control is hidden, and 0 when unmanaged.
  // `kept`, when given, tells whether the layer is the one of the last paint with its pixels.
  win::HDC rebuild_offscreen_dc(PaintReason reason, LayerStart start = LayerStart::Cleared, bool* kept = nullptr);
  // The layer, or with make_new a new DC (not stored); 0 when unmanaged.
  win::HDC offscreen_dc(bool make_new = false);
  // Paints with PAINT_QUIET (layer only) / PAINT_FULL (layer and refresh).
  void paint_now();
  void redraw();
  // Brings the host window up to date for this control (dropped while another refresh of the
  // window runs, nothing before the window was first shown). With `parts` (layer coordinates, not
  // overlapping) only they changed in the layer since the control was last brought up to date.
  // True unless the refresh was dropped.
  bool refresh(std::span<const win::RECT> parts = {});
  // True when the host window has a non-empty update rectangle.
  bool has_update_region() const;
  // Excludes the visible children's rectangles from the canvas's / the DC's clip region.
  void clip_graphics_to_visible(Canvas& canvas) const;
  void exclude_child_rects(win::HDC dc) const;
  // Replaces the painter (clearing the old unless keep) and paints (PAINT_FULL with repaint).
  void set_skin(const SkinState& skin, bool repaint = true, bool keep = false);
  // Image bytes of the control: with from_paint its own drawing (a capture request answered by its
  // next paint), otherwise the window's composition under its rectangle scaled to width x height.
  Bytes capture_image(std::optional<std::string> format = std::nullopt, std::optional<std::int32_t> width = std::nullopt,
                      std::optional<std::int32_t> height = std::nullopt, bool from_paint = false);
  // The capture buffer as the paint reads it: empty, the marker {1} while a request is pending, or
  // {0} once a picture is held. The setter stores a copy and answers empty bytes.
  Bytes background_image() const;
  Bytes set_background_image(const Bytes& bytes);
  // True while a capture request waits for the next paint (the paint then draws for capture).
  bool capture_pending() const;
  // The bytes a capture made (empty when none), for the caller of capture_image.
  const Bytes& captured_image() const { return m_captured_image; }
  // The hit-test flags (pixel test, mouse transparent); refused while a back colour is set and
  // `mouse_transparent` is not given as true. Answers the pixel-test flag.
  bool draw_flags(std::optional<bool> pixel_hit_test = std::nullopt,
                  std::optional<bool> mouse_transparent = std::nullopt);
  bool pixel_hit_test() const { return m_pixel_hit_test; }
  bool mouse_transparent() const { return m_mouse_transparent; }
  // Merges a picture into the layer (0 copy, 1 blend over, 2 blend under; the source is consumed
  // in those modes) and refreshes; false when unmanaged.
  bool blit_to(win::HDC source, std::int32_t mode);
  // Ends a paint: hands the layer to the window's frame and paint event. The canvas must still be
  // open; bringing the window up to date (refresh) is the caller's, once the canvas is released.
  void finish_paint(win::HDC layer, Canvas& canvas);
  // The layer whose pixels the window shows as this control's own last paint left them (its paint
  // ended with a refresh that reached the window, and nothing else drew on it since); 0 when none
  // is known. A paint that draws only what changed needs it to be the layer it draws on.
  win::HDC layer_shown() const { return m_layer_shown; }
  void set_layer_shown(win::HDC layer) { m_layer_shown = layer; }
  // Ends a paint in capture mode: encodes the DC drawn for capture (a new_control_dc, consumed)
  // as PNG into the capture buffer.
  void store_capture(win::HDC capture_dc);

  // ---- message handling, focus and hover ----

  // The handling common to every control: standard messages to behaviour and events, the host's
  // cursor, then the private messages from a table of message and handler (private_handler). 1
  // for every message without an answer of its own.
  win::LRESULT handle_message(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
  // The class's own handling, step 3 of the frame; a result returns it at once.
  virtual std::optional<win::LRESULT> on_message(win::HWND window, win::UINT message, win::WPARAM wparam,
                                                 win::LPARAM lparam);
  // True when the host window's focused / hovered control is this one.
  bool has_focus() const;
  bool is_hot() const;
  // Asks the host window to focus this control (bring_to_front also activates the window).
  bool set_focus(bool bring_to_front = false);
  // True when wheel messages go on to the parent control.
  bool wheel_to_parent() const { return m_wheel_to_parent; }
  const std::string& type_text() const { return m_type_text; }

  // ---- destruction, cursor and locks ----

  // Destroys the control through its own message path (WM_DESTROY to itself).
  void fire_destroy();
  // Destroys the control and its descendants and frees its record for the next control; the
  // control's input ends first (end_input).
  void destroy();
  // The control's own cursor: a handle (taken over), a file path, file bytes (one byte = a standard
  // cursor number) or a standard cursor number, in that precedence; true when a new one was set.
  // Without any, the control has no cursor and false is answered.
  bool set_cursor(std::optional<std::int32_t> number = std::nullopt, std::optional<std::string> path = std::nullopt,
                  std::optional<Bytes> bytes = std::nullopt, std::optional<win::HCURSOR> handle = std::nullopt);
  win::HCURSOR cursor() const { return m_cursor.handle; }
  // The lock a program gives the control when it changes the control's contents from another
  // thread (control_lock.h); only stored here: the list control tries it around its item work.
  void set_lock(ControlLock* lock);
  void clear_lock();
  ControlLock* lock() const;
  // The parent control's index, 0 = the window.
  std::int32_t parent_control() const;

  // ---- timers, animations and method thunks ----

  // What queue_animation takes besides the picture; designated initialisers name what differs
  // from the defaults.
  struct AnimationOptions {
    // Above 0: every frame is clipped to the control's rectangle with corners of this size.
    std::optional<std::int32_t> corner_radius;
    // Alpha of the first frame (ANIMATION_ALPHA_STEP); above 200 the first frame is the final copy.
    std::optional<std::int32_t> start_alpha;
    // The animation's number (1); queuing a number finishes its running animation first.
    std::optional<std::int32_t> id;
    // Where the picture goes, relative to the control's picture in its layer (0, 0), and the size
    // of the part drawn (the control's size).
    std::optional<std::int32_t> x, y, width, height;
    // The animation timer's period (ANIMATION_PERIOD_MS); a timer already running keeps its own.
    std::optional<std::int32_t> period_ms;
  };

  // 1-based index of the first finished entry, of the unfinished entry with that id; 0 for none.
  std::int32_t first_finished_animation() const;
  std::int32_t find_animation(std::int32_t id) const;
  // Fades `source`, a memory DC holding the control's next look, into its layer: the first frame
  // at once, then one frame per tick of the animation timer at a constant alpha rising by 25, and
  // an opaque copy once the alpha passes 200. The queue takes the DC over whatever the answer and
  // deletes it when the fade ends or is refused (a disabled or unmanaged control): the caller
  // hands it a DC that nothing else deletes. False when refused (also for no DC).
  bool queue_animation(win::HDC source, const AnimationOptions& options = {});
  // Draws the next frame of entry `index`; false when finished, disabled or failed. A disabled
  // control drops the whole queue without final copies.
  bool draw_animation_step(std::int32_t index);
  // Finishes the animation with that id (its final copy), or every animation (stopping the timer,
  // emptying the queue; the window shows the control again only when one was still running).
  void stop_animations(std::optional<std::int32_t> id = std::nullopt);
  // The animation timer's tick: the next frame of every running entry.
  void on_animation_timer(win::HWND window, win::UINT message, win::UINT_PTR timer_id, win::DWORD time) override;
  // Ends the control's timers, releases the cached callbacks and the animation queue and returns
  // the members to their defaults (the last step of destroy).
  void free_thunks();
  // The control's callbacks in its host's WindowRecord; empty when not on a managed window.
  MethodThunk message_thunk();
  MethodThunk timer_thunk();
  MethodThunk animation_timer_thunk();
  MethodThunk aux_thunk();
  MethodThunk paint_thunk();
  // A cached callback of one of the class's own operations (number 1 is slot FIRST_CONTROL_SLOT)
  // with that many values; the first request of a number decides its answer (empty for a number
  // the class does not have or a count outside 0 to 128).
  MethodThunk method_thunk(std::int32_t method_number, std::int32_t arg_count);
  const std::vector<AnimationEntry>& animations() const { return m_animations; }
  const std::vector<ThunkCacheEntry>& thunk_cache() const { return m_thunk_cache; }
  win::UINT_PTR animation_timer() const { return m_animation_timer; }

  // ---- fonts ----

  using FontValues = toolkit::FontValues;

  // Sets the control's own font: the face given or the toolkit's default face, the other values
  // given (the rest from the font in force), a size below 1 becoming the default font's. The
  // record holds it (the control keeps it itself while it has none); the control is sent
  // MSG_FONT_APPLIED when any value was given.
  void set_font(const FontValues& values = {});
  // As set_font, with the toolkit's default face always and a glow radius of 2 when none is given.
  void reset_font(const FontValues& values = {});
  // The font to draw with now (a copy): the font given to the control (its record's), else the
  // theme store's pending font for its type (which becomes the record's), else the font given
  // before the control had a record, the window's font or the toolkit's default; never a size of 0.
  FontSpec resolve_theme_font();
  // The font in force: the record's when one was given there, else the font given while the
  // control had no record.
  FontSpec font() const;

  // ---- drawing order ----

  // Moves the control with its descendants beneath the control now at that 1-based position.
  bool set_z_order(std::int32_t position);
  // Without a flag: whether the control is in the topmost list; with one, puts it there or takes
  // it out.
  bool topmost(std::optional<bool> flag = std::nullopt);

  // ==== Typed input (control_input.cpp) =======================================================
  //
  // The base decodes the mouse, wheel, key, character, focus and pointer messages a control
  // receives once (input_events.h), after on_message let the message through, and calls the
  // class's typed hook of the event below. The hook does the class's part and says what follows
  // (InputResult): by default the base's common handling of the message (the message hook's after
  // phase, then the program's events, the cursor, the wheel passed on, ...), which answers it,
  // then after_input. A hook never calls a base handler: the base runs the common handling itself.

  // Typed callbacks of the control's events, stored as the numbered routines (the wire format) of
  // events.h. A click: a completed press or the focused control's Space or Enter, as the control
  // reports it.
  void when_clicked(std::function<void()> callback);
  // A key pressed or released while the control has the focus; answering false ends the key's
  // handling there (the window then takes no Tab step).
  void when_key_down(std::function<bool(std::uint32_t key, Modifiers modifiers)> callback);
  void when_key_up(std::function<bool(std::uint32_t key, Modifiers modifiers)> callback);
  // The focus gained (true) or lost (the pointer's entering and leaving: UiObject's
  // when_hover_changed).
  void when_focus_changed(std::function<void(bool gained)> callback);
  // Calls an event routine of the control with (host window, control index, values...) and answers
  // its answer; 0 without a routine. Every event of a control class is called through here (its
  // ControlEvent members, control_event.h, among them).
  support::Value fire(const support::Routine& routine, std::initializer_list<support::Value> values = {}) const;

 protected:
  // The control's thread timers, for its timer objects (control_timer.h): a control class holds a
  // ControlTimer for each timer it runs and never starts one here. A thread timer whose ticks
  // reach on_timer with (no window, WM_TIMER, id, tick count) through the message loop, nested
  // loops included; every call starts a further timer. Answers its id, 0 when the control is not
  // on a managed window. The control's timers end with the control.
  win::UINT_PTR start_timer(std::int32_t interval_ms);
  // The same with ticks calling `routine` instead of on_timer (a ControlTimer's).
  win::UINT_PTR start_timer(std::int32_t interval_ms, const win::TIMERPROC& routine);
  void stop_timer(win::UINT_PTR timer_id);
  friend class ControlTimer;

  // The typed hooks; the base's do nothing and pass the event on.
  virtual InputResult on_mouse_down(const MouseEvent&) { return INPUT_PASSED; }
  virtual InputResult on_mouse_up(const MouseEvent&) { return INPUT_PASSED; }
  virtual InputResult on_mouse_move(const MouseEvent&) { return INPUT_PASSED; }
  virtual InputResult on_double_click(const MouseEvent&) { return INPUT_PASSED; }
  virtual InputResult on_wheel(const WheelEvent&) { return INPUT_PASSED; }
  virtual InputResult on_key_down(const KeyEvent&) { return INPUT_PASSED; }
  virtual InputResult on_key_up(const KeyEvent&) { return INPUT_PASSED; }
  virtual InputResult on_character(const CharacterEvent&) { return INPUT_PASSED; }
  // An input method's result. The common handling answers 1, and the window then hands the result
  // to the control again as characters; a class that takes the result itself answers 0.
  virtual InputResult on_composition(const CompositionEvent&) { return INPUT_PASSED; }
  virtual InputResult on_focus_gained(const FocusEvent&) { return INPUT_PASSED; }
  virtual InputResult on_focus_lost(const FocusEvent&) { return INPUT_PASSED; }
  virtual InputResult on_pointer_entered(const PointerEvent&) { return INPUT_PASSED; }
  virtual InputResult on_pointer_left(const PointerEvent&) { return INPUT_PASSED; }
  // After the common handling of an event the hook passed on: what the class does once the program
  // has seen the event.
  virtual void after_input(const InputMessage&) {}

  // Stores a typed callback as the routine of `event`: make_routine hands it the event's values
  // (events.h, event_arguments) as its parameters, and its answer is the routine's.
  template <class F>
  void set_event_callback(std::int32_t event, F callback) {
    store_handler(event, support::make_routine(std::move(callback)));
  }
  // The control's input ends: it is hidden (WM_SHOWWINDOW without the shown flag) or destroyed
  // (WM_DESTROY, destroy()), called before on_message sees the message and, for destroy(), while
  // the record still names the control. A class that holds the window's mouse or runs a timer for
  // a press lets go of them here (the pressable layer does).
  virtual void end_input(InputEnd) {}
  // The control's window ends (WM_DESTROY through its own message path), right after end_input
  // and before on_message sees the message: a class puts back what a destroyed control does not
  // keep, best as one state record assigned its defaults (`m_state = {};`).
  virtual void on_window_end() {}
  // Calls the control's click routine as a click of the keyboard does: (host window, index).
  void fire_click_routine();
  // True when the event's point lies on the control's rectangle.
  bool is_on_control(const MouseEvent& event);

 private:
  // The typed handler of an input message; nothing for any other message.
  std::optional<win::LRESULT> dispatch_input(win::HWND window, win::UINT message, win::WPARAM wparam,
                                             win::LPARAM lparam);
  // What handle_message does first: the toolkit's control hook, and the window index looked up
  // again when unknown.
  void message_prologue(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
  // The start of the common handling of the message an event came as: the message hook's after
  // phase, then message_prologue. Answers 1, the answer of a message without one of its own.
  win::LRESULT begin_common_handling(const InputMessage& message);
  // A hook's result carried out: the common handling unless consumed, then after_input; answers
  // the hook's answer, else the common handling's.
  template <class Event>
  win::LRESULT finish_input(const InputResult& result, const Event& event,
                            win::LRESULT (ControlBase::*common)(const Event&));
  // The common handling of each event; each answers the message.
  win::LRESULT common_mouse(const MouseEvent& event);
  win::LRESULT common_character(const CharacterEvent& event);
  win::LRESULT common_composition(const CompositionEvent& event);
  win::LRESULT common_wheel(const WheelEvent& event);
  win::LRESULT common_key_down(const KeyEvent& event);
  win::LRESULT common_key_up(const KeyEvent& event);
  win::LRESULT common_focus_gained(const FocusEvent& event);
  win::LRESULT common_focus_lost(const FocusEvent& event);
  win::LRESULT common_pointer_entered(const PointerEvent& event);
  win::LRESULT common_pointer_left(const PointerEvent& event);

  // Character bytes until a double-byte character is whole.
  CharacterAssembler m_characters;

  // ==== End of typed input ====================================================================

 private:
  // The control's own cursor, destroyed by the control unless it is a shared standard cursor.
  struct OwnCursor {
    win::HCURSOR handle = 0;
    bool shared = false;
  };
  struct DestroyOwnCursor {
    void operator()(OwnCursor& cursor) const;
  };
  // Deletes the pictures of the animation queue.
  struct DeleteAnimationImages {
    void operator()(std::vector<AnimationEntry>& queue) const;
  };
  // Destroys the cursor when the control owns it and forgets it.
  void release_cursor();
  // Stores a new cursor (shared = a standard cursor the control must not destroy), puts it on
  // the host's class when this control is the hot one, and destroys the old one.
  void replace_cursor(win::HCURSOR cursor, bool shared, bool show_now = false);
  // The repaint of the window after a size change: MSG_WINDOW_REDRAW and a presenting WM_PAINT for
  // a control on the window, MSG_CONTROL_REFRESH to the parent otherwise.
  void redraw_host();
  // Steps shared by apply_bounds and move_resize: the new rectangle from the parent's origin into
  // the record and the object, and WM_SIZE when the size changed (answered).
  bool place(const BoundsChange& bounds);
  // Sends `message` (wparam the control's index) to the parent when the parent is a container
  // control; nothing otherwise.
  void notify_container_parent(win::HWND host, std::int32_t parent, std::int32_t index, win::UINT message,
                               win::LPARAM lparam);
  // A handler of a private message the base answers.
  using PrivateHandler = win::LRESULT (*)(ControlBase&, const ControlMessage&);
  // The base's handler of a private message; null for a message it does not answer.
  static PrivateHandler private_handler(win::UINT message);
  // The handlers of the private messages, in groups (control_messages.cpp).
  struct PrivateHandlers;
  // The answer to MSG_FONT_CHANGED: tells the class that the record font changed
  // (MSG_FONT_APPLIED); nothing for a control without a record.
  void font_changed();
  // Kills the animation timer, if one runs, and forgets it.
  void stop_animation_timer();
  // Deletes the pictures of the queue and empties it.
  void drop_animations();
  // The font setters' common part, with the face and glow radius each chose.
  void store_font(const FontValues& values, const std::string& face, std::int32_t glow_radius);

  // Timers, animations and method thunks: pictures, callbacks of this object and a timer of its
  // record, which a copy does not take over.
  Fresh<std::vector<AnimationEntry>, DeleteAnimationImages> m_animations;
  Fresh<std::vector<ThunkCacheEntry>> m_thunk_cache;
  Fresh<win::UINT_PTR> m_animation_timer;
  std::int32_t m_aux_value = 0;
  // The font given while the control has no record (before its creation): the record's font
  // owns the control's font from the first font given there; until then this one is drawn with.
  FontSpec m_unbound_font;
  // Colours.
  std::int32_t m_back_colour = 0;
  std::int32_t m_second_colour = 0;
  // The host window's "Qv_hProc" at creation.
  win::HANDLE m_saved_host_proc = 0;
  Fresh<OwnCursor, DestroyOwnCursor> m_cursor;
  ControlLock* m_lock = nullptr;
  // Answers of private messages whose address outlives the call.
  std::string m_text_copy;
  std::string m_key_text_copy;
  std::string m_type_text;
  std::vector<std::int32_t> m_child_list_copy;
  bool m_wheel_to_parent = false;
  // Draw flags read by the host's hit test.
  bool m_pixel_hit_test = false;
  bool m_mouse_transparent = false;
  // The capture buffer: the request marker or a captured picture.
  Bytes m_captured_image;
  // See layer_shown(); a copy starts without one.
  Fresh<win::HDC> m_layer_shown;
  // The object number a variable held before bind_to_control (UiObject::id), 0 = none.
  std::int32_t m_bound_object = 0;
  // A paint with exclusive rules is under way (ControlPaint's).
  Fresh<bool> m_painting;
  friend class ControlPaint;
};

}  // namespace toolkit
