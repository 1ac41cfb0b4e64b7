// The export dialog through its entry exportHTML: named styles kept in the
// settings profile, the locked default style, Browse buttons, and the
// export command issued to the designer frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "forms/formexport/exportdialog.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/settings.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ifiledlg.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;

// A designer frame that records the commands it gets.
struct RecordingFrame : IFrameWindow, ICommandHandler {
  RecordingFrame() : IFrameWindow(IString("designer"), 4000) { ICommandHandler::handleEventsFor(this); }
  ~RecordingFrame() override { ICommandHandler::stopHandlingEventsFor(this); }
  bool command(ICommandEvent& event) override {
    commands.push_back(event.commandId());
    return true;
  }
  std::vector<unsigned long> commands;
};

struct ExportDialogTest : ::testing::Test {
  testsupport::UserDirs dirs{"exportdialog"};
  RecordingFrame frame;
  void SetUp() override {
    IApplication::current().setUserResourceLibrary("formmessages");
    CommonView::setFrame(&frame);
    Settings::setExportSettingsStyle(IString());
  }
  void TearDown() override {
    setModalAnswer({});
    CommonView::setFrame(nullptr);
  }
  // Runs exportHTML(0) with the dialog in the hands of `user`; the file
  // dialogs it opens are answered by `files`.
  int run(const std::function<void(ExportDialog&)>& user,
          const std::function<void(IFileDialog&)>& files = [](IFileDialog& d) { d.dismiss(2); }) {
    setModalAnswer([&](IFrameWindow& w) {
      if (auto* dialog = dynamic_cast<ExportDialog*>(&w)) user(*dialog);
      else if (auto* file = dynamic_cast<IFileDialog*>(&w)) files(*file);
    });
    const int result = exportHTML(0);
    setModalAnswer({});
    return result;
  }
  static IEntryField& entry(ExportDialog& d, unsigned long id) { return *dynamic_cast<IEntryField*>(d.control(id)); }
  static IComboBox& combo(ExportDialog& d, unsigned long id) { return *dynamic_cast<IComboBox*>(d.control(id)); }
  static void type(ExportDialog& d, unsigned long id, const char* text) {
    d.control(id)->setText(IString(text));
    d.markChanged(id);
  }
  static void leave(ExportDialog& d, unsigned long id) {
    d.control(id)->sendEvent(IMessageId::killFocus, IEventData(static_cast<unsigned short>(id), 0), 0);
  }
  static void press(ExportDialog& d, unsigned long id) { d.sendEvent(IMessageId::command, id, 0); }
};

TEST_F(ExportDialogTest, QuietExportIssuesTheFramesExportCommand) {
  EXPECT_EQ(exportHTML(1), 0);
  EXPECT_EQ(frame.commands, (std::vector<unsigned long>{4192}));
}

TEST_F(ExportDialogTest, DefaultStyleIsLockedAndClosingStoresNothing) {
  const int result = run([&](ExportDialog& d) {
    EXPECT_EQ(d.shownStyleIndex(), 0);
    EXPECT_EQ(combo(d, 1541).itemText(0).str(), "Default Export Style");
    EXPECT_TRUE(entry(d, 1547).isReadOnly());
    EXPECT_FALSE(d.control(1543)->isEnabled());
    EXPECT_FALSE(d.control(1548)->isEnabled());
    EXPECT_FALSE(d.control(1565)->isEnabled());
    EXPECT_EQ(d.editedSettings().optionsChanged(), 0);
    const fs::path png = dirs.path() / "export-dialog.png";
    EXPECT_TRUE(saveWindowAsPng(d, png.string().c_str()));
    if (const char* keep = std::getenv("FORMS_PNG_DIR"))
      fs::copy_file(png, fs::path(keep) / png.filename(), fs::copy_options::overwrite_existing);
    d.sendEvent(IMessageId::systemCommand, 0xF060, 0);  // the system menu's close
  });
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(frame.commands.empty());
  EXPECT_TRUE(ExportSettingsProfile().stylesList().str().empty());
  EXPECT_STREQ(Settings::exportSettingsStyle(), "Default Export Style");
}

// A new style keeps the options shown; switching away saves the edits of the
// style shown; the export button issues the export with that style current.
TEST_F(ExportDialogTest, NewStyleIsKeptAndEditsAreSavedWhenSwitching) {
  int result = run([&](ExportDialog& d) {
    press(d, 1542);
    EXPECT_FALSE(entry(d, 1547).isReadOnly());
    combo(d, 1541).setText(IString("Intranet"));
    leave(d, 1541);
    ASSERT_EQ(combo(d, 1541).count(), 2u);
    EXPECT_EQ(d.shownStyleIndex(), 1);
    type(d, 1547, "  /srv/web/jsp/  ");
    type(d, 1573, "/tmp/never.log");  // shown only, never taken
    combo(d, 1541).select(0);        // back to the default: Intranet is saved
    EXPECT_TRUE(entry(d, 1547).isReadOnly());
    combo(d, 1541).select(1);
    EXPECT_EQ(entry(d, 1547).text().str(), "/srv/web/jsp/");
    press(d, 1576);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(frame.commands, (std::vector<unsigned long>{4192}));
  EXPECT_STREQ(Settings::exportSettingsStyle(), "Intranet");
  ExportSettings stored(IString("Intranet"));
  stored.setStyle(IString("Intranet"));
  EXPECT_EQ(stored.jspDirectory().str(), "/srv/web/jsp/");
  EXPECT_NE(stored.logFileName().str(), "/tmp/never.log");

  // The next dialog starts on that style; Delete removes it.
  frame.commands.clear();
  result = run([&](ExportDialog& d) {
    EXPECT_EQ(d.shownStyleIndex(), 1);
    EXPECT_TRUE(d.control(1543)->isEnabled());
    // A name that exists already is not made again.
    press(d, 1542);
    combo(d, 1541).setText(IString("Default Export Style"));
    leave(d, 1541);
    EXPECT_EQ(combo(d, 1541).count(), 2u);
    combo(d, 1541).setText(IString("Intranet"));
    press(d, 1543);
    EXPECT_EQ(combo(d, 1541).count(), 1u);
    EXPECT_EQ(d.shownStyleIndex(), 0);
    press(d, 1577);
  });
  EXPECT_EQ(result, -1);
  EXPECT_FALSE(ExportSettingsProfile().styleExists(IString("Intranet")));
}

// Closed from its title bar, the dialog keeps the shown style's edits and
// makes it the current style, as its close button does.
TEST_F(ExportDialogTest, TheTitleBarsCloseKeepsTheEdits) {
  const int result = run([&](ExportDialog& d) {
    EXPECT_EQ(d.font().name().str(), CommonView::defaultFont().name().str());
    EXPECT_EQ(d.font().pointSize(), CommonView::defaultFont().pointSize());
    press(d, 1542);
    // The new style's name is selected, for typing over.
    EXPECT_EQ(IEntryField(combo(d, 1541)).selectedText().str(), combo(d, 1541).text().str());
    combo(d, 1541).setText(IString("Closed"));
    leave(d, 1541);
    type(d, 1547, "/srv/closed/");
    d.close();
  });
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(frame.commands.empty());
  EXPECT_STREQ(Settings::exportSettingsStyle(), "Closed");
  ExportSettings stored(IString("Closed"));
  stored.setStyle(IString("Closed"));
  EXPECT_EQ(stored.jspDirectory().str(), "/srv/closed/");
}

TEST_F(ExportDialogTest, BrowseButtonsFillTheirFieldsAndCancelChangesNothing) {
  // Paths longer than the fields' typing limit: a chosen one is taken whole.
  const fs::path site = dirs.path() / "a folder whose name alone is longer than fifty characters" / "site";
  fs::create_directories(site / "beans");
  std::ofstream(site / "beans" / "any.txt") << "x";
  std::ofstream(site / "house.css") << "x";
  int answer = 0;
  auto files = [&](IFileDialog& f) {
    ++answer;
    if (answer == 1) {
      f.dismiss(2);  // cancelled
      return;
    }
    const fs::path chosen = answer == 2 ? site / "beans" / "any.txt" : site / "house.css";
    f.windowWithId(IFileDialog::kNameField)->setText(IString(chosen.string()));
    dynamic_cast<IPushButton*>(f.windowWithId(IFileDialog::kOK))->click();
  };
  run(
      [&](ExportDialog& d) {
        press(d, 1542);
        combo(d, 1541).setText(IString("Files"));
        leave(d, 1541);
        const IString before = entry(d, 1553).text();
        press(d, 1554);
        EXPECT_EQ(entry(d, 1553).text().str(), before.str());
        press(d, 1554);
        EXPECT_EQ(entry(d, 1553).text().str(), (site / "beans").string() + "/");
        dynamic_cast<ICheckBox*>(d.control(1563))->click();
        press(d, 1565);
        EXPECT_EQ(combo(d, 1564).text().str(), (site / "house.css").string());
        EXPECT_EQ(combo(d, 1564).count(), 4u);
        press(d, 1576);
      },
      files);
  ExportSettings stored(IString("Files"));
  stored.setStyle(IString("Files"));
  EXPECT_EQ(stored.beanDirectory().str(), (site / "beans").string() + "/");
  EXPECT_EQ(stored.styleFile().str(), (site / "house.css").string());
}

}  // namespace

namespace {

// The shipped library offers callers outside the tool set the entry and the
// dialog class with its default values; its internals stay hidden.
TEST(ExportSurface, TheShippedLibraryOffersTheEntryAndTheDialogClass) {
  const std::string defined = testsupport::definedSymbols(testsupport::buildPath("stage/lib/libformexport.so"));
  ASSERT_FALSE(defined.empty());
  struct Case {
    const char* symbol;
    bool offered;
  };
  const Case cases[] = {
      {" exportHTML\n", true},
      {" _ZN12ExportDialogC1EmP7IWindowS1_RK10IRectangleRKmPKc\n", true},
      {" _ZN12ExportDialogD0Ev\n", true},
      {" _ZN12ExportDialog12defaultTitleEv\n", true},
      {" _ZN12ExportDialog12defaultStyleEv\n", true},
      {" _ZN12ExportDialog18defaultFramingSpecEv\n", true},
      {" _ZTV12ExportDialog\n", true},
      {" _ZTI12ExportDialog\n", true},
      {" _ZN12ExportDialog10takeFieldsEv\n", false},
      {" _ZNK12ExportDialog7controlEm\n", false},
  };
  // The sanitizer build links its libraries without their lists of exports:
  // there only what is offered is checked.
  constexpr bool listApplied = !testsupport::kAddressSanitized;
  for (const Case& c : cases) {
    if (c.offered || listApplied) {
      EXPECT_EQ(defined.find(c.symbol) != std::string::npos, c.offered) << c.symbol;
    }
  }
}

}  // namespace
