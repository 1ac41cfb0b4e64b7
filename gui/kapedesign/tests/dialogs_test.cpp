// The designer's dialogs of the settings and of the project: the user
// preferences with the part font and the default server, the project and
// product information, the tab order of a window's parts, the start-up
// progress window and the files dropped on the main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <thread>

#include "comm/recordlink/recordlink.h"
#include "gui/kapedesign/base/dropfiles.h"
#include "gui/kapedesign/base/iconview.h"
#include "gui/kapedesign/dialogs/preferences.h"
#include "gui/kapedesign/dialogs/speedbardialog.h"
#include "gui/kapedesign/dialogs/startprogress.h"
#include "gui/kapedesign/dialogs/taborder.h"
#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/partslist/partslist.h"
#include "gui/kapedesign/project/projectinfo.h"
#include "gui/kapedesign/tests/testwindow.h"
#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/parts/pwindow.h"
#include "platform/classlib/gui/ifontdlg.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/classlib/gui/itextdrag.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/registry.h"

namespace {

namespace fs = std::filesystem;

// Looks the control up by id and casts it to its class, so a test can call members such as text()
// or isSelected(). A wrong id or a wrong class is reported with the id that was asked for.
template <class Control>
Control& controlOf(IFrameWindow& frame, unsigned long id) {
  auto* control = dynamic_cast<Control*>(frame.windowWithId(id));
  EXPECT_NE(control, nullptr) << id;
  return *control;
}

// Reads in binary mode, so that line ends and trailing blanks are compared byte for byte. The
// empty braces are the end-of-stream iterator; a file that cannot be opened gives an empty string.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The dialogs of the designer's resource module, named by its program name.
class DesignerDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    // Both arrays are static, so they outlive this call whatever the application object keeps of
    // the pointers. The argument list ends with a null pointer, as argv does in main.
    static char program[] = "/opt/bin/kapedesign";
    static char* argv[] = {program, nullptr};
    IApplication::current().setArgs(1, argv);
    IApplication::current().setUserResourceLibrary("KAPERC");
    // No user is there to close a box. The font and box test turns the quiet mode off around one
    // call and must turn it on again.
    NylMessageBox::setQuiet(true);
  }
};

// The profile's values of the preferences, cleared before each test.
class Preferences : public DesignerDialogs {
protected:
  // The base set-up runs first, then the keys go. The table test on OK calls this again for each
  // row, so a row that stores nothing finds no value left by the row before.
  void SetUp() override {
    DesignerDialogs::SetUp();
    for (const char* key : {"DefaultServerName", "DefaultServerAlias", "DefaultServerProtocol", "SharedTestDirectory",
                            "Part font name", "User preferences dialog position", "Dialog background",
                            "Single notebook"})
      profile().deleteKey(key);
  }
  static VProfile& profile() { return *getVProfileObject(); }
};

// The values are written before the dialog is made, because its constructor fills the controls;
// the dialog is not run here. The tabs and success notification boxes are not set by the test, so
// their checks hold what the dialog shows without a setting from here.
TEST_F(Preferences, TheDialogShowsTheProfilesValues) {
  profile().setDialogBgndOn(1);
  profile().setSingleNB(1);
  profile().setBuildSaveConfirmationOn(0);
  // The flags are bold and then italic: bold on, italic off. The dialog has no check boxes for
  // them and shows the style by enabling or disabling the static texts checked below.
  profile().setPartFont("Serif", "12", true, false);
  profile().setString("SharedTestDirectory", "/srv/test");
  profile().setString("DefaultServerName", "myhost");
  profile().setString("DefaultServerAlias", "QSYS1");
  // Any protocol but 1 is SNA.
  profile().setDefaultServerProtocol(7);
  // There is no owner window, and the empty second argument means that no project is named whose
  // server definitions would be rewritten.
  UserPreferencesDialog dialog(nullptr, "");
  EXPECT_TRUE(controlOf<ICheckBox>(dialog, UserPreferencesDialog::kDialogBackgroundId).isSelected());
  EXPECT_FALSE(controlOf<ICheckBox>(dialog, UserPreferencesDialog::kShowAllTabsId).isSelected());
  EXPECT_TRUE(controlOf<ICheckBox>(dialog, UserPreferencesDialog::kSingleNotebookId).isSelected());
  EXPECT_FALSE(controlOf<ICheckBox>(dialog, UserPreferencesDialog::kSaveConfirmationId).isSelected());
  EXPECT_TRUE(controlOf<ICheckBox>(dialog, UserPreferencesDialog::kSuccessNotificationId).isSelected());
  EXPECT_EQ(controlOf<IEntryField>(dialog, UserPreferencesDialog::kFaceId).text(), "Serif");
  EXPECT_EQ(controlOf<IEntryField>(dialog, UserPreferencesDialog::kSizeId).text(), "12");
  EXPECT_TRUE(controlOf<IEntryField>(dialog, UserPreferencesDialog::kFaceId).isReadOnly());
  EXPECT_TRUE(controlOf<IStaticText>(dialog, UserPreferencesDialog::kBoldId).isEnabled());
  EXPECT_FALSE(controlOf<IStaticText>(dialog, UserPreferencesDialog::kItalicId).isEnabled());
  EXPECT_EQ(controlOf<IEntryField>(dialog, UserPreferencesDialog::kTestDirectoryId).text(), "/srv/test");
  // The alias field takes at most 10 characters, so a longer alias cannot be typed.
  EXPECT_EQ(controlOf<IEntryField>(dialog, UserPreferencesDialog::kAliasId).limit(), 10u);
  EXPECT_EQ(controlOf<IEntryField>(dialog, UserPreferencesDialog::kAliasId).text(), "QSYS1");
  EXPECT_EQ(controlOf<IComboBox>(dialog, UserPreferencesDialog::kServerNameId).text(), "myhost");
  // The stored protocol 7 selects the SNA button, and with SNA the dialog shows its APPC list
  // instead of the server table.
  EXPECT_TRUE(controlOf<IRadioButton>(dialog, UserPreferencesDialog::kSnaId).isSelected());
  EXPECT_TRUE(dialog.appcListShown());
}

// OK stores the values; the alias checks refuse it after the check boxes,
// the font, the build options and the test folder are stored.
TEST_F(Preferences, OkStoresTheServerOnlyWithAValidAliasAndAName) {
  struct Case {
    const char* name;
    const char* server;
    const char* alias;
    bool tcp;
    bool accepted;
    const char* storedServer;  // null: not stored
    const char* storedAlias;
    const char* aliasShown;
    const char* message;  // a part of the message shown; "" for none
  };
  // The server name is trimmed: "  myHost " is stored as "myHost" with its case kept, and " "
  // counts as no name. The alias is put in upper case but not trimmed, so " ab" becomes " AB" and
  // is refused for its blank. Without an alias the typed server "myhost" is dropped and empty
  // values are stored, which is still accepted. The last row shows that $, #, _, @ and the full
  // stop are allowed in an alias.
  const Case cases[] = {
      {"lower-case alias", "  myHost ", "qsys1", true, true, "myHost", "QSYS1", "QSYS1", ""},
      {"no alias: no server", "myhost", "", false, true, "", "", "", ""},
      {"alias without server", " ", "QSYS1", true, false, nullptr, nullptr, "QSYS1", "needs the name of its server"},
      {"blank before the alias", "myhost", " ab", true, false, nullptr, nullptr, " AB", "(6231-16950)"},
      {"digit first", "myhost", "1ab", true, false, nullptr, nullptr, "1AB", "(6231-16950)"},
      {"national characters", "h", "$a#_@.", false, true, "h", "$A#_@.", "$A#_@.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the profile for this row; the framework calls SetUp just once for the whole test,
    // before the loop.
    SetUp();
    // The old value makes the later check meaningful: finding "/srv/shared" proves that apply()
    // wrote the folder, in the refused rows too.
    profile().setString("SharedTestDirectory", "old");
    UserPreferencesDialog dialog(nullptr, "");
    controlOf<ICheckBox>(dialog, UserPreferencesDialog::kDialogBackgroundId).select();
    controlOf<IEntryField>(dialog, UserPreferencesDialog::kTestDirectoryId).setText("  /srv/shared  ");
    controlOf<IComboBox>(dialog, UserPreferencesDialog::kServerNameId).setText(c.server);
    controlOf<IEntryField>(dialog, UserPreferencesDialog::kAliasId).setText(c.alias);
    controlOf<IRadioButton>(dialog, c.tcp ? UserPreferencesDialog::kTcpId : UserPreferencesDialog::kSnaId).select();
    // The invalid alias is told in the dialog's own box, with its help panel.
    unsigned long helpPanel = 0;
    std::string boxText;
    // Collects the text and the help id of a box and answers OK at once, so that apply() can go on
    // without a user.
    setMessageBoxAnswer([&](const IMessageBoxRequest& r) {
      boxText += r.text.str();
      helpPanel = r.helpId;
      return IMessageBox::ok;
    });
    // A message may come out on stderr or through the handler above. Both are joined into one
    // text, so the check below holds for either way; the capture has to be ended by
    // GetCapturedStderr before the next row starts one.
    testing::internal::CaptureStderr();
    EXPECT_EQ(dialog.apply(), c.accepted);
    const std::string shown = testing::internal::GetCapturedStderr() + boxText;
    // The handler refers to locals of this loop pass, so it is taken out before they go.
    setMessageBoxAnswer(nullptr);
    // The help id stays 0 when the handler was not called; a box that came through it must carry
    // panel 6231.
    EXPECT_EQ(helpPanel, boxText.empty() ? 0u : 6231u);
    if (*c.message)
      EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    else
      EXPECT_EQ(shown, "");
    // These first values are expected in the refused rows as well, since apply() stores them
    // before it looks at the alias.
    EXPECT_EQ(profile().isDialogBgndOn(), 1);
    EXPECT_EQ(profile().getString("SharedTestDirectory", ""), "/srv/shared");
    EXPECT_EQ(controlOf<IEntryField>(dialog, UserPreferencesDialog::kAliasId).text(), c.aliasShown);
    // The default "(none)" tells a key that was not stored from one stored empty. The row without
    // an alias reads back "", while the row with an alias but no server reads back "(none)".
    EXPECT_EQ(profile().getString("DefaultServerName", "(none)"), c.storedServer ? c.storedServer : "(none)");
    EXPECT_EQ(profile().getString("DefaultServerAlias", "(none)"), c.storedAlias ? c.storedAlias : "(none)");
    // The protocol is stored as "1" for TCP and "0" for SNA, and just like the server it is left
    // out when the alias is refused. The row without an alias stores "0", although its server is
    // empty.
    EXPECT_EQ(profile().getString("DefaultServerProtocol", "(none)"),
              c.accepted ? (c.tcp ? "1" : "0") : "(none)");
  }
}

// The dialog has the designer's font, and its refusals are boxes it owns.
TEST_F(Preferences, TheDialogsFontAndTheBoxesItOwns) {
  UserPreferencesDialog dialog(nullptr, "");
  // A plain widget given the designer's font serves as the measure, so the test need not know the
  // font's family or size.
  QWidget nice;
  NylGlobal::setNiceFont(&nice);
  EXPECT_EQ(dialog.impl().widget->font(), nice.font());

  struct Case {
    const char* name;
    const char* server;
    const char* alias;
    const char* message;  // a part of the text shown
  };
  // Both refusals are tried on the same dialog: a refused apply() leaves it usable, and the next
  // pass sets the two fields anew.
  for (const Case& c : {Case{"alias without server", "", "QSYS1", "needs the name of its server"},
                        Case{"bad alias", "myhost", "1ab", "(6231-16950)"}}) {
    SCOPED_TRACE(c.name);
    controlOf<IComboBox>(dialog, UserPreferencesDialog::kServerNameId).setText(c.server);
    controlOf<IEntryField>(dialog, UserPreferencesDialog::kAliasId).setText(c.alias);
    // With the quiet mode off a real message box opens, whose parent can be looked at.
    NylMessageBox::setQuiet(false);
    QWidget* boxOwner = nullptr;
    QString text;
    // The timer has to be set before apply(), which does not return while the box is open. It
    // fires in the box's own event loop, notes the parent and the text, and accepts the box so
    // that apply() can end. If no message box is active by then, boxOwner stays null and the check
    // below fails.
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxOwner = box->parentWidget();
        text = box->text();
        box->accept();
      }
    });
    EXPECT_FALSE(dialog.apply());
    // The quiet mode comes back before the checks, so a failing one does not leave later tests
    // waiting at a box.
    NylMessageBox::setQuiet(true);
    EXPECT_EQ(boxOwner, dialog.impl().widget);
    EXPECT_NE(text.toStdString().find(c.message), std::string::npos) << text.toStdString();
  }
}

// With a named project OK brings its server definitions into line; the
// position is kept whichever way the dialog ends.
TEST_F(Preferences, OkRewritesTheProjectsServerDefinitions) {
  testsupport::TempDir project("prefs-rst");
  // The dialog is given the project's path without an extension; the definitions are in the file
  // of that name with ".RST" behind it.
  const fs::path stub = project.path() / "SHOP";
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the dialog reads it. The definition in it is commented out with leading slashes.
  std::ofstream(stub.string() + ".RST") << "* the servers\n// DEFINE_SERVER  SERVER_ALIAS_NAME( OurTarsin )\n"
                                           "// REMOTE_LOCATION_NAME( REMOTE.LOCATION )\n// NETWORK_PROTOCOL(*SNA)\n"
                                           "// DEFAULT_SERVER\n// END\n";
  UserPreferencesDialog dialog(nullptr, stub.string());
  controlOf<IComboBox>(dialog, UserPreferencesDialog::kServerNameId).setText("myhost");
  controlOf<IEntryField>(dialog, UserPreferencesDialog::kAliasId).setText("qsys1");
  controlOf<IRadioButton>(dialog, UserPreferencesDialog::kTcpId).select();
  // The handler runs for a modal frame and answers it in place of a user. It posts OK, so the
  // command is handled in the dialog's loop, and it checks the object name to leave other frames
  // alone.
  setModalAnswer([](IFrameWindow& frame) {
    if (frame.objectName() == "userpreferences") frame.postEvent(IMessageId::command, UserPreferencesDialog::kOk);
  });
  // run() gives 1 for OK and 0 for Cancel, as the second dialog below shows.
  EXPECT_EQ(dialog.run(), 1u);
  setModalAnswer({});
  // The definition comes back without its slashes: OurTarsin has become QSYS1, REMOTE.LOCATION is
  // now myhost and *SNA is *TCP. The first comment line and the closing "// END" are kept as they
  // were.
  EXPECT_EQ(readAll(stub.string() + ".RST"),
            "* the servers\nDEFINE_SERVER  SERVER_ALIAS_NAME( QSYS1 )\n"
            "               REMOTE_LOCATION_NAME( myhost )\n               NETWORK_PROTOCOL(*TCP)\n"
            "DEFAULT_SERVER\n// END\n");
  {
    UserPreferencesDialog cancelled(nullptr, "");
    setModalAnswer([](IFrameWindow& frame) {
      if (frame.objectName() == "userpreferences") frame.postEvent(IMessageId::command, UserPreferencesDialog::kCancel);
    });
    EXPECT_EQ(cancelled.run(), 0u);
    setModalAnswer({});
  }
  EXPECT_NE(profile().getString(UserPreferencesDialog::kPositionKey, ""), "");
}

// Switching the protocol fills the list anew from the server table or the
// partner list; choosing the protocol in force leaves it.
TEST_F(Preferences, TheProtocolChoosesTheListOfServers) {
  const fs::path table = sharedFilePath(kServerTableName);
  // The table has to be written before the dialog is made, since its constructor fills the list.
  // Of the three lines the one that starts with # is skipped, which leaves two hosts.
  std::ofstream(table) << "HOSTA 10.0.0.1\n# a comment\nHOSTB 10.0.0.2\n";
  profile().setDefaultServerProtocol(1);
  profile().setString("DefaultServerName", "stored");
  UserPreferencesDialog dialog(nullptr, "");
  IComboBox& names = controlOf<IComboBox>(dialog, UserPreferencesDialog::kServerNameId);
  ASSERT_EQ(names.count(), 2u);
  EXPECT_EQ(names.itemText(1), "HOSTB");
  // The stored name goes over the selected first entry.
  EXPECT_EQ(names.text(), "stored");
  EXPECT_FALSE(dialog.appcListShown());
  // The extra entry is a probe: filling the list again would drop it and bring the count back from
  // 3 to 2.
  names.addAsLast("TYPED");
  controlOf<IRadioButton>(dialog, UserPreferencesDialog::kTcpId).click();
  EXPECT_EQ(names.count(), 3u) << "the protocol in force does not fill the list again";
  controlOf<IRadioButton>(dialog, UserPreferencesDialog::kSnaId).click();
  EXPECT_TRUE(dialog.appcListShown());
  // The list now holds the partners instead of the table's hosts, so HOSTA must be gone.
  EXPECT_EQ(names.locateText("HOSTA", false), IBaseListControl::notFound);
  // Going back to TCP reads the table again: the probe entry is gone, and the first host is in the
  // field. The stored name is put over it when the dialog is made, not at a later switch.
  controlOf<IRadioButton>(dialog, UserPreferencesDialog::kTcpId).click();
  EXPECT_EQ(names.count(), 2u);
  EXPECT_EQ(names.text(), "HOSTA");
  // The table lies in the shared folder and not in a temporary one, so it has to be removed here
  // or later tests would find its hosts.
  fs::remove(table);
}

// The font dialog starts from the fields (the size's leading digits) and
// its choice goes into them, not into the profile.
TEST_F(Preferences, TheFontButtonChoosesThePartFont) {
  // The size has a fraction and the style is italic without bold, so each of the three values
  // differs from what the font dialog sets below.
  profile().setPartFont("Serif", "10.5", false, true);
  UserPreferencesDialog dialog(nullptr, "");
  long startSize = 0;
  bool startItalic = false;
  // The font dialog is recognised by its size spin button; a frame without one is left alone. The
  // start values are read before they are changed, and the click on OK ends the dialog.
  setModalAnswer([&](IFrameWindow& frame) {
    auto* size = dynamic_cast<ISpinButton*>(frame.windowWithId(IFontDialog::kSize));
    if (!size) return;
    startSize = size->value();
    auto& italic = *dynamic_cast<ICheckBox*>(frame.windowWithId(IFontDialog::kItalic));
    startItalic = italic.isSelected();
    italic.select(false);
    dynamic_cast<ICheckBox*>(frame.windowWithId(IFontDialog::kBold))->select();
    size->spinTo(14);
    dynamic_cast<IPushButton*>(frame.windowWithId(IFontDialog::kOK))->click();
  });
  // The command is posted and handled during the dispatch below, where the font dialog opens and
  // closes. The handler must stay set until that dispatch is over.
  dialog.postEvent(IMessageId::command, UserPreferencesDialog::kFontButtonId);
  IApplication::current().dispatchEventsFor(300);
  setModalAnswer({});
  // The spin button takes whole numbers, so "10.5" starts it at 10.
  EXPECT_EQ(startSize, 10);
  EXPECT_TRUE(startItalic);
  EXPECT_EQ(controlOf<IEntryField>(dialog, UserPreferencesDialog::kSizeId).text(), "14");
  EXPECT_TRUE(controlOf<IStaticText>(dialog, UserPreferencesDialog::kBoldId).isEnabled());
  EXPECT_FALSE(controlOf<IStaticText>(dialog, UserPreferencesDialog::kItalicId).isEnabled());
  std::string face, size;
  bool bold = false, italic = false;
  // The profile still has 10.5 although the field shows 14, because the choice is stored by
  // apply(), which is not called here.
  ASSERT_TRUE(profile().getPartFont(face, size, bold, italic));
  EXPECT_EQ(size, "10.5");
}

// A new frame takes the dialog background of the preferences as the
// designer started with them.
TEST_F(Preferences, NewFramesTakeTheDialogBackground) {
  // The main window is started anew for each value, as the preference is taken at its start.
  // Trying both values shows that the style bit follows the setting and is not simply on or off in
  // every frame.
  for (const bool set : {false, true}) {
    SCOPED_TRACE(set);
    profile().setDialogBgndOn(set ? 1 : 0);
    std::unique_ptr<MainWindow> window(kapedesigntest::startMainWindow());
    ASSERT_NE(window, nullptr);
    const std::string frame = kapedesigntest::partCommand(*window, "createframe", "KAPESFrameWindowCanvas");
    ASSERT_FALSE(frame.empty());
    // The command answers with the style bits as a decimal number in a string.
    const unsigned long styles = std::stoul(kapedesigntest::partCommand(*window, "styles", frame));
    EXPECT_EQ((styles & 0x0800) != 0, set) << styles;
  }
  // Other fixtures do not clear the preferences, so the key is removed for the tests that follow.
  profile().deleteKey("Dialog background");
}

// The speed-bar dialog shows each command with its speed-bar picture; a
// separator row has none. In the designer's font.
TEST_F(DesignerDialogs, TheSpeedBarDialogShowsEachCommandsPicture) {
  std::unique_ptr<MainWindow> window(kapedesigntest::startMainWindow());
  ASSERT_NE(window, nullptr);
  int rows = 0, pictured = 0, separators = 0, separatorsPictured = 0, fontSize = 0;
  // The handler counts while the dialog is open and keeps plain numbers for the checks behind it,
  // then cancels so that the modal call can return.
  setModalAnswer([&](IFrameWindow& frame) {
    if (frame.objectName() != "speedbardialog") return;
    fontSize = frame.impl().widget->font().pointSize();
    // The icons are read from the Qt list behind the wrapper, whose items hold both the text and
    // the picture.
    auto* used = qobject_cast<QListWidget*>(frame.windowWithId(SpeedBarDialog::kUsedId)->impl().widget.data());
    ASSERT_NE(used, nullptr);
    for (int i = 0; i < used->count(); ++i) {
      const bool separator = used->item(i)->text().startsWith("---");
      const bool icon = !used->item(i)->icon().isNull();
      // Separators are told by their leading dashes and counted apart, so a missing picture on a
      // command cannot be hidden by one on a separator.
      ++(separator ? separators : rows);
      if (icon) ++(separator ? separatorsPictured : pictured);
    }
    frame.postEvent(IMessageId::command, SpeedBarDialog::kCancelId);
  });
  // The event is sent, not posted: the dialog has run and closed when this returns, and the
  // counters are filled.
  window->sendEvent(IMessageId::command, kapeid::mainMenu::kCustomiseSpeedBar);
  setModalAnswer({});
  // Without this check an empty list, or a dialog that did not open, would pass the comparison 0
  // == 0 below.
  EXPECT_GT(rows, 0);
  EXPECT_EQ(pictured, rows);
  EXPECT_GT(separators, 0);
  EXPECT_EQ(separatorsPictured, 0);
  EXPECT_EQ(fontSize, 9);
}

TEST(ProjectInformationText, TheBuildTextIsTheFirstWordBehindTheFirstColon) {
  testsupport::TempDir dir("version");
  struct Case {
    const char* text;
    const char* build;
  };
  // The colon is searched in the whole text, not just in the first line, and the label in the
  // result is fixed. In the second case the first colon is the one behind "level", the blanks are
  // skipped and 42 is taken, giving "Build: 42". A colon with nothing behind it leaves the label
  // alone; no colon gives an empty text.
  const Case cases[] = {
      {"Build: 0815 of the spring release\nOther: 1\n", "  -  Build: 0815"},
      {"no colon here\nlevel:   42 a:b\n", "  -  Build: 42"},
      {"Build:\n", "  -  Build: "},
      {"no colon\n", ""},
  };
  for (const Case& c : cases) {
    // Opening the stream empties the file left by the case before, and the temporary closes it
    // before buildText() reads it.
    std::ofstream(dir.path() / "version.txt") << c.text;
    EXPECT_EQ(ProjectInformationDialog::buildText((dir.path() / "version.txt").string()), c.build) << c.text;
  }
  // A file that is not there gives the same empty text as one without a colon.
  EXPECT_EQ(ProjectInformationDialog::buildText((dir.path() / "missing.txt").string()), "");
}

// The untitled project and the install values of the registry, the version
// with its build; a value that is not there keeps the template's text.
using ProjectInformation = DesignerDialogs;

TEST_F(ProjectInformation, ShowsTheProjectAndTheInstalledLevel) {
  testsupport::TempDir product("tolqa");
  // The variable points at the temporary folder for the length of the test. The dialog shows it as
  // the install folder and takes the build from the version.txt in it.
  testsupport::ScopedEnv dir{"TOLQADIR", product.path().string()};
  std::ofstream(product.path() / "version.txt") << "Version 5\nBuild: 2026.12 final\n";
  plat::RegKey key = plat::RegKey::create(plat::RegRoot::LocalMachine, ProjectInformationDialog::kInstallKey);
  key.setValue("VRM", std::string("V5R4M0"));
  key.setValue("Language", std::string("ENU"));
  // The value is removed on purpose, to see what the service pack field shows without it.
  key.deleteValue("ServicePackLevel");
  std::map<unsigned long, std::string> shown;
  // The texts are copied out while the frame is open, since the dialog is gone when the checks
  // below run.
  setModalAnswer([&](IFrameWindow& frame) {
    if (frame.objectName() != "projectinformation") return;
    for (unsigned long id : {ProjectInformationDialog::kTitleId, ProjectInformationDialog::kInstallDirId,
                             ProjectInformationDialog::kVersionId, ProjectInformationDialog::kServicePackId,
                             ProjectInformationDialog::kLanguageId})
      shown[id] = frame.windowWithId(id)->text().str();
    // The designer's font.
    EXPECT_EQ(frame.impl().widget->font().pointSize(), 9);
    const IColor colour = frame.windowWithId(ProjectInformationDialog::kVersionId)->foregroundColor();
    EXPECT_EQ(colour.greenMix(), 50);
    EXPECT_EQ(colour.blueMix(), 128);
    frame.postEvent(IMessageId::command, 1);
  });
  // The constructor runs the dialog itself, so the handler must be set before and the temporary
  // needs no further call. With no project given the title is UNTITLED.
  ProjectInformationDialog(nullptr, nullptr);
  setModalAnswer({});
  EXPECT_EQ(shown[ProjectInformationDialog::kTitleId], "UNTITLED");
  EXPECT_EQ(shown[ProjectInformationDialog::kInstallDirId], product.path().string());
  // The level from the registry and the build from the file are joined. "Version 5" has no colon,
  // so the first one is behind "Build", and "final" is left off as the second word.
  EXPECT_EQ(shown[ProjectInformationDialog::kVersionId], "V5R4M0  -  Build: 2026.12");
  EXPECT_EQ(shown[ProjectInformationDialog::kServicePackId], "none");
  EXPECT_EQ(shown[ProjectInformationDialog::kLanguageId], "ENU");
  std::string value = "kept";
  // A value that is not found gives false and leaves the caller's string alone, so callers can
  // fill in their default first.
  EXPECT_FALSE(ProjectInformationDialog::readInstallValue("NoSuchValue", value));
  EXPECT_EQ(value, "kept");
  // The key is outside the temporary folder and would stay behind for later tests.
  plat::RegKey::deleteKey(plat::RegRoot::LocalMachine, ProjectInformationDialog::kInstallKey);
}

TEST(StartupProgressText, TheDotsAndTheMessageReplaceTheirPlaceholders) {
  struct Case {
    unsigned dots;
    const char* shown;
  };
  // Both places of "loadstring" are replaced, and "ellipsis" becomes the dots with a blank between
  // them. With no dots the blanks around the placeholder stay, hence the two blanks in the first
  // case.
  const Case cases[] = {{0, "Loading  / Loading"}, {1, "Loading . / Loading"}, {3, "Loading . . . / Loading"}};
  for (const Case& c : cases)
    EXPECT_EQ(StartupProgressWindow::composeText("loadstring ellipsis / loadstring", "Loading", c.dots), c.shown);
}

// The window animates on its timer, takes texts from other threads by a
// post, and ends once however often it is stopped.
using StartupProgress = DesignerDialogs;

TEST_F(StartupProgress, ShowsTheMessageSetFromAnyThreadUntilItStops) {
  StartupProgressWindow window;
  // While the window lives it can be reached through pprogressInfoText(), which is how code
  // without a pointer to it sets the message.
  EXPECT_EQ(pprogressInfoText(), &window);
  // The trailing blank belongs to the template; the dots come behind it, one more with each tick.
  EXPECT_EQ(window.shownText(), "The designer is starting ");
  window.tick();
  window.tick();
  window.tick();
  EXPECT_EQ(window.shownText(), "The designer is starting . . .");
  window.tick();
  // A new message starts without dots, although the window has ticked four times by now.
  window.setText("Reading the catalog");
  EXPECT_EQ(window.shownText(), "Reading the catalog ");
  // The thread is joined before the check, so setText() has returned by then; the text still waits
  // as a post until this thread dispatches its events.
  std::thread([&] { pprogressInfoText()->setText("Reading the palette"); }).join();
  EXPECT_EQ(window.shownText(), "Reading the catalog ") << "another thread never writes the window";
  IApplication::current().dispatchEventsFor(100);
  // The three words are compared without the dots, so a tick of the timer during the dispatch does
  // not matter.
  EXPECT_EQ(window.shownText().word(1).str() + window.shownText().word(2).str() + window.shownText().word(3).str(),
            "Readingthepalette");
  // The second call must do nothing. After the first the window is no longer handed out and its
  // text is empty.
  window.stop();
  window.stop();
  EXPECT_EQ(pprogressInfoText(), nullptr);
  EXPECT_EQ(window.shownText(), "");
  // A late message, as a thread still at work could send it, must be accepted after the end.
  window.setText("after the end");
}

// The main window builds itself without an event loop: the progress window
// appears and paints its text in its constructor, and then at each step the
// main window lets it live, its dots moving once their 750 ms are over.
TEST_F(StartupProgress, PaintsAndMovesWhileItsThreadIsBusyWithoutAnEventLoop) {
  // Counts the paint events of the progress window and of the widgets in it, told by the object
  // name of their top-level window. It returns false so that the events still reach the widgets.
  struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (event->type() == QEvent::Paint && widget && widget->window()->objectName() == "startprogress") ++paints;
      return false;
    }
  } count;
  // Events left over from before are handled first, and the filter is in place before the window
  // is made, so that the paints in the constructor are counted.
  IApplication::current().dispatchEventsFromQueue();
  qApp->installEventFilter(&count);
  StartupProgressWindow window;
  EXPECT_GT(count.paints, 0) << "painted before the constructor returns";
  QWidget* frame = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == "startprogress") frame = top;
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isVisible());
  // The window must show without taking the activation from the window the user is working in.
  EXPECT_TRUE(frame->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_EQ(frame->font().pointSize(), 9);
  const int before = count.paints;
  // No tick is due yet: the call must paint again but leave the dots alone.
  window.keepAlive();
  EXPECT_EQ(window.shownText(), "The designer is starting ") << "the dots wait for their time";
  EXPECT_GT(count.paints, before);
  // The wait spins and does not dispatch events, so the window's timer cannot fire. With 750 ms
  // for a tick and 20 ms on top, the dot that follows comes from keepAlive() itself, and just one
  // is due.
  QElapsedTimer busy;
  busy.start();
  while (!busy.hasExpired(StartupProgressWindow::kTickMilliseconds + 20)) std::this_thread::yield();
  window.keepAlive();
  EXPECT_EQ(window.shownText(), "The designer is starting .");
  window.stop();
  // The main window may still let a stopped progress window live; the call must be accepted then.
  window.keepAlive();
  // The filter is a local object and has to be taken out of the application before it goes.
  qApp->removeEventFilter(&count);
}

// The name alone decides, as these paths are not created. The extension counts in either case and
// at any place in the path, so the folder in "/d/in.Plg/shop.ivg" makes that a plug-in; "/d/plg"
// has no dot and is none.
TEST(DroppedFiles, APluginIsANameThatContainsThePluginExtension) {
  struct Case {
    const char* name;
    bool plugin;
  };
  for (const Case& c : {Case{"/d/tools.plg", true}, Case{"/d/TOOLS2.PLG", true}, Case{"/d/my.plg.ivg", true},
                        Case{"/d/folder.plg", true}, Case{"/d/in.Plg/shop.ivg", true}, Case{"/d/shop.ivg", false},
                        Case{"/d/plg", false}, Case{"/d/a.pl", false}})
    EXPECT_EQ(kapedesign::isPluginFile(c.name), c.plugin) << c.name;
}

// The main window of this process; its parts made as a plug-in makes them.
class MainWindowDialogs : public ::testing::Test {
protected:
  // One main window serves all tests of the class, so parts and projects made by one test are
  // still there for the next. It is ended with the class and not at the exit of the process.
  static void SetUpTestSuite() { window.reset(kapedesigntest::startMainWindow()); }
  static void TearDownTestSuite() { window.reset(); }
  static std::string command(const std::string& name, const std::string& argument = "") {
    return kapedesigntest::partCommand(*window, name, argument);
  }
  // Finds the part by the identifier that the create commands answer with; an unknown identifier
  // gives null, which the tests check where they go on to use the holder.
  static PWindow* partOf(const std::string& id) {
    IString identifier = id.c_str();
    PartListItem* item = window->projectPartsList().findByIdentifier(identifier, nullptr);
    return item ? item->part() : nullptr;
  }
  static std::unique_ptr<MainWindow> window;
};
std::unique_ptr<MainWindow> MainWindowDialogs::window;

// Drops on the parts list: a project file is opened, a plug-in file is not
// taken for one.
TEST_F(MainWindowDialogs, AProjectDroppedOnThePartsListIsOpened) {
  ASSERT_NE(window, nullptr);
  testsupport::TempDir dir("dropped");
  const fs::path project = dir.path() / "dropped.ivg";
  std::ofstream(dir.path() / "tools.plg") << "plug-in\n";
  {
    // Saving first makes a real project file that the drop can open.
    IString t = "project", c = "saveas", text = project.string().c_str();
    ASSERT_EQ(window->doCommand(t, c, text), 0) << text;
  }
  {
    // Back to a new project before the drop.
    window->command(cmd::kNewProject);
  }
  // The dropped names come in one string, separated by line feeds. The plug-in stands first, so
  // the test also shows that it does not keep the project behind it from being opened.
  const IString names = ((dir.path() / "tools.plg").string() + "\n" + project.string()).c_str();
  // The event carries a pointer to the string, so names must live until the drop is handled. The
  // cast is needed because the event data takes a pointer that is not const.
  window->projectPartsList().window().sendEvent(ITextDragDrop::textDropped, 0, IEventData(const_cast<IString*>(&names)));
  IApplication::current().dispatchEventsFor(200);
  // The third argument goes both ways: it names the value that is asked for and comes back holding
  // the answer.
  IString t = "project", get = "get", what = "projectfilename";
  window->doCommand(t, get, what);
  EXPECT_EQ(what.str(), project.string());
}

// Three parts on a canvas: C moved up twice and OK gives the order C, A, B;
// a mark switched and Cancel puts it back; the rectangle is kept.
TEST_F(MainWindowDialogs, TheTabOrderDialogOrdersThePartsOnOk) {
  ASSERT_NE(window, nullptr);
  const std::string frame = command("createframe");
  const std::string canvas = command("children", frame);
  ASSERT_NE(canvas, "");
  const std::string a = command("createchild", canvas + " KAPESPushButton");
  const std::string b = command("createchild", canvas + " KAPESEntryField");
  const std::string c = command("createchild", canvas + " KAPESStaticText");
  PWindow* holder = partOf(canvas);
  ASSERT_NE(holder, nullptr);
  ormel::Environment* ev = window->projectPartsList().environment();
  PWindow* parts[] = {partOf(a), partOf(b), partOf(c)};
  // The mark is read with these same arguments throughout the test, so the later readings can be
  // compared with this one.
  const bool startA = parts[0]->getSetTabGroup(ev, false, true, false);
  setModalAnswer([&](IFrameWindow& f) {
    if (f.objectName() != "taborder") return;
    auto& dialog = dynamic_cast<TabOrderDialog&>(f);
    ASSERT_EQ(dialog.rows().size(), 3u);
    EXPECT_EQ(dialog.rows()[0]->part, parts[0]);
    // Each row shows its part's name with the icon the parts list gives the
    // part's class, in the designer's dialog font.
    EXPECT_EQ(f.impl().widget->font().pointSize(), 9);
    for (TabOrderEntry* row : dialog.rows()) {
      EXPECT_EQ(row->iconText(), row->name);
      EXPECT_EQ(row->iconId(), partClassIcon(window->projectPartsList().manager(), row->part, ev));
    }
    // Equal icons for all classes would pass the loop above, so two different classes are compared
    // as well.
    EXPECT_NE(dialog.rows()[0]->iconId(), dialog.rows()[2]->iconId()) << "a button and a static text";
    // The cursor is set once and goes along with the moved row: two moves take C from place 2 to
    // place 0, giving C, A, B. The row at place 2 is then B.
    dialog.list().setCursor(dialog.rows()[2]);
    dialog.moveOrToggle(TabOrderDialog::Action::up);
    dialog.moveOrToggle(TabOrderDialog::Action::up);
    dialog.moveOrToggle(TabOrderDialog::Action::up);  // the first stays first
    dialog.list().setCursor(dialog.rows()[2]);
    dialog.moveOrToggle(TabOrderDialog::Action::down);  // the last stays last
    EXPECT_EQ(dialog.rows()[0]->part, parts[2]);
    EXPECT_EQ(dialog.rows()[1]->part, parts[0]);
    f.postEvent(IMessageId::command, TabOrderDialog::kOkId);
  });
  // The call returns when the dialog has closed, so the new order can be checked right after it.
  window->showTabOrder(holder);
  setModalAnswer({});
  EXPECT_EQ(parts[2]->get_l_TabOrderIndex(ev), 0);
  EXPECT_EQ(parts[0]->get_l_TabOrderIndex(ev), 1);
  EXPECT_EQ(parts[1]->get_l_TabOrderIndex(ev), 2);
  // With false the walk starts at the first child, with true it goes on from the last one given.
  // The calls therefore depend on their order and must yield C, A, B.
  EXPECT_EQ(holder->getNextShallowPWindow(ev, false, 0), parts[2]);
  EXPECT_EQ(holder->getNextShallowPWindow(ev, true, 0), parts[0]);
  EXPECT_EQ(holder->getNextShallowPWindow(ev, true, 0), parts[1]);

  // A toggle reaches the part at once and Cancel puts it back; a static
  // text is no tab stop: its toggle beeps and changes nothing.
  setModalAnswer([&](IFrameWindow& f) {
    if (f.objectName() != "taborder") return;
    auto& dialog = dynamic_cast<TabOrderDialog&>(f);
    // The dialog opens with the order stored before, so row 1 is now A and row 0 is the static
    // text C.
    dialog.list().setCursor(dialog.rows()[1]);
    dialog.moveOrToggle(TabOrderDialog::Action::toggleA);
    EXPECT_NE(parts[0]->getSetTabGroup(ev, false, true, false), startA);
    EXPECT_EQ(dialog.rows()[1]->columnText(TabOrderEntry::kMarkAColumn), startA ? "" : "X");
    const bool textMark = parts[2]->getSetTabGroup(ev, false, true, false);
    dialog.list().setCursor(dialog.rows()[0]);
    dialog.moveOrToggle(TabOrderDialog::Action::toggleA);
    EXPECT_EQ(parts[2]->getSetTabGroup(ev, false, true, false), textMark);
    // This move of A to the front is there to be undone: Cancel must leave C first.
    dialog.list().setCursor(dialog.rows()[1]);
    dialog.moveOrToggle(TabOrderDialog::Action::up);
    f.moveSizeTo(IRectangle(IPoint(33, 44), ISize(900, 600)));
    f.postEvent(IMessageId::command, TabOrderDialog::kCancelId);
  });
  window->showTabOrder(holder);
  setModalAnswer({});
  EXPECT_EQ(parts[0]->getSetTabGroup(ev, false, true, false), startA);
  EXPECT_EQ(holder->getNextShallowPWindow(ev, false, 0), parts[2]) << "Cancel leaves the order";
  // The rectangle is stored although the dialog was cancelled; the position 33 and the width 900
  // come from the moveSizeTo() above.
  long x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(getVProfileObject()->getWindowRectangle(TabOrderDialog::kRectangleKey, x, y, w, h));
  EXPECT_EQ(x, 33);
  EXPECT_EQ(w, 900);

  // A part without children: the list and OK are disabled.
  bool empty = false, okEnabled = true;
  setModalAnswer([&](IFrameWindow& f) {
    if (f.objectName() != "taborder") return;
    auto& dialog = dynamic_cast<TabOrderDialog&>(f);
    empty = dialog.isEmpty();
    okEnabled = dialog.windowWithId(TabOrderDialog::kOkId)->isEnabled();
    // There is no row for the cursor here, and the move must be accepted all the same.
    dialog.moveOrToggle(TabOrderDialog::Action::down);
    f.postEvent(IMessageId::command, TabOrderDialog::kCancelId);
  });
  window->showTabOrder(parts[0]);
  setModalAnswer({});
  EXPECT_TRUE(empty);
  EXPECT_FALSE(okEnabled);
}

}  // namespace
