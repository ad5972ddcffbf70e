/*
 * Runs script text in a Duktape heap that is created on first use and keeps its globals from call
 * to call until close_engine destroys it. Text goes in through engine_text, results come out
 * through take_variant or take_text, and script code runs under protected calls. Each protected
 * call leaves one value on the engine's stack, either the result or the error. take_error reads it
 * and sets the error fields without popping it, so the caller pops once at the end and the stack
 * returns to its earlier height.
 */
#include "platform/com/script_control.h"

#include <duktape.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/win/codepage.h"

namespace com {
namespace {

constexpr std::int32_t E_NO_LANGUAGE = static_cast<std::int32_t>(0x800A0000 + 1004);  // language not available
constexpr std::int32_t E_SYNTAX = static_cast<std::int32_t>(0x800A03EA);
constexpr std::int32_t E_RUNTIME = static_cast<std::int32_t>(0x800A138F);
constexpr std::int32_t E_NOT_FUNCTION = static_cast<std::int32_t>(0x800A138A);

duk_context* ctx_of(void* heap) { return static_cast<duk_context*>(heap); }

// Duktape does not allow a fatal error handler to return, so the process ends here.
void on_fatal(void*, const char* message) {
  std::fprintf(stderr, "script engine: fatal error: %s\n", message ? message : "");
  std::abort();
}

// The engine keeps strings as UTF-16 code units written like UTF-8 (CESU-8): a character beyond
// U+FFFF is a surrogate pair there, two 3-byte sequences.
std::string engine_text(const std::string& ansi) { return win::utf16_to_cesu8(win::to_utf16(ansi, win::CP_ACP)); }

// Pushes exactly one value for each type; run relies on this when it passes args.size() as the
// argument count.
void push_variant(duk_context* ctx, const Variant& v) {
  switch (v.type()) {
    case Variant::Type::Empty:
      duk_push_undefined(ctx);
      break;
    case Variant::Type::Null:
      duk_push_null(ctx);
      break;
    case Variant::Type::Boolean:
      duk_push_boolean(ctx, v.to_bool() ? 1 : 0);
      break;
    case Variant::Type::Number:
      duk_push_number(ctx, v.to_number());
      break;
    case Variant::Type::String: {
      const std::string text = engine_text(v.to_text());
      duk_push_lstring(ctx, text.data(), text.size());
      break;
    }
  }
}

std::string take_text(duk_context* ctx, duk_idx_t index) {
  duk_size_t length = 0;
  // Converts the value in its stack slot to a string without throwing, even when a toString in the
  // script fails. The explicit length keeps text with embedded zero characters whole.
  const char* s = duk_safe_to_lstring(ctx, index, &length);
  return win::from_utf16(win::cesu8_to_utf16(std::string_view(s ? s : "", s ? length : 0)), win::CP_ACP);
}

Variant take_variant(duk_context* ctx, duk_idx_t index) {
  switch (duk_get_type(ctx, index)) {
    case DUK_TYPE_UNDEFINED:
    case DUK_TYPE_NONE:
      return {};
    case DUK_TYPE_NULL:
      return Variant::null();
    case DUK_TYPE_BOOLEAN:
      return Variant(duk_get_boolean(ctx, index) != 0);
    case DUK_TYPE_NUMBER:
      return Variant(static_cast<double>(duk_get_number(ctx, index)));
    default:
      // Strings arrive here, and so do objects, which come back as their text: the array [1,2]
      // gives "1,2".
      return Variant(take_text(ctx, index));
  }
}

// Getters run script code, and script code can throw: these lookups run protected, so that a
// throw there is a failure of the call and not a fatal error of the engine.
duk_ret_t get_message(duk_context* ctx, void*) {
  duk_get_prop_string(ctx, -1, "message");
  return 1;
}

// Replaces the name on the stack with the global of that name, or undefined if there is none. The
// name is duplicated because duk_get_prop consumes its key.
duk_ret_t get_global(duk_context* ctx, void*) {
  duk_push_global_object(ctx);
  duk_dup(ctx, -2);
  duk_get_prop(ctx, -2);
  return 1;
}

}  // namespace

ScriptControl::ScriptControl() = default;

ScriptControl::~ScriptControl() { close_engine(); }

void ScriptControl::close_engine() {
  if (m_heap) duk_destroy_heap(ctx_of(m_heap));
  // Null makes ensure_engine build a new heap on the next call.
  m_heap = nullptr;
}

bool ScriptControl::ensure_engine() {
  if (m_heap) return true;
  m_heap = duk_create_heap(nullptr, nullptr, nullptr, nullptr, &on_fatal);
  if (!m_heap) {
    m_last_error = E_RUNTIME;
    m_error_description = "out of memory";
  }
  return m_heap != nullptr;
}

bool ScriptControl::set_language(const std::string& language) {
  std::string lower = language;
  // tolower takes an unsigned char value; a plain negative char would be out of its range.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // A refusal returns before anything is replaced, so the current language, the engine and its
  // code stay in use.
  if (lower != "jscript" && lower != "javascript") {
    m_last_error = E_NO_LANGUAGE;
    m_error_description = "script language not available: " + language;
    return false;
  }
  m_language = language;
  close_engine();
  m_last_error = 0;
  m_error_description.clear();
  return true;
}

// Reads the error object on the stack top (or clears the error after success); pops nothing.
bool ScriptControl::take_error(bool failed) {
  if (!failed) {
    m_last_error = 0;
    m_error_description.clear();
    return true;
  }
  duk_context* ctx = ctx_of(m_heap);
  bool syntax = false;
  // A script can throw any value, not only an error object. throw "x" takes the other branch, and
  // "x" itself becomes the description.
  if (duk_is_error(ctx, -1)) {
    syntax = duk_get_error_code(ctx, -1) == DUK_ERR_SYNTAX_ERROR;
    // Works on a copy, because the protected call consumes its argument and the caller still has
    // to pop the original. If the message getter throws, what it threw becomes the description.
    duk_dup(ctx, -1);
    duk_safe_call(ctx, &get_message, nullptr, 1, 1);
    m_error_description = take_text(ctx, -1);
    duk_pop(ctx);
  } else {
    m_error_description = take_text(ctx, -1);
  }
  m_last_error = syntax ? E_SYNTAX : E_RUNTIME;
  return false;
}

bool ScriptControl::add_code(const std::string& code) { return execute_statement(code); }

// Definitions made here stay in the heap, so a function added once can be called later through run
// or used in eval.
bool ScriptControl::execute_statement(const std::string& statement) {
  if (!ensure_engine()) return false;
  duk_context* ctx = ctx_of(m_heap);
  const std::string code = engine_text(statement);
  const bool failed = duk_peval_lstring(ctx, code.data(), code.size()) != 0;
  const bool ok = take_error(failed);
  duk_pop(ctx);
  return ok;
}

Variant ScriptControl::eval(const std::string& expression) {
  if (!ensure_engine()) return {};
  duk_context* ctx = ctx_of(m_heap);
  const std::string code = engine_text(expression);
  const bool failed = duk_peval_lstring(ctx, code.data(), code.size()) != 0;
  // Stays empty on failure, the same as for an expression that yields undefined; last_error tells
  // the two apart.
  Variant result;
  if (take_error(failed)) result = take_variant(ctx, -1);
  duk_pop(ctx);
  return result;
}

Variant ScriptControl::run(const std::string& name, const std::vector<Variant>& args) {
  if (!ensure_engine()) return {};
  duk_context* ctx = ctx_of(m_heap);
  const std::string routine = engine_text(name);
  duk_push_lstring(ctx, routine.data(), routine.size());
  // The lookup itself can run a getter. The call consumes the name and leaves one value, the
  // global or the error.
  if (duk_safe_call(ctx, &get_global, nullptr, 1, 1) != DUK_EXEC_SUCCESS) {
    take_error(true);
    duk_pop(ctx);
    return {};
  }
  // A missing global arrives as undefined and is refused here too, with its own error code and the
  // name in the description.
  if (!duk_is_callable(ctx, -1)) {
    duk_pop(ctx);
    m_last_error = E_NOT_FUNCTION;
    m_error_description = "no such routine: " + name;
    return {};
  }
  for (const Variant& v : args) push_variant(ctx, v);
  // Consumes the function and its arguments and leaves one value, so the single pop below is
  // enough however many arguments there were.
  const bool failed = duk_pcall(ctx, static_cast<duk_idx_t>(args.size())) != DUK_EXEC_SUCCESS;
  Variant result;
  if (take_error(failed)) result = take_variant(ctx, -1);
  duk_pop(ctx);
  return result;
}

// The new heap is not made here but by the next call that needs it. The language and the stored
// properties are kept.
void ScriptControl::reset() {
  close_engine();
  m_last_error = 0;
  m_error_description.clear();
}

}  // namespace com
