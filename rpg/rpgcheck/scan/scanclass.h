// Scanner services shared by the token readers: the character classes and
// operator values set up for each run with the predefined special names,
// continuation lines, and the name checks.
#pragma once

#include <cstdint>
#include <string>

namespace rpgcheck {

// Class bits of a character.
constexpr std::uint16_t kClassNameStart = 0x0001, kClassNameChar = 0x0002, kClassDigit = 0x0004,
                        kClassBracket = 0x0008, kClassOperator = 0x0010, kClassStar = 0x0020,
                        kClassApostrophe = 0x0040, kClassHexPrefix = 0x0080, kClassGraphicPrefix = 0x0100,
                        kClassDatePrefix = 0x0200, kClassTimePrefix = 0x0400, kClassTimestampPrefix = 0x0800,
                        kClassLetterDigit = 0x2000, kClassUcs2Prefix = 0x4000;

void init_scanner_tables();
std::uint16_t char_class(unsigned char c);
int operator_value(unsigned char c);

// First character a letter or @ $ #, then letters, digits, @ $ # _ and at most
// one period (not the last one unless allowed).
bool is_valid_name(const char* text, std::size_t length, bool allow_trailing_period);
bool is_page_name(const std::string& name);

}  // namespace rpgcheck
