// SkinWindow: the toolkit's skinned top-level window. One object per window of the program, made
// once with the program's global objects and turned into a real window by create() (or by adopting
// a window that other code made: create_frame(), attach_as_child()). The window is a borderless
// pop-up, layered by default, whose whole surface the toolkit draws; its window procedure routes
// input to the windowless controls and answers the toolkit's private messages.
//
// The window is the one owner of its state beside its UiObject members: the operations below read
// and set it. The record of that state, SkinWindowFields, is open to the window's own rendering
// and behaviour layers (toolkit/render, toolkit/window) through fields(); the program, the
// controls and the tests use the operations. The rendering, behaviour and control layers are
// reached through the seams of window_seams.h.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/core/skin_window_fields.h"
#include "toolkit/core/ui_object.h"
#include "toolkit/base/value_records.h"
#include "toolkit/core/window_seams.h"

namespace toolkit {

class SkinWindow final : public CopiesFrom<SkinWindow, UiObject> {
 public:
  // The parameters of create(), each optional; a value left out takes the default noted.
  struct CreateOptions {
    std::optional<win::HWND> owner;                       // 0
    std::optional<std::int32_t> x, y;                     // centred
    std::optional<std::int32_t> width, height;            // 420, 300
    std::optional<std::int32_t> visible;                  // 1 (a modal window is always visible)
    std::optional<std::string> caption;
    std::optional<Bytes> background_image;
    std::optional<std::int32_t> background_mode;          // 0
    std::optional<std::int32_t> background_colour;        // -1
    std::optional<std::int32_t> opacity;                  // 255
    std::optional<std::int32_t> resizable;                // 1
    std::optional<std::int32_t> corner_grip;              // 0
    std::optional<std::int32_t> click_through;            // 0
    std::optional<std::int32_t> follow_owner;             // 0, kept only with an owner
    std::optional<std::int32_t> layered;                  // 1
    std::optional<std::int32_t> modal;                    // 0
    WindowEvent<> on_created;  // called with the window once it is made
    std::optional<SkinState> shadow_skin;
    std::optional<std::int32_t> rounded;                  // 0
    std::optional<std::int32_t> border_colour;            // 0
    std::optional<std::int32_t> border_option;            // 0
    std::optional<std::int32_t> show_effect;              // 0
    std::optional<std::int32_t> hide_effect;              // 0
    std::optional<std::int32_t> show_title;               // 1
    std::optional<Bytes> icon_image;
    std::optional<std::int32_t> topmost;                  // 0
    std::optional<std::int32_t> in_taskbar;               // 1
    std::optional<std::int32_t> caption_buttons;          // 0
    std::optional<std::int32_t> caption_button_style;     // 0
    std::optional<std::int32_t> frame_option;             // 0
    std::optional<std::int32_t> maximize_zone_height;     // -1 (0 too)
    std::optional<std::int32_t> accept_files;             // 0; exactly 1 accepts dropped files
    std::optional<std::int32_t> border_alpha;             // 255 (0 too)
    std::optional<std::int32_t> frame_colour_2;           // 0
    std::optional<std::int32_t> frame_alpha_2;            // 0
    std::optional<std::int32_t> corner_radius;            // 0
    std::optional<std::string> icon_name;                 // ""
    std::optional<std::int32_t> icon_size;                // 32 (0 too)
    std::optional<std::int32_t> icon_type;                // IMAGE_ICON
    std::optional<Int4Record> caption_area;
    std::optional<std::int32_t> frame_hit_margin;         // 3
    std::optional<std::string> class_name;                // "": "tvqvWindow_" + the record index
    std::optional<std::uint32_t> style;                   // 0: the computed style
  };

  // The parameters of create_frame(), each optional.
  struct FrameOptions {
    std::optional<win::HWND> owner;
    Bytes background_image;
    std::optional<std::int32_t> background_mode, background_colour, opacity, resizable, corner_grip, click_through,
        follow_owner, layered;
    SkinState shadow_skin;
    std::optional<std::int32_t> rounded, border_colour, border_option, show_effect, hide_effect, show_title;
    Bytes icon_image;
    std::optional<std::int32_t> caption_buttons, caption_button_style, frame_option, maximize_zone_height,
        accept_files, border_alpha, frame_colour_2, frame_alpha_2, corner_radius;
    Int4Record caption_area;
    std::optional<std::int32_t> frame_hit_margin;
  };

  // The parameters of attach_as_child(), each optional.
  struct ChildOptions {
    std::optional<win::HWND> new_parent;
    Bytes background_image;
    std::optional<std::int32_t> background_mode, background_colour, opacity, resizable, corner_grip;
    SkinState shadow_skin;
    std::optional<std::int32_t> rounded, border_colour, caption_buttons, caption_button_style, frame_option,
        border_option, maximize_zone_height, accept_files, border_alpha, frame_colour_2, frame_alpha_2,
        corner_radius, frame_hit_margin, show_title;
  };

  SkinWindow();
  SkinWindow(const SkinWindow& other) = default;
  SkinWindow& operator=(const SkinWindow& other) = default;
  ~SkinWindow() override;

  void release_members() override;

  // The window procedure.
  win::LRESULT window_proc(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) override;

  // The window forms of the position, size, flag and caption properties: they act on the window.
  std::int32_t set_left(std::int32_t value) override;
  std::int32_t set_top(std::int32_t value) override;
  std::int32_t width() override;
  std::int32_t set_width(std::int32_t value) override;
  std::int32_t height() override;
  std::int32_t set_height(std::int32_t value) override;
  std::int32_t disabled() override;
  std::int32_t set_disabled(std::int32_t flag) override;
  std::int32_t visible() override;
  std::int32_t set_visible(std::int32_t flag) override;
  std::string caption() override;
  std::string set_caption(const std::string& text, std::optional<std::int32_t> tell_window = std::nullopt) override;

  // What a click on caption button `button` does; false for an unmanaged window.
  bool run_caption_button(win::HWND host, std::int32_t bar_index, std::int32_t button);
  // WM_SHOWWINDOW: hides or re-shows the embedded windows and finishes the first show.
  void on_show_window(win::HWND window, win::WPARAM shown, win::LPARAM status);
  // Creates the window; its handle, or 0 (the window still exists, or creation failed). A modal
  // window returns only once it is gone.
  win::HWND create(const CreateOptions& options = {});
  // Processes the window's own messages until it is gone.
  void pump_messages_while();
  // Binds a new handle on WM_CREATE.
  void attach_hwnd(win::HWND window);
  // Adopts an existing top-level window; its handle, or 0 when refused.
  win::HWND create_frame(win::HWND window, const FrameOptions& options = {});
  // Adopts an existing window as an embedded window; its handle, or 0 when refused.
  win::HWND attach_as_child(win::HWND window, const ChildOptions& options = {});

  // A callback of the window's own numbered operation `number` (1 = the first a window adds to
  // UiObject's, the caption-button action) with `arg_count` values; made once per number and kept
  // until the window's teardown. No callback for a number the window does not have.
  MethodThunk method_thunk(std::int32_t number, int arg_count);

  // Window state.
  bool is_maximized() const { return m_fields.is_maximized; }
  bool is_minimized() const { return m_fields.is_minimized; }
  bool resizable() const { return m_fields.resizable; }
  void set_resizable(bool on) { m_fields.resizable = on; }
  // True while the window holds the mouse capture it took for a drag (begin_capture).
  bool is_capturing() const { return m_fields.mouse_captured; }
  // The control under the mouse and the focused control; 0 = none.
  std::int32_t hover_control() const { return m_fields.hover_control; }
  std::int32_t focused_control() const { return m_fields.focus_control; }
  bool is_focus_control(std::int32_t index) const { return index == m_fields.focus_control; }
  // The caption buttons (CAPTION_* bits) and their style (CAPTION_STYLE_*).
  std::int32_t caption_buttons() const { return m_fields.caption_buttons; }
  std::int32_t caption_style() const { return m_fields.caption_button_style; }
  // What the window does when the screen changes (a monitor gone, a smaller mode): the callback
  // places the window itself and answers true, or answers false and the window, when a person
  // could not grab it on its monitor's work area, comes back wholly onto it (screen_reach.h). A
  // window without the callback, or that follows its owner, does the latter (the former nothing:
  // it moves with its owner).
  void when_screen_changed(std::function<bool()> callback) { m_fields.on_screen_changed.when(std::move(callback)); }
  // The routine called with the files dropped on the window.
  void set_drop_files_handler(const support::Routine& routine) { m_fields.on_drop_files = routine; }
  // The five caption-button routines, in the order menu, skin, minimise, maximise, close.
  void set_caption_button_handlers(const support::Routine& menu, const support::Routine& skin,
                                   const support::Routine& minimize, const support::Routine& maximize,
                                   const support::Routine& close);
  void lock_caption_buttons(bool locked) { m_fields.caption_locked = locked; }
  // A window's closed routine and the routines stored directly.
  const support::Routine& closed_routine() const { return closed_handler(); }
  // Puts the caption bar, when there is one, at the top right of a window `width` wide.
  void place_caption_bar(std::int32_t width);

  // Background settings.
  // A copy of the background picture's encoded bytes.
  Bytes background_image_bytes() const { return m_fields.background_image; }
  // The background layer, also published as the window property "Qvsx_bjcj"; 0 before the first
  // paint.
  win::HDC background_layer_dc() const;
  // How the picture is placed (the skin background's PICTURE_* modes).
  std::int32_t picture_mode() const { return m_fields.background_mode; }
  // 0x00BBGGRR, -1 = no colour fill.
  std::int32_t background_colour() const { return m_fields.background_colour; }
  // 0..255.
  std::int32_t opacity() const { return m_fields.opacity; }

  // The variable designates `object` from now on and 1 is answered; a null object changes nothing
  // and answers 0.
  static std::int32_t bind_object(UiVariable& variable, UiObject* object);
  // For every control record of every window record, in table order (free ones too), appends its
  // index, its parent's index and its rectangle; answers the number of window records.
  static std::int32_t list_all_controls(std::vector<std::int32_t>& indices, std::vector<std::int32_t>& parents,
                                        std::vector<win::RECT>& rects);

  SkinWindowFields& fields() { return m_fields; }
  const SkinWindowFields& fields() const { return m_fields; }
  win::HWND hwnd() const { return m_fields.hwnd; }
  // Whether the object's window is there: created and not destroyed since.
  bool exists() const;
  // The rendering layer's state of this window (window_seams.h); not copied with the object.
  std::unique_ptr<WindowRenderState>& render_state() { return m_render_state; }
  // The caption bar's state of this window (window_seams.h); not copied with the object.
  std::unique_ptr<CaptionBarState>& caption_bar_state() { return m_caption_bar_state; }

  static const MethodTable& class_methods();

 private:
  // The window procedure's handler of each message (skin_window_messages.cpp).
  struct Messages;
  // Parts of the window procedure.
  win::LRESULT default_path(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
  win::LRESULT default_procedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
  void on_close_accepted(win::HWND window);
  void on_destroy(win::HWND window);
  void on_show_message(win::HWND window, win::WPARAM wparam, win::LPARAM lparam);
  void on_erase_background(win::HWND window, win::WPARAM wparam);
  void on_paint(win::HWND window, win::LPARAM lparam);
  void on_window_pos_changing(win::HWND window, win::LPARAM lparam);
  void on_window_pos_changed(win::HWND window, win::LPARAM lparam);
  void on_move_message(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
  void on_size_message(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
  void on_min_max_info(win::LPARAM lparam);
  bool on_system_command(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam,
                         win::LRESULT& result);
  void on_timer_message(win::HWND window, win::WPARAM wparam);
  win::LRESULT on_drop_files(win::HWND window, win::WPARAM wparam, win::LPARAM lparam);
  void on_mouse_move(win::HWND window, win::WPARAM wparam, win::LPARAM lparam);
  void on_mouse_leave(win::HWND window, win::WPARAM wparam, win::LPARAM lparam);
  void on_mouse_rest_tick(win::HWND window);
  void stop_rest_timer(win::HWND window, win::UINT message);
  void caption_double_click(win::LPARAM lparam);
  bool on_key(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
  void on_frame_update(win::HWND window);
  void save_layout_origin();
  void anchor_control(win::HWND window, std::int32_t index);
  void apply_layout(win::HWND window, std::int32_t new_width, std::int32_t new_height);

  // Shared steps of creation and adoption.
  void store_background(const Bytes& picture, std::optional<std::int32_t> mode);
  void derive_background(std::optional<std::int32_t> side);
  void set_rounded_properties(win::HWND window, std::int32_t corner_for_option, std::int32_t skin_radius);
  std::int32_t take_record_for(win::HWND window);
  void follow_owner_entry(win::HWND window, std::int32_t x, std::int32_t y);
  void subclass(win::HWND window, std::int32_t record_index);
  // Refuses a window that is managed already, or an object whose window still exists; otherwise
  // gives up the object's class.
  bool may_adopt(win::HWND window);
  void accept_dropped_files(win::HWND window);
  // The caption font every bound window starts with; the window's skin records and thunks emptied.
  void reset_title_and_caches();
  void store_adopted_geometry(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const SkinState& skin);

  SkinWindowFields m_fields;
  // The rendering and caption-bar layers' state of the window the object is: a copy starts
  // without it, a window keeps its own when another is assigned over it.
  Kept<std::unique_ptr<WindowRenderState>> m_render_state;
  Kept<std::unique_ptr<CaptionBarState>> m_caption_bar_state;
};

// Calls a message hook with (window, control index, message, wparam, lparam) when it is set and
// its phase is the current one; 0 otherwise.
win::LRESULT run_message_hook(const support::Routine& routine, std::int32_t phase, std::int32_t current_phase,
                              win::HWND window, std::int32_t control_index, win::UINT message, win::WPARAM wparam,
                              win::LPARAM lparam);

// The icon resources a window's class and title bar use: the small and big application icons.
void load_window_icon(win::HICON& small_icon, win::HICON& big_icon);
// Every top-level window of the calling thread, first to last; answers how many it appended.
std::int32_t list_thread_windows(std::vector<win::HWND>& out);
// Lets the dropped-file and copy-data messages through to a window of a process with higher rights.
void allow_drop_messages();
// The desktop work area's width and height.
std::int32_t work_area_width();
std::int32_t work_area_height();

}  // namespace toolkit
