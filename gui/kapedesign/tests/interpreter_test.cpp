// The command interpreter of a main window in this process: the status and
// the reply of each command, the conventions of its arguments, and the
// names the module code gives.
#include <gtest/gtest.h>

#include <fstream>

#include <memory>
#include <string>

#include "gui/kapedesign/base/classpath.h"
#include "gui/kapedesign/base/names.h"
#include "gui/kapedesign/base/recentprojects.h"
#include "gui/kapedesign/commandinterpreter.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/palette/palette.h"
#include "gui/kapedesign/partslist/partslist.h"
#include "gui/kapedesign/project/autosave.h"
#include "gui/kapedesign/project/autosaveoptions.h"
#include "gui/kapedesign/tests/testwindow.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/pluginhost.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/parts/pwindow.h"
#include "gui/partcanvas/saveablewindow.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/dirs.h"
#include "platform/win/registry.h"

namespace {

// The account of the whole program: the designer's profile is read once
// per process, so every test shares these folders.
class FreshFolders : public ::testing::Environment {
public:
  void SetUp() override { dirs_ = std::make_unique<testsupport::UserDirs>("kapedesign-tests"); }
  void TearDown() override { dirs_.reset(); }
  static const testsupport::UserDirs& dirs() { return *instance->dirs_; }
  static FreshFolders* instance;

private:
  std::unique_ptr<testsupport::UserDirs> dirs_;
};
FreshFolders* FreshFolders::instance =
    static_cast<FreshFolders*>(::testing::AddGlobalTestEnvironment(new FreshFolders));
const testsupport::UserDirs& dirs() { return FreshFolders::dirs(); }

TEST(ModuleCode, ComesFromTheProgramFileNameAndChoosesTheVariant) {
  struct Case {
    const char* path;
    const char* code;
    bool rpg;
  };
  const Case cases[] = {
      {"/opt/ostrin/bin/kapedesign", "KAPE", true},
      {"KAPEDESIGN", "KAPE", true},
      {"C:\\TOOLS\\kapedesign.exe", "KAPE", true},
      {"/usr/bin/varndesign", "VARN", false},
      {"/tmp/ab.x", "AB.X", false},
      {"/tmp/ab", "AB  ", false},
      {"kap", "KAP ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(kapedesign::moduleCodeOf(c.path), c.code);
    EXPECT_EQ(kapedesign::isRpgVariant(c.code), c.rpg);
  }
}

TEST(ModuleCode, NamesEverythingTheProgramSharesOrLoads) {
  struct Case {
    const char* program;
    const char* resource;
    const char* lock;
    const char* trace;
    const char* productDir;
    const char* help;
    const char* block;
  };
  const Case cases[] = {
      {"/opt/bin/kapedesign", "KAPERC", "KAPEGUIB", "TOLQATRACE", "TOLQADIR", "KAPEGUIB.IDM",
       "SHAREMEM_KAPEGUIB_BuilderId"},
      {"/opt/bin/varndesign", "VARNRC", "VARNGUIB", "VARNOTRACE", "VARNODIR", "QTZV1NYL.HLP",
       "SHAREMEM_VARNGUIB_BuilderId"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    char* argv[] = {const_cast<char*>(c.program), nullptr};
    IApplication::current().setArgs(1, argv);
    EXPECT_EQ(getResourceModuleName().str(), c.resource);
    EXPECT_EQ(getBuilderKey().str(), c.lock);
    EXPECT_EQ(getTraceVariableName().str(), c.trace);
    EXPECT_EQ(getProductDirVariableName().str(), c.productDir);
    EXPECT_EQ(getHelpLibraryName().str(), c.help);
    EXPECT_EQ(getCommandBlockName().str(), c.block);
    EXPECT_EQ(getProjectNameBlockName().str(), std::string("SHAREMEM_") + c.lock + "_PROJECTNAME");
  }
}

TEST(CommandArguments, WordsNumbersFlagsAndRests) {
  const IString text = "  12ab two   three ";
  EXPECT_EQ(kapedesign::commandWord(text, 2).str(), "two");
  EXPECT_EQ(kapedesign::commandWord(text, 9).str(), "");
  EXPECT_EQ(kapedesign::commandNumber("12ab"), 12);
  EXPECT_EQ(kapedesign::commandNumber("ab"), 0);
  EXPECT_TRUE(kapedesign::commandFlag("", true));
  EXPECT_FALSE(kapedesign::commandFlag("0", true));
  EXPECT_TRUE(kapedesign::commandFlag("7", false));
  EXPECT_EQ(kapedesign::commandRest(text, 2).str(), "two   three ");
}

TEST(CommandArguments, RegistryKeyAndValueAreParsedFromQuotes) {
  struct Case {
    const char* argument;
    bool parsed;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"\"my key\" \"a value\"", true, "my key", "a value"},
      {"key rest of it", true, "key", "rest of it"},
      {"key before \"quoted \"\"part\"\"\" after", true, "key", "quoted \"part\""},
      {"\"unclosed key", false, "", ""},
      {"key \"unclosed value", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    IString key, value;
    EXPECT_EQ(kapedesign::registryArgument(c.argument, key, value), c.parsed);
    if (!c.parsed) continue;
    EXPECT_EQ(key.str(), c.key);
    EXPECT_EQ(value.str(), c.value);
  }
}

TEST(Autosave, IntervalFolderAndFileLists) {
  for (const auto& [text, minutes] : std::vector<std::pair<const char*, unsigned long>>{
           {"0", 5}, {"x", 5}, {"", 5}, {"1", 1}, {"12", 12}}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(kapedesign::autosaveInterval(text), minutes);
  }
  EXPECT_EQ(kapedesign::autosaveCopyList("UNTITLED").size(), 12u);
  EXPECT_EQ(kapedesign::autosaveCopyList("/p/a.ivg"), (std::vector<std::string>{".wzn", ".wzf"}));
  EXPECT_EQ(kapedesign::autosaveRecoveryList("/p/a.ivg").back(), ".ODF");
  // Two projects with one stub keep apart; one project keeps its folder.
  EXPECT_NE(kapedesign::autosaveFolderName("APP", "/one/app.ivg"), kapedesign::autosaveFolderName("APP", "/two/app.ivg"));
  EXPECT_EQ(kapedesign::autosaveFolderName("APP", "/one/app.ivg"), kapedesign::autosaveFolderName("APP", "/one/app.ivg"));
  EXPECT_EQ(kapedesign::autosaveFolderName("APP", "/one/app.ivg").rfind("APP.", 0), 0u);
}

// The list as the profile and the menu see it.
std::string entries(const RecentProjectList& list) {
  std::string text;
  for (long n = 1; !list.entry(n).empty(); ++n) text += list.entry(n).str() + ";";
  return text;
}

TEST(RecentProjects, MostRecentFirstTenAtMostOneEntryPerNameInAnyCase) {
  VProfile& profile = *getVProfileObject();
  for (int n = 1; n <= 10; ++n) profile.setString("RecentProjects" + std::to_string(n), "");
  profile.setString("RecentProjects1", "/p/one.ivg");
  profile.setString("RecentProjects3", "/p/three.ivg");
  RecentProjectList list;
  EXPECT_EQ(entries(list), "/p/one.ivg;/p/three.ivg;");
  EXPECT_EQ(list.add(""), 0);
  EXPECT_EQ(list.add("/P/THREE.ivg"), 1);
  EXPECT_EQ(entries(list), "/P/THREE.ivg;/p/one.ivg;");
  for (int n = 1; n <= 10; ++n) list.add("/q/" + std::to_string(n) + ".ivg");
  EXPECT_EQ(list.entry(1).str(), "/q/10.ivg");
  EXPECT_EQ(list.entry(10).str(), "/q/1.ivg");
  EXPECT_EQ(list.entry(0).str(), "");
  EXPECT_EQ(list.entry(11).str(), "");
  EXPECT_EQ(profile.getString("RecentProjects10", ""), "/q/1.ivg");
  // Read back as stored.
  RecentProjectList again;
  EXPECT_EQ(entries(again), entries(list));
}

TEST(RecentProjects, MenuEntriesAreNumberedAndMapBackToTheirNames) {
  RecentProjectList list;
  for (int n = 1; n <= 10; ++n) list.add("/r/" + std::to_string(n) + ".ivg");
  list.add("/r/a~b.ivg");
  IFrameWindow frame("recent");
  IMenuBar menu(&frame);
  menu.addSubmenu(1, "File");
  list.addMenuItems(menu, 1);
  // The digit is the mnemonic; a "~" of the name stays a "~".
  EXPECT_EQ(menu.itemText(15121).str(), "&1 /r/a~b.ivg");
  EXPECT_EQ(menu.itemText(15130).str(), "&10 /r/2.ivg");
  EXPECT_EQ(list.nameForCommand(15121).str(), "/r/a~b.ivg");
  EXPECT_EQ(list.nameForCommand(kapeid::mainMenu::kExit).str(), "");
}

TEST(ClassPath, AddsTheDesignerArchiveAndTheBeanArchives) {
  testsupport::TempDir product("kapedesign-classpath");
  std::filesystem::create_directories(product.path() / "beans" / "dir.jar");
  for (const char* name : {"A.JAR", "b.jar", "c.jarx", "noext"}) std::ofstream(product.path() / "beans" / name) << "x";
  const std::string dir = product.path().string();
  // A folder named like an archive counts as one: only the name is tested.
  EXPECT_EQ(kapedesign::classPathFor(dir, ""), dir + "/JAVA/plenvo.jar::" + dir + "/beans/A.JAR:" + dir +
                                                   "/beans/b.jar:" + dir + "/beans/dir.jar:");
  EXPECT_EQ(kapedesign::classPathFor("/none", "old"), "/none/JAVA/plenvo.jar:old:");
}

// A main window of this process on a fresh account.
class CommandInterpreter : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    window = kapedesigntest::startMainWindow();
    ASSERT_NE(window, nullptr);
  }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
  }
  // Status and reply of one command.
  static std::pair<int, std::string> run(const char* target, const char* command, const char* argument = "") {
    IString t = target, c = command, text = argument;
    const int status = window->doCommand(t, c, text);
    return {status, text.str()};
  }
  static MainWindow* window;
};
MainWindow* CommandInterpreter::window = nullptr;

TEST_F(CommandInterpreter, AnswersEachTargetAndCommandWithItsStatusAndReply) {
  const std::string wrong = "--> XXX Something went wrong.  XXX <-- ";
  struct Row {
    const char* target;
    const char* command;
    const char* argument;
    int status;
    std::string reply;
  };
  const Row rows[] = {
      {"abc", "def", "", 1, "--> XXX Unknown target:  <abc>  XXX <--"},
      {"MainWindow", "NoSuchThing", "", 0, ""},
      // The catalog's window takes the standard window commands; a dialog
      // that is not open is no target.
      {"Catalog", "gettext", "", 0, "Parts catalog"},
      {"importdlg", "gettext", "", 1, "--> XXX Unknown target:  <importdlg>  XXX <--"},
      {"mainwindow", "notifyonclose", "12ab", 0, ""},
      {"mainwindow", "notifyonclose", "", 0, ""},
      {"project", "set", "projectdir /tmp", 2, "--> XXX Unknown command:  <set>  XXX <--"},
      {"Project", "GET", "ProjectFileName", 0, "UNTITLED"},
      {"project", "get", "projectfilestub", 0, "UNTITLED"},
      {"project", "get", "nothing", 2, "--> XXX Unknown command:  <get>  XXX <--"},
      {"project", "istemporary", "", 0, "1"},
      {"project", "issaverequired", "", 0, "0"},
      {"project", "mostrecentlyused", "0", 0, ""},
      {"project", "mostrecentlyused", "11", 0, ""},
      {"project", "frobnicate", "", 2, "--> XXX Unknown command:  <frobnicate>  XXX <--"},
      {"grid", "ison", "", 0, "0"},
      {"grid", "turnon", "", 0, ""},
      {"grid", "ison", "", 0, "1"},
      {"grid", "turnon", "1", 0, ""},
      {"grid", "ison", "", 0, "1"},
      {"grid", "turnon", "0", 0, ""},
      {"grid", "ison", "", 0, "0"},
      {"grid", "flip", "", 2, "--> XXX Unknown command:  <flip>  XXX <--"},
      {"palette", "moveto", "10 10", 0, ""},
      {"palette", "spin", "", 2, "--> XXX Unknown command:  <spin>  XXX <--"},
      {"partclass", "istype", "frame", 4, wrong},
      {"partclass", "istype", "frame KAPESFrameWindowCanvas", 0, "1"},
      {"partclass", "istype", "canvas KAPESPushButton", 0, "0"},
      {"partclass", "istype", "gadget KAPESPushButton", 0, "0"},
      {"partclass", "nothing", "", 2, "--> XXX Unknown command:  <nothing>  XXX <--"},
      {"registry", "get", "\"unclosed", 0, ""},
      {"registry", "set", "\"my key\" \"a value\"", 0, ""},
      {"registry", "get", "\"my key\" fallback", 0, "a value"},
      {"registry", "get", "missing \"the default\"", 0, "the default"},
      {"registry", "deletekey", "\"my key\"", 0, "1"},
      {"registry", "deletekey", "\"my key\"", 0, "0"},
      {"registry", "copy", "k v", 2, "--> XXX Unknown command:  <copy>  XXX <--"},
      // Keys are names of their own: dots and the empty key are keys too; a
      // key the profile cannot hold as a line is not stored.
      {"registry", "set", "\"file..bak\" kept", 0, ""},
      {"registry", "get", "\"file..bak\" none", 0, "kept"},
      {"registry", "set", "\"\" top", 0, ""},
      {"registry", "get", "\"\" none", 0, "top"},
      {"registry", "deletekey", "\"\"", 0, "1"},
      {"registry", "get", "\"file..bak\" none", 0, "kept"},
      {"registry", "set", "\"a=b\" v", 0, ""},
      {"registry", "get", "\"a=b\" d", 0, "d"},
      // A rectangle of words x y w h spans (x, y) and (x + w, y + h).
      {"registry", "setrect", "\"r\" 10 20 -5 30", 0, ""},
      {"registry", "getrect", "\"r\" 1 2 3 4", 0, "5 20 5 30"},
      {"registry", "getrect", "\"none\" 1 2 3 4", 0, "1 2 3 4"},
      {"partclass", "vendorclasses", "", 0, ""},
      {"project", "expandall", "0", 0, ""},
      {"project", "partid", "NOSUCHPART 1", 0, ""},
      {"quillet", "issourcefileopen", "", 0, "0"},
      {"quillet", "opensourcefile", "", 0, ""},
      // The editor's own queries and commands need no editor link.
      {"quillet", "query", "doclist", 0, ""},
      {"quillet", "doit", "SET BEEP OFF", 0, "0"},
      {"quillet", "query", "BEEP", 0, "OFF"},
      {"quillet", "doit", "SET BEEP ON", 0, "0"},
      {"subroutine", "usersubroutines", "", 0, ""},
      {"subroutine", "deleteusersub", "SUB1", 0, ""},
      {"subroutine", "rename", "SUB1", 2, "--> XXX Unknown command:  <rename>  XXX <--"},
      // "$W" stands for the new project's window, "$C" for its canvas.
      {"part", "color", "$W", 0, ""},
      {"part", "children", "", 0, "$W"},
      {"part", "children", "$W", 0, "$W.$C"},
      {"part", "children", "$W.$C", 0, ""},
      {"part", "classname", "$W", 0, "KAPESFrameWindowCanvas"},
      {"part", "classname", "$W.$C", 0, "KAPESCanvas"},
      {"part", "classname", "$C", 4, wrong},
      {"part", "classname", "$W.999", 4, wrong},
      {"part", "frobnicate", "999", 4, wrong},
      {"part", "hasfile", "$W", 0, "1"},
      {"part", "iscolorarea", "$W -1", 0, "0"},
      {"part", "isfontarea", "$W -1", 0, "0"},
      {"part", "datainfo", "$W", 4, wrong},
      {"part", "sfstyles", "$W", 4, wrong},
      {"part", "frobnicate", "$W", 2, "--> XXX Unknown command:  <frobnicate>  XXX <--"},
      {"part", "createframe", "KAPESPushButton", 4, wrong},
  };
  const std::string window = run("part", "children").second;
  const std::string canvas = run("part", "children", window.c_str()).second.substr(window.size() + 1);
  const auto withIds = [&](std::string text) {
    for (const auto& [token, id] : {std::pair{std::string("$W"), window}, {std::string("$C"), canvas}})
      for (std::size_t at; (at = text.find(token)) != std::string::npos;) text.replace(at, token.size(), id);
    return text;
  };
  for (const Row& r : rows) {
    const std::string argument = withIds(r.argument);
    const std::string expected = withIds(r.reply);
    SCOPED_TRACE(std::string(r.target) + " " + r.command + " " + argument);
    const auto [status, reply] = run(r.target, r.command, argument.c_str());
    EXPECT_EQ(status, r.status);
    EXPECT_EQ(reply, expected);
  }
  // The designer's own classes, each quoted; with no vendor parts all
  // classes are the same list.
  const std::string own = run("partclass", "vantrelclasses").second;
  EXPECT_EQ(own.rfind("\"KAPES", 0), 0u) << own;
  EXPECT_NE(own.find(" \"KAPESPushButton\""), std::string::npos) << own;
  EXPECT_EQ(run("partclass", "allclasses").second, own);
  // The window found by its name, and the cursored part by its identifier.
  const std::string windowName = run("part", "name", window.c_str()).second;
  EXPECT_EQ(run("project", "partid", (windowName + " 0").c_str()).second, window + " ");
  // A second word that is no number names the window searched.
  EXPECT_EQ(run("project", "partid", (windowName + " " + windowName).c_str()).second, window + " ");
  EXPECT_EQ(run("project", "partid", (windowName + " NOSUCHWINDOW").c_str()).second, "");
  EXPECT_EQ(run("project", "partid", (windowName + " 7").c_str()).second, window + " ");
  EXPECT_NE(run("project", "cursoredpart", "1").first, 2);
  EXPECT_NE(run("project", "selectedparts", "").first, 2);
  // The plug-ins' keys only: the designer's own settings stay as they were.
  run("registry", "set", "\"Autosave\\State\" 0");
  EXPECT_EQ(getVProfileObject()->getString("Autosave\\State", "unset"), "unset");
  EXPECT_EQ(getVProfileObject()->getString("Plugins' own data\\Autosave\\State", ""), "0");
}

// The palette's frame moves to the point the command's text gives and
// takes the size it gives, its corner staying.
TEST_F(CommandInterpreter, ThePaletteMovesAndSizesToTheGivenPoint) {
  PartsPalette* palette = window->partsPalette();
  ASSERT_NE(palette, nullptr);
  const IRectangle before = palette->frameRectangle();
  EXPECT_EQ(run("palette", "moveto", " 30   40 "), std::make_pair(0, std::string()));
  EXPECT_EQ(palette->frameRectangle(), IRectangle(30, 40, 30 + before.width(), 40 + before.height()));
  EXPECT_EQ(run("palette", "sizeto", "200 150 9"), std::make_pair(0, std::string()));
  EXPECT_EQ(palette->frameRectangle(), IRectangle(30, 40, 230, 190));
  run("palette", "moveto", (std::to_string(before.minX()) + " " + std::to_string(before.minY())).c_str());
  run("palette", "sizeto", (std::to_string(before.width()) + " " + std::to_string(before.height())).c_str());
}

TEST_F(CommandInterpreter, PartStylesInDecimalOrHexadecimalAndItsRectangle) {
  const std::string w = run("part", "children").second;
  const auto [status, decimal] = run("part", "styles", w.c_str());
  ASSERT_EQ(status, 0);
  const auto [hexStatus, hex] = run("part", "styles", (w + " 1").c_str());
  ASSERT_EQ(hexStatus, 0);
  EXPECT_EQ(run("part", "styles", (w + " 0").c_str()).second, decimal);
  ASSERT_EQ(IString(decimal).numWords(), 3u);
  ASSERT_EQ(IString(hex).numWords(), 3u);
  for (unsigned n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(IString::x2d(IString(hex).word(n)).str(), IString(decimal).word(n).str());
  }
  const auto [rectStatus, rect] = run("part", "getrect", w.c_str());
  EXPECT_EQ(rectStatus, 0);
  EXPECT_EQ(IString(rect).numWords(), 4u) << rect;
  EXPECT_EQ(run("part", "setrect", (w + " 12 34 300 200").c_str()), (std::pair<int, std::string>{0, ""}));
  EXPECT_EQ(run("part", "getrect", w.c_str()).second, "12 34 300 200");
}

TEST_F(CommandInterpreter, RefusesProjectNamesLongerThanTheSharedBlockHolds) {
  const std::string name =
      (dirs().path() / std::string(100, 'd') / std::string(100, 'e') / std::string(60, 'f') / "p.ivg").string();
  // A folder that is there: only the name's length refuses it.
  std::filesystem::create_directories(std::filesystem::path(name).parent_path());
  EXPECT_EQ(run("project", "saveas", name.c_str()), (std::pair<int, std::string>{0, "0"}));
  EXPECT_EQ(run("project", "forceopen", name.c_str()), (std::pair<int, std::string>{0, "0"}));
  EXPECT_EQ(run("project", "get", "projectfilename"), (std::pair<int, std::string>{0, "UNTITLED"}));
  std::error_code ec;
  EXPECT_FALSE(std::filesystem::exists(name, ec));
  // A name that fits: the project is saved under it.
  const std::string fits = (dirs().path() / "p.ivg").string();
  EXPECT_EQ(run("project", "saveas", fits.c_str()), (std::pair<int, std::string>{0, "1"}));
  EXPECT_EQ(run("project", "get", "projectfilename"), (std::pair<int, std::string>{0, fits}));
}

// An open whose design cannot be read fails, and the earlier project comes
// back.
TEST_F(CommandInterpreter, AnOpenOfAnUnreadableDesignFailsAndKeepsTheProject) {
  const std::string kept = (dirs().path() / "kept.ivg").string();
  ASSERT_EQ(run("project", "saveas", kept.c_str()), (std::pair<int, std::string>{0, "1"}));
  const std::filesystem::path bad = dirs().path() / "bad.ivg";
  std::ofstream(bad) << "stub=BAD\n";
  std::ofstream(dirs().path() / "BAD.odf") << "not a design";
  EXPECT_EQ(run("project", "forceopen", bad.c_str()), (std::pair<int, std::string>{0, "0"}));
  EXPECT_EQ(run("project", "get", "projectfilename"), (std::pair<int, std::string>{0, kept}));
}

TEST_F(CommandInterpreter, AProjectWithBeansNeedsAJavaMachineAndNamesTheKitsFolder) {
  const std::filesystem::path beans = dirs().path() / "beans.ivg";
  std::ofstream(beans) << "stub=BEANS\n";
  std::ofstream(dirs().path() / "BEANS_ser.jar") << "jar";
  const int jvm = NylGlobal::b_JVMInPath;
  NylGlobal::b_JVMInPath = 0;
  const char* kit = "SOFTWARE\\JavaSoft\\Java Development Kit\\1.2";
  plat::RegKey::create(plat::RegRoot::LocalMachine, kit).setValue("JavaHome", std::string("/opt/jdk"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(run("project", "forceopen", beans.c_str()), (std::pair<int, std::string>{0, "0"}));
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("Put /opt/jdk/jre/bin/classic in PATH."), std::string::npos) << told;
  plat::RegKey::deleteKey(plat::RegRoot::LocalMachine, kit);
  NylGlobal::b_JVMInPath = jvm;
}

// Counts the close notices a window gets.
class CloseNotices : public IHandler {
public:
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != winmsg::kDesignerClosed) return false;
    ++count;
    return true;
  }
  int count = 0;
};

TEST_F(CommandInterpreter, WindowsThatAskedAreToldOfTheEndOnceTheyStillExist) {
  IFrameWindow asked("asked"), other("other");
  CloseNotices notices, others;
  notices.handleEventsFor(&asked);
  others.handleEventsFor(&other);
  const std::string handle = std::to_string(asked.handle().asUnsigned());
  run("mainwindow", "notifyonclose", handle.c_str());
  run("mainwindow", "notifyonclose", (handle + "x").c_str());
  // A handle that names no window (any more) is skipped.
  run("mainwindow", "notifyonclose", "4000000000");
  // Told at once, while the main window goes: nothing waits in the queue.
  delete window;
  EXPECT_EQ(notices.count, 1);
  int ok = 0;
  window = new MainWindow(ok);
  ASSERT_EQ(ok, 1);
  IApplication::current().dispatchEventsFor(300);
  EXPECT_EQ(notices.count, 1);
  EXPECT_EQ(others.count, 0);
  notices.stopHandlingEventsFor(&asked);
  others.stopHandlingEventsFor(&other);
}

// The designer's close tells them before its event loop ends, and the main
// window going afterwards tells no one twice.
TEST_F(CommandInterpreter, TheDesignersCloseTellsTheWindowsBeforeItsLoopEnds) {
  IFrameWindow asked("asked");
  CloseNotices notices;
  notices.handleEventsFor(&asked);
  run("mainwindow", "notifyonclose", std::to_string(asked.handle().asUnsigned()).c_str());
  window->closeDesigner();
  EXPECT_EQ(notices.count, 1);
  delete window;
  int ok = 0;
  window = new MainWindow(ok);
  ASSERT_EQ(ok, 1);
  IApplication::current().dispatchEventsFor(300);
  EXPECT_EQ(notices.count, 1);
  notices.stopHandlingEventsFor(&asked);
}

TEST_F(CommandInterpreter, PartCommandsReadAndChangeThePartsOfTheDesign) {
  const std::string wrong = "--> XXX Something went wrong.  XXX <-- ";
  std::map<std::string, std::string> ids;
  ids["$W"] = run("part", "children").second.substr(0, run("part", "children").second.find(' '));
  ids["$C"] = run("part", "children", ids["$W"].c_str()).second;
  ids["$B"] = run("part", "createchild", (ids["$C"] + " KAPESPushButton").c_str()).second;
  ids["$E"] = run("part", "createchild", (ids["$C"] + " KAPESEntryField").c_str()).second;
  ids["$S"] = run("part", "createchild", (ids["$C"] + " KAPESSubfile").c_str()).second;
  ids["$K"] = run("part", "createchild", (ids["$C"] + " KAPESContainerControl").c_str()).second;
  const auto withIds = [&](std::string text) {
    for (const auto& [token, id] : ids)
      for (std::size_t at; (at = text.find(token)) != std::string::npos;) text.replace(at, token.size(), id);
    return text;
  };
  struct Row {
    const char* command;
    const char* argument;
    int status;
    std::string reply;
  };
  const Row rows[] = {
      {"createchild", "$C", 4, wrong},
      {"createchild", "$C KAPESFrameWindowCanvas", 0, ""},
      {"children", "$C", 0, "$B $E $S $K"},
      {"name", "$B", 0, "PSB000000D"},
      {"setname", "$B  okbutton ", 0, "1"},
      {"name", "$B", 0, "OKBUTTON"},
      {"setname", "$E okbutton", 0, "0"},
      {"setname", "$B 1st", 0, "0"},
      {"label", "$B", 0, "PushButton"},
      {"setlabel", "$B  Order now ", 0, "1"},
      {"label", "$B", 0, "Order now"},
      {"classname", "$E", 0, "KAPESEntryField"},
      {"datainfo", "$B", 4, wrong},
      {"setdatainfo", "$E 2 3 0", 4, wrong},
      {"setdatainfo", "$E 0 32 0", 4, wrong},
      {"setdatainfo", "$E 5 10 0", 4, wrong},
      {"setdatainfo", "$E 1 0 0", 4, wrong},
      {"setdatainfo", "$E 1 256 0", 4, wrong},
      {"setdatainfo", "$E 1 255 2", 0, ""},
      {"datainfo", "$E", 0, "1 255 2"},
      {"sfstyles", "$B", 4, wrong},
      {"setsfstyles", "$B 1 0", 4, wrong},
      {"sfstyles", "$S", 0, "105"},
      {"setsfstyles", "$S 1FF 1", 0, ""},
      {"sfstyles", "$S 1", 0, "1FF"},
      {"sfstyles", "$S", 0, "511"},
      {"attributes", "$B", 0, "0"},
      {"setattributes", "$K 2A 1", 0, ""},
      {"attributes", "$K", 0, "42"},
      {"attributes", "$K 1", 0, "2A"},
      {"setattributes", "$K 43", 0, ""},
      {"attributes", "$K 1", 0, "2B"},
      {"isfontarea", "$B 0", 0, "1"},
      {"isfontarea", "$B 1", 0, "0"},
      {"getfont", "$B 1", 4, wrong},
      {"setfont", "$B 1 0 12 1 Sans", 4, wrong + "0"},
      {"setfont", "$B 0 0 12 3 Sans Serif", 0, "1"},
      {"getfont", "$B 0", 0, "0 12 3 Sans Serif"},
      {"iscolorarea", "$B -1", 0, "0"},
      {"getcolor", "$B 99", 4, wrong},
      {"setcolor", "$B 99 0 1 2 3", 4, wrong},
      {"actionsubroutine", "$B", 4, wrong},
      {"linkedevents", "$B", 0, ""},
      {"setselected", "$B", 0, ""},
      {"setcursored", "$E", 0, ""},
      {"zoom", "$B 0", 0, ""},
      {"setrect", "$B 5 6 70 30", 0, ""},
      {"getrect", "$B", 0, "5 6 70 30"},
      {"hasfile", "$B", 0, "0"},
      {"filename", "$B", 0, ""},
      {"opendesignwindow", "$W 0", 0, ""},
      {"name", "$W.999", 4, wrong},
      {"children", "$W.999", 0, "$W"},
  };
  for (const Row& r : rows) {
    const std::string argument = withIds(r.argument);
    SCOPED_TRACE(std::string(r.command) + " " + argument);
    const auto [status, reply] = run("part", r.command, argument.c_str());
    EXPECT_EQ(status, r.status);
    EXPECT_EQ(reply, withIds(r.reply));
  }
  // The parts list shows the renamed and relabelled button.
  IString button = ids["$B"].c_str();
  PartListItem* item = window->projectPartsList().findByIdentifier(button, nullptr);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->iconText().str(), "OKBUTTON Order now");
  // Its selection went with the design window that closed; zoom selects it
  // in the list again.
  EXPECT_EQ(window->projectPartsList().selectedItem(), nullptr);
  EXPECT_EQ(run("part", "zoom", (ids["$B"] + " 0").c_str()), (std::pair<int, std::string>{0, ""}));
  EXPECT_EQ(window->projectPartsList().selectedItem(), item);
}

// A font of the area's own is stored and marks the design changed once; the
// same font again changes nothing; the default flag gives the area back to
// the builder's default font, which "getfont" then answers.
TEST_F(CommandInterpreter, FontCommandsGoThroughThePartsFontAndMarkOnlyAChange) {
  const std::string w = IString(run("part", "children").second.c_str()).word(1).str();
  const std::string button =
      run("part", "createchild", (run("part", "children", w.c_str()).second + " KAPESPushButton").c_str()).second;
  const std::string saved = (dirs().path() / "fonts.ivg").string();
  const std::string builderDefault =
      std::to_string(OmnuiControls::defaultFontSize()) + " 0 " + OmnuiControls::defaultFontName();
  struct Step {
    const char* setfont;  // after the button's identifier; none: only read
    bool saveFirst;
    const char* changed;
    std::string font;
  };
  const Step steps[] = {
      {nullptr, false, "1", "1 " + builderDefault},
      {"0 0 14 5 Serif", true, "1", "0 14 5 Serif"},
      {"0 0 14 5 Serif", true, "0", "0 14 5 Serif"},
      {"0 0 14 16 Serif", true, "1", "0 14 16 Serif"},
      {"0 1 20 1 Serif", true, "1", "1 " + builderDefault},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.setfont ? s.setfont : "fresh");
    if (s.saveFirst) {
      ASSERT_EQ(run("project", "saveas", saved.c_str()), (std::pair<int, std::string>{0, "1"}));
    }
    if (s.setfont) {
      EXPECT_EQ(run("part", "setfont", (button + " " + s.setfont).c_str()), (std::pair<int, std::string>{0, "1"}));
    }
    EXPECT_EQ(run("project", "issaverequired").second, s.changed);
    EXPECT_EQ(run("part", "getfont", (button + " 0").c_str()), (std::pair<int, std::string>{0, s.font}));
  }
}

// "setselected" selects in the parts list and in the open design window
// with the same two flags: a second part joins the selection when the
// exclusive flag is 0, and a deselection takes only that part away.
TEST_F(CommandInterpreter, SetSelectedKeepsAGroupWhenNotExclusive) {
  const std::string w = IString(run("part", "children").second.c_str()).word(1).str();
  const std::string canvas = run("part", "children", w.c_str()).second;
  const std::string b = run("part", "createchild", (canvas + " KAPESPushButton").c_str()).second;
  const std::string e = run("part", "createchild", (canvas + " KAPESEntryField").c_str()).second;
  // A close asked before has gone through; the window opens again.
  IApplication::current().dispatchEventsFor(200);
  run("part", "opendesignwindow", w.c_str());
  IApplication::current().dispatchEventsFor(200);
  ProjectPartsList& list = window->projectPartsList();
  IString bId = b.c_str(), eId = e.c_str();
  PartListItem* button = list.findByIdentifier(bId, nullptr);
  PartListItem* field = list.findByIdentifier(eId, nullptr);
  ASSERT_TRUE(button && field && button->glass() && field->glass());
  IDesedit* editor = button->glass()->editor();
  // "B" and "E" for the parts selected in the design window, then "|" and
  // those marked in the list.
  const auto shown = [&] {
    std::vector<PWindow*> parts;
    editor->selectedControlPWindowList(parts);
    std::string text;
    for (const auto& [item, letter] : {std::pair{button, "B"}, std::pair{field, "E"}})
      if (std::find(parts.begin(), parts.end(), item->part()) != parts.end()) text += letter;
    text += "|";
    if (button->selectedMark()) text += "B";
    if (field->selectedMark()) text += "E";
    return text;
  };
  const struct {
    std::string argument;
    const char* selection;
  } steps[] = {
      {b, "B|B"}, {e + " 1 0", "BE|BE"}, {e + " 0 0", "B|B"}, {e + " 1 0", "BE|BE"}, {e, "E|E"}, {e + " 0", "|"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.argument);
    EXPECT_EQ(run("part", "setselected", s.argument.c_str()), (std::pair<int, std::string>{0, ""}));
    EXPECT_EQ(shown(), s.selection);
  }
}

// A part the design cannot take is told in the main window's message box.
TEST_F(CommandInterpreter, CreateChildTellsAPartThatCannotBeMade) {
  IApplication::current().setUserResourceLibrary("KAPERC");
  const std::string w = IString(run("part", "children").second.c_str()).word(1).str();
  const std::string canvas = run("part", "children", w.c_str()).second;
  testing::internal::CaptureStderr();
  const int status = run("part", "createchild", (canvas + " KAPESMenuBar").c_str()).first;
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 0);
  EXPECT_NE(told.find("The part cannot be made."), std::string::npos) << told;
}

// A new window's new menu bar stands across the top of the window, under
// its title, and its client area moves down below it.
TEST_F(CommandInterpreter, ANewMenuBarStandsAtTheTopOfItsWindow) {
  const std::string w = run("part", "createframe").second;
  IApplication::current().dispatchEventsFor(200);
  const std::string client = run("part", "children", w.c_str()).second;
  ProjectPartsList& list = window->projectPartsList();
  const auto glassOf = [&](const std::string& id) {
    IString identifier = id.c_str();
    PartListItem* item = list.findByIdentifier(identifier, nullptr);
    return item ? item->glass() : nullptr;
  };
  ASSERT_NE(glassOf(client), nullptr);
  const QRect area = glassOf(client)->rectInDesign();
  const std::string bar = run("part", "createchild", (w + " KAPESMenuBar").c_str()).second;
  IApplication::current().dispatchEventsFor(200);
  ASSERT_TRUE(glassOf(bar) && glassOf(client));
  const QRect menu = glassOf(bar)->rectInDesign(), below = glassOf(client)->rectInDesign();
  EXPECT_EQ(menu.top(), area.top());
  EXPECT_EQ(menu.left(), area.left());
  EXPECT_EQ(menu.width(), area.width());
  EXPECT_GT(menu.height(), 0);
  EXPECT_EQ(below, area.adjusted(0, menu.height(), 0, 0));
}

TEST_F(CommandInterpreter, LowersTheCallersTargetAndCommandInPlace) {
  IString target = "MainWindow", command = "ShowSetFocus", text;
  EXPECT_EQ(window->doCommand(target, command, text), 0);
  EXPECT_EQ(target.str(), "mainwindow");
  EXPECT_EQ(command.str(), "showsetfocus");
}

TEST_F(CommandInterpreter, CreatesFrameWindowsAndListsTheOpenDesignWindows) {
  const std::string before = run("project", "allwindows").second;
  const auto [status, id] = run("part", "createframe");
  ASSERT_EQ(status, 0);
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
  const auto [listed, windows] = run("project", "allwindows");
  EXPECT_EQ(listed, 0);
  // Each window's id behind a blank, the new one among them.
  EXPECT_NE(windows.find(id + " "), std::string::npos);
  EXPECT_EQ(std::count(windows.begin(), windows.end(), ' '), std::count(before.begin(), before.end(), ' ') + 1);
  EXPECT_EQ(run("project", "issaverequired"), (std::pair<int, std::string>{0, "1"}));
  // The first window's design window closed with flag 0, opened again without.
  const std::string first = IString(run("part", "children").second.c_str()).word(1).str();
  const std::size_t open = SaveableWindow::allWindows().size();
  run("part", "opendesignwindow", (first + " 0").c_str());
  IApplication::current().dispatchEventsFor(200);
  EXPECT_EQ(SaveableWindow::allWindows().size(), open - 1);
  run("part", "opendesignwindow", first.c_str());
  EXPECT_EQ(SaveableWindow::allWindows().size(), open);
}

}  // namespace

// The autosave options from the main window's command: a bad interval is
// refused and the dialog stays; OK stores the values and a blank folder
// becomes the product's; Cancel changes nothing.
TEST_F(CommandInterpreter, TheAutosaveOptionsDialog) {
  testsupport::ScopedEnv product{"TOLQADIR", "/opt/tolqa"};
  VProfile& profile = *getVProfileObject();
  int shown = 0;
  setModalAnswer([&](IFrameWindow& frame) {
    if (frame.objectName() != "autosaveoptions") return;
    ++shown;
    auto& spin = *dynamic_cast<ISpinButton*>(frame.windowWithId(AutosaveOptionsDialog::kIntervalId));
    auto& folder = *dynamic_cast<IEntryField*>(frame.windowWithId(AutosaveOptionsDialog::kDirectoryId));
    if (shown == 1) {
      QWidget nice;
      NylGlobal::setNiceFont(&nice);
      EXPECT_EQ(frame.impl().widget->font(), nice.font()) << "the designer's font";
      const char* png = std::getenv("KAPEDESIGN_PNG_DIR");
      if (png) saveWindowAsPng(frame, (std::string(png) + "/kapedesign-autosave-options.png").c_str());
      spin.spinTo(0);  // typed below the range: refused, the dialog stays
      frame.postEvent(IMessageId::command, AutosaveOptionsDialog::kOk);
      IApplication::current().dispatchEventsFor(100);
      EXPECT_TRUE(frame.isVisible());
      spin.spinTo(12);
      folder.setText("   ");
      frame.postEvent(IMessageId::command, AutosaveOptionsDialog::kOk);
    } else if (shown == 2) {
      spin.spinTo(30);
      frame.postEvent(IMessageId::command, AutosaveOptionsDialog::kCancel);
    } else {
      folder.setText("");
      frame.postEvent(IMessageId::command, AutosaveOptionsDialog::kOk);
    }
  });
  window->command(cmd::kAutosaveOptions, 1);
  EXPECT_EQ(profile.getString("Autosave\\Time", ""), "12");
  EXPECT_EQ(profile.getString("Autosave\\Location", ""), "/opt/tolqa/Autosave");
  window->command(cmd::kAutosaveOptions, 1);
  // Without the product directory a blank folder is the designer's own in
  // the user's data folder.
  {
    testsupport::ScopedEnv unset{"TOLQADIR"};
    window->command(cmd::kAutosaveOptions, 1);
  }
  setModalAnswer({});
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(profile.getString("Autosave\\Location", ""), (plat::dataDir() / "kapedesign" / "Autosave").string());
  EXPECT_EQ(profile.getString("Autosave\\Time", ""), "12");
  EXPECT_NE(profile.getString("Autosave\\Options dialog position", ""), "");
}

// The build flow's options dialog stores its text in the project file on
// OK; a project file that cannot be written is told, the setting unchanged.
TEST_F(CommandInterpreter, BuildOptionsAreStoredInTheProjectFileOrToldNotStored) {
  IApplication::current().setUserResourceLibrary("KAPERC");
  const std::filesystem::path project = dirs().path() / "opts" / "opts.ivg";
  std::filesystem::create_directories(project.parent_path());
  ASSERT_EQ(run("project", "saveas", project.c_str()), (std::pair<int, std::string>{0, "1"}));
  int shown = 0;
  setModalAnswer([&](IFrameWindow& frame) {
    if (frame.objectName() != "buildflowsetting") return;
    ++shown;
    dynamic_cast<IEntryField*>(frame.windowWithId(102))->setText("/GL 12");
    frame.postEvent(IMessageId::command, 1);
  });
  window->command(kapeid::mainMenu::kBuildOptions, 1);
  EXPECT_NE(testsupport::readFile(project).find("buildoptions=/GL 12\n"), std::string::npos);
  // The project file's place taken by a folder: the write fails.
  std::filesystem::remove(project);
  std::filesystem::create_directory(project);
  testing::internal::CaptureStderr();
  window->command(kapeid::mainMenu::kCommandParameters, 1);
  const std::string told = testing::internal::GetCapturedStderr();
  setModalAnswer({});
  EXPECT_EQ(shown, 2);
  EXPECT_NE(told.find("The setting cannot be stored: the project file " + project.string() + " cannot be written."),
            std::string::npos)
      << told;
  std::filesystem::remove(project);
}

// "forceopen" opens without the save question, "open" asks it first; the
// build commands have run when the reply comes back.
TEST_F(CommandInterpreter, AForcedOpenAsksNothingAndBuildCommandsRunBeforeTheReply) {
  IApplication::current().setUserResourceLibrary("KAPERC");
  const std::filesystem::path other = dirs().path() / "forced" / "other.ivg";
  const std::filesystem::path project = dirs().path() / "forced" / "forced.ivg";
  std::filesystem::create_directories(project.parent_path());
  ASSERT_EQ(run("project", "saveas", other.c_str()), (std::pair<int, std::string>{0, "1"}));
  ASSERT_EQ(run("project", "saveas", project.c_str()), (std::pair<int, std::string>{0, "1"}));
  struct Case {
    const char* command;
    std::filesystem::path left, opened;
    bool asks;
  };
  const Case cases[] = {{"open", project, other, true}, {"forceopen", other, project, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string saved = testsupport::readFile(c.left);
    ASSERT_EQ(run("part", "createframe").first, 0);
    ASSERT_EQ(run("project", "issaverequired"), (std::pair<int, std::string>{0, "1"}));
    testing::internal::CaptureStderr();
    const auto reply = run("project", c.command, c.opened.c_str());
    const std::string told = testing::internal::GetCapturedStderr();
    // The quiet question is answered no: the changes are dropped either way.
    EXPECT_EQ(told.find("Save the changes?") != std::string::npos, c.asks) << told;
    EXPECT_EQ(reply, (std::pair<int, std::string>{0, "1"}));
    EXPECT_EQ(run("project", "get", "projectfilename"), (std::pair<int, std::string>{0, c.opened.string()}));
    EXPECT_EQ(run("project", "issaverequired"), (std::pair<int, std::string>{0, "0"}));
    EXPECT_EQ(testsupport::readFile(c.left), saved);
  }
  int shown = 0;
  setModalAnswer([&](IFrameWindow& frame) {
    if (frame.objectName() != "buildflowsetting") return;
    ++shown;
    dynamic_cast<IEntryField*>(frame.windowWithId(102))->setText("/O2");
    frame.postEvent(IMessageId::command, 1);
  });
  EXPECT_EQ(run("project", "buildoptions"), (std::pair<int, std::string>{0, ""}));
  setModalAnswer({});
  EXPECT_EQ(shown, 1);
  EXPECT_NE(testsupport::readFile(project).find("buildoptions=/O2\n"), std::string::npos);
}

// The subroutine commands load the editor link and reach the program
// source; the editor's own queries answer once the link is there.
TEST_F(CommandInterpreter, SubroutineCommandsReachTheProgramSourceThroughTheEditorLink) {
  EXPECT_EQ(run("subroutine", "usersubroutine", "TOTALS"), (std::pair<int, std::string>{0, ""}));
  const auto [status, list] = run("subroutine", "usersubroutines");
  EXPECT_EQ(status, 0);
  EXPECT_NE(list.find("TOTALS"), std::string::npos) << list;
  EXPECT_EQ(run("quillet", "issourcefileopen"), (std::pair<int, std::string>{0, "1"}));
  EXPECT_EQ(run("quillet", "query", "doclist").first, 0);
  EXPECT_EQ(run("subroutine", "deleteusersub", "TOTALS"), (std::pair<int, std::string>{0, ""}));
  EXPECT_EQ(run("subroutine", "usersubroutines").second.find("TOTALS"), std::string::npos);
}
