/*
 * Checks a JSON wrapper that keeps its value in the variable da of a script engine and reaches
 * into it by path. A default-constructed JsonObject goes through json_object_init first; parse
 * then loads a text, and paths such as data.list[1] are resolved below da for reading and
 * changing. Reads give plain text, where arrays and objects take the script's string form, or JSON
 * text when the trailing flag is true. A copy shares its source's engine until one of the two
 * parses again.
 */
#include "support/json_object.h"

#include <gtest/gtest.h>

#include "platform/com/apartment.h"

namespace {

using support::JsonObject;

// The result of parse is dropped, so a text that fails to load shows up only in the caller's later
// expectations.
JsonObject parsed(const std::string& text) {
  JsonObject json;
  support::json_object_init(json);
  json.parse(text);
  return json;
}

TEST(JsonObject, ReadsTextsByPath) {
  JsonObject json;
  support::json_object_init(json);
  ASSERT_TRUE(json.parse(R"({"code":200,"msg":"ok","data":{"app_bb":"1.2","list":[1,"two",{"k":null}],"f":0.5,"t":true}})"));
  // A path that leads nowhere reads as "", even when it goes on below a text as in
  // msg.exten['10030sp']. A null reads as "" too. A path that already starts with da is not
  // prefixed a second time, so "da.code" finds the same member as "code".
  const std::pair<const char*, const char*> cases[] = {
      {"code", "200"},
      {"msg", "ok"},
      {"nothere", ""},
      {"msg.exten['10030sp']", ""},
      {"data['app_bb']", "1.2"},
      {"data.list", "1,two,[object Object]"},
      {"data.list[1]", "two"},
      {"data.list[2].k", ""},
      {"data.f", "0.5"},
      {"data.t", "true"},
      {"data", "[object Object]"},
      {"da.code", "200"},
  };
  for (const auto& [path, text] : cases) EXPECT_EQ(json.get_text(path), text) << path;
  EXPECT_EQ(json.get_text("data.list", true), R"([1,"two",{"k":null}])");
  EXPECT_DOUBLE_EQ(json.eval_raw("code"), 200);
  // A missing number reads as 0, so eval_raw cannot tell it from a stored 0.
  EXPECT_DOUBLE_EQ(json.eval_raw("absent"), 0);
  EXPECT_EQ(json.count("data.list"), 3);
  // count works on arrays and member_names on objects; each answers 0 for the other kind.
  EXPECT_EQ(json.count("data"), 0);
  std::vector<std::string> names;
  EXPECT_EQ(json.member_names(names, "data"), 4);
  EXPECT_EQ(names, (std::vector<std::string>{"app_bb", "list", "f", "t"}));
  EXPECT_EQ(json.member_names(names, "data.list"), 0);
  EXPECT_EQ(json.item_text(1, "data.list"), "two");
  EXPECT_EQ(json.item_text(2, "data.list", true), R"({"k":null})");
  // item returns a JsonObject whose root is the element itself, so the path starts at k. As JSON
  // text the null is visible, where plain text gives "".
  EXPECT_EQ(json.item(2, "data.list").get_text("k", true), "null");
  EXPECT_EQ(json.get_value("data").get_text("app_bb"), "1.2");
}

TEST(JsonObject, NormalisesPathsBelowTheVariable) {
  JsonObject json = parsed("[10,20]");
  // exists rewrites its argument to the full path, so it needs a string variable that is set again
  // before each call. An index is joined directly, giving "da[1]", and a name with a dot, giving
  // "da.x.y".
  std::string path = "[1]";
  EXPECT_TRUE(json.exists(path));
  EXPECT_EQ(path, "da[1]");
  path = "";
  EXPECT_TRUE(json.exists(path));
  EXPECT_EQ(path, "da");
  // The path is rewritten even when the answer is false.
  path = "x.y";
  EXPECT_FALSE(json.exists(path));
  EXPECT_EQ(path, "da.x.y");
  path = "da[0]";
  EXPECT_TRUE(json.exists(path));
  EXPECT_EQ(path, "da[0]");
  EXPECT_EQ(json.get_text("[0]"), "10");
  // The empty path means the whole value, and an array's string form is its elements joined by
  // commas.
  EXPECT_EQ(json.get_text(""), "10,20");
}

TEST(JsonObject, ParsesDataOnlyAndStartsAFreshEngineEachTime) {
  JsonObject json;
  support::json_object_init(json);
  EXPECT_FALSE(json.parse(""));
  EXPECT_EQ(json.get_text("code"), "");
  EXPECT_EQ(json.type_of(""), 0);
  // This text and the next are valid script but not JSON. Accepting them would mean that parse
  // runs its input as code.
  EXPECT_FALSE(json.parse("{code: 1}"));
  EXPECT_FALSE(json.parse("(function(){ return {a: 1}; })()"));
  EXPECT_FALSE(json.parse("\"unterminated"));
  EXPECT_TRUE(json.parse("{\"a\":1}"));
  // The copy shares the engine. The second parse gives json a new engine and leaves the old one to
  // the copy, which therefore still reads 1.
  JsonObject copy(json);
  EXPECT_EQ(copy.script_control(), json.script_control());
  EXPECT_TRUE(json.parse("{\"a\":2}"));
  EXPECT_NE(copy.script_control(), json.script_control());
  EXPECT_EQ(copy.get_text("a"), "1");
  EXPECT_EQ(json.get_text("a"), "2");
}

TEST(JsonObject, EveryJsonValueParses) {
  JsonObject json;
  support::json_object_init(json);
  // null, 0 and false count as successful parses, so success cannot be judged by whether the
  // parsed value is true in script. Blanks around a value are accepted and do not come back in the
  // output.
  const std::pair<const char*, const char*> cases[] = {
      {"null", "null"}, {"0", "0"}, {"false", "false"}, {" \"x\" ", "\"x\""}, {"[]", "[]"}, {"[null]", "[null]"}};
  for (const auto& [text, json_text] : cases) {
    EXPECT_TRUE(json.parse(text)) << text;
    EXPECT_EQ(json.to_text(), json_text) << text;
  }
  EXPECT_FALSE(json.parse("nul"));
  EXPECT_FALSE(json.parse("null x"));
}

// Characters that code page 936 lacks, beyond U+FFFF too, stay \uXXXX escapes in JSON text, so
// parse, serialise and parse give the same value; as plain text each is one '?'.
TEST(JsonObject, CharactersOutsideTheCodePageSurviveJsonRoundTrips) {
  const std::string text = R"({"t":"\u0e01\ud83d\ude00关\u00e9","k\u0e01":["\ud83d\ude00"]})";
  const std::string serialised = R"({"t":"\u0e01\ud83d\ude00关é","k\u0e01":["\ud83d\ude00"]})";
  JsonObject json = parsed(text);
  EXPECT_EQ(json.to_text(), serialised);
  EXPECT_EQ(json.get_text("t"), "??关é");
  EXPECT_EQ(json.get_text("t", true), R"("\u0e01\ud83d\ude00关é")");
  EXPECT_EQ(json.stringify_member("['k\\u0e01']"), R"(["\ud83d\ude00"])");
  EXPECT_EQ(json.item_text(0, "['k\\u0e01']", true), R"("\ud83d\ude00")");
  EXPECT_EQ(json.get_value("['k\\u0e01']").to_text(), R"(["\ud83d\ude00"])");
  JsonObject again = parsed(json.to_text());
  EXPECT_EQ(again.to_text(), serialised);
  EXPECT_DOUBLE_EQ(again.eval_raw("t.length"), 5);
  EXPECT_DOUBLE_EQ(again.eval_raw("t.charCodeAt(1)"), 0xD83D);
  // Escapes the text itself holds are not characters: a backslash before "u" stays as it is.
  EXPECT_EQ(parsed(R"({"a":"\\u00e9"})").to_text(), R"({"a":"\\u00e9"})");
}

TEST(JsonObject, TellsTypes) {
  JsonObject json = parsed(R"({"n":null,"a":[],"t":true,"s":"x","o":{},"d":1.5})");
  // null and a missing path both give 0, so type_of cannot tell them apart. Arrays have a code of
  // their own, 5, apart from 4 for other objects.
  const std::pair<const char*, int> cases[] = {{"n", 0}, {"a", 5}, {"t", 1}, {"s", 6}, {"o", 4}, {"d", 2}, {"none", 0}, {"none.deeper", 0}};
  for (const auto& [path, type] : cases) EXPECT_EQ(json.type_of(path), type) << path;
}

TEST(JsonObject, StoresTextsWithBackslashesAndGivesValidJson) {
  JsonObject json;
  support::json_object_init(json);
  json.set("a", "C:\\x");
  EXPECT_DOUBLE_EQ(json.script_control()->eval("da.a.charCodeAt(2)").to_number(), 9216);
  EXPECT_EQ(json.get_text("a"), "C:\\x");
  // The stored text holds one backslash, and JSON writes it as two.
  EXPECT_EQ(json.to_text(), R"({"a":"C:\\x"})");
  EXPECT_EQ(json.stringify_member("a"), R"("C:\\x")");
  json.set("q", "it's \"quoted\"\r\n中文");
  EXPECT_EQ(json.get_text("q"), "it's \"quoted\"\r\n中文");
  // What comes out as JSON reads back as the same value.
  JsonObject again = parsed(json.to_text());
  EXPECT_EQ(again.get_text("a"), "C:\\x");
  EXPECT_EQ(again.get_text("q"), "it's \"quoted\"\r\n中文");
  EXPECT_EQ(json.get_value("").get_text("a"), "C:\\x");
}

TEST(JsonObject, AppendAndSetItemStoreTextsThatNeverRunAsCode) {
  JsonObject json;
  support::json_object_init(json);
  // Pasted unescaped into a script call, this text would close the quoted argument and run the
  // assignment after it. The member hacked would then exist and its type would no longer be 0.
  const std::string attack = "x'); da.hacked = 1; ('";
  // list does not exist yet; the first append creates it.
  json.append(attack, "list");
  json.append("C:\\y", "list");
  json.set_item(0, "other", "'; da.hacked2 = 1; '");
  EXPECT_EQ(json.type_of("hacked"), 0);
  EXPECT_EQ(json.type_of("hacked2"), 0);
  EXPECT_EQ(json.item_text(0, "list"), attack);
  EXPECT_EQ(json.item_text(1, "list"), "C:\\y");
  EXPECT_EQ(json.get_text("list", true), R"(["x'); da.hacked = 1; ('","C:\\y"])");
  // With the last flag true the text is evaluated instead of stored: this one becomes an object
  // with a member k, and "3 * 7" below becomes 21.
  json.append("{\"k\": 2}", "list", true);
  EXPECT_EQ(json.get_text("list[2].k"), "2");
  json.set_item(1, "list", "3 * 7", true);
  EXPECT_EQ(json.item_text(1, "list"), "21");
}

TEST(JsonObject, AHighByteBeforeAQuoteDoesNotLetTheTextOut) {
  // A byte that can begin a double-byte character, followed by a byte that cannot end one: the
  // quote or backslash after it is still a character of its own and must stay escaped.
  const std::string attacks[] = {"\x81'; da.hacked = 1; //", "\xFF'; da.hacked = 1; //",
                                 "\xFE\\'; da.hacked = 1; //", "x\x90"};
  // Each text gets a new object, so a member created by one cannot be mistaken for the work of
  // another. The last text ends in a high byte, which puts whatever closes the text in the script
  // right after that byte.
  for (const std::string& attack : attacks) {
    JsonObject json;
    support::json_object_init(json);
    json.set("a", attack);
    json.append(attack, "list");
    EXPECT_EQ(json.type_of("hacked"), 0) << attack;
  }
}

TEST(JsonObject, ChangesValuesByPath) {
  JsonObject json = parsed(R"({"list":[1,2,3],"obj":{"a":"x","n":{"m":1}}})");
  // Later elements move down, so no hole is left and the 3 now has index 1.
  json.remove_item(1, "list");
  EXPECT_EQ(json.get_text("list", true), "[1,3]");
  json.remove_member("obj.a");
  EXPECT_EQ(json.get_text("obj", true), R"({"n":{"m":1}})");
  json.set_raw("num", 2.5);
  EXPECT_EQ(json.get_text("num"), "2.5");
  // The merge goes down into nested objects: n keeps m and gains z, where a plain assignment would
  // leave only z.
  json.set("obj", R"({"b": true, "n": {"z": 2}})", true);  // merged into the existing object
  EXPECT_EQ(json.get_text("obj", true), R"({"n":{"m":1,"z":2},"b":true})");
  json.set("fresh", "", true);
  EXPECT_EQ(json.get_text("fresh", true), "{}");
  // An existing array is added to, not replaced: [1,3] and [9] give [1,3,9].
  json.set("list", "[9]", true);
  EXPECT_EQ(json.get_text("list", true), "[1,3,9]");
  // The inner quotes belong to the script, and the text within them is evaluated as well, so sum
  // holds 3 and not "1 + 2".
  json.eval_into("sum", "'1 + 2'");
  EXPECT_EQ(json.get_text("sum"), "3");
  // What clear returns prints in the script's string form, while to_text on the JsonObject gives
  // JSON.
  EXPECT_EQ(json.clear().to_text(), "[object Object]");
  EXPECT_EQ(json.to_text(), "{}");
}

TEST(JsonObject, BalancesComInitialisation) {
  // The depth is compared after the inner block, when the destructors have run. Two parses, a copy
  // and a value taken out must together leave as many initialisations as before.
  const int depth = com::co_initialize_depth();
  {
    JsonObject json;
    support::json_object_init(json);
    json.parse("{}");
    json.parse("[]");
    JsonObject copy(json);
    JsonObject value = json.get_value("");
  }
  EXPECT_EQ(com::co_initialize_depth(), depth);
}

}  // namespace
