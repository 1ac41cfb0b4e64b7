#include "base/internal.h"
#include "base/text.h"
#include "base/toolbase.h"
#include "base/utilitytexts.h"

#include "platform/classlib/idate.h"
#include "platform/classlib/itime.h"
#include "platform/codepage/codepage.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>

using namespace toolbase;

namespace {

// Strings of the default message library: the morning and afternoon marks.
constexpr unsigned long kMsgBeforeNoon = utiltext::kBeforeNoon;
constexpr unsigned long kMsgAfterNoon = utiltext::kAfterNoon;
constexpr int kSecondsPerDay = 86400;

// The user's locale, from the environment; null when it cannot be loaded.
class UserLocale {
public:
  UserLocale() : locale_(::newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr))) {}
  ~UserLocale() {
    if (locale_) ::freelocale(locale_);
  }
  UserLocale(const UserLocale&) = delete;
  UserLocale& operator=(const UserLocale&) = delete;
  explicit operator bool() const { return locale_ != nullptr; }
  std::string item(nl_item which) const {
    const char* value = ::nl_langinfo_l(which, locale_);
    return value ? value : "";
  }
  std::intptr_t number(nl_item which) const {
    return reinterpret_cast<std::intptr_t>(::nl_langinfo_l(which, locale_));
  }

private:
  locale_t locale_;
};

// A date or time format with its composite directives spelled out.
std::string expandFormat(const std::string& format, const UserLocale& locale) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 >= format.size()) {
      out += format[i];
      continue;
    }
    std::size_t j = i + 1;
    while (j < format.size() && std::string("EO#-_0^").find(format[j]) != std::string::npos) ++j;
    if (j >= format.size()) break;
    switch (format[j]) {
      case 'D': out += "%m/%d/%y"; break;
      case 'F': out += "%Y-%m-%d"; break;
      case 'T': out += "%H:%M:%S"; break;
      case 'R': out += "%H:%M"; break;
      case 'r': out += expandFormat(locale.item(T_FMT_AMPM), locale); break;
      case 'x': out += expandFormat(locale.item(D_FMT), locale); break;
      case 'X': out += expandFormat(locale.item(T_FMT), locale); break;
      default: out += '%'; out += format[j];
    }
    i = j;
  }
  return out;
}

// The directive letters of a format in order, and the format from its first
// literal character on.
void scanFormat(const std::string& format, std::string& directives, std::string& literal) {
  literal.clear();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      directives += format[++i];
    } else if (literal.empty()) {
      literal = format.substr(i);
    }
  }
}

// A locale's text in UTF-8: its items come in the locale's own character set.
std::optional<std::string> toUtf8(const std::string& text, const std::string& codeset) {
  if (codeset == "UTF-8" || text.empty()) return text;
  iconv_t cd = ::iconv_open("UTF-8", codeset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(text.size() * 4, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* to = out.data();
  std::size_t outLeft = out.size();
  const std::size_t done = ::iconv(cd, &in, &inLeft, &to, &outLeft);
  ::iconv_close(cd);
  if (done == static_cast<std::size_t>(-1) && to == out.data()) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

// The first character of a locale's text as the one byte the workstation's
// code page gives it ('\0' for an empty text), so that half a character is
// never kept. A character the page lacks becomes `missing`, except the narrow
// no-break space (the digit-group separator of several locales), which
// becomes the page's no-break space. None when the text cannot be read.
std::optional<char> firstCharacter(const std::string& text, const std::string& codeset,
                                   std::optional<char> missing) {
  const std::optional<std::string> utf8 = toUtf8(text, codeset);
  if (!utf8) return std::nullopt;
  if (utf8->empty()) return '\0';
  const unsigned char lead = static_cast<unsigned char>((*utf8)[0]);
  const std::size_t length =
      lead < 0x80 ? 1 : lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || length > utf8->size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>((*utf8)[i]) & 0xC0) != 0x80) return std::nullopt;
  const std::string character = utf8->substr(0, length);
  if (character == "\u202F") return '\xA0';
  const codepage::WorkstationLine one = codepage::utf8ToWorkstation(character, false, '\0', '\0', '?');
  if (one.text.size() != 1) return std::nullopt;
  if (one.badCount != 0) return missing;
  return one.text[0];
}

// A date or time separator is a plain character other than the NUL (one the
// page lacks is not read, rather than shown as "?" in every date).
bool isPlainSeparator(const std::optional<char>& c) {
  return c && *c != '\0' && static_cast<unsigned char>(*c) < 0x80;
}

std::string formatted(const char* format, const std::tm& when) {
  char buffer[64];
  std::size_t n = std::strftime(buffer, sizeof buffer, format, &when);
  return std::string(buffer, n);
}

int readCountryInfo(_CTRYINFO& info) {
  UserLocale locale;
  if (!locale) return 0;
  bool all = true;

  info.country = std::atoi(locale.item(_NL_TELEPHONE_INT_PREFIX).c_str());
  info.localeId = static_cast<std::uint32_t>(locale.number(_NL_ADDRESS_COUNTRY_NUM));

  const std::string codeset = locale.item(CODESET);
  std::string directives;
  std::string literal;
  scanFormat(expandFormat(locale.item(D_FMT), locale), directives, literal);
  const std::size_t day = directives.find_first_of("de");
  const std::size_t month = directives.find_first_of("mbB");
  const std::size_t year = directives.find_first_of("yYC");
  if (day != std::string::npos && month != std::string::npos && year != std::string::npos) {
    if (month < day && day < year) info.dateFormat = 0;
    else if (day < month && month < year) info.dateFormat = 1;
    else if (year < month && month < day) info.dateFormat = 2;
    else all = false;
  } else {
    all = false;
  }
  const std::optional<char> dateSeparator = firstCharacter(literal, codeset, std::nullopt);
  if (isPlainSeparator(dateSeparator)) info.dateSeparator = *dateSeparator;
  else all = false;

  directives.clear();
  scanFormat(expandFormat(locale.item(T_FMT), locale), directives, literal);
  info.timeFormat = directives.find_first_of("Ilp") != std::string::npos ? 0 : 1;
  const std::optional<char> timeSeparator = firstCharacter(literal, codeset, std::nullopt);
  if (isPlainSeparator(timeSeparator)) info.timeSeparator = *timeSeparator;
  else all = false;

  // The currency string starts with where the symbol goes (+ - .).
  const std::string currency = locale.item(CRNCYSTR);
  const std::optional<char> symbol =
      firstCharacter(currency.size() > 1 ? currency.substr(1) : "", codeset, '?');
  const std::optional<char> thousands = firstCharacter(locale.item(THOUSEP), codeset, '?');
  const std::optional<char> decimal = firstCharacter(locale.item(RADIXCHAR), codeset, '?');
  if (symbol) info.currencySymbol = *symbol;
  if (thousands) info.thousandsSeparator = *thousands;
  if (decimal) info.decimalSeparator = *decimal;
  if (!symbol || !thousands || !decimal) all = false;
  return all ? 1 : 0;
}

// The environment variables that choose the user's locale; the country
// information is read again only when one of them changed.
std::string localeEnvironment() {
  static const char* const kNames[] = {"LOCPATH", "LC_ALL", "LANG", "LC_CTYPE", "LC_NUMERIC",
                                       "LC_TIME", "LC_MONETARY", "LC_TELEPHONE", "LC_ADDRESS"};
  std::string key;
  for (const char* name : kNames) {
    const char* value = std::getenv(name);
    key += value ? value : "\x01";
    key += '\0';
  }
  return key;
}

}  // namespace

// Loading a locale opens a dozen files; a run asks for it several times.
int getCountryInfo(_CTRYINFO& info) {
  static std::mutex lock;
  static std::string cachedKey;
  static _CTRYINFO cachedInfo{};
  static bool cached = false;
  const std::string key = localeEnvironment();
  std::lock_guard<std::mutex> hold(lock);
  if (cached && key == cachedKey) {
    info = cachedInfo;
    return 1;
  }
  const int result = readCountryInfo(info);
  cached = result == 1;
  if (cached) {
    cachedInfo = info;
    cachedKey = key;
  }
  return result;
}

namespace toolbase {

std::tm localNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return local;
}

std::string nlsDate(const std::tm& date) {
  _CTRYINFO info{};
  if (!getCountryInfo(info)) return formatted("%m-%d-%Y", date);
  std::string text;
  switch (info.dateFormat) {
    case 0:
    case 1:
      text = formatted(info.dateFormat == 0 ? "%m-%d-%Y" : "%d-%m-%Y", date);
      if (text.size() >= 6) text[2] = text[5] = info.dateSeparator;
      return text;
    case 2:
      text = formatted("%Y-%m-%d", date);
      if (text.size() >= 8) text[4] = text[7] = info.dateSeparator;
      return text;
    default:
      return std::string();
  }
}

std::string nlsTime(const std::tm& time) {
  _CTRYINFO info{};
  if (!getCountryInfo(info)) return formatted("%H:%M:%S", time) + "  ";
  std::string text = formatted(info.timeFormat == 1 ? "%H:%M:%S" : "%I:%M:%S", time);
  if (text.size() >= 6) text[2] = text[5] = info.timeSeparator;
  if (info.timeFormat == 1) return text + "  ";
  // Noon is afternoon.
  const bool morning = time.tm_hour < 12;
  try {
    DynamicLinkLibrary messages(kUtilityMessages, 0);
    return text + str(messages.loadString(morning ? kMsgBeforeNoon : kMsgAfterNoon));
  } catch (...) {
    return text + (morning ? "am" : "pm");
  }
}

std::string nlsDateTime(const std::tm& local) { return nlsDate(local) + "  " + nlsTime(local); }

}  // namespace toolbase

IString getNLSDate(const IDate& date) {
  std::tm when = localNow();
  if (date.julianDate() != 0) {
    when = std::tm{};
    when.tm_year = date.year() - 1900;
    when.tm_mon = static_cast<int>(date.monthOfYear()) - 1;
    when.tm_mday = date.dayOfMonth();
  }
  return istr(nlsDate(when));
}

IString getNLSTime(const ITime& time) {
  std::tm when = localNow();
  if (time.asSeconds() != 0) {
    when = std::tm{};
    when.tm_hour = static_cast<int>(time.hours());
    when.tm_min = static_cast<int>(time.minutes());
    when.tm_sec = static_cast<int>(time.seconds());
  }
  return istr(nlsTime(when));
}

IString getNLSDateTime(const IDate& date, const ITime& time) {
  return getNLSDate(date) + "  " + getNLSTime(time);
}
