// Settings that reach a live design-time control without style bits: the
// part's file shown by each type, a canvas's tiled background, a graph's and
// a calendar's options, and the texts shown per type.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

#include "gui/controlkit/calendar/room.h"
#include "gui/controlkit/chart/room.h"
#include "gui/controlkit/media/designcontainer.h"
#include "gui/partmodel/builder/drawnwindows.h"
#include "gui/partmodel/builder/kitwindows.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/parts/containerpart.h"
#include "gui/partmodel/tests/partfixtures.h"
#include "platform/testsupport/testsupport.h"

using namespace parttest;

namespace {

class LiveSettings : public ::testing::Test {
protected:
  void SetUp() override {
    ensureApplication();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(pictureFile), "PNG"));
    ASSERT_TRUE(picture.save(QString::fromStdString(iconFile), "ICO"));
    ASSERT_TRUE(picture.save(QString::fromStdString(bitmapFile), "BMP"));
    std::FILE* f = std::fopen(notAPicture.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("no picture here", f);
    std::fclose(f);
  }
  testsupport::TempDir dir;
  const std::string pictureFile = (dir.path() / "APP.PNG").string();
  const std::string notAPicture = (dir.path() / "TEXT.ICO").string();
  const std::string iconFile = (dir.path() / "APP.ICO").string();
  const std::string bitmapFile = (dir.path() / "APP.BMP").string();
  // A name with blanks round it, as a user may type it.
  const std::string paddedBitmap = "  " + bitmapFile + " ";
  PartPtr<KAPESFramePart> frame{newPart<KAPESFramePart>("KAPESFrameWindow", 1)};
};

TEST_F(LiveSettings, EachTypeShowsItsFileItsOwnWay) {
  auto* canvas = newPart<KAPESCanvas>("KAPESCanvas", 2, frame.get());
  auto* button = newPart("KAPESGraphicPushButton", 3, canvas);
  auto* plain = newPart("KAPESPushButton", 4, canvas);
  frame->restorePWindow(env(), nullptr, -1);
  OmnuiControls* builder = OmnuiControls::instance();

  // The canvas's picture, tiled with designer flag 0x20 or stretched, covers
  // the canvas to its far corner; a picture the run-time canvas does not
  // read (neither bitmap nor icon) leaves the canvas's own background.
  QWidget* live = canvas->get_pIWindow(env());
  const auto farCorner = [&] {
    const QImage shown = live->grab().toImage();
    return shown.pixelColor(shown.width() - 2, shown.height() - 2);
  };
  canvas->_set_ul_TolqaStyles(env(), canvas->_get_ul_TolqaStyles(env()) | 0x20);
  canvas->setFileName(env(), bitmapFile.c_str());
  EXPECT_STREQ(canvas->_get_s_FileName(env()), bitmapFile.c_str());
  EXPECT_EQ(farCorner(), QColor(Qt::red)) << "tiled";
  canvas->_set_ul_TolqaStyles(env(), canvas->_get_ul_TolqaStyles(env()) & ~0x20ul);
  canvas->setNonOmnuiAttributes(env());
  EXPECT_EQ(farCorner(), QColor(Qt::red)) << "stretched";
  canvas->setFileName(env(), pictureFile.c_str());
  EXPECT_NE(farCorner(), QColor(Qt::red)) << "a picture of another format";

  struct Case {
    const char* what;
    PWindow* part;
    const std::string* file;
    bool shown;
  };
  const Case cases[] = {
      {"frame icon", frame.get(), &iconFile, true},
      {"frame with a picture that is no icon", frame.get(), &pictureFile, false},
      {"frame with a file that is no picture", frame.get(), &notAPicture, false},
      // The graphic push button shows what the built button shows: a
      // bitmap or an icon file's first icon, not another kind of picture;
      // a file it cannot show leaves it without a picture.
      {"graphic push button with an icon", button, &iconFile, true},
      {"graphic push button with no picture", button, &notAPicture, false},
      {"graphic push button with a picture of another kind", button, &pictureFile, false},
      {"graphic push button with a bitmap", button, &paddedBitmap, true},
      {"a type that shows no file", plain, &pictureFile, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(builder->setFileName(env(), c.file->c_str(), c.part->get_pIWindow(env()),
                                   c.part->queryControlType(env()), c.part),
              c.shown);
    if (c.part == button) {
      EXPECT_EQ(qobject_cast<QPushButton*>(button->get_pIWindow(env()))->icon().isNull(), !c.shown);
    }
  }
  EXPECT_FALSE(frame->get_pIWindow(env())->windowIcon().isNull());
  EXPECT_FALSE(qobject_cast<QPushButton*>(button->get_pIWindow(env()))->icon().isNull());
  EXPECT_TRUE(builder->setFileName(env(), pictureFile.c_str(), nullptr, ClassEnum::Image, plain))
      << "nothing to show it in";

  // A frame whose style excludes an icon ignores the file; one refused
  // builds the frame anew, which keeps the path.
  frame->_set_ul_Styles(env(), frame->_get_ul_Styles(env()) | partstyle::kFrameNoIcon);
  EXPECT_TRUE(builder->setFileName(env(), notAPicture.c_str(), frame->get_pIWindow(env()),
                                   ClassEnum::FrameWindow, frame.get()));
  frame->_set_ul_Styles(env(), frame->_get_ul_Styles(env()) & ~partstyle::kFrameNoIcon);
  QWidget* before = frame->get_pIWindow(env());
  frame->setFileName(env(), notAPicture.c_str());
  EXPECT_STREQ(frame->_get_s_IconFilePath(env()), notAPicture.c_str());
  EXPECT_NE(frame->get_pIWindow(env()), nullptr);
  (void)before;
  frame->deleteIWindow(env());
}

// A window read from its file is built with the settings its parts keep
// outside their styles: the checked state (designer bit 13), the text
// limit, the slider's orientation, the graphic push button's picture;
// scroll bars have no range (both arrows off); an outline box is a view port.
TEST_F(LiveSettings, ARestoredWindowShowsWhatItsPartsKeep) {
  auto* canvas = newPart<KAPESCanvas>("KAPESCanvas", 2, frame.get());
  auto* checked = newPart("KAPESCheckBox", 3, canvas);
  checked->_set_ul_TolqaStyles(env(), checked->_get_ul_TolqaStyles(env()) | 0x2000);
  auto* radio = newPart("KAPESRadioButton", 4, canvas);
  radio->_set_ul_TolqaStyles(env(), radio->_get_ul_TolqaStyles(env()) | 0x2000);
  auto* plain = newPart("KAPESCheckBox", 5, canvas);
  plain->_set_ul_TolqaStyles(env(), plain->_get_ul_TolqaStyles(env()) & ~0x2000ul);
  auto* field = newPart<PFormatTextWindow>("KAPESEntryField", 6, canvas);
  field->_set_us_DataType(env(), 1);
  field->_set_us_DataLength(env(), 7);
  auto* slider = newPart("KAPESSlider", 7, canvas);
  slider->_set_ul_Styles(env(), (slider->_get_ul_Styles(env()) & ~partstyle::kSliderHorizontal) | partstyle::kSliderVertical);
  auto* bar = newPart("KAPESVScrollBar", 8, canvas);
  auto* graphic = newPart<PGraphicWindow>("KAPESGraphicPushButton", 9, canvas);
  auto* outline = newPart("KAPESOutlineBox", 10, canvas);
  graphic->_set_s_FileName(env(), bitmapFile.c_str());
  frame->restorePWindow(env(), nullptr, -1);
  ASSERT_EQ(pendingNylException(env()), nullptr);

  const auto button = [](PWindow* p) { return qobject_cast<QAbstractButton*>(p->get_pIWindow(env())); };
  ASSERT_TRUE(button(checked) && button(radio) && button(plain));
  EXPECT_TRUE(button(checked)->isChecked());
  EXPECT_TRUE(button(radio)->isChecked());
  EXPECT_FALSE(button(plain)->isChecked());
  QWidget* fieldWindow = field->get_pIWindow(env());
  ASSERT_NE(fieldWindow, nullptr);
  auto* line = qobject_cast<QLineEdit*>(fieldWindow);
  if (!line) line = fieldWindow->findChild<QLineEdit*>();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->maxLength(), 7);
  auto* sliderWindow = qobject_cast<QSlider*>(slider->get_pIWindow(env()));
  ASSERT_NE(sliderWindow, nullptr);
  EXPECT_EQ(sliderWindow->orientation(), Qt::Vertical);
  auto* scroll = qobject_cast<QScrollBar*>(bar->get_pIWindow(env()));
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->minimum(), 0);
  EXPECT_EQ(scroll->maximum(), 0);
  auto* pictured = qobject_cast<QPushButton*>(graphic->get_pIWindow(env()));
  ASSERT_NE(pictured, nullptr);
  EXPECT_FALSE(pictured->icon().isNull()) << "the graphic push button shows its picture";
  EXPECT_NE(qobject_cast<QScrollArea*>(outline->get_pIWindow(env())), nullptr) << "an outline box is a view port";
}

// A frame stored with designer bit 24 comes back with the context-help
// bits in its window style words.
TEST_F(LiveSettings, AFrameKeepsItsContextHelpBitsAsItIsMade) {
  for (const bool help : {true, false}) {
    SCOPED_TRACE(help);
    PartPtr<KAPESFramePart> made{newPart<KAPESFramePart>("KAPESFrameWindow", 1)};
    const unsigned long flags = made->_get_ul_TolqaStyles(env());
    made->_set_ul_TolqaStyles(env(), help ? flags | 0x1000000ul : flags & ~0x1000000ul);
    made->restorePWindow(env(), nullptr, -1);
    QWidget* live = made->get_pIWindow(env());
    ASSERT_NE(live, nullptr);
    EXPECT_EQ((OmnuiControls::windowStyleWord(live, false) & 0x2000) != 0, help);
    EXPECT_EQ((OmnuiControls::windowStyleWord(live, true) & 0x400) != 0, help);
  }
}

// The kinds of a combination box: none stored becomes the simple kind,
// the drop-down kind stays as stored, only the read-only kind takes no
// typing; without values and text of its own, the kinds that take typing
// show their class's name in the list and in the field.
TEST_F(LiveSettings, ACombinationBoxIsMadeByItsKind) {
  namespace st = partstyle;
  const unsigned long kinds = st::kComboSimple | st::kComboDropDown | st::kComboReadOnly;
  struct Case {
    unsigned long kind, stored;
    bool editable, named;
  };
  for (const Case c : {Case{0, st::kComboSimple, true, true}, Case{st::kComboDropDown, st::kComboDropDown, true, true},
                       Case{st::kComboReadOnly, st::kComboReadOnly, false, false}}) {
    SCOPED_TRACE(c.kind);
    PartPtr<KAPESFramePart> window{newPart<KAPESFramePart>("KAPESFrameWindow", 1)};
    auto* canvas = newPart<KAPESCanvas>("KAPESCanvas", 2, window.get());
    auto* combo = newPart("KAPESComboBox", 3, canvas);
    combo->_set_ul_Styles(env(), (combo->_get_ul_Styles(env()) & ~kinds) | c.kind);
    window->restorePWindow(env(), nullptr, -1);
    auto* live = qobject_cast<QComboBox*>(combo->get_pIWindow(env()));
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->isEditable(), c.editable);
    EXPECT_EQ(combo->_get_ul_Styles(env()) & kinds, c.stored);
    IString name;
    combo->metaclassObject()->getControlRealName(env(), name, combo->get_ulVP(env()));
    ASSERT_FALSE(std::string(name).empty());
    EXPECT_EQ(live->count() > 0 && live->itemText(0).toStdString() == std::string(name), c.named);
    if (c.editable) {
      EXPECT_EQ(live->currentText().toStdString() == std::string(name), c.named);
    }
  }
}

// A list box without values of its own, and a message subfile, show their
// class's display name: its first word as one item, the rest as another.
TEST_F(LiveSettings, ListsShowTheirClassNameAsTwoItems) {
  auto* canvas = newPart<KAPESCanvas>("KAPESCanvas", 2, frame.get());
  auto* list = newPart("KAPESListBox", 3, canvas);
  auto* messages = newPart("KAPESMessageSubfile", 4, frame.get());
  frame->restorePWindow(env(), nullptr, -1);
  ormel::ormelExceptionFree(env());
  for (PWindow* part : {list, messages}) {
    IString name;
    part->metaclassObject()->getControlRealName(env(), name, part->get_ulVP(env()));
    const std::string display(name);
    SCOPED_TRACE(display);
    const std::size_t blank = display.find(' ');
    std::vector<std::string> expected{display.substr(0, blank)};
    if (blank != std::string::npos) expected.push_back(display.substr(blank + 1));
    auto* live = qobject_cast<QListWidget*>(part->get_pIWindow(env()));
    ASSERT_NE(live, nullptr);
    std::vector<std::string> shown;
    for (int i = 0; i < live->count(); ++i) shown.push_back(live->item(i)->text().toStdString());
    EXPECT_EQ(shown, expected);
  }
}

// A menu item under a part that is no menu gets no live window: the
// builder's failure 7000/17.
TEST_F(LiveSettings, AMenuItemOutsideAMenuIsRefused) {
  auto* canvas = newPart<KAPESCanvas>("KAPESCanvas", 2, frame.get());
  frame->restorePWindow(env(), nullptr, -1);
  // The part model takes no item under a canvas; such a part comes only
  // from a file.
  auto* item = newPart("KAPESMenuItem", 3, canvas);
  ormel::ormelExceptionFree(env());
  item->restorePWindow(env(), canvas->get_pIWindow(env()), -1);
  ASSERT_NE(pendingNylException(env()), nullptr);
  EXPECT_EQ(pendingNylException(env())->classCode, 7000u);
  EXPECT_EQ(pendingNylException(env())->reason, 17u);
  EXPECT_EQ(item->get_pIWindow(env()), nullptr);
  ormel::ormelExceptionFree(env());
}

TEST_F(LiveSettings, GraphAndCalendarTakeTheirOptionsAndTexts) {
  auto* canvas = newPart("KAPESCanvas", 2, frame.get());
  auto* graph = newPart<KAPESGraph>("KAPESGraph", 3, canvas);
  auto* calendar = newPart<KAPESCalendar>("KAPESCalendar", 4, canvas);
  frame->restorePWindow(env(), nullptr, -1);
  controlkit::Graph* liveGraph = heldGraph(graph->get_pIWindow(env()));
  controlkit::DateCanvas* liveCalendar = heldDateCanvas(calendar->get_pIWindow(env()));
  ASSERT_NE(liveGraph, nullptr);
  ASSERT_NE(liveCalendar, nullptr);
  EXPECT_EQ(heldGraph(calendar->get_pIWindow(env())), nullptr);

  graph->_set_ul_GraphStyles(env(), liveGraph->graphStyles() ^ 0x1);
  graph->_set_s_XAxisLabel(env(), "Month");
  graph->setNonOmnuiAttributes(env());
  EXPECT_EQ(liveGraph->graphStyles(), graph->_get_ul_GraphStyles(env()));
  calendar->_set_ul_CalendarStyles(env(), liveCalendar->attributes() ^ 0x10000);
  calendar->setNonOmnuiAttributes(env());
  EXPECT_EQ(liveCalendar->attributes(), calendar->_get_ul_CalendarStyles(env()));

  OmnuiControls::instance()->setControlText(env(), graph, "Sales");
  EXPECT_EQ(std::string(liveGraph->titleText().c_str()), "Sales");
  OmnuiControls::instance()->setControlText(env(), calendar, "YYEAR MMONTH");
  EXPECT_EQ(std::string(liveCalendar->monthYearFormatString().c_str()), "YYEAR MMONTH");
  frame->deleteIWindow(env());
}

// The demonstration-data flag fills the live chart in place; cleared, the
// chart is built anew without the data. The drawn parts number their extra
// colour and font areas from their own messages.
TEST_F(LiveSettings, GraphDemonstrationDataFollowsItsFlag) {
  auto* canvas = newPart("KAPESCanvas", 2, frame.get());
  auto* graph = newPart<KAPESGraph>("KAPESGraph", 3, canvas);
  auto* calendar = newPart<KAPESCalendar>("KAPESCalendar", 4, canvas);
  frame->restorePWindow(env(), nullptr, -1);
  const QPointer<QWidget> window = graph->get_pIWindow(env());
  const controlkit::Graph* shown = heldGraph(window);
  ASSERT_NE(shown, nullptr);
  const unsigned long flags = graph->_get_ul_TolqaStyles(env()) & ~kDemoDataFlag;
  graph->setTolqaStyles(env(), flags | kDemoDataFlag);
  EXPECT_NE(graph->_get_ul_TolqaStyles(env()) & kDemoDataFlag, 0u);
  ASSERT_FALSE(window.isNull()) << "filled in place";
  EXPECT_FALSE(shown->shownData().empty());
  graph->setTolqaStyles(env(), flags | kDemoDataFlag);
  EXPECT_FALSE(window.isNull()) << "no change, nothing done";
  graph->setTolqaStyles(env(), flags);
  EXPECT_EQ(graph->_get_ul_TolqaStyles(env()), flags);
  EXPECT_TRUE(window.isNull()) << "built anew without the data";
  EXPECT_NE(heldGraph(graph->get_pIWindow(env())), nullptr);
  EXPECT_EQ(calendar->extraColorAreaStartID(env()), 6030u);
  EXPECT_EQ(calendar->extraFontAreaStartID(env()), 6070u);
  EXPECT_EQ(graph->extraColorAreaStartID(env()), 6020u);
  EXPECT_EQ(graph->extraFontAreaStartID(env()), 6060u);
  frame->deleteIWindow(env());
}

// A graph restored with its demonstration flag shows the sample data in
// the colours that setting the flag gives: one colour per data point of a
// pie or bar chart, one per group of a line chart.
TEST_F(LiveSettings, ARestoredGraphShowsItsDemonstrationDataInEqualColours) {
  struct Case {
    unsigned long graphStyles;
    bool byGroup;
  };
  for (const Case& c : {Case{0x605, false}, Case{0x100, false}, Case{0x40, true}}) {
    SCOPED_TRACE(c.graphStyles);
    PartPtr<KAPESFramePart> window{newPart<KAPESFramePart>("KAPESFrameWindow", 1)};
    auto* canvas = newPart("KAPESCanvas", 2, window.get());
    auto* graph = newPart<KAPESGraph>("KAPESGraph", 3, canvas);
    graph->_set_ul_GraphStyles(env(), c.graphStyles);
    graph->_set_ul_TolqaStyles(env(), graph->_get_ul_TolqaStyles(env()) | kDemoDataFlag);
    window->restorePWindow(env(), nullptr, -1);
    const controlkit::Graph* shown = heldGraph(graph->get_pIWindow(env()));
    ASSERT_NE(shown, nullptr);
    ASSERT_FALSE(shown->shownData().empty());
    // The colour of each data point (or group), from its first datum on.
    std::map<long, unsigned long> colours;
    for (const controlkit::GraphDatum& d : shown->shownData()) {
      const long key = c.byGroup ? d.group : d.item;
      const unsigned long colour = d.fillColour.asRGBLong();
      const auto [at, added] = colours.emplace(key, colour);
      EXPECT_EQ(at->second, colour) << (c.byGroup ? "group " : "point ") << key;
    }
    window->deleteIWindow(env());
  }
}

// The calendar's demonstration flag draws sample dates on the live calendar
// in place and takes them away again.
TEST_F(LiveSettings, CalendarDemonstrationDatesFollowItsFlag) {
  auto* canvas = newPart("KAPESCanvas", 2, frame.get());
  auto* calendar = newPart<KAPESCalendar>("KAPESCalendar", 4, canvas);
  calendar->setSize(env(), 350, 250);
  // Active dates show their texts and squares by two bits of the style word.
  calendar->_set_ul_CalendarStyles(env(), calendar->_get_ul_CalendarStyles(env()) | 0x30000);
  frame->restorePWindow(env(), nullptr, -1);
  frame->get_pIWindow(env())->show();
  const QPointer<QWidget> window = calendar->get_pIWindow(env());
  ASSERT_NE(heldDateCanvas(window), nullptr);
  auto shot = [&] {
    QCoreApplication::processEvents();
    return window->grab().toImage();
  };
  // A new calendar shows sample dates: the flag is set in every new part.
  EXPECT_NE(calendar->_get_ul_TolqaStyles(env()) & kDemoDataFlag, 0u);
  const QImage sample = shot();
  const unsigned long flags = calendar->_get_ul_TolqaStyles(env()) & ~kDemoDataFlag;
  calendar->setTolqaStyles(env(), flags);
  const QImage plain = shot();
  EXPECT_NE(sample, plain) << "the dates taken away";
  calendar->setTolqaStyles(env(), flags | kDemoDataFlag);
  ASSERT_FALSE(window.isNull()) << "drawn in place";
  EXPECT_NE(shot(), plain) << "sample dates drawn";
  calendar->setTolqaStyles(env(), flags);
  EXPECT_EQ(shot(), plain) << "taken away again";
  frame->deleteIWindow(env());
}

// A container's text is its title only with its title attribute (the
// second flag); a new container has it, and is built with its text as its
// title. Without it the title goes and keeps the text it had.
TEST_F(LiveSettings, AContainersTextIsItsTitleByItsAttributes) {
  auto* canvas = newPart("KAPESCanvas", 2, frame.get());
  auto* container = newPart<KAPESContainerControl>("KAPESContainerControl", 3, canvas);
  frame->restorePWindow(env(), nullptr, -1);
  controlkit::AContainer* view = heldContainer(container->get_pIWindow(env()));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->title().str(), "ContainerControl");
  struct Case {
    unsigned long attributes;
    const char* text;
    const char* title;
    bool shown;
  };
  namespace st = partstyle;
  const Case cases[] = {
      {st::kContainerFlagA, "Orders", "ContainerControl", false},
      {st::kContainerFlagB, "Orders", "Orders", true},
      {st::kContainerFlagA | st::kContainerFlagB, "Lines", "Lines", true},
      {0, "Other", "Lines", false},
  };
  for (const Case& c : cases) {
    container->_set_ul_Attributes(env(), c.attributes);
    OmnuiControls::instance()->setControlText(env(), container, c.text);
    EXPECT_EQ(view->title().str(), c.title) << c.attributes;
    EXPECT_EQ(view->isTitleShown() != 0, c.shown) << c.attributes;
  }
  EXPECT_EQ(pendingNylException(env()), nullptr);
  frame->deleteIWindow(env());
}

// A shown item text refreshes the watchers of its menu and of the items and
// submenus in it; a separator keeps its text.
TEST_F(LiveSettings, AMenuItemShowsItsTextUnlessItIsASeparator) {
  auto* bar = newPart("KAPESMenuBar", 2, frame.get());
  auto* item = newPart("KAPESMenuItem", 3, bar);
  auto* other = newPart("KAPESMenuItem", 4, bar);
  RecordingMonitor watchers[3];
  PWindow* watched[] = {bar, item, other};
  for (int i = 0; i < 3; ++i) watched[i]->set_pIWindowMonitor(env(), &watchers[i]);
  frame->restorePWindow(env(), nullptr, -1);
  auto* liveBar = qobject_cast<QMenuBar*>(bar->get_pIWindow(env()));
  ASSERT_NE(liveBar, nullptr);
  ASSERT_EQ(liveBar->actions().size(), 2);
  OmnuiControls::instance()->setControlText(env(), item, "Open");
  EXPECT_EQ(liveBar->actions()[0]->text(), "Open");
  for (const RecordingMonitor& w : watchers) EXPECT_EQ(w.refreshed, 1);
  item->_set_ul_Styles(env(), item->_get_ul_Styles(env()) | partstyle::kMenuItemSeparator);
  OmnuiControls::instance()->setControlText(env(), item, "Close");
  EXPECT_EQ(liveBar->actions()[0]->text(), "Open");
  EXPECT_EQ(watchers[0].refreshed, 1) << "nothing shown, nothing refreshed";
  for (PWindow* p : watched) p->set_pIWindowMonitor(env(), nullptr);
  frame->deleteIWindow(env());
}

// A container's live window shows the columns it was built with: a column
// deleted, or changed with a refresh, builds it anew; changed without one,
// it stays.
TEST_F(LiveSettings, ContainerIsBuiltAnewForItsChangedColumns) {
  auto* canvas = newPart("KAPESCanvas", 2, frame.get());
  auto* container = newPart<KAPESContainerControl>("KAPESContainerControl", 3, canvas);
  container->makeNewColumn(env(), 1, "Name", 60, 0, 0, -1, false);
  container->makeNewColumn(env(), 1, "City", 60, 0, 0, -1, false);
  frame->restorePWindow(env(), nullptr, -1);
  QPointer<QWidget> window = container->get_pIWindow(env());
  ASSERT_FALSE(window.isNull());
  ContainerColumn* first = container->getColumnWithIndex(env(), 0);
  container->setColumnAttributes(env(), first, 1, "Customer", 80, 0, 0, false);
  EXPECT_FALSE(window.isNull()) << "no refresh asked";
  container->setColumnAttributes(env(), first, 1, "Customer", 80, 0, 0, true);
  EXPECT_TRUE(window.isNull());
  window = container->get_pIWindow(env());
  ASSERT_FALSE(window.isNull());
  container->deleteColumn(env(), 1);
  ormel::ormelExceptionFree(env());  // the part stands in no document to mark changed
  EXPECT_TRUE(window.isNull());
  EXPECT_NE(container->get_pIWindow(env()), nullptr);
  EXPECT_EQ(container->getColumnCount(env(), 0), 1u);
  frame->deleteIWindow(env());
}

}  // namespace
