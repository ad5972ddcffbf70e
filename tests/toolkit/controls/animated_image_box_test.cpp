// The animated image box: GIF frames split once and played with their own delays on the virtual
// clock, frames without a delay, boxes without frames, and timers that stay their owner's.
#include "toolkit/controls/animated_image_box.h"

#include <gif_lib.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "tests/toolkit/controls/controls_fixture.h"

namespace toolkit::testing {
namespace {

// Opaque premultiplied pixels of the frames' colours.
constexpr std::uint32_t RED = 0xFFFF0000;
constexpr std::uint32_t GREEN = 0xFF00FF00;
constexpr std::uint32_t BLUE = 0xFF0000FF;

struct GifFrame {
  std::uint8_t colour;               // index into red, green, blue
  std::optional<int> delay;          // hundredths; none: no control block for the frame
};

// A 4 x 2 GIF whose frames are each one colour, written with giflib.
Bytes write_gif(std::initializer_list<GifFrame> frames) {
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
  gif->SWidth = 4;
  gif->SHeight = 2;
  gif->SColorResolution = 8;
  gif->SBackGroundColor = 0;
  gif->SColorMap = map;
  int at = 0;
  for (const GifFrame& f : frames) {
    SavedImage* image = GifMakeSavedImage(gif, nullptr);
    image->ImageDesc = {0, 0, 4, 2, false, nullptr};
    image->RasterBits = static_cast<GifByteType*>(std::malloc(8));
    std::memset(image->RasterBits, f.colour, 8);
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

}  // namespace
}  // namespace toolkit::testing
