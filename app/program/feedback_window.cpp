/*
 * Shows the feedback form and sends it without blocking the user interface. build makes the window
 * and its controls and binds their handlers; submit copies the texts into a SendJob and starts a
 * worker, which posts the form, puts the reply into the shared ReplyBox and posts
 * WM_FEEDBACK_REPLY. The window's thread then collects the replies in take_replies and shows them
 * with show_reply. The box is used under its lock by both threads, and the opening number ties a
 * reply to the window that asked for it.
 */
#include "app/program/feedback_window.h"

#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/program/dialog_parts.h"
#include "app/program/feedback_sender.h"
#include "app/program/program_values.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "support/invoke.h"
#include "support/threads.h"
#include "toolkit/core/fonts.h"
#include "toolkit/window/window_commands.h"

namespace app {

// Held by shared_ptr from the FeedbackWindow and from each job on its way, so a worker that
// finishes after the object has gone still has a box to write to.
struct FeedbackWindow::ReplyBox {
  struct Reply {
    std::uint64_t opening = 0;
    FeedbackReply reply;
  };
  std::mutex lock;
  std::vector<Reply> replies;
};

namespace {

// Tells the window that sent a form that its reply box holds a reply.
constexpr win::UINT WM_FEEDBACK_REPLY = 0x8000 + 0x31;
constexpr win::UINT_PTR TIMER_CLOSE = 1;

constexpr std::int32_t BACKGROUND_COLOUR = DARK_BACKGROUND;
constexpr std::int32_t TEXT_COLOUR = 0x808080;
constexpr std::int32_t TEXT_SIZE = 14;
constexpr std::int32_t STATUS_SIZE = 12;
constexpr std::int32_t BOLD = 1;
constexpr std::int32_t STRIP_COLOUR = 0;
constexpr std::int32_t STRIP_ALPHA = 55;
constexpr std::int32_t SELECTION_ALPHA = 150;
constexpr std::int32_t CARET_ALPHA = 255;
constexpr std::int32_t CONTACT_INPUT_MODE = static_cast<std::int32_t>(toolkit::TextInputMode::Digits);
constexpr std::string_view TITLE_TEXT = "问题反馈";
constexpr std::string_view SUBMIT_CAPTION = "提交留言";

// One form on its way: copies of everything the worker needs, and where its reply goes.
struct SendJob {
  std::shared_ptr<FeedbackWindow::ReplyBox> box;
  std::uint64_t opening = 0;
  win::HWND window = 0;
  std::string address;
  std::string body;
};

}  // namespace

FeedbackWindow::FeedbackWindow(const ProgramConstants& constants, const RemoteConfig& remote,
                               const toolkit::SkinWindow& owner)
    : m_constants(constants), m_remote(remote), m_owner(owner), m_replies(std::make_shared<ReplyBox>()) {}

// A worker may still be running here; it holds its job and the box, not this object, so nothing
// has to wait for it.
FeedbackWindow::~FeedbackWindow() { destroy_remaining_window(window); }

void FeedbackWindow::build() {
  const std::string& face = m_constants.ui_font_name;
  switch (open_dialog(window,
                      {.owner = m_owner.hwnd(),
                       .width = FEEDBACK_WIDTH,
                       .height = FEEDBACK_HEIGHT,
                       .caption = std::string(FEEDBACK_CAPTION),
                       .background_colour = BACKGROUND_COLOUR,
                       .visible = 1,
                       .layered = 1,
                       .text_colour = TEXT_COLOUR,
                       .text_size = TEXT_SIZE},
                      face)) {
    case DialogOpening::WasOpen:
      // The controls and the text typed so far stay as they are, and the opening number does not
      // change, so a reply on its way is still shown.
      raise_dialog(window);
      return;
    case DialogOpening::Failed:
      return;
    case DialogOpening::Made:
      break;
  }
  const win::HWND hwnd = window.hwnd();
  // Counted up only for a newly made window, before a form can be sent from it: a reply to opening
  // 1 that arrives during opening 2 no longer matches.
  ++m_opening;

  const auto theme = static_cast<std::int32_t>(m_constants.theme_color);
  const auto light = static_cast<std::int32_t>(m_constants.light_color);
  status.create(hwnd, {.place = {.left = 40, .top = 370, .width = 150, .height = 40},
                       .caption = std::string(FEEDBACK_READY),
                       .layout = {.ellipsis = true}});
  title_strip.create(hwnd, {.place = {.left = 0, .top = 0, .width = FEEDBACK_WIDTH, .height = 40},
                            .back_colour = STRIP_COLOUR,
                            .background_alpha = STRIP_ALPHA});
  title.create(hwnd, {.place = {.left = 15, .top = 0, .width = 80, .height = 40}, .caption = std::string(TITLE_TEXT)});
  const toolkit::TextEdit::CreateOptions edit{.back_colour = BACKGROUND_COLOUR,
                                              .background_alpha = 255,
                                              .settings = {.selection_colour = theme,
                                                           .selection_alpha = SELECTION_ALPHA,
                                                           .caret_colour = theme,
                                                           .caret_alpha = CARET_ALPHA}};
  toolkit::TextEdit::CreateOptions content_options = edit;
  content_options.place = {.left = 40, .top = 70, .width = 300, .height = 190};
  content_options.text = std::string(FEEDBACK_CONTENT_HINT);
  content_options.multi_line = true;
  content.create(hwnd, content_options);
  toolkit::TextEdit::CreateOptions contact_options = edit;
  contact_options.place = {.left = 40, .top = 303, .width = 300, .height = 35};
  contact_options.text = std::string(FEEDBACK_CONTACT_HINT);
  contact.create(hwnd, contact_options);

  const DialogImages& images = dialog_images();
  create_close_button(close_button, hwnd, 352, 13);
  submit_button.create_states(hwnd, {.place = {.left = 200, .top = 370, .width = 140, .height = 40},
                                     .images = {.normal = images.wide_button,
                                                .hover = images.wide_button_hover,
                                                .pressed = images.wide_button_hover},
                                     .caption = std::string(SUBMIT_CAPTION)});

  status.set_font({.face = face, .colour = theme, .size = STATUS_SIZE});
  title.set_font({.face = face, .colour = light, .size = TEXT_SIZE});
  submit_button.set_font({.face = face, .colour = light, .size = TEXT_SIZE, .style = BOLD});

  when_pressed(close_button, [this] { toolkit::close(window); });
  when_pressed(submit_button, [this] { submit(); });
  // A box's hint goes when it takes the focus; the contact box takes digits only from then on.
  content.when_focus_gained([this] { take_focus(content, FEEDBACK_CONTENT_HINT, std::nullopt); });
  contact.when_focus_gained([this] { take_focus(contact, FEEDBACK_CONTACT_HINT, CONTACT_INPUT_MODE); });
  window.when_message([this](win::HWND h, win::UINT message) {
    if (message == WM_FEEDBACK_REPLY && h == window.hwnd()) take_replies();
  });
}

// Runs on each gain of focus, but the text is cleared only while it still equals the hint, so
// coming back to a box keeps what was typed. Without an input mode the box keeps its own.
void FeedbackWindow::take_focus(toolkit::TextEdit& box, std::string_view hint, std::optional<std::int32_t> input_mode) {
  box.set_font({.colour = static_cast<std::int32_t>(m_constants.light_color), .size = TEXT_SIZE});
  if (input_mode) box.set_input_mode(*input_mode);
  if (box.text() == hint) box.set_text("");
}

void FeedbackWindow::submit() {
  const std::string content_text = content.text();
  const std::string contact_text = contact.text();
  // An untouched box still holds its hint, which is how a missing entry is recognised; the content
  // is checked first, so its message wins when both are missing.
  if (content_text == FEEDBACK_CONTENT_HINT) {
    status.set_caption(std::string(FEEDBACK_NO_CONTENT));
    return;
  }
  if (contact_text == FEEDBACK_CONTACT_HINT) {
    status.set_caption(std::string(FEEDBACK_NO_CONTACT));
    return;
  }
  // The texts and settings are read here, on the window's thread, and copied into the job, so the
  // worker touches neither the controls nor this object.
  auto job = std::make_shared<SendJob>();
  job->box = m_replies;
  job->opening = m_opening;
  job->window = window.hwnd();
  job->address = feedback_address(m_constants.home_page_host);
  job->body = feedback_form_body(feedback_article_id(m_remote.feedback_page_link), content_text, contact_text);
  const win::HANDLE worker = support::start_thread(win::THREADPROC([job](void*) -> win::DWORD {
    // Without an address nothing is posted and the default reply, not answered, goes back the same
    // way, so the user sees the failure text.
    FeedbackReply reply = job->address.empty() ? FeedbackReply{} : post_feedback(job->address, job->body);
    {
      const std::lock_guard<std::mutex> hold(job->box->lock);
      job->box->replies.push_back({job->opening, std::move(reply)});
    }
    // A window gone meanwhile takes no message; its reply waits in the box for nobody.
    win::PostMessageA(job->window, WM_FEEDBACK_REPLY, 0, 0);
    return 0;
  }));
  if (worker != 0) win::CloseHandle(worker);
}

void FeedbackWindow::take_replies() {
  std::vector<ReplyBox::Reply> replies;
  {
    const std::lock_guard<std::mutex> hold(m_replies->lock);
    // Swapping empties the box and lets the lock go before controls are touched. If two workers
    // finish close together, the first message may take both replies and the second then finds
    // none.
    replies.swap(m_replies->replies);
  }
  for (const ReplyBox::Reply& reply : replies) {
    if (reply.opening == m_opening) show_reply(reply.reply.message, reply.reply.answered);
  }
}

void FeedbackWindow::show_reply(const std::string& message, bool answered) {
  if (!answered || message.empty()) {
    status.set_caption(std::string(FEEDBACK_FAILED));
    return;
  }
  status.set_caption(message);
  // Another message from the service stays in the status line as it came, and the window stays
  // open.
  if (message != FEEDBACK_ACCEPTED) return;
  status.set_caption(std::string(FEEDBACK_THANKS));
  // The timer is the window's: a window closed before it fires takes it with it.
  m_close_later = win::TIMERPROC([this](win::HWND hwnd, win::UINT, win::UINT_PTR id, win::DWORD) {
    // A Windows timer repeats until it is killed, so the first firing ends it.
    win::KillTimer(hwnd, id);
    if (hwnd == window.hwnd()) toolkit::close(window);
  });
  // Setting the same timer id on the same window again replaces the timer, so a second accepted
  // form starts the delay afresh.
  win::SetTimer(window.hwnd(), TIMER_CLOSE, FEEDBACK_CLOSE_DELAY_MS, m_close_later);
}

}  // namespace app
