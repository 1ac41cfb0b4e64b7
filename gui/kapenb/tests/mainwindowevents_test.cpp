// What the designer's main window hears from the pages: 1315 right before
// a modal dialog of a page starts and 1316 right after it ended, for every
// kind of dialog the pages open, and nothing while there is no main window.
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/pageids.h"
#include "gui/kapenb/tests/notebookfixture.h"
#include "gui/kapenb/typepages/dbrefpage.h"
#include "gui/partcanvas/designutil.h"

namespace {

using namespace pagetest;

std::vector<unsigned long>& heard() {
  static std::vector<unsigned long> events;
  return events;
}

void hear(QWidget*, unsigned long event, unsigned long param1, unsigned long param2) {
  EXPECT_EQ(param1, 0u);
  EXPECT_EQ(param2, 0u);
  heard().push_back(event);
}

class MainWindowEvents : public PageTest {
protected:
  void SetUp() override {
    PageTest::SetUp();
    heard().clear();
    MainWindowEvent::setReceiver(hear);
    mainWindow_ = std::make_unique<QWidget>();  // once the application is there
    NylGlobal::p_MainWin = mainWindow_.get();
    // The dialogs stand in for the user: each notes what the main window
    // had heard when it ran, and is cancelled.
    kapenb::FileField::setChooser([this](const std::string&, const std::string&) {
      duringDialog_.push_back(heard());
      return std::optional<std::string>();
    });
    kapenb::PageModalDialog::setDriver([this](kapenb::PageModalDialog&) { duringDialog_.push_back(heard()); });
  }
  void TearDown() override {
    kapenb::PageModalDialog::setDriver(nullptr);
    kapenb::FileField::setChooser(nullptr);
    NylGlobal::p_MainWin = nullptr;
    MainWindowEvent::setReceiver(nullptr);
    mainWindow_.reset();
    PageTest::TearDown();
  }

  std::unique_ptr<QWidget> mainWindow_;
  std::vector<std::vector<unsigned long>> duringDialog_;
};

TEST_F(MainWindowEvents, EveryModalDialogOfAPageIsBracketedBy1315And1316) {
  struct Case {
    const char* partClass;
    unsigned long dialog;
    unsigned long button;  // opens the page's dialog
  };
  const Case cases[] = {
      {"KAPESAudio", nbid::audio::kPage, nbid::audio::kBrowseButton},                    // the file dialog
      {"KAPESFrameWindow", nbid::frameIcon::kPage, nbid::frameIcon::kBrowseButton},      // the icon's file dialog
      {"KAPESDDEClient", nbid::ddeClient::kPage, nbid::ddeClient::kAddButton},           // the DDE item dialog
      {"KAPESSlider", nbid::sliderTickTexts::kPage, nbid::sliderTickTexts::kAddButton},  // the tick text dialog
      {"KAPESContainerControl", nbid::containerColumns::kPage,
       nbid::containerColumns::kAddAfterButton},  // the column dialog
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.partClass);
    heard().clear();
    duringDialog_.clear();
    PartPtr part = makePart(c.partClass);
    ASSERT_NE(part, nullptr);
    auto notebook = open(part.get());
    kapenb::PageDialog* page = turnTo(*notebook, c.dialog);
    ASSERT_NE(page, nullptr);
    auto* button = controlOf<IPushButton>(page, c.button);
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(duringDialog_, (std::vector<std::vector<unsigned long>>{{1315}})) << "1315 before the dialog runs";
    EXPECT_EQ(heard(), (std::vector<unsigned long>{1315, 1316}));
    notebook->command(kapenb::kCommandUndoAndClose);
  }
}

// The main window takes input from every notebook on 1315; the notebook
// whose page runs the file dialog or the database reference chooser takes
// it again before the dialog runs.
// After the dialog, chosen or cancelled, 1316.
TEST_F(MainWindowEvents, TheFileDialogsNotebookTakesInputAgainWhileTheDialogRuns) {
  PartPtr part = makePart("KAPESImage");
  auto notebook = open(part.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::image::kPage);
  ASSERT_NE(page, nullptr);
  static kapenb::CommonNotebook* disabled = nullptr;
  disabled = notebook.get();
  MainWindowEvent::setReceiver([](QWidget*, unsigned long event, unsigned long, unsigned long) {
    heard().push_back(event);
    if (event == 1315 && disabled) disabled->enable(false);
    if (event == 1316 && disabled) disabled->enable(true);
  });
  for (const std::optional<std::string>& picked : {std::optional<std::string>("/pics/new.bmp"),
                                                  std::optional<std::string>()}) {
    SCOPED_TRACE(picked.value_or("cancelled"));
    heard().clear();
    bool enabledDuringDialog = false;
    kapenb::FileField::setChooser([&](const std::string&, const std::string&) {
      enabledDuringDialog = notebook->frame().isEnabled();
      return picked;
    });
    auto* browse = controlOf<IPushButton>(page, nbid::image::kBrowseButton);
    browse->click();
    EXPECT_TRUE(enabledDuringDialog);
    EXPECT_EQ(heard(), (std::vector<unsigned long>{1315, 1316}));
  }
  notebook->command(kapenb::kCommandUndoAndClose);

  // The database reference chooser the same way.
  PartPtr field = makePart("KAPESEntryField");
  auto fieldNotebook = open(field.get());
  disabled = fieldNotebook.get();
  kapenb::PageDialog* reference = turnTo(*fieldNotebook, nbid::databaseReference::kPage);
  ASSERT_NE(reference, nullptr);
  heard().clear();
  bool enabledDuringChooser = false;
  kapenb::setReferenceChooser([&](PWindow*) {
    enabledDuringChooser = fieldNotebook->frame().isEnabled();
    duringDialog_.push_back(heard());
  });
  duringDialog_.clear();
  controlOf<IPushButton>(reference, nbid::databaseReference::kChooseButton)->click();
  kapenb::setReferenceChooser(nullptr);
  EXPECT_TRUE(enabledDuringChooser);
  EXPECT_EQ(duringDialog_, (std::vector<std::vector<unsigned long>>{{1315}}));
  EXPECT_EQ(heard(), (std::vector<unsigned long>{1315, 1316}));
  disabled = nullptr;
  fieldNotebook->command(kapenb::kCommandUndoAndClose);
}

// The main window takes input from the part's notebook by the part (as it
// does around modal work) and gives it back: while disabled, neither the
// frame nor a window in it takes the focus or hears that it became active.
TEST_F(MainWindowEvents, ADisabledNotebookFrameSwallowsFocusUntilEnabled) {
  PartPtr part = makePart("KAPESImage");
  auto notebook = open(part.get());
  part->set_pSettings(env(), static_cast<SettingsNotebook*>(notebook.get()));
  const auto frameWidgets = [] {
    std::vector<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (!w->isEnabled()) out.push_back(w);
    return out;
  };
  ASSERT_TRUE(frameWidgets().empty());
  part->enableNotebook(env(), 0, 0, 0);
  EXPECT_FALSE(notebook->frame().isEnabled());
  const std::vector<QWidget*> disabled = frameWidgets();
  ASSERT_EQ(disabled.size(), 1u) << "the notebook's frame alone";
  QWidget* frame = disabled.front();
  QWidget* inner = frame->findChild<QWidget*>();
  ASSERT_NE(inner, nullptr);
  struct Probe : QObject {
    int seen = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::FocusIn || event->type() == QEvent::WindowActivate) ++seen;
      return false;
    }
  };
  const auto delivered = [](QWidget* w) {
    Probe probe;
    w->installEventFilter(&probe);
    QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(w, &focus);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w, &activate);
    w->removeEventFilter(&probe);
    return probe.seen;
  };
  for (QWidget* w : {frame, inner}) EXPECT_EQ(delivered(w), 0);
  part->enableNotebook(env(), 1, 1, 0);
  EXPECT_TRUE(notebook->frame().isEnabled());
  for (QWidget* w : {frame, inner}) EXPECT_EQ(delivered(w), 2);
  part->set_pSettings(env(), nullptr);
  notebook->command(kapenb::kCommandUndoAndClose);
}

TEST_F(MainWindowEvents, WithoutAMainWindowNothingIsSent) {
  NylGlobal::p_MainWin = nullptr;
  PartPtr part = makePart("KAPESAudio");
  auto notebook = open(part.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::audio::kPage);
  ASSERT_NE(page, nullptr);
  controlOf<IPushButton>(page, nbid::audio::kBrowseButton)->click();
  EXPECT_EQ(duringDialog_.size(), 1u) << "the dialog still runs";
  EXPECT_TRUE(heard().empty());
}

}  // namespace
