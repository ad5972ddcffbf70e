// The program started as a user starts it on an X display (the private Xvfb of the tests), through
// the GTK back end, recording a tone at one FFT bin from a WAV file: one second after its spectrum
// starts, the X screen read back shows that bin's bar far above the others.
#include <cstdlib>

#include "tests/app/end_to_end/end_to_end_support.h"

namespace app::end_to_end {
namespace {

TEST(ProgramEndToEndOnX, AToneAtOneBinStandsOutOnTheXScreenAfterOneSecond) {
  if (const char* error = std::getenv("VELMORA_XVFB_ERROR")) FAIL() << error;
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') FAIL() << "DISPLAY is not set: run the tests through scripts/with-test-servers";
  TempDir dir;
  const std::string tone = dir / "tone.wav";
  const std::string screenshot = dir / "screen.png";
  ASSERT_TRUE(write_bin_tone(tone, kToneBin, kToneAmplitude, 2.0));

  // (The test X server has no accessibility bus for GTK to look for.)
  const ProgramRun run = run_one_second(
      dir, screenshot, {{"VELMORA_DISPLAY", "gtk"}, {"NO_AT_BRIDGE", "1"}, {"VELMORA_AUDIO", "file:" + tone}});

  ASSERT_NE(run.err.find("display back end: gtk"), std::string::npos) << run.err;
  expect_tone_bar_stands_out(run, screenshot, bar_of_bin(kToneBin));
}

}  // namespace
}  // namespace app::end_to_end
