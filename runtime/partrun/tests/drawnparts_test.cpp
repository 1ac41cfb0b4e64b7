// The calendar, graph, graphic push button and image parts: their records
// by version (every record cut short refused), then the live parts through
// the library's entries with a double of the run-time side: dates, areas,
// labels, pictures and links, the refusals of bad values, the part events,
// and printing a picture into a PDF file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QSpinBox>
#include <QTimer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gui/controlkit/calendar/calendarwindow.h"
#include "platform/classlib/gui/iprintdlg.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/testsupport/pictures.h"
#include "platform/testsupport/testsupport.h"
#include "runtime/partrun/composite/calendarpart.h"
#include "runtime/partrun/composite/graphpart.h"
#include "runtime/partrun/composite/picturepart.h"
#include "runtime/partrun/live/windowprint.h"
#include "runtime/partrun/partlibrary.h"
#include "runtime/partrun/persistent/picturetypes.h"
#include "runtime/partrun/tests/partattributes.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace fs = std::filesystem;

namespace partrun {
namespace {

using testing::number;
using testing::setNumber;
using testing::setText;

struct PartDeleter {
  void operator()(PControl* part) const { destroyPersistentControl(part); }
};
using PartPtr = std::unique_ptr<PControl, PartDeleter>;

PartPtr made(const char* type) {
  PControl* part = nullptr;
  EXPECT_EQ(createPersistentControl(type, &part), 0) << type;
  return PartPtr(part);
}

// "n" pairs of a colour list: flag 0 and colour 0x0000nn for entry nn.
std::string colourPairs(int n) {
  std::string s = std::to_string(n);
  for (int i = 0; i < n; ++i) s += " 0 " + std::to_string(i + 1);
  return s;
}

// Major 1: two colours (the first kept at its default), one bold font, four
// style words (the first above the largest signed value), the border and
// the month arrows, and a MTHCHANGE and a YEARCHANGE action.
const std::string kCalendarRecord =
    "CAL1 Win1 50 0 65536 10 200 210 180 2 1 255 0 65280 1 1 12 %&Serif&% 4294967295 0 0 0 24576 "
    "%&MMMM yyyy&% 3 MTHCHANGE 0 MONTHSUB -1 YEARCHANGE 0 YEARSUB -1 CLICK 0 CLICKSUB -1";
// Major 0: ten colours, no font, a single style word, a bar chart.
const std::string kGraphRecord = "GR1 Win1 51 0 0 10 400 300 200 10 1 16711680 0 16711680 0 0 0 0 0 0 0 0 0 0 "
                                 "0 0 0 0 0 0 0 4294967295 256 %&Sales  &% %&Month&% %&Units&% 0";
const std::string kButtonRecord2 =
    "GB1 Win1 52 0 131072 10 60 40 40 4294967295 0 0 0 1 1 %&Win1|IMG1&% 1 0 1 %&pics/a b.png&% 1 0";
const std::string kButtonRecord3 = "GB2 Win1 53 0 196608 %&Hover&% 10 60 40 40 0 0 0 0 1 0 %&&% 0 0 0 %&x.png&% 0 0";

TEST(DrawnPartRecords, RecordsRestoreByVersion) {
  PartPtr calendar = made("KAPESCalendar");
  ASSERT_NO_THROW(calendar->restore(kCalendarRecord.c_str()));
  EXPECT_EQ(calendar->queryULongAttribute("STYLES", 0), 2147483647u);
  EXPECT_EQ(calendar->queryULongAttribute("CALATTRS", 0), 24576u);
  EXPECT_EQ(calendar->queryLongAttribute("WIDTH", 0), 210);
  EXPECT_EQ(calendar->namedValueCount(), 3u);
  EXPECT_THROW(calendar->queryStringAttribute("FONTNAME", 0), PControl::ExUnknownAttribute);
  EXPECT_THROW(calendar->queryLongAttribute("BACKCOLOR", 0), PControl::ExUnknownAttribute);
  const auto& c = static_cast<CalendarPControl*>(calendar.get())->attributes();
  EXPECT_TRUE(c.areaColors.isDefault(0));
  EXPECT_FALSE(c.areaColors.isDefault(1));
  EXPECT_EQ(c.areaColors.color(1), IColor(0, 255, 0));
  EXPECT_TRUE(c.areaFonts.has(0, AreaFonts::bold));
  EXPECT_EQ(c.areaFonts.faceName(0), "Serif");
  EXPECT_EQ(c.monthYearFormat, IString("MMMM yyyy"));
  EXPECT_TRUE(c.areaColors.isDefault(2));  // not in the record
  EXPECT_TRUE(c.areaFonts.has(1, AreaFonts::defaultFont));

  PartPtr graph = made("KAPESGraph");
  ASSERT_NO_THROW(graph->restore(kGraphRecord.c_str()));
  const auto& g = static_cast<GraphPControl*>(graph.get())->attributes();
  EXPECT_TRUE(g.areaColors.isDefault(0));
  EXPECT_EQ(g.areaColors.color(1), IColor(255, 0, 0));
  EXPECT_FALSE(g.areaColors.isDefault(1));
  EXPECT_EQ(g.areaColors.count(), 8u);
  EXPECT_EQ(graph->queryULongAttribute("STYLES", 0), 2147483647u);
  EXPECT_EQ(graph->queryULongAttribute("GRAPHATTRS", 0), 256u);
  EXPECT_STREQ(graph->queryStringAttribute("TITLE", 0), "Sales  ");
  EXPECT_STREQ(graph->queryStringAttribute("YAXISLABEL", 0), "Units");
  EXPECT_THROW(graph->queryStringAttribute("FILENAME", 0), PControl::ExUnknownAttribute);
  EXPECT_THROW(graph->queryULongAttribute("WIDTH", 0), PControl::ExUnknownAttribute);

  PartPtr button = made("KAPESGraphicPushButton");
  ASSERT_NO_THROW(button->restore(kButtonRecord2.c_str()));
  EXPECT_EQ(button->queryULongAttribute("STYLES", 0), 4294967295u);
  EXPECT_STREQ(button->queryStringAttribute("ADDLINK", 0), "Win1|IMG1");
  EXPECT_STREQ(button->queryStringAttribute("FILENAME", 0), "pics/a b.png");
  EXPECT_EQ(button->queryULongAttribute("ALLOWLINK", 0), 1u);
  EXPECT_EQ(button->queryULongAttribute("HELPENABLE", 0), 1u);
  EXPECT_EQ(button->queryULongAttribute("VALIDATE", 0), 1u);
  EXPECT_THROW(button->queryStringAttribute("TITLE", 0), PControl::ExUnknownAttribute);
  PartPtr hover = made("KAPESGraphicPushButton");
  ASSERT_NO_THROW(hover->restore(kButtonRecord3.c_str()));
  EXPECT_EQ(static_cast<GraphicPushButtonPControl*>(hover.get())->attributes().tipText, IString("Hover"));
  EXPECT_EQ(hover->queryULongAttribute("VISIBLE", 0), 0u);
}

// The two charts read the identifier, the unused number and the version of
// their header signed (a value past the signed range takes the limit); the
// graphic push button reads them unsigned. The fields after the header are
// read at their place either way.
TEST(DrawnPartRecords, HeaderNumbersReadSignedForTheChartsOnly) {
  struct Case {
    const char* type;
    const char* id;
    const char* version;
    std::uint32_t wantId, wantMajor, wantMinor;
  };
  const Case cases[] = {
      {"KAPESGraph", "4294967295", "4294901760", 2147483647u, 32767u, 65535u},
      {"KAPESGraph", "2147483648", "393216", 2147483647u, 6u, 0u},
      {"KAPESGraph", "-1", "2147483648", 4294967295u, 32767u, 65535u},
      {"KAPESGraph", "51", "65538", 51u, 1u, 2u},
      {"KAPESCalendar", "4294967295", "4294901760", 2147483647u, 32767u, 65535u},
      {"KAPESCalendar", "50", "393216", 50u, 6u, 0u},
      {"KAPESGraphicPushButton", "4294967295", "4294901760", 4294967295u, 65535u, 0u},
      {"KAPESGraphicPushButton", "2147483648", "2147483648", 2147483648u, 32768u, 0u},
  };
  // Each body suits every major version from 3 on.
  const std::pair<std::string, std::string> bodies[] = {
      {"KAPESGraph", "0 0 100 100 0 0 77 1 2 3 256 %&T&% %&X&% %&Y&% 0"},
      {"KAPESCalendar", "0 0 100 100 0 0 77 1 2 3 5 %&&% 0"},
      {"KAPESGraphicPushButton", "%&&% 0 0 40 40 77 1 2 3 1 1 %&&% 0 0 0 %&x.png&% 0 0"},
  };
  for (const Case& c : cases) {
    const auto body =
        std::find_if(std::begin(bodies), std::end(bodies), [&](const auto& b) { return b.first == c.type; });
    ASSERT_NE(body, std::end(bodies));
    const std::string record = std::string("P1 Win1 ") + c.id + " 600 " + c.version + " " + body->second;
    SCOPED_TRACE(record);
    PartPtr part = made(c.type);
    ASSERT_NO_THROW(part->restore(record.c_str()));
    EXPECT_EQ(part->partId(), c.wantId);
    EXPECT_EQ(part->queryULongAttribute("ID", 0), c.wantId);
    EXPECT_EQ(part->queryULongAttribute("MAJORVERS", 0), c.wantMajor);
    EXPECT_EQ(part->queryULongAttribute("MINORVERS", 0), c.wantMinor);
    EXPECT_EQ(part->queryULongAttribute("STYLES", 0), 77u);
    EXPECT_STREQ(part->queryStringAttribute("PARENTNAME", 0), "Win1");
  }
}

TEST(DrawnPartRecords, ListsLongerThanTheTablesAreReadToTheirEnd) {
  // 18 calendar colours and 5 fonts: the 18th and 5th are read and dropped,
  // so the style words after them are read at the right place.
  std::string fonts = "5";
  for (int i = 0; i < 5; ++i) fonts += " 0 " + std::to_string(10 + i) + " %&F" + std::to_string(i) + "&%";
  const std::string record =
      "CAL2 Win1 54 0 0 0 0 100 100 " + colourPairs(18) + " " + fonts + " 77 5 %&&% 0";
  PartPtr calendar = made("KAPESCalendar");
  ASSERT_NO_THROW(calendar->restore(record.c_str()));
  EXPECT_EQ(calendar->queryULongAttribute("STYLES", 0), 77u);
  EXPECT_EQ(calendar->queryULongAttribute("CALATTRS", 0), 5u);
  const auto& c = static_cast<CalendarPControl*>(calendar.get())->attributes();
  EXPECT_EQ(c.areaColors.color(16), IColor(0, 0, 17));
  EXPECT_EQ(c.areaFonts.faceName(3), "F3");
}

TEST(DrawnPartRecords, EveryRecordCutShortIsRefusedAndLeavesThePartAsItWas) {
  const std::pair<const char*, std::string> records[] = {{"KAPESCalendar", kCalendarRecord},
                                                         {"KAPESGraph", kGraphRecord},
                                                         {"KAPESGraphicPushButton", kButtonRecord2},
                                                         {"KAPESGraphicPushButton", kButtonRecord3}};
  for (const auto& [type, whole] : records) {
    SCOPED_TRACE(whole);
    PartPtr part = made(type);
    part->restore(whole.c_str());
    const std::string name = part->partName();
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
      EXPECT_THROW(part->restore(whole.substr(0, cut).c_str()), PControl::ExBadPersistentData) << "cut at " << cut;
    EXPECT_EQ(part->partName(), name);
  }
}

TEST(CalendarDates, DatesAreBroughtIntoRange) {
  struct Case {
    int day, month, year, wantDay, wantMonth, wantYear;
    bool valid;
  };
  const Case cases[] = {
      {29, 2, 2024, 29, 2, 2024, true},  {10, 13, 2003, 10, 1, 2004, true}, {31, 4, 2004, 30, 4, 2004, true},
      {0, 3, 2004, 29, 2, 2004, true},   {0, 1, 2004, 31, 12, 2003, true},  {5, 0, 2004, 5, 12, 2003, true},
      {10, 24, 2003, 10, 12, 2004, true}, {-3, 5, 2004, -3, 5, 2004, false},
  };
  for (const Case& c : cases) {
    int d = c.day, m = c.month, y = c.year;
    SCOPED_TRACE(std::to_string(c.day) + "." + std::to_string(c.month) + "." + std::to_string(c.year));
    EXPECT_EQ(normalizeDate(d, m, y), c.valid);
    EXPECT_EQ(d, c.wantDay);
    EXPECT_EQ(m, c.wantMonth);
    EXPECT_EQ(y, c.wantYear);
  }
  EXPECT_EQ(formatDate(5, 3, 2001), IString("20010305"));
}

// Live parts on a frame window made through the entries.
class DrawnParts : public ::testing::Test {
protected:
  controlkit::DControl* make(const char* type, const std::string& record, controlkit::DControl* parent) {
    return made_.make(type, record, parent);
  }
  void SetUp() override {
    frame = make("KAPESFrameWindow", testing::kFrameRecord, nullptr);
    folder = fs::temp_directory_path() / ("drawnparts." + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    fs::remove_all(folder);
  }
  std::string picture(const char* name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(0x3366CC);
    const std::string path = (folder / name).string();
    EXPECT_TRUE(image.save(QString::fromStdString(path), "BMP"));
    return path;
  }
  static std::string text(controlkit::DControl& part, const char* name) {
    IString value;
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    EXPECT_EQ(part.queryAttributeValue(name, &type, &value), 0) << name;
    return value.str();
  }
  void settle() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 150) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  std::vector<std::string> eventsOf(const char* partName) const {
    std::vector<std::string> out;
    const std::string prefix = std::string("EVENT ") + partName + " ";
    for (const std::string& e : component.events)
      if (e.rfind(prefix, 0) == 0) out.push_back(e.substr(prefix.size()));
    return out;
  }

  testing::ComponentDouble component;
  testing::MadeParts made_{component};
  controlkit::DControl* frame = nullptr;
  fs::path folder;
};

TEST_F(DrawnParts, CalendarCurrentAndWorkingDates) {
  controlkit::DControl* cal = make("KAPESCalendar", kCalendarRecord, frame);
  ASSERT_TRUE(cal);
  EXPECT_EQ(number(*cal, "BORDER"), 1);
  EXPECT_EQ(number(*cal, "MTHARROWS"), 1);
  EXPECT_EQ(text(*cal, "MTHYRFMT"), "MMMM yyyy");
  EXPECT_EQ(text(*cal, "PARTTYPE"), "KAPESCalendar");

  EXPECT_EQ(setText(*cal, "CURDATE", "20240229"), 0);
  EXPECT_EQ(text(*cal, "CURDATE"), "20240229");
  EXPECT_EQ(number(*cal, "CURMONTH"), 2);
  EXPECT_EQ(setNumber(*cal, "CURDAY", 31), 0);  // past February's end: its last day
  EXPECT_EQ(text(*cal, "CURDATE"), "20240229");

  ASSERT_EQ(setText(*cal, "WORKDATE", "20030610"), 0);
  EXPECT_EQ(setNumber(*cal, "WORKMONTH", 13), 0);
  EXPECT_EQ(text(*cal, "WORKDATE"), "20040110");
  ASSERT_EQ(setText(*cal, "WORKDATE", "20040310"), 0);
  EXPECT_EQ(setNumber(*cal, "WORKDAY", 0), 0);
  EXPECT_EQ(text(*cal, "WORKDATE"), "20040229");

  // Texts, marks and colours of the working date.
  EXPECT_EQ(setText(*cal, "DATETEXT", "Leap"), 0);
  EXPECT_EQ(text(*cal, "DATETEXT"), "Leap");
  EXPECT_EQ(setNumber(*cal, "COLORAREA", 19), 0);
  EXPECT_EQ(setText(*cal, "COLORMIX", "255:0:0"), 0);
  EXPECT_EQ(text(*cal, "COLORMIX"), "255:0:0");
  EXPECT_EQ(setNumber(*cal, "COLORAREA", 20), 0);  // ignored
  EXPECT_EQ(number(*cal, "COLORAREA"), 19);

  // CLEARDATE marks the working date active: an active date keeps its
  // text, a plain one gains an empty record; CLEARDATES drops them all.
  auto& window = static_cast<CalendarDControl*>(cal)->calendar();
  EXPECT_EQ(setNumber(*cal, "CLEARDATE", 1), 0);
  EXPECT_EQ(text(*cal, "DATETEXT"), "Leap");
  ASSERT_EQ(setText(*cal, "WORKDATE", "20040301"), 0);
  controlkit::DateInfo plain;
  plain.date = QDate(2004, 3, 1);
  EXPECT_FALSE(window.getDateInfo(plain));
  EXPECT_EQ(setNumber(*cal, "CLEARDATE", 1), 0);
  ASSERT_TRUE(window.getDateInfo(plain));
  EXPECT_EQ(plain.text.str(), "");
  EXPECT_EQ(setNumber(*cal, "CLEARDATES", 1), 0);
  EXPECT_FALSE(window.getDateInfo(plain));
  ASSERT_EQ(setText(*cal, "WORKDATE", "20040229"), 0);
  EXPECT_EQ(text(*cal, "DATETEXT"), "");

  // Display settings of several bits go through their tables.
  EXPECT_EQ(setNumber(*cal, "WEEKSTART", 1), 0);
  EXPECT_EQ(number(*cal, "WEEKSTART"), 1);
  EXPECT_EQ(setNumber(*cal, "WEEKSTART", 9), 0);  // past the table: kept
  EXPECT_EQ(number(*cal, "WEEKSTART"), 1);
  EXPECT_EQ(number(*cal, "BORDER"), 1);
}

// The font attributes address the control's font areas, each its own (the
// first is the calendar window's).
TEST_F(DrawnParts, CalendarFontAttributesReachTheirArea) {
  controlkit::DControl* cal = make("KAPESCalendar", kCalendarRecord, frame);
  ASSERT_TRUE(cal);
  auto& window = static_cast<CalendarDControl*>(cal)->calendar();
  for (std::int32_t area : {2, 3, 4, 1}) {
    SCOPED_TRACE(area);
    ASSERT_EQ(setNumber(*cal, "FONTAREA", area), 0);
    ASSERT_EQ(setNumber(*cal, "FONTSIZE", 20 + area), 0);
    ASSERT_EQ(setNumber(*cal, "FONTBOLD", area % 2), 0);
    const IFont shown = area == 1 ? window.font() : window.areasFont(static_cast<unsigned long>(area));
    EXPECT_EQ(shown.pointSize(), 20u + static_cast<unsigned>(area));
    EXPECT_EQ(shown.isBold(), area % 2 == 1);
    EXPECT_EQ(number(*cal, "FONTSIZE"), 20 + area);
  }
  ASSERT_EQ(setNumber(*cal, "FONTAREA", 2), 0);
  EXPECT_EQ(number(*cal, "FONTSIZE"), 22);
  EXPECT_EQ(number(*cal, "FONTBOLD"), 0);
}

// The pointer's leaving is routed only once the optional handlers are on.
TEST_F(DrawnParts, TheCalendarAndTheCheckBoxTellThePointerLeavingOnlyWithTheirOptionalHandlers) {
  struct Case {
    const char* type;
    const char* name;
    const char* record;
  } const cases[] = {
      {"KAPESCalendar", "CAL4", "CAL4 Win1 57 0 0 0 0 100 100 0 0 0 0 %&&% 0"},
      {"KAPESCheckBox", "SURE",
       "SURE Win1 58 600 393216 %&&% 150 200 120 20 0 0 0 0 1 1 1 0 1 0 %&&% 1 %&Sure&% 1 %&&% 0 0 9 0 0 0 0 0 0 0 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto* part = dynamic_cast<DControlBase*>(make(c.type, c.record, frame));
    ASSERT_TRUE(part);
    part->enableActions(1);
    part->window()->sendEvent(kMouseExitEvent);
    EXPECT_TRUE(eventsOf(c.name).empty());
    part->attachOptionalHandlers();
    part->window()->sendEvent(kMouseExitEvent);
    EXPECT_EQ(eventsOf(c.name), std::vector<std::string>{"MOUSEEXIT"});
  }
}

// The record's style words reach the calendar's and the graph's window as
// the pair every styled part takes: from major 1 the stored pair (the two
// words before it when both are 0), before major 1 the single word through
// the conversion. The window, made hidden (the words, read signed, never
// hold the visible style), is shown all the same.
TEST_F(DrawnParts, TheChartsTakeTheStylePairOfTheirRecords) {
  struct Case {
    const char* version;
    const char* styles;  // the style words as the record holds them
    std::uint32_t wantStyle, wantExtended;
  };
  const Case cases[] = {
      {"196608", "77 1 131072 5", 0x20000u, 5u},
      {"196608", "77 1 4294967295 5", 0x7FFFFFFFu, 5u},  // read signed, as the rest of the record
      {"196608", "77 1 0 0", 77u, 1u},                          // an empty pair made from the first two words
      {"65536", "0 0 2 3", 2u, 3u},
      {"0", "16", 16u, 0u},  // the single word of the older records
  };
  for (const Case& c : cases) {
    for (const char* type : {"KAPESCalendar", "KAPESGraph"}) {
      const bool calendar = std::string(type) == "KAPESCalendar";
      const std::string record = std::string("ST1 Win1 58 0 ") + c.version + " 0 0 100 100 0 0 " + c.styles +
                                 (calendar ? " 5 %&&% 0" : " 256 %&T&% %&X&% %&Y&% 0");
      SCOPED_TRACE(record);
      controlkit::DControl* part = make(type, record, frame);
      ASSERT_TRUE(part);
      const WindowStylePair pair = calendar ? static_cast<CalendarDControl*>(part)->stylePair()
                                            : static_cast<GraphDControl*>(part)->stylePair();
      EXPECT_EQ(pair.style, c.wantStyle);
      EXPECT_EQ(pair.extendedStyle, c.wantExtended);
      QWidget* widget = part->window()->impl().widget.data();
      ASSERT_TRUE(widget);
      EXPECT_FALSE(widget->isHidden());
    }
  }
}

TEST_F(DrawnParts, AttributeCallsAreCheckedAgainstTheDescriptors) {
  controlkit::DControl* cal = make("KAPESCalendar", kCalendarRecord, frame);
  controlkit::DControl* graph = make("KAPESGraph", kGraphRecord, frame);
  controlkit::DControl* image = make("KAPESImage", "IMG1 Win1 55 0 196608 %&&% 220 200 120 100 0 0 0 0 1 1 1 0 "
                                                   "%&&% 1 %&&% 0 0 0 0 0", frame);
  ASSERT_TRUE(cal && graph && image);
  struct Case {
    controlkit::DControl* part;
    const char* name;
    std::string textValue;
    std::int32_t numberValue;
    VUV_ATTR_TYPE type;
    std::int32_t code;
  };
  const Case cases[] = {
      {cal, "CURDAYNUM", "", 1, controlkit::VUV_ULONG, 38},
      {cal, "CURDATE", "", 1, controlkit::VUV_ULONG, 28},
      {cal, "FOCUS", "", 1, controlkit::VUV_ULONG, 2},
      {graph, "CHARTNUM", "", 1, controlkit::VUV_ULONG, 38},
      {graph, "FOCUS", "", 1, controlkit::VUV_ULONG, 2},
      {image, "MAGNIFY", "", 300, controlkit::VUV_ULONG, 39},
      {image, "BORDER", "", 2, controlkit::VUV_ULONG, 39},
      {image, "FILENAME", "no such picture.png", 0, controlkit::VUV_STRING, 39},
      {image, "ADDLINK", "no bar", 0, controlkit::VUV_STRING, 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IString textValue(c.textValue);
    std::int32_t n = c.numberValue;
    VUV_ATTR_TYPE type = c.type;
    void* value = type == controlkit::VUV_STRING ? static_cast<void*>(&textValue) : static_cast<void*>(&n);
    EXPECT_EQ(c.part->setAttributeValue(c.name, &type, value), c.code);
  }
  // Nothing a refused call named changed.
  EXPECT_EQ(number(*image, "MAGNIFY"), 100);
  EXPECT_EQ(text(*image, "FILENAME"), "");
  IString value;
  VUV_ATTR_TYPE type = controlkit::VUV_STRING;
  EXPECT_EQ(cal->queryAttributeValue("DATETIP", &type, &value), 38);

  // A colour text is read as far as it goes, and a switch is on for any
  // value but 0: neither is refused.
  ASSERT_EQ(setText(*cal, "COLORMIX", "300:0:0"), 0);
  EXPECT_EQ(text(*cal, "COLORMIX"), "44:0:0");
  ASSERT_EQ(setText(*cal, "COLORMIX", "red"), 0);
  EXPECT_EQ(text(*cal, "COLORMIX"), "0:0:0");
  struct Switch {
    controlkit::DControl* part;
    const char* name;
  };
  for (const Switch& s : {Switch{cal, "SHOWRECTS"}, Switch{cal, "SHOWTEXTS"}, Switch{cal, "MTHARROWS"},
                          Switch{cal, "DAYBOXES"}, Switch{cal, "COMBOBOXES"}, Switch{cal, "DATERECT"},
                          Switch{graph, "ADVANCE"}, Switch{graph, "HIGHLIGHT"}, Switch{graph, "HIGHLTPTS"}}) {
    ASSERT_EQ(setNumber(*s.part, s.name, 0), 0) << s.name;
    ASSERT_EQ(setNumber(*s.part, s.name, 2), 0) << s.name;
    EXPECT_NE(number(*s.part, s.name), 0) << s.name;
  }
}

TEST_F(DrawnParts, CalendarMonthAndYearChangesComeOnceActionsRun) {
  controlkit::DControl* cal = make("KAPESCalendar", kCalendarRecord, frame);
  auto& window = static_cast<CalendarDControl*>(cal)->calendar();
  ASSERT_EQ(setText(*cal, "CURDATE", "20031215"), 0);
  settle();
  component.events.clear();
  // The page-down key turns December to January: the month, then the year.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
  QCoreApplication::sendEvent(window.impl().widget.data(), &press);
  settle();
  EXPECT_EQ(eventsOf("CAL1"), (std::vector<std::string>{"MTHCHANGE", "YEARCHANGE"}));
  EXPECT_EQ(text(*cal, "CURDATE"), "20040115");

  // A calendar whose record has no actions fires no change.
  const std::string quiet = "CAL3 Win1 56 0 0 0 0 100 100 0 0 0 0 %&&% 0";
  auto& other = static_cast<CalendarDControl*>(make("KAPESCalendar", quiet, frame))->calendar();
  other.nextMonth();
  settle();
  EXPECT_TRUE(eventsOf("CAL3").empty());
}

TEST_F(DrawnParts, GraphAreasLabelsAndData) {
  controlkit::DControl* graph = make("KAPESGraph", kGraphRecord, frame);
  ASSERT_TRUE(graph);
  auto& chart = static_cast<GraphDControl*>(graph)->graph();
  EXPECT_EQ(chart.colour(2), IColor(255, 0, 0));  // area 2: entry 1 of the record
  EXPECT_EQ(number(*graph, "GRAPHTYPE"), 2);       // bar
  EXPECT_EQ(text(*graph, "TITLE"), "Sales  ");

  // Font-area codes 0 to 4 pick areas 1, 1, 3, 5, 10; 5 is ignored.
  for (const auto& [code, want] : {std::pair{0, 1}, {4, 4}, {2, 2}, {5, 2}}) {
    EXPECT_EQ(setNumber(*graph, "FONTAREA", code), 0);
    EXPECT_EQ(number(*graph, "FONTAREA"), want) << code;
  }
  EXPECT_EQ(setNumber(*graph, "FONTBOLD", 1), 0);
  EXPECT_TRUE(chart.areasFont(3).isBold());
  EXPECT_EQ(setNumber(*graph, "FONTUNDER", 1), 0);
  EXPECT_EQ(number(*graph, "FONTUNDER"), 1);
  EXPECT_EQ(setNumber(*graph, "FONTAREA", 1), 0);
  EXPECT_EQ(number(*graph, "FONTUNDER"), 0);  // another area's flag

  // The colour index comes back in the value; a pure red text reads back
  // as the standard colour nearest to it.
  std::int32_t index = 3;
  VUV_ATTR_TYPE type = controlkit::VUV_LONG;
  ASSERT_EQ(setNumber(*graph, "COLORAREA", 4), 0);
  EXPECT_EQ(graph->setAttributeValue("COLORINDEX", &type, &index), 0);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(number(*graph, "COLORINDEX", controlkit::VUV_LONG), 3);
  EXPECT_EQ(setText(*graph, "COLORMIX", "255:0:0"), 0);
  EXPECT_EQ(number(*graph, "COLORINDEX", controlkit::VUV_LONG), 3);
  // An index past the table is taken; the value gives back the one shown.
  index = 21;
  EXPECT_EQ(graph->setAttributeValue("COLORINDEX", &type, &index), 0);
  EXPECT_EQ(index, 5);
  EXPECT_EQ(number(*graph, "COLORINDEX", controlkit::VUV_LONG), 5);

  // Axis labels lose their trailing blanks, the title keeps them. The
  // labels read back are the chart's own.
  EXPECT_EQ(text(*graph, "XAXISLABEL"), "Month");
  EXPECT_EQ(text(*graph, "YAXISLABEL"), "Units");
  EXPECT_EQ(setText(*graph, "XAXISLABEL", "Week   "), 0);
  EXPECT_EQ(text(*graph, "XAXISLABEL"), "Week");
  EXPECT_EQ(chart.xAxisLabel(), IString("Week"));
  chart.setyAxisLabel("Pieces");
  EXPECT_EQ(text(*graph, "YAXISLABEL"), "Pieces");
  EXPECT_EQ(setText(*graph, "TITLE", "Week   "), 0);
  EXPECT_EQ(text(*graph, "TITLE"), "Week   ");

  // A new graph of two points, built and read back through the current datum.
  EXPECT_EQ(setNumber(*graph, "NEWGRAPH", 0), 0);
  for (const auto& [item, value] : {std::pair{1, 40}, {2, 75}}) {
    EXPECT_EQ(setNumber(*graph, "DATUMINDEX", item, controlkit::VUV_LONG), 0);
    EXPECT_EQ(setNumber(*graph, "DATUMGROUP", 1, controlkit::VUV_LONG), 0);
    EXPECT_EQ(setNumber(*graph, "DATUMVALUE", value, controlkit::VUV_LONG), 0);
    EXPECT_EQ(setText(*graph, "DATUMLABEL", "P" + std::to_string(item) + "  "), 0);
  }
  EXPECT_EQ(setNumber(*graph, "BUILDGRAPH", 0), 0);
  EXPECT_EQ(chart.shownData().size(), 2u);
  EXPECT_EQ(number(*graph, "DATUMVALUE", controlkit::VUV_LONG), 75);
  EXPECT_EQ(text(*graph, "DATUMLABEL"), "P2");

  // Label placement, fill style and group label are the chart's, of the
  // current datum and its group, both ways.
  EXPECT_EQ(setNumber(*graph, "FILLSTYLE", 4), 0);
  EXPECT_EQ(setNumber(*graph, "LABELPLACE", 2), 0);
  EXPECT_EQ(setText(*graph, "GROUPLABEL", "North  "), 0);
  EXPECT_EQ(chart.datumFillStyle(), 4u);
  EXPECT_EQ(chart.datumLabelPlacement(), 2u);
  EXPECT_EQ(text(*graph, "GROUPLABEL"), "North");
  chart.setdatumFillStyle(6);
  chart.setdatumLabelPlacement(3);
  chart.setgroupLabel("South", chart.currentDatum().group);
  EXPECT_EQ(number(*graph, "FILLSTYLE"), 6);
  EXPECT_EQ(number(*graph, "LABELPLACE"), 3);
  EXPECT_EQ(text(*graph, "GROUPLABEL"), "South");
  EXPECT_EQ(setNumber(*graph, "HIGHLTPTS", 1), 0);
  EXPECT_EQ(number(*graph, "HIGHLTPTS"), static_cast<std::int32_t>(chart.ishighLightPoints()));
  // The divisor is the chart's: its y axis takes that many tick intervals.
  EXPECT_EQ(number(*graph, "YDIVISOR"), 1);
  EXPECT_EQ(setNumber(*graph, "YDIVISOR", 5), 0);
  EXPECT_EQ(chart.yTickDivisions(), 5u);
  EXPECT_EQ(number(*graph, "YDIVISOR"), 5);
  // FOCUS is not the graph's.
  EXPECT_EQ(setNumber(*graph, "FOCUS", 1), 2);
}

// A shown highlight stays through a change of graph type only where the
// new type draws its kind: the bar's frame on a bar chart, the slice's rim
// on a pie chart. Otherwise HIGHLIGHT reads 0 and no highlight is drawn.
TEST_F(DrawnParts, AGraphTypeChangeKeepsTheHighlightOnlyWhereTheNewTypeDrawsIt) {
  controlkit::DControl* graph = make("KAPESGraph", kGraphRecord, frame);
  ASSERT_TRUE(graph);
  ASSERT_EQ(setNumber(*graph, "COLORAREA", 2), 0);
  ASSERT_EQ(setText(*graph, "COLORMIX", "255:255:255"), 0);
  ASSERT_EQ(setNumber(*graph, "COLORAREA", 6), 0);
  ASSERT_EQ(setText(*graph, "COLORMIX", "10:200:30"), 0);
  ASSERT_EQ(setNumber(*graph, "NEWGRAPH", 0), 0);
  ASSERT_EQ(setNumber(*graph, "DATUMGROUP", 1, controlkit::VUV_LONG), 0);
  for (const auto& [item, value] : {std::pair{1, 40}, {2, 75}, {3, 20}}) {
    ASSERT_EQ(setNumber(*graph, "DATUMINDEX", item, controlkit::VUV_LONG), 0);
    ASSERT_EQ(setNumber(*graph, "DATUMVALUE", value, controlkit::VUV_LONG), 0);
  }
  ASSERT_EQ(setNumber(*graph, "BUILDGRAPH", 0), 0);
  ASSERT_EQ(setNumber(*graph, "DATUMINDEX", 2, controlkit::VUV_LONG), 0);
  QWidget* face = graph->window()->impl().widget.data();
  const auto highlightPixels = [&] {
    const QImage shot = face->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) n += shot.pixel(x, y) == qRgb(10, 200, 30);
    return n;
  };
  // Graph type codes: 1 line, 2 bar, 3 bar and line, 4 pie.
  struct Case {
    std::int32_t from, to;
    bool kept;
  };
  const Case cases[] = {
      {2, 1, false}, {2, 3, true}, {2, 4, false}, {4, 2, false}, {1, 2, true}, {3, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.from << " to " << c.to);
    ASSERT_EQ(setNumber(*graph, "GRAPHTYPE", c.from), 0);
    ASSERT_EQ(setNumber(*graph, "HIGHLIGHT", 1), 0);
    ASSERT_EQ(number(*graph, "HIGHLIGHT"), 1);
    if (c.from != 1) {
      EXPECT_GT(highlightPixels(), 0);  // a line chart has no bar to frame
    }
    ASSERT_EQ(setNumber(*graph, "GRAPHTYPE", c.to), 0);
    EXPECT_EQ(number(*graph, "HIGHLIGHT"), c.kept ? 1 : 0);
    EXPECT_EQ(highlightPixels() > 0, c.kept);
    ASSERT_EQ(setNumber(*graph, "HIGHLIGHT", 0), 0);
    EXPECT_EQ(highlightPixels(), 0);
  }
}

// The graphic push button's picture-sized style (one bit lower in records
// before major version 3) sizes the button to its picture and its edge;
// the image and the media panel are made hidden whatever their styles say.
TEST_F(DrawnParts, TheGraphicButtonsPictureSizedStyleFitsItToItsPicture) {
  const std::string file = picture("sized.bmp", 48, 24);
  struct Case {
    const char* version;
    const char* styles;
    bool sized;
  };
  const Case cases[] = {{"131072", "0 4096 0 0", true},
                        {"196608 %&&%", "0 0 0 65536", true},
                        {"196608 %&&%", "0 0 0 4096", false},
                        {"131072", "0 0 0 0", false}};
  int id = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " / " + c.styles);
    const std::string record = "GBS Win1 " + std::to_string(++id) + " 0 " + c.version + " 10 60 40 40 " + c.styles +
                               " 1 1 %&&% 1 0 0 %&" + file + "&% 0 0";
    auto* button = dynamic_cast<GraphicPushButtonDControl*>(make("KAPESGraphicPushButton", record, frame));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->button().isAutoSize(), c.sized);
    const ISize size = button->window()->size();
    EXPECT_EQ(size.width(), c.sized ? 48 + 2 * controlkit::AGraphicPushButton::edge : 40);
    EXPECT_EQ(size.height(), c.sized ? 24 + 2 * controlkit::AGraphicPushButton::edge : 40);
    EXPECT_EQ(number(*button, "AUTOSIZE"), c.sized ? 1 : 0);
  }
}

// The graphic push button's help switch is its window's: from the record
// and from HELPENABLE, read back from the window. SIZETOPIC reads back as
// last set.
TEST_F(DrawnParts, TheGraphicButtonsHelpSwitchAndPictureSizingAreItsWindows) {
  const std::string file = picture("help.bmp", 48, 24);
  int id = 70;
  for (const int help : {0, 1}) {
    SCOPED_TRACE(help);
    const std::string record = "GBH Win1 " + std::to_string(++id) + " 0 196608 %&&% 10 60 40 40 0 0 0 0 1 1 %&&% 1 0 " +
                               std::to_string(help) + " %&" + file + "&% 0 0";
    auto* button = dynamic_cast<GraphicPushButtonDControl*>(make("KAPESGraphicPushButton", record, frame));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->button().isHelpButton(), help == 1);
    EXPECT_EQ(number(*button, "HELPENABLE"), help);
    ASSERT_EQ(setNumber(*button, "HELPENABLE", 1 - help), 0);
    EXPECT_EQ(button->button().isHelpButton(), help == 0);
    EXPECT_EQ(number(*button, "HELPENABLE"), 1 - help);

    EXPECT_EQ(number(*button, "SIZETOPIC"), 0);
    for (const std::int32_t flag : {5, 0, 1}) {
      ASSERT_EQ(setNumber(*button, "SIZETOPIC", flag), 0);
      EXPECT_EQ(number(*button, "SIZETOPIC"), flag);
    }
  }
}

TEST_F(DrawnParts, PicturesLoadOfferTheirFileAndTakeOneFromALink) {
  const std::string first = picture("first.bmp", 32, 32);
  const std::string second = picture("second.bmp", 48, 24);
  controlkit::DControl* image = make("KAPESImage", "IMG1 Win1 55 0 196608 %&&% 220 200 120 100 0 0 0 0 1 1 1 0 "
                                                   "%&&% 1 %&" + first + "&% 0 0 0 0 1 CLICK 0 IMGCLICK -1", frame);
  controlkit::DControl* button =
      make("KAPESGraphicPushButton",
           "GB1 Win1 52 0 196608 %&&% 10 60 40 40 0 0 0 0 1 1 %&Win1|IMG1&% 1 0 0 %&" + second + "&% 0 0", frame);
  ASSERT_TRUE(image && button);
  // The button links to the image: its picture reached the image as it was made.
  EXPECT_EQ(text(*image, "FILENAME"), second);
  EXPECT_EQ(text(*button, "FILENAME"), second);

  IString offered;
  VUV_ATTR_TYPE type = controlkit::VUV_STRING;
  EXPECT_EQ(button->queryLinkAttributeValue("STRING", &type, &offered), 1);
  EXPECT_EQ(offered.str(), second);
  type = controlkit::VUV_LONG;
  std::int32_t n = 7;
  EXPECT_EQ(image->queryLinkAttributeValue("VALUE", &type, &n), 0);  // the image offers no number
  EXPECT_EQ(n, 7);

  // The button is linked to the image: a new picture on the button reaches it.
  const std::string third = picture("third.bmp", 16, 16);
  EXPECT_EQ(setText(*button, "FILENAME", third), 0);
  settle();
  EXPECT_EQ(text(*image, "FILENAME"), third);

  // A picture loaded into a window on the screen shows.
  frame->window()->show();
  EXPECT_EQ(setText(*image, "FILENAME", first), 0);
  ASSERT_TRUE(static_cast<ImageDControl*>(image)->image().bitmapControl());
  EXPECT_TRUE(static_cast<ImageDControl*>(image)->image().bitmapControl()->isVisible());
  EXPECT_TRUE(static_cast<ImageDControl*>(image)->image().viewPort()->isVisible());

  // A load that fails answers 39 and keeps the picture shown.
  EXPECT_EQ(setText(*button, "FILENAME", (folder / "missing.bmp").string()), 39);
  EXPECT_EQ(text(*button, "FILENAME"), third);
  EXPECT_EQ(setText(*image, "FILENAME", (folder / "missing.bmp").string()), 39);
  EXPECT_EQ(text(*image, "FILENAME"), first);
  ASSERT_TRUE(static_cast<ImageDControl*>(image)->image().bitmapControl());
  EXPECT_EQ(static_cast<ImageDControl*>(image)->image().pictureSize(), ISize(32, 32));

  // A click on the new picture's inner window still counts as a click on the part.
  auto* live = static_cast<ImageDControl*>(image);
  IWindow* inner = live->image().bitmapControl();
  ASSERT_TRUE(inner);
  component.events.clear();
  inner->sendEvent(IMessageId::button1Down, IEventData(0ul), IEventData(0ul));
  inner->sendEvent(IMessageId::button1Up, IEventData(0ul), IEventData(0ul));
  EXPECT_NE(std::find(component.events.begin(), component.events.end(), "EVENT IMG1 CLICK"), component.events.end());
}

TEST(WindowPrinting, PicturesAreStretchedOrScaledByAWholeFactor) {
  EXPECT_EQ(printDestination(ISize(1000, 800), ISize(100, 50), true), IRectangle(IPoint(5, 5), ISize(900, 450)));
  EXPECT_EQ(printDestination(ISize(1000, 800), ISize(100, 50), false), IRectangle(IPoint(0, 0), ISize(1000, 800)));
  EXPECT_EQ(printDestination(ISize(100, 80), ISize(200, 50), true), IRectangle(IPoint(5, 5), ISize(0, 0)));
}

// Answers the print dialog once it shows: the copies asked for and Print,
// or Cancel; `owner` gets the window the dialog showed over.
void answerPrintDialog(int copies, bool print, QWidget** owner) {
  QTimer::singleShot(50, [=] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return answerPrintDialog(copies, print, owner);
    if (owner) *owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (auto* spin = dialog->findChild<QSpinBox*>(IPrintDialog::kCopies)) spin->setValue(copies);
    if (print) static_cast<QDialog*>(dialog)->accept();
    else static_cast<QDialog*>(dialog)->reject();
  });
}

TEST_F(DrawnParts, ImagePrintsThroughThePrintDialogAndLeavesTheClipboardAlone) {
  controlkit::DControl* image = make("KAPESImage", "IMG1 Win1 55 0 196608 %&&% 220 200 120 100 0 0 0 0 1 1 1 0 "
                                                   "%&&% 1 %&" + picture("p.bmp", 60, 40) + "&% 0 0 0 0 0", frame);
  frame->window()->show();
  QGuiApplication::clipboard()->setText("kept by the user");
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  int job = 0;
  EXPECT_EQ(printFileFor(folder.string(), "../a b", &job), (folder / "a_b.pdf").string());
  QWidget* owner = nullptr;
  answerPrintDialog(1, false, &owner);  // cancelled: nothing is written
  EXPECT_EQ(setText(*image, "PRINT", "Logo"), 0);
  EXPECT_EQ(owner, frame->window()->impl().widget.data());
  EXPECT_FALSE(fs::exists(folder / "Logo.pdf"));
  answerPrintDialog(1, true, nullptr);
  EXPECT_EQ(setText(*image, "PRINTSCALE", "Logo"), 0);
  answerPrintDialog(2, true, nullptr);
  EXPECT_EQ(setText(*image, "PRINT", "Logo"), 0);  // the first print stays
  fs::current_path(before);
  // Each print is its own document showing the part's blue picture at the
  // top left of its page, each at its own size, nothing below it; the
  // second has a page for each of its two copies.
  const struct {
    const char* file;
    const char* pages;
    testsupport::Look picture, below;
  } prints[] = {{"Logo.pdf", "/Count 1", {15, 15, 160, 100, testsupport::Look::blue},
                 {0, 160, 390, 400, testsupport::Look::noBlue}},
                {"Logo-2.pdf", "/Count 2", {15, 25, 300, 180, testsupport::Look::blue},
                 {0, 290, 390, 270, testsupport::Look::noBlue}}};
  for (const auto& p : prints) {
    SCOPED_TRACE(p.file);
    EXPECT_NE(testsupport::readFile(folder / p.file).find(p.pages), std::string::npos);
    ASSERT_TRUE(testsupport::renderFirstPage(folder / p.file, folder / "page"));
    testsupport::expectLooks(folder / "page.png", {p.picture, p.below});
  }
  EXPECT_FALSE(fs::exists(folder / "Logo-3.pdf"));
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "kept by the user");
}

// The colour helpers: the nearest standard colour by the sum of component
// differences (the first of equals wins), and the "r:g:b" text read word by
// word with colons and blanks alike, each word up to its first non-digit.
TEST(ColourHelpers, NearestIndexAndTextFormsFollowTheTable) {
  const struct {
    int r, g, b;
    unsigned long index;
  } nearest[] = {
      {128, 128, 128, 8}, {192, 192, 192, 15}, {160, 160, 160, 8}, {40, 192, 192, 15},
      {255, 255, 255, 0}, {0, 0, 0, 1},        {250, 10, 5, 3},    {0, 100, 0, 12},
  };
  for (const auto& c : nearest)
    EXPECT_EQ(nearestColorIndex(IColor(c.r, c.g, c.b)), c.index) << c.r << "," << c.g << "," << c.b;
  for (unsigned long i = 0; i < 16; ++i) EXPECT_EQ(nearestColorIndex(colorFromIndex(i)), i);

  const struct {
    const char* text;
    int r, g, b;
  } parsed[] = {
      {"255:0:0", 255, 0, 0}, {"300:0:0", 44, 0, 0},    {"255", 255, 0, 0},      {"0 128 0", 0, 128, 0},
      {"12abc:3:4", 12, 3, 4}, {"  7 : 8:9 ", 7, 8, 9}, {"", 0, 0, 0},           {"x:1:2", 0, 1, 2},
  };
  for (const auto& c : parsed) {
    IString text(c.text);
    IColor color(1, 2, 3);
    EXPECT_EQ(parseRGBString(text, color), 1);
    // The caller's text keeps its colons as blanks.
    std::string blanks = c.text;
    std::replace(blanks.begin(), blanks.end(), ':', ' ');
    EXPECT_EQ(std::string(text), blanks);
    EXPECT_EQ(color.redMix(), c.r) << c.text;
    EXPECT_EQ(color.greenMix(), c.g) << c.text;
    EXPECT_EQ(color.blueMix(), c.b) << c.text;
  }
  IString text("old");
  formatRGBString(IColor(0, 0, 128), text);
  EXPECT_EQ(std::string(text), "0:0:128");
}

}  // namespace
}  // namespace partrun
