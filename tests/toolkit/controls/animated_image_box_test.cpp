// The animated image box: GIF frames decoded once and played with their own delays on the
// virtual clock, frames without a delay, boxes without frames, timers that stay their owner's,
// and what a long animation on a large screen costs to set.
#include "toolkit/controls/animated_image_box.h"

#include <cairo.h>
#include <dlfcn.h>
#include <gif_lib.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/gdiplus/cairo_support.h"
#include "tests/toolkit/controls/controls_fixture.h"

namespace {
// The pixels of every image surface made in this program so far.
std::atomic<std::int64_t> surface_pixels{0};
}  // namespace

// Every image surface the program makes is counted on its way to the library's own function.
extern "C" cairo_surface_t* cairo_image_surface_create(cairo_format_t format, int width, int height) {
  using Create = cairo_surface_t* (*)(cairo_format_t, int, int);
  static const auto library = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "cairo_image_surface_create"));
  surface_pixels += std::int64_t{width} * height;
  return library(format, width, height);
}

namespace toolkit::testing {
namespace {

// Opaque premultiplied pixels of the frames' colours.
constexpr std::uint32_t RED = 0xFFFF0000;
constexpr std::uint32_t GREEN = 0xFF00FF00;
constexpr std::uint32_t BLUE = 0xFF0000FF;

struct GifFrame {
  std::uint8_t colour;               // index into red, green, blue
  std::optional<int> delay;          // hundredths; none: no control block for the frame
  GifImageDesc place{0, 0, 4, 2, false, nullptr};
};

// A GIF whose frames are each one colour, on a screen of 4 x 2 unless told, written with giflib.
Bytes write_gif(const std::vector<GifFrame>& frames, int width = 4, int height = 2) {
  struct Sink {
    Bytes bytes;
    static int write(GifFileType* gif, const GifByteType* data, int length) {
      auto* self = static_cast<Sink*>(gif->UserData);
      self->bytes.insert(self->bytes.end(), data, data + length);
      return length;
    }
  } sink;
  int error = 0;
  GifFileType* gif = EGifOpen(&sink, &Sink::write, &error);
  GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  gif->SWidth = width;
  gif->SHeight = height;
  gif->SColorResolution = 8;
  gif->SBackGroundColor = 0;
  gif->SColorMap = map;
  int at = 0;
  for (const GifFrame& f : frames) {
    SavedImage* image = GifMakeSavedImage(gif, nullptr);
    image->ImageDesc = f.place;
    const auto area = static_cast<std::size_t>(f.place.Width) * static_cast<std::size_t>(f.place.Height);
    image->RasterBits = static_cast<GifByteType*>(std::malloc(area));
    std::memset(image->RasterBits, f.colour, area);
    if (f.delay) {
      GraphicsControlBlock control{};
      control.DelayTime = *f.delay;
      control.TransparentColor = NO_TRANSPARENT_COLOR;
      EGifGCBToSavedExtension(&control, gif, at);
    }
    ++at;
  }
  SavedImage* images = gif->SavedImages;
  const int count = gif->ImageCount;
  EGifSpew(gif);
  for (int i = 0; i < count; ++i) {
    std::free(images[i].RasterBits);
    GifFreeExtensions(&images[i].ExtensionBlockCount, &images[i].ExtensionBlocks);
  }
  std::free(images);
  GifFreeMapObject(map);
  return sink.bytes;
}

// A red frame for 10, a green one the file gives no delay, a blue one for 20 hundredths.
Bytes three_frames() { return write_gif({{0, 10}, {1, std::nullopt}, {2, 20}}); }

// The box's place in the window, stretched over 40 x 20.
constexpr int BOX_X = 30;
constexpr int BOX_Y = 40;

class AnimatedImageBoxTest : public ControlsTest {
 protected:
  void SetUp() override { open_window(); }

  std::int32_t make(AnimatedImageBox& box, Bytes image, int left = BOX_X) {
    return box.create(m_hwnd, {.place = {.left = left, .top = BOX_Y, .width = 40, .height = 20},
                               .image = std::move(image),
                               .draw_mode = ANIMATED_DRAW_STRETCH});
  }
  std::uint32_t shown(int left = BOX_X) { return screen_pixel(left + 20, BOX_Y + 10); }
};

TEST_F(AnimatedImageBoxTest, FramesPlayForTheirOwnDelaysOnTheClock) {
  AnimatedImageBox box;
  ASSERT_GT(make(box, three_frames()), 0);
  EXPECT_EQ(box.control_record()->control_type, CT_ANIMATED_IMAGE);
  EXPECT_EQ(box.frame_count(), 3);
  // Made again, the box keeps its index and takes the new image and mode.
  EXPECT_EQ(box.create(m_hwnd, {.image = write_gif({{2, 5}}), .draw_mode = ANIMATED_DRAW_CENTRE}), box.get_index());
  EXPECT_EQ(box.frame_count(), 1);
  EXPECT_EQ(box.draw_mode(), ANIMATED_DRAW_CENTRE);
  ASSERT_GT(make(box, three_frames()), 0);
  // Frame 1 shows from creation; nothing plays until asked.
  EXPECT_EQ(shown(), RED);
  EXPECT_TRUE(box.is_stopped());
  wait(500);
  EXPECT_EQ(shown(), RED);

  ASSERT_NE(box.play(), 0u);
  EXPECT_FALSE(box.is_stopped());
  // Frame 2 after 10 ms; it has no delay in the file, so 70 ms as a delay of 0; frame 3 for 200 ms;
  // then frame 1 for its 100 ms and around again.
  struct Step {
    int at_ms;
    std::int32_t index;
    std::uint32_t colour;
  };
  const Step steps[] = {{5, 1, RED},     {15, 2, GREEN}, {75, 2, GREEN},  {85, 3, BLUE},
                        {275, 3, BLUE},  {285, 1, RED},  {375, 1, RED},   {385, 2, GREEN}};
  int now = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at_ms);
    wait(static_cast<win::UINT>(s.at_ms - now));
    now = s.at_ms;
    EXPECT_EQ(box.play_index(), s.index);
    EXPECT_EQ(shown(), s.colour);
  }

  // A stop keeps the frame shown and forgets its timer; a resumed play goes on with the next.
  box.stop();
  EXPECT_TRUE(box.is_stopped());
  EXPECT_EQ(box.frame_timer(), 0u);
  wait(1000);
  EXPECT_EQ(shown(), GREEN);
  box.play(true);
  wait(15);
  EXPECT_EQ(shown(), BLUE);
  // A play from the start shows frame 2 first again.
  box.play();
  wait(15);
  EXPECT_EQ(shown(), GREEN);
}

TEST_F(AnimatedImageBoxTest, EveryFrameHasADelay) {
  struct Case {
    std::vector<std::uint32_t> stored;
    std::size_t frames;
    std::vector<std::int32_t> expected;
  };
  const Case cases[] = {
      {{10, 0, 20}, 3, {10, DEFAULT_FRAME_DELAY_CS, 20}},
      // Fewer stored delays than frames, or none at all: the rest as a delay of 0.
      {{10}, 3, {10, DEFAULT_FRAME_DELAY_CS, DEFAULT_FRAME_DELAY_CS}},
      {{}, 2, {DEFAULT_FRAME_DELAY_CS, DEFAULT_FRAME_DELAY_CS}},
      // More stored delays than frames: the extra ones go.
      {{5, 6, 7}, 1, {5}},
      {{}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    EXPECT_EQ(frame_delays(c.stored, c.frames), c.expected);
  }
  // Looking up a delay past the frames never reads outside them.
  AnimatedImageBox box;
  make(box, three_frames());
  EXPECT_EQ(box.delay_of(1), 10);
  EXPECT_EQ(box.delay_of(2), DEFAULT_FRAME_DELAY_CS);
  EXPECT_EQ(box.delay_of(3), 20);
  EXPECT_EQ(box.delay_of(4), DEFAULT_FRAME_DELAY_CS);
  EXPECT_EQ(box.delay_of(0), DEFAULT_FRAME_DELAY_CS);
}

TEST_F(AnimatedImageBoxTest, ImagesThatAreNoGifNeitherShowNorPlay) {
  struct Case {
    Bytes bytes;
    const char* type;
  };
  const Case cases[] = {
      {{0x89, 'P', 'N', 'G'}, "PNG"}, {{0xFF, 0xD8}, "JPG"}, {{'B', 'M'}, "BMP"},
      {{0x00, 0x00, 0x01}, "ICO"},    {{0x52, 0x49}, "52"},  {{0x0A}, "0A"},
  };
  for (const Case& c : cases) EXPECT_EQ(sniff_image_type(c.bytes), c.type);
  EXPECT_EQ(sniff_image_type(three_frames()), "GIF");

  AnimatedImageBox box;
  ASSERT_GT(box.create(m_hwnd, {.place = {.left = BOX_X, .top = BOX_Y, .width = 40, .height = 20},
                                .image = {0x89, 'P', 'N', 'G'},
                                .back_colour = 0x00FF00,
                                .second_colour = 255}),
            0);
  EXPECT_EQ(box.frame_count(), 0);
  EXPECT_EQ(shown(), GREEN);
  // No frames: playing starts nothing, and a new angle does not start it either.
  EXPECT_EQ(box.play(), 0u);
  EXPECT_TRUE(box.is_stopped());
  EXPECT_EQ(box.set_angle(30), 30.0F);
  EXPECT_TRUE(box.is_stopped());
  EXPECT_EQ(box.frame_timer(), 0u);

  // A GIF swapped for a picture that is not one while playing ends the play at the next tick.
  box.set_image(three_frames());
  ASSERT_NE(box.play(), 0u);
  box.set_image({0x89, 'P', 'N', 'G'});
  wait(20);
  EXPECT_TRUE(box.is_stopped());
  EXPECT_EQ(box.frame_timer(), 0u);
}

TEST_F(AnimatedImageBoxTest, AKilledTimerIsForgottenSoItCannotStopAnotherBox) {
  AnimatedImageBox first;
  AnimatedImageBox second;
  make(first, three_frames());
  make(second, write_gif({{2, 5}, {1, 5}}), BOX_X + 60);
  first.play();
  first.stop();
  EXPECT_EQ(first.frame_timer(), 0u);
  // The system may give the second box the id the first one had.
  second.play();
  first.stop();
  first.set_angle(first.angle());
  first.stop();
  wait(15);
  EXPECT_EQ(second.play_index(), 2);
  wait(50);
  EXPECT_EQ(second.play_index(), 1);
  EXPECT_EQ(shown(BOX_X + 60), BLUE);
  // Destroying a playing box stops its timer.
  second.fire_destroy();
  EXPECT_TRUE(second.is_stopped());
  EXPECT_EQ(second.frame_timer(), 0u);
}

// The frame timer is a thread timer, owned by no window: it ends with the box's window all the
// same, so that no tick outlives the window (nor comes to the next window's message loop).
TEST_F(AnimatedImageBoxTest, APlayingBoxsTimerEndsWithItsWindow) {
  AnimatedImageBox box;
  ASSERT_GT(make(box, three_frames()), 0);
  ASSERT_NE(box.play(), 0u);
  const win::UINT_PTR timer = box.frame_timer();
  ASSERT_NE(timer, 0u);
  win::DestroyWindow(m_hwnd);
  display::headless::pump_messages();
  EXPECT_EQ(win::KillTimer(0, timer), win::FALSE) << "the frame timer outlived the window";
}

TEST_F(AnimatedImageBoxTest, AngleIsTruncatedAndRestartsThePlay) {
  AnimatedImageBox box;
  make(box, three_frames());
  box.play();
  wait(100);
  EXPECT_EQ(box.play_index(), 3);
  EXPECT_EQ(box.set_angle(45.9F), 45.0F);
  EXPECT_EQ(box.set_angle(-10.5F), -10.0F);
  EXPECT_FALSE(box.is_stopped());
  EXPECT_EQ(box.play_index(), 1);
  wait(15);
  EXPECT_EQ(box.play_index(), 2);
}

TEST_F(AnimatedImageBoxTest, DrawingModesPlaceTheFrame) {
  // A 4 x 2 frame in a 40 x 20 box: stretched it fills the box, centred it sits at (18, 9), and
  // otherwise in the top-left corner.
  struct Case {
    std::int32_t mode;
    int inside_x, inside_y, outside_x, outside_y;
  };
  const Case cases[] = {
      {ANIMATED_DRAW_STRETCH, 30, 14, -1, -1},
      {ANIMATED_DRAW_CENTRE, 19, 9, 10, 5},
      {ANIMATED_DRAW_TOP_LEFT, 1, 1, 10, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    AnimatedImageBox box;
    box.create(m_hwnd, {.place = {.left = BOX_X, .top = BOX_Y, .width = 40, .height = 20},
                        .image = three_frames(),
                        .draw_mode = c.mode});
    EXPECT_EQ(layer_pixel(box, c.inside_x, c.inside_y), RED);
    if (c.outside_x >= 0) {
      EXPECT_EQ(layer_pixel(box, c.outside_x, c.outside_y), 0u);
    }
    box.destroy();
  }
}

// One-pixel frames in a row along the top of a 4096 x 2048 screen, each shown for a hundredth:
// frame i adds pixel (i, 0) in red, green or blue in turn. Setting such an animation costs what
// one picture of the screen costs, however many frames it has: well inside the decoders' budget,
// and no more for many frames than for two.
TEST_F(AnimatedImageBoxTest, ALongAnimationOnALargeScreenCostsOnePictureToSet) {
  auto one_pixel_frames = [](int count) {
    std::vector<GifFrame> frames;
    for (int i = 0; i < count; ++i) {
      frames.push_back({static_cast<std::uint8_t>(i % 3), 1, {i, 0, 1, 1, false, nullptr}});
    }
    return write_gif(frames, 4096, 2048);
  };
  std::int64_t cost_of_two = 0;
  for (int count : {2, 12}) {
    SCOPED_TRACE(count);
    const Bytes gif = one_pixel_frames(count);
    AnimatedImageBox box;
    const std::int64_t before = surface_pixels;
    ASSERT_GT(box.create(m_hwnd, {.place = {.left = BOX_X, .top = BOX_Y, .width = 40, .height = 20}, .image = gif}), 0);
    const std::int64_t cost = surface_pixels - before;
    EXPECT_GE(cost, std::int64_t{4096} * 2048);  // the screen is made at least once, for frame 1
    EXPECT_LE(cost, gdip::detail::kMaxImagePixels);
    if (count == 2) cost_of_two = cost;
    EXPECT_LE(cost, cost_of_two);

    // Every frame is there with its delay, and each shows the pixels so far.
    EXPECT_EQ(box.frame_count(), count);
    EXPECT_EQ(box.delay_of(count), 1);
    EXPECT_EQ(layer_pixel(box, 0, 0), RED);
    EXPECT_EQ(layer_pixel(box, 1, 0), 0u);
    box.play();
    wait(15);
    EXPECT_EQ(box.play_index(), 2);
    EXPECT_EQ(layer_pixel(box, 0, 0), RED);
    EXPECT_EQ(layer_pixel(box, 1, 0), GREEN);
    EXPECT_EQ(layer_pixel(box, 2, 0), 0u);
    if (count > 2) {
      wait(10);
      EXPECT_EQ(box.play_index(), 3);
      EXPECT_EQ(layer_pixel(box, 2, 0), BLUE);
    }
    box.destroy();
  }
}

}  // namespace
}  // namespace toolkit::testing
