// The notebook and its pages through the library's entries with a double
// of the run-time side: pages added in order with their tabs, a part placed
// on a page showing as the page, PAGENUMBER turning once the loop runs,
// SELPENDING keeping the notebook, disabled and hidden pages.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "runtime/partrun/composite/notebookpart.h"
#include "runtime/partrun/partlibrary.h"
#include "runtime/partrun/persistent/menutypes.h"
#include "runtime/partrun/tests/partattributes.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

using testing::ComponentDouble;
using testing::number;
using testing::PartDouble;
using testing::setNumber;
using testing::setText;

const char* const kNotebookRecord =
    "BOOK Win1 2 0 393216 10 290 380 260 0 0 0 0 1 1 1 0 1 0 1 %&&% 0 0 9 0 0 0 0 0 0";
// Each page: a major tab, SELPENDING and PAGESELECT linked.
std::string pageRecord(const char* name, int id, const char* tab) {
  return std::string(name) + " BOOK " + std::to_string(id) + " 0 393216 0 0 380 200 %&" + tab +
         "&% %&&% 64 2 SELPENDING 0 LEAVING -1 PAGESELECT 0 TURNED -1";
}

class NotebookPart : public ::testing::Test {
protected:
  controlkit::DControl* make(const char* type, const std::string& record, controlkit::DControl* parent) {
    return made_.make(type, record, parent);
  }
  void SetUp() override {
    frame = make("KAPESFrameWindow", testing::kFrameRecord, nullptr);
    book = dynamic_cast<NotebookDControl*>(make("KAPESNotebook", kNotebookRecord, frame));
    ASSERT_TRUE(book);
    const char* tabs[] = {"Name", "Address", "Notes"};
    for (int i = 0; i < 3; ++i) {
      const std::string name = "PAGE" + std::to_string(i + 1);
      pages.push_back(dynamic_cast<NotebookPageDControl*>(
          make("KAPESNotebookPage", pageRecord(name.c_str(), 3 + i, tabs[i]), book)));
      ASSERT_TRUE(pages.back());
    }
    field = make("KAPESEntryField", testing::kFieldRecord, pages[1]);
    component.events.clear();
  }
  void TearDown() override {
  }
  void runLoop() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  std::vector<std::string> tabs() {
    std::vector<std::string> out;
    for (unsigned long i = 0; i < book->notebook().totalPages(); ++i) out.push_back(book->notebook().tabText(i).str());
    return out;
  }

  ComponentDouble component;
  testing::MadeParts made_{component};
  controlkit::DControl* frame = nullptr;
  controlkit::DControl* field = nullptr;
  NotebookDControl* book = nullptr;
  std::vector<NotebookPageDControl*> pages;
};

// The record's window style: its tab stop, and the style that keeps every
// tab in sight, switched on once the notebook is made.
TEST_F(NotebookPart, TheRecordsStyleGivesTheTabStopAndAllTabsShown) {
  struct Case {
    std::uint32_t style;
    bool tabStop;
    bool allTabs;
  };
  const Case cases[] = {{0x20000 | 0x1000, true, true}, {0x20000, true, false}, {0x1000, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    std::string record = kNotebookRecord;
    record.replace(0, 4, "STYLED");
    // The window style is the third of the four style words.
    record.replace(record.find(" 380 260 0 0 0 0 "), 17, " 380 260 0 0 " + std::to_string(c.style) + " 0 ");
    auto* made = dynamic_cast<NotebookDControl*>(make("KAPESNotebook", record, frame));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->notebook().isTabStop(), c.tabStop);
    EXPECT_EQ(made->notebook().areAllTabsShown(), c.allTabs);
  }
  EXPECT_FALSE(book->notebook().areAllTabsShown());
}

// A page's attribute bits give it a major or a minor tab, or none; only a
// page with a tab takes the record's tab text.
TEST_F(NotebookPart, APagesBitsGiveItItsTabOrNone) {
  struct Case {
    const char* name;
    int bits;
    bool tab;
  };
  const Case cases[] = {{"MAJOR", 0x40, true}, {"MINOR", 0x80, true}, {"STATUS", 0x01, false}, {"BARE", 0, false}};
  int id = 20;
  for (const Case& c : cases) {
    std::string record = pageRecord(c.name, id++, "Tab");
    record.replace(record.find(" 64 "), 4, " " + std::to_string(c.bits) + " ");
    ASSERT_TRUE(make("KAPESNotebookPage", record, book)) << c.name;
    const unsigned long index = book->notebook().totalPages() - 1;
    EXPECT_EQ(book->notebook().hasTab(index), c.tab) << c.name;
    EXPECT_EQ(book->notebook().tabText(index).str(), c.tab ? "resolved Tab" : "") << c.name;
  }
  EXPECT_TRUE(book->notebook().hasTab(0));
}

// A page hidden and shown again keeps its own settings: a page made
// without a tab comes back without one, a tabbed page with its text.
TEST_F(NotebookPart, AHiddenPageComesBackWithItsOwnTabOrNone) {
  struct Case {
    const char* name;
    int bits;
    bool tab;
    const char* text;
  };
  const Case cases[] = {{"MAJOR", 0x40, true, "resolved Tab"},
                        {"MINOR", 0x80, true, "resolved Tab"},
                        {"STATUS", 0x01, false, ""},
                        {"BARE", 0, false, ""}};
  int id = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string record = pageRecord(c.name, id++, "Tab");
    record.replace(record.find(" 64 "), 4, " " + std::to_string(c.bits) + " ");
    auto* page = dynamic_cast<NotebookPageDControl*>(make("KAPESNotebookPage", record, book));
    ASSERT_TRUE(page);
    ASSERT_EQ(setNumber(*page, "VISIBLE", 0), 0);
    ASSERT_EQ(setNumber(*page, "VISIBLE", 1), 0);
    const long index = book->indexOf(page);
    ASSERT_GE(index, 0);
    EXPECT_EQ(book->notebook().hasTab(static_cast<unsigned long>(index)), c.tab);
    EXPECT_EQ(book->notebook().tabText(static_cast<unsigned long>(index)).str(), c.text);
  }
}

// TABLABEL answers the text as the component resolved it; only the tab
// shows "~" as the mnemonic mark, also for a text set while hidden.
TEST_F(NotebookPart, TabLabelAnswersTheResolvedText) {
  ASSERT_EQ(setText(*pages[1], "TABLABEL", "~Where"), 0);
  EXPECT_EQ(testing::textOf(*pages[1], "TABLABEL"), "resolved ~Where");
  EXPECT_EQ(book->notebook().tabText(1).str(), "resolved &Where");
  ASSERT_EQ(setNumber(*pages[1], "VISIBLE", 0), 0);
  ASSERT_EQ(setText(*pages[1], "TABLABEL", "~Place"), 0);
  ASSERT_EQ(setNumber(*pages[1], "VISIBLE", 1), 0);
  EXPECT_EQ(testing::textOf(*pages[1], "TABLABEL"), "resolved ~Place");
  EXPECT_EQ(book->notebook().tabText(1).str(), "resolved &Place");
}

// The page events' PAGE is unsigned: the 1-based position of the page.
TEST_F(NotebookPart, PageEventsGiveTheirPageUnsigned) {
  // Kept by the hook, which outlives the test's body.
  auto seen = std::make_shared<std::vector<std::string>>();
  component.whileRouted = [seen](controlkit::DEvent& event) {
    std::uint32_t page = 0;
    const bool answered = event.queryAttributeValue("PAGE", controlkit::VUV_ULONG, &page) != 0;
    seen->push_back(std::string(event.queryEventName()) + " " + std::to_string(page) +
                   (event.queryAttributeType("PAGE") == controlkit::VUV_ULONG && answered ? " ULONG" : " other"));
  };
  ASSERT_EQ(setNumber(*pages[2], "ONTOP", 1), 0);
  EXPECT_EQ(*seen, (std::vector<std::string>{"SELPENDING 1 ULONG", "PAGESELECT 3 ULONG"}));
}

// A part placed on a page is as wide as the page, and as high as the
// page's height or, without one, the page; the notebook keeps that size
// once shown.
TEST_F(NotebookPart, APartOnAPageTakesThePagesWidthAndItsHeight) {
  std::string record = pageRecord("FREE", 30, "Free");
  record.replace(record.find(" 380 200 "), 9, " 380 0 ");
  auto* free = make("KAPESNotebookPage", record, book);
  ASSERT_TRUE(free);
  auto* other = make("KAPESEntryField", std::string(testing::kFieldRecord).replace(0, 4, "Other"), free);
  ASSERT_TRUE(other);
  const ISize page = book->notebook().pageSize();
  ASSERT_GT(page.height(), 200);
  struct Case {
    controlkit::DControl* part;
    long height;
  };
  const Case cases[] = {{field, 200}, {other, page.height()}};
  auto check = [&](const char* when) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(when) + " " + std::to_string(c.height));
      EXPECT_EQ(c.part->window()->size().width(), page.width());
      EXPECT_EQ(c.part->window()->size().height(), c.height);
    }
  };
  check("placed");
  frame->window()->impl().widget->window()->show();
  for (controlkit::DControl* on : {static_cast<controlkit::DControl*>(pages[1]), free}) {
    ASSERT_EQ(setNumber(*on, "ONTOP", 1), 0);
    runLoop();
  }
  check("shown");
}

TEST_F(NotebookPart, PagesComeInOrderAndAPartOnAPageIsThePage) {
  EXPECT_EQ(number(*book, "COUNT"), 3);
  // Tab texts go through the component (the double marks them "resolved").
  EXPECT_EQ(tabs(), (std::vector<std::string>{"resolved Name", "resolved Address", "resolved Notes"}));
  EXPECT_EQ(book->firstPage(), pages[0]);
  EXPECT_EQ(pages[2]->pageIndex(), 2u);
  EXPECT_EQ(book->notebook().pageWindow(1), field->window());
  EXPECT_EQ(number(*book, "PAGENUMBER"), 1);
  EXPECT_TRUE(component.events.empty());  // the placing fired nothing
}

TEST_F(NotebookPart, PageNumberTurnsOnceTheSettingHasReturned) {
  ASSERT_EQ(setNumber(*book, "PAGENUMBER", 3), 0);
  EXPECT_EQ(number(*book, "PAGENUMBER"), 1);  // not yet
  runLoop();
  EXPECT_EQ(number(*book, "PAGENUMBER"), 3);
  EXPECT_EQ(component.events, (std::vector<std::string>{"EVENT PAGE1 SELPENDING", "EVENT PAGE3 PAGESELECT"}));
  EXPECT_EQ(setNumber(*book, "PAGENUMBER", 4), 39);
  EXPECT_EQ(setNumber(*book, "PAGENUMBER", 0), 39);
  EXPECT_EQ(number(*pages[2], "ONTOP"), 1);
}

// The control turns at the user's click, but the page left is on top
// again while its SELPENDING runs; let go, the notebook comes to the page
// turned to, which PAGESELECT reads.
TEST_F(NotebookPart, SelPendingSeesTheTurnStillPending) {
  auto seen = std::make_shared<std::vector<std::string>>();
  component.whileRouted = [this, seen](controlkit::DEvent& event) {
    seen->push_back(std::string(event.queryEventName()) + " " + std::to_string(number(*book, "PAGENUMBER")) + " " +
                    std::to_string(number(*pages[0], "ONTOP")));
  };
  for (std::int32_t handled : {1, 0}) {
    SCOPED_TRACE(handled);
    seen->clear();
    component.handles = handled;
    book->notebook().turnToPage(2);
    const std::vector<std::string> expected =
        handled ? std::vector<std::string>{"SELPENDING 1 1"} : std::vector<std::string>{"SELPENDING 1 1", "PAGESELECT 3 0"};
    EXPECT_EQ(*seen, expected);
    EXPECT_EQ(number(*book, "PAGENUMBER"), handled ? 1 : 3);
  }
  component.whileRouted = nullptr;  // the pages go before the component
}

TEST_F(NotebookPart, AHandledSelPendingKeepsTheNotebookOnItsPage) {
  component.handles = 1;
  ASSERT_EQ(setNumber(*pages[1], "ONTOP", 0), 0);
  EXPECT_EQ(number(*book, "PAGENUMBER"), 1);
  EXPECT_EQ(component.events, std::vector<std::string>{"EVENT PAGE1 SELPENDING"});
}

TEST_F(NotebookPart, DisabledPagesCannotBeReachedAndHiddenOnesComeBackInPlace) {
  ASSERT_EQ(setNumber(*pages[1], "ENABLED", 0), 0);
  ASSERT_EQ(setNumber(*pages[1], "ONTOP", 1), 0);
  EXPECT_EQ(number(*book, "PAGENUMBER"), 1);
  // Reached through PAGENUMBER: turned back, and neither page fires.
  ASSERT_EQ(setNumber(*book, "PAGENUMBER", 2), 0);
  runLoop();
  EXPECT_EQ(number(*book, "PAGENUMBER"), 1);
  for (const std::string& e : component.events) EXPECT_EQ(e.find("PAGESELECT"), std::string::npos) << e;
  ASSERT_EQ(setNumber(*pages[1], "ENABLED", 1), 0);

  ASSERT_EQ(setText(*pages[1], "TABLABEL", "Where"), 0);
  ASSERT_EQ(setNumber(*pages[1], "VISIBLE", 0), 0);
  EXPECT_EQ(tabs(), (std::vector<std::string>{"resolved Name", "resolved Notes"}));
  EXPECT_EQ(number(*pages[1], "ONTOP"), 0);
  ASSERT_EQ(setNumber(*pages[1], "VISIBLE", 1), 0);
  EXPECT_EQ(tabs(), (std::vector<std::string>{"resolved Name", "resolved Where", "resolved Notes"}));
  EXPECT_EQ(book->notebook().pageWindow(1), field->window());
}

// Turning back from a disabled page is no page change of the user's: the
// disabled page's SELPENDING, handled by the program, neither fires nor
// keeps the notebook there.
TEST_F(NotebookPart, TheTurnBackFromADisabledPageAsksNothingAndCannotBeRefused) {
  component.whileRouted = [&](controlkit::DEvent& event) {
    component.handles = std::string(event.queryObjectName()) == "PAGE3" ? 1 : 0;
  };
  ASSERT_EQ(setNumber(*pages[2], "ENABLED", 0), 0);
  ASSERT_EQ(setNumber(*book, "PAGENUMBER", 3), 0);
  runLoop();
  EXPECT_EQ(number(*book, "PAGENUMBER"), 1);
  EXPECT_EQ(number(*pages[0], "ONTOP"), 1);
  EXPECT_EQ(component.events, std::vector<std::string>{"EVENT PAGE1 SELPENDING"});
  // The page returned to fires again when it is next turned to.
  component.events.clear();
  ASSERT_EQ(setNumber(*book, "PAGENUMBER", 2), 0);
  runLoop();
  ASSERT_EQ(setNumber(*book, "PAGENUMBER", 1), 0);
  runLoop();
  EXPECT_EQ(component.events, (std::vector<std::string>{"EVENT PAGE1 SELPENDING", "EVENT PAGE2 PAGESELECT",
                                                        "EVENT PAGE2 SELPENDING", "EVENT PAGE1 PAGESELECT"}));
}

// A tab's picture: a file that gives none leaves the tab as it was; a
// hidden page brings its picture back; an empty name takes it away.
TEST_F(NotebookPart, ATabShowsThePictureOfItsFileAndKeepsItWhileHidden) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(Qt::red);
  const QString bitmap = dir.filePath("tab.bmp");
  ASSERT_TRUE(image.save(bitmap, "BMP"));
  QFile text(dir.filePath("notes.txt"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("no picture");
  text.close();
  INotebook& tabs = book->notebook();

  EXPECT_EQ(setText(*pages[1], "TABIMAGE", text.fileName().toStdString()), 0);
  EXPECT_EQ(setText(*pages[1], "TABIMAGE", dir.filePath("missing.bmp").toStdString()), 0);
  EXPECT_FALSE(tabs.hasTabImage(1));
  ASSERT_EQ(setText(*pages[1], "TABIMAGE", bitmap.toStdString()), 0);
  EXPECT_TRUE(tabs.hasTabImage(1));
  EXPECT_EQ(setText(*pages[1], "TABIMAGE", text.fileName().toStdString()), 0);
  EXPECT_TRUE(tabs.hasTabImage(1));

  ASSERT_EQ(setNumber(*pages[1], "VISIBLE", 0), 0);
  EXPECT_FALSE(tabs.hasTabImage(1));  // the third page's tab
  ASSERT_EQ(setNumber(*pages[1], "VISIBLE", 1), 0);
  EXPECT_TRUE(tabs.hasTabImage(1));
  EXPECT_FALSE(tabs.hasTabImage(0));
  EXPECT_FALSE(tabs.hasTabImage(2));

  ASSERT_EQ(setText(*pages[1], "TABIMAGE", ""), 0);
  EXPECT_FALSE(tabs.hasTabImage(1));
}

TEST(NotebookPageRecord, OlderRecordsHaveNoHeightAndNoQueryAnswersTheTab) {
  struct Case {
    const char* record;
    std::int32_t height;
    const char* tab;
  };
  const Case cases[] = {{"P BOOK 3 0 65536 %&One&% %&&% 64 0", 0, "One"},
                        {"P BOOK 3 0 131072 10 20 300 400 %&&% %&&% 0 0", 400, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    PControl* part = nullptr;
    ASSERT_EQ(createPersistentControl("KAPESNotebookPage", &part), 0);
    part->restore(c.record);
    const NotebookPageAttributes& a = static_cast<NotebookPagePControl*>(part)->attributes();
    EXPECT_EQ(a.pageHeight, c.height);
    EXPECT_EQ(a.tabLabel, c.tab);
    EXPECT_THROW(part->queryStringAttribute("TABLABEL", 0), PControl::ExUnknownAttribute);
    EXPECT_THROW(part->queryLongAttribute("HEIGHT", 0), PControl::ExUnknownAttribute);
    EXPECT_STREQ(part->queryStringAttribute("PARTTYPE", 0), "KAPESNotebookPage");
    destroyPersistentControl(part);
  }
}

}  // namespace
}  // namespace partrun
