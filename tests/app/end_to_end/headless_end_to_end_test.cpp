// The program started as a user starts it, on the virtual desktop, recording a tone at one FFT bin
// from a WAV file: one second after its spectrum starts, its screenshot shows that bin's bar far
// above the others, in the window centred in the work area.
#include "tests/app/end_to_end/end_to_end_support.h"

namespace app::end_to_end {
namespace {

TEST(ProgramEndToEnd, AToneAtOneBinStandsOutOnTheVirtualDesktopAfterOneSecond) {
  TempDir dir;
  const std::string tone = dir / "tone.wav";
  const std::string screenshot = dir / "screen.png";
  ASSERT_TRUE(write_bin_tone(tone, kToneBin, kToneAmplitude, 2.0));

  const ProgramRun run =
      run_one_second(dir, screenshot, {{"VELMORA_DISPLAY", "headless"}, {"VELMORA_AUDIO", "file:" + tone}});

  expect_tone_bar_stands_out(run, screenshot, bar_of_bin(kToneBin));
  // The virtual desktop's work area is 1920 x 1040: the window is centred in it.
  const std::optional<Screenshot> shot = read_png(screenshot);
  ASSERT_TRUE(shot.has_value());
  EXPECT_EQ(find_bars(*shot).first_left, (1920 - kWindowWidth) / 2 + kBarsLeft + kBarGap);
}

}  // namespace
}  // namespace app::end_to_end
