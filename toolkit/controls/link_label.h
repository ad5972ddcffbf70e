// LinkLabel: the toolkit's windowless hyperlink label (CT_LINK). One line of caption over an
// optional filled and framed background, in its font's colour, in the link colour while the mouse
// is over it, and in the visited colour once it has been opened. A completed left click (or Space or
// Enter released while the link has the focus) calls the program's click handler, whose answer 1
// lets the opening go on, or, without a handler, opens the link at once: the address goes to
// open_url (http and https only; any other is refused and reported, never handed to a shell) and
// the link is marked visited. Over the link the mouse shows the hand cursor; the host window also
// fires its click event for the control.
//
// The label owns its colours, frame, texts, flags and handler; caption, font and back colours are
// the control base's. Its window's end puts the colours, frame, texts and visited mark back (one
// record); the handler, text hint and clickable flag stay. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "support/invoke.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/controls/control_event.h"
#include "toolkit/controls/pressable_control.h"
#include "toolkit/core/open_url.h"

namespace toolkit {

// 0x00BBGGRR defaults of the link's colours.
inline constexpr std::int32_t LINK_DEFAULT_COLOUR = 0xC56A31;
inline constexpr std::int32_t LINK_DEFAULT_VISITED_COLOUR = 0x000080;
// The text rendering hint a link draws with when none is set (anti-alias grid-fit).
inline constexpr std::int32_t LINK_DEFAULT_TEXT_HINT = 3;

class LinkLabel : public CopiesFrom<LinkLabel, PressableControl> {
 public:
  // The link's address, colours and frame, kept by the link as they are given.
  struct Link {
    std::string url;
    std::int32_t link_colour = LINK_DEFAULT_COLOUR;
    std::int32_t visited_colour = LINK_DEFAULT_VISITED_COLOUR;
    // Without a ready skin: a two-pixel frame in frame_colour with a white inner line (creation
    // sets the frame's inset from it).
    bool frame = false;
    std::int32_t frame_colour = 0;
  };
  struct CreateOptions {
    static constexpr DefaultSize DEFAULT_SIZE{150, 25};
    Placement place;
    std::string caption;
    // Background 0x00BBGGRR (below 0 none) and its alpha (0 none).
    std::int32_t back_colour = 0;
    std::int32_t background_alpha = 0;
    const SkinState* skin = nullptr;
    Link link;
  };

  // Answers the control index: the existing one when already created, 0 when the host is not a
  // managed window (then nothing changes).
  std::int32_t create(win::HWND host, const CreateOptions& options);
  std::int32_t create(win::HWND host);

  const std::string& url() const { return m_state.link.url; }
  const std::string& set_url(const std::string& url);
  // A second text kept for the program.
  const std::string& extra_text() const { return m_state.extra_text; }
  const std::string& set_extra_text(const std::string& text);
  // Marks the link visited (repainting it the first time) and opens the address; an empty address
  // only marks it. Answers what open_url answered (Refused for an empty address).
  OpenUrlResult open_url();
  // Stores each colour given (the text colour goes into the control's font) and repaints.
  void set_style(std::optional<std::int32_t> text_colour, std::optional<std::int32_t> link_colour = std::nullopt,
                 std::optional<std::int32_t> visited_colour = std::nullopt);
  std::int32_t link_colour() const { return m_state.link.link_colour; }
  std::int32_t visited_colour() const { return m_state.link.visited_colour; }
  bool visited() const { return m_state.visited; }
  // The link's own click routine (beside the host window's click event of set_click_handler):
  // called on a click with (host window, control index); an answer other than 1 keeps the link
  // closed and unvisited. An empty routine removes it.
  void set_link_click_handler(const support::Routine& handler) { m_click_handler.set(handler); }
  // The link's own click routine as a typed callback: answering false keeps the link closed.
  void when_opening(std::function<bool()> callback) { m_click_handler.when(std::move(callback)); }
  // The GDI+ text rendering hint of the caption; 0 means LINK_DEFAULT_TEXT_HINT.
  void set_text_hint(std::int32_t hint) { m_text_hint = hint; }
  std::int32_t text_hint() const { return m_text_hint; }
  // Back to a fresh object's colours, frame, texts and flags, as the window's end puts them; the
  // handler, text hint and clickable flag stay.
  void reset() { on_window_end(); }
  // The lowest bit of the flag decides: clear, clicks do nothing. Answers whether clicks are now
  // ignored.
  bool set_clickable(std::int32_t flag);
  bool clicks_ignored() const { return m_clicks_ignored; }

  // PAINT_QUIET and PAINT_FULL paint; other reasons change nothing.
  void paint(PaintReason reason) override;
  std::optional<win::LRESULT> on_message(win::HWND window, win::UINT message, win::WPARAM wparam,
                                         win::LPARAM lparam) override;

 protected:
  // The link shows the pointer over it in the link colour.
  void on_hover(bool inside) override;
  // Space or Enter on the focused link: the click of the mouse, then the program's click routine.
  void on_click_key() override;
  void on_window_end() override { m_state = {}; }

 private:
  void on_click();

  // What the window's end puts back, at the values it goes back to.
  struct State {
    Link link{.link_colour = 0, .visited_colour = 0};
    std::int32_t frame_inset = 0;
    std::int32_t corner_radius = 0;
    bool visited = false;
    std::string extra_text;
  };
  State m_state;
  ControlEvent<> m_click_handler;
  std::int32_t m_text_hint = 0;
  bool m_clicks_ignored = false;
};

}  // namespace toolkit
