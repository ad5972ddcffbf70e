// The hyperlink label: its caption colours through real hover and clicks, the click handler that
// may keep the link closed, and addresses that are never handed to the desktop.
#include "toolkit/controls/link_label.h"

#include <cstdlib>
#include <map>

#include <gmock/gmock.h>

#include "tests/toolkit/controls/controls_fixture.h"
#include "toolkit/core/window_helpers.h"

namespace toolkit::testing {
namespace {

constexpr int LINK_X = 20;
constexpr int LINK_Y = 30;
constexpr int INSIDE_X = LINK_X + 20;
constexpr int INSIDE_Y = LINK_Y + 12;
// The caption's own colour (0x00BBGGRR), set through the link's style.
constexpr std::int32_t TEXT_COLOUR = 0x008000;

// 0x00BBGGRR as the 0x00RRGGBB of a pixel.
std::uint32_t rgb_of(std::int32_t colour) {
  const auto c = static_cast<std::uint32_t>(colour);
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Two 0x00RRGGBB colours equal but for the rounding of the caption's alpha of 254.
MATCHER_P(IsColour, expected, "") {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int a = static_cast<int>((arg >> shift) & 0xFF);
    const int b = static_cast<int>((static_cast<std::uint32_t>(expected) >> shift) & 0xFF);
    if (std::abs(a - b) > 2) return false;
  }
  return true;
}

class LinkLabelTest : public ControlsTest {
 protected:
  void SetUp() override {
    open_window();
    display::headless::reset_dialogs();
  }

  std::int32_t make(LinkLabel& link, const std::string& url, LinkLabel::CreateOptions o = {}) {
    o.place.left = LINK_X;
    o.place.top = LINK_Y;
    o.caption = "Home page";
    o.link.url = url;
    const std::int32_t index = link.create(m_hwnd, o);
    link.set_style(TEXT_COLOUR);
    return index;
  }

  // The colour (0x00RRGGBB) of the caption's fully covered pixels: the most frequent colour among
  // the nearly opaque pixels of the layer, un-premultiplied.
  static std::uint32_t caption_colour(LinkLabel& link) {
    std::map<std::uint32_t, int> seen;
    for (int y = 0; y < link.height(); ++y) {
      for (int x = 0; x < link.width(); ++x) {
        const std::uint32_t p = layer_pixel(link, x, y);
        if ((p >> 24) >= 0xF0) ++seen[p];
      }
    }
    std::uint32_t best = 0;
    int most = 0;
    for (const auto& [p, n] : seen) {
      if (n > most) {
        best = p;
        most = n;
      }
    }
    const std::uint32_t a = best >> 24;
    if (a == 0) return 0xFFFFFFFF;
    auto channel = [a](std::uint32_t v) { return (v * 255 + a / 2) / a; };
    return (channel((best >> 16) & 0xFF) << 16) | (channel((best >> 8) & 0xFF) << 8) | channel(best & 0xFF);
  }

  void click_link() {
    wait(600);
    click(INSIDE_X, INSIDE_Y);
  }
};

TEST_F(LinkLabelTest, HoverAndVisitColoursFollowRealInput) {
  LinkLabel link;
  const std::int32_t index = make(link, "https://example.com/start");
  ASSERT_GT(index, 0);
  EXPECT_EQ(link.control_record()->control_type, CT_LINK);
  EXPECT_EQ(link.get_bounds(), (win::RECT{LINK_X, LINK_Y, LINK_X + 150, LINK_Y + 25}));
  link.set_click_handler(logger("click"));
  EXPECT_THAT(caption_colour(link), IsColour(rgb_of(TEXT_COLOUR)));
  // The background, left at colour 0 with alpha 0, is invisible.
  EXPECT_EQ(layer_pixel(link, 148, 2), 0u);

  mouse_to(INSIDE_X, INSIDE_Y);
  EXPECT_TRUE(link.hovered());
  EXPECT_THAT(caption_colour(link), IsColour(rgb_of(LINK_DEFAULT_COLOUR)));
  EXPECT_EQ(link.cursor(), load_system_cursor(12));

  // A click opens the address, marks the link visited and tells the program.
  click_link();
  EXPECT_TRUE(link.visited());
  EXPECT_EQ(display::headless::opened_links(), (std::vector<std::string>{"https://example.com/start"}));
  EXPECT_EQ(take_log(), (std::vector<std::string>{"click w " + std::to_string(index)}));
  // Over the link the link colour still shows; once the mouse leaves, the visited one.
  EXPECT_THAT(caption_colour(link), IsColour(rgb_of(LINK_DEFAULT_COLOUR)));
  mouse_to(300, 180);
  EXPECT_FALSE(link.hovered());
  EXPECT_THAT(caption_colour(link), IsColour(0x800000u));
  // Every later click opens it again.
  click_link();
  EXPECT_EQ(display::headless::opened_links().size(), 2u);
}

TEST_F(LinkLabelTest, AClickHandlerDecidesWhetherTheLinkOpens) {
  struct Case {
    support::Value answer;
    bool opened;
  };
  const Case cases[] = {{1, true}, {0, false}, {2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    display::headless::reset_dialogs();
    LinkLabel link;
    const std::int32_t index = make(link, "http://example.com/");
    std::vector<std::string> calls;
    link.set_link_click_handler(support::make_routine([&](support::Value window, support::Value control) {
      calls.push_back((window == static_cast<support::Value>(m_hwnd) ? "w " : "? ") + std::to_string(control));
      return c.answer;
    }));
    click_link();
    EXPECT_EQ(calls, (std::vector<std::string>{"w " + std::to_string(index)}));
    EXPECT_EQ(link.visited(), c.opened);
    EXPECT_EQ(display::headless::opened_links().size(), c.opened ? 1u : 0u);
    mouse_to(300, 180);
    EXPECT_THAT(caption_colour(link), IsColour(c.opened ? 0x800000u : rgb_of(TEXT_COLOUR)));
    link.destroy();
  }
}

TEST_F(LinkLabelTest, ClicksCanBeSwitchedOffByTheLowestBit) {
  LinkLabel link;
  make(link, "https://example.com/");
  int calls = 0;
  link.set_link_click_handler(support::make_routine([&calls]() {
    ++calls;
    return 1;
  }));
  struct Case {
    std::int32_t flag;
    bool ignored;
  };
  const Case cases[] = {{0, true}, {1, false}, {2, true}, {3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    const int before = calls;
    EXPECT_EQ(link.set_clickable(c.flag), c.ignored);
    click_link();
    EXPECT_EQ(calls - before, c.ignored ? 0 : 1);
  }
  EXPECT_EQ(display::headless::opened_links().size(), 2u);
}

TEST_F(LinkLabelTest, AddressesThatAreNoWebPageAreRefusedAndNeverHandedOn) {
  struct Case {
    const char* url;
    OpenUrlResult result;
  };
  const Case cases[] = {
      {"https://example.com/a?b=c", OpenUrlResult::Opened},
      {"HTTP://example.com/", OpenUrlResult::Opened},
      {"file:///etc/passwd", OpenUrlResult::Refused},
      {"javascript:alert(1)", OpenUrlResult::Refused},
      {"/usr/bin/xterm", OpenUrlResult::Refused},
      {"mailto:someone@example.com", OpenUrlResult::Refused},
      {"https://example.com/ ; rm -rf ~", OpenUrlResult::Refused},
      {"http://", OpenUrlResult::Refused},
      {"", OpenUrlResult::Refused},
  };
  std::vector<std::string> opened;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(open_url(c.url), c.result);
    if (c.result == OpenUrlResult::Opened) opened.emplace_back(c.url);
  }
  EXPECT_EQ(display::headless::opened_links(), opened);

  // A link to such an address answers the refusal; clicking it opens nothing. It is still marked
  // visited, as an empty address is.
  display::headless::reset_dialogs();
  LinkLabel link;
  make(link, "file:///etc/passwd");
  EXPECT_EQ(link.open_url(), OpenUrlResult::Refused);
  click_link();
  EXPECT_TRUE(link.visited());
  EXPECT_TRUE(display::headless::opened_links().empty());
}

TEST_F(LinkLabelTest, CreationFrameAndReset) {
  EXPECT_EQ(LinkLabel().create(0), 0);
  LinkLabel framed;
  const std::int32_t index = make(framed, "https://example.com/", {.back_colour = 0x0000FF,
                                                                   .background_alpha = 255,
                                                                   .link = {.frame = true,
                                                                            .frame_colour = 0xFF0000}});
  // The background starts two pixels in; a blue frame line at alpha 150 runs on its edge.
  EXPECT_EQ(layer_pixel(framed, 1, 12), 0u);
  EXPECT_EQ(layer_pixel(framed, 140, 12) & 0x00FFFFFF, 0xFF0000u);
  const std::uint32_t edge = layer_pixel(framed, 2, 12);
  EXPECT_GT(edge & 0xFF, 0x80u);
  EXPECT_EQ(framed.create(m_hwnd), index);

  framed.set_extra_text("kept for the program");
  framed.set_text_hint(0);
  framed.open_url();
  framed.reset();
  EXPECT_FALSE(framed.visited());
  EXPECT_EQ(framed.url(), "");
  EXPECT_EQ(framed.extra_text(), "");
  EXPECT_EQ(framed.link_colour(), 0);
  // A text hint of 0 is the default one at the next paint.
  framed.redraw();
  EXPECT_EQ(framed.text_hint(), LINK_DEFAULT_TEXT_HINT);
}

}  // namespace
}  // namespace toolkit::testing
