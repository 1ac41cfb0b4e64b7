#include "platform/classlib/iexception.h"
#include "platform/classlib/istring.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>

TEST(IStringTest, SearchesCountPositionsFromOneAndAnswerZeroWhenAbsent) {
  struct Case {
    const char* text;
    const char* find;
    unsigned start;
    unsigned first;  // indexOf from start
    unsigned last;   // lastIndexOf from the end
    unsigned count;  // occurrencesOf from start
  };
  const Case cases[] = {
      {"abcabc", "abc", 1, 1, 4, 2},
      {"abcabc", "abc", 2, 4, 4, 1},
      {"abcabc", "c", 1, 3, 6, 2},
      {"abcabc", "x", 1, 0, 0, 0},
      {"abcabc", "", 1, 0, 0, 0},
      {"abcabc", "abc", 7, 0, 4, 0},
      {"aaaa", "aa", 1, 1, 3, 2},  // occurrences do not overlap
      {"", "a", 1, 0, 0, 0},
      {"abcabc", "abc", 0, 1, 4, 2},  // start 0 counts as 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.find + " from " + std::to_string(c.start));
    IString s(c.text);
    EXPECT_EQ(s.indexOf(c.find, c.start), c.first);
    EXPECT_EQ(s.lastIndexOf(c.find), c.last);
    EXPECT_EQ(s.occurrencesOf(c.find, c.start), c.count);
    EXPECT_EQ(s.includes(c.find), c.last != 0);
  }
}

TEST(IStringTest, BackwardSearchStartsAtTheGivenPosition) {
  IString s("a.b.c");
  EXPECT_EQ(s.lastIndexOf('.'), 4u);
  EXPECT_EQ(s.lastIndexOf('.', 3), 2u);
  EXPECT_EQ(s.lastIndexOf('.', 1), 0u);
  EXPECT_EQ(s.lastIndexOf("b.c", 3), 3u);  // a match may run past startPos
  EXPECT_EQ(s.indexOfAnyOf("cb"), 3u);
  EXPECT_EQ(s.indexOfAnyBut("a."), 3u);
  EXPECT_EQ(s.lastIndexOfAnyOf("ab"), 3u);
  EXPECT_EQ(s.lastIndexOfAnyBut("c"), 4u);
}

TEST(IStringTest, SubStringPadsPastTheEnd) {
  IString s("abcdef");
  EXPECT_EQ(s.subString(3), "cdef");
  EXPECT_EQ(s.subString(3, 2), "cd");
  EXPECT_EQ(s.subString(5, 4), "ef  ");
  EXPECT_EQ(s.subString(5, 4, '*'), "ef**");
  EXPECT_EQ(s.subString(9), "");
  EXPECT_EQ(s.subString(9, 2, '0'), "00");
}

TEST(IStringTest, CharacterAccessCountsFromOneAndRefusesOutsidePositions) {
  IString s("xyz");
  EXPECT_EQ(s[1], 'x');
  EXPECT_EQ(s[3u], 'z');
  s[2] = 'Y';
  EXPECT_EQ(s, "xYz");
  EXPECT_THROW(s[0], IInvalidParameter);
  EXPECT_THROW(s[4], IInvalidParameter);
  const IString empty;
  EXPECT_THROW(empty[1], IInvalidParameter);
}

TEST(IStringTest, WordsAreSeparatedByWhiteSpace) {
  IString s("  one two\tthree  four ");
  EXPECT_EQ(s.numWords(), 4u);
  EXPECT_EQ(s.word(1), "one");
  EXPECT_EQ(s.word(3), "three");
  EXPECT_EQ(s.word(5), "");
  EXPECT_EQ(s.word(0), "");
  EXPECT_EQ(s.words(2), "two\tthree  four");  // inner spacing kept
  EXPECT_EQ(s.words(2, 2), "two\tthree");
  EXPECT_EQ(s.words(4, 9), "four");
  EXPECT_EQ(s.indexOfWord(2), 7u);
  EXPECT_EQ(s.lengthOfWord(3), 5u);
  EXPECT_EQ(s.wordIndexOfPhrase("two three"), 2u);
  EXPECT_EQ(s.wordIndexOfPhrase("two four"), 0u);
  EXPECT_EQ(IString(s).removeWords(2, 2), "  one four ");
  EXPECT_EQ(IString(s).removeWords(3), "  one two");
  EXPECT_EQ(IString("").numWords(), 0u);
}

TEST(IStringTest, StripRemovesWhiteSpaceOrTheGivenCharacters) {
  struct Case {
    const char* text;
    const char* both;
    const char* leading;
    const char* trailing;
  };
  const Case whiteSpace[] = {
      {"  a b \t\n", "a b", "a b \t\n", "  a b"},
      {"", "", "", ""},
      {" \t ", "", "", ""},
      {"x", "x", "x", "x"},
  };
  for (const auto& c : whiteSpace) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IString::strip(c.text), c.both);
    EXPECT_EQ(IString::stripLeading(c.text), c.leading);
    EXPECT_EQ(IString::stripTrailing(c.text), c.trailing);
  }
  EXPECT_EQ(IString("00120").strip('0'), "12");
  EXPECT_EQ(IString("\\dir\\;").stripTrailing(';').stripTrailing('\\'), "\\dir");
  EXPECT_EQ(IString("\0a\0", 3).strip('\0'), "a");
  EXPECT_EQ(IString("--x--").stripLeading('-'), "x--");
  IString original(" keep ");
  EXPECT_EQ(IString::strip(original), "keep");
  EXPECT_EQ(original, " keep ");  // static forms leave their argument alone
}

TEST(IStringTest, ChangeReplacesLeftToRightWithoutRescanning) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    unsigned start;
    unsigned count;
    const char* result;
  };
  const Case cases[] = {
      {"x %1 y %1", "%1", "A", 1, IString::kMaxPos, "x A y A"},
      {"x %1 y %1", "%1", "", 1, IString::kMaxPos, "x  y "},
      {"x %1 y %1", "%1", "A", 4, IString::kMaxPos, "x %1 y A"},
      {"x %1 y %1", "%1", "A", 1, 1, "x A y %1"},
      {"aaa", "a", "aa", 1, IString::kMaxPos, "aaaaaa"},  // inserted text is not searched again
      {"abc", "", "x", 1, IString::kMaxPos, "abc"},
      {"a/b/c", "/", "\\", 1, IString::kMaxPos, "a\\b\\c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.from + "->" + c.to);
    EXPECT_EQ(IString::change(c.text, c.from, c.to, c.start, c.count), c.result);
  }
}

TEST(IStringTest, JustifyCutsOrPadsToTheLength) {
  struct Case {
    const char* text;
    unsigned length;
    char pad;
    const char* left;
    const char* right;
    const char* centre;
  };
  const Case cases[] = {
      {"ab", 5, ' ', "ab   ", "   ab", " ab  "},
      {"42", 5, '0', "42000", "00042", "04200"},
      {"abcdef", 4, ' ', "abcd", "cdef", "bcde"},
      {"abcdef", 3, ' ', "abc", "def", "cde"},
      {"abc", 3, ' ', "abc", "abc", "abc"},
      {"abc", 0, ' ', "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " to " + std::to_string(c.length));
    EXPECT_EQ(IString::leftJustify(c.text, c.length, c.pad), c.left);
    EXPECT_EQ(IString::rightJustify(c.text, c.length, c.pad), c.right);
    EXPECT_EQ(IString::center(c.text, c.length, c.pad), c.centre);
  }
}

TEST(IStringTest, InsertRemoveAndOverlayPadGaps) {
  EXPECT_EQ(IString::insert("abc", "X"), "Xabc");
  EXPECT_EQ(IString::insert("abc", "X", 2), "abXc");
  EXPECT_EQ(IString::insert("abc", "X", 5, '.'), "abc..X");
  EXPECT_EQ(IString::remove("abcdef", 2, 3), "aef");
  EXPECT_EQ(IString::remove("abcdef", 4), "abc");
  EXPECT_EQ(IString::remove("abc", 9), "abc");
  EXPECT_EQ(IString::overlayWith("abcdef", "XY", 3), "abXYef");
  EXPECT_EQ(IString::overlayWith("abc", "XY", 3), "abXY");
  EXPECT_EQ(IString::overlayWith("ab", "XY", 5, '_'), "ab__XY");
}

TEST(IStringTest, CaseChangesOnlyLetters) {
  IString s("mixed Case 123 \xE9");
  EXPECT_EQ(IString::upperCase(s), "MIXED CASE 123 \xE9");
  EXPECT_EQ(IString::lowerCase(s), "mixed case 123 \xE9");
  s.upperCase();
  EXPECT_EQ(s, "MIXED CASE 123 \xE9");
}

TEST(IStringTest, NumbersConvertBothWays) {
  EXPECT_EQ(IString(-42), "-42");
  EXPECT_EQ(IString(42u), "42");
  EXPECT_EQ(IString(4294967295ul), "4294967295");
  EXPECT_EQ(IString(1.5), "1.5");
  EXPECT_EQ(IString(0.1), "0.1");
  EXPECT_EQ(IString('c'), "c");
  EXPECT_EQ(IString(IString(0.1).asDouble()), "0.1");

  struct Case {
    const char* text;
    long asInt;
    unsigned long asUnsigned;
    double asDouble;
  };
  const Case cases[] = {
      {"123", 123, 123, 123.0},
      {"  -17xyz", -17, 0, -17.0},
      {"+8", 8, 8, 8.0},
      {"abc", 0, 0, 0.0},
      {"", 0, 0, 0.0},
      {"2.75", 2, 2, 2.75},
      {"99999999999999999999999", LONG_MAX, ULONG_MAX, 1e23},
      {"-99999999999999999999999", LONG_MIN, 0, -1e23},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    IString s(c.text);
    EXPECT_EQ(s.asInt(), c.asInt);
    EXPECT_EQ(s.asUnsigned(), c.asUnsigned);
    EXPECT_DOUBLE_EQ(s.asDouble(), c.asDouble);
  }
}

TEST(IStringTest, CharacterClassTestsAreFalseForTheEmptyString) {
  struct Case {
    const char* text;
    bool digits, alphanumeric, alphabetic, hex, upper, white;
  };
  const Case cases[] = {
      {"0123", true, true, false, true, false, false},
      {"ABC", false, true, true, true, true, false},
      {"abc1", false, true, false, true, false, false},
      {"A B", false, false, false, false, false, false},
      {" \t", false, false, false, false, false, true},
      {"", false, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    IString s(c.text);
    EXPECT_EQ(s.isDigits(), c.digits);
    EXPECT_EQ(s.isAlphanumeric(), c.alphanumeric);
    EXPECT_EQ(s.isAlphabetic(), c.alphabetic);
    EXPECT_EQ(s.isHexDigits(), c.hex);
    EXPECT_EQ(s.isUpperCase(), c.upper);
    EXPECT_EQ(s.isWhiteSpace(), c.white);
  }
}

TEST(IStringTest, PatternsMatchTheWholeString) {
  struct Case {
    const char* text;
    const char* pattern;
    bool match;
  };
  const Case cases[] = {
      {"X.RPG", "*.RPG", true},
      {"C:\\SRC\\X.RPG", "*.RPG", true},
      {"X.RPGLE", "*.RPG", false},
      {"MYLIB/QRPGSRC(MBR1)", "*/QRPGSRC(*)", true},
      {"A/B/RPGSRC/C", "*?/*/*/*", true},
      {"/B/RPGSRC/C", "*?/*/*/*", false},
      {"", "*", true},
      {"ab", "a?", true},
      {"a", "a?", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " ~ " + c.pattern);
    EXPECT_EQ(IString(c.text).isLike(c.pattern), c.match);
  }
}

TEST(IStringTest, HoldsNulBytesAndCountsThem) {
  const char bytes[] = {'a', '\0', 'b', '\0'};
  IString s(bytes, 4);
  EXPECT_EQ(s.length(), 4u);
  EXPECT_EQ(s.indexOf('b'), 3u);
  EXPECT_EQ(s.occurrencesOf('\0'), 2u);
  IString joined = s + IString("c");
  EXPECT_EQ(joined.length(), 5u);
  EXPECT_STREQ(static_cast<const char*>(joined), "a");  // C callers see up to the NUL
  EXPECT_EQ(IString(nullptr, 3, '-'), "---");
  std::ostringstream out;
  out << s;
  EXPECT_EQ(out.str().size(), 4u);
}

TEST(IStringTest, RadixConversions) {
  EXPECT_EQ(IString::c2x(IString("\x01\xAB", 2)), "01AB");
  EXPECT_EQ(IString::x2c("01ab"), IString("\x01\xAB", 2));
  EXPECT_EQ(IString::x2c("abc"), IString("\x0A\xBC", 2));
  EXPECT_EQ(IString::d2x("255"), "FF");
  EXPECT_EQ(IString::x2d("ff"), "255");
  EXPECT_EQ(IString::c2d(IString("\x01\x00", 2)), "256");
  EXPECT_EQ(IString::d2c("256"), IString("\x01\x00", 2));
  EXPECT_THROW(IString::x2c("xyz"), IInvalidParameter);
  EXPECT_THROW(IString::d2x("-1"), IInvalidParameter);
  EXPECT_THROW(IString::x2d(""), IInvalidParameter);
}

TEST(IStringTest, ConcatenatesComparesAndConverts) {
  IString a("ab");
  EXPECT_EQ(a + "c" + 'd' + IString(5), "abcd5");
  EXPECT_EQ("x" + a, "xab");
  EXPECT_TRUE(a < IString("b"));
  EXPECT_TRUE("ab" == a);
  EXPECT_NE(a, "AB");
  std::string s = a;
  EXPECT_EQ(s, "ab");
  EXPECT_EQ(IString(std::string("q")), "q");
  EXPECT_EQ(IString::reverse("abc"), "cba");
  EXPECT_EQ(IString::copy("ab", 3), "ababab");
  EXPECT_EQ(IString::translate("a-b_c", "-_", "  "), "a b c");
  EXPECT_TRUE(IString("OPT").isAbbreviationFor("OPTION"));
  EXPECT_FALSE(IString("OPX").isAbbreviationFor("OPTION"));
  EXPECT_FALSE(IString("O").isAbbreviationFor("OPTION", 2));
}

TEST(IStringTest, LineFromReadsUpToTheDelimiter) {
  std::istringstream in("first line\nsecond\n");
  EXPECT_EQ(IString::lineFrom(in), "first line");
  EXPECT_EQ(IString::lineFrom(in), "second");
  IString::lineFrom(in);
  EXPECT_TRUE(in.eof());
}
