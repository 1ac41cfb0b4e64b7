// The text item of the part definitions: what the writer makes reads back
// as it was given, and the reader stops at the end of its line on every
// cut or damaged item.
#include "gui/controlkit/definitionstext.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

using controlkit::readTextItem;
using controlkit::textItem;

TEST(TextItem, WrittenTextsReadBackWhole) {
  const std::string texts[] = {"", "abc", "a b  c ", "100&%", "&", "&&", "x&#y", "&n&r", "two\nlines\r", "%&", "&%&%"};
  for (const std::string& text : texts) {
    const std::string item = textItem(text);
    // No text can end its item early or break its line.
    EXPECT_EQ(item.find("&%", 2), item.size() - 2) << item;
    EXPECT_EQ(item.find_first_of("\r\n"), std::string::npos) << item;
    const std::string line = "7 " + item + " 9";
    const auto read = readTextItem(line, 2);
    ASSERT_TRUE(read) << item;
    EXPECT_EQ(read->text, text);
    EXPECT_EQ(read->close, line.size() - 4);
    EXPECT_EQ(read->end, line.size() - 2);
  }
  EXPECT_EQ(textItem("a&b\nc"), "%&a&#b&nc&%");
}

TEST(TextItem, ReaderEndsEachItemAtItsFirstEndMarkOrFails) {
  struct Case {
    std::string_view line;
    std::size_t at;
    std::optional<std::string> text;
    std::size_t end = 0;
  };
  const Case cases[] = {
      {"%&&%", 0, "", 4},
      {"%&&% ", 0, "", 4},
      {"%&abc&% %&def&%", 0, "abc", 7},
      {"%&abc&% %&def&%", 8, "def", 15},
      {"%&a&b&%", 0, "a&b", 7},         // an "&" that ends nothing stays
      {"%&a&x&%", 0, "a&x", 7},
      {"%&a&#b&nc&rd&%", 0, "a&b\nc\rd", 14},
      {"%&a&", 0, std::nullopt},        // cut behind an "&"
      {"%&abc", 0, std::nullopt},       // no end mark
      {"%&abc&", 0, std::nullopt},
      {"%&", 0, std::nullopt},          // nothing behind the open mark
      {"%", 0, std::nullopt},           // the open mark itself cut
      {"", 0, std::nullopt},
      {"ab", 2, std::nullopt},          // at the line's end
      {"ab", 3, std::nullopt},          // beyond it
      {"%&%", 0, std::nullopt},         // the open mark's "&" does not end it
      {std::string_view("%&a&%b", 4), 0, std::nullopt},  // the end mark lies past the line
  };
  for (const Case& c : cases) {
    const auto read = readTextItem(c.line, c.at);
    ASSERT_EQ(read.has_value(), c.text.has_value()) << c.line << " at " << c.at;
    if (!read) continue;
    EXPECT_EQ(read->text, *c.text) << c.line;
    EXPECT_EQ(read->end, c.end) << c.line;
  }
}

TEST(TextItem, EachSearchLooksNoFurtherThanTheWindow) {
  const std::string near = "%&" + std::string(10, 'a') + "&%";
  const std::string far = "%&" + std::string(11, 'a') + "&%";
  EXPECT_TRUE(readTextItem(near, 0, 11));
  EXPECT_FALSE(readTextItem(far, 0, 11));
  // Each "&" starts the window anew.
  const std::string hops = "%&" + std::string(10, 'a') + "&" + std::string(10, 'b') + "&%";
  const auto read = readTextItem(hops, 0, 11);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->text.size(), 21u);
}

}  // namespace
