// The calendar's date pictures: the month, year and weekday pictures a
// style word selects, a date formatted by a picture, the title built from
// its template, and the refresh switch that holds the layout.
#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include "gui/controlkit/calendar/datecanvas.h"

namespace {

using controlkit::DateCanvas;

// Names in English whatever the machine's locale.
class DatePictures : public testing::Test {
protected:
  // The default locale belongs to the whole process. It is saved before the change and put back in
  // TearDown, which also runs after a failed assertion, so other tests in the program keep the
  // locale they had.
  void SetUp() override {
    saved_ = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }
  void TearDown() override { QLocale::setDefault(saved_); }
private:
  QLocale saved_;
};

// Three separate fields of the word are read. The low three bits pick the month picture, 0x20 and
// 0x40 the year's, and 0x10 the short weekday. A combination without a picture of its own, such as
// 3, 5 or 7 for the month, gives an empty one. Higher bits have no influence: 0x2804011 reads like
// 0x11.
TEST_F(DatePictures, StyleBitsSelectThePictures) {
  const struct {
    unsigned long attributes;
    const char *month, *year, *day;
  } cases[] = {
      {0x0, "MMMM", "yyyy", "dddd"},  {0x1, "MMM", "yyyy", "dddd"}, {0x2, "M", "yyyy", "dddd"},
      {0x4, "MM", "yyyy", "dddd"},    {0x3, "", "yyyy", "dddd"},    {0x7, "", "yyyy", "dddd"},
      {0x40, "MMMM", "yy", "dddd"},   {0x20, "MMMM", "y", "dddd"},  {0x60, "MMMM", "", "dddd"},
      {0x10, "MMMM", "yyyy", "ddd"},  {0x2804011, "MMM", "yyyy", "ddd"}, {0x2804015, "", "yyyy", "ddd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    EXPECT_EQ(controlkit::monthFilter(c.attributes), IString(c.month));
    EXPECT_EQ(controlkit::yearFilter(c.attributes), IString(c.year));
    EXPECT_EQ(controlkit::dayFilter(c.attributes), IString(c.day));
  }
}

// Text in single quotes is copied as it stands, and a doubled quote inside it gives one
// apostrophe. The "gg" yields no text, but the space after it stays, hence " 2005".
TEST_F(DatePictures, APictureFormatsTheDatesParts) {
  const QDate date(2005, 3, 7);  // a Monday
  const struct {
    const char *picture, *text;
  } cases[] = {
      {"d", "7"},          {"dd", "07"},          {"ddd", "Mon"},       {"dddd", "Monday"},
      {"M", "3"},          {"MM", "03"},          {"MMM", "Mar"},       {"MMMM", "March"},
      {"y", "5"},          {"yy", "05"},          {"yyyy", "2005"},     {"", ""},
      {"dd/MM/yyyy", "07/03/2005"},               {"'day' d", "day 7"}, {"d 'o''clock'", "7 o'clock"},
      {"gg yyyy", " 2005"},
  };
  for (const auto& c : cases) EXPECT_EQ(controlkit::stringFromFilter(date, c.picture), IString(c.text)) << c.picture;
  // A single "y" is the year within its century without a leading zero: 2005 gives 5 and 2026
  // gives 26.
  EXPECT_EQ(controlkit::stringFromFilter(QDate(2026, 12, 1), "y"), IString("26"));
  // An invalid date gives empty text whatever the picture asks for.
  EXPECT_EQ(controlkit::stringFromFilter(QDate(), "yyyy"), IString(""));
}

TEST_F(DatePictures, TheTitleFollowsItsTemplateAndTheStylesPictures) {
  DateCanvas c(0, 2026, 3, 17, ISize(300, 250), 2026, 3, 29);
  EXPECT_EQ(c.monthYearFormatString(), IString("MMONTH YYEAR"));
  EXPECT_EQ(c.titleText(), IString("March 2026"));
  // Every occurrence of both tokens; the rest stays.
  c.setmonthYearFormatString("YYEAR/MMONTH (MMONTH)");
  EXPECT_EQ(c.titleText(), IString("2026/March (March)"));
  // The call replaces the whole style word and rebuilds the title from the template set before, so
  // both settings combine whichever was changed last.
  c.setattributes(0x1 | 0x40);
  EXPECT_EQ(c.titleText(), IString("26/Mar (Mar)"));
  c.setattributes(0x3 | 0x60);
  // Empty pictures remove just the tokens; the template's own characters remain.
  EXPECT_EQ(c.titleText(), IString("/ ()"));
  // Abbreviated weekday names, the week starting on Monday.
  c.setattributes(0x10 | 0x100000);
  const std::vector<IString> names = c.weekdayNames();
  ASSERT_EQ(names.size(), 7u);
  EXPECT_EQ(names.front(), IString("Mon"));
  EXPECT_EQ(names.back(), IString("Sun"));
}

TEST_F(DatePictures, TheComboBoxesStandInTheTemplatesOrder) {
  DateCanvas c(0x800000, 2026, 3, 17, ISize(400, 300), 2026, 3, 29);
  // The widths go with the boxes, not with their places: after the template swaps the order, the
  // month's box is still 100 wide. The box that comes second starts 2 pixels after the first one's
  // right edge.
  c.setComboWidths(100, 60);
  EXPECT_LT(c.monthComboRect().minX(), c.yearComboRect().minX());
  EXPECT_EQ(c.yearComboRect().minX(), c.monthComboRect().maxX() + 2);
  c.setmonthYearFormatString("YYEAR MMONTH");
  EXPECT_EQ(c.monthComboRect().minX(), c.yearComboRect().maxX() + 2);
  EXPECT_EQ(c.monthComboRect().width(), 100);
  // A template without the month token puts the month first (position 0).
  c.setmonthYearFormatString("YYEAR");
  EXPECT_LT(c.monthComboRect().minX(), c.yearComboRect().minX());
}

TEST_F(DatePictures, WithRefreshingOffChangesWaitForTheNextLayout) {
  DateCanvas c(0, 2026, 3, 17, ISize(300, 250), 2026, 3, 29);
  const ISize box = c.boxSize();
  // While refreshing is off, the setters store their values but leave the title and the squares as
  // last laid out. The two getters below read the stored values, so they can differ from what the
  // layout shows.
  c.setRefreshEnabled(0);
  c.setmonthYearFormatString("MMONTH");
  c.setattributes(0x100000);
  c.sizeTo(ISize(600, 500));
  EXPECT_EQ(c.titleText(), IString("March 2026"));
  EXPECT_EQ(c.boxSize(), box);
  // The stored values answer at once.
  EXPECT_EQ(c.monthYearFormatString(), IString("MMONTH"));
  EXPECT_EQ(c.whatDayToStartWeek(), 1);
  c.setRefreshEnabled(1);
  // One new date lays the month out with everything held back: the template without a year gives
  // "April", and the 600 x 500 size gives wider squares.
  c.setDate(2026, 4, 1);
  EXPECT_EQ(c.titleText(), IString("April"));
  EXPECT_GT(c.boxSize().width(), box.width());
}

}  // namespace
