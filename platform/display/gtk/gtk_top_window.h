// One top-level window of the window manager shown as an undecorated X11 window.
//
// The window manager owns every state; this object only mirrors it onto GTK: place, visibility,
// stacking hints, the owner link, the pixels to show, the window shape and the input shape.
// Layered windows get an RGBA visual and show their image with per-pixel alpha; other windows
// show their painted image opaque. Per-pixel alpha shows the desktop through a window only where a
// compositing manager runs (someone owns the screen's _NET_WM_CM_Sn selection); without one the
// X server shows a layered window's translucent pixels over black, so there a layered window is
// cut to its pixels whose alpha reaches kLeastShownAlpha (its X bounding shape), and rounded
// corners and transparent parts show the desktop. The window follows the compositing manager
// coming and going.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/display/backend.h"
#include "platform/display/gtk/gtk_shared_image.h"
#include "platform/win/surface.h"
#include "platform/win/types.h"

// GTK's headers define TRUE and FALSE as macros, which our types name too: headers of the back end
// name GTK types by declaration only, and sources include GTK after every header of ours.
typedef struct _GtkWidget GtkWidget;
typedef struct _GdkWindow GdkWindow;
typedef struct _GdkCursor GdkCursor;
typedef struct _GdkScreen GdkScreen;
typedef struct _cairo cairo_t;
typedef struct _cairo_region cairo_region_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _GdkEventWindowState GdkEventWindowState;
typedef struct _GParamSpec GParamSpec;
typedef void* gpointer;
typedef int gboolean;

namespace display {

using win::BYTE;
using win::COLORREF;
using win::HWND;
using win::LPARAM;
using win::POINT;
using win::RECT;
using win::UINT;
using win::WPARAM;

// Without a compositing manager, a layered window's pixels whose alpha is below this are cut out of
// its shape: nearly transparent pixels would show as black specks where the desktop belongs.
constexpr BYTE kLeastShownAlpha = 8;

class GtkTopWindow {
 public:
  // An Application window is an X window the X window manager manages; the others are never
  // managed (override-redirect), and an OwnerShadow is not shown while the window is cut to its
  // pixels (no compositing manager runs).
  GtkTopWindow(HWND hwnd, bool layered, WindowKind kind = WindowKind::Application);
  ~GtkTopWindow();
  GtkTopWindow(const GtkTopWindow&) = delete;
  GtkTopWindow& operator=(const GtkTopWindow&) = delete;

  HWND hwnd() const { return m_hwnd; }
  bool layered() const { return m_layered; }
  WindowKind kind() const { return m_kind; }
  GtkWidget* widget() const { return m_widget; }
  // The GdkWindow once realized, else null.
  GdkWindow* gdk_window() const;
  // The HWND a GTK widget of this kind mirrors, 0 for any other widget.
  static HWND hwnd_of(GtkWidget* widget);

  // Screen rectangle. An empty rectangle keeps the X window unmapped (X has no empty windows).
  void place(const RECT& rect);
  const RECT& rect() const { return m_rect; }
  // Where the X server has the window's pixels now (the X window manager may have put them
  // elsewhere than asked); nullopt while it is not mapped. A round trip to the X server.
  std::optional<RECT> x_place() const;
  // How long the X window manager has to answer a place asked of it before where the X server
  // has the window counts as its own decision.
  static constexpr std::int64_t kPlaceAnswerMs = 1500;
  // Whether the last place asked for (place) is still on its way: the window is mapped, the X
  // server does not have it there yet and the window manager has had less than kPlaceAnswerMs to
  // answer. Until then the X server's place is the old one, no news of the window manager's (a
  // busy window manager, one placing a window just shown, answers late). A round trip to the X
  // server while a place is on its way.
  bool place_pending();
  // Shows or hides; `activate` false shows without taking the focus.
  void set_visible(bool visible, bool activate);
  bool visible() const { return m_visible; }
  void set_topmost(bool topmost);
  // Tool windows stay off the taskbar and the pager.
  void set_tool_window(bool tool_window);
  // Windows that never take the focus from a click.
  void set_no_activate(bool no_activate);
  // Gives the X focus to the shown window (the window manager made it the active window), with
  // the X time of the input that asked for it (0: now).
  void take_focus(std::uint32_t time);
  // The window this one stays above (transient for). The owner must outlive the link: the back
  // end clears it before an owner goes.
  void set_owner(GtkTopWindow* owner);
  GtkTopWindow* owner() const { return m_owner; }
  void set_title(const std::string& utf8);
  // Whether dropped file lists are taken (the widget's "drag-data-received" gets them).
  void set_accepts_files(bool accepts);
  void set_minimized(bool minimized);
  void set_maximized(bool maximized);
  // Whether the user may resize the window (a sizing border or a maximise box). One they may not
  // tells the X window manager its size as both its least and its greatest, each time the size
  // changes, so that none offers to resize or maximise it; a maximised or full-screen state the
  // window manager gives it anyway is undone, unheard by the rest of the back end.
  void set_user_sizable(bool sizable);

  // The pixels to show (copied): a layered window's image with its constant alpha, or what an
  // ordinary window painted (alpha ignored).
  void present(const win::detail::OwnedImage& image, BYTE constant_alpha = 255);
  // The same when only `changed` differs from the last image: only that part is copied, looked
  // at for the input shape (and the window shape, where the window is cut to its pixels) and drawn
  // again (all of it when the size or the alpha changed).
  void present(const win::detail::OwnedImage& image, BYTE constant_alpha, const RECT& changed);
  // The same when only `parts` (rectangles inside `changed` that do not overlap) differ: through
  // shared memory only they are copied and put, one put each, when that costs less than putting
  // all of `changed`.
  void present(const win::detail::OwnedImage& image, BYTE constant_alpha, const RECT& changed,
               std::span<const RECT> parts);
  const win::detail::OwnedImage& image();
  // How the last present reached the X server.
  PushPath push_path() const { return m_push_path; }

  // Whole window passes clicks (WS_EX_TRANSPARENT on a layered window).
  void set_click_through(bool click_through);
  // Window shape in window coordinates (SetWindowRgn); nullopt removes it.
  void set_shape(std::optional<std::vector<RECT>> rects);
  // Whether a layered window is cut to the pixels it shows (no compositing manager runs).
  bool cut_to_alpha() const { return m_cut_to_alpha; }
  // Puts this window directly above `below` (null: at the bottom of our windows).
  void restack_above(GtkTopWindow* below);
  // For a window no X window manager manages: puts it directly below `owner`'s X window, or below
  // the window manager's frame around it, whichever the root window holds; above every window.
  void stack_below(const GtkTopWindow& owner);
  void raise_unmanaged();
  void set_cursor(GdkCursor* cursor);

 private:
  // Hides the X window the way GDK ends its grabs on it, before GTK hides or destroys the widget.
  void let_go_of_input();
  static gboolean on_draw(GtkWidget* widget, cairo_t* cr, gpointer self);
  static void on_realize(GtkWidget* widget, gpointer self);
  static void on_composited_changed(GdkScreen* screen, gpointer self);
  static gboolean on_window_state(GtkWidget* widget, GdkEventWindowState* event, gpointer self);
  static void on_scale_changed(GtkWidget* widget, GParamSpec* property, gpointer self);
  // Tells the X window manager the least and greatest size of a window the user may not resize.
  void apply_size_hints();
  void set_cut_to_alpha(bool cut);
  void apply_shapes();
  // Brings the regions of the image's alpha (m_opaque, and m_shown while the window is cut to its
  // pixels) up to date inside `area` of the window's image, whose newest pixels there are those of
  // `pixels`, whose lowest alpha there the caller may know (else 0); false when none was looked at.
  bool update_alpha_regions(const win::detail::OwnedImage& pixels, const RECT& area, BYTE lowest_alpha);
  void update_mapping();
  // Before mapping: an owned window shown while the user is on another desktop than its owner
  // goes without its owner hint; the user's desktop, for the caller to ask for once it is mapped.
  std::optional<std::uint32_t> leave_owner_for_the_users_desktop();
  // Asks the window manager to show the mapped window on `desktop`.
  void ask_for_desktop(std::uint32_t desktop);
  // The user's desktop where it is not the owner's (which shows on one desktop only).
  std::optional<std::uint32_t> desktop_away_from_owner() const;
  // Paints the image (all of it, or what `cr` is clipped to) onto `cr`.
  void paint_image(cairo_t* cr);
  // What draws straight onto the X window: only for a shown layered X11 window with constant alpha
  // 255 and a visual whose pixels are our words.
  struct XTarget {
    Display* display = nullptr;
    unsigned long window = 0;
    GC gc = nullptr;
    int depth = 0;
  };
  bool x_target(XTarget& target);
  // A push of `area` straight from the caller's pixels into the shared-memory segment and onto the
  // X window; the window's image takes them later (see m_in_segment). False when it cannot go so.
  bool push_shared(const win::detail::OwnedImage& image, const RECT& area, std::span<const RECT> parts);
  // Copies the parts whose newest pixels only the segment holds into the window's image.
  void take_back_segment_pixels();
  void forget_segment_pixels();
  // Draws `area` of the image straight onto the shown X window and hands it to the X server,
  // through the shared-memory segment where it can, else through the socket; false when the
  // window is not shown or not an X11 window (a queued redraw is left to do it).
  bool draw_now(const RECT& area);
  // Forgets the surfaces of the X window (with its shared-memory segment) and of the image (the
  // window or the image went).
  void drop_target();
  void drop_source();
  static void on_unrealize(GtkWidget* widget, gpointer self);

  HWND m_hwnd;
  bool m_layered;
  WindowKind m_kind;
  GtkWidget* m_widget = nullptr;
  GdkScreen* m_screen = nullptr;  // whose compositing manager a layered window follows
  RECT m_rect{};
  // When m_rect, asked of the X server, was asked for (GLib's monotonic clock, microseconds),
  // while the X server may not have the window there yet.
  std::optional<std::int64_t> m_place_asked_at;
  bool m_visible = false;
  bool m_activate = true;
  bool m_click_through = false;
  bool m_topmost = false;
  bool m_minimized = false;
  bool m_no_activate = false;
  GtkTopWindow* m_owner = nullptr;
  bool m_accepts_files = false;
  std::string m_title;
  bool m_maximized = false;
  bool m_user_sizable = true;
  // The size the X window manager was last told is both least and greatest (0 x 0: none told).
  int m_hinted_width = 0;
  int m_hinted_height = 0;
  BYTE m_constant_alpha = 255;
  win::detail::OwnedImage m_image;
  std::optional<std::vector<RECT>> m_shape;
  // Where a layered window's image is not fully transparent, and the input shape the widget has
  // (null: none, the whole window takes input).
  cairo_region_t* m_opaque = nullptr;
  cairo_region_t* m_applied_input = nullptr;
  // Whether the layered window is cut to its shown pixels; where its alpha reaches kLeastShownAlpha
  // (only while cut); the window shape the widget has (null: none, all of the window), so that an
  // unchanged shape is not sent again with every image.
  bool m_cut_to_alpha = false;
  cairo_region_t* m_shown = nullptr;
  cairo_region_t* m_applied_bounding = nullptr;
  int m_applied_scale = 1;  // the window's scale when m_applied_bounding went to it
  GdkCursor* m_cursor = nullptr;
  // Kept from push to push: what draws on the X window, and a surface over m_image's pixels
  // (remade when they move or change size).
  void* m_target = nullptr;  // the X graphics context (GC) for the window
  int m_target_depth = 0;
  cairo_surface_t* m_source = nullptr;
  const std::uint32_t* m_source_pixels = nullptr;
  // The shared-memory segment layered pushes go through, while the X window lives. A push of part
  // of the window goes from the caller's pixels into the segment only (one copy); the parts whose
  // newest pixels are there and not yet in m_image are m_in_segment (null: none), copied into
  // m_image whenever it is read, and before the segment goes or is made anew.
  SharedImage m_shared;
  cairo_region_t* m_in_segment = nullptr;
  PushPath m_push_path = PushPath::Queued;
};

// Every pixel of a premultiplied image whose alpha is at least `least_alpha` (by default: not zero,
// the input region), as runs of rows, rows with the same runs joined into one band; all of the
// image, or the part in `area`.
std::vector<RECT> opaque_rects(const win::detail::OwnedImage& image);
std::vector<RECT> opaque_rects(const win::detail::OwnedImage& image, const RECT& area, BYTE least_alpha = 1);

}  // namespace display
