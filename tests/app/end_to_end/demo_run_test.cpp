// The demo that scripts/run shows where no X display answers (scripts/lib/demo.sh, run here on the
// built program): options the program refuses end it in the program's own words, with no word of
// a demo and no demo sound made; good options run the demo, which says so.
#include <filesystem>

#include "tests/app/end_to_end/end_to_end_support.h"

namespace app::end_to_end {
namespace {

// The demo's script, beside the test X servers' arguments in the scripts' own folder.
std::string demo_script() { return (std::filesystem::path(kXvfbArgumentsPath).parent_path() / "demo.sh").string(); }

constexpr const char* kDemoWords = "run: no display:";

// run_demo of the script with `options`; the "sound tool" touches the file it is given, so that
// the demo sound's file tells whether it was made.
ProgramRun run_demo(const TempDir& dir, const std::vector<std::string>& options,
                    const std::map<std::string, std::string>& environment) {
  const std::vector<std::string> command = {
      "bash", "-c", "source \"$1\"; shift; run_demo \"$@\"", "bash", demo_script(), kProgramPath, dir / "demo", "touch"};
  ChildProgram child(options, environment, dir, command);
  // Long enough for a sanitizer build on a loaded machine.
  return child.wait(std::chrono::seconds(240));
}

struct RefusedCase {
  std::vector<std::string> options;
  const char* said;  // by the program
};

TEST(DemoRun, OptionsTheProgramRefusesEndItWithNoWordOfADemo) {
  const RefusedCase cases[] = {
      {{"--colour"}, "unknown argument: --colour"},
      {{"--run-for", "0"}, "--run-for takes a number of seconds above 0"},
      {{"--run-for"}, "--run-for needs a value"},
      {{"--screenshot"}, "--screenshot needs a value"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.options.front());
    TempDir dir;
    const ProgramRun run = run_demo(dir, c.options, {{"VELMORA_AUDIO", ""}});
    ASSERT_TRUE(run.finished) << run.err;
    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(kDemoWords), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "demo/demo-sound.wav")) << "the demo sound was made";
  }
}

TEST(DemoRun, GoodOptionsRunTheDemoWhichSaysSo) {
  TempDir dir;
  const std::string tone = dir / "tone.wav";
  ASSERT_TRUE(write_bin_tone(tone, kToneBin, kToneAmplitude, 2.0));
  const ProgramRun run = run_demo(dir, {"--run-for", "1"}, {{"VELMORA_AUDIO", "file:" + tone}});
  ASSERT_TRUE(run.finished) << run.err;
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find(kDemoWords), std::string::npos) << run.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "demo/velmora-screenshot.png")) << run.err;
}

}  // namespace
}  // namespace app::end_to_end
