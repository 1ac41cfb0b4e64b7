/*
 * Checks what is typed into entry fields: numbers, lengths, literals, names, dates and times,
 * message identifiers and a CCSID. validateKeyPress judges one character at its position and
 * validate the finished text; both give 0 for accepted or else a message code. The key checks can
 * be looser, since they see neither the rest of the text nor its length, so validate has the last
 * word. Several checks run their base class's validate first and then add a condition. The CCSID
 * check asks a connected host and accepts when it gets no answer.
 */
#include "forms/sheetpages/kit/validatekit.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "comm/hostquery/hostquery.h"
#include "forms/formextract/hostturn.h"
#include "forms/formmodel/anynode.h"
#include "platform/win/library.h"

namespace {

constexpr unsigned long kOutOfRange = 24025;
constexpr char kShiftOut = 0x1E, kShiftIn = 0x1F;

bool isNameStart(char c) {
  // The cast is needed because the character functions are undefined for negative values, which a
  // plain char above 0x7F can have.
  return std::isalpha(static_cast<unsigned char>(c)) || charValidation::isSpecialNameChars(c);
}
bool isNameCharacter(char c) {
  return isNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '_';
}
// Takes blanks, but not tabs, off both ends; text of blanks alone becomes empty.
std::string stripped(const IString& text) {
  std::string s(text.c_str());
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

// ---- numbers ---------------------------------------------------------------

int kwIntegerRangeValidation::validateKeyPress(char character, long position) {
  if (std::isdigit(static_cast<unsigned char>(character))) return 0;
  // The minus is of use only when the range reaches below zero. The digits are not compared with
  // the limits here, as the number is still being typed.
  return character == '-' && position == 0 && low < 0 ? 0 : static_cast<int>(vkmsg::kNotANumber);
}

unsigned long kwIntegerRangeValidation::validate(const IString& text) {
  const std::string s = stripped(text);
  if (s.empty()) return vkmsg::kNotANumber;
  // strtol sets errno on overflow but does not clear it, so an ERANGE left from an earlier call
  // would refuse a good number.
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(s.c_str(), &end, 10);
  // A character left over, as the a in 1a, ends the check here, and so does a value too large for
  // a long.
  if (*end || errno == ERANGE) return vkmsg::kNotANumber;
  return validate(value);
}

unsigned long kwIntegerRangeValidation::validate(long value) { return value < low || value > high ? kOutOfRange : 0; }

int kwTextNumberValidation::validateKeyPress(char character, long) {
  const unsigned char c = static_cast<unsigned char>(character);
  // Signs and separators pass at any position; validate judges their order.
  return std::isdigit(c) || c == '-' || c == '+' || c == '.' || c == ',' ? 0 : static_cast<int>(vkmsg::kNotADecimalNumber);
}

unsigned long kwTextNumberValidation::validate(const IString& text) {
  std::string s = stripped(text);
  // Comes first, so that an allowed empty text skips the digit and range rules as well.
  if (s.empty() && emptyAllowed) return 0;
  // Two copies serve two ends: number keeps its sign and gets points for commas, for strtod; s
  // loses its sign and is only counted.
  std::string number = s;
  for (char& c : number)
    if (c == ',') c = '.';
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.erase(0, 1);
  if (s.empty()) return vkmsg::kNotADecimalNumber;
  unsigned whole = 0, fraction = 0;
  bool point = false;
  for (char c : s) {
    if (c == '.' || c == ',') {
      if (point) return vkmsg::kNotADecimalNumber;
      point = true;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      ++(point ? fraction : whole);
    } else {
      return vkmsg::kNotADecimalNumber;
    }
  }
  // Refuses a text without any digit, such as a lone point.
  if (whole + fraction == 0) return vkmsg::kNotADecimalNumber;
  // length counts all digits, the decimals among them, and 0 switches both tests off. With length
  // 5 and decimals 2, 1.234 has 3 decimals against 2, and 1000 has 4 whole digits against 3.
  // Leading zeros count too.
  if (length && fraction > decimals) return vkmsg::kTooManyDecimals;
  if (length && whole > length - decimals) return vkmsg::kTooManyDigits;
  if (rangeSet) {
    const double value = std::strtod(number.c_str(), nullptr);
    if (value < lowest || value > highest) return kOutOfRange;
  }
  return 0;
}

// ---- texts -----------------------------------------------------------------

unsigned long kwTextLengthValidation::validate(const IString& text) {
  // Blanks are not stripped, so they count towards the limit; 0 means no limit.
  return limit && text.length() > limit ? vkmsg::kTooLong : 0;
}

int kwSeparatorCharValidation::validateKeyPress(char character, long) {
  // Without the cast, bytes above 0x7F could compare as negative and be taken for control
  // characters.
  return static_cast<unsigned char>(character) < ' ' ? static_cast<int>(vkmsg::kNotOfTheFormat) : 0;
}

unsigned long kwSeparatorCharValidation::validate(const IString& text) {
  if (const unsigned long tooLong = kwTextLengthValidation::validate(text)) return tooLong;
  // Copied with its length, so that a null character inside the text is seen and refused too.
  for (const char c : std::string(text.c_str(), text.length()))
    if (static_cast<unsigned char>(c) < ' ') return vkmsg::kNotOfTheFormat;
  return 0;
}

int kwHexStringValidation::validateKeyPress(char character, long) {
  return std::isxdigit(static_cast<unsigned char>(character)) ? 0 : static_cast<int>(vkmsg::kNotHexadecimal);
}

unsigned long kwHexStringValidation::validate(const IString& text) {
  const std::string s = stripped(text);
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return vkmsg::kNotHexadecimal;
  if (s.size() % 2) return vkmsg::kOddHexDigits;
  // Both bounds count digits, not bytes, and a maximum of 0 sets no upper bound. An empty text
  // gets past the test for an odd count and is caught here if the minimum is above 0.
  if (s.size() < minimum || (maximum && s.size() > maximum)) return vkmsg::kHexLength;
  return 0;
}

unsigned long kwGraphicStringValidation::validate(const IString& text) {
  std::string s(text.c_str());
  // Each shift byte is optional and taken off by itself, so bare text passes as well. One that
  // remains after this stands inside the text and is refused.
  if (!s.empty() && s.front() == kShiftOut) s.erase(0, 1);
  if (!s.empty() && s.back() == kShiftIn) s.pop_back();
  if (s.find(kShiftOut) != std::string::npos || s.find(kShiftIn) != std::string::npos) return vkmsg::kNotGraphic;
  if (s.size() % 2) return vkmsg::kNotGraphic;
  // Two bytes make a character: with length 2, four bytes fit and six are too long.
  return length && s.size() > 2u * length ? vkmsg::kTooLong : 0;
}

// ---- names -----------------------------------------------------------------

int kwGeneralNameValidation::validateKeyPress(char character, long position) {
  if (position == 0) return isNameStart(character) ? 0 : static_cast<int>(vkmsg::kNameFirstCharacter);
  return isNameCharacter(character) ? 0 : static_cast<int>(characterError);
}

unsigned long kwGeneralNameValidation::validate(const IString& text) {
  const std::string s = stripped(text);
  if (s.empty()) return allowEmpty ? 0 : vkmsg::kNameRequired;
  if (!isNameStart(s[0])) return vkmsg::kNameFirstCharacter;
  for (char c : s)
    if (!isNameCharacter(c)) return characterError;
  // A length of 0 or less means no limit; testing that first keeps a negative one from becoming a
  // huge number in the cast.
  return length > 0 && s.size() > static_cast<size_t>(length) ? lengthError : 0;
}

int kwAmpersandFieldNameValidation::validateKeyPress(char character, long position) {
  if (position == 0) return character == '&' ? 0 : static_cast<int>(vkmsg::kNameFirstCharacter);
  // Shifts the position past the "&": in &AB the A stands at 1 and is checked at 0, as the start
  // of a name.
  return kwGeneralNameValidation::validateKeyPress(character, position - 1);
}

// The "&" first, then the field's name checked as a name of its own.
unsigned long kwAmpersandFieldNameValidation::validate(const IString& text) {
  const std::string s = stripped(text);
  if (s.empty()) return vkmsg::kNameRequired;
  if (s[0] != '&') return vkmsg::kNameFirstCharacter;
  // A lone "&" arrives here as an empty name, so allowEmpty decides on it. The length limit does
  // not count the "&".
  return kwGeneralNameValidation::validate(IString(s.substr(1).c_str()));
}

namespace {
// Whether another sibling of node carries the name (the node's own passes);
// id gets the message the node names for it.
bool takenBySibling(AnyNode* node, const IString& name, unsigned* id) {
  // Without a node there are no siblings to ask, and the name passes.
  return node && name != node->name() && !node->isNameUnique(name, id);
}
}  // namespace

unsigned long kwNodeNameValidation::validate(const IString& text) {
  if (const unsigned long code = kwGeneralNameValidation::validate(text)) return code;
  unsigned id = 0;
  // isNameUnique has to fill id when it answers no: an id still 0 would read as accepted.
  return takenBySibling(node, IString(stripped(text)), &id) ? id : 0;
}

unsigned long ALIAS_Validation::validate(const IString& text) {
  if (const unsigned long code = kwGeneralNameValidation::validate(text)) return code;
  const IString name(stripped(text));
  constexpr unsigned long kNameTaken = 24018;
  unsigned id = 0;
  // An empty name gets this far only if the base check allows it, and is not compared with the
  // siblings. The message in id is dropped for a fixed one.
  return name.length() != 0 && takenBySibling(node, name, &id) ? kNameTaken : 0;
}

int nameValidation::valid_Name(const IString& text) {
  constexpr int kHostNameLength = 10;
  return kwGeneralNameValidation(kHostNameLength, 0, nullptr).validate(text) == 0 ? 1 : 0;
}

// ---- display size names ------------------------------------------------------

namespace {
constexpr long kDisplaySizeNameLength = 8;
}

bool charValidation::isSpecialNameChars(char character) {
  return character == '$' || character == '#' || character == '@';
}

// Gives 1 for a valid character, the reverse of validateKeyPress, where 0 means accepted.
int charValidation::valid_Name_chars(char character, long position) {
  return (position == 0 ? isNameStart(character) : isNameCharacter(character)) ? 1 : 0;
}

namespace {
constexpr long kAliasLength = 30, kAltnameLength = 8;
int nameCharacterWithin(char character, long position, long length) {
  return position < length ? charValidation::valid_Name_chars(character, position) : 0;
}
// Whether every character of the stripped text is valid at its place.
int wholeName(const IString& text, int (*valid)(char, long)) {
  // Places count from the first character that is not blank. The length limit needs no test of its
  // own: the first character past it fails by its place.
  const std::string s = stripped(text);
  if (s.empty()) return 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (!valid(s[i], static_cast<long>(i))) return 0;
  return 1;
}
}  // namespace

int charValidation::valid_ALIAS_chars(char character, long position) {
  return nameCharacterWithin(character, position, kAliasLength);
}

int charValidation::valid_ALTNAME_chars(char character, long position) {
  return nameCharacterWithin(character, position, kAltnameLength);
}

int nameValidation::valid_ALIAS_name(const IString& text) { return wholeName(text, charValidation::valid_ALIAS_chars); }

int nameValidation::valid_ALTNAME_name(const IString& text) {
  return wholeName(text, charValidation::valid_ALTNAME_chars);
}

int charValidation::valid_DisplaySizeName_chars(char character, long position) {
  const auto c = static_cast<unsigned char>(character);
  // A star, then a letter, then letters or digits, eight places in all: *DS3 passes and *3DS does
  // not.
  if (position == 0) return character == '*';
  if (position >= kDisplaySizeNameLength) return 0;
  if (position == 1) return std::isalpha(c) ? 1 : 0;
  return std::isalnum(c) ? 1 : 0;
}

int nameValidation::valid_DisplaySize_name(const IString& text) {
  const std::string s(text.c_str());
  // A lone star is too short. Blanks are not stripped here, so one at either end refuses the name.
  if (s.size() < 2 || s.size() > static_cast<size_t>(kDisplaySizeNameLength)) return 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (!charValidation::valid_DisplaySizeName_chars(s[i], static_cast<long>(i))) return 0;
  return 1;
}

// ---- libraries ------------------------------------------------------------------

int kwLibraryNameValidation::validateKeyPress(char character, long position) {
  // Only the star needs an exception, since the letters after it pass as name characters. Whether
  // they form a known special value is left to validate.
  if (allowSpecial && character == '*' && position == 0) return 0;
  return kwGeneralNameValidation::validateKeyPress(character, position);
}

unsigned long kwLibraryNameValidation::validate(const IString& text) {
  const std::string s = stripped(text);
  // Compared as typed: *libl in lower case goes on to the name check, which refuses its star.
  if (allowSpecial && (s == "*LIBL" || s == "*CURLIB")) return 0;
  return kwGeneralNameValidation::validate(text);
}

// ---- bar codes -------------------------------------------------------------------

char charValidation::decimalSymbol() { return '.'; }

unsigned long kwBARCODE_CheckDigitValidation::validate(const IString& text) {
  if (const unsigned long code = kwHexStringValidation::validate(text)) return code;
  // FF is well-formed hexadecimal but refused in either case; the base check stripped only its own
  // copy, so the blanks come off again here.
  return IString::upperCase(IString::strip(text)) == "FF" ? vkmsg::kTooLong : 0;
}

// ---- mapped values ---------------------------------------------------------------

unsigned long kwMAPVAL_Validation::validate(const IString& text) {
  // A cell's value is written in upper case (*cur is *CUR, am is AM).
  const IString upper = IString::upperCase(text);
  const std::string value(upper.c_str(), upper.length());
  if (pattern.empty() || value == "*BLANK" || value == "*CUR") return 0;
  // Equal lengths let one index serve both strings in the loop below, including the look at i + 1.
  if (value.size() != pattern.size()) return vkmsg::kNotOfTheFormat;
  // Each kind of digit run read as its number.
  long year = -1, month = -1, day = -1, yearDay = -1, hour = -1, minute = -1, second = -1;
  int yearDigits = 0;
  bool afternoonMarker = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char p = pattern[i], c = value[i];
    // Has to come before the single letters: the M of the marker would otherwise be read as a
    // digit of the month.
    if (pattern.compare(i, 2, "AM") == 0) {
      if ((c != 'A' && c != 'P') || value[i + 1] != 'M') return vkmsg::kNotOfTheFormat;
      afternoonMarker = true;
      ++i;
      continue;
    }
    long* into = p == 'y' ? &year : p == 'M' ? &month : p == 'd' ? &day : p == 'D' ? &yearDay : p == 'h' ? &hour
                 : p == 'i' ? &minute : p == 's' ? &second : nullptr;
    // An n stands for a digit without a part of its own. Any character that is no digit place must
    // appear in the value as it is.
    if (!into && p != 'n') {
      if (c != p) return vkmsg::kNotOfTheFormat;
      continue;
    }
    if (!std::isdigit(static_cast<unsigned char>(c))) return vkmsg::kNotOfTheFormat;
    // The other digits build up their part, the first one replacing the -1 that marks it as
    // absent: 3 and then 1 give 31.
    if (!into) continue;
    *into = (*into < 0 ? 0 : *into * 10) + (c - '0');
    if (p == 'y') ++yearDigits;
  }
  // Two digits leave the century open, so every fourth year counts as leap, 00 among them. With
  // four digits 1900 is not leap and 2000 is. A pattern without a year counts as not leap, so 29
  // February is refused.
  const bool leap = year >= 0 && (yearDigits == 2 ? year % 4 == 0 : (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)));
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (yearDigits == 4 && year < 1) return vkmsg::kNotOfTheFormat;
  if (month >= 0 && (month < 1 || month > 12)) return vkmsg::kNotOfTheFormat;
  if (day >= 0) {
    // February 2024 gives 28 + 1 = 29. Without a month in the pattern any day up to 31 passes.
    const int last = month >= 1 ? kDays[month - 1] + (month == 2 && leap ? 1 : 0) : 31;
    if (day < 1 || day > last) return vkmsg::kNotOfTheFormat;
  }
  if (yearDay >= 0 && (yearDay < 1 || yearDay > (leap ? 366 : 365))) return vkmsg::kNotOfTheFormat;
  if (afternoonMarker && hour >= 0 && (hour < 1 || hour > 12)) return vkmsg::kNotOfTheFormat;
  // Parts absent from the pattern are still -1 and pass.
  if (minute > 59 || second > 59 || hour > 24) return vkmsg::kNotOfTheFormat;
  // 24 o'clock is the end of the day, no later.
  if (hour == 24 && (minute > 0 || second > 0)) return vkmsg::kNotOfTheFormat;
  return 0;
}

// ---- message identifiers ------------------------------------------------------

namespace {
constexpr size_t kPrefixLength = 3, kMessageIdLength = 7;
// Typed in either case: the entries write identifiers in upper case.
bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
// The key at a place of a whole identifier (offset 0) or of its digits
// behind a prefix (offset 3).
int messageIdKey(char c, size_t place) {
  // Place 0 starts a name, places 1 and 2 continue it and places 3 to 6 are hexadecimal digits, as
  // in ABC12F4.
  if (place == 0) return isNameStart(c) ? 0 : static_cast<int>(vkmsg::kNotAMessageId);
  if (place < kPrefixLength) return isNameCharacter(c) ? 0 : static_cast<int>(vkmsg::kNotAMessageId);
  return place < kMessageIdLength && isHexDigit(c) ? 0 : static_cast<int>(vkmsg::kNotAMessageId);
}
unsigned long checkMessageId(const std::string& s, size_t offset) {
  // Four digits behind a separate prefix fit as 4 + 3 = 7.
  if (s.size() + offset != kMessageIdLength) return vkmsg::kNotAMessageId;
  for (size_t i = 0; i < s.size(); ++i)
    if (messageIdKey(s[i], i + offset)) return vkmsg::kNotAMessageId;
  return 0;
}
}  // namespace

int kwMessageIdValidation::validateKeyPress(char character, long position) {
  return position < 0 ? 0 : messageIdKey(character, static_cast<size_t>(position));
}

unsigned long kwMessageIdValidation::validate(const IString& text) { return checkMessageId(stripped(text), 0); }

int kwMSGID_MessageIdValidation::validateKeyPress(char character, long position) {
  if (position < 0) return 0;
  const auto place = static_cast<size_t>(position);
  if (prefixPart) return place < kPrefixLength && !messageIdKey(character, place) ? 0 : static_cast<int>(vkmsg::kNotAMessagePrefix);
  // A field that holds only the digits starts at place 3 of the identifier, so its first key
  // already has to be a hexadecimal digit.
  return messageIdKey(character, place + (prefixed ? kPrefixLength : 0));
}

unsigned long kwMSGID_MessageIdValidation::validate(const IString& text) {
  if (prefixPart) return kwMessageIdPrefixValidation().validate(text);
  return checkMessageId(stripped(text), prefixed ? kPrefixLength : 0);
}

unsigned long kwMessageIdPrefixValidation::validate(const IString& text) {
  const std::string s = stripped(text);
  if (s.size() != kPrefixLength) return vkmsg::kNotAMessagePrefix;
  for (size_t i = 0; i < s.size(); ++i)
    if (messageIdKey(s[i], i)) return vkmsg::kNotAMessagePrefix;
  return 0;
}

// ---- kwCCSIDHeavyValidation -------------------------------------------------

namespace {

// The host request layer, loaded by name: the active host servers and the
// related default CCSID, whose feedback says whether the host has a CCSID.
struct HostRequests {
  // Has to stay the first member: members are initialized in the order they are declared, and the
  // two below look up their functions in it.
  plat::Library hostquery{"hostquery"};
  decltype(&QreAlias) servers = hostquery.proc<decltype(&QreAlias)>("QreAlias");
  decltype(&NylGetRelatedDefaultCCSID) relatedCcsid =
      hostquery.proc<decltype(&NylGetRelatedDefaultCCSID)>("NylGetRelatedDefaultCCSID");
};

// Host-list flags: daemon servers too, hosts of the kind the designer serves only.
constexpr uint32_t kDaemonServers = 0x10, kHostsOnly = 0x100;

}  // namespace

unsigned long kwCCSIDHeavyValidation::performHeavyValidate(const char* text) {
  const HostRequests* host = plat::boundOnce<HostRequests>();
  // A library or function that cannot be loaded leaves the host unasked, which counts as accepted.
  if (!host || !host->servers || !host->relatedCcsid) return 0;
  // The request layer serves one call of the designer at a time; a host
  // still busy past the wait leaves the local check standing.
  const HostTurn turn;
  // turn lives until the function returns and so covers both host calls below.
  if (!turn.held()) return 0;
  // The servers already connected (an empty name: no connection console is
  // offered, nothing is started); the first of them is asked.
  char list[1024] = {};  // room for every active server
  if (host->servers("", kDaemonServers | kHostsOnly, list) <= 0) return 0;
  // The first eight places of the list hold the server's name, filled up with blanks.
  std::string server(list, strnlen(list, 8));
  // For blanks alone the search gives npos, and npos + 1 is 0, so the whole name is erased.
  server.erase(server.find_last_not_of(' ') + 1);
  if (server.empty()) return 0;
  char* end = nullptr;
  const unsigned long ccsid = std::strtoul(text, &end, 10);
  // Text that does not begin with a number is not put to the host.
  if (end == text) return 0;
  uint32_t related = 0;
  // related has to be passed, but only the return code is used.
  const int16_t rc = host->relatedCcsid(server.c_str(), static_cast<uint32_t>(ccsid), 0, 0, &related, 0);
  // The host's feedback codes: it has no entry for the CCSID. Any other
  // failure left the host unasked; the local check stands.
  return rc >= QRERC_NULL_CCSIDR && rc < QRERC_NULL_CCSIDR + 256 ? vkmsg::kUnknownCcsid : 0;
}
