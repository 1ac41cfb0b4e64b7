// The job's system values a design edits with: read once per design from
// the host's edit-description answer, else made from the user's locale; and
// the editing of sample values with them.
#include "forms/formextract/hostextract.h"

#include "base/toolbase.h"
#include "comm/hostquery/hostquery.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/win/trace.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The whole buffer is zeroed first, so a shorter text leaves no old bytes behind and a text cut to
// size - 1 bytes still ends in a NUL. size must be at least 1, since size - 1 would wrap at 0.
void putText(char* to, std::size_t size, const char* from, std::size_t length) {
  std::memset(to, 0, size);
  std::memcpy(to, from, std::min(length, size - 1));
}

void putText(char* to, std::size_t size, const char* text) { putText(to, size, text, std::strlen(text)); }

// A name of the answer: at most 10 characters, blanks at its end dropped.
template <std::size_t N>
void putName(char (&to)[N], const char* from) {
  // The answer's field may fill its width without a terminator, so the scan is bounded. "QUSER"
  // followed by blanks comes out with length 5; a name of blanks ends at length 0 and leaves the
  // target empty.
  std::size_t length = strnlen(from, editanswer::kNameSize - 1);
  while (length > 0 && from[length - 1] == ' ') --length;
  putText(to, N, from, length);
}

struct DateFormat {
  const char* text;
  const char* editWord;
  uint8_t code;
};

// The date format by the first letter of the job's format (the second
// letter tells JIS from JUL).
DateFormat dateFormatOf(const char* format) {
  switch (format[0]) {
    case 'D': return {"DDMMYY", "0 /  /  ", 0};
    case 'E': return {"DDMMYYYY", "0 .  .    ", 5};
    case 'I': return {"YYYYMMDD", "0   -  -  ", 3};
    case 'J': return format[1] == 'I' ? DateFormat{"YYYYMMDD", "0   -  -  ", 7} : DateFormat{"YYDDD", "0 /   ", EXT_JULIAN_DATE_FORMAT};
    case 'U': return {"MMDDYYYY", "0   -  -  ", 1};
    case 'Y': return {"YYMMDD", "0 /  /  ", 0};
    default: return {"MMDDYY", "0 /  /  ", 0};
  }
}

// Both the default path and the host path write the colons. Only setSystemDefaults replaces them
// afterwards, so a host read leaves them in place whatever separator the job has.
void setTimeValues(_sysinfo* info) {
  putText(info->timeEditWord, sizeof info->timeEditWord, "0 :  :  ");
  putText(info->timeFormat, sizeof info->timeFormat, "HHMMSS");
}

void freeDescriptions(ND_File* file, _sysinfo* info) {
  for (char*& description : info->editDescriptions) {
    if (description) ND_Dlt(file, description);
    description = nullptr;
  }
}

// The user running the designer: the login name, at most 10 characters.
std::string userName() {
  if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name && pw->pw_name[0])
    return std::string(pw->pw_name).substr(0, 10);
  return "Windows";
}

}  // namespace

// The record is made on first use and then shared through the design. ExtEdit tests its state bits
// right after this call, so a new block has to come zeroed from ND_Crt.
_sysinfo* fileSystemInfo(ND_File* file) {
  if (!file) return nullptr;
  if (!file->sysInfo) file->sysInfo = static_cast<_sysinfo*>(ND_Crt(file, sizeof(_sysinfo)));
  return file->sysInfo;
}

// Fixed values go in first and the locale's are laid over them, so the record is usable even when
// getCountryInfo fails or leaves a character at zero.
void setSystemDefaults(_sysinfo* info) {
  info->state &= static_cast<uint8_t>(~SYSINFO_FROM_HOST);
  info->currency = '$';
  info->decimalPoint = '.';
  info->thousandsSeparator = ',';
  info->dateSeparator = '/';
  info->timeSeparator = ':';
  info->decimalFormat = ' ';
  info->dateFormatCode = 0;
  putText(info->dateFormat, sizeof info->dateFormat, "MMDDYY");
  putText(info->userName, sizeof info->userName, userName().c_str());
  putText(info->secondName, sizeof info->secondName, "QBATCH");
  putText(info->library, sizeof info->library, "*LIBL");
  setTimeValues(info);
  putText(info->dateEditWord, sizeof info->dateEditWord, "0 /  /  ");
  _CTRYINFO country{};
  if (getCountryInfo(country)) {
    static const char* const byOrder[] = {"MMDDYY", "DDMMYY", "YYMMDD"};
    // The range check guards the index into byOrder. The edit word needs no change, as the three
    // orders share the pattern of two digits a group.
    if (country.dateFormat >= 0 && country.dateFormat <= 2)
      putText(info->dateFormat, sizeof info->dateFormat, byOrder[country.dateFormat]);
    if (country.currencySymbol) info->currency = country.currencySymbol;
    if (country.decimalSeparator) info->decimalPoint = country.decimalSeparator;
    if (country.thousandsSeparator) info->thousandsSeparator = country.thousandsSeparator;
    if (country.dateSeparator) info->dateSeparator = country.dateSeparator;
    if (country.timeSeparator) info->timeSeparator = country.timeSeparator;
  }
  // Done last, once the separators are settled. Index 2 and 5 are the marks in "0 :  :  ", so a
  // '.' makes it "0 .  .  ".
  info->timeEditWord[2] = info->timeEditWord[5] = info->timeSeparator;
  info->dateEditWord[2] = info->dateEditWord[5] = info->dateSeparator;
}

EXTRC storeJobValues(ND_File* file, _sysinfo* info, const EDOUT& answer) {
  namespace e = editanswer;
  EXTRC rc = EXTRC_OK;
  // ExtEdit sets this bit after its first call. From then on the currency, decimal characters and
  // separators stay as they are, while the date format, names and edit descriptions follow every
  // answer.
  const bool setUp = (info->state & SYSINFO_SET_UP) != 0;
  info->state |= SYSINFO_FROM_HOST;
  // The old descriptions must go before the loop, which skips a filled slot; within one answer the
  // first of two entries for a code wins.
  freeDescriptions(file, info);
  const int count = std::clamp<int>(answer.length, 0, 5);
  for (int i = 0; i < count; ++i) {
    const char* entry = answer.text + kEditAnswerHead + i * kEditDescriptionSize;
    const char code = entry[e::kDescriptionCode];
    if (code == ' ' || code == '\0') continue;
    // A foreign code or a failed allocation changes only the return code; the loop goes on and the
    // other values are still stored.
    if (code < '5' || code > '9') {
      rc = EXTRC_END_COMPILE;
      continue;
    }
    char*& slot = info->editDescriptions[code - '5'];
    if (slot) continue;
    slot = static_cast<char*>(ND_Crt(file, SYSINFO_EDIT_DESCRIPTION_SIZE));
    if (!slot) {
      rc = EXTRC_END_COMPILE;
      continue;
    }
    std::memcpy(slot, entry, kEditDescriptionSize);
  }
  if (!setUp) info->currency = answer.text[e::kCurrency];
  const DateFormat date = dateFormatOf(answer.text + e::kDateFormat);
  putText(info->dateFormat, sizeof info->dateFormat, date.text);
  putText(info->dateEditWord, sizeof info->dateEditWord, date.editWord);
  info->dateFormatCode = date.code;
  if (!setUp) {
    const char format = answer.text[e::kDecimalFormat];
    const bool comma = format == 'I' || format == 'J';
    info->decimalFormat = comma ? format : ' ';
    info->decimalPoint = comma ? ',' : '.';
    info->thousandsSeparator = comma ? '.' : ',';
    info->dateSeparator = answer.text[e::kDateSeparator];
    info->timeSeparator = answer.text[e::kTimeSeparator];
  }
  putName(info->userName, answer.text + e::kUser);
  putName(info->secondName, answer.text + e::kSecondName);
  putName(info->library, answer.text + e::kLibrary);
  setTimeValues(info);
  return rc;
}

void clearEditDescriptions(ND_File* file, _sysinfo* info) { freeDescriptions(file, info); }

// Returns 23 or EXTRC_NO_HOST for a modifier that does not fit, 20 for a code the job leaves
// undefined and 22 when Apply_EDTCDE fails. outLength is written only on success.
EXTRC applyEditCode(ND_File* file, _sysinfo* info, char* value, short length, short decimals, char code, char modifier,
                    char* out, short* outLength) {
  const bool fromHost = (info->state & SYSINFO_FROM_HOST) != 0;
  if (file->verifyPhase) info->state |= SYSINFO_SOURCE_EDIT;
  if (modifier == '\0') modifier = ' ';
  if (std::strchr("56789XYZ", code)) {
    modifier = ' ';
  } else if (modifier != ' ' && modifier != '*' && modifier != info->currency) {
    return fromHost ? EXTRC{23} : EXTRC{EXTRC_NO_HOST};
  }
  if (code >= '5' && code <= '9' && fromHost && !info->editDescriptions[code - '5']) return 20;
  const int edited = Apply_EDTCDE(value, length, decimals, code, modifier, out, info);
  if (edited < 0) return 22;
  *outLength = static_cast<short>(edited);
  return EXTRC_OK;
}

// kind selects the work: the job attributes, an edit word for 1 and 3, an edit code otherwise. A
// null field edits with length 0.
EXTRC ExtEdit(ND_File* file, ND_Field* field, char kind, char* value, char editCode, char modifier, char* editWord,
              char* out, short* outLength) {
  _sysinfo* info = fileSystemInfo(file);
  if (!info) return EXTRC_END_COMPILE;
  HostExtraction& host = currentHostExtraction();
  EXTRC rc = EXTRC_OK;
  if (kind == EXTEDIT_JOB_ATTRIBUTES) {
    rc = host.jobAttributes(file);
  } else {
    char alias[9] = {};
    // The result is not needed, as the state bit tells whether values arrived. While that bit
    // stays clear, a later edit asks the host again.
    if (!(info->state & SYSINFO_FROM_HOST) && GetTargetAlias(file, alias, sizeof alias)) host.jobAttributes(file);
    if (!(info->state & (SYSINFO_FROM_HOST | SYSINFO_SET_UP))) setSystemDefaults(info);
    // A length not given, such as -9998, becomes 0, and the upper bound keeps the value within a
    // short.
    const short length = field ? static_cast<short>(std::clamp<int32_t>(field->length, 0, 0x7fff)) : 0;
    const short decimals = field ? field->decimals : 0;
    short edited = length;
    if (kind == 1 || kind == 3) {
      const int n = Apply_EDTWRD(value, length, decimals, editWord, out, info);
      if (n < 0) rc = 21;
      else if (n != 0) edited = static_cast<short>(n);
    } else {
      rc = applyEditCode(file, info, value, length, decimals, editCode, modifier, out, &edited);
    }
    if (outLength) *outLength = edited;
  }
  plat::trace(std::string("Hostinfo date format '") + info->dateEditWord + "'");
  // Must follow the host call: with this bit set earlier, storeJobValues would not take the job's
  // currency and separators.
  info->state |= SYSINFO_SET_UP;
  return rc;
}
