/*
 * Carries a skinned window from its options to a live window. There are three ways in: create
 * registers a class and makes a new window, while create_frame and attach_as_child take over an
 * existing one by replacing its procedure. Each fills m_fields, takes a record from the global
 * window table and marks the window with properties, so that a handle leads back to its record.
 * Painting, commands and caption buttons are handed to the rendering, behaviour and caption-bar
 * objects. Order matters throughout, because messages can arrive while a window is still being set
 * up.
 */
#include "toolkit/core/skin_window.h"

#include <cmath>

#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "toolkit/core/events.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/fonts.h"
#include "toolkit/core/message_loops.h"
#include "toolkit/core/owner_following.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/skin_shadow.h"
#include "toolkit/core/window_classes.h"
#include "toolkit/core/window_helpers.h"
#include "toolkit/core/window_picture.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_seams.h"
#include "toolkit/core/window_table.h"
#include "toolkit/graphics/gdiplus_startup.h"

namespace toolkit {

namespace {

using support::Value;

constexpr std::int32_t IMAGE_ICON = 1;

// Starts from the base class's table and replaces one slot, so the other methods stay inherited.
// The lambda unpacks the generic argument list and turns the bool answer into 1 or 0.
MethodTable make_class_methods() {
  MethodTable t = UiObject::class_methods();
  t.set(Slot::CaptionButton, [](UiVariable& self, std::span<const Value> a) -> Value {
    // Arguments the caller left out read as 0 instead of running past the end of the span.
    const auto at = [&](std::size_t i) { return i < a.size() ? a[i] : 0; };
    return static_cast<SkinWindow&>(*self).run_caption_button(static_cast<win::HWND>(at(0)),
                                                              static_cast<std::int32_t>(at(1)),
                                                              static_cast<std::int32_t>(at(2)))
               ? 1
               : 0;
  });
  return t;
}

// The frame and background settings that creating and adopting a frame take alike.
template <class Options>
void store_frame_options(SkinWindowFields& f, const Options& o) {
  // These defaults describe a layered, resizable, fully opaque window. attach_as_child does not
  // use this function, because its defaults differ (opacity 0 and not resizable, for example).
  f.background_colour = o.background_colour.value_or(-1);
  f.opacity = o.opacity.value_or(255);
  f.resizable = o.resizable.value_or(1);
  f.corner_grip = o.corner_grip.value_or(0);
  f.border_colour = o.border_colour.value_or(0);
  f.layered = o.layered.value_or(1);
  f.hide_effect = o.hide_effect.value_or(0);
  f.show_effect = o.show_effect.value_or(0);
  f.rounded = o.rounded.value_or(0);
  f.frame_option = o.frame_option.value_or(0);
  f.caption_button_style = o.caption_button_style.value_or(CAPTION_STYLE_STRIP);
}

win::RECT window_rect(win::HWND window) {
  win::RECT r;
  win::GetWindowRect(window, &r);
  return r;
}

}  // namespace

// The table is built on the first call and shared by all objects of the class afterwards, so it
// must not be changed per object.
const MethodTable& SkinWindow::class_methods() {
  static const MethodTable table = make_class_methods();
  return table;
}

// Installs this class's method table over the one the base constructor left, and starts GDI+
// before any picture work can happen.
SkinWindow::SkinWindow() {
  set_method_table(class_methods());
  start_gdiplus();
  m_fields.thunk_cache.clear();
  m_fields.part_skins.clear();
}

SkinWindow::~SkinWindow() = default;

void SkinWindow::release_members() {
  UiObject::release_members();
  m_fields.class_name.clear();
  m_fields.window_text.clear();
  m_fields.background_image.clear();
  m_fields.icon_image.clear();
  m_fields.background_skin.destroy();
  m_fields.part_skins.clear();
  m_fields.thunk_cache.clear();
  m_fields.disabled_windows.clear();
  m_fields.anchored_controls.clear();
}

// Returns the thunk for a window method, numbered from 1: number 1 is FIRST_WINDOW_SLOT, number 3
// is two slots further. The cache is searched by number alone, so arg_count has an effect only
// when the thunk is first made. A thunk that could not be made is not cached, so the next call
// tries again.
MethodThunk SkinWindow::method_thunk(std::int32_t number, int arg_count) {
  for (const CachedThunk& cached : m_fields.thunk_cache) {
    if (cached.number == number) return cached.thunk;
  }
  if (number < 1) return {};
  MethodThunk thunk = make_method_thunk(static_cast<Slot>(FIRST_WINDOW_SLOT + number - 1), arg_count);
  if (thunk) m_fields.thunk_cache.push_back({number, thunk});
  return thunk;
}

// A null object leaves the variable bound to what it held and answers 0.
std::int32_t SkinWindow::bind_object(UiVariable& variable, UiObject* object) {
  if (object == nullptr) return 0;
  variable.rebind(object);
  return 1;
}

// Appends to three parallel lists, so entry i of each describes the same control. The lists are
// not cleared first, and the return value is the number of window records walked, not the number
// of controls.
std::int32_t SkinWindow::list_all_controls(std::vector<std::int32_t>& indices, std::vector<std::int32_t>& parents,
                                           std::vector<win::RECT>& rects) {
  WindowTable& table = WindowTable::global();
  for (std::int32_t w = 1; w <= table.count(); ++w) {
    for (const ControlRecord& control : table.record(w)->controls) {
      indices.push_back(control.index);
      parents.push_back(control.parent_index);
      rects.push_back(control.bounds);
    }
  }
  return table.count();
}

void SkinWindow::set_caption_button_handlers(const support::Routine& menu, const support::Routine& skin,
                                             const support::Routine& minimize, const support::Routine& maximize,
                                             const support::Routine& close) {
  m_fields.on_menu_button = menu;
  m_fields.on_skin_button = skin;
  m_fields.on_minimize_button = minimize;
  m_fields.on_maximize_button = maximize;
  m_fields.on_close_button = close;
}

// --- Window forms of the geometry, state and caption operations ------------------------------------

std::int32_t SkinWindow::set_left(std::int32_t value) {
  // The new value is stored first, because apply_bounds gets just the object and no coordinates.
  set_geometry({.left = value});
  window_behaviour().apply_bounds(*this);
  return value;
}

std::int32_t SkinWindow::set_top(std::int32_t value) {
  set_geometry({.top = value});
  window_behaviour().apply_bounds(*this);
  return value;
}

// Read from the live window, not from the stored geometry, so a resize by the user or the system
// is seen at once.
std::int32_t SkinWindow::width() {
  const win::RECT r = window_rect(m_fields.hwnd);
  return r.right - r.left;
}

std::int32_t SkinWindow::set_width(std::int32_t value) {
  // Values below the minimum are raised, and the raised value is what is stored, applied and
  // returned. A caller asking for 50 with a minimum of 120 gets 120 back.
  if (value < m_fields.min_width) value = m_fields.min_width;
  set_geometry({.width = value});
  const win::RECT r = window_rect(m_fields.hwnd);
  win::MoveWindow(m_fields.hwnd, r.left, r.top, value, r.bottom - r.top, 1);
  return value;
}

std::int32_t SkinWindow::height() {
  const win::RECT r = window_rect(m_fields.hwnd);
  return r.bottom - r.top;
}

std::int32_t SkinWindow::set_height(std::int32_t value) {
  // The height has a fixed floor of 30, unlike the width, whose minimum is a field.
  if (value < 30) value = 30;
  set_geometry({.height = value});
  const win::RECT r = window_rect(m_fields.hwnd);
  win::MoveWindow(m_fields.hwnd, r.left, r.top, r.right - r.left, value, 1);
  return value;
}

std::int32_t SkinWindow::disabled() { return m_fields.hwnd == 0 ? 0 : is_disabled(); }

std::int32_t SkinWindow::set_disabled(std::int32_t flag) {
  if (m_fields.hwnd == 0) return 0;
  store_disabled(flag);
  // The look is set before EnableWindow because that call sends WM_ENABLE at once, and whatever
  // handles it should already find the new look. Windows without a state effect keep their
  // property untouched.
  if (has_state_effect(window_index_of(m_fields.hwnd), 0) == 1) {
    set_prop(m_fields.hwnd, PROP_SKIN_LOOK, flag == 1 ? SKIN_LOOK_DISABLED : SKIN_LOOK_NORMAL);
  }
  win::EnableWindow(m_fields.hwnd, flag == 0 ? 1 : 0);
  return flag;
}

std::int32_t SkinWindow::visible() { return m_fields.hwnd == 0 ? 0 : is_window_visible(m_fields.hwnd); }

std::int32_t SkinWindow::set_visible(std::int32_t flag) {
  const win::HWND h = m_fields.hwnd;
  if (h == 0) return 0;
  store_visible(flag);
  // Remembers that the program itself hid this embedded window. on_show_window reads the mark and
  // leaves such a window hidden when its parent is shown again.
  if (m_fields.is_embedded) set_prop(h, PROP_HIDDEN_BY_PROGRAM, flag != 0 ? 0 : 1);
  // ShowWindow answers whether the window was visible before, so zero means it was hidden. Showing
  // a hidden window therefore also queues the asynchronous show, while hiding a visible one needs
  // just the first call.
  if (win::ShowWindow(h, flag != 0 ? win::SW_SHOWNA : win::SW_HIDE) == 0) {
    win::ShowWindowAsync(h, flag != 0 ? 1 : 0);
  }
  // A window that is not layered has its shadow in a separate pop-up, which does not follow the
  // owner's visibility by itself. Mode 1 shows or hides it without moving it.
  if (!m_fields.layered) {
    SkinState painter;
    if (refresh_shadow(&painter) == 1 && painter.is_ready() == 1) sync_shadow_window(h, 0, 1);
  }
  return flag;
}

std::string SkinWindow::caption() { return get_caption_text(); }

std::string SkinWindow::set_caption(const std::string& text, std::optional<std::int32_t> tell_window) {
  store_caption(text);
  // Passing 0 stores the caption without touching the window. WM_SETTEXT is sent, not posted, so
  // the pointer into `text` stays valid until the window has handled it.
  if (tell_window.value_or(1) != 0) {
    win::SendMessageA(m_fields.hwnd, win::WM_SETTEXT, 0, reinterpret_cast<win::LPARAM>(text.c_str()));
  }
  return text;
}

// --- Caption buttons and show-state changes ------------------------------------------------------------

bool SkinWindow::run_caption_button(win::HWND, std::int32_t, std::int32_t button) {
  const win::HWND h = m_fields.hwnd;
  // A window without a record has no caption buttons to run, and false tells the caller that
  // nothing was handled.
  if (window_index_of(h) < 1) return false;
  WindowBehaviour& behaviour = window_behaviour();
  const std::string tip = caption_bar() != nullptr ? caption_bar()->button_tip(*this, button) : std::string();
  // A routine that answers non-zero takes the action over.
  const auto taken_over = [](const auto& event, auto... values) { return event && event.call(values...) != 0; };
  // The lock covers close, minimise, maximise and restore. The skin and menu buttons below still
  // work on a locked caption.
  const bool unlocked = !m_fields.caption_locked;
  // Buttons are recognised by their tip text, not by their number, because the number depends on
  // which buttons the caption has. The tips compared here mean close, minimise, maximise, restore,
  // change skin and menu. Changing a tip in the caption bar without changing it here would leave
  // that button without an action.
  if (tip == "关闭") {
    if (unlocked && !taken_over(m_fields.on_close_button, h)) behaviour.run_command(*this, WindowCommand::Close);
  } else if (tip == "最小化") {
    if (unlocked && !taken_over(m_fields.on_minimize_button, h)) behaviour.run_command(*this, WindowCommand::Minimize);
  } else if (tip == "最大化") {
    // Recorded even when the caption is locked or the handler takes over, since the same button
    // serves both maximise and restore.
    m_fields.maximize_button_index = button;
    // One handler serves both directions: it receives 1 for maximise and 0 for restore.
    if (unlocked && !taken_over(m_fields.on_maximize_button, h, 1)) behaviour.run_command(*this, WindowCommand::Maximize);
  } else if (tip == "还原") {
    m_fields.maximize_button_index = button;
    if (unlocked && !taken_over(m_fields.on_maximize_button, h, 0)) behaviour.run_command(*this, WindowCommand::Restore);
  } else if (tip == "换肤") {
    m_fields.on_skin_button.call(h);
  } else if (tip == "菜单") {
    m_fields.on_menu_button.call(h);
  }
  // True means the window was a known one, even if the tip matched nothing or the lock stopped the
  // action.
  return true;
}

namespace {

// The embedded skinned windows among a window's children that may be hidden or shown with it.
std::vector<win::HWND> embedded_children(win::HWND window) {
  std::vector<win::HWND> children;
  // Passing the previous child continues the search after it, so the loop visits the direct
  // children one by one. The handles are collected first and shown or hidden by the caller
  // afterwards, so the walk is over before any window changes.
  for (win::HWND child = win::FindWindowExA(window, 0, nullptr, nullptr); child != 0;
       child = win::FindWindowExA(window, child, nullptr, nullptr)) {
    // A child whose bound-child property names the child itself is left out.
    if (get_prop(child, PROP_EMBEDDED) == 1 && child != static_cast<win::HWND>(get_prop(child, PROP_BOUND_CHILD))) {
      children.push_back(child);
    }
  }
  return children;
}

}  // namespace

// Passes a show or hide on to the embedded children and then repaints. Hiding returns early, after
// the background layer has been released; showing takes the rest of the path and asks for a new
// paint.
void SkinWindow::on_show_window(win::HWND window, win::WPARAM shown, win::LPARAM) {
  WindowRecord* record = window_record_of(window);
  if (shown == 0) {
    // The mark is set before the children are hidden, so it already holds while their own messages
    // are being handled.
    if (record != nullptr) record->children_hidden = true;
    for (win::HWND child : embedded_children(window)) win::ShowWindow(child, win::SW_HIDE);
    window_rendering().release_background_layer(*this);
    return;
  }
  if (m_fields.is_embedded) {
    for (win::HWND child : embedded_children(window)) {
      // Children the program hid with set_visible stay hidden; the others come back without being
      // activated.
      if (get_prop(child, PROP_HIDDEN_BY_PROGRAM) == 0) win::ShowWindow(child, win::SW_SHOWNA);
    }
    if (record != nullptr) record->children_hidden = false;
  }
  // The first show of an embedded window is painted with a different last argument. Clearing
  // is_created here makes this branch run once for each setup.
  if (m_fields.is_embedded && m_fields.is_created) {
    m_fields.is_created = false;
    set_prop(window, PROP_FIRST_SHOWN, 1);
    window_rendering().paint_window(*this, false, true);
  } else {
    window_rendering().paint_window(*this, false, false);
  }
  m_fields.repaint_pending = true;
  // Posted, not sent, so the repaint runs from the message loop after the current show message has
  // been handled.
  if (get_prop(window, PROP_LAYERED) == 1) win::PostMessageA(window, win::WM_PAINT, 0, 0);
}

// --- Creation ----------------------------------------------------------------------------------------

std::int32_t work_area_width() {
  // SPI_GETWORKAREA describes the primary monitor, so a window without an owner is sized up
  // against that monitor even on a system with several.
  win::RECT area;
  win::SystemParametersInfoA(win::SPI_GETWORKAREA, 0, &area, 0);
  return area.right - area.left;
}

std::int32_t work_area_height() {
  win::RECT area;
  win::SystemParametersInfoA(win::SPI_GETWORKAREA, 0, &area, 0);
  return area.bottom - area.top;
}

// Walks the top-level windows and appends those of the calling thread. `out` keeps earlier
// entries, and the answer counts just the ones added now.
std::int32_t list_thread_windows(std::vector<win::HWND>& out) {
  std::int32_t appended = 0;
  const win::DWORD thread = win::GetCurrentThreadId();
  for (win::HWND h = win::FindWindowExA(0, 0, nullptr, nullptr); h != 0; h = win::FindWindowExA(0, h, nullptr, nullptr)) {
    if (win::GetWindowThreadProcessId(h, nullptr) == thread) {
      out.push_back(h);
      ++appended;
    }
  }
  return appended;
}

void load_window_icon(win::HICON& small_icon, win::HICON& big_icon) {
  // The program file carries no icon group on this platform.
  small_icon = 0;
  big_icon = 0;
}

void allow_drop_messages() {
  // Windows of one user receive dropped files here without a message filter.
}

void SkinWindow::store_background(const Bytes& picture, std::optional<std::int32_t> mode) {
  m_fields.background_image = picture;
  // The mode is kept only together with a picture. A picture with nine-slice markers is also
  // loaded into background_skin, because it is cut into parts and stretched, not placed in a
  // corner.
  if (!picture.empty()) {
    m_fields.background_nine_slice = has_nine_slice_markers(picture) != 0;
    if (m_fields.background_nine_slice) m_fields.background_skin.load_images(picture);
    m_fields.background_mode = mode.value_or(PICTURE_TOP_LEFT);
  } else {
    m_fields.background_mode = PICTURE_TOP_LEFT;
  }
}

void SkinWindow::derive_background(std::optional<std::int32_t> side) {
  Bytes picture = m_fields.background_image;
  if (picture.empty()) return;
  // Only a picture placed in a top corner gets its edges faded into its sample colour.
  const std::int32_t mode = m_fields.background_mode;
  if (mode != PICTURE_TOP_LEFT && mode != PICTURE_TOP_RIGHT) return;
  // A nine-slice picture carries its layout in its markers, so it is left as it is.
  if (has_nine_slice_markers(picture)) return;
  const std::uint32_t colour = picture_sample_colour(picture);
  // Colour and opacity from the options are overwritten here, so this must run after they are
  // stored. create and create_frame also call it before cache_background_image, so that the faded
  // picture is the one cached.
  m_fields.background_colour = static_cast<std::int32_t>(colour);
  m_fields.opacity = 255;
  m_fields.background_image = fade_picture_edges(picture, std::nullopt, colour, side);
}

// Publishes the border and corner clipping on the window. With a border width of 4, a rounded
// window gets a clip border of 3, and a corner only if border_option is set; an unrounded one gets
// 4 and the skin's radius. Without a border, no property is written.
void SkinWindow::set_rounded_properties(win::HWND window, std::int32_t corner_for_option, std::int32_t skin_radius) {
  if (m_fields.border_width <= 0) return;
  if (m_fields.rounded) {
    set_prop(window, PROP_CLIP_BORDER, m_fields.border_width - 1);
    if (m_fields.border_option != 0) set_prop(window, PROP_CLIP_CORNER, corner_for_option);
  } else {
    set_prop(window, PROP_CLIP_BORDER, m_fields.border_width);
    set_prop(window, PROP_CLIP_CORNER, skin_radius);
  }
}

bool SkinWindow::exists() const { return m_fields.hwnd != 0 && win::IsWindow(m_fields.hwnd) != 0; }

// Makes a new window and returns its handle, or 0 when this object already has a live window or
// the system refuses. Everything the window procedure may need is stored before CreateWindowExA,
// because that call sends the first messages before it returns. For a modal window the call comes
// back only after the modal loop has ended.
win::HWND SkinWindow::create(const CreateOptions& o) {
  SkinWindowFields& f = m_fields;
  WindowRendering& rendering = window_rendering();
  if (f.hwnd != 0 && win::IsWindow(f.hwnd) != 0) return 0;
  // A class left over from an earlier window of this object is removed before a new name is
  // chosen.
  if (!f.class_name.empty()) unregister_window_class(f.class_name);

  // A handle that no longer names a window counts as no owner, so the window is then centred on
  // the work area.
  const win::HWND owner = o.owner && win::IsWindow(*o.owner) != 0 ? *o.owner : 0;
  f.owner_hwnd = owner;
  f.close_allowed = false;
  f.is_embedded = false;
  f.close_posted = false;
  // Missing and 0 both become -1. The test against value_or(0) also ensures the option holds a
  // value before it is dereferenced.
  f.maximize_zone_height = o.maximize_zone_height.value_or(0) == 0 ? -1 : *o.maximize_zone_height;
  f.frame_colour_2 = o.frame_colour_2.value_or(0);
  f.frame_alpha_2 = o.frame_alpha_2.value_or(0);
  f.caption_buttons = o.caption_buttons.value_or(0);
  f.frame_hit_margin = o.frame_hit_margin.value_or(3);
  f.corner_radius = o.corner_radius.value_or(0);
  f.caption_area = o.caption_area.value_or(Int4Record{});
  // Here 0 means fully opaque, so a border cannot be made invisible by its alpha. create_frame
  // keeps a 0 as given.
  f.border_alpha = o.border_alpha.value_or(0) == 0 ? 255 : *o.border_alpha;

  // Position: centred on the owner, or on the work area measured from the screen origin.
  const std::int32_t width = o.width.value_or(420);
  const std::int32_t height = o.height.value_or(300);
  std::int32_t x = 0;
  std::int32_t y = 0;
  if (owner != 0) {
    const win::RECT r = window_rect(owner);
    // For an owner from 100 to 900 and a width of 420 this gives 100 + 380 / 2 = 290. Half pixels
    // are cut off: a width of 421 gives 289.5 and so 289. A window wider than its owner sticks out
    // on both sides.
    x = static_cast<std::int32_t>(std::trunc(r.left + (r.right - r.left - width) / 2.0));
    y = static_cast<std::int32_t>(std::trunc(r.top + (r.bottom - r.top - height) / 2.0));
  } else {
    x = static_cast<std::int32_t>(std::trunc((work_area_width() - width) / 2.0));
    y = static_cast<std::int32_t>(std::trunc((work_area_height() - height) / 2.0));
  }
  // Each given coordinate replaces just its own centred value, so a caller may fix x and leave y
  // centred.
  x = o.x.value_or(x);
  y = o.y.value_or(y);

  f.window_width = width;
  f.window_height = height;
  f.show_title = o.show_title.value_or(1);
  f.is_created = true;
  set_key_text("0");

  store_background(o.background_image.value_or(Bytes{}), o.background_mode);
  store_frame_options(f, o);
  f.modal = o.modal.value_or(0);
  f.on_created = o.on_created;
  f.border_option = o.border_option.value_or(0);
  f.icon_image = o.icon_image.value_or(Bytes{});
  f.modal_released = false;
  // Stays set while the window is being created; attach_hwnd clears it at its end.
  if (!f.layered) f.not_layered = true;
  if (!f.layered) derive_background(std::nullopt);
  rendering.cache_background_image(*this, f.background_image);
  // Following makes no sense without an owner, so the option is dropped then.
  f.follow_owner = owner != 0 ? o.follow_owner.value_or(0) : 0;

  const SkinState shadow = o.shadow_skin.value_or(SkinState{});
  const bool shadow_ready = shadow.is_ready() == 1;
  // A ready shadow skin decides the border width. Without one, a rounded window gets 2 and a
  // square one 0.
  f.border_width = shadow_ready ? shadow.border_width() : (f.rounded ? 2 : 0);

  win::DWORD ex_style = 0;
  if (f.layered) ex_style |= win::WS_EX_LAYERED;
  if (o.click_through.value_or(0) != 0) ex_style |= win::WS_EX_TRANSPARENT;
  ex_style |= o.in_taskbar.value_or(1) != 0 ? win::WS_EX_APPWINDOW : win::WS_EX_TOOLWINDOW;
  if (o.topmost.value_or(0) != 0) ex_style |= win::WS_EX_TOPMOST;

  WindowTable& table = WindowTable::global();
  // The record is taken before the class is registered, because its thunk becomes the class's
  // window procedure and its number makes the default class name unique: record 3 gives
  // "tvqvWindow_3".
  const std::int32_t index = table.acquire_record(*this);
  WindowRecord* record = table.record(index);
  const std::string wanted = o.class_name && !o.class_name->empty() ? *o.class_name : "tvqvWindow_" + std::to_string(index);
  unregister_window_class(wanted);
  // The window is made with the name the class really got (the fallback name when it was taken).
  register_window_class(wanted, record->wndproc_thunk.window_proc(), f.class_name);
  f.wndproc_thunk = record->wndproc_thunk;
  // A window with its own class has no earlier procedure to pass messages to, unlike the adopted
  // windows that go through subclass.
  f.previous_proc = 0;
  f.record_index = index;
  set_index(0);

  // Geometry and shadow skin are stored before the window exists, because attach_hwnd reads
  // shadow_skin() when it prepares the border and the shadow.
  set_geometry({.left = x,
                .top = y,
                .width = width,
                .height = height,
                .shadow_enabled = shadow_ready ? 1 : 0,
                .shadow_skin = &shadow,
                .shadow_follow = 1});
  store_caption(o.caption.value_or(std::string()));

  constexpr win::DWORD base = win::WS_POPUP | win::WS_CLIPCHILDREN | win::WS_MINIMIZEBOX | win::WS_SYSMENU;
  win::DWORD style = base;
  f.disabled_windows.clear();
  if (f.modal) {
    std::vector<win::HWND> windows;
    list_thread_windows(windows);
    for (win::HWND h : windows) {
      // EnableWindow answers zero when the window was enabled before, so the list holds just the
      // windows this call disabled. Windows that were disabled already are not listed and so are
      // not enabled by mistake later. This runs before the new window is created, which would
      // otherwise be disabled along with the rest.
      if (win::EnableWindow(h, 0) == 0) f.disabled_windows.push_back(h);
    }
    style = base | win::WS_VISIBLE | 0x40;
  } else if (o.visible.value_or(1) != 0) {
    style = base | win::WS_VISIBLE;
  }
  // A style of the caller's replaces the computed one entirely, including WS_VISIBLE.
  if (o.style.value_or(0) != 0) style = *o.style;

  const std::string title = o.caption.value_or(std::string());
  const win::HWND h = win::CreateWindowExA(ex_style, f.class_name.c_str(), title.c_str(), style, x, y, width, height,
                                           owner, 0, 0, nullptr);
  // Looked up again and checked for null from here on, because the window procedure has already
  // run during creation and may have changed the table.
  record = table.record(index);
  if (h == 0) {
    // Nothing holds the record: give it back, and the windows a modal window disabled.
    if (record != nullptr && record->hwnd == 0) record->give_back();
    for (win::HWND w : f.disabled_windows) win::EnableWindow(w, 1);
    f.disabled_windows.clear();
    f.hwnd = 0;
    return 0;
  }
  f.hwnd = h;
  if (record != nullptr) record->hwnd = h;

  // The bar is built once the handle is known both to the object and to its record.
  if (CaptionBar* bar = caption_bar()) bar->build(*this, index, f.caption_buttons);
  if (o.icon_name && !o.icon_name->empty()) {
    // Named icon resources are not carried by the program file here: the class icon stays.
  } else {
    win::HICON small_icon = 0;
    win::HICON big_icon = 0;
    load_window_icon(small_icon, big_icon);
    win::SendMessageW(h, win::WM_SETICON, win::ICON_SMALL, static_cast<win::LPARAM>(small_icon));
    win::SendMessageW(h, win::WM_SETICON, win::ICON_BIG, static_cast<win::LPARAM>(big_icon));
  }
  (void)IMAGE_ICON;
  if (o.accept_files.value_or(0) == 1) {
    win::DragAcceptFiles(h, 1);
    allow_drop_messages();
  }
  if (record != nullptr) record->is_modal = false;
  if (f.modal) {
    // Marked before the loop starts, since run_modal_loop does not return until the window is done
    // and messages handled inside it must find the mark.
    if (record != nullptr) record->is_modal = true;
    run_modal_loop(h, owner, 1);
  }
  return h;
}

// --- Binding a handle ---------------------------------------------------------------------------------

void SkinWindow::attach_hwnd(win::HWND h) {
  // Binds a handle to the object and sets up its properties, region, shadow, position and first
  // paint. It relies on what create stored beforehand: the record number, the thunk, the owner and
  // the shadow skin.
  SkinWindowFields& f = m_fields;
  WindowRendering& rendering = window_rendering();
  const std::int32_t index = f.record_index;
  set_host_window(h);
  if (h != 0) f.hwnd = h;
  SkinState painter;
  refresh_shadow(&painter);

  // For a created window this is its own procedure, as nothing was replaced. subclass stores the
  // replaced procedure under the same property.
  set_prop(h, PROP_PREVIOUS_PROC, f.wndproc_thunk.window_proc().id());
  set_prop(h, PROP_WINDOW_INDEX, index);
  set_prop(h, PROP_SKINNED, 1);
  set_prop(h, PROP_CLASS_CURSOR, win::GetClassLongA(h, win::GCL_HCURSOR));
  if (f.layered) set_prop(h, PROP_LAYERED, 1);
  // The handle and the object's number go into the record, so that a lookup by window finds both.
  if (WindowRecord* record = WindowTable::global().record(index)) {
    record->hwnd = h;
    record->owner_object = id();
  }
  set_rounded_properties(h, 5, shadow_skin().corner_radius());
  rendering.apply_region(*this);
  // The shadow gets the object's own painter, not the local one above, because it borrows the
  // painter for as long as it exists. It starts hidden.
  if (!f.layered && shadow_skin().is_ready() == 1) create_shadow_popup(h, shadow_skin(), 0);

  const win::RECT own = window_rect(h);
  const std::int32_t w = width();
  const std::int32_t hgt = height();
  std::int32_t x = own.left;
  std::int32_t y = own.top;
  // When the window follows its owner, its own left and top are taken as an offset from the
  // owner's corner. With the owner at (200, 100) and the window at (30, 40), it moves to (230,
  // 140), and the pair (30, 40) is kept as the offset.
  if (f.owner_hwnd != 0 && f.follow_owner) {
    const win::RECT owner_rect = window_rect(f.owner_hwnd);
    const std::int32_t slot = find_free_embedded_slot(f.owner_hwnd);
    if (get_prop(f.owner_hwnd, PROP_SKINNED) == 1) {
      if (WindowRecord* owner = window_record_of(f.owner_hwnd)) {
        std::int32_t k = slot;
        // Slots count from 1, and 0 means that none is free. A new entry is then appended and its
        // number is the new size, hence the k - 1 when indexing.
        if (k == 0) {
          owner->embedded_windows.emplace_back();
          k = static_cast<std::int32_t>(owner->embedded_windows.size());
        }
        owner->embedded_windows[static_cast<std::size_t>(k - 1)] = {f.hwnd, 0, own.left, own.top};
        f.owner_embed_index = k;
        win::MoveWindow(h, owner_rect.left + own.left, owner_rect.top + own.top, w, hgt, 0);
      }
    } else if (get_prop(f.owner_hwnd, PROP_FOREIGN_INDEX) > 0) {
      // A host that is not skinned by this class gets the offset in one value: top in the high
      // word, left in the low word. For (30, 40) that is 40 * 65536 + 30 = 2621470. The mask keeps
      // a negative left from spilling into the top.
      win::SendMessageA(f.owner_hwnd, MSG_HOST_CHILD_FOLLOWS,
                        (static_cast<win::WPARAM>(own.top) << 16) | static_cast<win::WPARAM>(own.left & 0xFFFF),
                        static_cast<win::LPARAM>(f.hwnd));
    } else {
      // An owner of neither kind has nowhere to record the offset, so following is switched off.
      f.follow_owner = false;
    }
    // The window's own position after the move (the recorded position is the window's, not its
    // owner's).
    const win::RECT now = window_rect(h);
    x = now.left;
    y = now.top;
  }
  set_geometry({.x = x, .y = y});
  reset_title_and_caches();
  if (f.layered && f.rounded && f.border_option != 0) set_prop(h, PROP_CLIP_CORNER, f.corner_radius);
  rendering.layout_title_rect(*this);
  f.repaint_pending = true;
  if (!f.layered) f.not_layered = false;
  // A window that appears with a show effect shows nothing before the effect's first frame.
  const bool effect_pending = f.show_effect >= 1 && !f.is_embedded;
  // The first argument is false while a show effect is pending, and the effect then brings up the
  // first frame.
  rendering.paint_window(*this, !effect_pending, false);
}

// --- Adopting windows -----------------------------------------------------------------------------

bool SkinWindow::may_adopt(win::HWND window) {
  // Decides whether this object can take the window over. A window that already has an index is
  // refused, since it belongs to another record, and so is any window while this object still has
  // a live one. On success the old class is unregistered and its name cleared, so this is more
  // than a plain test.
  if (get_prop(window, PROP_FOREIGN_INDEX) > 0 || get_prop(window, PROP_WINDOW_INDEX) > 0) return false;
  if (m_fields.hwnd != 0 && is_window(m_fields.hwnd) == 1) return false;
  if (!m_fields.class_name.empty()) {
    unregister_window_class(m_fields.class_name);
    m_fields.class_name.clear();
  }
  return true;
}

void SkinWindow::accept_dropped_files(win::HWND window) {
  win::DragAcceptFiles(window, 1);
  allow_drop_messages();
}

void SkinWindow::reset_title_and_caches() {
  // Puts the title font back to its defaults. redraw is 0 because the callers finish their setup
  // and paint afterwards.
  window_rendering().set_title_font(*this, TitleFont{.face = default_face(), .colour = 0xFFFFFF, .size = 13,
                                                    .style = 0, .glow = 1, .glow_colour = 0x808080, .redraw = 0});
  m_fields.part_skins.clear();
  m_fields.thunk_cache.clear();
}

void SkinWindow::store_adopted_geometry(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                        const SkinState& skin) {
  // The position is given twice, as x and y and as left and top, because the geometry keeps both
  // pairs. The shadow counts as enabled only with a ready skin.
  set_geometry({.x = x,
                .y = y,
                .left = x,
                .top = y,
                .width = w,
                .height = h,
                .shadow_enabled = skin.is_ready() == 1 ? 1 : 0,
                .shadow_skin = &skin,
                .shadow_follow = 1});
}

// Gives an existing window a record and the properties a created window gets in attach_hwnd, and
// adopts its current title as the caption. It must run before subclass, which takes the new
// procedure from this record.
std::int32_t SkinWindow::take_record_for(win::HWND window) {
  WindowTable& table = WindowTable::global();
  const std::int32_t index = table.acquire_record(*this);
  WindowRecord* record = table.record(index);
  set_prop(window, PROP_WINDOW_INDEX, index);
  set_prop(window, PROP_SKINNED, 1);
  set_prop(window, PROP_CLASS_CURSOR, win::GetClassLongA(window, win::GCL_HCURSOR));
  record->hwnd = window;
  m_fields.record_index = index;
  set_index(0);
  store_caption(get_window_text(window));
  return index;
}

// Records the offset with the owner by the same slot and message rules as attach_hwnd, but does
// not move the window. create_frame does the move at its end.
void SkinWindow::follow_owner_entry(win::HWND window, std::int32_t x, std::int32_t y) {
  SkinWindowFields& f = m_fields;
  const std::int32_t slot = find_free_embedded_slot(f.owner_hwnd);
  if (get_prop(f.owner_hwnd, PROP_SKINNED) == 1 && window_index_of(f.owner_hwnd) > 0) {
    WindowRecord* owner = window_record_of(f.owner_hwnd);
    std::int32_t k = slot;
    if (k == 0) {
      owner->embedded_windows.emplace_back();
      k = static_cast<std::int32_t>(owner->embedded_windows.size());
    }
    owner->embedded_windows[static_cast<std::size_t>(k - 1)] = {window, 0, x, y};
    f.owner_embed_index = k;
  } else if (get_prop(f.owner_hwnd, PROP_FOREIGN_INDEX) > 0) {
    win::SendMessageA(f.owner_hwnd, MSG_HOST_CHILD_FOLLOWS,
                      (static_cast<win::WPARAM>(y) << 16) | static_cast<win::WPARAM>(x & 0xFFFF),
                      static_cast<win::LPARAM>(window));
  } else {
    f.follow_owner = false;
  }
}

// Puts the record's thunk in place of the window's procedure and keeps the old one in a field and
// a property, so it can still be reached. From this call on, messages come to this object, which
// is why both adopting methods call it after the fields, the caption and the geometry are set. The
// object's own thunk field is emptied, while the record keeps its thunk.
void SkinWindow::subclass(win::HWND window, std::int32_t record_index) {
  WindowRecord* record = WindowTable::global().record(record_index);
  const win::LONG own = static_cast<win::LONG>(record->wndproc_thunk.window_proc().id());
  m_fields.previous_proc = win::SetWindowLongA(window, win::GWL_WNDPROC, own);
  m_fields.wndproc_thunk = MethodThunk{};
  set_prop(window, PROP_PREVIOUS_PROC, m_fields.previous_proc);
}

// Puts a skinned frame on an existing window, top-level or child, and returns its handle, or 0
// when may_adopt refuses. The options are stored and the borders worked out first, then the record
// is taken, and the window procedure is replaced near the end.
win::HWND SkinWindow::create_frame(win::HWND window, const FrameOptions& o) {
  SkinWindowFields& f = m_fields;
  WindowRendering& rendering = window_rendering();
  if (!may_adopt(window)) return 0;
  f.maximize_zone_height = o.maximize_zone_height.value_or(0) == 0 ? -1 : *o.maximize_zone_height;
  f.frame_hit_margin = o.frame_hit_margin.value_or(3);
  f.frame_colour_2 = o.frame_colour_2.value_or(0);
  f.frame_alpha_2 = o.frame_alpha_2.value_or(0);
  f.caption_buttons = o.caption_buttons.value_or(0);
  f.caption_area = o.caption_area;
  f.corner_radius = o.corner_radius.value_or(0);
  f.border_alpha = o.border_alpha.value_or(0);
  f.is_embedded = false;

  // A child window is measured in its parent's coordinates, a top-level one in screen coordinates,
  // matching what moving the window expects in each case.
  const win::RECT r = win::GetParent(window) != 0 ? window_rect_in_parent(window) : window_rect(window);
  const std::int32_t x = r.left;
  const std::int32_t y = r.top;
  const std::int32_t w = r.right - r.left + 1;
  const std::int32_t h = r.bottom - r.top + 1;
  f.is_created = true;
  f.window_width = r.right - r.left;
  f.window_height = r.bottom - r.top;
  f.show_title = o.show_title.value_or(1);
  set_key_text("0");

  store_background(o.background_image, o.background_mode);
  store_frame_options(f, o);
  if (f.layered) strip_frame_style(window);
  f.owner_hwnd = o.owner.value_or(0);
  f.icon_image = o.icon_image;
  if (!f.layered && win::GetParent(window) == 0) f.not_layered = true;
  // The side argument tells the fading which corner the picture sits in: 1 for top left, 0
  // otherwise.
  if (!f.layered) derive_background(f.background_mode == PICTURE_TOP_LEFT ? 1 : 0);
  rendering.cache_background_image(*this, f.background_image);

  f.follow_owner = f.owner_hwnd != 0 ? o.follow_owner.value_or(0) : 0;
  const bool ready = o.shadow_skin.is_ready() == 1;
  f.border_option = o.border_option.value_or(0);
  // A skin with a border of 6 gives 5 on a layered window. On one that is not layered, the skin's
  // width is not used: the border is 2 with frame_option 1 or rounded corners, else 0. Without a
  // skin, only rounded windows have a border, of 3 or 2.
  if (ready) {
    f.border_width = o.shadow_skin.border_width() - 1;
    if (!f.layered) f.border_width = (f.frame_option == 1 || f.rounded) ? 2 : 0;
  } else if (f.rounded) {
    f.border_width = f.frame_option != 0 || f.layered ? 3 : 2;
  } else {
    f.border_width = 0;
  }
  set_rounded_properties(window, f.corner_radius, o.shadow_skin.corner_radius());
  rendering.apply_region(*this);
  if (!f.layered && ready) {
    // The shadow borrows the object's own painter, which must hold the given skin already.
    shadow_skin() = o.shadow_skin;
    create_shadow_popup(window, shadow_skin(), 0);
  }
  if (f.layered) {
    set_layered_style(window, o.click_through.value_or(0) != 0 ? 1 : 0);
    set_prop(window, PROP_LAYERED, 1);
  }
  // Also writes 0 for a window that is not layered, so the property is definite either way.
  set_prop(window, PROP_LAYERED, f.layered);
  set_host_window(window);
  f.hwnd = window;

  const std::int32_t index = take_record_for(window);
  const win::RECT owner_rect = f.owner_hwnd != 0 ? window_rect(f.owner_hwnd) : win::RECT{};
  // Taken from the options and not from f.follow_owner, because follow_owner_entry may clear that
  // field. The move below still places the window relative to its owner.
  const bool follow_given = f.owner_hwnd != 0 && o.follow_owner.value_or(0) != 0;
  if (follow_given) follow_owner_entry(window, x, y);
  store_adopted_geometry(x, y, w, h, o.shadow_skin);
  const win::DWORD style = static_cast<win::DWORD>(win::GetWindowLongA(window, win::GWL_STYLE));
  // WS_CLIPCHILDREN is removed because with it the system would not let the window paint its
  // background beneath its child controls.
  win::SetWindowLongA(window, win::GWL_STYLE, static_cast<win::LONG>((style | win::WS_SYSMENU) & ~win::WS_CLIPCHILDREN));
  reset_title_and_caches();
  f.repaint_pending = true;
  rendering.layout_title_rect(*this);
  if (f.layered && f.rounded && f.border_option != 0) set_prop(window, PROP_CLIP_CORNER, f.corner_radius);
  subclass(window, index);
  if (CaptionBar* bar = caption_bar()) bar->build(*this, index, f.caption_buttons);
  if (f.layered) rendering.paint_window(*this, true, false);
  if (follow_given) win::MoveWindow(window, owner_rect.left + x, owner_rect.top + y, w, h, 0);
  if (o.accept_files.value_or(0) == 1) accept_dropped_files(window);
  return window;
}

// Turns an existing window into a skinned, embedded child that is never layered. It returns 0 when
// the window is refused, when a pop-up comes without a new parent, or when no root owner is found.
win::HWND SkinWindow::attach_as_child(win::HWND window, const ChildOptions& o) {
  SkinWindowFields& f = m_fields;
  WindowRendering& rendering = window_rendering();
  if (!may_adopt(window)) return 0;
  f.show_title = o.show_title.value_or(0);
  f.frame_hit_margin = o.frame_hit_margin.value_or(3);
  f.maximize_zone_height = o.maximize_zone_height.value_or(0) == 0 ? -1 : *o.maximize_zone_height;
  f.border_alpha = o.border_alpha.value_or(0) == 0 ? 255 : *o.border_alpha;
  f.frame_colour_2 = o.frame_colour_2.value_or(0);
  f.frame_alpha_2 = o.frame_alpha_2.value_or(0);
  f.caption_buttons = o.caption_buttons.value_or(0);
  f.corner_radius = o.corner_radius.value_or(0);

  const win::DWORD style = static_cast<win::DWORD>(win::GetWindowLongA(window, win::GWL_STYLE));
  if ((style & win::WS_POPUP) != 0) {
    if (o.new_parent.value_or(0) == 0) return 0;
    make_child_window(window, *o.new_parent);
    // Asked for after the change of parent, so it names the top window of the new parent and not
    // that of the former pop-up.
    f.owner_hwnd = win::GetAncestor(window, win::GA_ROOTOWNER);
    f.was_popup = true;
  } else {
    f.owner_hwnd = win::GetAncestor(window, win::GA_ROOTOWNER);
    f.was_popup = false;
    if (f.owner_hwnd == 0) return 0;
    if ((style & win::WS_CLIPCHILDREN) != 0) {
      win::SetWindowLongA(window, win::GWL_STYLE, static_cast<win::LONG>(style & ~win::WS_CLIPCHILDREN));
    }
  }
  set_prop(window, PROP_EMBED_TOP, f.owner_hwnd);
  f.is_created = true;
  // The top window's record lists its hosted windows, so they can be reached from there.
  if (WindowRecord* top = window_record_of(f.owner_hwnd)) top->hosted_windows.push_back(window);

  const win::RECT r = window_rect_in_parent(window);
  const std::int32_t x = r.left;
  const std::int32_t y = r.top;
  const std::int32_t w = r.right - r.left + 1;
  const std::int32_t h = r.bottom - r.top + 1;
  f.window_width = r.right - r.left;
  f.window_height = r.bottom - r.top;
  set_key_text("0");
  f.is_embedded = true;

  store_background(o.background_image, o.background_mode);
  // Set again because store_background falls back to the top left when there is no picture, while
  // here the requested mode is kept regardless.
  f.background_mode = o.background_mode.value_or(PICTURE_TOP_LEFT);
  f.background_colour = o.background_colour.value_or(-1);
  f.opacity = o.opacity.value_or(0);
  f.layered = false;
  f.resizable = o.resizable.value_or(0);
  f.corner_grip = o.corner_grip.value_or(0);
  f.border_colour = o.border_colour.value_or(0);
  const bool ready = o.shadow_skin.is_ready() == 1;
  f.rounded = o.rounded.value_or(0);
  f.frame_option = o.frame_option.value_or(0);
  f.border_option = o.border_option.value_or(0);
  f.caption_button_style = o.caption_button_style.value_or(CAPTION_STYLE_STRIP);
  rendering.cache_background_image(*this, f.background_image);
  f.border_width = ready ? o.shadow_skin.border_width() : (f.rounded ? 2 : 0);
  set_rounded_properties(window, 5, o.shadow_skin.corner_radius());
  // Runs after the options are stored, so the colour sampled from a corner picture and the opacity
  // 255 win over the given ones.
  derive_background(std::nullopt);

  set_host_window(window);
  store_caption(get_window_text(window));
  f.hwnd = window;
  set_prop(window, PROP_EMBEDDED, 1);
  reset_title_and_caches();
  f.repaint_pending = true;
  // The handle and the embedded mark are in place before the record is taken, and the record
  // before subclass uses its index.
  const std::int32_t index = take_record_for(window);
  store_adopted_geometry(x, y, w, h, o.shadow_skin);
  rendering.apply_region(*this);
  if (get_prop(f.owner_hwnd, PROP_FOREIGN_INDEX) > 0) {
    const win::WPARAM packed = (static_cast<win::WPARAM>(o.opacity.value_or(0)) << 16) |
                               static_cast<win::WPARAM>(o.background_colour.value_or(0));
    win::SendMessageA(f.owner_hwnd, MSG_HOST_CHILD_EMBEDDED, packed, static_cast<win::LPARAM>(window));
  }
  // The host has been told about the child by now, so the replaced procedure starts work on a
  // window that is fully registered.
  subclass(window, index);
  if (CaptionBar* bar = caption_bar()) bar->build(*this, index, f.caption_buttons);
  if (o.accept_files.value_or(0) == 1) accept_dropped_files(window);
  return window;
}

// The rendering layer owns the background layer and publishes it on the window.
win::HDC SkinWindow::background_layer_dc() const {
  // Answers 0 before a window is bound, so callers have to allow for a missing layer.
  return m_fields.hwnd == 0 ? 0 : static_cast<win::HDC>(get_prop(m_fields.hwnd, PROP_BACKGROUND_DC));
}

}  // namespace toolkit
