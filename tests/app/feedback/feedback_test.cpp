// The feedback window on the virtual desktop against a local HTTP server: the hints and the
// refusals before anything is sent, the form as the service receives it (every value
// form-encoded, so an "&" or "=" typed into a field stays in its field), the reply read as JSON
// data, a failure shown in the window, the acknowledgement that closes the window a moment later,
// and a reply that comes after the window was closed and opened again, which leaves the new window
// alone.
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/program/app_state.h"
#include "app/program/feedback_sender.h"
#include "app/program/feedback_window.h"
#include "app/program/secondary_windows.h"
#include "platform/display/headless/headless.h"
#include "support/text_encoding.h"
#include "tests/app/support/desktop_program_fixture.h"
#include "tests/platform/net/test_http_server.h"
#include "toolkit/core/fonts.h"

namespace app {
namespace {

namespace headless = display::headless;

constexpr int kLeft = (1920 - FEEDBACK_WIDTH) / 2;
constexpr int kTop = (1040 - FEEDBACK_HEIGHT) / 2;
constexpr long long kReplyWaitMs = 10000;

class FeedbackTest : public testing::DesktopProgramTest {
 protected:
  FeedbackTest() {
    program().constants.ui_font_name = toolkit::default_face();
    program().remote.feedback_page_link = "https://www.maker.example/a/help_123.html";
    m_server.on("POST", std::string(FEEDBACK_PATH), [this](const TestRequest& request, TestResponse& response) {
      const std::lock_guard<std::mutex> hold(m_lock);
      m_requests.push_back(request);
      response = m_reply;
    });
    m_server.start();
    program().constants.home_page_host = m_server.url("/");
  }

  FeedbackWindow& feedback() { return program().feedback; }

  void reply_with(int status, const std::string& body_utf8, int delay_ms = 0) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_reply = {};
    m_reply.status = status;
    m_reply.body = body_utf8;
    m_reply.content_type = "application/json";
    m_reply.delay_ms = delay_ms;
  }
  std::vector<TestRequest> requests() {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_requests;
  }

  void press(int x, int y) {
    headless::inject_mouse_button({kLeft + x, kTop + y}, display::input::Button::Left, true);
    headless::pump_messages();
    headless::inject_mouse_button({kLeft + x, kTop + y}, display::input::Button::Left, false);
    headless::pump_messages();
  }
  void type(const std::u32string& text) {
    for (const char32_t ch : text) {
      headless::inject_character(ch);
      headless::pump_messages();
    }
  }
  void press_content() { press(40 + 150, 70 + 95); }
  void press_contact() { press(40 + 150, 303 + 17); }
  void press_submit() { press(200 + 70, 370 + 20); }
  void fill_in(const std::u32string& content, const std::u32string& contact) {
    press_content();
    type(content);
    press_contact();
    type(contact);
  }

  // Handles window messages until the status line leaves `text` (or a while has passed).
  std::string status_after(const std::string& text) {
    const long long start = steady_ms();
    while (feedback().status.text() == text && steady_ms() - start < kReplyWaitMs) {
      headless::pump_messages();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return feedback().status.text();
  }

  LocalHttpServer m_server;
  std::mutex m_lock;
  TestResponse m_reply;
  std::vector<TestRequest> m_requests;
};

TEST_F(FeedbackTest, NothingIsSentWhileAHintIsStillThere) {
  struct Case {
    const char* name;
    bool touch_content;
    std::string status;
  };
  const Case cases[] = {
      {"both hints", false, "请输入你的内容"},
      {"content focused and left empty, contact hint", true, "请输入你QQ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build_feedback_window();
    ASSERT_NE(feedback().window.hwnd(), 0U);
    EXPECT_EQ(feedback().status.text(), "准备就绪");
    EXPECT_EQ(feedback().contact.text(), "联系方式QQ");
    if (c.touch_content) {
      press_content();
      EXPECT_EQ(feedback().content.text(), "") << "the hint goes with the focus";
    }
    press_submit();
    EXPECT_EQ(feedback().status.text(), c.status);
    press(352 + 10, 13 + 10);
    headless::run_for(500);
  }
  EXPECT_TRUE(requests().empty());
}

TEST_F(FeedbackTest, EveryValueIsFormEncodedSoAnAmpersandCannotAddAField) {
  reply_with(200, R"({"data":"ok"})");
  build_feedback_window();
  press_content();
  type(U"a&pid=9 ");
  headless::inject_composition("\xE4\xB8\xAD");  // 中, through the input method
  headless::pump_messages();
  press_contact();
  type(U"12ab&3");
  EXPECT_EQ(feedback().contact.text(), "123") << "the contact takes digits only";
  press_submit();
  ASSERT_EQ(status_after("准备就绪"), "ok");

  const std::vector<TestRequest> sent = requests();
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(sent[0].body, "dopost=send&aid=123&pid=0&content=a%26pid%3D9%20%E4%B8%AD&email=123");
  EXPECT_EQ(sent[0].header("Content-Type").rfind("application/x-www-form-urlencoded", 0), 0U);
  EXPECT_EQ(sent[0].params.size(), 5U);
  EXPECT_EQ(sent[0].params.at("pid"), "0");
  EXPECT_EQ(sent[0].params.at("content"), "a&pid=9 \xE4\xB8\xAD");
}

TEST_F(FeedbackTest, AContentClearedByTheFocusIsSentEmpty) {
  reply_with(200, R"({"data":"ok"})");
  build_feedback_window();
  fill_in(U"", U"42");
  press_submit();
  ASSERT_EQ(status_after("准备就绪"), "ok");
  ASSERT_EQ(requests().size(), 1U);
  EXPECT_EQ(requests()[0].body, "dopost=send&aid=123&pid=0&content=&email=42");
}

TEST_F(FeedbackTest, TheArticleIdIsEncodedToo) {
  program().remote.feedback_page_link = "https://www.maker.example/a/help_1&pid=7.html";
  reply_with(200, R"({"data":"ok"})");
  build_feedback_window();
  fill_in(U"x", U"1");
  press_submit();
  ASSERT_EQ(status_after("准备就绪"), "ok");
  ASSERT_EQ(requests().size(), 1U);
  EXPECT_EQ(requests()[0].params.at("aid"), "1&pid=7");
  EXPECT_EQ(requests()[0].params.at("pid"), "0");
}

TEST_F(FeedbackTest, TheReplyIsReadAsDataAndAFailureIsShownInTheWindow) {
  struct Case {
    const char* name;
    int status;
    std::string body;  // UTF-8
    std::string shown;
  };
  const Case cases[] = {
      {"the service's message", 200, support::gbk_to_utf8(R"({"data":"评论太短"})"), "评论太短"},
      {"a script is text, never run", 200, R"json({"data":"(function(){return 1})()"})json", "(function(){return 1})()"},
      {"not JSON: the reply as it stands", 200, "plain words", "plain words"},
      {"a server error", 500, R"({"data":"ok"})", "发送失败，请稍后再试"},
      {"JSON without a message", 200, R"({"code":1})", "发送失败，请稍后再试"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reply_with(c.status, c.body);
    build_feedback_window();
    fill_in(U"x", U"1");
    press_submit();
    EXPECT_EQ(status_after("准备就绪"), c.shown);
    headless::run_for(2000);
    EXPECT_NE(win::IsWindow(feedback().window.hwnd()), 0) << "the window stays open";
    press(352 + 10, 13 + 10);
    headless::run_for(500);
  }
}

TEST_F(FeedbackTest, NoServiceIsAFailureShownInTheWindow) {
  program().constants.home_page_host = "http://127.0.0.1:" + std::to_string(unused_port());
  build_feedback_window();
  fill_in(U"x", U"1");
  press_submit();
  EXPECT_EQ(status_after("准备就绪"), "发送失败，请稍后再试");
}

TEST_F(FeedbackTest, SendingLeavesTheWindowResponsive) {
  reply_with(200, R"({"data":"ok"})", 1500);
  build_feedback_window();
  fill_in(U"x", U"1");
  const long long start = steady_ms();
  press_submit();
  EXPECT_LT(steady_ms() - start, 1000) << "the press returns while the service takes its time";
  press_content();
  type(U"y");
  EXPECT_EQ(feedback().content.text(), "xy");
  EXPECT_EQ(status_after("准备就绪"), "ok");
}

TEST_F(FeedbackTest, TheAcknowledgementClosesTheWindowAMomentLater) {
  reply_with(200, support::gbk_to_utf8(R"({"data":"成功发表评论，但需审核后才会显示!"})"));
  build_feedback_window();
  const win::HWND hwnd = feedback().window.hwnd();
  fill_in(U"x", U"1");
  press_submit();
  EXPECT_EQ(status_after("准备就绪"), "留言成功，等待处理");
  headless::run_for(1400);
  EXPECT_NE(win::IsWindow(hwnd), 0);
  headless::run_for(200);
  EXPECT_EQ(win::IsWindow(hwnd), 0);
}

TEST_F(FeedbackTest, AnAcknowledgementForAnEarlierWindowLeavesTheWindowOpenedSince) {
  reply_with(200, support::gbk_to_utf8(R"({"data":"成功发表评论，但需审核后才会显示!"})"), 300);
  build_feedback_window();
  fill_in(U"x", U"1");
  press_submit();
  press(352 + 10, 13 + 10);
  headless::run_for(500);
  build_feedback_window();
  const win::HWND again = feedback().window.hwnd();

  // The earlier send's reply comes now, while the new window is open.
  const long long start = steady_ms();
  while (requests().empty() && steady_ms() - start < kReplyWaitMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  headless::pump_messages();
  EXPECT_EQ(feedback().status.text(), "准备就绪");

  // The new window's own send is answered with a message: it alone is shown, and the window stays.
  reply_with(200, R"({"data":"ok"})");
  fill_in(U"x", U"1");
  press_submit();
  EXPECT_EQ(status_after("准备就绪"), "ok");
  headless::run_for(3000);
  EXPECT_NE(win::IsWindow(again), 0);
  EXPECT_EQ(feedback().status.text(), "ok");
}

TEST(FeedbackForm, UrlEncoding) {
  struct Case {
    const char* text;
    bool keep_unreserved;
    bool utf8;
    const char* encoded;
  };
  const Case cases[] = {
      {"abc", true, true, "abc"},
      {"a b", true, true, "a%20b"},
      {"中", true, true, "%E4%B8%AD"},
      {"中", true, false, "%D6%D0"},
      {"-._~/+", true, true, "-.%5F%7E%2F%2B"},
      {"Az09", false, true, "%41%7A%30%39"},
      {"", true, true, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(url_encode_form_value(c.text, c.keep_unreserved, c.utf8), c.encoded) << c.text;
  }
}

TEST(FeedbackForm, ArticleIdAndAddress) {
  EXPECT_EQ(feedback_article_id("https://x.example/a/b_123.html"), "123");
  EXPECT_EQ(feedback_article_id("https://x.example/a/b123.html"), "");
  EXPECT_EQ(feedback_article_id("https://x.example/a/b_123.htm"), "");
  EXPECT_EQ(feedback_address("www.maker.example"), "http://www.maker.example/plus/comment_ajax.php");
  EXPECT_EQ(feedback_address("https://maker.example/"), "https://maker.example/plus/comment_ajax.php");
  EXPECT_EQ(feedback_address(""), "");
}

}  // namespace
}  // namespace app
