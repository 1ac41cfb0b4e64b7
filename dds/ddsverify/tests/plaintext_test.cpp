#include "dds/ddsverify/plaintext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The line tests read several characters at a time: every length and every
// place of the one character that decides must give what a plain loop gives.
TEST(PlainText, StretchTestsAgreeWithACharacterLoopAtEveryLengthAndPlace) {
  for (int length = 0; length <= 40; ++length) {
    for (int at = -1; at < length; ++at) {
      SCOPED_TRACE("length " + std::to_string(length) + ", mark at " + std::to_string(at));
      std::string text(static_cast<std::size_t>(length), ' ');
      if (at >= 0) text[static_cast<std::size_t>(at)] = 'X';
      // Text around the stretch never counts.
      const std::string framed = "Y" + text + "Y";
      const char* p = framed.data() + 1;
      EXPECT_EQ(ddstext::allBlank(p, text.size()), at < 0);
      EXPECT_EQ(ddstext::firstNonBlank(p, 0, length), at < 0 ? length : at);
      EXPECT_EQ(ddstext::lastNonBlank(p, 0, length), at);
      // A range that starts inside the text.
      if (length > 3) {
        EXPECT_EQ(ddstext::firstNonBlank(framed.data(), 4, length + 1), at + 1 >= 4 ? at + 1 : length + 1);
      }
    }
  }
  // Two marks: the first and the last one are found.
  const std::string two = std::string(9, ' ') + "A" + std::string(13, ' ') + "B" + std::string(11, ' ');
  EXPECT_EQ(ddstext::firstNonBlank(two.data(), 0, static_cast<int>(two.size())), 9);
  EXPECT_EQ(ddstext::lastNonBlank(two.data(), 0, static_cast<int>(two.size())), 23);
  EXPECT_EQ(ddstext::lastNonBlank(two.data(), 10, 23), -1);
}

TEST(PlainText, SameInUtf8FindsANonAsciiByteOrShiftOutAnywhere) {
  constexpr char kShiftOut = 0x0E;
  for (int length = 0; length <= 50; ++length) {
    const std::string plain(static_cast<std::size_t>(length), 'a');
    EXPECT_TRUE(ddstext::sameInUtf8(plain, kShiftOut)) << length;
    for (int at = 0; at < length; ++at) {
      for (const char mark : {static_cast<char>(0xC3), kShiftOut}) {
        std::string text = plain;
        text[static_cast<std::size_t>(at)] = mark;
        EXPECT_FALSE(ddstext::sameInUtf8(text, kShiftOut)) << "length " << length << ", at " << at;
      }
    }
  }
}

// The copy that tests as it goes: the same answer as sameInUtf8 at every
// length and place of a deciding byte, and on a plain text exactly its bytes
// copied, nothing written behind them.
TEST(PlainText, CopySameInUtf8AnswersAsTheTestAndCopiesTheTextOnly) {
  constexpr char kShiftOut = 0x0E;
  // Past two steps of thirty-two, one of sixteen and the rest.
  for (int length = 0; length <= 82; ++length) {
    std::string plain;
    for (int i = 0; i < length; ++i) plain += static_cast<char>('a' + i % 26);
    std::string target(static_cast<std::size_t>(length) + 8, '#');
    ASSERT_TRUE(ddstext::copySameInUtf8(target.data(), plain, kShiftOut)) << length;
    EXPECT_EQ(target, plain + std::string(8, '#')) << length;
    for (int at = 0; at < length; ++at) {
      for (const char mark : {static_cast<char>(0xC3), kShiftOut}) {
        std::string text = plain;
        text[static_cast<std::size_t>(at)] = mark;
        std::string scratch(static_cast<std::size_t>(length) + 8, '#');
        EXPECT_FALSE(ddstext::copySameInUtf8(scratch.data(), text, kShiftOut)) << "length " << length << ", at " << at;
        EXPECT_EQ(scratch.substr(static_cast<std::size_t>(length)), std::string(8, '#'));
      }
    }
  }
}

// The line copy works in overlapping pieces: at every length it writes the
// bytes asked for and nothing before or after them.
TEST(PlainText, CopyBytesWritesExactlyTheBytesAskedForAtEveryLength) {
  for (int length = 0; length <= 70; ++length) {
    std::string source;
    for (int i = 0; i < length; ++i) source += static_cast<char>('a' + i % 26);
    std::string target(static_cast<std::size_t>(length) + 16, '#');
    ddstext::copyBytes(target.data() + 8, source.data(), source.size());
    EXPECT_EQ(target, std::string(8, '#') + source + std::string(8, '#')) << length;
  }
}

// Digits are written two a step: values around each step of one and two
// digits, and the largest, read as the standard conversion gives them, and
// nothing before them is written.
TEST(PlainText, DecimalDigitsAreTheValuesTextEndingAtTheGivenPlace) {
  for (unsigned long long value : {0ull, 7ull, 9ull, 10ull, 42ull, 99ull, 100ull, 101ull, 999ull, 1000ull, 12345ull,
                                   100000ull, 18446744073709551615ull}) {
    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    char* const end = buffer + 28;
    char* const start = ddstext::decimalDigitsBefore(end, value);
    EXPECT_EQ(std::string(start, end), std::to_string(value));
    EXPECT_EQ(std::string(buffer, start), std::string(static_cast<size_t>(start - buffer), '#')) << value;
    EXPECT_EQ(std::string(end, buffer + sizeof buffer), "####") << value;
  }
}

TEST(PlainText, LiteralRunEndIsTheFirstMarkAtEveryLengthAndPlace) {
  // Lengths around the sixteen-character step; each mark alone and a mark
  // behind a first one; a range that starts inside the text.
  for (int length = 0; length <= 40; ++length) {
    const std::string plain(static_cast<std::size_t>(length), 'a');
    EXPECT_EQ(ddstext::firstOfLiteralRunEnd(plain.data(), 0, length), length);
    for (int at = 0; at < length; ++at) {
      for (const char mark : {'\'', '+', '-', ')'}) {
        std::string text = plain;
        text[static_cast<std::size_t>(at)] = mark;
        EXPECT_EQ(ddstext::firstOfLiteralRunEnd(text.data(), 0, length), at) << length << " " << at << mark;
        EXPECT_EQ(ddstext::firstOfLiteralRunEnd(text.data(), 1, length), at >= 1 ? at : length);
        text[static_cast<std::size_t>(length - 1)] = ')';
        EXPECT_EQ(ddstext::firstOfLiteralRunEnd(text.data(), 0, length), at);
      }
    }
  }
  // Other punctuation and blanks do not end a run.
  const std::string other = "Label of the field, (*all*) 100% \"done\"; ok";
  EXPECT_EQ(ddstext::firstOfLiteralRunEnd(other.data(), 0, static_cast<int>(other.size())), 26);
}

TEST(PlainText, LineNumberCopyWritesTheTextAndItsTerminatorOnly) {
  // Every length a 12-character buffer holds (and one too long): the text is
  // copied up to eleven characters, terminated, and the target's characters
  // behind the terminator stay as they were.
  for (int length = 0; length <= 12; ++length) {
    char source[12];
    std::memset(source, '#', sizeof source);
    for (int i = 0; i < length && i < 12; ++i) source[i] = static_cast<char>('1' + i % 9);
    if (length < 12) source[length] = 0;
    char target[12];
    std::memset(target, '*', sizeof target);
    ddstext::copyLineNumberText(target, source);
    const int copied = length < 12 ? length : 11;
    EXPECT_EQ(std::string(target), std::string(source, static_cast<std::size_t>(copied))) << length;
    for (int i = copied + 1; i < 12; ++i) EXPECT_EQ(target[i], '*') << "length " << length << ", at " << i;
  }
}

}  // namespace
