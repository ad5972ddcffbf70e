// Check boxes and switches on a real window, driven by injected mouse input on the virtual clock:
// the strip, style-image and drawn looks per state at chosen pixels, what counts as a click, the
// switch's geometry, colours and captions, and what a toggle leaves running.
#include "toolkit/controls/check_box.h"

#include <functional>
#include <memory>

#include "tests/toolkit/controls/controls_fixture.h"
#include "toolkit/controls/decoded_image.h"
#include "toolkit/controls/radio_button.h"
#include "toolkit/core/window_record.h"

namespace toolkit::testing {
namespace {

// The control: 60 x 20 at (40, 40).
constexpr int LEFT = 40;
constexpr int TOP = 40;
constexpr int W = 60;
constexpr int H = 20;
// Virtual milliseconds that let a fade or transition end, and that keep two clicks from being
// taken as a double click.
constexpr win::UINT SETTLE_MS = 600;

// Straight colours of the test strip's frames and of the style images.
constexpr std::uint32_t RED = 0xFFFF0000;
// The six colours are opaque, and two of them differ by at least 0x7F in some channel, far more
// than the 24 that near() allows.
constexpr std::uint32_t GREEN = 0xFF00FF00;
constexpr std::uint32_t BLUE = 0xFF0000FF;
constexpr std::uint32_t YELLOW = 0xFFFFFF00;
constexpr std::uint32_t CYAN = 0xFF00FFFF;
constexpr std::uint32_t GREY = 0xFF808080;

// A 10 x 10 PNG: filled wholly (a box) or only its middle 4 x 4 (a mark).
Bytes frame_png(std::uint32_t argb, bool mark) {
  // A new bitmap made without pixel data is fully clear, so a mark keeps transparent surroundings
  // and the box drawn under it shows through.
  gdip::GpBitmap* bitmap = nullptr;
  gdip::GdipCreateBitmapFromScan0(10, 10, 0, gdip::PixelFormat32bppARGB, nullptr, &bitmap);
  gdip::GpGraphics* g = nullptr;
  gdip::GdipGetImageGraphicsContext(bitmap, &g);
  gdip::GpSolidFill* brush = nullptr;
  gdip::GdipCreateSolidFill(argb, &brush);
  if (mark) {
    gdip::GdipFillRectangle(g, brush, 3, 3, 4, 4);
  } else {
    gdip::GdipFillRectangle(g, brush, 0, 0, 10, 10);
  }
  gdip::GdipDeleteBrush(brush);
  // The graphics object is released before the bitmap is encoded, and the bitmap itself goes after
  // that, since the PNG is made from it.
  gdip::GdipDeleteGraphics(g);
  Bytes png = save_image_to_bytes(bitmap);
  gdip::GdipDisposeImage(bitmap);
  return png;
}

// Frames 1 red mark, 2 green box, 3 blue mark, 4 yellow mark, 5 cyan box, 6 grey box.
Bytes test_strip() {
  ImageList list;
  list.clear();
  // The order fixes the frame numbers, and the strip test relies on them: a wrong position shows
  // up there as a wrong colour.
  for (const auto& [colour, mark] : {std::pair{RED, true}, std::pair{GREEN, false}, std::pair{BLUE, true},
                                     std::pair{YELLOW, true}, std::pair{CYAN, false}, std::pair{GREY, false}}) {
    list.add(frame_png(colour, mark));
  }
  return list.join();
}

// Premultiplied opaque pixel to straight 0xFFRRGGBB, rounding small differences away.
bool near(std::uint32_t pixel, std::uint32_t argb) {
  // Alpha is compared as well, so a half-clear pixel of the right hue fails. A red of 0xEF against
  // 0xFF is 16 off and passes; 0xE0 is 31 off and fails. An opaque pixel is the same premultiplied
  // and straight, which is why expected colours have to be opaque.
  for (int shift : {24, 16, 8, 0}) {
    const int a = static_cast<int>((pixel >> shift) & 0xFF);
    const int b = static_cast<int>((argb >> shift) & 0xFF);
    if (std::abs(a - b) > 24) return false;
  }
  return true;
}

int channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

class CheckBoxTest : public ControlsTest {
 protected:
  void SetUp() override { open_window(320, 200, 0x00FFFFFF); }

  std::int32_t make(CheckBox& box, CheckBox::CreateOptions o = {}) {
    // The placement is overwritten whatever the caller passes, so the pixel and mouse positions in
    // the tests hold for all boxes made here.
    o.place.left = LEFT;
    o.place.top = TOP;
    o.place.width = W;
    o.place.height = H;
    return box.create(m_hwnd, o);
  }
  // The timers the control's record holds.
  std::size_t timers_of(const CheckBox& box) {
    // Goes through the window's record by index, so the control must still exist when this is
    // called.
    return window_record_of(m_hwnd)->control(box.get_index())->timers.size();
  }
};

// A frame of the test strip sits at x -1..9 and y 5..15: the box shows at (1, 10), a mark at (4, 10).
TEST_F(CheckBoxTest, TheStripLookShowsTheFramesOfItsState) {
  enum class Step { Create, Hover, Disable, Click, ClickTwice, SetQuietly };
  struct Case {
    const char* name;
    std::int32_t checked;
    Step step;
    std::uint32_t box;
    std::uint32_t middle;
    std::int32_t state_after;
  };
  // The mark covers 3 to 6 of its frame, which is x 2 to 5 and y 8 to 11 on the control. So (4,
  // 10) shows the mark and (1, 10) the box beside it; with no mark both points show the box
  // colour.
  const Case cases[] = {
      {"unchecked", 0, Step::Create, CYAN, CYAN, 0},
      {"checked", 1, Step::Create, CYAN, BLUE, 1},
      {"hovered", 0, Step::Hover, GREEN, GREEN, 0},
      {"hovered and checked", 1, Step::Hover, GREEN, BLUE, 1},
      {"disabled and checked", 1, Step::Disable, GREY, BLUE, 1},
      {"checking: the small transition mark", 0, Step::Click, CYAN, YELLOW, 1},
      {"unchecking: the large transition mark", 1, Step::Click, CYAN, RED, 0},
      {"a state of 2 is checked and a click makes it 1", 2, Step::Click, CYAN, YELLOW, 1},
      {"checked twice by clicks", 0, Step::ClickTwice, CYAN, RED, 0},
      {"set without the transition", 0, Step::SetQuietly, CYAN, BLUE, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckBox box;
    ASSERT_GT(make(box, {.checked = c.checked, .mark_strip = test_strip()}), 0);
    box.paint(PAINT_FULL);
    switch (c.step) {
      case Step::Create: break;
      case Step::Hover:
        mouse_to(LEFT + 30, TOP + 10);
        wait(SETTLE_MS);
        break;
      case Step::Disable: box.set_disabled(1); break;
      // Nothing waits between the click and the pixel reads, so the transition mark is still on
      // show: yellow on the way to checked, red on the way back. Waiting here would miss it.
      case Step::Click: click(LEFT + 30, TOP + 10); break;
      case Step::ClickTwice:
        click(LEFT + 30, TOP + 10);
        wait(SETTLE_MS);  // not a double click
        click(LEFT + 30, TOP + 10);
        break;
      // The second argument skips the transition, so the final blue mark is there at once.
      case Step::SetQuietly: box.checked(1, true); break;
    }
    EXPECT_TRUE(near(layer_pixel(box, 1, 10), c.box)) << std::hex << layer_pixel(box, 1, 10);
    EXPECT_TRUE(near(layer_pixel(box, 4, 10), c.middle)) << std::hex << layer_pixel(box, 4, 10);
    EXPECT_EQ(box.get_state_value(), c.state_after);
    // The next box is made at the same place. Moving away and letting things settle keeps it from
    // starting under the pointer or within a double click.
    mouse_to(300, 190);
    wait(SETTLE_MS);
    box.destroy();
  }
}

TEST_F(CheckBoxTest, OnlyAPressAndAReleaseOnTheBoxToggleIt) {
  struct Case {
    const char* name;
    win::POINT press;
    win::POINT release;
    std::int32_t state;
  };
  // The box spans 40 to 100 across and 40 to 60 down, so (60, 50) is on it and (190, 140) is off
  // it but still inside the window.
  const win::POINT in{LEFT + 20, TOP + 10};
  const win::POINT out{LEFT + 150, TOP + 100};
  const Case cases[] = {
      {"press and release on the box", in, in, 1},
      {"press on the box, release away", in, out, 0},
      {"press away, release on the box", out, in, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckBox box;
    ASSERT_GT(make(box, {.mark_strip = test_strip()}), 0);
    press(c.press.x, c.press.y);
    // A stop halfway gives the control a move while the button is down, as in a real drag. For the
    // two dragged cases it is (125, 95), already off the box.
    mouse_to((c.press.x + c.release.x) / 2, (c.press.y + c.release.y) / 2);
    mouse_to(c.release.x, c.release.y);
    release(c.release.x, c.release.y);
    EXPECT_EQ(box.get_state_value(), c.state);
    // A release away from the box must also end the pressed state, or the box would stay down with
    // no button held.
    EXPECT_FALSE(box.is_pressed());
    mouse_to(300, 190);
    wait(SETTLE_MS);
    box.destroy();
  }
}

TEST_F(CheckBoxTest, TogglesLeaveNoTimerRunning) {
  CheckBox box;
  ASSERT_GT(make(box, {.mark_strip = test_strip()}), 0);
  for (int i = 0; i < 3; ++i) {
    click(LEFT + 20, TOP + 10);
    wait(SETTLE_MS);
    // The click has already checked the box, so this call repeats the current state, and the next
    // one unchecks it. Each round therefore starts unchecked and covers a click, a repeated state
    // and a change from code, the last without waiting for it to finish.
    box.checked(1);
    box.checked(0);
  }
  wait(SETTLE_MS);
  // Both sides are checked: the window record's list of timers and the handle the control keeps.
  // One of them could be cleared while the other was left behind.
  EXPECT_EQ(timers_of(box), 0u);
  EXPECT_EQ(box.animation_timer(), 0u);
}

TEST_F(CheckBoxTest, StyleImagesShowExactlyOneImagePerState) {
  // Images 0 to 3 belong to the checked state (normal, hovered, pressed, disabled) and 4 to 7 to
  // the unchecked one in the same order. The case table refers to them by these indices.
  const std::uint32_t colours[8] = {RED, GREEN, BLUE, YELLOW, CYAN, GREY, 0xFF800000, 0xFF008000};
  enum class Step { Normal, Hover, Press, Disable, DisabledHover };
  struct Case {
    const char* name;
    bool all_eight;
    std::int32_t checked;
    Step step;
    int image;  // 0-based
  };
  const Case cases[] = {
      {"checked", true, 1, Step::Normal, 0},         {"checked, hovered", true, 1, Step::Hover, 1},
      {"checked, pressed", true, 1, Step::Press, 2}, {"checked, disabled", true, 1, Step::Disable, 3},
      {"unchecked", true, 0, Step::Normal, 4},       {"unchecked, hovered", true, 0, Step::Hover, 5},
      {"unchecked, pressed", true, 0, Step::Press, 6},
      {"unchecked, hovered while disabled", true, 0, Step::DisabledHover, 7},
      {"only two images: hovered checked", false, 1, Step::Hover, 0},
      {"only two images: pressed unchecked", false, 0, Step::Press, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckBox box;
    ASSERT_GT(make(box, {.checked = c.checked}), 0);
    std::vector<Bytes> images;
    for (const std::uint32_t colour : colours) images.push_back(frame_png(colour, false));
    if (c.all_eight) {
      // The argument order is not the index order: the two normal images, 0 and 4, come first,
      // then the other three checked ones and the other three unchecked ones.
      box.set_style_images(images[0], images[4], true, images[1], images[2], images[3], images[5], images[6],
                           images[7]);
    } else {
      // With no further images, a hovered or pressed box falls back to the normal image of its own
      // checked state: 0 when checked, 4 when unchecked.
      box.set_style_images(images[0], images[4], true);
    }
    EXPECT_FALSE(box.animated());
    switch (c.step) {
      case Step::Normal: break;
      case Step::Hover:
        mouse_to(LEFT + 30, TOP + 10);
        wait(SETTLE_MS);
        break;
      case Step::Press: press(LEFT + 30, TOP + 10); break;
      case Step::Disable: box.set_disabled(1); break;
      case Step::DisabledHover:
        box.set_disabled(1);
        box.paint(PAINT_FULL);
        break;
    }
    // Style images sit at x 0..10, y 5..15.
    EXPECT_TRUE(near(layer_pixel(box, 5, 10), colours[c.image])) << std::hex << layer_pixel(box, 5, 10);
    // Releases the button that the press case still holds, so the next case does not begin with it
    // down. In the other cases no press came before it.
    release(LEFT + 30, TOP + 10);
    mouse_to(300, 190);
    wait(SETTLE_MS);
    box.destroy();
  }
}

// The drawn look: a 12 x 12 box at (2, 4) of a 20 high control, the tick over it while checked, the
// glow ring around it while hovered.
TEST_F(CheckBoxTest, TheDrawnLookTintsItsTickAndGlowsWhenHovered) {
  CheckBox box;
  ASSERT_GT(make(box, {.animated = false}), 0);
  box.paint(PAINT_FULL);
  const std::uint32_t inside = layer_pixel(box, 8, 12);
  EXPECT_GT(channel(inside, 16), 0xC0) << "a white box";
  // Kept as the reference for the glow: x 0 lies left of the box, which starts at 2, so the hover
  // ring can change this pixel while the box does not cover it.
  const std::uint32_t beside = layer_pixel(box, 0, 10);

  box.checked(1);
  std::uint32_t ticked = 0;
  // Somewhere along the tick the box turns to the tint: blue above red.
  for (int x = 4; x < 14 && ticked == 0; ++x) {
    for (int y = 6; y < 16; ++y) {
      const std::uint32_t p = layer_pixel(box, x, y);
      if (channel(p, 16) < 0x90 && channel(p, 0) > channel(p, 16) + 10) {
        ticked = p;
        break;
      }
    }
  }
  EXPECT_NE(ticked, 0u) << "a tick tinted in the highlight colour";

  mouse_to(LEFT + 30, TOP + 10);
  wait(SETTLE_MS);
  const std::uint32_t glow = layer_pixel(box, 0, 10);
  EXPECT_NE(glow, beside);
  // Blue above red shows that the ring takes the highlight tint; a neutral shadow would have
  // changed the pixel too.
  EXPECT_GT(channel(glow, 0), channel(glow, 16)) << std::hex << glow;
}

TEST_F(CheckBoxTest, RecolourMarkTintsAllButWhiteAndClearPixels) {
  gdip::GpBitmap* bitmap = nullptr;
  gdip::GdipCreateBitmapFromScan0(3, 1, 0, gdip::PixelFormat32bppARGB, nullptr, &bitmap);
  gdip::GdipBitmapSetPixel(bitmap, 0, 0, 0xFF000000);  // black: opaque tint
  gdip::GdipBitmapSetPixel(bitmap, 1, 0, 0x00FFFFFF);  // clear white stays
  gdip::GdipBitmapSetPixel(bitmap, 2, 0, 0xFF808080);  // grey: half the tint, half opaque
  const Bytes source = save_image_to_bytes(bitmap);
  gdip::GdipDisposeImage(bitmap);

  // The tint is written with red in the low byte, so 0x0000FF is pure red.
  const DecodedImage tinted(CheckBox::recolour_mark(0x0000FF, source));
  ASSERT_NE(tinted.handle(), nullptr);
  gdip::ARGB p[3] = {};
  for (int x = 0; x < 3; ++x) gdip::GdipBitmapGetPixel(tinted.handle(), x, 0, &p[x]);
  // The expected alpha is 255 less the grey value: 0 gives 255, and 0x80 gives 127, which is 0x7F.
  // The tint is scaled by the same value, so black keeps a red of 0 and grey gets about 0x80.
  EXPECT_EQ(p[0], 0xFF000000u);
  EXPECT_EQ(p[1] >> 24, 0u);
  EXPECT_EQ(p[2] >> 24, 0x7Fu);
  EXPECT_NEAR(channel(p[2], 16), 0x80, 2);
  EXPECT_EQ(p[2] & 0xFFFF, 0u);
}

TEST_F(CheckBoxTest, AHoverFaceAskedForACaptureAnswersItAndShowsNothing) {
  CheckBox box;
  ASSERT_GT(make(box, {.animated = false}), 0);
  box.set_background_image({CAPTURE_REQUEST_MARKER});
  box.checked(1, true);  // a full paint answers the first request
  EXPECT_FALSE(box.capture_pending());
  EXPECT_FALSE(box.captured_image().empty());
  box.paint(PAINT_FULL);
  // Taken after a full paint with no request pending, so it is the settled face that the hover
  // paint below must leave unchanged.
  const std::uint32_t before = layer_pixel(box, 8, 12);
  box.set_background_image({CAPTURE_REQUEST_MARKER});
  box.paint(PAINT_HOVER);
  EXPECT_FALSE(box.capture_pending());
  EXPECT_FALSE(box.captured_image().empty());
  // A fade started by mistake would have had time to alter the pixel by the end of this wait, so
  // the comparison covers late changes as well as the immediate one.
  wait(SETTLE_MS);
  EXPECT_TRUE(box.animations().empty());
  EXPECT_EQ(layer_pixel(box, 8, 12), before);
}

// A switch is a CheckBox made by create_switch, so the fixture's window and position serve here
// too. Its size does not come from W and H: the tests leave it out and get 65 x 26.
class SwitchTest : public CheckBoxTest {};

TEST_F(SwitchTest, TheKnobSitsRightWhileOffAndLeftWhileOn) {
  CheckBox sw;
  ASSERT_GT(sw.create_switch(m_hwnd, {.place = {.left = LEFT, .top = TOP}}), 0);
  EXPECT_EQ(sw.on_caption(), "开启");
  EXPECT_EQ(sw.off_caption(), "关闭");
  EXPECT_EQ(sw.width(), 65);
  EXPECT_EQ(sw.height(), 26);
  struct Case {
    const char* name;
    bool click;
    win::RECT knob;
    win::POINT knob_middle;
    win::POINT track;
    int track_channel;  // 16 red, 8 green
  };
  // The knob is a square of the control's height, so while off its left is 65 - 26 = 39 and its
  // middle 39 + 13 = 52. The track is sampled on the side the knob has left free: x 14 while off,
  // where red leads, and x 50 while on, where green leads.
  const Case cases[] = {
      {"new: off", false, {39, 0, 65, 26}, {52, 13}, {14, 8}, 16},
      {"clicked: on", true, {0, 0, 26, 26}, {13, 13}, {50, 8}, 8},
      {"clicked again: off", true, {39, 0, 65, 26}, {52, 13}, {14, 8}, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.click) {
      click(LEFT + 30, TOP + 13);
      wait(SETTLE_MS);  // not a double click
    }
    const win::RECT track = sw.track_rect();
    EXPECT_EQ((std::vector<int>{track.left, track.top, track.right, track.bottom}),
              (std::vector<int>{5, 4, 60, 22}));
    const win::RECT knob = sw.knob_rect();
    EXPECT_EQ((std::vector<int>{knob.left, knob.top, knob.right, knob.bottom}),
              (std::vector<int>{c.knob.left, c.knob.top, c.knob.right, c.knob.bottom}));
    const std::uint32_t middle = layer_pixel(sw, c.knob_middle.x, c.knob_middle.y);
    // The three channels together have to exceed 480, an average above 0xA0. This accepts shading
    // on the knob but not the colour of the track.
    EXPECT_GT(channel(middle, 16) + channel(middle, 8) + channel(middle, 0), 3 * 0xA0) << "a light knob";
    const std::uint32_t t = layer_pixel(sw, c.track.x, c.track.y);
    const int other = c.track_channel == 16 ? 8 : 16;
    EXPECT_GT(channel(t, c.track_channel), channel(t, other) + 40) << std::hex << t;
  }
  // The last case left the switch off, so (14, 8) is still bare track. Red and green within 16 of
  // each other mean that the red has gone.
  sw.set_disabled(1);
  sw.paint(PAINT_FULL);
  const std::uint32_t grey = layer_pixel(sw, 14, 8);
  EXPECT_LT(std::abs(channel(grey, 16) - channel(grey, 8)), 16) << std::hex << grey;
}

TEST_F(SwitchTest, ItsCaptionIsDrawnBesideTheKnob) {
  CheckBox sw;
  ASSERT_GT(sw.create_switch(m_hwnd, {.place = {.left = LEFT, .top = TOP}}), 0);
  // White caption pixels: in the free part of the track, on the side away from the knob.
  const auto white_in = [&sw](int x0, int x1) {
    int n = 0;
    for (int x = x0; x < x1; ++x) {
      for (int y = 6; y < 20; ++y) {
        const std::uint32_t p = layer_pixel(sw, x, y);
        if (channel(p, 16) > 0xE0 && channel(p, 8) > 0xE0 && channel(p, 0) > 0xE0) ++n;
      }
    }
    return n;
  };
  EXPECT_GT(white_in(9, 36), 0) << "off";
  sw.checked(1);
  EXPECT_GT(white_in(29, 56), 0) << "on";
}

TEST_F(SwitchTest, StyleChangesWaitForThePaintAndImagesReplaceTheTrack) {
  CheckBox sw;
  ASSERT_GT(sw.create_switch(m_hwnd, {.place = {.left = LEFT, .top = TOP}}), 0);
  const std::uint32_t before = layer_pixel(sw, 14, 8);
  // The colour has blue in its high byte, so 0xFF0000 turns the track blue. Setting the style
  // stores it without drawing, as the unchanged pixel on the next line shows.
  EXPECT_TRUE(sw.set_switch_style({.off_colour = 0xFF0000}).empty());
  EXPECT_EQ(layer_pixel(sw, 14, 8), before);
  sw.paint(PAINT_FULL);
  EXPECT_GT(channel(layer_pixel(sw, 14, 8), 0), channel(layer_pixel(sw, 14, 8), 16) + 40) << "blue";

  sw.set_switch_style({.on_image = frame_png(GREEN, false), .off_image = frame_png(YELLOW, false)});
  sw.paint(PAINT_FULL);
  EXPECT_TRUE(near(layer_pixel(sw, 5, 5), YELLOW));
  // This is the middle of where the knob would be. The 10 x 10 image does not reach it either, so
  // a clear pixel also shows that the image is not stretched over the track.
  EXPECT_EQ(channel(layer_pixel(sw, 52, 13), 24), 0) << "no knob";
  // Unlike a style change, a change of state repaints by itself, so the on image is there without
  // a paint call.
  sw.checked(1);
  EXPECT_TRUE(near(layer_pixel(sw, 5, 5), GREEN));
}

// Every kind of toggle, given images, flags, a tip or a switch's look, is destroyed through its own
// message path: everything it was given goes, the tip window with it.
TEST_F(CheckBoxTest, DestroyingEmptiesEveryKindOfToggle) {
  const Bytes png = frame_png(RED, false);
  const Placement place{.left = LEFT, .top = TOP, .width = W, .height = H};
  struct Case {
    const char* name;
    // The result is held as the common base, so check boxes and radios go through the same checks
    // below.
    std::function<std::unique_ptr<ToggleControl>(win::HWND)> make;
  };
  const Case cases[] = {
      {"image check box",
       [&](win::HWND host) {
         auto box = std::make_unique<CheckBox>();
         box->create_with_image(
             host, {.place = place, .checked = 1, .checked_pressed = true, .face = {.image = png, .icon_above = true}});
         return box;
       }},
      {"state-image check box with a tip",
       [&](win::HWND host) {
         auto box = std::make_unique<CheckBox>();
         box->create_with_state_images(host, {.place = place, .images = {.normal = png}, .show_caption = true,
                                              .tip = "tip", .checked = 1});
         return box;
       }},
      {"plain check box with style images and a focus frame",
       [&](win::HWND host) {
         auto box = std::make_unique<CheckBox>();
         // The format is set to 4 so that the check for 0 after the destroy proves a reset and not
         // just an untouched default.
         box->create(host, {.place = place, .checked = 1, .caption_format = 4});
         box->set_style_images(png, png, true);
         box->focus_frame(true);
         return box;
       }},
      {"switch with images",
       [&](win::HWND host) {
         auto box = std::make_unique<CheckBox>();
         box->create_switch(host, {.place = place, .look = {.on_image = png, .off_image = png}});
         // Checked, so that the on image has been in use before the switch is destroyed.
         box->checked(1);
         return box;
       }},
      {"image radio",
       [&](win::HWND host) {
         auto radio = std::make_unique<RadioButton>();
         radio->create_with_image(host, {.place = place, .checked = 1, .face = {.image = png, .icon_above = true}});
         return radio;
       }},
      {"state-image radio with a tip",
       [&](win::HWND host) {
         auto radio = std::make_unique<RadioButton>();
         radio->create_with_state_images(host, {.place = place, .images = {.normal = png}, .show_caption = true,
                                                .tip = "tip", .checked = 1});
         return radio;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<ToggleControl> toggle = c.make(m_hwnd);
    ASSERT_GT(toggle->get_index(), 0);
    // Saved beforehand because the control forgets the handle when it is destroyed, and the test
    // still has to ask whether that window is gone.
    const win::HWND tip_window = toggle->tooltip().window();
    // This ends the control on the window while the C++ object lives on in the unique_ptr, which
    // is why its fields can still be read.
    toggle->fire_destroy();

    EXPECT_FALSE(toggle->image_kind());
    EXPECT_FALSE(toggle->set_image()) << "icon above";
    EXPECT_FALSE(toggle->style_images_set());
    for (const Bytes& image : toggle->get_style_images()) EXPECT_TRUE(image.empty());
    EXPECT_TRUE(toggle->state_images().normal.empty());
    EXPECT_TRUE(toggle->state_images().disabled.empty());
    EXPECT_FALSE(toggle->show_caption());
    EXPECT_FALSE(toggle->focus_frame());
    EXPECT_EQ(toggle->last_layer(), 0u);
    EXPECT_EQ(toggle->tip_text(), "");
    EXPECT_EQ(toggle->tooltip().window(), 0u);
    if (tip_window != 0) {
      EXPECT_EQ(win::IsWindow(tip_window), 0);
    }
    // The cast gives null for the two radios, which have none of the members checked here.
    if (auto* box = dynamic_cast<CheckBox*>(toggle.get())) {
      EXPECT_FALSE(box->switch_mode());
      EXPECT_EQ(box->on_caption(), "");
      EXPECT_EQ(box->off_caption(), "");
      EXPECT_EQ(box->track_rect(), win::RECT{});
      EXPECT_EQ(box->knob_rect(), win::RECT{});
      EXPECT_EQ(box->caption_format(), 0);
      EXPECT_FALSE(box->animated());
    }
  }
}

TEST(ArcRectPathTest, TheCapsuleFillsItsRectangleOrAStripOfTheDiameter) {
  struct Case {
    std::optional<float> diameter;
    gdip::GpRectF bounds;
  };
  // Without a diameter the shape fills the 40 x 10 rectangle. With 4 it keeps the full width but
  // is 4 high, starting at the top edge.
  const Case cases[] = {{std::nullopt, {0, 0, 40, 10}}, {4.0f, {0, 0, 40, 4}}};
  for (const Case& c : cases) {
    gdip::GpPath* path = nullptr;
    gdip::GdipCreatePath(gdip::FillModeAlternate, &path);
    add_arc_rect_path(path, 0, 0, 40, 10, c.diameter);
    gdip::GpRectF b{};
    // With no matrix and no pen the bounds are those of the bare shape, so no line width is added
    // to the expected sizes.
    gdip::GdipGetPathWorldBounds(path, &b, nullptr, nullptr);
    EXPECT_NEAR(b.X, c.bounds.X, 0.01);
    EXPECT_NEAR(b.Y, c.bounds.Y, 0.01);
    EXPECT_NEAR(b.Width, c.bounds.Width, 0.01);
    EXPECT_NEAR(b.Height, c.bounds.Height, 0.01);
    gdip::GdipDeletePath(path);
  }
}

}  // namespace
}  // namespace toolkit::testing
