/*
 * Turns colour names and roles into RGB values and lays the library's font interface over a QFont
 * that each IFont holds in its own Data. Setters change that QFont, while measurements come from
 * QFontMetrics and QFontInfo, which describe the face Qt found rather than the one asked for.
 * Palette and default font belong to the application object, so the code that reads them makes
 * sure of it first. Metrics are clamped before they become unsigned.
 */
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPalette>

#include "platform/classlib/gui/ground/fontdata.h"
#include "platform/classlib/gui/ground/guiground.h"
#include "platform/classlib/gui/ground/qtstring.h"

IColor::IColor(Color c) {
  // Indexed by the enumerator, so the rows must keep the order of IColor::Color: brown is 14 and
  // gives {128, 128, 0}. The index is not checked; c must be one of the enumerators.
  static const unsigned char table[][3] = {
      {255, 255, 255}, {0, 0, 0},     {0, 0, 255},   {255, 0, 0},     {255, 0, 255},
      {0, 255, 0},     {0, 255, 255}, {255, 255, 0}, {128, 128, 128}, {0, 0, 128},
      {128, 0, 0},     {128, 0, 128}, {0, 128, 0},   {0, 128, 128},   {128, 128, 0},
      {204, 204, 204}};
  r_ = table[c][0];
  g_ = table[c][1];
  b_ = table[c][2];
}

IColor IColor::systemColor(SystemColor which) {
  ensureApplication();
  // A dialog's and a page's face are the window colour, a window's working
  // area (lists, entries) the base colour.
  const QColor c = QApplication::palette().color(which == windowBackground ? QPalette::Base : QPalette::Window);
  // A snapshot without the alpha channel: a later palette change does not reach colours already
  // handed out.
  return IColor(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

IFont::IFont() : data_(std::make_unique<Data>()) {
  ensureApplication();
  data_->font = QApplication::font();
}

// Starts from the default font, so whatever is not set here keeps its default. Qt refuses a point
// size of 0, which leaves the default size in place.
IFont::IFont(const IString& name, unsigned long pointSize) : IFont() {
  data_->font.setFamily(toQ(name));
  data_->font.setPointSize(int(pointSize));
  // Names of the old fixed-pitch faces keep their pitch on any system.
  if (data_->font.family().compare("Courier", Qt::CaseInsensitive) == 0 ||
      data_->font.family().startsWith("System Mono", Qt::CaseInsensitive))
    data_->font.setStyleHint(QFont::Monospace);
}

// Copies the Data itself, so changing one font leaves the other alone. With copying declared there
// is no move, and data_ is never left null.
IFont::IFont(const IFont& o) : data_(std::make_unique<Data>(*o.data_)) {}
IFont& IFont::operator=(const IFont& o) {
  *data_ = *o.data_;
  return *this;
}
IFont::~IFont() = default;

IString IFont::name() const { return fromQ(data_->font.family()); }
// Qt answers -1 for a font sized in pixels; after setPixelHeight(16) this is therefore 0.
unsigned long IFont::pointSize() const { return std::max(0, data_->font.pointSize()); }
bool IFont::isBold() const { return data_->font.bold(); }
bool IFont::isItalic() const { return data_->font.italic(); }
bool IFont::isFixed() const { return QFontInfo(data_->font).fixedPitch(); }
IFont& IFont::setName(const IString& name) {
  data_->font.setFamily(toQ(name));
  return *this;
}
IFont& IFont::setPointSize(unsigned long size) {
  data_->font.setPointSize(int(size));
  return *this;
}
IFont& IFont::setBold(bool bold) {
  data_->font.setBold(bold);
  return *this;
}
IFont& IFont::setFixed(bool fixed) {
  data_->font.setFixedPitch(fixed);
  data_->font.setStyleHint(fixed ? QFont::Monospace : QFont::AnyStyle);
  // A family without a fixed-pitch face gives way to the system's fixed font.
  if (fixed && !QFontInfo(data_->font).fixedPitch())
    data_->font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
  return *this;
}
IFont& IFont::setItalic(bool italic) {
  data_->font.setItalic(italic);
  return *this;
}
bool IFont::isUnderscore() const { return data_->font.underline(); }
bool IFont::isStrikeout() const { return data_->font.strikeOut(); }
IFont& IFont::setUnderscore(bool underscore) {
  data_->font.setUnderline(underscore);
  return *this;
}
IFont& IFont::setStrikeout(bool strikeout) {
  data_->font.setStrikeOut(strikeout);
  return *this;
}
bool IFont::isOverscore() const { return data_->font.overline(); }
IFont& IFont::setOverscore(bool overscore) {
  data_->font.setOverline(overscore);
  return *this;
}
// The two options live in the font's style strategy, each in a bit of its own.
bool IFont::isAntialiased() const { return (data_->font.styleStrategy() & QFont::NoAntialias) == 0; }
IFont& IFont::setAntialiased(bool on) {
  // Clears both antialias bits and keeps the others: PreferBitmap with PreferAntialias, switched
  // off, becomes PreferBitmap with NoAntialias. Switching on sets neither bit and leaves the
  // choice to Qt.
  const int rest = data_->font.styleStrategy() & ~(QFont::NoAntialias | QFont::PreferAntialias);
  data_->font.setStyleStrategy(static_cast<QFont::StyleStrategy>(rest | (on ? 0 : QFont::NoAntialias)));
  return *this;
}
bool IFont::prefersBitmap() const { return (data_->font.styleStrategy() & QFont::PreferBitmap) != 0; }
IFont& IFont::setPrefersBitmap(bool on) {
  const int rest = data_->font.styleStrategy() & ~QFont::PreferBitmap;
  data_->font.setStyleStrategy(static_cast<QFont::StyleStrategy>(rest | (on ? QFont::PreferBitmap : 0)));
  return *this;
}
unsigned long IFont::avgCharWidth() const {
  // At least 1, so the width can serve as a divisor for character cells.
  return std::max(1, QFontMetrics(data_->font).averageCharWidth());
}
unsigned long IFont::maxCharHeight() const {
  return std::max(1, QFontMetrics(data_->font).height());
}
unsigned long IFont::textWidth(const IString& text) const {
  return std::max(0, QFontMetrics(data_->font).horizontalAdvance(toQ(text)));
}

unsigned long IFont::charAdvance(char c) const {
  // QChar reads the byte as Latin-1, so one byte of a multibyte character is measured as a
  // character of its own.
  return std::max(1, QFontMetrics(data_->font).horizontalAdvance(QChar(c)));
}
IFont& IFont::setPixelHeight(unsigned long pixels) {
  // Qt accepts only sizes above 0, hence the floor of 1. Setting pixels unsets the point size.
  data_->font.setPixelSize(std::max(1, int(pixels)));
  return *this;
}
unsigned long IFont::pixelHeight() const {
  // A font sized in points has a pixel size of -1; the height then comes from the face Qt
  // resolved.
  return data_->font.pixelSize() > 0 ? unsigned(data_->font.pixelSize()) : unsigned(QFontInfo(data_->font).pixelSize());
}

bool IFont::isSameAs(const IFont& b) const {
  // Underline, strikeout, overline and the rendering options are not compared, so fonts differing
  // only there count as the same. One sized in points and one in pixels differ even at equal
  // height, as the latter's pointSize() is 0.
  return name() == b.name() && pointSize() == b.pointSize() && isBold() == b.isBold() &&
         isItalic() == b.isItalic() && isFixed() == b.isFixed() && pixelHeight() == b.pixelHeight() &&
         maxCharHeight() == b.maxCharHeight() && avgCharWidth() == b.avgCharWidth();
}
int IFont::addFontFile(const IString& path) { return QFontDatabase::addApplicationFont(toQ(path)); }
IString IFont::fontFileFamily(int id) {
  // A negative id, as a failed add returns, gives an empty name without asking Qt. Of several
  // families only the first is reported.
  const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
  return families.isEmpty() ? IString() : fromQ(families.first());
}
bool IFont::removeFontFile(int id) { return id >= 0 && QFontDatabase::removeApplicationFont(id); }
