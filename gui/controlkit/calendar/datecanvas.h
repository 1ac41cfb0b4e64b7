// The month calendar's retained graphics: one month as six rows of seven day
// squares under a title line (month and year, with optional arrows) and a
// line of weekday names, with the selected day outlined (or pressed, with
// 3-D bevels) and today's day number framed. Everything is a graphic of the
// draw list, laid out for the screen or for a printed page.
#pragma once

#include <QDate>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "platform/classlib/gui/igraphic.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

namespace controlkit {

// Date pictures of the operating system's date formatter read from a style
// word: the month's (bits 0x7: "MMMM", "MMM", "M", "MM" or none), the
// year's (bits 0x60: "yyyy", "yy", "y" or none; this system is of the NT
// family, so 0x20 gives "y") and the weekday's ("ddd" with bit 0x10, else
// "dddd").
PLAT_EXPORT IString monthFilter(unsigned long attributes);
PLAT_EXPORT IString yearFilter(unsigned long attributes);
PLAT_EXPORT IString dayFilter(unsigned long attributes);
// The date formatted by a picture of the formatter, names in the user's
// language: d dd ddd dddd, M MM MMM MMMM, y (no century, no leading zero)
// yy yyyy, text in single quotes ('' a quote); other characters as they
// are. An invalid date gives the empty text.
PLAT_EXPORT IString stringFromFilter(const QDate& date, const IString& picture);

// A font, point or rectangle of a printer layout as the printer takes it:
// the printed page is measured in the screen's pixels, so each is answered
// unchanged.
PLAT_EXPORT IFont _ConvertToPrinter(IGraphicContext& gc, const IFont& font, int);
PLAT_EXPORT IPoint _ConvertToPrinter(IPresSpaceHandle ps, const IPoint& point, int);
PLAT_EXPORT IRectangle _ConvertToPrinter(IPresSpaceHandle ps, const IRectangle& rect, int);

// Deletes every graphic a list of the calendar holds and empties it.
PLAT_EXPORT void deleteList(IGList& list);

// The foreground of the calendar's colour areas that are not the window's
// background by default (colour constant 7 of the areas' defaults).
inline constexpr IColor kCalendarForeground{0, 0, 0};

// One active date: a text in its square, a tip, and the colours of both.
struct PLAT_EXPORT DateInfo {
  DateInfo() = default;
  DateInfo(const QDate& d, const IString& t, const IColor& textColour_, int textColourSet_)
      : date(d), textColour(textColour_), textColourSet(textColourSet_), text(t) {}
  QDate date;
  IColor textColour = kCalendarForeground;
  int textColourSet = 0;  // textColour in place of colour area 14
  IColor rectColour = kCalendarForeground;
  int rectColourSet = 0;  // rectColour in place of colour area 13
  int showRect = 0;
  IString text;
  IString tipText;
};

class PLAT_EXPORT DateCanvas {
public:
  // Window events a window showing the canvas posts to itself when it
  // sees a new font or background colour that default areas follow.
  static constexpr unsigned long fontChangedEvent = 1045, colourChangedEvent = 1046;

  // Where the canvas reads today's date, each time it places the mark.
  using TodayClock = std::function<QDate()>;
  // The local clock's date.
  static QDate localToday();

  // attributes: the calendar's style word; today: where the day to frame
  // is read (the local clock; a test passes its own). The window's font and
  // background colour are the defaults of the font and colour areas.
  DateCanvas(unsigned long attributes, int year, int month, int day, const ISize& size,
             TodayClock today = localToday, const IFont& windowFont = IFont(),
             const IColor& windowColour = IColor(255, 255, 255));
  // The same with a fixed today, given as year, month and day.
  DateCanvas(unsigned long attributes, int year, int month, int day, const ISize& size,
             int todayYear, int todayMonth, int todayDay, const IFont& windowFont = IFont(),
             const IColor& windowColour = IColor(255, 255, 255));

  // Colour areas 1 to 17: 1 background, 2 grid lines, 3 the grid's
  // background, 4 and 5 arrow fill and outline, 6 and 7 title box outline
  // and background, 8 title text, 9 weekday band, 10 weekday names, 11
  // kept only, 12 today's mark, 13 and 14 active-date rectangles and texts,
  // 15 border and grid frame, 16 day numbers, 17 day-number boxes. Bit n
  // of the defaults marks area n default: then areas 1, 3, 5, 6, 7, 9, 11
  // and 12 have the window's background colour and the others the
  // foreground. A new calendar has bits 0 to 15 set. Area 1 set is the
  // window's own background. Another area number throws IInvalidParameter
  // ("Unsupported Colour area:  N"); setcolour has marked it not default
  // by then.
  IColor colour(unsigned long area) const;
  void setcolour(const IColor& colour, unsigned long area);
  void resetColourToDefault(unsigned long area);
  bool isColourDefault(unsigned long area) const;
  void setColourDefault(unsigned long area, int isDefault);
  // Gives every graphic its areas' colours (with refreshing on).
  void initializeColours();
  // Font areas 1 title, 2 weekday names, 3 active-date and selected-date
  // texts, 4 day numbers; 5 is always the window's font. A default area has
  // the window's font. A font that changes the area lays the month out
  // again and answers 1. Another area number throws IInvalidParameter
  // ("Unsupported font area:  N").
  IFont areasFont(unsigned long area) const;
  int setAreasFont(const IFont& font, unsigned long area);
  // Back to the window's font: 1 when that changed the area; an area
  // whose font equals the window's answers 0 and stays not default.
  int resetAreasFontToDefault(unsigned long area);
  bool isAreasFontDefault(unsigned long area) const;
  // Only the mark; 1 when it changed.
  int setAreasFontDefault(unsigned long area, int isDefault);
  const IFont& windowFont() const { return windowFont_; }
  const IColor& windowColour() const { return windowColour_; }
  // The window's font and background colour as it has them now: a change
  // is kept, and counts when a default area follows it (colour areas 0 to
  // 4, font areas 1 to 5); the window then posts colourChangedEvent and
  // fontChangedEvent, in that order, and paints nothing this time.
  struct WindowChange {
    bool colour = false, font = false;
  };
  WindowChange noteWindow(const IFont& font, const IColor& background);
  // The two events: the default fonts laid out again, the colours given
  // again. False for any other event.
  bool dateCanvasEvent(unsigned long eventId);
  // The window's background colour as it is now (colour area 1 once set).
  void setWindowBackground(const IColor& background) { background_ = background; }

  // The active dates of every month (null: none); the shown month's are
  // drawn, their texts with style bit 0x10000 and their rectangles with
  // 0x20000 (and the date's own switch). Laid out again on every change;
  // refreshActiveDateSquares tells of a change of the dates.
  void setActiveDates(const std::map<QDate, DateInfo>* dates) { activeDates_ = dates; }

  // The parts of the layout, each built or placed again on its own; each
  // asks for the repaint of what it changed while invalidation is on.
  // The active dates' rectangle and text pairs, made again (rebuild) or,
  // when they are still the shown month's dates, placed again; then the
  // squares they stood in and the selection are repainted.
  void refreshActiveDateSquares(int rebuild = 1);
  void addActiveDateSquare(const DateInfo& info);
  void adjustActiveDateSquare(const DateInfo& info, IGPolyline& rect, IGString& text) const;
  // The same for the pair of the date's square; false when it has none.
  bool adjustActiveDateSquare(const DateInfo& info);
  void removeActiveDateSquares();
  // The title line: the month and year in the template, the arrows, the
  // combo boxes' places; the old and new line, widened toward the window's
  // width, are repainted. The active dates first (rebuild passed on).
  void refreshMonthAndYear(int rebuild);
  // The weekday names above the grid.
  void refreshTitles();
  void removeTitles();
  // The grid lines and the grid's rectangle, then the border.
  void initializeGrid();
  void removeGrid();
  // The border round the window, or just outside it; true when it moved.
  bool initializeBorderRect();
  // The day squares: numbers, their boxes and the bevels, made again
  // (rebuild, or when there are none) and placed (adjustDateSquares).
  void refreshDateSquares(int rebuild);
  void adjustDateSquares();
  void removeDateSquares();
  // Repaints the square grown by 5 pixels (invalidation on).
  void refreshSquare(long square);
  // The text shown in the selected square, in font area 3.
  void setSelectedDateText(const IString& text, const IColor& colour);

  void sizeTo(const ISize& size);
  void setDate(int year, int month, int day);
  // Another day of the shown month becomes the selected one; only its
  // square and the one selected before are redrawn (refreshSelectedOutline).
  void setselectedDay(int day);
  // Moves the selection outline and the selected text to the selected
  // square and, with 3-D bevels, presses that square and releases the one
  // selected before; asks for a repaint of both squares grown by 3 pixels,
  // whatever the invalidation switch says.
  void refreshSelectedOutline();
  // With 3-D bevels: the square's two bevel lines swap their colours
  // (pressed) or take their lists' colours again.
  void change3DOutline(long square, int pressed);
  // Today is read again from the clock (it may have passed midnight): the
  // mark moves to its square or leaves the month, and the squares it left
  // (grown by 3 pixels) and reached (its day number's box grown by 1) are
  // repainted, whatever the invalidation switch says. Every whole layout
  // and every change of the shown month reads it too. setToday fixes
  // today to one day from now on.
  void refreshToday();
  void setToday(int year, int month, int day);
  // Where the canvas asks its window to repaint a part of itself.
  void setRepaintRequest(std::function<void(const IRectangle&)> request) { repaint_ = std::move(request); }
  int year() const { return year_; }
  int month() const { return month_; }
  int day() const { return day_; }
  unsigned long attributes() const { return attributes_; }
  // A new style word lays the month out again; the same word changes
  // nothing. The flags answer their bit as 0 or 1; the first day of the
  // week is 0 (Sunday) to 6 (Saturday), a 7 counting as 0.
  void setattributes(unsigned long attributes);
  void setshowStrings(int on) { setattributes(on ? attributes_ | 0x10000ul : attributes_ & ~0x10000ul); }
  void setshowRects(int on) { setattributes(on ? attributes_ | 0x20000ul : attributes_ & ~0x20000ul); }
  int showStrings() const { return (attributes_ & 0x10000ul) ? 1 : 0; }
  int showRects() const { return (attributes_ & 0x20000ul) ? 1 : 0; }
  int isBorder() const { return (attributes_ & 0x2000ul) ? 1 : 0; }
  int areMonthArrows() const { return (attributes_ & 0x4000ul) ? 1 : 0; }
  int areDayNumRects() const { return (attributes_ & 0x1000ul) ? 1 : 0; }
  int whatDayToStartWeek() const;

  // The title's template: every "MMONTH" becomes the month's text and then
  // every "YYEAR" the year's. A new one lays the title out again.
  const IString& monthYearFormatString() const { return monthYearFormat_; }
  void setmonthYearFormatString(const IString& format);
  // With refreshing off, changes of the style word, the size, the date and
  // the format are kept but nothing is laid out until a change arrives
  // with refreshing on again. With invalidation off the window showing the
  // canvas asks for no repaint.
  void setRefreshEnabled(int on) { refreshEnabled_ = on; }
  int isRefreshEnabled() const { return refreshEnabled_; }
  // Lays the whole calendar out again now, with refreshing on: the end of a
  // bulk change made with refreshing off.
  void refreshLayout();
  void setInvalidateEnabled(int on) { invalidateEnabled_ = on; }
  int isInvalidateEnabled() const { return invalidateEnabled_; }
  // The weekday names shown, first day of the week first.
  std::vector<IString> weekdayNames() const;

  // Square index of the selected day and of today (-1 when not shown).
  long selectedIndex() const;
  long todayIndex() const;
  ISize boxSize() const { return box_; }
  // Another size of the day squares: the month is laid out with it (while
  // refreshing is on) until the next layout for the window's size.
  void setboxSize(const ISize& box);
  // The window's new size: the squares take the size it gives them.
  void resizedSize(const ISize& windowSize);
  // The layout's measures on the screen or on paper: the margins above the
  // weekday line and the title (5 on the screen, 15 on paper), the title
  // line's height (the title font's, at least 24 with the combo boxes) and
  // the weekday line's (the weekday font's).
  long headersMargin(bool screen) const;
  long ymargin(bool screen) const;
  unsigned long titleHeight() const;
  long weekdaysHeight() const;
  // The grid's left margin (only the x of the offset counts; 10 for a new
  // canvas); a new one lays the month out again.
  void setoffset(const IPoint& offset);
  IPoint origin() const { return origin_; }
  IString titleText() const { return title_->text(); }
  // The title line's bounding box.
  IRectangle titleBox() const;
  const IGList& drawList() const { return drawList_; }

  // The square whose rectangle holds p (x0 <= x < x1, y0 <= y < y1), else
  // -1: a gap, a grid line or outside the grid.
  long squareFromPos(const IPoint& p) const;
  // A click at p: a day of the month is selected; otherwise, with month
  // arrows, the arrow under p turns the month or the year. True when the
  // shown date changed.
  bool click(const IPoint& p);
  void nextMonth();
  void lastMonth();
  void nextYear() { setDate(year_ + 1, month_, day_); }
  void lastYear() { setDate(year_ - 1, month_, day_); }
  // Boxes of the previous-month, next-month, previous-year and next-year
  // arrows, in that order; empty without month arrows.
  const std::vector<IRectangle>& arrowBoxes() const { return arrowBoxes_; }
  // With the combo-box style: the widths of the month and year combo boxes,
  // which then stand at the right of the title line, the month's first, 2
  // pixels apart, and the title and arrows are centred on what is left.
  // Their places after the last layout (empty without the style or widths).
  void setComboWidths(long month, long year);
  IRectangle monthComboRect() const { return monthComboRect_; }
  IRectangle yearComboRect() const { return yearComboRect_; }

  // Fills with colour area 1 and draws the list.
  void draw(IGraphicContext& gc) const;
  // Prints the month on one page laid out with the paper's margins, then
  // lays it out for the screen again.
  bool print(const IString& pdfFile);
  // The printer's three steps: the month laid out for the page the
  // context draws on (paper margins), drawn on it, and laid out for the
  // screen again. Each answers 0; the other arguments are not used.
  int initializeForPrint(IGraphicContext& gc, int, unsigned long);
  int printPage(IGraphicContext& gc, int, unsigned long);
  int printFinished(int, unsigned long);

private:
  void refreshAll(bool screen, const ISize& area);
  // The area's font for the current layout (a printer's passes through
  // _ConvertToPrinter).
  IFont layoutFont(unsigned long area) const;
  // box: the day squares' size; null for the size the area gives.
  void layout(bool screen, const ISize& area, const ISize* box = nullptr);
  IRectangle squareRectOf(long square) const;
  IRectangle dateRectOf(long square) const;
  std::vector<IPoint> selectionPoints(long square) const;
  IPoint selectedTextPosition(long square) const;
  std::vector<IPoint> todayPoints(long square) const;
  void requestRepaint(const IRectangle& area) const;
  static void checkColourArea(unsigned long area, const char* operation);
  static void checkFontArea(unsigned long area, const char* operation);

  unsigned long attributes_;
  int year_, month_, day_;
  TodayClock today_;
  QDate todayRead_;  // the clock's answer at the last layout or refreshToday
  ISize size_;
  long offsetX_ = 10;
  ISize box_;
  IPoint origin_;
  IGList drawList_;
  IGString* title_ = nullptr;
  std::vector<IRectangle> arrowBoxes_;
  long monthComboWidth_ = 0, yearComboWidth_ = 0;
  IRectangle monthComboRect_, yearComboRect_;
  IString monthYearFormat_ = "MMONTH YYEAR";
  int refreshEnabled_ = 1, invalidateEnabled_ = 1;
  bool stale_ = false;   // a change was kept while refreshing was off
  bool quiet_ = false;   // a whole layout: no repaint requests of its parts
  bool screen_ = true;   // the last layout's: for the window, or a page
  ISize area_;

  std::vector<IColor> areaColour_ = std::vector<IColor>(16, kCalendarForeground);  // areas 2 to 17
  std::array<IFont, 4> areaFont_;      // areas 1 to 4
  unsigned long colourDefaults_ = 0xFFFF, fontDefaults_ = 0xFFFF;
  IFont windowFont_;
  IColor windowColour_;
  IColor background_;  // area 1: the window's own background
  const std::map<QDate, DateInfo>* activeDates_ = nullptr;
  IString selectedText_;
  IColor selectedTextColour_ = kCalendarForeground;
  long outlinedIndex_ = 0;  // the square the selection outline is drawn round
  std::function<void(const IRectangle&)> repaint_;

  // The graphics the areas colour, in the draw list after each layout.
  struct Parts {
    IGRectangle *border = nullptr, *days = nullptr, *titleBox = nullptr, *weekdaysBox = nullptr;
    std::vector<IGPolygon*> arrows;
    IGPolyline *selection = nullptr, *today = nullptr;
    IGList *weekdays = nullptr, *boxes = nullptr, *light = nullptr, *dark = nullptr, *numbers = nullptr,
           *active = nullptr, *grid = nullptr;
    IGString* selectedText = nullptr;
  } parts_;
};

}  // namespace controlkit
