/*
 * Checks the builder from the outside: tests make parts with newPart, drive them or the
 * OmnuiControls instance, and compare what comes back with stored words, live Qt widgets or the
 * calls that the notebook and code libraries recorded. Live controls exist only between
 * restorePWindow on the top part and deleteIWindow, and ensureApplication comes before any widget.
 * The module code, the application texts, the notebook mode and the libraries' records outlive a
 * test, so a test that changes a setting puts one back before it ends. Some failures arrive as a
 * C++ exception, others as a pending exception in env() that the test reads and then frees.
 */
#include "gui/partmodel/builder/omnuic.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <vector>

#include "gui/partmodel/tests/partfixtures.h"
#include "platform/testsupport/buildpath.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/error.h"
#include "platform/win/library.h"

using namespace parttest;

namespace {

// The code comes from the last component of the path, with either kind of slash as separator, and
// its letter case is kept. Longer names are cut and shorter ones are filled with blanks, so the
// result has four characters: "ab" becomes "ab" and two blanks.
TEST(BuilderLibraries, ModuleCodeIsTheProgramNameCutToFour) {
  struct Case {
    const char* argument0;
    const char* code;
  };
  const Case cases[] = {
      {"/opt/ostrin/bin/kapedesign", "kape"},
      {"C:\\TOOLS\\KAPEDSGN.EXE", "KAPE"},
      {"ab", "ab  "},
      {"", "    "},
  };
  for (const Case& c : cases) EXPECT_EQ(OmnuiControls::moduleCodeOf(c.argument0), c.code) << c.argument0;
}

TEST(BuilderLibraries, NotebookAndCodeLibrariesAreBoundByNameAndCalled) {
  testsupport::ScopedEnv path("OSTRIN_LIBRARY_PATH", DESIGNERLIBS);
  // The module code is static state of the builder and decides which libraries it loads, so the
  // old one is kept here and put back once the calls are made.
  const std::string oldCode = OmnuiControls::moduleCode();
  OmnuiControls::setModuleCode("KAPE");
  PartPtr<> button(newPart("KAPESPushButton", 0x30));
  OmnuiControls* builder = OmnuiControls::instance();
  ASSERT_TRUE(builder->openSettingsNotebook(env(), button.get()));
  EXPECT_NE(button->get_pSettings(env()), nullptr) << "the notebook it answers is kept in the part";
  // The arguments must reach the library in this order; the recorded line below shows them again,
  // with the part type as its number, 22 for PushButton.
  EXPECT_EQ(builder->generateRC(ClassEnum::PushButton, 48, "ok.ico", "PushButton1", 0, 1, 2, 3), 0);
  EXPECT_EQ(builder->endGenerateRC(env(), button.get()), 0);
  builder->closeSettingsNotebook(env(), button.get());
  EXPECT_EQ(button->get_pSettings(env()), nullptr) << "a closed notebook is no longer the part's";
  OmnuiControls::setModuleCode(oldCode);

  plat::Library notebooks("KAPENB"), code("kapecg");
  // The whole record is compared, and a record grows for as long as the program runs. This test
  // therefore has to be the first in the process to call either library; the later ones cut off
  // the older calls or search for their own. The part's name ends in its ID in hexadecimal, 0x30
  // giving PSB0000030.
  EXPECT_EQ(std::string(notebooks.proc<const char* (*)()>("recordedCalls")()),
            "newSettingsNotebook KAPESPushButton PSB0000030\n"
            "closeSettingsNotebook KAPESPushButton PSB0000030\n");
  EXPECT_EQ(std::string(code.proc<const char* (*)()>("recordedCalls")()),
            "addCodeFromPWindow 22 48 ok.ico PushButton1 0 1 2 3\nendCodeFromPWindow KAPESPushButton\n");
}

// A window's resource script: each part in tree order with its icon file,
// a subfile's columns left out, and the window's end after its parts.
TEST(BuilderLibraries, AWindowsResourceScriptNamesEachPartThenEndsTheWindow) {
  // ScopedEnv points the library search at the test libraries for the length of this test.
  testsupport::ScopedEnv path("OSTRIN_LIBRARY_PATH", DESIGNERLIBS);
  const std::string oldCode = OmnuiControls::moduleCode();
  OmnuiControls::setModuleCode("KAPE");
  PartPtr<KAPESFramePart> frame(newPart<KAPESFramePart>("KAPESFrameWindow", 1));
  frame->_set_s_IconFilePath(env(), "shop.ico");
  PWindow* canvas = newPart("KAPESCanvas", 2, frame.get());
  PWindow* button = newPart("KAPESGraphicPushButton", 3, canvas);
  button->setFileName(env(), "ok.bmp");
  auto* subfile = newPart<PContainerWindow>("KAPESSubfile", 4, canvas);
  // The column is a child of the subfile, so a plain walk through the tree would reach it; the
  // expected record has no line with ID 5.
  newPart("KAPESSubfileEntryField", 5, subfile);
  plat::Library code("kapecg");
  // The record already holds the calls of earlier tests, so its length is taken first and only
  // what follows is compared.
  const std::string before = code.proc<const char* (*)()>("recordedCalls")();
  EXPECT_TRUE(frame->generateRC(env(), 7, 8, 9));
  // Asked directly, the column answers false and adds no call either: the record below still ends
  // with the window's own end.
  EXPECT_FALSE(subfile->children()[0]->generateRC(env(), 7, 8, 9));
  OmnuiControls::setModuleCode(oldCode);
  const std::string calls = std::string(code.proc<const char* (*)()>("recordedCalls")()).substr(before.size());
  // Each line holds the type number, the part's ID, its file, its name, a 0 and the three numbers
  // given to generateRC. The frame's icon and the button's bitmap both come out in the file's
  // place, and the canvas, which was given no file, leaves two blanks side by side there.
  EXPECT_EQ(calls, "addCodeFromPWindow 7 1 shop.ico FRA0000001 0 7 8 9\n"
                   "addCodeFromPWindow 1 2  CNV0000002 0 7 8 9\n"
                   "addCodeFromPWindow 9 3 ok.bmp GPB0000003 0 7 8 9\n"
                   "addCodeFromPWindow 29 4 - SFL0000004 0 7 8 9\n"
                   "endCodeFromPWindow KAPESFrameWindow\n");
}

// A code library that is not there reaches the caller of the window's
// resource script as the loader's error, not as a silent step. Run in a
// fresh copy of the program: a library once loaded stays loaded.
TEST(BuilderLibrariesDeathTest, AMissingCodeLibraryThrowsToTheCallerOfTheScript) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child process reports through its exit code: 0 when plat::Error arrived, 1 when generateRC
  // returned as if all were well. _Exit ends it at once, without static destructors or exit
  // handlers running.
  EXPECT_EXIT(
      {
        testsupport::ScopedEnv path("OSTRIN_LIBRARY_PATH", DESIGNERLIBS);
        OmnuiControls::setModuleCode("NONE");
        PartPtr<KAPESFramePart> frame(newPart<KAPESFramePart>("KAPESFrameWindow", 1));
        int code = 3;
        try {
          frame->generateRC(env(), 7, 8, 9);
          code = 1;
        } catch (const plat::Error&) {
          code = 0;
        }
        std::_Exit(code);
      },
      testing::ExitedWithCode(0), "");
}

// A part freed while its notebook is open deletes the notebook, which would
// otherwise be left editing a part that is gone.
TEST(BuilderLibraries, APartFreedWithItsNotebookOpenClosesTheNotebook) {
  testsupport::ScopedEnv path("OSTRIN_LIBRARY_PATH", DESIGNERLIBS);
  const std::string oldCode = OmnuiControls::moduleCode();
  OmnuiControls::setModuleCode("KAPE");
  // The ID 0x41 belongs to this test alone, so its pair of lines can be found among the calls that
  // other tests left in the record.
  PartPtr<> button(newPart("KAPESPushButton", 0x41));
  ASSERT_TRUE(OmnuiControls::instance()->openSettingsNotebook(env(), button.get()));
  // Freeing the part is the only step that can close the notebook here, as closeSettingsNotebook
  // is not called. The module code must still be KAPE at this point.
  button.reset();
  OmnuiControls::setModuleCode(oldCode);
  plat::Library notebooks("KAPENB");
  const std::string calls(notebooks.proc<const char* (*)()>("recordedCalls")());
  EXPECT_NE(calls.find("newSettingsNotebook KAPESPushButton PSB0000041\n"
                       "closeSettingsNotebook KAPESPushButton PSB0000041\n"),
            std::string::npos)
      << calls;
}

// The events the builder sent to the main window, in order: the event number, and whether a
// parameter came with it.
std::vector<std::pair<unsigned long, bool>> mainWindowEvents;
long answer1229 = 1;

TEST(BuilderLibraries, SingleNotebookModeAsksAndTellsTheMainWindow) {
  testsupport::ScopedEnv path("OSTRIN_LIBRARY_PATH", DESIGNERLIBS);
  const std::string oldCode = OmnuiControls::moduleCode();
  OmnuiControls* builder = OmnuiControls::instance();
  builder->singleNotebook = true;
  // The callback has no captures and writes to the two variables above. Events other than 1229 are
  // answered with 0.
  builder->mainWindowEvent = [](unsigned long event, void* parameter) {
    mainWindowEvents.emplace_back(event, parameter != nullptr);
    return event == 1229 ? answer1229 : 0L;
  };
  OmnuiControls::setModuleCode("KAPE");
  PartPtr<> field(newPart("KAPESEntryField", 0x31));

  answer1229 = 0;
  field->showSettingsNotebook(env(), nullptr);
  EXPECT_EQ(field->get_pSettings(env()), nullptr) << "the main window refused";
  // A refusal is an ordinary outcome: the part has no notebook and no exception is left pending.
  EXPECT_EQ(pendingNylException(env()), nullptr);

  answer1229 = 1;
  // The counter belongs to the shared builder and keeps counting across tests, so the test
  // compares it with its value from before.
  const unsigned long surfaced = builder->notebooksSurfaced;
  field->showSettingsNotebook(env(), nullptr);
  field->showSettingsNotebook(env(), nullptr);
  EXPECT_NE(field->get_pSettings(env()), nullptr);
  EXPECT_EQ(builder->notebooksSurfaced, surfaced + 1) << "the second request brings the open one forward";
  field->notifyCloseSettingsNotebook(env(), false);
  EXPECT_EQ(field->get_pSettings(env()), nullptr);
  plat::Library notebooks("KAPENB");
  const std::string calls(notebooks.proc<const char* (*)()>("recordedCalls")());
  EXPECT_NE(calls.find("newSettingsNotebook KAPESEntryField ENT0000031\n"
                       "closeSettingsNotebook KAPESEntryField ENT0000031\n"),
            std::string::npos)
      << calls << ": the closed notebook is deleted";
  // Traced: the refused request asks once (1229). The accepted one asks again and then reports the
  // open notebook (1230 with a parameter). Bringing it forward sends nothing, and closing reports
  // 1230 without a parameter. Four events therefore stand for three requests and one close.
  EXPECT_EQ(mainWindowEvents, (std::vector<std::pair<unsigned long, bool>>{
                                  {1229, false}, {1229, false}, {1230, true}, {1230, false}}));
  // The builder is one shared instance, so the mode and the callback are taken back; otherwise
  // later notebooks would still be announced to this test's callback.
  builder->singleNotebook = false;
  builder->mainWindowEvent = nullptr;
  OmnuiControls::setModuleCode(oldCode);
}

TEST(BuilderDefaults, ColourAreasAndIndexesByType) {
  struct Case {
    ClassEnum type;
    const char* areas;
    // The position of the background and of the foreground within the area list, counted from 0;
    // -1 means the type has no such area. A push button has two areas, background at 0 and
    // foreground at 1, while a group box has a foreground only.
    long background, foreground;
  };
  const Case cases[] = {
      {ClassEnum::GroupBox, "FFFFFFFF", -1, 0},
      {ClassEnum::Image, "FFFFFFFF", 0, -1},
      {ClassEnum::PushButton, "FFFFFFFF FFFFFFFF", 0, 1},
      {ClassEnum::Subfile, "FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF", -1, -1},
      {ClassEnum::TextSpinButton, "FFFFFFFF FFFFFFFF", 0, 1},
      {ClassEnum::Timer, "", -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(OmnuiControls::defaultColorAreas(c.type), c.areas);
    // The second argument selects what is asked for: 0 the background, 1 the foreground.
    EXPECT_EQ(OmnuiControls::colorAreaIndex(c.type, 0), c.background);
    EXPECT_EQ(OmnuiControls::colorAreaIndex(c.type, 1), c.foreground);
  }
  // A calendar has 17 areas of eight digits with a blank between neighbours: 17 * 8 + 16 = 152
  // characters, which is 17 * 9 - 1.
  EXPECT_EQ(OmnuiControls::defaultColorAreas(ClassEnum::Calendar).size(), 17u * 9 - 1);
  EXPECT_EQ(notImplementedText(ClassEnum::Timer), "*** THIS FUNCTION HAS NOT YET BEEN IMPLEMENTED ***32");
}

TEST(BuilderDefaults, StyleWordsOfNewPartsByType) {
  using namespace partstyle;
  const struct {
    ClassEnum type;
    unsigned long styles;
  } cases[] = {
      {ClassEnum::ContainerControl, kVisible | kTabStop},
      {ClassEnum::Notebook, kVisible | kTabStop | kNotebookMajorTabs},
      {ClassEnum::VScrollBar, kVisible | kTabStop},
      {ClassEnum::HScrollBar, kVisible | kTabStop},
      {ClassEnum::TextSpinButton, kVisible | kTabStop},
      {ClassEnum::NumericSpinButton, kVisible | kTabStop},
      {ClassEnum::RadioButton, kVisible | kTabStop},
      {ClassEnum::GroupBox, kVisible},
      {ClassEnum::NoPartType, 0},
  };
  for (const auto& c : cases) {
    // Both words start at 1, a value that no row expects, so a type for which the function wrote
    // nothing would fail. NoPartType too must have its words set to 0.
    unsigned long styles = 1, ext = 1;
    OmnuiControls::defaultStyles(c.type, styles, ext);
    EXPECT_EQ(styles, c.styles) << static_cast<int>(c.type);
    EXPECT_EQ(ext, 0u) << static_cast<int>(c.type);
  }
}

}  // namespace

TEST(BuilderTexts, NewCalendarsTakeTheWeekStartAndTitleFormatOfTheApplication) {
  struct Case {
    const char* text;
    // The week start sits in the style word from bit 20 upwards: "3" gives 3 << 20 = 0x300000. The
    // days 1 to 6 are stored this way, while "7" and "0" give no bits.
    unsigned long bits;
  };
  for (const Case& c : {Case{"3", 0x300000}, Case{"1", 0x100000}, Case{"6", 0x600000}, Case{"7", 0},
                        Case{"0", 0}, Case{"", 0}}) {
    OmnuiControls::setApplicationText(15051, c.text);
    EXPECT_EQ(OmnuiControls::calendarWeekStartStyle(), c.bits) << c.text;
  }
  // The text has to be set before the calendar is made, because a new calendar takes its week
  // start at creation.
  OmnuiControls::setApplicationText(15051, "2");
  PartPtr<KAPESCalendar> calendar(newPart<KAPESCalendar>("KAPESCalendar", 0x40));
  // The week start is added to the other default bits without touching them: 0x200000 | 0x2804010
  // = 0x2A04010.
  EXPECT_EQ(calendar->_get_ul_CalendarStyles(env()), 0x200000u | 0x2804010u);
  EXPECT_STREQ(calendar->_get_s_Text(env()), "MMONTH YYEAR");
  OmnuiControls::setApplicationText(15051, "");
}

namespace {

// Counts what the builder tells a part's watcher.
struct CountingMonitor : IWindowMonitor {
  int built = 0, going = 0, refreshed = 0;
  // Whether the wait pointer was up during the last liveWindowBuilt call. It has to be noted
  // inside the call, since the builder has taken the pointer away again by the time setStyles
  // returns.
  bool waitPointerWhileBuilt = false;
  void nameChanged(PWindow*) override {}
  void textChanged(const IString&, const IString&) override {}
  void liveWindowBuilt(PWindow*, QWidget*) override {
    ++built;
    // overrideCursor answers null when no override is set, hence the check before its shape is
    // read.
    const QCursor* pointer = QApplication::overrideCursor();
    waitPointerWhileBuilt = pointer && pointer->shape() == Qt::WaitCursor;
  }
  void liveWindowGoing(PWindow*) override { ++going; }
  void settingsNotebookClosed() override {}
  void childChanged(PWindow*, unsigned long) override {}
  void refresh() override { ++refreshed; }
};

}  // namespace

// The return value tells the failures apart: 0 for a text that was found, 3 for a number the
// library lacks, 4 for a library that cannot be found. On failure the caller's string is left as
// it was, so a default put there beforehand survives. The library's name is found in either letter
// case.
TEST(BuilderTexts, StringsAreReadFromTheNamedLibraryForEachCall) {
  // The part model's library holds the part types' texts; what each call
  // answers, and the text it leaves in out (which starts as "kept").
  struct Case {
    const char* library;
    unsigned long number;
    unsigned long code;
    const char* out;
  };
  const Case cases[] = {
      {"kapectrr", 2000 + static_cast<unsigned long>(ClassEnum::Graph), 0, "GRF"},
      {"kapectrr", 5000 + static_cast<unsigned long>(ClassEnum::Graph), 0, "Graph"},
      {"KAPECTRR", 3004, 0, "X axis"},
      {"kapectrr", 4002, 0, "Input buttons"},
      {"kapectrr", 99999, 3, "kept"},        // a number the library lacks
      {"NOSUCHLIBRARY", 3004, 4, "kept"},    // a library that does not exist
      {"", 3004, 2, "kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.library) + " " + std::to_string(c.number));
    IString out("kept");
    EXPECT_EQ(OmnuiControls::loadStringResource(out, c.number, c.library), c.code);
    EXPECT_EQ(std::string(out), c.out);
  }

  // The calendar texts are the designer's resource library's (module code
  // + "RC"); a program without that library has the title format only.
  const std::string oldCode = OmnuiControls::moduleCode();
  // The same text number is asked under two module codes, one after the other. The answer must
  // follow the code now set, so a text found for KAPE may not be served again for ZZZZ.
  for (const auto& [code, weekStart] : {std::pair{"KAPE", "0"}, std::pair{"ZZZZ", ""}}) {
    SCOPED_TRACE(code);
    OmnuiControls::setModuleCode(code);
    EXPECT_EQ(OmnuiControls::applicationText(15051), weekStart);
    IString title;
    OmnuiControls::loadDefaultText(title);
    EXPECT_EQ(std::string(title), "MMONTH YYEAR");
  }
  OmnuiControls::setModuleCode(oldCode);
}

// A top part's live window going: the window is hidden first, then each
// child's watcher hears its own window go, the last child first.
TEST(BuilderStyles, AFramesWindowGoesHiddenWithItsChildrenFirst) {
  ensureApplication();
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  frame->setSize(env(), 300, 200);
  PWindow* first = newPart("KAPESPushButton", 2, frame.get());
  PWindow* second = newPart("KAPESCheckBox", 3, frame.get());
  frame->restorePWindow(env(), nullptr, -1);
  frame->get_pIWindow(env())->show();
  std::vector<std::string> heard;
  // Notes, at the moment of the call, whether the part still has its window and whether the frame
  // is visible; neither can be seen once deleteIWindow has returned.
  struct Watch : CountingMonitor {
    std::vector<std::string>* heard;
    const char* name;
    PContainerWindow* frame;
    void liveWindowGoing(PWindow* part) override {
      // The frame's window is looked up anew on each call and may be null, which counts as hidden.
      QWidget* top = frame->get_pIWindow(env());
      heard->push_back(std::string(name) + (part->get_pIWindow(env()) ? " standing" : " gone") +
                       (top && top->isVisible() ? " frame shown" : " frame hidden"));
    }
  };
  Watch firstWatch, secondWatch;
  firstWatch.heard = secondWatch.heard = &heard;
  firstWatch.name = "first";
  secondWatch.name = "second";
  firstWatch.frame = secondWatch.frame = frame.get();
  first->set_pIWindowMonitor(env(), &firstWatch);
  second->set_pIWindowMonitor(env(), &secondWatch);
  frame->deleteIWindow(env());
  // The second child was added last and is heard first. Each child still has its window when its
  // watcher is told, so a watcher may use the window during the call.
  EXPECT_EQ(heard, (std::vector<std::string>{"second standing frame hidden", "first standing frame hidden"}));
  EXPECT_EQ(frame->get_pIWindow(env()), nullptr);
  EXPECT_EQ(first->get_pIWindow(env()), nullptr);
  EXPECT_EQ(second->get_pIWindow(env()), nullptr);
  EXPECT_EQ(pendingNylException(env()), nullptr);
  // The watchers are declared after the frame and so are destroyed before it. Without this the
  // parts would hold pointers to dead watchers while the frame is freed.
  first->set_pIWindowMonitor(env(), nullptr);
  second->set_pIWindowMonitor(env(), nullptr);
}

TEST(BuilderStyles, ShownControlsWithChangedWordsAreRebuiltInTheirPlace) {
  ensureApplication();
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  frame->setSize(env(), 300, 200);
  PWindow* first = newPart("KAPESPushButton", 2, frame.get());
  PWindow* box = newPart("KAPESCheckBox", 3, frame.get());
  PWindow* notebook = newPart("KAPESNotebook", 4, frame.get());
  box->setPosition(env(), 20, 40);
  frame->restorePWindow(env(), nullptr, -1);
  CountingMonitor boxWatch, bookWatch;
  box->set_pIWindowMonitor(env(), &boxWatch);
  notebook->set_pIWindowMonitor(env(), &bookWatch);
  // The words before any change; each step below adds the group style to them or takes it away, so
  // the expected number of builds follows from one bit.
  const unsigned long styles = box->_get_ul_Styles(env());

  box->get_pIWindow(env())->hide();
  box->setStyles(env(), styles | partstyle::kGroup, 0);
  EXPECT_EQ(boxWatch.built, 0) << "a hidden control waits for its next build";
  EXPECT_EQ(box->_get_ul_Styles(env()), styles | partstyle::kGroup) << "the words are stored all the same";

  box->get_pIWindow(env())->show();
  // New words are compared with the stored ones, not with those the control was built from. The
  // group style was stored while the control was hidden, so setting it again is no change, even
  // though the control now showing was built without it.
  box->setStyles(env(), styles | partstyle::kGroup, 0);
  EXPECT_EQ(boxWatch.built, 0) << "unchanged words keep the control";

  // This differs from the stored words and the control is visible, so the old control goes once
  // and a new one is built once.
  box->setStyles(env(), styles, 0);
  EXPECT_EQ(boxWatch.going, 1);
  EXPECT_EQ(boxWatch.built, 1);
  EXPECT_TRUE(boxWatch.waitPointerWhileBuilt) << "the wait pointer while the control is built anew";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "and the pointer before afterwards";
  // The rebuild replaced the widget, so the pointer has to be fetched again; one taken before
  // setStyles would point to a deleted control.
  QWidget* rebuilt = box->get_pIWindow(env());
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->parentWidget(), frame->get_pIWindow(env()));
  EXPECT_FALSE(rebuilt->isHidden()) << "the new control is shown";
  EXPECT_EQ(rebuilt->x(), 20);
  // The part counts its bottom upwards in the 200 high frame while Qt counts y downwards: the
  // bottom edge lies at 200 - 40 = 160, and the top one control height above it. A control 20 high
  // would stand at y 140.
  EXPECT_EQ(rebuilt->y(), 200 - 40 - rebuilt->height()) << "placed from the part's rectangle, y up";
  // The builder marks the part only while its control is being replaced; the mark must be gone
  // afterwards.
  EXPECT_EQ(OmnuiControls::instance()->partBeingRebuilt, nullptr);
  EXPECT_NE(first->get_pIWindow(env()), nullptr);

  const unsigned long bookStyles = notebook->_get_ul_Styles(env());
  notebook->setStyles(env(), bookStyles ^ partstyle::kTabStop, 0);
  EXPECT_EQ(bookWatch.built, 0) << "a notebook takes other styles in place";
  // The tab stop bit stays toggled from the call before, so the major tabs bit is the only
  // difference from the stored words and must be what causes the rebuild.
  notebook->setStyles(env(), bookStyles ^ partstyle::kTabStop ^ partstyle::kNotebookMajorTabs, 0);
  EXPECT_EQ(bookWatch.built, 1) << "its tab style needs a new notebook";
  // A rebuilt notebook also asks its watcher to refresh, once for the one rebuild; the tab stop
  // change before it asked for none.
  EXPECT_EQ(bookWatch.refreshed, 1);

  // Both watchers die before the frame does, so they are detached first, which also keeps the
  // deletion below out of their counts.
  box->set_pIWindowMonitor(env(), nullptr);
  notebook->set_pIWindowMonitor(env(), nullptr);
  frame->deleteIWindow(env());
  // Without a live window a rebuild does nothing.
  box->destroyThenRecreateIWindow(env(), false);
  EXPECT_EQ(box->get_pIWindow(env()), nullptr);
}

TEST(BuilderStyles, TypesWithoutLiveStylesAreNotImplemented) {
  ensureApplication();
  for (const char* name : {"KAPESGraph", "KAPESSubfileEntryField", "KAPESMenuItem"}) {
    PartPtr<> part(makePart(name));
    // The refusal is thrown as a C++ exception and not left pending in the environment, so a
    // caller has to catch it.
    EXPECT_THROW(OmnuiControls::instance()->setControlStyles(env(), 1, 0, 0, 0, part.get()), IAssertionFailure)
        << name;
  }
  EXPECT_THROW(OmnuiControls::defaultControlAttributes(ClassEnum::Canvas), IAssertionFailure);
  // A menu item has default attributes, and they are 0; that is an answer, unlike the canvas, for
  // which the question itself is refused.
  EXPECT_EQ(OmnuiControls::defaultControlAttributes(ClassEnum::MenuItem), 0u);
}

TEST(BuilderStyles, TabStopAndGroupAreAskedAndSetInTheWords) {
  PartPtr<> button(newPart("KAPESRadioButton", 5));
  OmnuiControls* builder = OmnuiControls::instance();
  // The first flag is false to ask and true to set, the second picks the tab stop (true) or the
  // group style (false), and the third is the value to set. The calls here ask for the tab stop,
  // clear the group style, and then ask for each.
  EXPECT_TRUE(builder->getSetTabGroup(env(), button.get(), false, true, false)) << "a radio button stops the tab";
  EXPECT_TRUE(builder->getSetTabGroup(env(), button.get(), true, false, false));
  EXPECT_FALSE(builder->getSetTabGroup(env(), button.get(), false, false, false)) << "the group style was removed";
  EXPECT_TRUE(builder->getSetTabGroup(env(), button.get(), false, true, false)) << "the tab stop stays";
  // The words passed in are stored with the group style added; the part's earlier words are not
  // merged in. The tab stop seen just above is therefore gone from the result.
  OmnuiControls::addGroupStyle(env(), button.get(), partstyle::kVisible, 0);
  EXPECT_EQ(button->_get_ul_Styles(env()), partstyle::kVisible | partstyle::kGroup);
  EXPECT_EQ(button->_get_ul_ExtStyles(env()), 0u) << "the group style has no bit of the extended word";
}

TEST(BuilderStyles, ActiveStylesAnswerTheModeOfEachType) {
  struct Case {
    ClassEnum type;
    unsigned long styles;
    unsigned long active;
  };
  // Only the bits that make up a type's mode count. A tab stop does not change an entry field's
  // answer, and a push button answers 0 even with all style bits set.
  const Case cases[] = {
      {ClassEnum::ComboBox, partstyle::kComboDropDown | partstyle::kComboReadOnly, 6},
      {ClassEnum::ComboBox, partstyle::kComboSimple, 1},
      {ClassEnum::EntryField, partstyle::kEntryReadOnly | partstyle::kTabStop, 1},
      {ClassEnum::EntryField, partstyle::kTabStop, 0},
      {ClassEnum::ListBox, partstyle::kListMultipleSelect, 1},
      {ClassEnum::Slider, partstyle::kSliderHorizontal, 0},
      {ClassEnum::Slider, partstyle::kSliderVertical, 1},
      {ClassEnum::NumericSpinButton, partstyle::kSpinReadOnly, 1},
      {ClassEnum::PushButton, 0xFFFFFFFF, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OmnuiControls::activeStyles(c.styles, c.type, 0), c.active) << static_cast<unsigned>(c.type);
}

TEST(BuilderTexts, ValidationFlagsAreTheFourFormatNumbersAndGoBack) {
  PartPtr<PFormatTextWindow> field(newPart<PFormatTextWindow>("KAPESEntryField", 6));
  field->_set_us_DataType(env(), 0);
  field->_set_us_DataLength(env(), 5);
  field->_set_us_DecimalPlaces(env(), 2);
  field->_set_c_DecimalSymbol(env(), ',');
  // The four numbers are the data type, the length, the decimal places and the character code of
  // the decimal symbol, where a comma is 44.
  EXPECT_EQ(field->getValidationFlags(env()), "0 5 2 44");

  PartPtr<PFormatTextWindow> other(newPart<PFormatTextWindow>("KAPESStaticText", 7));
  // The flags written by one part are read back by another of a different type, so writing and
  // reading must agree on order and separators.
  other->setTextAndValidationFlags(env(), "Total", field->getValidationFlags(env()).c_str());
  EXPECT_EQ(other->getValidationFlags(env()), "0 5 2 44");
  EXPECT_STREQ(other->_get_s_Text(env()), "Total");

  // Three numbers instead of four are refused before anything is stored: the new text is dropped
  // with the flags, and the failure is left pending, not thrown.
  other->setTextAndValidationFlags(env(), "Changed", "1 9 0");
  ASSERT_NE(pendingNylException(env()), nullptr);
  EXPECT_EQ(pendingNylException(env())->classCode, 13000u);
  EXPECT_EQ(pendingNylException(env())->reason, 4u);
  ormel::ormelExceptionFree(env());
  EXPECT_EQ(other->getValidationFlags(env()), "0 5 2 44") << "three words change nothing";
  EXPECT_STREQ(other->_get_s_Text(env()), "Total");
}

// Types that keep no text in their live control refuse one: flags and a
// text for a subfile column, a text shown in a live list box.
TEST(BuilderTexts, TypesWithoutAShownTextAreNotImplemented) {
  ensureApplication();
  PartPtr<PFormatTextWindow> column(newPart<PFormatTextWindow>("KAPESSubfileEntryField", 8));
  // A column refuses with a thrown exception, whereas the live list box below leaves its refusal
  // pending.
  EXPECT_THROW(column->setTextAndValidationFlags(env(), "A", "0 5 0 46"), IAssertionFailure);
  PartPtr<PWindow> page(makePart("KAPESNotebookPage"));
  page->setTextAndValidationFlags(env(), "Page", "0 5 0 46");
  EXPECT_EQ(pendingNylException(env()), nullptr) << "a notebook page takes nothing";

  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  auto* list = newPart<PTextWindow>("KAPESListBox", 2, frame.get());
  frame->restorePWindow(env(), nullptr, -1);
  ASSERT_NE(list->get_pIWindow(env()), nullptr);
  // Checked before setText so that the exception found afterwards is known to come from that call
  // and not from building the window.
  ASSERT_EQ(pendingNylException(env()), nullptr);
  list->setText(env(), "Items");
  ASSERT_NE(pendingNylException(env()), nullptr);
  EXPECT_EQ(pendingNylException(env())->classCode, 8000u);
  EXPECT_EQ(pendingNylException(env())->reason, 7u);
  ormel::ormelExceptionFree(env());
  frame->deleteIWindow(env());
}

TEST(BuilderTexts, SubfileColumnValuesAreSplitAtTheSeparator) {
  PartPtr<PTextWindow> column(newPart<PTextWindow>("KAPESSubfileEntryField", 8));
  column->setExternalText(env(), "A\nB", false);
  // The literal is split because a hex escape takes in every hex digit that follows: written in
  // one piece, \x1FB would be read as a single escape.
  EXPECT_STREQ(column->_get_s_Text(env()), "A\x1F" "B") << "a line end is stored as the separator";
  // Numbers 1 to 3 pick one value, and one that is absent comes back empty. 0 gives the whole text
  // with line ends restored, 4 the text just as stored, separator included.
  const std::pair<unsigned long, const char*> cases[] = {{1, "A"}, {2, "B"}, {3, ""}, {0, "A\nB"}, {4, "A\x1F" "B"}};
  for (const auto& [which, shown] : cases) EXPECT_EQ(column->getExternalText(env(), which), shown) << which;
}

TEST(BuilderTexts, TypedTextsAreCheckedForReferencesAndTheFieldFormat) {
  PartPtr<PFormatTextWindow> name(newPart<PFormatTextWindow>("KAPESEntryField", 9));
  name->_set_us_DataType(env(), 1);  // character
  name->_set_us_DataLength(env(), 5);
  PartPtr<PFormatTextWindow> amount(newPart<PFormatTextWindow>("KAPESEntryField", 10));
  amount->_set_us_DataType(env(), 0);  // numeric
  amount->_set_us_DataLength(env(), 5);
  amount->_set_us_DecimalPlaces(env(), 2);
  PartPtr<> button(newPart("KAPESPushButton", 11));
  PartPtr<> timer(newPart("KAPESTimer", 12));
  struct Case {
    PWindow* part;
    const char* text;
    // With this set, a text that starts with ^ is taken as a reference and must be a single word,
    // where even a blank at the end is refused with 18211. Without it the same text is treated as
    // plain text and held to the format.
    bool checkWords;
    // Leaves out the check against the field's type and length, so seven characters pass in a
    // field of five.
    bool skipFormat;
    unsigned long result;
  };
  // 18210 means the text does not fit the format. The amount field has 5 digits of which 2 are
  // decimals, leaving 3 whole digits: "12.5" fits and "1234" does not. A push button has no format
  // to break, and a timer, which takes no text, answers 18216.
  const Case cases[] = {
      {name.get(), "ABC", true, false, 0},
      {name.get(), "ABCDEFG", true, false, 18210},
      {name.get(), "ABCDEFG", true, true, 0},
      {name.get(), "^MESSAGE1", true, false, 0},  // a reference is not held to the format
      {name.get(), "^MSG1 ", true, false, 18211},
      {name.get(), "^MSG1 MORE", true, false, 18211},
      {name.get(), "^MSG1 MORE", false, false, 18210},
      {amount.get(), "12.5", false, false, 0},
      {amount.get(), "1234", false, false, 18210},  // four whole digits in a 5.2 field
      {button.get(), "Any text at all", true, false, 0},
      {timer.get(), "Tick", true, false, 18216},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.part->isTextValid(env(), c.text, c.checkWords, c.skipFormat), c.result)
        << c.part->get_s_ClassName(env()) << " \"" << c.text << '"';
  // The result 0 also means valid, so a caller that may pass null has to look for a pending
  // exception before relying on it.
  EXPECT_EQ(name->isTextValid(env(), nullptr, false, false), 0u);
  ASSERT_NE(pendingNylException(env()), nullptr) << "a missing text is a failure, not a verdict";
  EXPECT_EQ(pendingNylException(env())->reason, 4u);
  ormel::ormelExceptionFree(env());
}

TEST(BuilderSettings, CheckedStatesTextLimitsAndRebuildsReachTheLiveControls) {
  ensureApplication();
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  frame->setSize(env(), 300, 200);
  PWindow* box = newPart("KAPESCheckBox", 2, frame.get());
  PWindow* radio = newPart("KAPESRadioButton", 3, frame.get());
  // The cast gives access to the data type, length and decimal places, which are set further down.
  auto* field = dynamic_cast<PFormatTextWindow*>(newPart("KAPESEntryField", 4, frame.get()));
  PWindow* spin = newPart("KAPESSpinButton", 5, frame.get());
  frame->restorePWindow(env(), nullptr, -1);

  for (PWindow* button : {box, radio}) {
    // Bit 0x2000 of the flag word is the checked state. The plain setter only stores the word;
    // setNonOmnuiAttributes carries it over to the live button.
    button->_set_ul_TolqaStyles(env(), button->_get_ul_TolqaStyles(env()) | 0x2000);
    button->setNonOmnuiAttributes(env());
    auto* live = qobject_cast<QAbstractButton*>(button->get_pIWindow(env()));
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(live->isChecked()) << button->get_s_ClassName(env());
    // The settings pages set the flag word through setTolqaStyles, which
    // brings the live control along.
    button->setTolqaStyles(env(), button->_get_ul_TolqaStyles(env()) & ~0x2000ul);
    // The same widget pointer is used before and after, so the state has to change in the existing
    // button and not through a rebuild.
    EXPECT_FALSE(live->isChecked()) << button->get_s_ClassName(env());
  }

  struct Limit {
    unsigned short type, length, decimals;
    int limit;
  };
  // The decimal places matter to a numeric field only: length 7 with 2 decimals allows 9 typed
  // characters, and 7 without decimals. A character field, type 1, stays at 7 whatever its
  // decimals say.
  const Limit limits[] = {{0, 7, 2, 9}, {1, 7, 2, 7}, {0, 7, 0, 7}};
  // The line edit is looked for among the children because the entry field's live window is a
  // widget around it, not the line edit itself.
  auto* line = field->get_pIWindow(env())->findChild<QLineEdit*>();
  ASSERT_NE(line, nullptr);
  for (const Limit& l : limits) {
    field->_set_us_DataType(env(), l.type);
    field->_set_us_DataLength(env(), l.length);
    field->_set_us_DecimalPlaces(env(), l.decimals);
    field->setNonOmnuiAttributes(env());
    EXPECT_EQ(line->maxLength(), l.limit) << l.type << " " << l.length << " " << l.decimals;
  }

  CountingMonitor watch;
  spin->set_pIWindowMonitor(env(), &watch);
  // No setting was changed beforehand, so the one build counted comes from the call itself.
  spin->setNonOmnuiAttributes(env());
  EXPECT_EQ(watch.built, 1) << "a spin button is made again with its settings";
  spin->set_pIWindowMonitor(env(), nullptr);
  EXPECT_EQ(pendingNylException(env()), nullptr);
  frame->deleteIWindow(env());
}

TEST(BuilderSettings, SubfileColumnOptionsComeFromTheDesignerFlags) {
  struct Case {
    unsigned long flags;
    unsigned long o1, o2, o3, o4;
  };
  // In the third row 0x20000 and 0x40000 are both set and the third option is 1, the value of the
  // first; 0x40000 alone gives 2, as the last row shows. The fourth option is 0 for 0x80000 and 2
  // for 0x200000.
  const Case cases[] = {
      {0, 1, 0, 7, 7},  // no option bit keeps the third and fourth as they were
      {0x2 | 0x8000, 0, 1, 7, 7},
      {0x20000 | 0x40000 | 0x80000, 1, 0, 1, 0},  // the first bit present wins
      {0x40000 | 0x200000, 1, 0, 2, 2},
  };
  for (const Case& c : cases) {
    // The first two start at 9, which no row expects, so they must be written in every case. The
    // last two start at 7 to show whether they were left alone.
    unsigned long o1 = 9, o2 = 9, o3 = 7, o4 = 7;
    OmnuiControls::subfileColumnOptions(c.flags, o1, o2, o3, o4);
    EXPECT_EQ(std::vector<unsigned long>({o1, o2, o3, o4}), std::vector<unsigned long>({c.o1, c.o2, c.o3, c.o4}))
        << std::hex << c.flags;
  }
}

// While a subtree is deleted its part is shown no more: its live window is
// hidden first (a notebook just off the screen) and a show asked for on the
// way does nothing.
TEST(BuilderDeletion, APartBeingDeletedIsHiddenFirstAndShownNoMore) {
  ensureApplication();
  struct Watcher : IWindowMonitor {
    void nameChanged(PWindow*) override {}
    void textChanged(const IString&, const IString&) override {}
    void liveWindowBuilt(PWindow*, QWidget*) override {}
    void settingsNotebookClosed() override {}
    void refresh() override {}
    void childChanged(PWindow*, unsigned long) override {}
    // Called in the middle of the deletion, the one moment at which the part is marked as being
    // deleted and its window still stands. The attempt to show it has to be made here.
    void liveWindowGoing(PWindow* child) override {
      deleting = OmnuiControls::instance()->deletingPart;
      QWidget* window = child->get_pIWindow(env());
      // Without a window the fields keep their starting values; shownBefore is then still true and
      // fails the push button's check.
      if (!window) return;
      at = window->pos();
      shownBefore = window->isVisible();
      OmnuiControls::instance()->showIWindow(env(), child, false);
      shownAfter = window->isVisible();
    }
    PWindow* deleting = nullptr;
    QPoint at;
    // Both start as true, the value a hidden control must not report, so a watcher that was never
    // called does not pass for a hidden push button.
    bool shownBefore = true, shownAfter = true;
  };
  for (const char* name : {"KAPESPushButton", "KAPESNotebook"}) {
    SCOPED_TRACE(name);
    PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
    auto* canvas = newPart<PContainerWindow>("KAPESCanvas", 2, frame.get());
    PWindow* child = newPart(name, 3, canvas);
    frame->restorePWindow(env(), nullptr, -1);
    frame->get_pIWindow(env())->show();
    ASSERT_NE(child->get_pIWindow(env()), nullptr);
    ASSERT_TRUE(child->get_pIWindow(env())->isVisible());
    Watcher watcher;
    child->set_pIWindowMonitor(env(), &watcher);
    // From here on child is compared as an address only; it must not be used as a part once it has
    // been deleted.
    canvas->deleteChild(env(), child);
    EXPECT_EQ(pendingNylException(env()), nullptr);
    EXPECT_EQ(watcher.deleting, child);
    EXPECT_EQ(OmnuiControls::instance()->deletingPart, nullptr) << "the old value is back";
    if (std::string(name) == "KAPESNotebook") {
      // The notebook is not hidden but moved, so its position is checked where the push button's
      // visibility is.
      EXPECT_GT(watcher.at.x(), 100) << "moved off the screen";
    } else {
      EXPECT_FALSE(watcher.shownBefore);
    }
    EXPECT_EQ(watcher.shownAfter, watcher.shownBefore) << "no show while it is deleted";
    frame->deleteIWindow(env());
  }
}

TEST(BuilderDeletion, OnlyWindowsTheBuilderMadeAreDeleted) {
  ensureApplication();
  QWidget holder;
  PartPtr<> bean(newPart("KAPESJavaBean", 6));
  bean->restorePWindow(env(), &holder, -1);
  ASSERT_NE(bean->get_pIWindow(env()), nullptr);
  // A QPointer turns null when its widget is destroyed. No event loop runs between here and the
  // check, so the box has to be deleted at once and not merely scheduled for deletion.
  QPointer<QWidget> beanBox = bean->get_pIWindow(env());
  bean->deleteIWindow(env());
  EXPECT_TRUE(beanBox.isNull()) << "a non-visual part's box goes like a timer's";
  EXPECT_EQ(pendingNylException(env()), nullptr);

  // A part of no type whose class is not non-visual.
  struct Untyped : PWindow {
    // With no type reported, the builder has nothing to show that it made the window, so it must
    // leave the window alone and report a failure.
    ClassEnum queryControlType(ormel::Environment*) override { return ClassEnum::NoPartType; }
  };
  auto plain = std::make_unique<Untyped>();
  // The holder is the parent and therefore owner of this widget, and deletes it at the end of the
  // test.
  QPointer<QWidget> foreign = new QWidget(&holder);
  plain->set_pIWindow(env(), foreign);
  OmnuiControls::instance()->deleteIWindow(env(), plain.get());
  EXPECT_FALSE(foreign.isNull()) << "no type of its own: the window is not the builder's";
  ASSERT_NE(pendingNylException(env()), nullptr);
  EXPECT_EQ(pendingNylException(env())->classCode, 7000u);
  EXPECT_EQ(pendingNylException(env())->reason, 45u);
  ormel::ormelExceptionFree(env());
  // Clears the pointer so that the part does not still refer to the holder's widget when it is
  // destroyed.
  plain->set_pIWindow(env(), nullptr);
}

// The designer's canvas shows its picture as the run time does: the name
// found in any letter case, an icon file when it is no bitmap, and at every
// paint, so that a stretched picture fills the canvas after a resize and a
// tiled one repeats from the corner.
TEST(DesignCanvas, ThePictureIsFoundAsTheRunTimeFindsItAndFollowsEveryResize) {
  ensureApplication();
  testsupport::TempDir dir("designcanvas");
  // 40 x 20: the left half red, the right half blue.
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  for (int y = 0; y < 20; ++y)
    for (int x = 20; x < 40; ++x) picture.setPixelColor(x, y, Qt::blue);
  ASSERT_TRUE(picture.save(QString::fromStdString((dir.path() / "pic.bmp").string()), "BMP"));
  ASSERT_TRUE(picture.save(QString::fromStdString((dir.path() / "pic.ico").string()), "ICO"));
  struct Case {
    const char* file;
    bool tiled;
  };
  // The first name differs from the saved pic.bmp in letter case only, the second is an icon file,
  // and the third is the bitmap again, now tiled.
  const Case cases[] = {{"PIC.BMP", false}, {"pic.ico", false}, {"pic.bmp", true}};
  const QColor red(Qt::red), blue(Qt::blue);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    PartPtr<> frame(newPart("KAPESFrameWindowCanvas", 60));
    frame->_set_l_Width(env(), 300);
    frame->_set_l_Height(env(), 200);
    PWindow* canvas = newPart("KAPESCanvas", 61, frame.get());
    frame->restorePWindow(env(), nullptr, -1);
    QWidget* live = canvas->get_pIWindow(env());
    ASSERT_NE(live, nullptr);
    canvas->setFileName(env(), (dir.path() / c.file).string().c_str());
    // Bit 0x20 of the flag word chooses tiling. The setter stores it, and setNonOmnuiAttributes
    // below brings it and the file name to the live canvas.
    canvas->_set_ul_TolqaStyles(env(), c.tiled ? canvas->_get_ul_TolqaStyles(env()) | 0x20
                                               : canvas->_get_ul_TolqaStyles(env()) & ~0x20ul);
    canvas->setNonOmnuiAttributes(env());
    // As set, and after the window was made wider.
    for (int widen : {0, 400}) {
      QWidget* window = frame->get_pIWindow(env());
      window->resize(window->width() + widen, window->height());
      // grab paints the widget into an image even though the frame is never shown, so each pass
      // sees a fresh paint at the current size.
      const QImage shown = live->grab().toImage();
      const int w = shown.width(), y = shown.height() / 2;
      SCOPED_TRACE("canvas " + std::to_string(w));
      // The canvas must have followed the frame's new width, and it must be wide enough for the
      // sample points up to x 190 to lie inside it.
      ASSERT_GT(w, 200 + widen);
      // Tiles repeat every 40 pixels: 170 is 10 into its tile and red, 190 is 30 into it and blue.
      // A stretched picture changes colour in the middle, so a canvas 300 wide is red at 75 and
      // blue at 225. The samples are taken halfway down, as the colours do not vary with height.
      const std::vector<std::pair<int, QColor>> row =
          c.tiled ? std::vector<std::pair<int, QColor>>{{10, red}, {30, blue}, {170, red}, {190, blue}}
                  : std::vector<std::pair<int, QColor>>{{w / 4, red}, {w * 3 / 4, blue}};
      for (const auto& [x, colour] : row) EXPECT_EQ(shown.pixelColor(x, y), colour) << "x " << x;
    }
    frame->deleteIWindow(env());
  }
}
