#include "platform/display/gtk/gtk_desktop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "tests/platform/display/gtk/x_screen.h"

namespace display {
namespace {

using namespace velmora_test;

class GtkDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(start_gtk(), ""); }
};

const std::string kChineseUtf8 = reinterpret_cast<const char*>(u8"频谱 Spectrum 关闭");
const std::string kChineseAnsi = "频谱 Spectrum 关闭";
const std::string kForeignUtf8 = reinterpret_cast<const char*>(u8"录音设备 from another client");
const std::string kForeignAnsi = "录音设备 from another client";

// Another X client asks for the clipboard as UTF-8 while our side serves it.
TEST_F(GtkDesktopTest, ClipboardTextReachesOtherClientsAsUtf8) {
  ASSERT_TRUE(set_clipboard_text(kChineseAnsi));
  OtherClient client;
  ASSERT_NE(client.display, nullptr);
  EXPECT_EQ(client.read_clipboard().value_or("(none)"), kChineseUtf8);
}

// Another X client owns the clipboard and serves UTF-8; we read it as ANSI.
TEST_F(GtkDesktopTest, ClipboardTextFromOtherClientsArrivesInTheAnsiCodePage) {
  ASSERT_TRUE(set_clipboard_text("ours"));
  OtherClient client;
  ASSERT_NE(client.display, nullptr);
  Display* other = client.display;
  Window owner = client.window;
  Atom clipboard = client.clipboard, utf8 = client.utf8;
  Atom targets = XInternAtom(other, "TARGETS", False);
  XSetSelectionOwner(other, clipboard, owner, CurrentTime);
  XSync(other, False);
  ASSERT_EQ(XGetSelectionOwner(other, clipboard), owner);
  std::atomic<bool> stop{false};
  std::thread server([&] {
    while (!stop) {
      while (XPending(other)) {
        XEvent event;
        XNextEvent(other, &event);
        if (event.type != SelectionRequest) continue;
        XSelectionRequestEvent& request = event.xselectionrequest;
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        reply.property = request.property;
        if (request.target == targets) {
          Atom offered[] = {targets, utf8};
          XChangeProperty(other, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                          reinterpret_cast<unsigned char*>(offered), 2);
        } else if (request.target == utf8) {
          XChangeProperty(other, request.requestor, request.property, utf8, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(kForeignUtf8.data()),
                          static_cast<int>(kForeignUtf8.size()));
        } else {
          reply.property = 0;
        }
        XSendEvent(other, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
        XFlush(other);
      }
      g_usleep(1000);
    }
  });
  std::optional<std::string> text = clipboard_text();
  stop = true;
  server.join();
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, kForeignAnsi);
}

TEST_F(GtkDesktopTest, ClipboardTextRoundTripsInProcess) {
  ASSERT_TRUE(set_clipboard_text(kChineseAnsi));
  EXPECT_EQ(clipboard_text().value_or("(none)"), kChineseAnsi);
}

TEST(GtkDesktopFiles, LocalPathsComeFromAUriListAndOthersAreLeftOut) {
  const char* uris[] = {"file:///tmp/a%20b.wav", "https://example.invalid/x", "file:///home/u/%E9%A2%91%E8%B0%B1.txt",
                        nullptr};
  std::vector<std::string> expected = {"/tmp/a b.wav", reinterpret_cast<const char*>(u8"/home/u/频谱.txt")};
  EXPECT_EQ(paths_from_uris(uris), expected);
  EXPECT_TRUE(paths_from_uris(nullptr).empty());
}

void take_uris(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* data, guint, guint, gpointer out) {
  gchar** uris = gtk_selection_data_get_uris(data);
  *static_cast<std::vector<std::string>*>(out) = paths_from_uris(uris);
  g_strfreev(uris);
}

// A real drag and drop over X (XDND) from a GTK drag source, driven by XTest.
TEST_F(GtkDesktopTest, FilesDraggedOntoAnAcceptingWindowArriveAsPaths) {
  GtkWidget* target = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(target), FALSE);
  gtk_window_move(GTK_WINDOW(target), 300, 20);
  gtk_window_set_default_size(GTK_WINDOW(target), 120, 120);
  accept_dropped_files(target, true);
  std::vector<std::string> dropped;
  g_signal_connect(target, "drag-data-received", G_CALLBACK(take_uris), &dropped);
  gtk_widget_show(target);
  ASSERT_TRUE(pump_until([&] { return gtk_widget_get_mapped(target); }));
  const char* uris[] = {"file:///tmp/dropped%20one.wav", "file:///tmp/two.txt", nullptr};
  drag_uris(50, 50, 360, 60, uris);
  EXPECT_TRUE(pump_until([&] { return !dropped.empty(); }, 5000));
  EXPECT_EQ(dropped, (std::vector<std::string>{"/tmp/dropped one.wav", "/tmp/two.txt"}));
  gtk_widget_destroy(target);
}

TEST(GtkDesktopLinks, OnlyHttpAndHttpsLinksWithoutBlanksOpen) {
  struct Case {
    const char* url;
    bool openable;
  } cases[] = {
      {"http://example.invalid/", true},     {"HTTPS://example.invalid/a?b=c", true},
      {"file:///etc/passwd", false},          {"javascript:alert(1)", false},
      {"http://", false},                     {"https://a.invalid/ --flag", false},
      {"https://a.invalid/\nx", false},       {"", false},
      {"-https://a.invalid/", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_openable_link(c.url), c.openable) << c.url;
  EXPECT_FALSE(open_link("file:///bin/sh"));
}

TEST(GtkDesktopFilters, PairsOfNameAndPatternsEndAtTheEmptyPiece) {
  const char pieces[] = "音频 (*.wav;*.mp3)\0*.wav;*.mp3\0All\0*.*\0\0";
  std::vector<FileFilter> filters = parse_file_filter(pieces);
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0].name, "音频 (*.wav;*.mp3)");
  EXPECT_EQ(filters[0].patterns, (std::vector<std::string>{"*.wav", "*.mp3"}));
  EXPECT_EQ(filters[1].patterns, (std::vector<std::string>{"*.*"}));
  EXPECT_TRUE(parse_file_filter("\0").empty());
  EXPECT_TRUE(parse_file_filter(nullptr).empty());
  // A name with no patterns after it is dropped.
  EXPECT_TRUE(parse_file_filter("Name\0\0").empty());
}

TEST(GtkDesktopCursors, StandardIdsNameTheThemeCursors) {
  struct Case {
    int id;
    const char* name;
  } cases[] = {
      {32512, "default"}, {32513, "text"},     {3, "text"},         {32649, "pointer"},
      {12, "pointer"},    {32644, "ew-resize"}, {9, "ew-resize"},   {32514, "wait"},
      {32646, "move"},    {0, "default"},       {-1, "default"},    {40000, "default"},
  };
  for (const Case& c : cases) EXPECT_STREQ(standard_cursor_name(c.id), c.name) << c.id;
}

TEST_F(GtkDesktopTest, CursorsComeFromIdsAndFromPixels) {
  for (int id : {32512, 32513, 32649, 3, 12, 999}) {
    GdkCursor* cursor = standard_cursor(id);
    EXPECT_NE(cursor, nullptr) << id;
    if (cursor) g_object_unref(cursor);
  }
  win::detail::OwnedImage image(20, 23);
  image.at(0, 0) = 0xFF000000u;
  GdkCursor* cursor = cursor_from_image(image, POINT{0, 0});
  EXPECT_NE(cursor, nullptr);
  if (cursor) g_object_unref(cursor);
  EXPECT_EQ(cursor_from_image(win::detail::OwnedImage(), POINT{}), nullptr);
}

}  // namespace
}  // namespace display
