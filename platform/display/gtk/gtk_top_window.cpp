#include "platform/display/gtk/gtk_top_window.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/display/gtk/gtk_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace display {

namespace {

constexpr char kHwndKey[] = "velmora-hwnd";
// What one more put through shared memory costs the X server beside its pixels, in pixels copied:
// a push of many small parts puts them one by one only when that comes to less than their bounds.
constexpr std::int64_t kPutCost = 1024;

int width_of(const RECT& r) { return r.right - r.left; }

// The first x in [x, right) whose pixel's alpha is at least `least` (`reaching`) or below it (not
// `reaching`); right when there is none.
int next_with_alpha(const std::uint32_t* row, int x, int right, BYTE least, bool reaching) {
#if defined(__SSE2__)
  // Four pixels at a time while none of them is the one looked for.
  const __m128i below = _mm_set1_epi32(least);
  const int none_ends = reaching ? 0xFFFF : 0;
  for (; x + 4 <= right; x += 4) {
    const __m128i alpha = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), 24);
    if (_mm_movemask_epi8(_mm_cmplt_epi32(alpha, below)) != none_ends) break;
  }
#endif
  while (x < right && ((row[x] >> 24) >= least) != reaching) ++x;
  return x;
}

// The runs of pixels whose alpha is at least `least`, added row by row; a row with the same runs as
// the row above makes that band one row taller.
class AlphaRuns {
 public:
  explicit AlphaRuns(BYTE least) : m_least(least) {}

  // Row `y`, pixels [left, right) of `pixels`, whose lowest alpha is `lowest`.
  void add_row(const std::uint32_t* pixels, int y, int left, int right, BYTE lowest) {
    m_row.clear();
    int x = lowest >= m_least ? right : left;
    if (x > left) m_row.push_back(RECT{left, y, right, y + 1});
    while (x < right) {
      const int start = next_with_alpha(pixels, x, right, m_least, true);
      x = next_with_alpha(pixels, start, right, m_least, false);
      if (x > start) m_row.push_back(RECT{start, y, x, y + 1});
    }
    const bool same = m_row.size() == m_rects.size() - m_band_start &&
                      std::equal(m_row.begin(), m_row.end(), m_rects.begin() + static_cast<std::ptrdiff_t>(m_band_start),
                                 [y](const RECT& a, const RECT& b) {
                                   return a.left == b.left && a.right == b.right && b.bottom == y;
                                 });
    if (same) {
      for (std::size_t i = m_band_start; i < m_rects.size(); ++i) m_rects[i].bottom = y + 1;
    } else {
      m_band_start = m_rects.size();
      m_rects.insert(m_rects.end(), m_row.begin(), m_row.end());
    }
  }
  std::vector<RECT>& rects() { return m_rects; }

 private:
  const BYTE m_least;
  std::vector<RECT> m_rects;
  std::size_t m_band_start = 0;  // the rectangles of the last row begin here
  std::vector<RECT> m_row;
};

// Adds the rows of `area` of `image` to each of `runs` (null ones left out): one look at each row's
// lowest alpha for all of them.
void add_rows(const win::detail::OwnedImage& image, const RECT& area, AlphaRuns* first, AlphaRuns* second = nullptr) {
  const int left = std::max<int>(area.left, 0);
  const int right = std::min<int>(area.right, image.width);
  const int top = std::max<int>(area.top, 0);
  const int bottom = std::min<int>(area.bottom, image.height);
  if (left >= right) return;
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* pixels = image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
    const BYTE lowest = lowest_alpha_in_row(pixels, left, right);
    for (AlphaRuns* runs : {first, second}) {
      if (runs) runs->add_row(pixels, y, left, right, lowest);
    }
  }
}

int height_of(const RECT& r) { return r.bottom - r.top; }

}  // namespace

GtkTopWindow::GtkTopWindow(HWND hwnd, bool layered, WindowKind kind) : m_hwnd(hwnd), m_layered(layered), m_kind(kind) {
  // A pop-up window of GTK's is override-redirect: no X window manager frames it, stacks it or
  // gives it the focus, and its input shape is the only one there is (a frame around a managed
  // window would take the clicks the window lets through).
  m_widget = gtk_window_new(kind == WindowKind::Application ? GTK_WINDOW_TOPLEVEL : GTK_WINDOW_POPUP);
  g_object_ref_sink(m_widget);
  GtkWindow* window = GTK_WINDOW(m_widget);
  gtk_window_set_decorated(window, FALSE);
  gtk_window_set_resizable(window, TRUE);
  // A place asked for is where the window's own pixels go, not an X window manager's frame around
  // them: frames with borders would move the window by their width with every move.
  gtk_window_set_gravity(window, GDK_GRAVITY_STATIC);
  gtk_widget_set_app_paintable(m_widget, TRUE);
  if (layered) {
    m_screen = gtk_widget_get_screen(m_widget);
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(m_screen)) gtk_widget_set_visual(m_widget, rgba);
    m_cut_to_alpha = !gdk_screen_is_composited(m_screen);
    g_signal_connect(m_screen, "composited-changed", G_CALLBACK(on_composited_changed), this);
  }
  gtk_widget_add_events(m_widget, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                      GDK_BUTTON_RELEASE_MASK | GDK_SCROLL_MASK |
                                      GDK_SMOOTH_SCROLL_MASK | GDK_ENTER_NOTIFY_MASK |
                                      GDK_LEAVE_NOTIFY_MASK | GDK_KEY_PRESS_MASK |
                                      GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK |
                                      GDK_STRUCTURE_MASK);
  g_object_set_data(G_OBJECT(m_widget), kHwndKey, GUINT_TO_POINTER(hwnd));
  g_signal_connect(m_widget, "draw", G_CALLBACK(on_draw), this);
  g_signal_connect(m_widget, "realize", G_CALLBACK(on_realize), this);
  g_signal_connect(m_widget, "unrealize", G_CALLBACK(on_unrealize), this);
  // Before the back end's own handler, which a state undone here never reaches.
  g_signal_connect(m_widget, "window-state-event", G_CALLBACK(on_window_state), this);
  g_signal_connect(m_widget, "notify::scale-factor", G_CALLBACK(on_scale_changed), this);
  gtk_window_set_default_size(window, 1, 1);
}

GtkTopWindow::~GtkTopWindow() {
  drop_target();
  drop_source();
  g_signal_handlers_disconnect_by_data(m_widget, this);
  if (m_screen) g_signal_handlers_disconnect_by_data(m_screen, this);
  g_object_set_data(G_OBJECT(m_widget), kHwndKey, nullptr);
  let_go_of_input();
  gtk_widget_destroy(m_widget);
  g_object_unref(m_widget);
  if (m_cursor) g_object_unref(m_cursor);
  if (m_opaque) cairo_region_destroy(m_opaque);
  if (m_applied_input) cairo_region_destroy(m_applied_input);
  if (m_shown) cairo_region_destroy(m_shown);
  if (m_applied_bounding) cairo_region_destroy(m_applied_bounding);
  forget_segment_pixels();
}

GdkWindow* GtkTopWindow::gdk_window() const { return gtk_widget_get_window(m_widget); }

HWND GtkTopWindow::hwnd_of(GtkWidget* widget) {
  if (!widget) return 0;
  return static_cast<HWND>(GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(widget), kHwndKey)));
}

void GtkTopWindow::place(const RECT& rect) {
  if (!(rect == m_rect)) m_place_asked_at = g_get_monotonic_time();
  m_rect = rect;
  GtkWindow* window = GTK_WINDOW(m_widget);
  // The new least and greatest size go before the size itself: GTK holds a size to them.
  apply_size_hints();
  gtk_window_move(window, rect.left, rect.top);
  if (width_of(rect) > 0 && height_of(rect) > 0) {
    gtk_window_resize(window, width_of(rect), height_of(rect));
  }
  update_mapping();
}

std::optional<RECT> GtkTopWindow::x_place() const {
  GdkWindow* window = gdk_window();
  if (!window || !gtk_widget_get_mapped(m_widget)) return std::nullopt;
  int x = 0, y = 0;
  gdk_window_get_origin(window, &x, &y);
  return RECT{x, y, x + gdk_window_get_width(window), y + gdk_window_get_height(window)};
}

bool GtkTopWindow::place_pending() {
  if (!m_place_asked_at) return false;
  const bool too_late = g_get_monotonic_time() - *m_place_asked_at >= kPlaceAnswerMs * 1000;
  const std::optional<RECT> x = too_late ? std::nullopt : x_place();
  if (!x || *x == m_rect) m_place_asked_at.reset();
  return m_place_asked_at.has_value();
}

void GtkTopWindow::set_visible(bool visible, bool activate) {
  m_visible = visible;
  m_activate = activate;
  update_mapping();
}

void GtkTopWindow::update_mapping() {
  // A shadow's faint pixels over black, where no compositing manager blends them, would be a dark
  // frame: no shadow rather than that.
  const bool blends = !(m_kind == WindowKind::OwnerShadow && m_cut_to_alpha);
  bool want = m_visible && blends && width_of(m_rect) > 0 && height_of(m_rect) > 0;
  bool mapped = gtk_widget_get_visible(m_widget);
  if (want && !mapped) {
    GtkWindow* window = GTK_WINDOW(m_widget);
    gtk_window_set_focus_on_map(window, m_activate);
    gtk_window_move(window, m_rect.left, m_rect.top);
    gtk_window_resize(window, width_of(m_rect), height_of(m_rect));
    // GTK moves an X window it showed before only when the window manager has it again: mapped
    // where it was last shown, until a later move of GTK's. The X window goes to its place first.
    if (GdkWindow* x_window = gdk_window()) {
      gdk_window_move_resize(x_window, m_rect.left, m_rect.top, width_of(m_rect), height_of(m_rect));
    }
    const std::optional<std::uint32_t> away = leave_owner_for_the_users_desktop();
    gtk_widget_show(m_widget);
    if (away) ask_for_desktop(*away);
    if (m_topmost) gtk_window_set_keep_above(window, TRUE);
  } else if (!want && mapped) {
    let_go_of_input();
    gtk_widget_hide(m_widget);
  }
}

void GtkTopWindow::let_go_of_input() {
  // GTK withdraws a top-level window it hides or destroys, and GDK ends no grab for that; GDK's
  // own hiding ends every grab on the window, the implicit one of a press included. Kept, that
  // grab would outlive the window when the window goes before the press's release reaches it
  // (a close button acts on the press): GDK would hand it every later pointer event of every
  // window of ours, and they would be lost, until a release of ours ended it.
  GdkWindow* window = gdk_window();
  if (window && gdk_window_is_visible(window)) gdk_window_hide(window);
}

std::optional<std::uint32_t> GtkTopWindow::leave_owner_for_the_users_desktop() {
  // An X window manager puts a window shown for an owner on the owner's desktop, and moving it to
  // another desktop takes the owner along. Where the user is on another desktop than the owner (a
  // menu opened from the notification area's icon), the window goes without its owner hint for
  // this showing, and the caller asks for the user's desktop once it is mapped: it opens where the
  // user is, and the owner stays where it is.
  const std::optional<std::uint32_t> desktop = desktop_away_from_owner();
  gtk_window_set_transient_for(GTK_WINDOW(m_widget), m_owner && !desktop ? GTK_WINDOW(m_owner->m_widget) : nullptr);
  if (!desktop) return std::nullopt;
  // GTK leaves the hint on an X window it had set it on (and GDK takes no window to drop it for).
  if (GdkWindow* x_window = gdk_window()) {
    GdkDisplay* display = gdk_window_get_display(x_window);
    gdk_x11_display_error_trap_push(display);
    XDeleteProperty(GDK_DISPLAY_XDISPLAY(display), GDK_WINDOW_XID(x_window), XA_WM_TRANSIENT_FOR);
    gdk_x11_display_error_trap_pop_ignored(display);
  }
  return desktop;
}

void GtkTopWindow::ask_for_desktop(std::uint32_t desktop) {
  // GDK drops a desktop set before mapping when it maps the window: a mapped window asks the window
  // manager, after its map request, so that the window manager has it by then.
  GdkWindow* x_window = gdk_window();
  if (!x_window) return;
  GdkDisplay* display = gdk_window_get_display(x_window);
  Display* x_display = GDK_DISPLAY_XDISPLAY(display);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = GDK_WINDOW_XID(x_window);
  event.xclient.message_type = gdk_x11_get_xatom_by_name_for_display(display, "_NET_WM_DESKTOP");
  event.xclient.format = 32;
  event.xclient.data.l[0] = desktop;
  event.xclient.data.l[1] = 1;  // an application's own request
  XSendEvent(x_display, DefaultRootWindow(x_display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

std::optional<std::uint32_t> GtkTopWindow::desktop_away_from_owner() const {
  GdkWindow* owner = m_owner ? m_owner->gdk_window() : nullptr;
  if (!owner || !gtk_widget_get_visible(m_owner->m_widget)) return std::nullopt;
  // A desktop the window manager does not say (none announced, or every desktop) is the user's.
  constexpr std::uint32_t kEveryDesktop = 0xFFFFFFFF;
  const std::uint32_t owners = gdk_x11_window_get_desktop(owner);
  const std::uint32_t users = gdk_x11_screen_get_current_desktop(gdk_window_get_screen(owner));
  if (owners == kEveryDesktop || owners == users) return std::nullopt;
  return users;
}

void GtkTopWindow::set_topmost(bool topmost) {
  if (topmost == m_topmost) return;
  m_topmost = topmost;
  gtk_window_set_keep_above(GTK_WINDOW(m_widget), topmost);
}

void GtkTopWindow::set_tool_window(bool tool_window) {
  GtkWindow* window = GTK_WINDOW(m_widget);
  gtk_window_set_skip_taskbar_hint(window, tool_window);
  gtk_window_set_skip_pager_hint(window, tool_window);
  // The type hint only counts before the window is first shown.
  if (!gtk_widget_get_realized(m_widget)) {
    gtk_window_set_type_hint(window, tool_window ? GDK_WINDOW_TYPE_HINT_UTILITY
                                                 : GDK_WINDOW_TYPE_HINT_NORMAL);
  }
}

void GtkTopWindow::set_no_activate(bool no_activate) {
  m_no_activate = no_activate;
  gtk_window_set_accept_focus(GTK_WINDOW(m_widget), !no_activate);
}

void GtkTopWindow::take_focus(std::uint32_t time) {
  GdkWindow* window = gdk_window();
  if (!window || !gtk_widget_get_mapped(m_widget)) return;
  if (!m_no_activate) {
    gdk_window_focus(window, time);
    return;
  }
  // An X window manager gives no focus to a window that takes none from clicks (a menu made the
  // active window): the window takes it itself, so that the keys come to it and a click on another
  // program's window takes it away again. Now, not at the time of the click that opened it: the
  // X window manager's own focus change for that click may carry a later time.
  GdkDisplay* display = gdk_window_get_display(window);
  gdk_x11_display_error_trap_push(display);
  XSetInputFocus(GDK_DISPLAY_XDISPLAY(display), GDK_WINDOW_XID(window), RevertToParent, CurrentTime);
  gdk_x11_display_error_trap_pop_ignored(display);
}

void GtkTopWindow::set_owner(GtkTopWindow* owner) {
  if (owner == m_owner) return;
  m_owner = owner;
  gtk_window_set_transient_for(GTK_WINDOW(m_widget), owner ? GTK_WINDOW(owner->m_widget) : nullptr);
}

void GtkTopWindow::set_title(const std::string& utf8) {
  if (utf8 == m_title) return;
  m_title = utf8;
  gtk_window_set_title(GTK_WINDOW(m_widget), utf8.c_str());
}

void GtkTopWindow::set_accepts_files(bool accepts) {
  if (accepts == m_accepts_files) return;
  m_accepts_files = accepts;
  accept_dropped_files(m_widget, accepts);
}

void GtkTopWindow::set_minimized(bool minimized) {
  // Only changes go to X: deiconifying a shown window would also raise it.
  if (minimized == m_minimized) return;
  m_minimized = minimized;
  if (minimized) {
    gtk_window_iconify(GTK_WINDOW(m_widget));
  } else {
    gtk_window_deiconify(GTK_WINDOW(m_widget));
  }
}

void GtkTopWindow::set_maximized(bool maximized) {
  if (maximized == m_maximized) return;
  m_maximized = maximized;
  if (maximized) {
    gtk_window_maximize(GTK_WINDOW(m_widget));
  } else {
    gtk_window_unmaximize(GTK_WINDOW(m_widget));
  }
}

void GtkTopWindow::set_user_sizable(bool sizable) {
  // Only a window the X window manager manages hears of it.
  sizable = sizable || m_kind != WindowKind::Application;
  if (sizable == m_user_sizable) return;
  m_user_sizable = sizable;
  apply_size_hints();
}

void GtkTopWindow::apply_size_hints() {
  const int width = m_user_sizable ? 0 : std::max(width_of(m_rect), 0);
  const int height = m_user_sizable ? 0 : std::max(height_of(m_rect), 0);
  // An empty window is not shown: the size told last stands until it has one again.
  if (!m_user_sizable && (width == 0 || height == 0)) return;
  if (width == m_hinted_width && height == m_hinted_height) return;
  m_hinted_width = width;
  m_hinted_height = height;
  GtkWindow* window = GTK_WINDOW(m_widget);
  if (m_user_sizable) {
    gtk_window_set_geometry_hints(window, nullptr, nullptr, static_cast<GdkWindowHints>(0));
    return;
  }
  GdkGeometry hints{};
  hints.min_width = hints.max_width = width;
  hints.min_height = hints.max_height = height;
  gtk_window_set_geometry_hints(window, nullptr, &hints, static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
}

gboolean GtkTopWindow::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  auto* me = static_cast<GtkTopWindow*>(self);
  if (me->m_user_sizable) return FALSE;
  const bool maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0 && !me->m_maximized;
  const bool fullscreen = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  if (!maximized && !fullscreen) return FALSE;
  // A window manager that gave the state despite the size it was told: the window takes it back,
  // and neither GTK nor the back end hears of it (the state that follows is the one kept).
  if (maximized) gtk_window_unmaximize(GTK_WINDOW(me->m_widget));
  if (fullscreen) gtk_window_unfullscreen(GTK_WINDOW(me->m_widget));
  return TRUE;
}

void GtkTopWindow::present(const win::detail::OwnedImage& image, BYTE constant_alpha) {
  present(image, constant_alpha, RECT{0, 0, image.width, image.height});
}

void GtkTopWindow::present(const win::detail::OwnedImage& image, BYTE constant_alpha, const RECT& changed) {
  present(image, constant_alpha, changed, {});
}

void GtkTopWindow::present(const win::detail::OwnedImage& image, BYTE constant_alpha, const RECT& changed,
                           std::span<const RECT> parts) {
  const bool whole = image.width != m_image.width || image.height != m_image.height ||
                     constant_alpha != m_constant_alpha;
  RECT area{0, 0, image.width, image.height};
  BYTE lowest_alpha = 0;
  if (whole) {
    m_image = image;
    forget_segment_pixels();
  } else {
    area = RECT{std::max<int>(changed.left, 0), std::max<int>(changed.top, 0),
                std::min<int>(changed.right, image.width), std::min<int>(changed.bottom, image.height)};
    if (area.left >= area.right || area.top >= area.bottom) return;
    if (push_shared(image, area, parts)) return;
    take_back_segment_pixels();
    lowest_alpha = copy_area_seeing_alpha(image.pixels.data(), static_cast<std::size_t>(image.width),
                                          m_image.pixels.data(), static_cast<std::size_t>(m_image.width), area);
  }
  m_constant_alpha = constant_alpha;
  if (m_layered && update_alpha_regions(m_image, area, lowest_alpha)) apply_shapes();
  if (draw_now(area)) return;
  m_push_path = PushPath::Queued;
  if (whole) {
    gtk_widget_queue_draw(m_widget);
  } else {
    gtk_widget_queue_draw_area(m_widget, area.left, area.top, width_of(area), height_of(area));
  }
}

bool GtkTopWindow::x_target(XTarget& target) {
  // A constant alpha needs a blend: that is left to the queued redraw, as are ordinary windows.
  if (!m_layered || m_constant_alpha != 255) return false;
  GdkWindow* window = gdk_window();
  if (!window || !GDK_IS_X11_WINDOW(window) || !gdk_window_is_viewable(window)) return false;
  // A scaled window (a display scale above 1) has more device pixels than the image: GTK's
  // redraw shows the image at the scale over all of them.
  if (gdk_window_get_scale_factor(window) != 1) return false;
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(window));
  if (!m_target) {
    // Our words go to X as they are only where the window's pixels are the same 32-bit words.
    Visual* visual = GDK_VISUAL_XVISUAL(gdk_window_get_visual(window));
    const int depth = gdk_visual_get_depth(gdk_window_get_visual(window));
    if (visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF ||
        (depth != 24 && depth != 32)) {
      return false;
    }
    m_target = XCreateGC(display, GDK_WINDOW_XID(window), 0, nullptr);
    m_target_depth = depth;
  }
  target = XTarget{display, GDK_WINDOW_XID(window), static_cast<GC>(m_target), m_target_depth};
  return true;
}

bool GtkTopWindow::push_shared(const win::detail::OwnedImage& image, const RECT& area, std::span<const RECT> parts) {
  XTarget target;
  if (!x_target(target)) return false;
  // A segment made anew would lose the pixels only the old one holds.
  if (!m_shared.fits(target.display, target.depth, image.width, image.height)) take_back_segment_pixels();
  // The parts alone, cut to the area, when their pixels and a put each cost less than the area.
  std::vector<RECT> put;
  std::int64_t parts_cost = 0;
  for (const RECT& part : parts) {
    const RECT r{std::max(part.left, area.left), std::max(part.top, area.top), std::min(part.right, area.right),
                 std::min(part.bottom, area.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) continue;
    put.push_back(r);
    parts_cost += kPutCost + std::int64_t{width_of(r)} * height_of(r);
  }
  const cairo_rectangle_int_t area_cut{area.left, area.top, width_of(area), height_of(area)};
  const bool area_in_segment =
      m_in_segment && m_shared.fits(target.display, target.depth, image.width, image.height) &&
      cairo_region_contains_rectangle(m_in_segment, &area_cut) == CAIRO_REGION_OVERLAP_IN;
  // What is copied into the segment: what is put, but only the parts of an area put as one when
  // the segment holds the rest of it as shown already (the pixels outside the parts did not change).
  std::vector<RECT> copied;
  if (put.empty() || parts_cost >= std::int64_t{width_of(area)} * height_of(area)) {
    if (area_in_segment && !put.empty()) copied.swap(put);
    put.assign(1, area);
  }
  BYTE lowest_alpha = 0xFF;
  for (const RECT& r : copied.empty() ? put : copied) {
    BYTE least = 0;
    if (!m_shared.fill(target.display, target.depth, image.pixels.data(), image.width, image.height, r, least)) {
      return false;
    }
    lowest_alpha = std::min(lowest_alpha, least);
  }
  // The shapes first: pixels put outside the window's shape would be lost. Pixels of the area
  // outside the parts did not change.
  if (update_alpha_regions(image, area, lowest_alpha)) apply_shapes();
  m_shared.send(target.window, target.gc, put);
  m_push_path = PushPath::SharedMemory;
  // The segment holds what went; it held all of the area already.
  if (area_in_segment) return true;
  if (!m_in_segment) m_in_segment = cairo_region_create();
  if (put.size() == 1) {
    const cairo_rectangle_int_t cut{put[0].left, put[0].top, width_of(put[0]), height_of(put[0])};
    if (cairo_region_contains_rectangle(m_in_segment, &cut) != CAIRO_REGION_OVERLAP_IN) {
      cairo_region_union_rectangle(m_in_segment, &cut);
    }
  } else {
    std::vector<cairo_rectangle_int_t> cuts;
    cuts.reserve(put.size());
    for (const RECT& r : put) cuts.push_back({r.left, r.top, width_of(r), height_of(r)});
    cairo_region_t* sent = cairo_region_create_rectangles(cuts.data(), static_cast<int>(cuts.size()));
    cairo_region_union(m_in_segment, sent);
    cairo_region_destroy(sent);
  }
  return true;
}

void GtkTopWindow::take_back_segment_pixels() {
  if (!m_in_segment) return;
  for (int i = 0, n = cairo_region_num_rectangles(m_in_segment); i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(m_in_segment, i, &r);
    m_shared.read(m_image.pixels.data(), static_cast<std::size_t>(m_image.width),
                  RECT{r.x, r.y, r.x + r.width, r.y + r.height});
  }
  forget_segment_pixels();
}

void GtkTopWindow::forget_segment_pixels() {
  if (m_in_segment) cairo_region_destroy(m_in_segment);
  m_in_segment = nullptr;
}

const win::detail::OwnedImage& GtkTopWindow::image() {
  take_back_segment_pixels();
  return m_image;
}

bool GtkTopWindow::draw_now(const RECT& area) {
  XTarget target;
  if (!x_target(target)) return false;
  if (m_shared.put(target.display, target.window, target.gc, target.depth, m_image.pixels.data(), m_image.width,
                   m_image.height, area)) {
    m_push_path = PushPath::SharedMemory;
    return true;
  }
  XImage image{};
  image.width = m_image.width;
  image.height = m_image.height;
  image.format = ZPixmap;
  image.data = reinterpret_cast<char*>(m_image.pixels.data());
  image.byte_order = LSBFirst;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = LSBFirst;
  image.bitmap_pad = 32;
  image.depth = target.depth;
  image.bytes_per_line = m_image.width * 4;
  image.bits_per_pixel = 32;
  image.red_mask = 0xFF0000;
  image.green_mask = 0xFF00;
  image.blue_mask = 0xFF;
  if (!XInitImage(&image)) return false;
  XPutImage(target.display, target.window, target.gc, &image, area.left, area.top, area.left, area.top,
            static_cast<unsigned>(width_of(area)), static_cast<unsigned>(height_of(area)));
  XFlush(target.display);
  m_push_path = PushPath::Plain;
  return true;
}

void GtkTopWindow::drop_target() {
  take_back_segment_pixels();
  m_shared.release();
  if (m_target) {
    GdkWindow* window = gdk_window();
    if (window) XFreeGC(GDK_DISPLAY_XDISPLAY(gdk_window_get_display(window)), static_cast<GC>(m_target));
  }
  m_target = nullptr;
}

void GtkTopWindow::drop_source() {
  if (m_source) cairo_surface_destroy(m_source);
  m_source = nullptr;
  m_source_pixels = nullptr;
}

void GtkTopWindow::on_unrealize(GtkWidget*, gpointer self) { static_cast<GtkTopWindow*>(self)->drop_target(); }

void GtkTopWindow::set_click_through(bool click_through) {
  if (m_click_through == click_through) return;
  m_click_through = click_through;
  apply_shapes();
}

void GtkTopWindow::set_shape(std::optional<std::vector<RECT>> rects) {
  if (rects == m_shape) return;
  m_shape = std::move(rects);
  apply_shapes();
}

void GtkTopWindow::restack_above(GtkTopWindow* below) {
  GdkWindow* mine = gdk_window();
  if (!mine) return;
  if (below && below->gdk_window()) {
    gdk_window_restack(mine, below->gdk_window(), TRUE);
  } else {
    gdk_window_lower(mine);
  }
}

void GtkTopWindow::stack_below(const GtkTopWindow& owner) {
  GdkWindow* mine = gdk_window();
  GdkWindow* theirs = owner.gdk_window();
  if (!mine || !theirs || !gtk_widget_get_visible(m_widget)) return;
  GdkDisplay* display = gdk_window_get_display(mine);
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  gdk_x11_display_error_trap_push(display);
  // The owner's window among the root's children: the X window manager's frame around it, where
  // one manages it; siblings stack only among themselves.
  Window top = GDK_WINDOW_XID(theirs);
  for (int depth = 0; depth < 16; ++depth) {
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x, top, &root, &parent, &children, &count) == 0) break;
    if (children) XFree(children);
    if (parent == None || parent == root) break;
    top = parent;
  }
  XWindowChanges changes{};
  changes.sibling = top;
  changes.stack_mode = Below;
  XConfigureWindow(x, GDK_WINDOW_XID(mine), CWSibling | CWStackMode, &changes);
  gdk_x11_display_error_trap_pop_ignored(display);
}

void GtkTopWindow::raise_unmanaged() {
  if (GdkWindow* mine = gdk_window(); mine && gtk_widget_get_visible(m_widget)) gdk_window_raise(mine);
}

void GtkTopWindow::set_cursor(GdkCursor* cursor) {
  if (cursor) g_object_ref(cursor);
  if (m_cursor) g_object_unref(m_cursor);
  m_cursor = cursor;
  if (GdkWindow* window = gdk_window()) gdk_window_set_cursor(window, m_cursor);
}

void GtkTopWindow::on_realize(GtkWidget*, gpointer self) {
  auto* me = static_cast<GtkTopWindow*>(self);
  if (me->m_cursor) gdk_window_set_cursor(me->gdk_window(), me->m_cursor);
  // A new X window has no shape yet.
  if (me->m_applied_bounding) cairo_region_destroy(me->m_applied_bounding);
  me->m_applied_bounding = nullptr;
  me->apply_shapes();
}

void GtkTopWindow::on_composited_changed(GdkScreen* screen, gpointer self) {
  static_cast<GtkTopWindow*>(self)->set_cut_to_alpha(!gdk_screen_is_composited(screen));
}

void GtkTopWindow::on_scale_changed(GtkWidget*, GParamSpec*, gpointer self) {
  static_cast<GtkTopWindow*>(self)->apply_shapes();
}

void GtkTopWindow::set_cut_to_alpha(bool cut) {
  if (cut == m_cut_to_alpha) return;
  m_cut_to_alpha = cut;
  if (m_shown) cairo_region_destroy(m_shown);
  m_shown = nullptr;
  if (cut && m_image.width > 0) {
    take_back_segment_pixels();
    update_alpha_regions(m_image, RECT{0, 0, m_image.width, m_image.height}, 0);
  }
  apply_shapes();
  if (m_kind == WindowKind::OwnerShadow) update_mapping();
  if (GdkWindow* window = gdk_window()) XFlush(GDK_DISPLAY_XDISPLAY(gdk_window_get_display(window)));
}

namespace {

cairo_region_t* region_of(const std::vector<RECT>& rects) {
  std::vector<cairo_rectangle_int_t> parts;
  parts.reserve(rects.size());
  for (const RECT& r : rects) {
    if (r.right > r.left && r.bottom > r.top) parts.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
  }
  return cairo_region_create_rectangles(parts.data(), static_cast<int>(parts.size()));
}

// Whether two regions (null: none) are the same.
bool same_region(const cairo_region_t* a, const cairo_region_t* b) {
  return a == nullptr ? b == nullptr : b != nullptr && cairo_region_equal(a, b);
}

// Puts `rects`, the runs of `area`, in place of what `region` had there (all of it when `whole`,
// or when there was no region yet).
void replace_area(cairo_region_t*& region, const cairo_rectangle_int_t& area, bool whole, const std::vector<RECT>& rects) {
  cairo_region_t* part = region_of(rects);
  if (!region || whole) {
    if (region) cairo_region_destroy(region);
    region = part;
    return;
  }
  cairo_region_subtract_rectangle(region, &area);
  cairo_region_union(region, part);
  cairo_region_destroy(part);
}

}  // namespace

bool GtkTopWindow::update_alpha_regions(const win::detail::OwnedImage& pixels, const RECT& area, BYTE lowest_alpha) {
  const bool whole = area.left == 0 && area.top == 0 && area.right == pixels.width && area.bottom == pixels.height;
  const cairo_rectangle_int_t cut{area.left, area.top, width_of(area), height_of(area)};
  // The common case of a push: an area whose pixels all reach a region's alpha, all in the region
  // already, leaves the region as it is.
  const auto stays = [&](const cairo_region_t* region, BYTE least) {
    return region && !whole && lowest_alpha >= least && cairo_region_contains_rectangle(region, &cut) == CAIRO_REGION_OVERLAP_IN;
  };
  std::optional<AlphaRuns> opaque;
  std::optional<AlphaRuns> shown;
  if (!stays(m_opaque, 1)) opaque.emplace(1);
  if (m_cut_to_alpha && !stays(m_shown, kLeastShownAlpha)) shown.emplace(kLeastShownAlpha);
  if (!opaque && !shown) return false;
  add_rows(pixels, area, opaque ? &*opaque : nullptr, shown ? &*shown : nullptr);
  if (opaque) replace_area(m_opaque, cut, whole, opaque->rects());
  if (shown) replace_area(m_shown, cut, whole, shown->rects());
  return true;
}

void GtkTopWindow::apply_shapes() {
  // The window shape: the SetWindowRgn one, cut to the shown pixels where the window is so cut
  // (a region of its own only for both; a push compares the shown pixels as they are).
  cairo_region_t* shown = m_cut_to_alpha && m_image.width > 0 ? m_shown : nullptr;
  cairo_region_t* made = m_shape ? region_of(*m_shape) : nullptr;
  if (made && shown) cairo_region_intersect(made, shown);
  const cairo_region_t* bounding = made ? made : shown;
  // It goes to the X window straight, and again to each X window made for the widget: GDK, told of
  // a shape, would cut it to the window's size as GDK last heard of it, and leave it so when the
  // window grows. It is in the X window's device pixels, `scale` to each of ours on a scaled display
  // (GTK scales the input shape itself), and goes again when the scale changes.
  GdkWindow* window = gdk_window();
  const int scale = window ? gdk_window_get_scale_factor(window) : 1;
  if (window && (!same_region(bounding, m_applied_bounding) || scale != m_applied_scale)) {
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(window));
    if (bounding) {
      std::vector<XRectangle> rects(static_cast<std::size_t>(cairo_region_num_rectangles(bounding)));
      for (std::size_t i = 0; i < rects.size(); ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(bounding, static_cast<int>(i), &r);
        rects[i] = XRectangle{static_cast<short>(r.x * scale), static_cast<short>(r.y * scale),
                              static_cast<unsigned short>(r.width * scale), static_cast<unsigned short>(r.height * scale)};
      }
      // A region's rectangles come in bands from top to bottom, each band from left to right.
      XShapeCombineRectangles(display, GDK_WINDOW_XID(window), ShapeBounding, 0, 0, rects.data(),
                              static_cast<int>(rects.size()), ShapeSet, YXBanded);
    } else {
      XShapeCombineMask(display, GDK_WINDOW_XID(window), ShapeBounding, 0, 0, None, ShapeSet);
    }
    if (m_applied_bounding) cairo_region_destroy(m_applied_bounding);
    m_applied_bounding = bounding ? cairo_region_copy(bounding) : nullptr;
    m_applied_scale = scale;
  }
  if (made) cairo_region_destroy(made);
  // Clicks pass where a layered window is fully transparent, and everywhere when it says so. GTK
  // keeps the input shape on the widget and gives it to every X window it realizes for it.
  cairo_region_t* nowhere = m_click_through ? cairo_region_create() : nullptr;
  cairo_region_t* input = nowhere;
  if (!m_click_through && m_layered && m_image.width > 0) input = m_opaque;
  if (!same_region(input, m_applied_input)) {
    gtk_widget_input_shape_combine_region(m_widget, input);
    if (m_applied_input) cairo_region_destroy(m_applied_input);
    m_applied_input = input ? cairo_region_copy(input) : nullptr;
  }
  if (nowhere) cairo_region_destroy(nowhere);
}

gboolean GtkTopWindow::on_draw(GtkWidget*, cairo_t* cr, gpointer self) {
  static_cast<GtkTopWindow*>(self)->paint_image(cr);
  return TRUE;
}

void GtkTopWindow::paint_image(cairo_t* cr) {
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  take_back_segment_pixels();
  if (m_image.width <= 0 || m_image.height <= 0) {
    cairo_set_source_rgba(cr, 0, 0, 0, m_layered ? 0 : 1);
    cairo_paint(cr);
    return;
  }
  // Our pixels are premultiplied 0xAARRGGBB words: cairo's ARGB32 exactly. Ordinary windows
  // ignore alpha, as GDI drawing leaves it undefined.
  if (m_source && (m_source_pixels != m_image.pixels.data() || cairo_image_surface_get_width(m_source) != m_image.width ||
                   cairo_image_surface_get_height(m_source) != m_image.height)) {
    drop_source();
  }
  if (!m_source) {
    cairo_format_t format = m_layered ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    m_source = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(m_image.pixels.data()), format,
                                                   m_image.width, m_image.height, m_image.width * 4);
    m_source_pixels = m_image.pixels.data();
  } else {
    cairo_surface_mark_dirty(m_source);
  }
  if (m_layered && m_constant_alpha != 255) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_source_surface(cr, m_source, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_paint_with_alpha(cr, m_constant_alpha / 255.0);
  } else {
    cairo_set_source_surface(cr, m_source, 0, 0);
    cairo_paint(cr);
  }
}

std::vector<RECT> opaque_rects(const win::detail::OwnedImage& image) {
  return opaque_rects(image, RECT{0, 0, image.width, image.height});
}

std::vector<RECT> opaque_rects(const win::detail::OwnedImage& image, const RECT& area, BYTE least_alpha) {
  AlphaRuns runs(least_alpha);
  add_rows(image, area, &runs);
  return std::move(runs.rects());
}

}  // namespace display
