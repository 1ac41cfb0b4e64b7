// Column checks of DDS source lines, the messages they put under a line, and
// the syntax check of a range of lines.
#include "dds/ddsparser/fieldchecks.h"

#include <cstdlib>
#include <cstring>

#include "base/toolbase.h"
#include "dds/ddsparser/parserstate.h"
#include "dds/ddsverify/ddsmessages.h"

namespace ddsparser {

using namespace ddsmsg;

namespace {

// Upper case only, so a lower-case letter fails the name check. Digits and the underscore are
// allowed from the second character on.
constexpr const char* kNameFirst = "ABCDEFGHIJKLMNOPQRSTUVWXYZ@$#";
constexpr const char* kNameRest = "ABCDEFGHIJKLMNOPQRSTUVWXYZ@$#0123456789_";

// An empty string counts as blank too.
bool isBlank(const std::string& v) { return v.find_first_not_of(' ') == std::string::npos; }

// Accepts exactly one character from the allowed list, so a blank column passes only if the list
// contains a blank. The zero character is excluded by hand because strchr would find the list's
// terminator.
unsigned long vocabulary(const std::string& value, const char* allowed) {
  return value.size() == 1 && std::strchr(allowed, value[0]) && value[0] != '\0' ? 0 : kMsgBadCharacter;
}

// Leading blanks stay, so a name that does not start in its first column fails the first-character
// check in checkName.
std::string withoutTrailing(const std::string& v) {
  const auto end = v.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : v.substr(0, end + 1);
}

// The value of a number column that passed checkNumber.
long numberValue(const std::string& v) {
  // The sign is taken off first and applied at the end: " -12" gives -12. A sign alone gives 0. A
  // plus sign leaves no trace in the result, so callers that care ask startsWithPlus.
  std::string s = strippedText(v);
  const bool negative = !s.empty() && s[0] == '-';
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.erase(0, 1);
  const long n = std::strtol(s.c_str(), nullptr, 10);
  return negative ? -n : n;
}

bool startsWithPlus(const std::string& v) {
  const std::string s = strippedText(v);
  return !s.empty() && s[0] == '+';
}

}  // namespace

// These checks differ only in their list of characters, which depends on the source type. They
// return 0 or a message number, as the column checks below do.
unsigned long checkConditionCode(const std::string& v, int type) { return vocabulary(v, conditionCodes(type)); }
unsigned long checkNameType(const std::string& v, int type) { return vocabulary(v, nameTypes(type)); }
unsigned long checkDataType(const std::string& v, int type) { return vocabulary(v, dataTypes(type)); }
unsigned long checkUsage(const std::string& v, int type) { return vocabulary(v, usageCodes(type)); }
unsigned long checkBlankOrStar(const std::string& v, int) { return vocabulary(v, " *"); }

// Blank and "*NONE" are valid. "AB1  " passes, "1AB" fails on its first character, and "A-B" on a
// later one. A blank inside the name also fails, since only trailing blanks are cut.
unsigned long checkName(const std::string& v, int) {
  if (isBlank(v)) return 0;
  const std::string name = withoutTrailing(v);
  if (name == "*NONE") return 0;
  if (!std::strchr(kNameFirst, name[0])) return kMsgNameFirstChar;
  for (std::size_t i = 1; i < name.size(); ++i)
    if (!std::strchr(kNameRest, name[i]) || name[i] == '\0') return kMsgNameChar;
  return 0;
}

unsigned long checkNameByType(const std::string& v, int type) {
  const unsigned long rc = checkName(v, type);
  // The dollar sign is a valid name character, so checkName lets "$$A" through. Only in ICF files
  // are two of them at the start refused.
  if (rc == 0 && baseType(type) == kIcfFile && v.rfind("$$", 0) == 0) return kMsgNameChar;
  return rc;
}

// After the leading blanks only digits may follow: "  12" is valid, while "12 " and "1 2" are
// reported as not right-aligned.
unsigned long checkDigits(const std::string& v, int) {
  const auto start = v.find_first_not_of(' ');
  if (start == std::string::npos) return 0;
  for (std::size_t i = start; i < v.size(); ++i)
    if (v[i] < '0' || v[i] > '9') return kMsgNotRightAligned;
  return 0;
}

unsigned long checkNumber(const std::string& v, int type) {
  if (isBlank(v)) return 0;
  std::string rest = v.substr(v.find_first_not_of(' '));
  // One leading sign is allowed and removed before the digits are checked. A sign alone therefore
  // passes here and counts as 0 in the range checks that follow.
  if (rest[0] == '+' || rest[0] == '-') rest.erase(0, 1);
  return checkDigits(rest, type);
}

// The largest valid length depends on the data type in column 35 and, where the type sets no limit
// of its own, on the file type. With type S, "31" passes and "32" is too large.
unsigned long checkLength(const std::string& v, int type, char dataType) {
  // Stripping comes before the number check, so a length that is not right-aligned in its columns
  // is accepted here.
  const std::string s = strippedText(v);
  if (s.empty()) return 0;
  if (const unsigned long rc = checkNumber(s, type)) return rc;
  // A blank length has already returned, so for these data types any number is an error.
  if (dataType == 'L' || dataType == 'T' || dataType == 'Z') return kMsgLengthForDate;
  const int base = baseType(type);
  long largest = base == kDisplayFile ? 3563 : 32767;
  switch (dataType) {
    case 'B': largest = 9; break;
    case 'F': largest = 17; break;
    case 'P':
    case 'S': largest = 31; break;
    case 'O': largest = 32763; break;
    case 'E':
    case 'J': largest = 32762; break;
    case 'G': largest = base == kDisplayFile ? 16381 : 16383; break;
    default:
      // Applies only to data types not listed above. Type B in a physical file, for instance,
      // keeps its limit of 9.
      if (base == kPhysicalFile) largest = 32766;
      break;
  }
  // The sign is ignored for the limit: "+5" is measured as 5. Whether a relative length is allowed
  // at all is decided in checkLine, which knows the reference column.
  const long length = std::labs(numberValue(s));
  if (length > largest) return kMsgLengthTooLarge;
  if (length == 0) return kMsgZeroNotValid;
  return 0;
}

unsigned long checkDecimals(const std::string& v, int type) {
  // Whatever is wrong with the number, one message is given. A blank field passes both tests.
  if (checkNumber(v, type)) return kMsgLengthNotForType;
  return strippedText(v).rfind('-', 0) == 0 ? kMsgNegativeValue : 0;
}

unsigned long checkReference(const std::string& v, int) { return isBlank(v) || v == "R" ? 0 : kMsgBadCharacter; }

// The tests run from the general to the special and the first hit decides. In a display file "300"
// is reported as above 255, "28" as beyond the display, and "+5" as relative. In a printer file
// "28" is valid.
unsigned long checkLineNumber(const std::string& v, int type) {
  if (isBlank(v)) return 0;
  if (const unsigned long rc = checkNumber(v, type)) return rc;
  const int base = baseType(type);
  // checkLine also calls this for logical and physical files, where any valid number in these
  // columns is an error.
  if (base != kDisplayFile && base != kPrinterFile) return kMsgNotInDatabaseFile;
  const long n = numberValue(v);
  if (n > 255) return kMsgLocationAbove255;
  if (base == kDisplayFile && n > 27) return kMsgLineBeyondDisplay;
  if (n == 0) return kMsgZeroNotValid;
  const std::string s = strippedText(v);
  if (s[0] == '+') return kMsgRelativeNotAllowed;
  // A minus sign is what remains to be caught here, as checkNumber has let it through.
  return s[0] >= '0' && s[0] <= '9' ? 0 : kMsgBadCharacter;
}

// Unlike a line number, a position may be relative. In a display file "132" and "+5" pass, "133"
// is beyond the page, and "+0" or a plus sign alone is reported as zero.
unsigned long checkPosition(const std::string& v, int type) {
  if (isBlank(v)) return 0;
  if (const unsigned long rc = checkNumber(v, type)) return rc;
  const int base = baseType(type);
  if (base != kDisplayFile && base != kPrinterFile) return kMsgNotInDatabaseFile;
  const long n = numberValue(v);
  if (n > 255) return kMsgLocationAbove255;
  if (base == kDisplayFile && n > 132) return kMsgBeyondPage;
  if (startsWithPlus(v)) {
    if (n > 99) return base == kDisplayFile ? kMsgBeyondPage : kMsgRelativePositionTooLarge;
    if (n == 0) return kMsgZeroNotValid;
    return 0;
  }
  if (n < 0) return kMsgNegativeValue;
  // An absolute position of 0 is refused only in display files; printer files accept it.
  if (n == 0 && base == kDisplayFile) return kMsgZeroNotValid;
  return 0;
}

// Expects N or a blank, then two digits from 01 to 99: " 05" and "N50" pass. The digits are judged
// first, so "X00" is reported as zero and not for its X.
unsigned long checkIndicator(const std::string& v, int) {
  if (isBlank(v)) return 0;
  const std::string s = paddedText(v, 3);
  if (s[1] < '0' || s[1] > '9' || s[2] < '0' || s[2] > '9') return kMsgBadResponseIndicator;
  if (s[1] == '0' && s[2] == '0') return kMsgIndicatorZero;
  if (s[0] != 'N' && s[0] != ' ') return kMsgIndicatorNotN;
  return 0;
}

// Expects N or a blank, then a name that starts with an asterisk, such as "N*DS3".
unsigned long checkConditionName(const std::string& v, int type) {
  if (isBlank(v)) return 0;
  const std::string s = paddedText(v, 8);
  if (s[0] != 'N' && s[0] != ' ') return kMsgBadCharacter;
  std::string rest = s.substr(1);
  if (rest[0] != '*') return kMsgDspsizNotValid;
  // The asterisk is no valid name character, so a letter takes its place for the name check:
  // "*DS3" is tested as "ADS3".
  rest[0] = 'A';
  return checkNameByType(rest, type) ? kMsgDspsizNotValid : 0;
}

// Gives an empty string when the library or the text cannot be had, and never throws. The library
// object lives only for this call, so the text is returned as a copy.
std::string ddsMessageText(unsigned long number) {
  try {
    DynamicLinkLibrary library("ddsmessages.dll", 0, nullptr, IString(), 0, kErrorLog);
    if (!library.library()) return {};
    return library.loadString(number).str();
  } catch (...) {
    return {};
  }
}

namespace {

void issueFieldMessage(QuilletCONTEXT* context, tele* element, unsigned long number, int firstColumn, int width) {
  // Zero means no finding, so checkLine can pass each check's result straight in.
  if (number == 0) return;
  try {
    // A text that cannot be loaded ends the message here: nothing is added
    // and no column is marked.
    const std::string text = ddsMessageText(number);
    if (text.empty()) return;
    // The first character of the text is the severity and the message body starts at the third: "X
    // abc" gives severity X and body "abc".
    const char severity = text[0];
    const std::string body = text.size() > 2 ? text.substr(2) : std::string();
    EditAddMessage(context, 2, element, static_cast<unsigned short>(firstColumn), element,
                   static_cast<unsigned short>(firstColumn + width), "DDS", static_cast<long>(number), severity,
                   body.c_str());
    char styles[2500] = {};
    unsigned short length = 0;
    // The present styles are read first, because a line can get several messages and the marks of
    // the earlier ones have to survive.
    EditQueryStyle(context, element, &length, styles);
    // Last column of the field. For columns 39 to 41 on a line with 30 styles, positions 31 to 41
    // are filled with underscores, the length becomes 41, and 39 to 41 then turn into question
    // marks.
    const int end = firstColumn + width - 1;
    if (end > length) {
      for (int c = length; c < end && c < 2499; ++c) styles[c] = '_';
      length = static_cast<unsigned short>(std::min(end, 2499));
    }
    // Columns count from 1 and the array from 0. The limit of 2499 keeps the marks inside the
    // buffer.
    for (int c = firstColumn; c <= end && c <= 2499; ++c) styles[c - 1] = '?';
    EditSetStyle(context, element, length, styles);
  } catch (...) {
    // A message that cannot be added leaves the line as it was.
  }
}

}  // namespace

// Runs the checks in turn without stopping at the first finding, so one line can collect several
// messages. Which checks run depends on the source type.
void checkLine(QuilletCONTEXT* context, tele* element) {
  const int type = sourceTypeCode(context);
  const int base = baseType(type);
  if (base < 0 || base > 4) return;
  // Padding to 80 columns lets the fixed positions below be read on a short line as well; missing
  // columns count as blank.
  const std::string line = paddedText(lineText(context, element), 80);
  // An asterisk in column 7 makes the line a comment, which has no fields to check.
  if (line[6] == '*') return;
  // col takes columns counted from 1, while line[n] counts from 0: line[34] is column 35.
  auto col = [&](int first, int width) { return line.substr(first - 1, width); };
  auto issue = [&](unsigned long number, int first, int width) {
    issueFieldMessage(context, element, number, first, width);
  };
  issue(checkConditionCode(col(7, 1), type), 7, 1);
  issue(checkNameType(col(17, 1), type), 17, 1);
  if (line[17] != ' ') issue(kMsgColumn18, 18, 1);
  issue(checkNameByType(col(19, 10), type), 19, 10);
  issue(checkLength(col(30, 5), type, line[34]), 30, 5);
  issue(checkDataType(col(35, 1), type), 35, 1);
  issue(checkDecimals(col(36, 2), type), 36, 2);
  issue(checkUsage(col(38, 1), type), 38, 1);

  const bool screenLike = base == kDisplayFile || base == kPrinterFile || base == kIcfFile;
  if (screenLike) {
    // Columns 8 to 16 hold either a condition name, known by the asterisk in column 9, or three
    // indicators of three columns each. Only display files have the first form.
    if (base == kDisplayFile && line[8] == '*') {
      issue(checkConditionName(col(8, 8), type), 8, 8);
    } else {
      for (int first : {8, 11, 14}) issue(checkIndicator(col(first, 3), type), first, 3);
    }
  }
  if (base != kLogicalFile) issue(checkReference(col(29, 1), type), 29, 1);
  // ICF files have no location columns, so anything in columns 39 to 44 gives one message for the
  // whole area.
  if (base != kIcfFile) {
    issue(checkLineNumber(col(39, 3), type), 39, 3);
    issue(checkPosition(col(42, 3), type), 42, 3);
  } else if (!isBlank(col(39, 6))) {
    issue(kMsgBadCharacter, 39, 6);
  }
  if ((base == kLogicalFile || base == kPhysicalFile) && !isBlank(col(8, 8))) issue(kMsgNotInDatabaseFile, 8, 8);
  if (base == kDisplayFile) {
    // Column 38 holds the usage. With H or P the field may have no location, even one that passed
    // the checks above.
    if ((line[37] == 'H' || line[37] == 'P') && !isBlank(col(39, 6))) issue(kMsgLocationForHidden, 39, 6);
    if ((line[6] == 'A' || line[6] == 'O') && line[8] == '*') issue(kMsgAndOrWithDspsiz, 7, 9);
  }
  // A relative length or decimal count belongs to a referenced field. A
  // relative position ("+n") is a valid placement and checkPosition limits it.
  if ((base == kDisplayFile || base == kPrinterFile) && line[28] != 'R') {
    if (line[35] == '+') issue(kMsgRelativeNotAllowed, 36, 2);
    if (startsWithPlus(col(30, 5))) issue(kMsgRelativeNotAllowed, 30, 5);
  }
}

// Checks the text lines from first to last and always returns 0: findings show up only as messages
// in the document. A stop request ends the walk between two lines, and the messages placed so far
// stay.
int checkLines(QuilletCONTEXT* context, tele* first, tele* last, DocumentState* state) {
  const long lastNumber = last ? EditQueryLineNumber(context, last) : 0;
  lexPrefixRenumber(context ? context->document : nullptr, 10, 10);
  showMessageLine(context, state->resources, text::kCheckRunning, {});
  if (first && !stopRequested(context) && EditQueryLineNumber(context, first) <= lastNumber) {
    for (tele* e = first; e;) {
      if (!EditIsShowLine(e)) {
        // Old messages go before the new check, or a corrected line would keep them and an
        // unchanged one would show them twice.
        removeLineMessages(context, e);
        checkLine(context, e);
      }
      e = nextLine(context, e);
      // The end is recognised by line number and not by comparing pointers, so last may be an
      // element that nextLine skips.
      if (!e || stopRequested(context) || EditQueryLineNumber(context, e) > lastNumber) break;
    }
  }
  showMessageLine(context, state->resources, text::kCheckEnded, {});
  // Reached after a stop too, so the read-only state noted at the open is put back in either case.
  setReadOnly(context, state->readOnly);
  return 0;
}

int checkDocument(QuilletCONTEXT* context, DocumentState* state) {
  QuilletDOC* doc = context ? context->document : nullptr;
  // Passes the document's raw ends, which may be show lines; the loop in checkLines skips those
  // itself. Without a document no line is checked, and only the start and end messages appear.
  return checkLines(context, doc ? doc->head.next : nullptr, doc ? doc->last : nullptr, state);
}

}  // namespace ddsparser
