// The subfile part: record texts split into columns, positions, change
// tracking, sorting, heading lines and in-place cell editing.
#include "gui/controlkit/subfile/subfile.h"

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "gui/controlkit/subfile/acontainer.h"
#include "gui/controlkit/fields/editword.h"
#include "gui/controlkit/fields/fieldattrs.h"
#include "gui/controlkit/fields/regional.h"
#include "platform/classlib/iexception.h"

namespace controlkit {

// Pairs a column's definition with its grid column and its list of values. The grid column is
// given a pointer to spec, so a Column must stay at its address; columns_ therefore holds pointers
// to Columns and not the structs themselves.
struct ASubfile::Column {
  SubfileColumnSpec spec;
  // Indexed through side(): 0 is the foreground, 1 the background. -1 means no colour was set.
  long color[2] = {-1, -1};  // the grid column's foreground and background
  std::vector<IString> values;
  // The column as the grid shows it, with the column's converter, edit
  // word and validity check.
  std::unique_ptr<ASubfileColumn> column;
  // Null for a character column. The rest of the code uses this as its test for a numeric column.
  ZonedDecimal* zoned() const { return column->zonedDecimal(); }  // numeric columns only
  EditWord* edit() const { return column->editWord(); }          // with an edit code or word
};

namespace {

// Takes a copy, so the caller's string keeps its blanks.
IString stripped(IString s) { return s.strip(); }

// Splits at line feeds into at most `max` lines.
std::vector<IString> lines(const IString& text, std::size_t max) {
  // "a\nb\nc\nd" with a max of 3 gives "a", "b" and "c"; the fourth line is dropped. An empty text
  // still gives one empty line, so for a max of 1 or more the result is never empty.
  std::vector<IString> out;
  std::string rest = text.str();
  while (out.size() < max) {
    const auto at = rest.find('\n');
    out.emplace_back(rest.substr(0, at));
    if (at == std::string::npos) break;
    rest.erase(0, at + 1);
  }
  return out;
}

// Digits with an optional sign and decimal mark, as many as the column
// holds.
bool fitsColumn(const SubfileColumnSpec& spec, const IString& text, char mark = '.') {
  // With length 5 and 2 decimals there is room for 3 whole digits: "-123.45" fits, while "1234.5"
  // fails with 4 whole digits. The sign takes no digit position, and only one in front is
  // accepted.
  std::string s = text.str();
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.erase(0, 1);
  const auto point = s.find(mark);
  const std::string whole = s.substr(0, point);
  const std::string fraction = point == std::string::npos ? std::string() : s.substr(point + 1);
  const auto digits = [](const std::string& d) {
    // isdigit is defined only for values of an unsigned char, so a byte above 127 must not reach
    // it as a negative number.
    return std::all_of(d.begin(), d.end(), [](unsigned char ch) { return std::isdigit(ch) != 0; });
  };
  return !s.empty() && digits(whole) && digits(fraction) && fraction.size() <= spec.decimals &&
         whole.size() <= static_cast<std::size_t>(spec.length - spec.decimals);
}

// Whether a comparison's outcome (negative, zero, positive) satisfies the
// comparison type.
bool compares(unsigned short type, int order) {
  // NG and LE share one test, since not greater is the same as less or equal. In the same way NL
  // falls in with GE.
  switch (type) {
    case FieldAttrs::EQ: return order == 0;
    case FieldAttrs::NE: return order != 0;
    case FieldAttrs::LT: return order < 0;
    case FieldAttrs::GT: return order > 0;
    case FieldAttrs::NG:
    case FieldAttrs::LE: return order <= 0;
    default: return order >= 0;  // NL, GE
  }
}

// Needs no more than a less-than operator: 3 against 7 gives -1, 7 against 3 gives 1, equal values
// give 0.
template <class T> int orderOf(const T& a, const T& b) { return a < b ? -1 : b < a ? 1 : 0; }

// A number of the column's digits within its range and passing its
// comparison, when it has them.
bool valueAccepted(const SubfileColumnSpec& spec, const IString& text) {
  // The digits are checked first, so the comparisons below work on a text that is known to have
  // the column's form.
  if (!fitsColumn(spec, text)) return false;
  const double v = text.asDouble();
  // The range counts only when both bounds have text, and the bounds themselves are allowed: with
  // 10 to 20, both 10 and 20 pass.
  if (spec.minimum.length() > 0 && spec.maximum.length() > 0 &&
      (v < spec.minimum.asDouble() || v > spec.maximum.asDouble()))
    return false;
  // The value stands on the left of the comparison: with GT and a comparison value of 10, a 10
  // gives order 0 and is refused, an 11 gives 1 and passes.
  return !spec.comparison || compares(spec.comparisonType, orderOf(v, spec.comparisonValue.asDouble()));
}

// A zoned field's value as a number.
double numberOf(const ZonedDecimal& zoned, const IString& field) {
  // The converter's text ends with a place for the sign, so the last character goes whether or not
  // it is a minus. "0012.50-" becomes "0012.50" and then -12.5.
  std::string s = zoned.zonedDecimalToNumeric(field).str();
  const bool negative = !s.empty() && s.back() == '-';
  if (!s.empty()) s.pop_back();
  // The converter may write a decimal comma, but the conversion to a double is given a point.
  std::replace(s.begin(), s.end(), ',', '.');
  const double v = IString(s).asDouble();
  return negative ? -v : v;
}

// A colour as the grid stores it: the Windows value, palette relative.
long stored(const IColor& c) {
  // Red is the lowest byte, then green, then blue. Red 255, green 128, blue 0 is stored as
  // 0x020080FF. With 02 as its top byte a stored colour can never be -1, the mark for no colour.
  return static_cast<long>(c.redMix() | (c.greenMix() << 8) | (c.blueMix() << 16) | 0x02000000);
}

// The top byte is ignored. A value of -1 has all bits set and so reads as white; a caller that
// must tell "no colour" apart has to test for -1 first, as cellColor does.
IColor colorOf(long value) {
  return IColor(static_cast<unsigned char>(value & 0xFF), static_cast<unsigned char>((value >> 8) & 0xFF),
                static_cast<unsigned char>((value >> 16) & 0xFF));
}

// Turns the foreground flag into an index of the colour pairs. Any nonzero flag selects 0, so the
// pairs hold the foreground first.
int side(int fore) { return fore ? 0 : 1; }

// The shown form of a zoned field: no leading zeros, the sign in front.
IString shownNumber(const ZonedDecimal& zoned, const IString& field) {
  // As in numberOf, the last character is the sign's place and is taken off before the zeros are
  // counted.
  std::string s = zoned.zonedDecimalToNumeric(field).str();
  const bool negative = !s.empty() && s.back() == '-';
  if (!s.empty()) s.pop_back();
  // A zero is dropped only while another character follows it that is not the decimal point.
  // "0012.50" becomes "12.50", "000.50" keeps one zero as "0.50", and "000" ends as "0", not as an
  // empty text.
  std::size_t lead = 0;
  while (lead + 1 < s.size() && s[lead] == '0' && s[lead + 1] != '.') ++lead;
  s.erase(0, lead);
  return IString((negative ? "-" : "") + s);
}

// The shown form of a numeric field: through the column's edit code or
// word, else plain (no leading zeros, the sign in front).
IString shownValue(const ZonedDecimal& zoned, const EditWord* edit, const IString& field) {
  // A null edit means the column has neither an edit code nor an edit word.
  if (!edit) return shownNumber(zoned, field);
  // The edit word reads the user's decimal symbol.
  return edit->formatDisplayValue(ZonedDecimal(zoned.length(), zoned.decimals()).zonedDecimalToNumeric(field));
}

// The number in a value typed over an edited display (thousands marks,
// currency, "CR" or a trailing minus), with the decimal point; the text as
// it is when it holds no number.
IString typedNumber(const Validate& reader, const IString& text) {
  // When no number can be read the text goes back untouched, so the caller's own check decides on
  // what the user typed.
  IString number;
  if (!reader.processString(text, number, -1)) return text;
  std::string s = number.str();
  // With a comma as the decimal mark, "1234,50-" becomes "1234.50-" here and "-1234.50" below.
  // That is the form fitsColumn expects: a point and the sign in front.
  if (reader.decimalPoint() != '\0') std::replace(s.begin(), s.end(), reader.decimalPoint(), '.');
  if (!s.empty() && s.back() == '-') s = "-" + s.substr(0, s.size() - 1);
  return IString(s);
}

// A column's definition from a host field's description.
SubfileColumnSpec specOf(const char* name, const char* heading, int hidden, int readOnly, unsigned short headingAlign,
                         unsigned short dataAlign, unsigned short dataType, unsigned short length,
                         unsigned short decimals, unsigned short editType, char editCode,
                         unsigned short editCodeModifier, const char* editWord, const char* currencyPlaceholder,
                         char decimalMark, char thousandsMark, const char* currencySymbol, unsigned short validityType,
                         unsigned short comparisonType, const char* comparisonValue, const char* rangeMinimum,
                         const char* rangeMaximum) {
  // Just the low byte of an attribute code counts here: 0x0102 is taken as 2.
  const auto low = [](unsigned short v) { return static_cast<unsigned char>(v & 0xFF); };
  // The error message, the width and the first values are not among the arguments; the addColumn
  // that calls this fills them in afterwards.
  SubfileColumnSpec spec;
  spec.name = IString(name);
  spec.heading = IString(heading);
  spec.hidden = hidden;
  spec.readOnly = readOnly;
  spec.headingAlign = low(headingAlign);
  spec.dataAlign = low(dataAlign);
  spec.numeric = low(dataType) == FieldAttrs::NUMERIC ? 1 : 0;
  spec.length = length;
  spec.decimals = decimals;
  spec.editType = low(editType);
  spec.editCode = editCode;
  spec.editModifier = low(editCodeModifier);
  spec.editWord = IString(editWord);
  spec.currencyPlaceholder = IString(currencyPlaceholder);
  spec.decimalMark = decimalMark;
  spec.thousandsMark = thousandsMark;
  spec.currencySymbol = IString(currencySymbol);
  const unsigned char validity = low(validityType);
  // The bounds are copied for a range check only. In other cases they keep the empty default that
  // valueAccepted takes as "no range".
  if (validity == FieldAttrs::RANGE) {
    spec.minimum = IString(rangeMinimum);
    spec.maximum = IString(rangeMaximum);
  }
  // There is one validity type for a column, so a range, a comparison and a value list exclude one
  // another when a definition comes from here.
  spec.comparison = validity == FieldAttrs::COMP ? 1 : 0;
  spec.comparisonType = low(comparisonType);
  spec.comparisonValue = IString(comparisonValue);
  spec.valueList = validity == FieldAttrs::VALUES ? 1 : 0;
  return spec;
}

}  // namespace

ASubfile::ASubfile(IWindow* window, EventRouter* router, partrun::VSubfile* owner)
    : window_(window), router_(router), owner_(owner) {}
// Defined here and not in the header because destroying the columns needs the complete Column
// type, which only this file has.
ASubfile::~ASubfile() = default;

namespace {

// Any value other than multiple or extended counts as single selection.
unsigned long gridSelectionStyle(ASubfile::SELECTION selection) {
  switch (selection) {
    case ASubfile::multiple: return AContainerControl::multipleSelection;
    case ASubfile::extended: return AContainerControl::extendedSelection;
    default: return AContainerControl::singleSelection;
  }
}

// Starts from single selection each time, then turns on the wanted mode, so the steps are the same
// whichever mode the grid was in.
void setGridSelection(AContainerControl& grid, ASubfile::SELECTION selection) {
  grid.setSingleSelection();
  if (selection == ASubfile::multiple) grid.setMultipleSelection();
  if (selection == ASubfile::extended) grid.setExtendedSelection();
}

}  // namespace

// Builds the grid for the view and hands its ownership to the caller. The settings are stored
// first because the grid is given this object and can ask it for them while it is being built.
std::unique_ptr<AContainerControl> ASubfile::makeGrid(unsigned long id, IWindow* parent, IWindow* owner,
                                                      const IRectangle& rect, unsigned long gridValue,
                                                      SELECTION selection, int visible, int gridFlag, int headings,
                                                      int separators, int gridInt) {
  selection_ = selection;
  headings_ = headings;
  separators_ = separators;
  const unsigned long attribute =
      headings ? static_cast<unsigned long>(AContainerControl::detailsViewTitles) : 0ul;
  auto grid = std::make_unique<AContainerControl>(id, parent, owner, this, rect,
                                                  gridSelectionStyle(selection), attribute, gridValue, gridInt);
  setGridSelection(*grid, selection);
  // Stored once more after the calls on the grid, so that the requested mode stands whatever they
  // did to it.
  selection_ = selection;
  grid->enable(gridFlag != 0);
  grid->show(visible == 1);
  return grid;
}

namespace {

// A question to the grid; `none` without one.
template <class R, class F> R askGrid(AContainerControl* grid, R none, F question) {
  // The question is not asked without a grid, so it may use its reference freely. The cast lets a
  // grid function that answers with another type, such as a bool, serve a method that returns int.
  return grid ? static_cast<R>(question(*grid)) : none;
}

// An order to the grid; nothing without one.
template <class F> void tellGrid(AContainerControl* grid, F order) {
  // An order given while there is no grid is dropped, not kept for later; a setting that must
  // outlive the grid has to be stored by the caller, as setSubfileAttributes does.
  if (grid) order(*grid);
}

}  // namespace

// The tool bar belongs to the grid and is reached through it, so this and the other button calls
// have no effect until a grid is shown.
void ASubfile::changeButtons(unsigned long mask) {
  tellGrid(shownGrid(), [&](AContainerControl& g) { g.getSubfileToolbar()->changeButtons(mask); });
}
void ASubfile::enableButtonsActivation(int enable) {
  tellGrid(shownGrid(), [&](AContainerControl& g) { g.getSubfileToolbar()->enableButtonsActivation(enable); });
}
int ASubfile::isButtonShown() const {
  return askGrid(shownGrid(), 0, [](AContainerControl& g) { return g.getSubfileToolbar()->isButtonShown(); });
}
void ASubfile::showButtons(int show) {
  tellGrid(shownGrid(), [&](AContainerControl& g) { g.getSubfileToolbar()->showButtons(show); });
}
// Gives null when there is no grid, so the result must be tested before use.
AGraphicPushButton* ASubfile::getNavButton(unsigned long type) const {
  return askGrid(shownGrid(), static_cast<AGraphicPushButton*>(nullptr),
                 [&](AContainerControl& g) { return g.getSubfileToolbar()->getNavButton(type); });
}
int ASubfile::isItemHSeparatorVisible() const {
  return askGrid(shownGrid(), 0, [](AContainerControl& g) { return g.isItemHSeparatorVisible(); });
}
void ASubfile::showItemHSeparator(int on) {
  tellGrid(shownGrid(), [&](AContainerControl& g) { g.showItemHSeparator(on); });
}
int ASubfile::isVSeparatorVisible() const {
  return askGrid(shownGrid(), 0, [](AContainerControl& g) { return g.isVSeparatorVisible(); });
}
void ASubfile::showVerticalSeparator(int on) {
  tellGrid(shownGrid(), [&](AContainerControl& g) { g.showVerticalSeparator(on); });
}
void ASubfile::enableLeadingColSpace(int on) {
  tellGrid(shownGrid(), [&](AContainerControl& g) { g.enableLeadingColSpace(on); });
}
void ASubfile::setHeadingColor(int foreground, const IColor& color) {
  tellGrid(shownGrid(), [&](AContainerControl& g) { g.setHeadingColor(foreground, color); });
}
// Answers black when no grid is there to ask.
IColor ASubfile::getHeadingColor(int foreground) const {
  return askGrid(shownGrid(), IColor(0, 0, 0), [&](AContainerControl& g) { return g.getHeadingColor(foreground); });
}
void ASubfile::resetColorToDefault(int area) {
  tellGrid(shownGrid(), [&](AContainerControl& g) { g.resetColorToDefault(area); });
}
void ASubfile::setAreaColor(int area, const IColor& color) {
  tellGrid(shownGrid(), [&](AContainerControl& g) {
    // Areas 0 and 1 are the background and foreground of the grid, 2 and 3 those of the headings.
    // Taking 2 away gives the heading's foreground flag: area 2 passes 0, area 3 passes 1. Other
    // areas do nothing.
    if (area == 0)
      g.setBackgroundColor(color);
    else if (area == 1)
      g.setForegroundColor(color);
    else if (area == 2 || area == 3)
      g.setHeadingColor(area - 2, color);
  });
}
int ASubfile::isUnderscore() const {
  return askGrid(shownGrid(), 0, [](AContainerControl& g) { return g.isUnderscore(); });
}
int ASubfile::isStrikeout() const {
  return askGrid(shownGrid(), 0, [](AContainerControl& g) { return g.isStrikeout(); });
}
int ASubfile::isItalic() const {
  return askGrid(shownGrid(), 0, [](AContainerControl& g) { return g.isItalic(); });
}
int ASubfile::isBold() const {
  return askGrid(shownGrid(), 0, [](AContainerControl& g) { return g.isBold(); });
}
unsigned long ASubfile::pointSize() const {
  return askGrid(shownGrid(), 0ul, [](AContainerControl& g) { return g.pointSize(); });
}
void ASubfile::setUnderscore(int on) {
  tellGrid(shownGrid(), [&](AContainerControl& g) { g.setUnderscore(on); });
}
void ASubfile::setStrikeout(int on) {
  tellGrid(shownGrid(), [&](AContainerControl& g) { g.setStrikeout(on); });
}
void ASubfile::setPointSize(unsigned long points) {
  tellGrid(shownGrid(), [&](AContainerControl& g) { g.setPointSize(points); });
}
void ASubfile::setItalic(int on) {
  tellGrid(shownGrid(), [&](AContainerControl& g) { g.setItalic(on); });
}
void ASubfile::setBold(int on) {
  tellGrid(shownGrid(), [&](AContainerControl& g) { g.setBold(on); });
}
void ASubfile::resetScrolledColumn() {
  tellGrid(shownGrid(), [](AContainerControl& g) { g.resetScrolledColumn(); });
}
// Turns refreshing back on in either case; `now` decides whether the grid is also refreshed at
// once or waits for its next refresh.
void ASubfile::repaint(int now) {
  tellGrid(shownGrid(), [&](AContainerControl& g) {
    g.setRefreshOn(1);
    if (now) g.refresh();
  });
}
int ASubfile::isRepaint() const {
  return askGrid(shownGrid(), 0, [](AContainerControl& g) { return g.isRefreshOn() ? 1 : 0; });
}
void ASubfile::scrollColumn(unsigned long n) {
  tellGrid(shownGrid(), [&](AContainerControl& g) {
    // Columns count from 1 here and from 0 in the grid, so 3 goes out as 2. Zero is left out
    // because taking 1 from an unsigned 0 would give a huge number.
    if (n >= 1) g.scrollToColumn(n - 1);
  });
}

// Stores the settings even without a grid. With one, it applies them, passes the columns through
// the view again, and does the layout and refresh last so that these work with the new state.
void ASubfile::setSubfileAttributes(SELECTION selection, int visible, int gridFlag, int headings, int separators) {
  selection_ = selection;
  headings_ = headings;
  separators_ = separators;
  AContainerControl* grid = view_ ? view_->grid() : nullptr;
  if (!grid) return;
  setGridSelection(*grid, selection);
  selection_ = selection;  // the grid's extended selection stays once set
  grid->show(visible != 0);
  grid->enable(gridFlag != 0);
  grid->showDetailsViewTitles(headings);
  for (unsigned long n = 1; n <= columnCount(); ++n) setColumnAttributes(gridColumn(n));
  grid->layoutChildren();
  grid->refresh();
}

// --- columns -----------------------------------------------------------------

void ASubfile::define(Column& c, const SubfileColumnSpec& spec) {
  // The definition is copied, so the caller's may go away afterwards. Below, its values list is
  // emptied because the accepted values are kept in the column's own list in their shown form.
  c.spec = spec;
  // Each column takes at least one character of the record; a length of 0 is raised to 1.
  if (c.spec.length == 0) c.spec.length = 1;
  c.spec.values.clear();
  c.values.clear();
  // An existing grid column is kept and given the definition anew, so pointers to it stay valid
  // when a column is changed.
  if (c.column)
    c.column->setDefinition(&c.spec);
  else
    c.column = std::make_unique<ASubfileColumn>(1, &c.spec);
  // The first values; a number's decimal point goes in front of its last
  // decimals (a shorter number is filled with zeros in front).
  for (const IString& given : spec.values) {
    std::string v = given.str();
    // With 2 decimals, "-5" loses its sign, is filled to "005", gets its point as "0.05" and ends
    // as "-0.05"; "12345" becomes "123.45". A plus sign is dropped. The filling keeps one digit in
    // front of the point.
    if (c.zoned() && c.spec.decimals > 0) {
      const bool negative = !v.empty() && (v[0] == '-' || v[0] == '+') && v[0] == '-';
      if (!v.empty() && (v[0] == '-' || v[0] == '+')) v.erase(0, 1);
      if (v.size() < c.spec.decimals + 1u) v.insert(0, c.spec.decimals + 1u - v.size(), '0');
      v.insert(v.size() - c.spec.decimals, 1, '.');
      if (negative) v.insert(0, 1, '-');
    }
    // The answer is not used: a value that does not fit the column is left out and the others
    // still go in.
    addValue(c, IString(v));
  }
}


// Collects the separate arguments into one definition and passes it on; a null `values` means that
// the column starts with an empty list.
void ASubfile::addColumn(const char* name, const char* heading, int hidden, int readOnly,
                         unsigned short headingAlign, unsigned short dataAlign, unsigned short dataType,
                         unsigned short length, unsigned short decimals, unsigned short editType, char editCode,
                         unsigned short editCodeModifier, const char* editWord, const char* currencyPlaceholder,
                         char decimalMark, char thousandsMark, const char* currencySymbol,
                         unsigned short validityType, unsigned short comparisonType, const char* comparisonValue,
                         const char* rangeMinimum, const char* rangeMaximum, unsigned long position,
                         const char* errorMessage, long width, const std::vector<IString>* values) {
  SubfileColumnSpec spec = specOf(name, heading, hidden, readOnly, headingAlign, dataAlign, dataType, length,
                                        decimals, editType, editCode, editCodeModifier, editWord,
                                        currencyPlaceholder, decimalMark, thousandsMark, currencySymbol,
                                        validityType, comparisonType, comparisonValue, rangeMinimum, rangeMaximum);
  spec.errorMessage = IString(errorMessage);
  spec.width = width;
  if (values) spec.values = *values;
  addColumn(spec, position);
}

void ASubfile::changeColumn(unsigned long n, const char* name, const char* heading, int hidden, int readOnly,
                            unsigned short headingAlign, unsigned short dataAlign, unsigned short dataType,
                            unsigned short length, unsigned short decimals, unsigned short editType, char editCode,
                            unsigned short editCodeModifier, const char* editWord, const char* currencyPlaceholder,
                            char decimalMark, char thousandsMark, const char* currencySymbol,
                            unsigned short validityType, unsigned short comparisonType,
                            const char* comparisonValue, const char* rangeMinimum, const char* rangeMaximum) {
  changeColumn(n, specOf(name, heading, hidden, readOnly, headingAlign, dataAlign, dataType, length, decimals,
                               editType, editCode, editCodeModifier, editWord, currencyPlaceholder, decimalMark,
                               thousandsMark, currencySymbol, validityType, comparisonType, comparisonValue,
                               rangeMinimum, rangeMaximum));
}

// Redefines the column in its place, so its number and its grid column stay. A number outside the
// columns does nothing. Records are kept, apart from sample records, which are made again to suit
// the new lengths.
void ASubfile::changeColumn(unsigned long n, const SubfileColumnSpec& spec) {
  Column* c = column(n);
  if (!c) return;
  define(*c, spec);
  setColumnAttributes(c->column.get());
  changed();
  refillSamples();
}

// Removing a column changes the record layout, so all records go. This happens before the number
// is checked, so they go even when n names no column.
void ASubfile::deleteColumn(unsigned long n) {
  deleteAllRecord();
  if (!column(n)) return;
  columns_.erase(columns_.begin() + static_cast<long>(n - 1));
  // Must come before columnsFrom: setColumnAttributes skips a column whose number does not match
  // its place.
  renumberColumns();
  // The current column is a position, not a particular column. When it now lies past the end it
  // becomes 0, which stands for none.
  if (column_ > columns_.size()) column_ = 0;
  changed();
  // Only the columns that moved up need the view's attention: after deleting 2 of 4, the former 3
  // and 4 are now 2 and 3, and the update starts at index 1.
  columnsFrom(n - 1);
  refillSamples();
}

void ASubfile::addColumn(const SubfileColumnSpec& spec, unsigned long position) {
  // The record layout changes: the records go first.
  if (recordCount() > 0) deleteAllRecord();
  // When the limit is reached the new column is not added, but the records are gone by then.
  if (columns_.size() >= kMaxColumns) return;
  auto c = std::make_unique<Column>();
  define(*c, spec);
  // Position 0 or one past the end appends. Otherwise the new column goes in front of the one now
  // there: position 2 gives index 1, and the former second column becomes the third.
  const std::size_t at = position == 0 || position > columns_.size() ? columns_.size() : position - 1;
  columns_.insert(columns_.begin() + static_cast<long>(at), std::move(c));
  // As in deleteColumn, the numbers must be right before the view is told.
  renumberColumns();
  changed();
  columnsFrom(at);
  refillSamples();
}

// The view's columns from data column `first` on take the definitions now
// in their places.
void ASubfile::columnsFrom(std::size_t first) {
  if (!view_) return;
  for (std::size_t i = first; i < columns_.size(); ++i) setColumnAttributes(columns_[i]->column.get());
}

// Sample records are built from the column lengths, so any change of the columns makes them out of
// date. They are thrown away and three new ones added; without sample mode nothing happens.
void ASubfile::refillSamples() {
  if (!sampleData_) return;
  if (recordCount() > 0) deleteAllRecord();
  addSampleRecord(3);
}

void ASubfile::showSampleData(int on) {
  // Only a real switch acts; otherwise asking twice for sample data would add three more rows.
  if ((on ? 1 : 0) == sampleData_) return;
  // Switching off below empties the whole subfile, including records a program added while the
  // samples were shown.
  sampleData_ = on ? 1 : 0;
  if (sampleData_)
    addSampleRecord(3);
  else
    deleteAllRecord();
}

void ASubfile::addSampleRecord(unsigned long count) {
  std::string text;
  // One record text serves for all rows: a numeric column of length 5 followed by a character
  // column of length 3 gives five nines and three blanks. Nines fill a number to its full digits.
  for (const auto& c : columns_) text.append(c->spec.length, c->zoned() ? '9' : ' ');
  for (unsigned long i = 0; i < count; ++i) addRecord(IString(text));
}

unsigned long ASubfile::getColumnDataWidth(unsigned long n) const {
  // A column number of 0 means the last column, here and in getColumnWidth and setColumnFlag. With
  // no columns the lookup gives null and the answer is 0.
  const Column* c = column(n == 0 ? columnCount() : n);
  return c ? c->spec.length : 0;
}

unsigned long ASubfile::getColumnWidth(unsigned long n) const {
  if (n == 0) n = columnCount();
  const Column* c = column(n);
  if (!c) return 0;
  // With a view its present width counts. Without one the stored width is given, and 0 when that
  // is unset or negative.
  if (view_) return view_->columnWidth(n - 1);
  return c->spec.width > 0 ? static_cast<unsigned long>(c->spec.width) : 0;
}

// With a view, the width it reports back is stored, which need not be the one asked for. Without
// one, a negative width is kept as it is and others are raised to at least 10: 4 becomes 10, -1
// stays -1.
void ASubfile::setColumnWidth(unsigned long n, long width) {
  Column* c = column(n);
  if (!c) return;
  if (view_)
    c->spec.width = static_cast<long>(view_->setColumnWidth(n - 1, width));
  else
    c->spec.width = width < 0 ? width : std::max(10L, width);
}

// Stores the width without calling the view, so the view can report a new width without being
// asked to set it again.
void ASubfile::recordColumnWidth(unsigned long n, unsigned long pixels) {
  if (Column* c = column(n)) c->spec.width = static_cast<long>(pixels);
}

unsigned long ASubfile::displayLength(unsigned long n) const {
  const Column* c = column(n);
  if (!c) return 0;
  // A negative length is cut to 0 first, as the cast to unsigned would turn it into a huge one.
  if (c->edit()) return static_cast<unsigned long>(std::max(0, c->edit()->displayLength()));
  // A number without editing is as wide as the plain edit word lets it be:
  // its digits, the sign and the decimal point.
  if (c->zoned())
    return static_cast<unsigned long>(std::max(0, EditWord(c->zoned()->length(), c->zoned()->decimals()).displayLength()));
  return c->spec.length;
}

// --- fonts -------------------------------------------------------------------

IString ASubfile::languageFontFace() {
  const std::string& language = regionalSymbols().language;
  // The language code comes from the regional settings. A language not listed here gives an empty
  // name, which getDefaultFont takes as the sign to use its general font.
  return language == "jpn"   ? IString("\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D")
         : language == "kor" ? IString("\xEB\xB0\x94\xED\x83\x95\xEC\xB2\xB4")
         : language == "cht" ? IString("\xE7\xB4\xB0\xE6\x98\x8E\xE9\xAB\x94")
         : language == "chs" ? IString("\xE9\xBB\x91\xE4\xBD\x93")
                             : IString();
}

// A language with a face of its own gets it at 10 points; the others get Courier at 12.
IFont ASubfile::getDefaultFont() {
  const IString face = languageFontFace();
  return face.length() > 0 ? IFont(face, 10) : IFont("Courier", 12);
}

void ASubfile::setSfFont(const IFont& font, int heading) {
  AContainerControl* g = view_ ? view_->grid() : nullptr;
  if (!g) return;
  // Font area 1 is the heading, area 2 the rows.
  const int area = heading ? 1 : 2;
  // Marks the area as having its own font, so that a later setFont(font) for the whole subfile
  // passes it by.
  g->setNonDefaultFont(area);
  g->setFont(font, area);
}

void ASubfile::resetFont(int heading) {
  if (AContainerControl* g = view_ ? view_->grid() : nullptr) g->resetFont(heading ? 1 : 2);
}

void ASubfile::setFont(const IFont& font) {
  AContainerControl* g = view_ ? view_->grid() : nullptr;
  if (!g) return;
  // Just the areas still on their default font take the general font; one set through setSfFont
  // keeps its own until its default mark is back.
  for (int area : {2, 1})
    if (g->isDefaultFont(area)) g->setFont(font, area);
}

IString ASubfile::name() const {
  AContainerControl* g = view_ ? view_->grid() : nullptr;
  return g ? g->getCurFont(g->getFontArea()).name() : IString();
}

void ASubfile::setName(const char* face) {
  if (AContainerControl* g = view_ ? view_->grid() : nullptr) g->setName(IString(face).strip());
}

// The flag is named by a pointer to a member, so one function reads any int flag of the
// definition. Without a current column the answer is 0.
int ASubfile::columnFlag(int SubfileColumnSpec::*flag) const {
  const Column* c = column(column_);
  return c ? c->spec.*flag : 0;
}

void ASubfile::setColumnFlag(int SubfileColumnSpec::*flag, int on, unsigned long n) {
  if (Column* c = column(n == 0 ? columnCount() : n)) c->spec.*flag = on ? 1 : 0;
}

void ASubfile::setConvertToUpperCase(int on) {
  // setColumnFlag takes 0 as the last column, but here column_ being 0 means that there is no
  // current one. Passing a number past the limit makes the lookup fail, so nothing is changed.
  setColumnFlag(&SubfileColumnSpec::upperCase, on, column_ ? column_ : kMaxColumns + 1);
}

void ASubfile::setAutoSelect(int on) {
  setColumnFlag(&SubfileColumnSpec::autoSelect, on, column_ ? column_ : kMaxColumns + 1);
}

// The pointer leads into the column itself: it sees later changes of the definition and is no
// longer valid once the column is deleted.
const SubfileColumnSpec* ASubfile::columnSpec(unsigned long n) const {
  const Column* c = column(n);
  return c ? &c->spec : nullptr;
}

std::vector<IString> ASubfile::columnValues(unsigned long n) const {
  const Column* c = column(n);
  return c ? c->values : std::vector<IString>();
}

unsigned long ASubfile::getColumnNumber(const IString& name) const {
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i]->spec.name.str() == name.str()) return static_cast<unsigned long>(i + 1);
  return 0;
}

void ASubfile::convertRecordToFields(const IString& record, std::vector<IString>& fields) const {
  fields.clear();
  // Record positions count from 1. Columns of length 3 and 5 take positions 1 to 3 and 4 to 8; a
  // record that is too short is filled with blanks, so there is one full-length field for each
  // column.
  unsigned start = 1;
  for (const auto& c : columns_) {
    fields.push_back(record.subString(start, c->spec.length, ' '));
    start += c->spec.length;
  }
}

void ASubfile::convertFieldsToRecord(const std::vector<IString>& fields, IString& record) const {
  // Writes over the text already in `record`, so anything after the last column is kept. A caller
  // that wants the fields alone must pass an empty string, as readRecord does.
  std::string out = record.str();
  std::size_t start = 0;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    std::string f = i < fields.size() ? fields[i].str() : std::string();
    // Cuts or fills the field to the column's length: with lengths 3 and 2, "AB" and "1234" give
    // "AB 12". A field missing from the list is written as blanks.
    f.resize(columns_[i]->spec.length, ' ');
    if (out.size() < start + f.size()) out.resize(start + f.size(), ' ');
    out.replace(start, f.size(), f);
    start += f.size();
  }
  record = IString(out);
}

void ASubfile::setColumnAttributes(ASubfileColumn* column) {
  // A column is passed on only while it sits at the place its number names. This keeps out null,
  // columns of another subfile and columns whose number is out of date.
  if (!column || gridColumn(column->columnNumber()) != column) return;
  if (view_) view_->columnChanged(column->columnNumber() - 1);
}

ASubfileColumn* ASubfile::gridColumn(unsigned long n) const {
  const Column* c = column(n);
  return c ? c->column.get() : nullptr;
}

void ASubfile::renumberColumns() {
  // Numbers follow the places and start at 1. Has to run after each insertion or removal.
  for (std::size_t i = 0; i < columns_.size(); ++i) columns_[i]->column->setColumnNumber(static_cast<unsigned long>(i + 1));
}

// Columns and records count from 1 in this class. 0 or a number past the end gives null, which the
// callers use as their range check.
ASubfile::Column* ASubfile::column(unsigned long n) const {
  return n >= 1 && n <= columns_.size() ? columns_[n - 1].get() : nullptr;
}

ASubfileRecord* ASubfile::record(unsigned long n) const {
  return n >= 1 && n <= records_.size() ? records_[n - 1].get() : nullptr;
}

int ASubfile::setFieldNumber(unsigned long n) {
  if (!column(n)) return 0;
  // Also becomes the column that getCellColorNew reads. An unknown number leaves both as they
  // were.
  column_ = n;
  lastColumn_ = n;
  return 1;
}

// --- records -----------------------------------------------------------------


void ASubfile::fillRecord(ASubfileRecord& r, const IString& text) const {
  std::vector<IString> fields;
  convertRecordToFields(text, fields);
  // One entry per column in both lists. The other methods index them by column number without a
  // check; this holds because adding or deleting a column removes all records.
  r.display.resize(columns_.size());
  r.data.resize(columns_.size());
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const Column& c = *columns_[i];
    if (c.zoned()) {
      // A numeric field is kept twice: the zoned text as it came, from which the record is read
      // back and sorted, and the form shown to the user. A character field has its text in
      // `display` only.
      r.data[i] = fields[i];
      r.display[i] = shownValue(*c.zoned(), c.edit(), fields[i]);
    } else {
      r.display[i] = fields[i];
      r.data[i] = IString();
    }
  }
}

void ASubfile::notify(unsigned char kind, unsigned long recordNumber, unsigned long columnNumber) {
  // The change is stored before anyone is told, so that those told can look up what happened. The
  // kinds are 0 added, 1 updated, 2 about to be deleted, 3 about to delete all, 4 edit ended.
  change_ = {kind, recordNumber, columnNumber};
  recordsChanged();
  changed();
}

const IString& ASubfile::addRecord(const IString& text) {
  auto r = std::make_unique<ASubfileRecord>();
  // Takes over the edit permissions set so far for all rows or for single columns; later calls of
  // setAllowEdit change this row's own copy.
  r->allowEdit = columnEditDefaults_;
  // The row knows the grid that shows it from the start; the grid does
  // not visit its rows on each change.
  r->setOwnerCnr(shownGrid());
  fillRecord(*r, text);
  records_.push_back(std::move(r));
  // The new record becomes the current one. The buffer that is returned is not filled here; that
  // is left to readRecord and the methods that use it.
  index_ = recordCount();
  notify(0, index_, 0);
  return buffer_;
}

const IString& ASubfile::updateRecord(const IString& text) {
  if (ASubfileRecord* r = record(index_)) {
    // Replaces the texts only: the record's changed and selected marks stay as they are.
    fillRecord(*r, text);
    notify(1, index_, 0);
  }
  return buffer_;
}

const IString& ASubfile::readRecord() {
  buffer_ = IString();
  if (const ASubfileRecord* r = record(index_)) {
    std::vector<IString> fields;
    // Takes a number from its zoned text, not from the shown one, so edit characters never get
    // into the record.
    for (std::size_t i = 0; i < columns_.size(); ++i) fields.push_back(columns_[i]->zoned() ? r->data[i] : r->display[i]);
    convertFieldsToRecord(fields, buffer_);
  }
  return buffer_;
}

const IString& ASubfile::readChange() {
  index_ = 0;
  buffer_ = IString();
  // Starts at the set start position, or at 1 when that is 0.
  for (unsigned long n = std::max<unsigned long>(readChangeStart_, 1); n <= recordCount(); ++n) {
    if (record(n)->changed) {
      index_ = n;
      readRecord();
      // Taking the mark away lets repeated calls walk through the changes: with 2 and 5 changed,
      // the calls give 2, then 5, then an empty text with the index at 0.
      record(n)->changed = 0;
      break;
    }
  }
  return buffer_;
}

const IString& ASubfile::readSelected() {
  index_ = 0;
  buffer_ = IString();
  for (unsigned long n = 1; n <= recordCount(); ++n) {
    if (record(n)->selected) {
      index_ = n;
      readRecord();
      // With multiple or extended selection the row is deselected as it is read, so the next call
      // finds the next one. With single selection the mark stays, and each call gives the same
      // row.
      if (selection_ != single) record(n)->selected = 0;
      break;
    }
  }
  return buffer_;
}

int ASubfile::selectRecord(unsigned long n, int select) {
  // 0 addresses all records at once.
  if (n == 0) {
    for (auto& r : records_) r->selected = select ? 1 : 0;
    changed();
    return 1;
  }
  ASubfileRecord* r = record(n);
  if (!r) return 0;
  // Single selection allows one row, so the others are cleared first.
  if (select && selection_ == single)
    for (auto& other : records_) other->selected = 0;
  r->selected = select ? 1 : 0;
  changed();
  return 1;
}

int ASubfile::isRecordSelected() const {
  const ASubfileRecord* r = record(index_);
  return r ? r->selected : 0;
}

void ASubfile::deleteRecord() {
  if (!record(index_)) return;
  // Told while the record is still there, so that a listener can look at it; the removal follows
  // and is announced by changed() alone. The index is not moved: after deleting 3 of 5 it names
  // the former 4, and after deleting the last one it names no record.
  notify(2, index_, 0);
  records_.erase(records_.begin() + static_cast<long>(index_ - 1));
  changed();
}

void ASubfile::deleteAllRecord() {
  index_ = 0;
  // As with a single deletion, the change is told before the records go. The index is 0 by then,
  // so no current record is left pointing into the cleared list.
  notify(3, 0, 0);
  records_.clear();
  changed();
}

int ASubfile::isChanged() const {
  const ASubfileRecord* r = record(index_);
  return r ? r->changed : 0;
}

void ASubfile::setChanged() {
  if (ASubfileRecord* r = record(index_)) r->changed = 1;
}

void ASubfile::scrollRecord(unsigned long n) {
  // The view counts its rows from 0. Without a view, or for an unknown record, nothing happens.
  if (record(n) && view_) view_->scrollToRow(n - 1);
}

int ASubfile::isCurrentColumnVisible() const {
  const Column* c = column(column_);
  return c && !c->spec.hidden ? 1 : 0;
}

void ASubfile::showCurrentColumn(int show) {
  Column* c = column(column_);
  if (!c) return;
  // The definition is changed even without a view, and editable() and render() read it from there.
  c->spec.hidden = show ? 0 : 1;
  if (view_) view_->showColumn(column_ - 1, show);
}

int ASubfile::getViewColumn() const {
  SubfileViewDataMapper* m = view_ ? view_->columnMapper() : nullptr;
  // The result counts from 0, as the mapper does, while column_ counts from 1. -1 means there is
  // no mapper or no current column.
  return m && column_ ? m->getViewColumn(static_cast<int>(column_ - 1)) : -1;
}

int ASubfile::getDataColumn() const {
  SubfileViewDataMapper* m = view_ ? view_->columnMapper() : nullptr;
  // viewColumn_ is already counted from 0, since setViewColumn takes 1 off, so it goes to the
  // mapper as it is.
  return m ? m->getDataColumn(static_cast<int>(viewColumn_)) : -1;
}

void ASubfile::mapViewToData() {
  SubfileViewDataMapper* m = view_ ? view_->columnMapper() : nullptr;
  if (!m || !column_) return;
  // Puts the current data column at the chosen place in the view.
  m->mapViewToData(static_cast<int>(viewColumn_), static_cast<int>(column_ - 1));
  changed();
}

int ASubfile::setViewColumn(unsigned long n) {
  if (n < 1 || n > columnCount()) return 0;
  viewColumn_ = n - 1;
  return 1;
}

IString ASubfile::fieldTextByRowColumn(unsigned long recordNumber, unsigned long columnNumber) const {
  const ASubfileRecord* r = record(recordNumber);
  // Gives the text as shown, so a number comes with its edit characters. An unknown record or
  // column gives an empty text.
  return r && column(columnNumber) ? r->display[columnNumber - 1] : IString();
}

int ASubfile::sort(unsigned long columnNumber, int ascending) {
  const Column* c = column(columnNumber);
  if (!c) return 0;
  std::vector<SubfileSortRecord> keys;
  for (const auto& r : records_) {
    const IString& shown = r->display[columnNumber - 1];
    // Numeric columns sort by value and not by text, which would put "10" in front of "9". The
    // value comes from the zoned text, as edit characters would get in the way.
    keys.push_back({r.get(), shown, c->zoned() ? numberOf(*c->zoned(), r->data[columnNumber - 1]) : 0});
  }
  SubfileRecordSorter sorter(this);
  sorter.ascending = ascending ? 1 : 0;
  sorter.numeric = c->zoned() ? 1 : 0;
  sorter.sort(keys);
  // Each record found by its place before the sort, not by a search.
  std::unordered_map<const AContainerObject*, std::size_t> place;
  // The places are noted before any pointer is moved out of records_, as a moved entry is null and
  // could not be found afterwards.
  for (std::size_t i = 0; i < records_.size(); ++i) place.emplace(records_[i].get(), i);
  std::vector<std::unique_ptr<ASubfileRecord>> sorted;
  // Each record is moved once, so the sorted keys must name the same rows as before. index_ is not
  // changed and afterwards names whichever record came to that position.
  for (const SubfileSortRecord& k : keys) sorted.push_back(std::move(records_[place.at(k.row)]));
  records_ = std::move(sorted);
  changed();
  return 1;
}

int ASubfile::setAllowEdit(unsigned long code) {
  // Codes 1 to 4 forbid editing and 11 to 14 allow it. The last digit is the scope: 1 everything,
  // 2 the current record, 3 the current column, 4 the current cell. So 13 allows the current
  // column and 3 forbids it.
  const int allow = code > 10 ? 1 : 0;
  // Adding 100 keeps larger codes out of the cases: 21 gives 101 and is answered with 0, though
  // its last digit is 1.
  switch (code % 10 + (code > 14 ? 100 : 0)) {
    case 1:
      // The defaults change along with the rows, so records added later get the same permission.
      // Scopes 2 and 4 touch existing records only and leave the defaults alone.
      columnEditDefaults_.fill(allow);
      for (auto& r : records_) r->allowEdit.fill(allow);
      changed();
      return 1;
    case 2:
      if (!record(index_)) ITHROW(IInvalidParameter("Invalid INDEX "));
      record(index_)->allowEdit.fill(allow);
      changed();
      return 1;
    case 3:
      if (!column(column_)) ITHROW(IInvalidParameter("Invalid COLNUMBER"));
      columnEditDefaults_.set(static_cast<int>(column_ - 1), allow);
      for (auto& r : records_) r->allowEdit.set(static_cast<int>(column_ - 1), allow);
      changed();
      return 1;
    case 4:
      if (!record(index_) || !column(column_)) ITHROW(IInvalidParameter("Invalid INDEX or COLNUMBER"));
      record(index_)->allowEdit.set(static_cast<int>(column_ - 1), allow);
      changed();
      return 1;
    default:
      return 0;
  }
}

// --- colours ------------------------------------------------------------------

void ASubfile::setColumnColor(int fore, const IColor& color) {
  Column* c = column(column_);
  if (!c) ITHROW(IInvalidParameter("Invalid COLNUMBER "));
  c->color[side(fore)] = stored(color);
  // Each record present now gets the colour in this column, over any colour its cell had.
  for (auto& r : records_) r->cellColor[side(fore)].set(static_cast<int>(column_ - 1), stored(color));
  changed();
}

IColor ASubfile::getColumnColor(int fore) const {
  const Column* c = column(column_);
  if (!c) ITHROW(IInvalidParameter("Invalid COLNUMBER "));
  return colorOf(c->color[side(fore)]);
}

void ASubfile::setRowColor(int fore, const IColor& color) {
  if (index_ < 1 || index_ > recordCount()) ITHROW(IInvalidParameter("Invalid INDEX"));
  // The row's colour is every cell's from now on.
  ASubfileRecord& r = *record(index_);
  if (fore)
    r.setForeColor(stored(color));
  else
    r.setBackColor(stored(color));
  changed();
}

IColor ASubfile::getRowColor(int fore) const {
  if (index_ < 1 || index_ > recordCount()) ITHROW(IInvalidParameter("Invalid INDEX "));
  // Reads the colour set for the row as a whole; a cell's own colour is found through cellColor.
  return colorOf(record(index_)->rowColor[side(fore)]);
}

void ASubfile::setCellColor(int fore, const IColor& color) {
  if (!record(index_) || !column(column_)) ITHROW(IInvalidParameter("Invalid INDEX or COLNUMBER"));
  record(index_)->cellColor[side(fore)].set(static_cast<int>(column_ - 1), stored(color));
  changed();
}

IColor ASubfile::cellColor(int fore, unsigned long recordNumber, unsigned long columnNumber) const {
  if (!record(recordNumber) || !column(columnNumber)) ITHROW(IInvalidParameter("Invalid INDEX or COLNUMBER"));
  const long value = record(recordNumber)->cellColor[side(fore)].at(static_cast<int>(columnNumber - 1));
  // A cell without a colour of its own shows the grid's.
  if (value == -1)
    return askGrid(shownGrid(), fore ? IColor(0, 0, 0) : IColor(255, 255, 255),
                   [&](AContainerControl& g) { return fore ? g.foregroundColor() : g.backgroundColor(); });
  return colorOf(value);
}

// Reads the cell at the current index and column, while getCellColorNew reads the cell last opened
// for editing; lastColumn_ also follows setFieldNumber.
IColor ASubfile::getCellColor(int fore) const { return cellColor(fore, index_, column_); }
IColor ASubfile::getCellColorNew(int fore) const { return cellColor(fore, lastRecord_, lastColumn_); }

// --- lists of values --------------------------------------------------------------

int ASubfile::appendFldValue(IString value) {
  Column* c = column(column_);
  // 1 is answered only for a value that the column refuses. A missing column or one without a
  // value list gives 0, as a value that was added does.
  if (!c || !c->spec.valueList) return 0;
  return addValue(*c, value);
}

int ASubfile::addValue(Column& c, const IString& value) {
  if (!c.zoned()) {
    // A character value is refused when it is longer than the column, not cut.
    if (value.length() > c.spec.length) return 1;
    c.values.push_back(value);
    return 0;
  }
  std::string s = value.str();
  // The sign may stand at either end, but fitsColumn accepts it in front only, so the check runs
  // on the text without it. With length 5, 2 decimals and a comma as mark, "12,50-" is checked as
  // "12,50" and fits.
  if (const auto sign = s.find_first_of("+-"); sign != std::string::npos) s.erase(sign, 1);
  // The value is written with the column's own decimal mark.
  const char mark = c.spec.decimalMark ? c.spec.decimalMark : '.';
  if (!fitsColumn(c.spec, IString(s), mark)) return 1;
  // Stored as the column's plain display form shows it; the user's decimal
  // symbol stands for the column's decimal mark there.
  std::string plain = value.str();
  if (const auto point = plain.find(mark); point != std::string::npos)
    plain.replace(point, 1, 1, userDecimalSymbol());
  c.values.push_back(EditWord(c.spec.length, c.spec.decimals).formatDisplayValue(IString(plain)));
  return 0;
}

void ASubfile::removeFldValueAt(long position) {
  Column* c = column(column_);
  // Positions count from 1. Anything else is ignored, which also keeps the erase below within the
  // list.
  if (!c || !c->spec.valueList || position <= 0 || static_cast<std::size_t>(position) > c->values.size()) return;
  c->values.erase(c->values.begin() + (position - 1));
}

void ASubfile::removeAllFldValues() {
  if (Column* c = column(column_); c && c->spec.valueList) c->values.clear();
}

unsigned long ASubfile::getNumOfItems() const {
  const Column* c = column(column_);
  return c && c->spec.valueList ? static_cast<unsigned long>(c->values.size()) : 0;
}

IString ASubfile::fldValueAt(unsigned long position) const {
  const Column* c = column(column_);
  return c && position >= 1 && position <= c->values.size() ? c->values[position - 1] : IString();
}

// --- heading lines -----------------------------------------------------------

IString ASubfile::getHeadingText() const {
  const Column* c = column(column_);
  if (!c) ITHROW(IInvalidParameter("Invalid COLNUMBER "));
  if (headingLine_ < 1 || headingLine_ > 3) ITHROW(IInvalidParameter("Invalid HDGIDX "));
  // A heading has up to three lines, parted by line feeds. A line that it does not have reads as
  // empty, while a line number outside 1 to 3 is an error.
  const std::vector<IString> l = lines(stripped(c->spec.heading), 3);
  return headingLine_ <= l.size() ? l[headingLine_ - 1] : IString();
}

void ASubfile::setHeadingText(IString text) {
  Column* c = column(column_);
  // Unlike getHeadingText, a missing column or a wrong line number is passed over without an
  // exception.
  if (!c || headingLine_ < 1 || headingLine_ > 3) return;
  std::vector<IString> l(3);
  std::size_t count = 1;
  if (c->spec.heading.length() > 0) {
    const std::vector<IString> old = lines(stripped(c->spec.heading), 3);
    std::copy(old.begin(), old.end(), l.begin());
    count = old.size();
  }
  const std::vector<IString> added = lines(text.strip(), 4 - headingLine_);
  for (std::size_t i = 0; i < added.size(); ++i) l[headingLine_ - 1 + i] = added[i];
  count = std::max(count, headingLine_ - 1 + added.size());
  std::string h = l[0].str();
  for (std::size_t i = 1; i < count; ++i) h += "\n" + l[i].str();
  c->spec.heading = IString(h);
  changed();
}

// --- cell editing ------------------------------------------------------------

bool ASubfile::editable(unsigned long recordNumber, unsigned long columnNumber) const {
  const ASubfileRecord* r = record(recordNumber);
  const Column* c = column(columnNumber);
  // All the conditions have to hold: the column is shown and not read-only, and this cell's own
  // permission from setAllowEdit is on.
  return r && c && !c->spec.hidden && !c->spec.readOnly && r->allowEdit.at(static_cast<int>(columnNumber - 1));
}

void ASubfile::fireOpenEdit(unsigned long recordNumber, unsigned long columnNumber) {
  if (!router_) return;
  // The event carries the column first and the record second, both counted from 1.
  VSubfileEvent event("OPENEDIT", IEvent(window_, kOpenEditEventId, columnNumber, recordNumber));
  router_->routeEvent(event);
}

void ASubfile::openEdit() {
  if (!record(index_) || !column(column_)) return;
  if (editable(index_, column_)) {
    // The program hears of the cell before its editor opens, and virtualKeyPress keeps to the same
    // order.
    fireOpenEdit(index_, column_);
    lastRecord_ = index_, lastColumn_ = column_;
    // The view counts from 0 and opens a real editor. When there is no view, or it does not open
    // one, the edit goes on as state in this object alone.
    if (!view_ || !view_->editCell(index_ - 1, column_ - 1)) beginEdit(index_, column_);
  }
}

void ASubfile::reopen(unsigned long recordNumber, unsigned long columnNumber) {
  // Posted, so that the old editor's key handling ends before the new one
  // is made.
  if (IWindow* w = view_ ? view_->editRequestWindow() : nullptr)
    w->postEvent(reopenEditEvent, recordNumber - 1, columnNumber - 1);
  else
    beginEdit(recordNumber, columnNumber);
}

bool ASubfile::reopenEdit(IEvent& event) {
  if (view_) view_->editCell(event.parameter1().asUnsignedLong(), event.parameter2().asUnsignedLong());
  return false;
}

int ASubfile::isCurrentColumnNumeric() const {
  // Looks at the column being edited, which need not be the current one. Without an edit
  // editColumn_ is 0, and the answer is 0.
  const Column* c = column(editColumn_);
  return c && c->zoned() ? 1 : 0;
}

int ASubfile::isMLEValueValid() const {
  const Column* c = column(editColumn_);
  // A character column takes any text.
  if (!c || !c->zoned()) return 1;
  const IString text = stripped(editorText_);
  // The same reading and checking as in commitEdit, but nothing is stored and no message is shown,
  // so it can be asked while the user types.
  return valueAccepted(c->spec, c->edit() ? typedNumber(*c->column->validityCheck(), text) : text) ? 1 : 0;
}

unsigned long ASubfile::findRecordNumber(const ASubfileRecord* r) const {
  for (std::size_t i = 0; i < records_.size(); ++i)
    if (records_[i].get() == r) return static_cast<unsigned long>(i + 1);
  return 0;
}

unsigned long ASubfile::findColumnNumber(const AContainerColumn* c) const {
  if (!c || c->number() >= columnCount()) return 0;
  SubfileViewDataMapper* m = view_ ? view_->columnMapper() : nullptr;
  // The answer is the column's place as shown, counted from 1, and not its place in the record. A
  // column that the mapper does not show gives 0.
  const int shown = m ? m->getViewColumn(static_cast<int>(c->number())) : static_cast<int>(c->number());
  return shown < 0 ? 0 : static_cast<unsigned long>(shown + 1);
}

bool ASubfile::gotFocus(IEvent&) {
  if (tabStop_ && view_) view_->focusGrid();
  return false;
}

bool ASubfileHandler::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() == reopenEditEvent) return reopenEdit(event);
  if (event.eventId() == IMessageId::setFocus) return gotFocus(event);
  return false;
}

bool ASubfile::cellOf(const ACnrEvent& event, unsigned long& recordNumber, unsigned long& columnNumber) const {
  // An event without a row or a column, as from a heading or an empty area, names no cell.
  if (!event.object || !event.column) return false;
  recordNumber = 0;
  for (std::size_t i = 0; i < records_.size(); ++i)
    if (records_[i].get() == event.object) recordNumber = static_cast<unsigned long>(i + 1);
  columnNumber = event.column->number() + 1;
  return recordNumber != 0 && column(columnNumber);
}

bool ASubfile::beginEdit(ACnrEvent& event) {
  unsigned long r = 0, c = 0;
  if (!cellOf(event, r, c)) return false;
  // While a cell is being edited, events for other cells are ignored, and a repeated one for the
  // same cell does not start over, which would lose the typed text.
  if (isEditing() && (r != editRecord_ || c != editColumn_)) return false;
  if (!isEditing()) beginEdit(r, c);
  return false;
}

bool ASubfile::reallocateString(ACnrEvent&) {
  if (!isEditing()) return false;
  // The grid hands over the text before it ends the edit. Noting this lets endEdit tell a finished
  // edit from one that was cancelled.
  handedOver_ = true;
  commitEdit();
  return false;
}

bool ASubfile::endEdit(ACnrEvent&) {
  if (!isEditing()) return false;
  endEdit(handedOver_);
  // Reset for the next edit; otherwise a later cancel would be taken for a finished edit.
  handedOver_ = false;
  return false;
}

void ASubfile::beginEdit(unsigned long recordNumber, unsigned long columnNumber) {
  editRecord_ = recordNumber;
  editColumn_ = columnNumber;
  const IString& shown = record(recordNumber)->display[columnNumber - 1];
  // A rejected value re-opens with the text the user typed.
  if (accepted_) {
    savedText_ = shown;
    editorText_ = shown;
  }
}

// Takes the editor's text into the cell; false when a numeric value is
// rejected (the cell keeps its old value).
bool ASubfile::commitEdit() {
  // An edit must be under way, as the record and column are used without a check.
  ASubfileRecord& r = *record(editRecord_);
  const Column& c = *column(editColumn_);
  const std::size_t i = editColumn_ - 1;
  const IString text = stripped(editorText_);
  const auto refuse = [&] {
    // Stays 0 until a later commit or a cancel; endEdit and beginEdit both go by it.
    accepted_ = 0;
    showErrorMessage(c.spec.errorMessage);
    return false;
  };
  if (!c.zoned()) {
    accepted_ = 1;
    // Blanks at the ends do not count as a change, so opening and closing a cell leaves its
    // changed mark alone.
    if (stripped(r.display[i]).str() != text.str()) {
      r.display[i] = text;
      r.changed = 1;
      cellChanged(editColumn_, editRecord_);
    }
    return true;
  }
  // When no key was used and the text is as shown, the value is accepted without a check, so
  // merely passing through a cell never brings up a message.
  if (!editorKeysChanged_ && text.str() == stripped(r.display[i]).str()) {
    accepted_ = 1;
    return true;
  }
  // Over an edited display the number is read out of what was typed.
  const IString number = c.edit() ? typedNumber(*c.column->validityCheck(), text) : text;
  // The comparison is made on the zoned form, so "5" and "005" count as the same value.
  const IString zoned = c.zoned()->numericToZonedDecimal(number);
  const bool changedValue = stripped(zoned).str() != stripped(r.data[i]).str();
  // A value that stays zero is checked again: a range may exclude zero.
  const bool zero = !changedValue && std::all_of(zoned.str().begin(), zoned.str().end(), [](char ch) {
    // The mask drops the top two bits, so 0x30 and 0x70 both compare equal to '0'. A zero whose
    // digit carries a minus sign in those bits is thus still seen as zero.
    return (static_cast<unsigned char>(ch) & 0x3F) == '0';
  });
  if (!changedValue && !zero) {
    accepted_ = 1;
    return true;
  }
  // Checked before anything is stored, so a refused value leaves both the data and the shown text
  // as they were.
  if (!valueAccepted(c.spec, number)) return refuse();
  accepted_ = 1;
  r.data[i] = zoned;
  // Shown from the zoned form and not from the typed text, so the cell gets its usual edit
  // characters again.
  r.display[i] = shownValue(*c.zoned(), c.edit(), zoned);
  // A zero that was just checked once more is not a change: it is neither marked nor told.
  if (changedValue) {
    r.changed = 1;
    cellChanged(editColumn_, editRecord_);
  }
  return true;
}

void ASubfile::endEdit(bool handedOver) {
  if (!handedOver) {
    // A cancelled edit needs only its shown text back, as the zoned data changes solely on an
    // accepted commit.
    record(editRecord_)->display[editColumn_ - 1] = savedText_;
    accepted_ = 1;
  }
  // The edit is over before the change is told: a program may open the next
  // cell on hearing of it.
  const unsigned long recordNumber = editRecord_, columnNumber = editColumn_;
  editRecord_ = editColumn_ = 0;
  // A rejected value is not told, as the cell is about to be opened again. A cancelled edit is,
  // since accepted_ was set to 1 above.
  if (accepted_) notify(4, recordNumber, columnNumber);
}

bool ASubfile::clipboardPaste(IString& pasted) const {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const IString text(clipboard ? clipboard->text().toStdString() : std::string());
  const Column& c = *column(editColumn_);
  // A character column takes the clipboard's text as it is; a missing clipboard counts as empty
  // text.
  if (!c.zoned()) {
    pasted = text;
    return true;
  }
  // The number is read as a typed one is; the clipboard keeps what the user
  // put there. Over an edited display the edit reads it again as typed; a
  // plain cell takes it as plain digits (the sign in front, a point).
  const Validate* reader = c.column->validityCheck();
  IString number;
  // A text without a readable number refuses the paste, and `pasted` is left untouched.
  if (!reader || !reader->processString(text, number, -1)) return false;
  pasted = c.edit() ? number : typedNumber(*reader, number);
  return true;
}

bool ASubfile::refusesPaste() const {
  IString text;
  // Makes the same reading as paste() but throws the result away, so a caller can find out
  // beforehand without the refusal being reported.
  return isEditing() && !clipboardPaste(text);
}

bool ASubfile::paste(IString& pasted) {
  if (!isEditing()) return false;
  if (clipboardPaste(pasted)) return true;
  pasteRefused();
  return false;
}

void ASubfile::nextCell(SubfileKey key, unsigned long& r, unsigned long& c) const {
  const unsigned long records = recordCount(), cols = columnCount();
  // A start cell that does not exist is left as it is, which also rules out a division by a record
  // count of 0 below.
  if (!record(r) || !column(c)) return;
  // Tab and Back Tab go by the order the grid shows the columns in.
  SubfileViewDataMapper* m = view_ ? view_->columnMapper() : nullptr;
  // A mapper that does not cover the same number of columns cannot be relied on for places, so the
  // record order is used instead.
  if (m && static_cast<unsigned long>(m->count()) != cols) m = nullptr;
  // The cell numbers count from 1 and the mapper from 0, hence the step down before each call and
  // the step up after it.
  const auto shownAt = [m](unsigned long data) { return m ? static_cast<unsigned long>(m->getViewColumn(int(data) - 1) + 1) : data; };
  const auto dataAt = [m](unsigned long shown) { return m ? static_cast<unsigned long>(m->getDataColumn(int(shown) - 1) + 1) : shown; };
  // The start is kept to end the search: when no other cell can be edited, the walk comes round to
  // it and stops there.
  const unsigned long startR = r, startC = c;
  unsigned long v = shownAt(c);
  do {
    switch (key) {
      case SubfileKey::Tab:
        // Past the last shown column the walk goes on in the next row, and from the last row to
        // the first: with 3 records, 2 % 3 + 1 is 3 and 3 % 3 + 1 is 1. If the grid shows columns
        // 2, 3, 1, Tab from column 1 leads to column 2 of the next row.
        if (++v > cols) v = 1, r = r % records + 1;
        break;
      case SubfileKey::BackTab:
        if (--v == 0) v = cols, r = r == 1 ? records : r - 1;
        break;
      case SubfileKey::Down:
        r = r % records + 1;
        break;
      // Up, and any key without a case of its own. Like Down it stays in the column and wraps
      // around at the end.
      default:
        r = r == 1 ? records : r - 1;
        break;
    }
    c = dataAt(v);
  } while (!editable(r, c) && !(r == startR && c == startC));
}

void ASubfile::nextEditField(SubfileKey key, ASubfileRecord*& rec, ASubfileColumn*& col) const {
  AContainerControl* grid = shownGrid();
  unsigned long r = findRecordNumber(rec), c = col ? col->columnNumber() : 0;
  // Without a grid, or for a row or column that is not in this subfile, both references stay as
  // they were.
  if (!grid || !r || !c || c > columnCount()) return;
  nextCell(key, r, c);
  rec = record(r);
  // nextCell works with data columns counted from 1, the grid's lookup starts at 0.
  col = static_cast<ASubfileColumn*>(grid->columnAt(c - 1));
}

// For moves within a column: the caller's column number is not changed, so just the record is
// handed back.
void ASubfile::nextEditField(SubfileKey key, ASubfileRecord*& rec, int col) const {
  unsigned long r = findRecordNumber(rec), c = col > 0 ? static_cast<unsigned long>(col) : 0;
  if (!r || !column(c)) return;
  nextCell(key, r, c);
  rec = record(r);
}

void ASubfile::nextEditFieldByTabKey(ASubfileRecord*& r, ASubfileColumn*& c) const { nextEditField(SubfileKey::Tab, r, c); }
void ASubfile::nextEditFieldByBackTabKey(ASubfileRecord*& r, ASubfileColumn*& c) const {
  nextEditField(SubfileKey::BackTab, r, c);
}
void ASubfile::nextEditFieldByDownKey(ASubfileRecord*& r, int c) const { nextEditField(SubfileKey::Down, r, c); }
void ASubfile::nextEditFieldByUpKey(ASubfileRecord*& r, int c) const { nextEditField(SubfileKey::Up, r, c); }

bool ASubfile::virtualKeyPress(SubfileKey key) {
  // A false answer means that the key was not used, so it keeps its normal effect outside an edit.
  if (!isEditing()) return false;
  // Copied because endEdit sets both fields to 0, while the cell is still needed for the next
  // step.
  unsigned long r = editRecord_, c = editColumn_;
  switch (key) {
    case SubfileKey::Escape:
      endEdit(false);
      return true;
    case SubfileKey::Enter: {
      const bool ok = commitEdit();
      endEdit(true);
      // A refused value opens the same cell again, with the typed text still in it.
      if (!ok) reopen(r, c);
      return true;
    }
    default: {
      const bool ok = commitEdit();
      endEdit(true);
      // The moving keys leave the cell only when its value was accepted. Otherwise r and c stay,
      // and the steps below open the same cell again.
      if (ok) nextCell(key, r, c);
      fireOpenEdit(r, c);
      lastRecord_ = r, lastColumn_ = c;
      // The current record and column follow the editor, so a program that asks after the move
      // gets the new cell.
      index_ = r, column_ = c;
      reopen(r, c);
      return true;
    }
  }
}

// --- drawing -----------------------------------------------------------------

QImage ASubfile::render(int width, int rowsShown) const {
  // The heading band is 2 * 16 + 6 = 38 pixels high. With 5 rows the image is 38 + 100 + 1 = 139
  // high; the extra pixel holds the line below the last row.
  const int rowHeight = 20, headingLines = 2, top = headingLines * 16 + 6;
  QImage image(width, top + rowsShown * rowHeight + 1, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  QFont font("Monospace", 9);
  font.setStyleHint(QFont::TypeWriter);
  p.setFont(font);
  const int charWidth = p.fontMetrics().horizontalAdvance('0');
  p.fillRect(0, 0, width, top, QColor(224, 224, 224));
  int x = 0;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const Column& c = *columns_[i];
    // A hidden column takes no room: x does not advance, so the next column moves up to its place.
    if (c.spec.hidden) continue;
    const std::vector<IString> h = lines(c.spec.heading, 3);
    // As wide as the data or the widest heading line, at least 10 pixels.
    int chars = std::max<int>(c.spec.length, 4);
    for (const IString& l : h) chars = std::max<int>(chars, static_cast<int>(l.length()));
    // Two characters of margin are added: 6 characters at a width of 7 pixels give 7 * 8 = 56.
    const int w = std::max(charWidth * (chars + 2), 10);
    for (std::size_t l = 0; l < h.size() && l < headingLines; ++l)
      p.drawText(QRect(x + 4, 2 + int(l) * 16, w - 8, 16), Qt::AlignLeft | Qt::AlignVCenter,
                 QString::fromStdString(h[l].str()));
    for (int row = 0; row < rowsShown && row < int(records_.size()); ++row) {
      const QRect cell(x, top + row * rowHeight, w, rowHeight);
      // The edit fields count from 1, the loop from 0. Without an edit both fields are 0 and match
      // no cell.
      if (editRecord_ == unsigned(row + 1) && editColumn_ == i + 1) {
        p.fillRect(cell.adjusted(1, 1, 0, 0), QColor(255, 255, 200));
        p.setPen(QColor(0, 0, 200));
        p.drawRect(cell.adjusted(1, 1, -1, -1));
        p.setPen(Qt::black);
      }
      // The cell being edited shows the editor's text, which is not in the record until it is
      // committed.
      const IString& text = editRecord_ == unsigned(row + 1) && editColumn_ == i + 1 ? editorText_
                                                                                       : records_[row]->display[i];
      p.drawText(cell.adjusted(4, 0, -4, 0), (c.zoned() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                 QString::fromStdString(text.str()));
    }
    x += w;
    p.setPen(QColor(160, 160, 160));
    p.drawLine(x - 1, 0, x - 1, image.height());
    // The pen goes back to black, as the next column's texts are drawn with it.
    p.setPen(Qt::black);
  }
  p.setPen(QColor(160, 160, 160));
  // One line more than there are rows, to close the last one; the lines end at the right edge of
  // the last column drawn.
  for (int row = 0; row <= rowsShown; ++row) p.drawLine(0, top + row * rowHeight, x, top + row * rowHeight);
  return image;
}

}  // namespace controlkit
