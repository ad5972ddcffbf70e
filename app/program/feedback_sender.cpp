/*
 * Turns the user's text into a form body, posts it and boils the answer down to a FeedbackReply.
 * Text is code page 936 inside the program and UTF-8 on the wire, so it is converted on the way
 * out by url_encode_form_value and on the way back by feedback_reply_message. The functions keep
 * no state between calls, which lets a worker thread run post_feedback.
 */
#include "app/program/feedback_sender.h"

#include "platform/display/backend.h"
#include "support/http_com.h"
#include "support/json_object.h"
#include "support/text_encoding.h"

namespace app {

namespace {

constexpr int POST = 1;
constexpr int HTTP_OK_FIRST = 200;
constexpr int HTTP_OK_LAST = 299;
constexpr std::string_view ARTICLE_START = "_";
constexpr std::string_view ARTICLE_END = ".html";

bool is_unreserved(unsigned char byte) {
  return byte == '-' || byte == '.' || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= 'a' && byte <= 'z');
}

}  // namespace

std::string url_encode_form_value(std::string_view text, bool keep_unreserved, bool utf8) {
  if (text.empty()) return {};
  const std::string bytes = utf8 ? support::gbk_to_utf8(text) : std::string(text);
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(bytes.size() * 3);
  for (const char ch : bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    if (keep_unreserved && is_unreserved(byte)) {
      encoded += ch;
    } else {
      encoded += '%';
      // High half first: the byte 0xE4 becomes %E4. The cast to unsigned above keeps bytes from
      // 0x80 up from turning into negative indexes.
      encoded += HEX[byte >> 4];
      encoded += HEX[byte & 0xF];
    }
  }
  return encoded;
}

std::string feedback_article_id(std::string_view page_link) {
  const std::size_t start = page_link.find(ARTICLE_START);
  if (start == std::string_view::npos) return {};
  // Searching from behind the underscore means an earlier .html is passed over: x.html_12.html
  // gives 12, and a_b_7.html gives b_7.
  const std::size_t from = start + ARTICLE_START.size();
  const std::size_t end = page_link.find(ARTICLE_END, from);
  if (end == std::string_view::npos) return {};
  return std::string(page_link.substr(from, end - from));
}

std::string feedback_form_body(std::string_view article_id, std::string_view content, std::string_view contact) {
  const auto encode = [](std::string_view value) { return url_encode_form_value(value, true, true); };
  return "dopost=send&aid=" + encode(article_id) + "&pid=0&content=" + encode(content) + "&email=" + encode(contact);
}

std::string feedback_address(std::string_view site) {
  if (site.empty()) return {};
  const std::string base = display::is_openable_link(site) ? std::string(site) : "http://" + std::string(site);
  // A site that is still no openable link after gaining the scheme gives an empty address, which
  // the feedback window's worker answers as a failure without posting.
  if (!display::is_openable_link(base)) return {};
  std::string_view trimmed = base;
  while (!trimmed.empty() && trimmed.back() == '/') trimmed.remove_suffix(1);
  return std::string(trimmed) + std::string(FEEDBACK_PATH);
}

std::string feedback_reply_message(const std::string& body_utf8) {
  const std::string text = support::utf8_to_gbk(body_utf8);
  support::JsonObject json;
  support::json_object_init(json);
  if (!json.parse(text)) return text;
  return json.get_text("data");
}

FeedbackReply post_feedback(const std::string& address, const std::string& body) {
  support::ComRequestArgs request;
  request.url = address;
  request.method = POST;
  request.post_text = body;
  const std::string reply = support::http_request_com(request);
  FeedbackReply result;
  // returned_status is read after the request, which fills it in; the body of a reply outside 200
  // to 299 is dropped, leaving the message empty.
  result.answered = request.returned_status >= HTTP_OK_FIRST && request.returned_status <= HTTP_OK_LAST;
  if (result.answered) result.message = feedback_reply_message(reply);
  return result;
}

}  // namespace app
