// Sending the user's feedback to the maker's site: the form, its encoding, the post and the
// reading of the reply, without any window (feedback_window.h shows it).
//
// The form is one line of fields in this order: dopost=send, aid (the article the comment goes
// to), pid=0, content and email (the user's contact). Every value is form-encoded, so no text
// the user types (nor the article id the service gave) can add a field or end one. The reply is
// read as JSON data, never run: the text of its member "data" is the service's message; a reply
// that is not JSON is the message as it stands.
//
// post_feedback blocks until the reply or the client's time-out: it runs on a worker thread of
// its own and touches nothing but its arguments.
#pragma once

#include <string>
#include <string_view>

namespace app {

inline constexpr std::string_view FEEDBACK_PATH = "/plus/comment_ajax.php";
// The service's message when it took the comment.
inline constexpr std::string_view FEEDBACK_ACCEPTED = "成功发表评论，但需审核后才会显示!";

// Percent-encoding of `text` (code page 936): with `utf8` its UTF-8 bytes, else its own; with
// `keep_unreserved` the bytes of "-", ".", 0-9, A-Z and a-z are kept, every other byte becomes
// "%" and two upper-case hexadecimal digits ("+" never stands for a space).
std::string url_encode_form_value(std::string_view text, bool keep_unreserved, bool utf8);

// The article id of the feedback page link: the text between its first "_" and the first ".html"
// after that; empty when either is missing.
std::string feedback_article_id(std::string_view page_link);

// The form's body for these (unencoded) values.
std::string feedback_form_body(std::string_view article_id, std::string_view content, std::string_view contact);

// Where the form goes on the maker's site: a site given with its scheme as it stands, a bare host
// over plain HTTP; empty without a site.
std::string feedback_address(std::string_view site);

struct FeedbackReply {
  bool answered = false;  // a reply with a 2xx status came
  std::string message;    // the service's message (code page 936); empty without one
};

// The message of a reply body (UTF-8): the text of "data" when the body is JSON, else the body.
std::string feedback_reply_message(const std::string& body_utf8);

// Posts the form to `address` and reads the reply.
FeedbackReply post_feedback(const std::string& address, const std::string& body);

}  // namespace app
