#include "platform/com/script_control.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using com::ScriptControl;
using com::Variant;

TEST(ScriptControl, ConvertsValuesBothWays) {
  ScriptControl script;
  struct Case {
    const char* expression;
    Variant::Type type;
    const char* text;
  };
  const Case cases[] = {
      {"undefined", Variant::Type::Empty, ""},
      {"null", Variant::Type::Null, ""},
      {"1 == 1", Variant::Type::Boolean, "true"},
      {"200", Variant::Type::Number, "200"},
      {"1 / 4", Variant::Type::Number, "0.25"},
      {"-1e21", Variant::Type::Number, "-1e+21"},
      {"0 / 0", Variant::Type::Number, "NaN"},
      {"'中文' + 1", Variant::Type::String, "中文1"},
      {"[1, 'a', null]", Variant::Type::String, "1,a,"},
      {"({})", Variant::Type::String, "[object Object]"},
      {"String.fromCharCode(0x4e2d)", Variant::Type::String, "中"},
  };
  for (const Case& c : cases) {
    const Variant v = script.eval(c.expression);
    EXPECT_EQ(v.type(), c.type) << c.expression;
    EXPECT_EQ(v.to_text(), c.text) << c.expression;
    EXPECT_EQ(script.last_error(), 0) << c.expression;
  }
  script.add_code("function echo(a, b) { return typeof a + ':' + typeof b + ':' + a; }");
  EXPECT_EQ(script.run("echo", {Variant("中"), Variant::null()}).to_text(), "string:object:中");
  EXPECT_EQ(script.run("echo", {Variant(2.5)}).to_text(), "number:undefined:2.5");
  EXPECT_EQ(script.run("echo", {Variant(false)}).to_text(), "boolean:undefined:false");
}

TEST(ScriptControl, KeepsErrorsAndStartsAfreshOnReset) {
  ScriptControl script;
  EXPECT_FALSE(script.execute_statement("var = ;"));
  EXPECT_NE(script.last_error(), 0);
  EXPECT_FALSE(script.error_description().empty());
  EXPECT_TRUE(script.eval("throw new Error('boom')").is_empty());
  EXPECT_NE(script.error_description().find("boom"), std::string::npos);
  EXPECT_TRUE(script.run("missing").is_empty());
  EXPECT_NE(script.last_error(), 0);
  EXPECT_TRUE(script.execute_statement("var x = 5"));
  EXPECT_EQ(script.last_error(), 0);
  EXPECT_EQ(script.eval("x").to_text(), "5");
  script.reset();
  EXPECT_EQ(script.eval("typeof x").to_text(), "undefined");
  EXPECT_FALSE(script.set_language("VBScript"));
  EXPECT_EQ(script.language(), "JScript");
  EXPECT_TRUE(script.set_language("JavaScript"));
  EXPECT_EQ(script.language(), "JavaScript");
}

// Script code can make reading its error, or looking up a routine, throw again: that is one more
// failure to report, never the end of the process.
TEST(ScriptControl, ThrowingGettersAreFailuresNotFatal) {
  ScriptControl script;
  const char* rethrow = "throw Object.defineProperty(new Error('x'), 'message', {get: function () { throw 1; }})";
  EXPECT_FALSE(script.execute_statement(rethrow));
  EXPECT_NE(script.last_error(), 0);
  EXPECT_TRUE(script.eval(rethrow).is_empty());
  EXPECT_NE(script.last_error(), 0);
  EXPECT_TRUE(script.execute_statement("Object.defineProperty(this, 'f', {get: function () { throw new Error('g'); }})"));
  EXPECT_TRUE(script.run("f").is_empty());
  EXPECT_NE(script.last_error(), 0);
  EXPECT_NE(script.error_description().find("g"), std::string::npos);
  EXPECT_TRUE(script.execute_statement("var y = 2"));
  EXPECT_EQ(script.eval("y").to_text(), "2");
}

TEST(Variant, ConvertsLikeTheScriptEngines) {
  EXPECT_EQ(Variant(" 12 ").to_number(), 12);
  EXPECT_TRUE(std::isnan(Variant("12a").to_number()));
  EXPECT_EQ(Variant("").to_number(), 0);
  EXPECT_EQ(Variant().to_number(), 0);
  EXPECT_EQ(Variant(3).to_text(), "3");
  EXPECT_EQ(Variant(-0.5).to_text(), "-0.5");
  EXPECT_EQ(Variant(1e300).to_text(), "1e+300");
  EXPECT_TRUE(Variant("x").to_bool());
  EXPECT_FALSE(Variant(0).to_bool());
  EXPECT_EQ(com::number_text(123456789012.0), "123456789012");
}

}  // namespace
