// The recording library's device numbers over an input whose listing changes between looks: a
// device keeps its number whatever order the input lists it in, one that goes stays there not
// enabled, and one that is new comes last.
#include "platform/audio/record_library.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace bass {
namespace {

// An input whose devices the test sets; none of them opens.
class ListedInput : public AudioBackend {
 public:
  std::vector<DeviceDescription> devices() override { return listed; }
  std::unique_ptr<CaptureStream> open(const std::string&) override { return nullptr; }

  std::vector<DeviceDescription> listed;
};

DeviceDescription device(const std::string& id, bool is_default = false) { return {id, "Name of " + id, is_default}; }

// A device as the list shows it: its id, and whether it is enabled.
struct Shown {
  std::string id;
  bool enabled = true;
  bool operator==(const Shown&) const = default;
};
void PrintTo(const Shown& shown, std::ostream* out) { *out << shown.id << (shown.enabled ? "" : " (gone)"); }

// The whole list, from device 0, as a settings window reads it.
std::vector<Shown> listing(RecordLibrary& library) {
  std::vector<Shown> shown;
  BASS_DEVICEINFO info;
  while (library.device_info(static_cast<DWORD>(shown.size()), &info)) {
    EXPECT_EQ(std::string(info.name), "Name of " + std::string(info.driver));
    shown.push_back({info.driver, (info.flags & BASS_DEVICE_ENABLED) != 0});
  }
  return shown;
}

TEST(RecordLibraryNumbers, ADeviceKeepsItsNumberWhateverOrderTheInputListsItIn) {
  struct Step {
    const char* what;
    std::vector<DeviceDescription> listed;
    std::vector<Shown> shown;
  };
  const Step steps[] = {
      {"the first listing numbers the devices in its order", {device("a"), device("b")}, {{"a"}, {"b"}}},
      {"a device that goes stays, not enabled", {device("b")}, {{"a", false}, {"b"}}},
      {"it comes back behind another: its number again", {device("b"), device("a")}, {{"a"}, {"b"}}},
      {"a new device comes last", {device("c"), device("b"), device("a")}, {{"a"}, {"b"}, {"c"}}},
      {"no devices at all: every one stays, not enabled", {}, {{"a", false}, {"b", false}, {"c", false}}},
  };
  auto input = std::make_shared<ListedInput>();
  RecordLibrary library(input);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    input->listed = step.listed;
    EXPECT_EQ(listing(library), step.shown);
  }
}

// The device initialised (as the program's recording holds it) is the one that carries the flag
// at its number after it went and came back behind another; a device that is gone cannot be
// initialised, and the default device is the default one among those there.
TEST(RecordLibraryNumbers, TheInitialisedDeviceIsFlaggedAtItsNumberAfterTheOrderChanges) {
  auto input = std::make_shared<ListedInput>();
  input->listed = {device("a"), device("b", true)};
  RecordLibrary library(input);
  ASSERT_TRUE(library.init(0));
  input->listed = {device("b", true)};
  EXPECT_EQ(listing(library), (std::vector<Shown>{{"a", false}, {"b"}}));
  input->listed = {device("b", true), device("a")};
  BASS_DEVICEINFO info;
  ASSERT_TRUE(library.device_info(0, &info));
  EXPECT_STREQ(info.driver, "a");
  EXPECT_EQ(info.flags, BASS_DEVICE_ENABLED | BASS_DEVICE_INIT);
  ASSERT_TRUE(library.device_info(1, &info));
  EXPECT_EQ(info.flags, BASS_DEVICE_ENABLED | BASS_DEVICE_DEFAULT);

  input->listed = {device("a", true)};
  EXPECT_FALSE(library.init(1)) << "b is gone";
  EXPECT_FALSE(library.init(-1)) << "the default device, a, is initialised already";
  input->listed = {device("b", true)};
  EXPECT_TRUE(library.init(-1));
  ASSERT_TRUE(library.device_info(1, &info));
  EXPECT_EQ(info.flags, BASS_DEVICE_ENABLED | BASS_DEVICE_DEFAULT | BASS_DEVICE_INIT);
  library.shut_down();
}

}  // namespace
}  // namespace bass
