// The questions each part class answers about itself, and the builder's
// answers about a part's live control: where it is shown, which item lies
// under a point, where its text stands, and its notebook and window enabled.
#include <gtest/gtest.h>

#include "platform/classlib/iexception.h"

#include <QAction>
#include <QEvent>
#include <QImage>
#include <QMenuBar>
#include <QTabWidget>
#include <QWidget>

#include <stdexcept>
#include <string>
#include <vector>

#include "gui/partmodel/builder/designlistbox.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/parts/menuparts.h"
#include "gui/partmodel/pastechecks.h"
#include "gui/partmodel/tests/partfixtures.h"

using namespace parttest;

namespace {

// The answers of one class, as a word of letters: D direct edit, G grid,
// M several controls at once, P drawn on its parent, C children drawn on,
// F a default child, L deleted with its last child, R resized with its
// font or text, A resizes its children, E valid events, X currently
// accessible, I dropped parts inserted before, O parent or owner.
std::string answersOf(PWindow* p) {
  std::string out;
  auto add = [&](bool yes, char letter) {
    if (yes) out += letter;
  };
  add(p->isDirectEditType(env()), 'D');
  add(p->mayHaveGrid(env()), 'G');
  add(p->mayMultipleControlsBeAdded(env()), 'M');
  add(p->drawnOnParent(env()), 'P');
  add(p->childrenAreDrawnOn(env()), 'C');
  add(p->hasDefaultChild(env()), 'F');
  add(p->isDeleteWithLastChildType(env()), 'L');
  add(p->isResizeWhenFontOrTextChanges(env()), 'R');
  add(p->doesAutoResizeChildren(env()), 'A');
  add(p->hasValidEvents(env()), 'E');
  add(p->isCurrentlyAccessible(env()), 'X');
  add(p->isInsertDroppedPartsBefore(env()), 'I');
  add(p->mayBecomeParentOrOwner(env()), 'O');
  return out;
}

TEST(PartAnswers, EachClassAnswersItsOwnQuestionsAndTheRestAsItsBase) {
  struct Case {
    const char* className;
    const char* answers;
  };
  const Case cases[] = {
      {"KAPESTimer", "EXI"},  // the base answers
      {"KAPESEntryField", "DEXI"},
      {"KAPESCanvas", "GMEXI"},  // a container without a default child
      {"KAPESFrameWindow", "DFAEXIO"},
      {"KAPESMenuBar", "CFLEXI"},
      {"KAPESSubmenu", "CFL"},
      {"KAPESPopUpMenu", "CFLX"},
      {"KAPESMenuItem", "DPFEXI"},
      {"KAPESNotebook", "CFAEXI"},
      {"KAPESNotebookPage", "DPFRAEXI"},  // accessible while it has no children
      {"KAPESSpinButton", "REXI"},
      {"KAPESSubfile", "MFEXI"},  // its columns are its default children
      {"KAPESSubfileEntryField", "XI"},
      {"KAPESJavaBean", "EXI"},
      {"KAPESOCX", "DEXI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    PartPtr<> part(makePart(c.className));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(answersOf(part.get()), c.answers);
  }
  EXPECT_TRUE(mayMultipleControlsBeAdded(env(), PartPtr<>(makePart("KAPESCanvas")).get()));
}

// Whether a part may be a tab stop is its class's answer: the part's tab
// stop bit, on or off, does not change it.
TEST(PartAnswers, MayBeATabStopIsTheClassesAnswerWhateverTheBit) {
  struct Case {
    const char* className;
    bool tabStop;
  };
  const Case cases[] = {
      {"KAPESEntryField", true},   {"KAPESComboBox", true},  {"KAPESListBox", true},
      {"KAPESGraphicPushButton", true}, {"KAPESPushButton", true}, {"KAPESSlider", true},
      {"KAPESHScrollBar", true},   {"KAPESStaticText", false}, {"KAPESCanvas", false},
      {"KAPESTimer", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    PartPtr<> part(makePart(c.className));
    ASSERT_NE(part, nullptr);
    for (const bool on : {false, true}) {
      const unsigned long styles = part->_get_ul_Styles(env());
      part->_set_ul_Styles(env(), on ? styles | partstyle::kTabStop : styles & ~partstyle::kTabStop);
      EXPECT_EQ(part->isTabStopType(env()), c.tabStop) << on;
    }
  }
}

TEST(PartAnswers, ParentsDecideWhetherTheirChildrenSizeThemselves) {
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  PWindow* client = newPart("KAPESCanvas", 3, frame.get());
  ASSERT_TRUE(client->get_b_IAmClientArea(env())) << "the first child that may be one";
  PWindow* button = newPart("KAPESPushButton", 2, frame.get());
  EXPECT_EQ(button->isAutoResizable(env()), 0x10u);
  EXPECT_FALSE(frame->isChildAutoResizable(env(), client));
  EXPECT_EQ(client->isAutoResizable(env()), 0u) << "the client area neither sizes itself nor is sized";

  PWindow* notebook = newPart("KAPESNotebook", 4, frame.get());
  PWindow* page = newPart("KAPESNotebookPage", 5, notebook);
  PWindow* field = newPart("KAPESEntryField", 6, page);
  EXPECT_EQ(field->isAutoResizable(env()), 0u) << "a page lets no child size itself";
  EXPECT_FALSE(page->isCurrentlyAccessible(env())) << "a page with children is reached through them";
  EXPECT_EQ(page->isAutoResizable(env()), 0u) << "a page takes its notebook's page area";

  // A submenu is made under its menu item's identifier.
  PWindow* bar = newPart("KAPESMenuBar", 10, frame.get());
  PWindow* item = newPart("KAPESMenuItem", 12, bar);
  PWindow* submenu = newPart("KAPESSubmenu", 14, item);
  EXPECT_EQ(submenu->getConstructorID(env()), 12u);
  EXPECT_EQ(submenu->getDestructorID(env()), 12u);
  EXPECT_EQ(item->getConstructorID(env()), 12u);
  EXPECT_EQ(pendingNylException(env()), nullptr);
}

// A window part in the document, which its pages' new sizes mark changed.
PContainerWindow* attached(PContainerWindow* frame, TestDocument* doc) {
  frame->_set_p_GUIDO(env(), asGUIDO(doc));
  return frame;
}

// Counts the geometry changes of a window: a nudge is two.
struct GeometryCounter : QObject {
  int changes = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize) ++changes;
    return false;
  }
};

struct LiveNotebook {
  std::unique_ptr<TestDocument, PartDeleterOf> doc{newDocument()};
  PartPtr<PContainerWindow> frame{attached(newPart<PContainerWindow>("KAPESFrameWindow", 1), doc.get())};
  KAPESNotebookPart* notebook = dynamic_cast<KAPESNotebookPart*>(newPart("KAPESNotebook", 2, frame.get()));
  PWindow* first = newPart("KAPESNotebookPage", 3, notebook);
  PWindow* second = newPart("KAPESNotebookPage", 4, notebook);
  LiveNotebook() {
    ensureApplication();
    frame->restorePWindow(env(), nullptr, -1);
    frame->get_pIWindow(env())->show();  // only shown windows lay themselves out
  }
  ~LiveNotebook() { frame->deleteIWindow(env()); }
};

TEST(LiveAnswers, ANotebookHidesOffScreenComesBackAndLaysOutItsPagesOnce) {
  LiveNotebook n;
  QWidget* live = n.notebook->get_pIWindow(env());
  ASSERT_NE(live, nullptr);
  OmnuiControls* builder = OmnuiControls::instance();
  live->show();
  builder->hideIWindow(env(), n.notebook, true);
  EXPECT_EQ(live->pos(), QPoint(static_cast<int>(builder->screenWidth() + 2),
                                static_cast<int>(builder->screenHeight() + 2)));
  EXPECT_TRUE(live->isVisibleTo(live->parentWidget())) << "off the screen, still shown";
  n.notebook->show(env(), false);
  long x = -1, y = -1;
  n.notebook->getPosition(env(), x, y);
  EXPECT_EQ(x, n.notebook->_get_l_Left(env()));
  EXPECT_EQ(y, n.notebook->_get_l_Bottom(env()));

  // A page shown after pages were added has the notebook lay them out, once.
  n.notebook->_set_b_NBPAddedButNotShowYet(env(), true);
  GeometryCounter pages;
  live->installEventFilter(&pages);
  n.first->show(env(), false);
  EXPECT_EQ(pages.changes, 2);
  EXPECT_FALSE(n.notebook->_get_b_NBPAddedButNotShowYet(env()));
  n.second->show(env(), false);
  EXPECT_EQ(pages.changes, 2);

  // A notebook with designer flag 0x80 nudges its parent, and then the next
  // frame shown, once.
  QWidget* frame = n.frame->get_pIWindow(env());
  GeometryCounter frames;
  frame->installEventFilter(&frames);
  n.notebook->_set_ul_TolqaStyles(env(), n.notebook->_get_ul_TolqaStyles(env()) | 0x80);
  n.notebook->show(env(), false);
  EXPECT_EQ(frames.changes, 2);
  n.frame->show(env(), true);
  EXPECT_EQ(frames.changes, 4);
  n.frame->show(env(), true);
  EXPECT_EQ(frames.changes, 4);
  live->removeEventFilter(&pages);
  frame->removeEventFilter(&frames);
  EXPECT_EQ(pendingNylException(env()), nullptr);
}

TEST(LiveAnswers, APagesNewNameShowsInItsNotebooksSettings) {
  LiveNotebook n;
  struct Pages : SettingsNotebook {
    std::string seen;
    void refresh(const char* page) override { seen += std::string(page) + " "; }
  } pages;
  n.notebook->set_pSettings(env(), &pages);
  n.first->_set_s_Name(env(), "ADDRESS");
  EXPECT_EQ(pages.seen, "name ");
  n.notebook->set_pSettings(env(), nullptr);
}

TEST(LiveAnswers, PagesAndPointsOfANotebook) {
  LiveNotebook n;
  auto* tabs = qobject_cast<QTabWidget*>(n.notebook->get_pIWindow(env()));
  ASSERT_NE(tabs, nullptr);
  tabs->resize(300, 200);
  long x = 0, y = 0, w = 0, h = 0;
  n.first->getSize(env(), w, h);
  n.first->getPosition(env(), x, y);
  EXPECT_GT(w, 0);
  EXPECT_LT(h, 200) << "the page area leaves the tabs out";
  EXPECT_LT(y, 10) << "the tabs stand on top, the page area reaches the bottom";
  EXPECT_LT(y + h, 200 - 10);

  // A point in the page area finds the top page; one on the tabs none.
  auto* turned = dynamic_cast<KAPESNotebookPagePart*>(n.second);
  turned->surfaceNotebookPage(env());
  EXPECT_EQ(n.notebook->childAtPosition(env(), x + 1, y + 1), n.second);
  EXPECT_EQ(n.notebook->childAtPosition(env(), x + 1, 199), nullptr);
  EXPECT_EQ(n.first->childAtPosition(env(), 1, 1), nullptr) << "a page has no items";
}

TEST(LiveAnswers, MenuItemsStandWhereTheirMenuShowsThem) {
  ensureApplication();
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  PWindow* bar = newPart("KAPESMenuBar", 3, frame.get());
  auto* file = newPart<KAPESMenuItem>("KAPESMenuItem", 5, bar);
  auto* edit = newPart<KAPESMenuItem>("KAPESMenuItem", 7, bar);
  file->_set_s_Text(env(), "File");
  edit->_set_s_Text(env(), "Edit");
  long w = 0, h = 0;
  edit->getSize(env(), w, h);
  EXPECT_EQ(w, edit->_get_l_Width(env())) << "without a live menu, the stored size";
  frame->restorePWindow(env(), nullptr, -1);
  auto* live = qobject_cast<QMenuBar*>(bar->get_pIWindow(env()));
  ASSERT_NE(live, nullptr);
  const QRect second = live->actionGeometry(live->actions()[1]);
  long x = 0, y = 0;
  edit->getSize(env(), w, h);
  edit->getPosition(env(), x, y);
  EXPECT_EQ(w, second.width());
  EXPECT_EQ(h, second.height());
  EXPECT_EQ(x, second.x());
  EXPECT_EQ(y, live->height() - second.y() - second.height());
  // Left and bottom edges are inside, right and top outside.
  EXPECT_EQ(bar->childAtPosition(env(), x, y), edit);
  long fileX = -1, fileY = -1;
  file->getPosition(env(), fileX, fileY);
  EXPECT_LT(fileX, x);
  EXPECT_EQ(bar->childAtPosition(env(), fileX, fileY), file);
  EXPECT_NE(bar->childAtPosition(env(), x + w, y), edit);
  EXPECT_EQ(bar->childAtPosition(env(), x, y + h), nullptr);
  long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  edit->queryTextRectangle(env(), x1, y1, x2, y2);
  EXPECT_EQ(x1, x);
  EXPECT_EQ(x2 - x1, w);
  EXPECT_EQ(y2 - y1, h);
  frame->deleteIWindow(env());
}

TEST(LiveAnswers, TextRectanglesPerTypeAndNoneForTypesWithoutOne) {
  ensureApplication();
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  struct Case {
    const char* className;
    bool wholeHeight;  // else a band along the top edge
    bool fromLeft;     // else inset from the left
  };
  const Case cases[] = {
      {"KAPESEntryField", true, true},  {"KAPESPushButton", true, true}, {"KAPESCheckBox", true, false},
      {"KAPESContainerControl", false, true}, {"KAPESGroupBox", false, false},
  };
  PWindow* canvas = newPart("KAPESCanvas", 2, frame.get());  // the client area
  std::vector<PWindow*> parts;
  unsigned long id = 10;
  for (const Case& c : cases) parts.push_back(newPart(c.className, id += 2, canvas));
  frame->restorePWindow(env(), nullptr, -1);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.className);
    QWidget* live = parts[i]->get_pIWindow(env());
    ASSERT_NE(live, nullptr);
    live->resize(120, 80);
    long x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    parts[i]->queryTextRectangle(env(), x1, y1, x2, y2);
    EXPECT_EQ(y2, 80) << "up to the top edge";
    EXPECT_EQ(y1 == 0, c.wholeHeight);
    EXPECT_GE(y1, 0);
    EXPECT_EQ(x1 == 0, c.fromLeft);
    EXPECT_EQ(x2, c.className == std::string("KAPESGroupBox") ? 120 - x1 : 120);
  }
  PartPtr<> timer(makePart("KAPESTimer"));
  long a = 0, b = 0, d = 0, e = 0;
  EXPECT_THROW(timer->queryTextRectangle(env(), a, b, d, e), IAssertionFailure);
  frame->deleteIWindow(env());
}

// A notebook that records how the builder treats its frame.
struct RecordingNotebook : SettingsNotebook {
  std::string seen;
  void enable(bool on) override { seen += on ? "E" : "e"; }
  void bringToFront() override { seen += "F"; }
};

TEST(LiveAnswers, EnablingReachesTheOpenNotebookAndTheLiveWindow) {
  ensureApplication();
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  PWindow* button = newPart("KAPESPushButton", 2, frame.get());
  button->enableNotebook(env(), 0, 0, 1);  // neither a notebook nor a window: nothing
  frame->restorePWindow(env(), nullptr, -1);
  RecordingNotebook notebook;
  button->set_pSettings(env(), &notebook);
  button->enableNotebook(env(), 0, 0, 1);
  EXPECT_FALSE(button->get_pIWindow(env())->isEnabled());
  button->enableNotebook(env(), 1, 1, 1);
  EXPECT_TRUE(button->get_pIWindow(env())->isEnabled());
  button->surfaceNotebook(env());
  button->showSettingsNotebook(env(), nullptr);
  EXPECT_EQ(notebook.seen, "eEFF") << "an open notebook comes to the front, none is opened";
  button->set_pSettings(env(), nullptr);
  frame->deleteIWindow(env());
}

}  // namespace

namespace {

TEST(LiveGeometry, ARaisedRectangleKeepsTheCornerTheUserDidNotMove) {
  // The current rectangle: (100, 100) to (150, 140); asked for 50 x 40,
  // raised to 50 x 80.
  struct Case {
    long left, bottom, wantBottom;
  };
  const Case cases[] = {
      {100, 100, 100},  // the same lower-left corner: the origin stays
      {100, 120, 120},  // no corner shared: as requested
  };
  for (const Case& c : cases) {
    long left = c.left, bottom = c.bottom;
    OmnuiControls::anchorRaisedRectangle(100, 100, 50, 40, left, bottom, 50, 40, 50, 80);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(bottom, c.wantBottom);
  }
  // The user dragged the bottom edge up (top left stays): the top stays.
  long left = 100, bottom = 120;
  OmnuiControls::anchorRaisedRectangle(100, 100, 50, 40, left, bottom, 50, 20, 50, 80);
  EXPECT_EQ(bottom, 140 - 80);
  // The left edge moved right (top right stays), both raised.
  left = 120, bottom = 100;
  OmnuiControls::anchorRaisedRectangle(100, 100, 50, 40, left, bottom, 30, 40, 60, 80);
  EXPECT_EQ(left, 150 - 60);
  EXPECT_EQ(bottom, 140 - 80);
  // The top edge dragged down (lower right stays) with only the width raised.
  left = 110, bottom = 100;
  OmnuiControls::anchorRaisedRectangle(100, 100, 50, 40, left, bottom, 40, 30, 60, 30);
  EXPECT_EQ(left, 150 - 60);
  EXPECT_EQ(bottom, 100);
}

TEST(LiveGeometry, ACombinationBoxIsNeverLowerThanItsLeastHeight) {
  ensureApplication();
  std::unique_ptr<TestDocument, PartDeleterOf> doc(newDocument());
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  frame->_set_p_GUIDO(env(), asGUIDO(doc.get()));
  PWindow* canvas = newPart("KAPESCanvas", 2, frame.get());
  PWindow* combo = newPart("KAPESComboBox", 3, canvas);
  combo->setSize(env(), 40, 5);
  EXPECT_EQ(combo->_get_l_Height(env()), 5) << "without a live window only stored";
  frame->restorePWindow(env(), nullptr, -1);
  QWidget* live = combo->get_pIWindow(env());
  const QSize least = live->minimumSizeHint();
  ASSERT_GT(least.height(), 5);
  combo->setSize(env(), 140, 5);
  EXPECT_EQ(live->height(), least.height());
  combo->setSizeAndPosition(env(), 1, 1, 30, 40);  // within the least size: as asked
  EXPECT_EQ(live->size(), QSize(1, 1));
  combo->setSizeAndPosition(env(), least.width() + 50, 1, 30, 40);
  EXPECT_EQ(live->size(), QSize(least.width() + 50, least.height()));
  EXPECT_EQ(combo->_get_l_Height(env()), least.height());

  // Copied back from the live window: the open notebook's size page hears of it.
  struct Pages : RecordingNotebook {
    void refresh(const char* page) override { seen += std::string(page) + " "; }
  } pages;
  combo->set_pSettings(env(), &pages);
  live->move(live->x() + 7, live->y());
  combo->copyAttributesPM2Ormel(env(), 3);
  EXPECT_EQ(combo->_get_l_Left(env()), 37);
  EXPECT_EQ(pages.seen, "size ");
  combo->copyAttributesPM2Ormel(env(), 3);
  EXPECT_EQ(pages.seen, "size ") << "nothing changed";
  EXPECT_EQ(pendingNylException(env()), nullptr);
  combo->set_pSettings(env(), nullptr);
  frame->deleteIWindow(env());
}

// A list box of whole items that grows with a larger font tells its monitor
// the new rectangle (the editor records it); without a monitor that takes
// it the part keeps the new size itself.
TEST(LiveGeometry, AListBoxGrownByItsFontTellsItsMonitorTheNewRectangle) {
  struct Watcher : RecordingMonitor {
    std::vector<long> rect;
    bool takes = true;
    bool windowRectChanged(int, long left, long bottom, long width, long height, int record) override {
      EXPECT_EQ(record, 1);
      rect = {left, bottom, width, height};
      return takes;
    }
  };
  for (const bool takes : {true, false}) {
    SCOPED_TRACE(takes);
    ensureApplication();
    std::unique_ptr<TestDocument, PartDeleterOf> doc(newDocument());
    PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
    frame->_set_p_GUIDO(env(), asGUIDO(doc.get()));
    PWindow* canvas = newPart("KAPESCanvas", 2, frame.get());
    auto* list = dynamic_cast<PTextWindow*>(newPart("KAPESListBox", 3, canvas));
    ASSERT_NE(list, nullptr);
    frame->restorePWindow(env(), nullptr, -1);
    list->setSizeAndPosition(env(), 100, 1, 10, 10);  // one item high
    const long height = list->_get_l_Height(env());
    Watcher watcher;
    watcher.takes = takes;
    list->set_pIWindowMonitor(env(), &watcher);
    list->setFontInfoFromIFontAndUpdateIWindow(env(), IFont(IString("Serif"), 40), false, 0);
    const long grown = list->get_pIWindow(env())->height();
    ASSERT_GT(grown, height);
    ASSERT_EQ(watcher.rect, (std::vector<long>{10, 10, 100, grown}));
    // Taken by the monitor, the part is the monitor's to change.
    EXPECT_EQ(list->_get_l_Height(env()), takes ? height : grown);
    list->set_pIWindowMonitor(env(), nullptr);
    frame->deleteIWindow(env());
  }
}

TEST(LiveGeometry, AStatusBarLaysOutItsPanesForItsFramesWidth) {
  ensureApplication();
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  auto* bar = dynamic_cast<KAPESStatusBar*>(newPart("KAPESStatusBar", 2, frame.get()));
  ASSERT_NE(bar, nullptr);
  const unsigned short codes[] = {5000, 2512, 50, 3000, 0};
  for (unsigned i = 0; i < 5; ++i) bar->setPane(i, codes[i]);
  long widths[5], first[5], second[5];
  EXPECT_EQ(OmnuiControls::instance()->setStatusBarPanes(env(), bar, nullptr, 400, widths, first, second), 2u);
  const long wantWidths[] = {200, 200 + 400 * 2512 / 10000, 0, 0, 0};
  for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(widths[i], wantWidths[i]) << i;
  EXPECT_EQ(first[1], 1);
  EXPECT_EQ(second[1], 2);
  frame->restorePWindow(env(), nullptr, -1);
  ASSERT_NE(bar->get_pIWindow(env()), nullptr);
  frame->get_pIWindow(env())->resize(600, 300);
  bar->parentFrameResized(env());
  QWidget* live = bar->get_pIWindow(env());
  const QList<QVariant> edges = live->property("paneEdges").toList();
  ASSERT_EQ(edges.size(), 2);
  EXPECT_EQ(edges[0].toLongLong(), 300);
  // The second pane raised and right-aligned, the first sunken and left.
  EXPECT_EQ(live->property("paneBorders").toList(), (QList<QVariant>{QVariant::fromValue(0L), QVariant::fromValue(1L)}));
  EXPECT_EQ(live->property("paneAligns").toList(), (QList<QVariant>{QVariant::fromValue(0L), QVariant::fromValue(2L)}));
  // Each pane shows the designer's pane text.
  live->resize(600, 24);
  OmnuiControls::setApplicationText(15008, "");
  const QImage blank = live->grab().toImage();
  OmnuiControls::setApplicationText(15008, "Pane text");
  EXPECT_NE(live->grab().toImage(), blank);
  OmnuiControls::setApplicationText(15008, "");
  EXPECT_EQ(pendingNylException(env()), nullptr);
  frame->deleteIWindow(env());
}

}  // namespace

namespace {

TEST(FrameDefaults, ANewFrameHasItsTitleButtonsAndTheProfilesDialogBackground) {
  namespace st = partstyle;
  const unsigned long frame = st::kVisible | st::kFrameMinimize | st::kFrameSystemMenu | st::kFrameMaximize |
                              st::kFrameTitleBar | st::kFrameSizingBorder;
  for (bool dialog : {false, true}) {
    SCOPED_TRACE(dialog);
    OmnuiControls::instance()->dialogBackground = dialog;
    for (const char* className : {"KAPESFrameWindow", "KAPESFrameWindowCanvas"}) {
      PartPtr<> part(newPart(className, 1));
      EXPECT_EQ(part->_get_ul_Styles(env()), frame | (dialog ? st::kFrameDialogBackground : 0)) << className;
    }
  }
  OmnuiControls::instance()->dialogBackground = false;
}

// The profile's default part font as a test sets it; no face: none.
std::string profileFace, profileSize;
bool profileFont(std::string& face, std::string& size, bool& bold, bool& italic) {
  if (profileFace.empty()) return false;
  face = profileFace;
  size = profileSize;
  bold = true;
  italic = false;
  return true;
}

// A canvas built for the first time takes the profile's default part font
// into its record, its live window and its attribute text, and is then
// initialised; an initialised one (read, or built before) keeps its own.
TEST(CanvasDefaults, ANewCanvasTakesTheProfilesPartFontOnce) {
  ensureApplication();
  OmnuiControls* builder = OmnuiControls::instance();
  builder->profilePartFont = profileFont;
  struct Case {
    const char* what;
    const char* face;
    const char* size;
    bool initialized;
    FontRecord expected;
  };
  const FontRecord defaultFont{0, kFontDefault, ""};
  const Case cases[] = {
      {"a new canvas", "Courier", "14", false, {14, kFontBold, "Courier"}},
      {"a size that is no number", "Courier", "big", false, {OmnuiControls::defaultFontSize(), kFontBold, "Courier"}},
      {"no part font in the profile", "", "", false, defaultFont},
      {"a canvas already initialised", "Courier", "14", true, defaultFont},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    profileFace = c.face;
    profileSize = c.size;
    std::unique_ptr<TestDocument, PartDeleterOf> doc{newDocument()};
    PartPtr<PContainerWindow> frame{attached(newPart<PContainerWindow>("KAPESFrameWindow", 1), doc.get())};
    auto* canvas = newPart<KAPESCanvas>("KAPESCanvas", 2, frame.get());
    canvas->_set_b_Initialized(env(), c.initialized);
    frame->restorePWindow(env(), nullptr, -1);
    const NylExceptionRecord* failure = pendingNylException(env());
    ASSERT_EQ(failure, nullptr) << failure->classCode << " " << failure->reason;
    EXPECT_TRUE(canvas->_get_b_Initialized(env()));
    const FontRecord& font = canvas->fonts(env())[0];
    EXPECT_EQ(font.faceName, c.expected.faceName);
    EXPECT_EQ(font.flags, c.expected.flags);
    EXPECT_EQ(font.pointSize, c.expected.pointSize);
    QWidget* live = canvas->get_pIWindow(env());
    ASSERT_NE(live, nullptr);
    if (*c.expected.faceName.c_str()) {
      EXPECT_EQ(live->font().family(), QString::fromStdString(c.expected.faceName));
      EXPECT_EQ(live->font().pointSize(), static_cast<int>(c.expected.pointSize));
      EXPECT_TRUE(live->font().bold());
      EXPECT_GT(doc->dirty, 0) << "the document changed";
      const std::string text(canvas->getAttributesAsString(env()));
      EXPECT_NE(text.find(" 0 %&Courier&% 1 0 " + std::to_string(c.expected.pointSize) + " 0 0 0 0 0 "),
                std::string::npos)
          << text;
    }
    // Built again, it keeps what it has although the profile changed.
    profileFace = "Serif";
    frame->deleteIWindow(env());
    frame->restorePWindow(env(), nullptr, -1);
    EXPECT_EQ(canvas->fonts(env())[0].faceName, c.expected.faceName);
    frame->deleteIWindow(env());
  }
  builder->profilePartFont = nullptr;
  profileFace.clear();
}

// A canvas read back from a document (already initialised) shows the font
// it was stored with once it is built, with or without children on it.
TEST(CanvasDefaults, AReadCanvasShowsItsOwnFontWithOrWithoutChildren) {
  ensureApplication();
  for (const bool withChild : {false, true}) {
    SCOPED_TRACE(withChild ? "with a child" : "empty");
    std::unique_ptr<TestDocument, PartDeleterOf> doc{newDocument()};
    PartPtr<PContainerWindow> frame{attached(newPart<PContainerWindow>("KAPESFrameWindow", 1), doc.get())};
    auto* canvas = newPart<KAPESCanvas>("KAPESCanvas", 2, frame.get());
    if (withChild) newPart("KAPESPushButton", 3, canvas);
    canvas->_set_b_Initialized(env(), true);
    canvas->fonts(env())[0] = FontRecord{17, kFontBold, "Courier"};
    frame->restorePWindow(env(), nullptr, -1);
    ASSERT_EQ(pendingNylException(env()), nullptr);
    QWidget* live = canvas->get_pIWindow(env());
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->font().family(), "Courier");
    EXPECT_EQ(live->font().pointSize(), 17);
    EXPECT_TRUE(live->font().bold());
    frame->deleteIWindow(env());
  }
}

}  // namespace

namespace {

TEST(LiveGeometry, AListBoxOfWholeItemsTakesTheLeastWholeHeight) {
  struct Case {
    long asked, item, extra, height;
  };
  for (const Case& c : {Case{50, 16, 4, 52}, Case{10, 16, 4, 20}, Case{52, 16, 4, 52}, Case{53, 16, 4, 68}})
    EXPECT_EQ(DesignListBox::wholeItemsHeight(c.asked, c.item, c.extra), c.height) << c.asked;

  ensureApplication();
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  PWindow* canvas = newPart("KAPESCanvas", 2, frame.get());
  PWindow* whole = newPart("KAPESListBox", 3, canvas);
  PWindow* exact = newPart("KAPESListBox", 5, canvas);
  exact->_set_ul_Styles(env(), exact->_get_ul_Styles(env()) | partstyle::kListExactSize);
  frame->restorePWindow(env(), nullptr, -1);
  auto* list = dynamic_cast<DesignListBox*>(whole->get_pIWindow(env()));
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->wholeItems());
  EXPECT_FALSE(dynamic_cast<DesignListBox*>(exact->get_pIWindow(env()))->wholeItems());
  const long asked = list->extraHeight() + 2 * list->itemHeight() + 1;
  whole->setSizeAndPosition(env(), 100, asked, 10, 10);
  EXPECT_EQ(list->height(), list->extraHeight() + 3 * list->itemHeight());
  exact->setSizeAndPosition(env(), 100, asked, 10, 10);
  EXPECT_EQ(exact->get_pIWindow(env())->height(), asked);
  whole->setSize(env(), 100, 1);
  EXPECT_EQ(list->height(), list->itemHeight()) << "never lower than one item";
  frame->deleteIWindow(env());
}

}  // namespace
