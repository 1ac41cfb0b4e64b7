// The colours and fonts a part gives its live control, per type: which
// window colours each colour reaches, the areas of the controls that keep
// their own, the resets that build a control anew, and the fonts of the
// controls with several font areas.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <string>

#include "gui/controlkit/calendar/room.h"
#include "gui/controlkit/chart/room.h"
#include "gui/controlkit/media/agraphicbutton.h"
#include "gui/controlkit/subfile/subfile.h"
#include "gui/partmodel/builder/drawnwindows.h"
#include "gui/partmodel/builder/kitwindows.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/tests/partfixtures.h"
#include "platform/classlib/gui/igraphics.h"

using namespace parttest;

namespace {

struct LiveCanvas {
  PartPtr<PContainerWindow> frame{newPart<PContainerWindow>("KAPESFrameWindow", 1)};
  PContainerWindow* canvas = newPart<PContainerWindow>("KAPESCanvas", 2, frame.get());
  LiveCanvas() { ensureApplication(); }
  ~LiveCanvas() { frame->deleteIWindow(env()); }
  void show() { frame->restorePWindow(env(), nullptr, -1); }
};

constexpr QColor kRed(200, 10, 20);
constexpr QColor kBlue(10, 20, 200);

// The window colours of a live list box and group box from the part's two
// colours, and the toolkit's own back once a colour is default again.
TEST(LiveColours, EachColourReachesTheWindowColoursOfItsType) {
  LiveCanvas c;
  PWindow* list = newPart("KAPESListBox", 10, c.canvas);
  PWindow* group = newPart("KAPESGroupBox", 12, c.canvas);
  c.show();
  QWidget* liveList = list->get_pIWindow(env());
  QWidget* liveGroup = group->get_pIWindow(env());
  const QPalette own = liveList->palette();

  list->setColor(env(), 0, kRed.red(), kRed.green(), kRed.blue(), false, true);
  QPalette p = liveList->palette();
  EXPECT_EQ(p.color(QPalette::Base), kRed);
  EXPECT_EQ(p.color(QPalette::Highlight), kRed) << "S1 with the background";
  EXPECT_EQ(p.color(QPalette::HighlightedText), own.color(QPalette::HighlightedText));
  list->setColor(env(), 1, kBlue.red(), kBlue.green(), kBlue.blue(), false, true);
  p = liveList->palette();
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::HighlightedText, QPalette::Mid})
    EXPECT_EQ(p.color(role), kBlue) << role;
  list->setColor(env(), 0, 0, 0, 0, true, true);
  p = liveList->palette();
  EXPECT_EQ(p.color(QPalette::Base), own.color(QPalette::Base));
  EXPECT_EQ(p.color(QPalette::Highlight), own.color(QPalette::Highlight));
  EXPECT_EQ(p.color(QPalette::Text), kBlue) << "the foreground stays set";

  // A group box has a foreground only: its one area is colour 1.
  group->setColor(env(), 0, kBlue.red(), kBlue.green(), kBlue.blue(), false, true);
  EXPECT_EQ(liveGroup->palette().color(QPalette::WindowText), kBlue);
  EXPECT_NE(liveGroup->palette().color(QPalette::Window), kBlue);
}

TEST(LiveColours, SubfileGraphAndCalendarAreasReachTheirOwnColours) {
  LiveCanvas c;
  auto* subfile = newPart<PContainerWindow>("KAPESSubfile", 10, c.canvas);
  newPart("KAPESSubfileEntryField", 11, subfile);
  PWindow* graph = newPart("KAPESGraph", 12, c.canvas);
  PWindow* calendar = newPart("KAPESCalendar", 14, c.canvas);
  c.show();
  controlkit::ASubfile* grid = heldSubfile(subfile->get_pIWindow(env()));
  controlkit::Graph* chart = heldGraph(graph->get_pIWindow(env()));
  controlkit::DateCanvas* month = heldDateCanvas(calendar->get_pIWindow(env()));
  ASSERT_TRUE(grid && chart && month);

  subfile->setColor(env(), 2, 1, 2, 3, false, true);
  EXPECT_EQ(grid->getHeadingColor(0), IColor(1, 2, 3)) << "area 2: the headings' background";
  subfile->setColor(env(), 2, 0, 0, 0, true, true);
  EXPECT_NE(grid->getHeadingColor(0), IColor(1, 2, 3));

  graph->setColor(env(), 0, 4, 5, 6, false, true);
  EXPECT_EQ(chart->colour(1), IColor(4, 5, 6)) << "the part's area 0 is the graph's area 1";
  EXPECT_FALSE(chart->isColourDefault(1));
  calendar->setColor(env(), 16, 7, 8, 9, false, true);
  EXPECT_EQ(month->colour(17), IColor(7, 8, 9));
  EXPECT_EQ(pendingNylException(env()), nullptr);
}

TEST(LiveColours, AResetBuildsAContainerAndTheNotebooksOfACanvasAnew) {
  LiveCanvas c;
  PWindow* container = newPart("KAPESContainerControl", 10, c.canvas);
  PWindow* notebook = newPart("KAPESNotebook", 12, c.canvas);
  c.show();
  container->setColor(env(), 0, 1, 2, 3, false, true);
  QPointer<QWidget> before = container->get_pIWindow(env());
  container->setColor(env(), 0, 0, 0, 0, true, true);
  EXPECT_TRUE(before.isNull()) << "built anew";
  EXPECT_NE(container->get_pIWindow(env()), nullptr);

  c.canvas->setColor(env(), 0, 1, 2, 3, false, true);
  EXPECT_EQ(c.canvas->get_pIWindow(env())->palette().color(QPalette::Window), QColor(1, 2, 3));
  QPointer<QWidget> notebookBefore = notebook->get_pIWindow(env());
  c.canvas->setColor(env(), 0, 0, 0, 0, true, true);
  EXPECT_TRUE(notebookBefore.isNull()) << "built anew";
  EXPECT_NE(notebook->get_pIWindow(env()), nullptr);
  EXPECT_EQ(pendingNylException(env()), nullptr);
}

TEST(LiveFonts, AGraphTakesEachAreasFontAtItsOwnArea) {
  LiveCanvas c;
  auto* graph = newPart<PTextWindow>("KAPESGraph", 12, c.canvas);
  c.show();
  controlkit::Graph* chart = heldGraph(graph->get_pIWindow(env()));
  ASSERT_NE(chart, nullptr);
  // The part's font areas 1 and 3 are the graph's 3 and 10.
  graph->setFontInfoFromData(env(), "Serif", 0, 14, 1);
  graph->setFontInfoFromData(env(), "Serif", 0, 9, 3);
  graph->setIWindowFont(env());
  EXPECT_TRUE(chart->isAreasFontDefault(1));
  EXPECT_FALSE(chart->isAreasFontDefault(3));
  EXPECT_EQ(chart->areasFont(3).pointSize(), 14u);
  EXPECT_FALSE(chart->isAreasFontDefault(10));
  EXPECT_EQ(chart->areasFont(10).pointSize(), 9u);
  EXPECT_TRUE(chart->isRefreshEnabled()) << "refreshing is on again";
  EXPECT_EQ(pendingNylException(env()), nullptr);
}

// The calendar's fonts are set with its refreshing off; the month is laid
// out with them at once, its title taller for a larger font.
TEST(LiveFonts, ACalendarShowsItsNewFontsAtOnce) {
  LiveCanvas c;
  auto* calendar = newPart<PTextWindow>("KAPESCalendar", 14, c.canvas);
  c.show();
  controlkit::DateCanvas* month = heldDateCanvas(calendar->get_pIWindow(env()));
  ASSERT_NE(month, nullptr);
  const IPoint origin = month->origin();
  for (unsigned long area = 0; area < 4; ++area) calendar->setFontInfoFromData(env(), "Serif", 0, 30, area);
  calendar->setIWindowFont(env());
  EXPECT_EQ(month->areasFont(1).pointSize(), 30u);
  EXPECT_TRUE(month->isRefreshEnabled());
  EXPECT_GT(month->origin().y(), origin.y()) << "the title line grew with its font";
  EXPECT_EQ(pendingNylException(env()), nullptr);
}

// A font chosen in the settings and then made default again: the record
// is emptied, the control takes its default font back (a push button is
// built anew, a graph's area is reset in place) and the document changed.
TEST(LiveFonts, AnAreaMadeDefaultAgainTakesTheControlsDefaultFontBack) {
  LiveCanvas c;
  TestDocument* doc = newDocument();
  c.frame->_set_p_GUIDO(env(), asGUIDO(doc));
  auto* button = newPart<PTextWindow>("KAPESPushButton", 13, c.canvas);
  auto* graph = newPart<PTextWindow>("KAPESGraph", 14, c.canvas);
  c.show();
  IFont chosen(IString("Serif"), 17);
  chosen.setBold(true);
  button->setFontInfoFromIFontAndUpdateIWindow(env(), chosen, false, 0);
  EXPECT_EQ(button->fonts(env())[0].faceName, "Serif");
  EXPECT_EQ(button->fonts(env())[0].flags, static_cast<unsigned long>(kFontBold));
  EXPECT_EQ(button->get_pIWindow(env())->font().pointSize(), 17);
  const int changes = doc->dirty;
  EXPECT_GT(changes, 0);

  QPointer<QWidget> before = button->get_pIWindow(env());
  button->setFontInfoFromIFontAndUpdateIWindow(env(), chosen, true, 0);
  EXPECT_EQ(button->fonts(env())[0].faceName, "");
  EXPECT_EQ(button->fonts(env())[0].flags, static_cast<unsigned long>(kFontDefault));
  EXPECT_EQ(button->fonts(env())[0].pointSize, 0u);
  EXPECT_TRUE(before.isNull()) << "built anew";
  ASSERT_NE(button->get_pIWindow(env()), nullptr);
  EXPECT_NE(button->get_pIWindow(env())->font().pointSize(), 17);
  EXPECT_GT(doc->dirty, changes);

  graph->setFontInfoFromIFontAndUpdateIWindow(env(), chosen, false, 1);
  controlkit::Graph* chart = heldGraph(graph->get_pIWindow(env()));
  ASSERT_NE(chart, nullptr);
  EXPECT_FALSE(chart->isAreasFontDefault(3));
  QPointer<QWidget> graphWindow = graph->get_pIWindow(env());
  graph->setFontInfoFromIFontAndUpdateIWindow(env(), chosen, true, 1);
  EXPECT_FALSE(graphWindow.isNull()) << "reset in place";
  EXPECT_TRUE(chart->isAreasFontDefault(3));

  EXPECT_EQ(pendingNylException(env()), nullptr);

  // A class without font areas refuses a font.
  auto* message = newPart<PTextWindow>("KAPESMessageSubfile", 15, c.frame.get());
  EXPECT_EQ(message->setFontInfoFromIFont(env(), chosen, false, 0), 0u);
  const NylExceptionRecord* refused = pendingNylException(env());
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->classCode, kTextWindowGroup);
  EXPECT_EQ(refused->reason, 6u);
  ormel::ormelExceptionFree(env());
}

}  // namespace

// A push button shows its part's colours with the library's coloured
// button: the first colour lays the caption over the face in that colour,
// the text follows the part, and resetting both leaves the plain button.
TEST(LiveColours, APushButtonShowsItsColoursOverItsFace) {
  LiveCanvas c;
  PWindow* part = newPart("KAPESPushButton", 10, c.canvas);
  c.show();
  controlkit::ColourPushButton* button = heldColourButton(part->get_pIWindow(env()));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->overlayText(), nullptr);
  part->setColor(env(), 0, kRed.red(), kRed.green(), kRed.blue(), false, true);
  ASSERT_NE(button->overlayText(), nullptr);
  EXPECT_EQ(button->overlayText()->backgroundColor(), IColor(200, 10, 20));
  part->setColor(env(), 1, kBlue.red(), kBlue.green(), kBlue.blue(), false, true);
  EXPECT_EQ(button->overlayText()->foregroundColor(), IColor(10, 20, 200));
  part->setText(env(), "Order");
  EXPECT_EQ(button->text(), "Order");
  EXPECT_EQ(button->overlayText()->text(), "Order");
  part->setColor(env(), 0, 0, 0, 0, true, true);
  EXPECT_NE(button->overlayText(), nullptr) << "the foreground stays set";
  // A reset of the last colour may build the window anew: the button then
  // shown is plain.
  part->setColor(env(), 1, 0, 0, 0, true, true);
  button = heldColourButton(part->get_pIWindow(env()));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->overlayText(), nullptr);
  EXPECT_EQ(button->text(), "Order");
}

namespace {

// Colours of a kind of part the builder does not serve are its failure
// 7000/11, set or reset, even for the part without a type, which has no
// window; a type that shows no colours, and menus, say nothing.
// A part of the plain spin button's type (its parts answer a kind of spin
// button).
struct PlainSpinButton : PWindow {
  ClassEnum queryControlType(Environment*) override { return ClassEnum::SpinButton; }
};

TEST(LiveColours, AnUnservedTypesColoursAreTheBuildersFailure) {
  LiveCanvas c;
  PWindow untyped;
  PlainSpinButton spin;
  PWindow* timer = newPart("KAPESTimer", 10, c.canvas);
  c.show();
  QWidget window;
  spin.set_pIWindow(env(), &window);
  struct Case {
    PWindow* part;
    bool reset;
    const char* failure;
  };
  const Case cases[] = {
      {&untyped, false, "7000/11"}, {&untyped, true, "7000/11"}, {&spin, false, "7000/11"}, {timer, false, ""}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.failure);
    ormel::ormelExceptionFree(env());
    OmnuiControls::instance()->setIWindowColor(env(), k.part, k.reset);
    const NylExceptionRecord* record = pendingNylException(env());
    EXPECT_EQ(record ? std::to_string(record->classCode) + "/" + std::to_string(record->reason) : "", k.failure);
  }
  ormel::ormelExceptionFree(env());
  spin.set_pIWindow(env(), nullptr);
  // Only menus and frames have menus to refresh.
  EXPECT_THROW(OmnuiControls::refreshMenuMonitors(env(), timer), IException);
}

// The wait pointer stands while a font goes to the live control, and is
// gone afterwards.
TEST(LiveFonts, TheWaitPointerStandsWhileTheFontIsSet) {
  LiveCanvas c;
  auto* field = newPart<PTextWindow>("KAPESEntryField", 10, c.canvas);
  c.show();
  QWidget* live = field->get_pIWindow(env());
  ASSERT_NE(live, nullptr);
  struct FontWatch : QObject {
    int waiting = 0, changes = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::FontChange) {
        ++changes;
        if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor) ++waiting;
      }
      return false;
    }
  } watch;
  live->installEventFilter(&watch);
  field->setFontInfoFromData(env(), "Serif", 0, 21, 0);
  OmnuiControls::instance()->setIWindowFont(env(), field, true);
  live->removeEventFilter(&watch);
  EXPECT_GT(watch.changes, 0);
  EXPECT_EQ(watch.waiting, watch.changes);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(pendingNylException(env()), nullptr);
}

}  // namespace
