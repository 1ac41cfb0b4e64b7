// The regional symbols from the user's locale (QLocale).
#include "gui/controlkit/fields/regional.h"

#include <QLocale>
#include <QString>
#include <optional>

namespace controlkit {
namespace {

// The language codes the controls tell apart; any other language reads as
// English, the settings' default.
std::string languageCode(const QLocale& locale) {
  switch (locale.language()) {
    case QLocale::Japanese: return "jpn";
    case QLocale::Korean: return "kor";
    case QLocale::Chinese:
      return locale.script() == QLocale::TraditionalChineseScript ||
                     locale.territory() == QLocale::Taiwan || locale.territory() == QLocale::HongKong
                 ? "cht"
                 : "chs";
    case QLocale::German: return "deu";
    case QLocale::French: return "fra";
    case QLocale::Italian: return "ita";
    case QLocale::Spanish: return "esp";
    default: return "enu";
  }
}

// The short date format's first character that is not a field letter.
std::string dateSeparator(const QLocale& locale) {
  const QString format = locale.dateFormat(QLocale::ShortFormat);
  for (const QChar c : format)
    if (!c.isLetter() && c != '\'' && !c.isSpace()) return QString(c).toStdString();
  return "/";
}

RegionalSymbols fromLocale(const QLocale& locale) {
  RegionalSymbols s;
  s.decimal = locale.decimalPoint().toStdString();
  s.thousand = locale.groupSeparator().toStdString();
  s.currency = locale.currencySymbol(QLocale::CurrencySymbol).toStdString();
  s.date = dateSeparator(locale);
  s.language = languageCode(locale);
  return s;
}

std::optional<RegionalSymbols>& placed() {
  static std::optional<RegionalSymbols> symbols;
  return symbols;
}

}  // namespace

const RegionalSymbols& regionalSymbols() {
  std::optional<RegionalSymbols>& symbols = placed();
  if (!symbols) symbols = fromLocale(QLocale::system());
  return *symbols;
}

void setRegionalSymbols(const RegionalSymbols& symbols) { placed() = symbols; }

void resetRegionalSymbols() { placed().reset(); }

RegionalSymbols regionalSymbolsOf(const std::string& localeName) {
  return fromLocale(QLocale(QString::fromStdString(localeName)));
}

}  // namespace controlkit
