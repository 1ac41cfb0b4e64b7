// The command interpreter of a main window in this process: the status and
// the reply of each command, the conventions of its arguments, and the
// names the module code gives.
#include <gtest/gtest.h>

#include <string>

#include "gui/kapedesign/autosave.h"
#include "gui/kapedesign/classpath.h"
#include "gui/kapedesign/commandinterpreter.h"
#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/names.h"
#include "gui/partcanvas/pluginhost.h"
#include "platform/testsupport/testsupport.h"

namespace {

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

TEST(ClassPath, AddsTheDesignerArchiveAndTheBeanArchives) {
  testsupport::TempDir product("kapedesign-classpath");
  std::filesystem::create_directories(product.path() / "beans" / "dir.jar");
  for (const char* name : {"A.JAR", "b.jar", "c.jarx", "noext"}) std::ofstream(product.path() / "beans" / name) << "x";
  const std::string dir = product.path().string();
  // A folder named like an archive counts as one: only the name is tested.
  EXPECT_EQ(kapedesign::classPathFor(dir, ""), dir + "/JAVA/plenvo.jar;;" + dir + "/beans/A.JAR;" + dir +
                                                   "/beans/b.jar;" + dir + "/beans/dir.jar;");
  EXPECT_EQ(kapedesign::classPathFor("/none", "old"), "/none/JAVA/plenvo.jar;old;");
}

// A main window of this process on a fresh account.
class CommandInterpreter : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    dirs = new testsupport::UserDirs("kapedesign-interp");
    static char program[] = "/opt/bin/kapedesign";
    static char* argv[] = {program, nullptr};
    IApplication::current().setArgs(1, argv);
    int ok = 0;
    window = new MainWindow(ok);
    ASSERT_EQ(ok, 1);
    IApplication::current().dispatchEventsFor(300);
  }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
    delete dirs;
    dirs = nullptr;
  }
  // Status and reply of one command.
  static std::pair<int, std::string> run(const char* target, const char* command, const char* argument = "") {
    IString t = target, c = command, text = argument;
    const int status = window->doCommand(t, c, text);
    return {status, text.str()};
  }
  static testsupport::UserDirs* dirs;
  static MainWindow* window;
};
testsupport::UserDirs* CommandInterpreter::dirs = nullptr;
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
      {"mainwindow", "notifyonclose", "12ab", 0, ""},
      {"mainwindow", "notifyonclose", "", 0, ""},
      {"project", "set", "projectdir /tmp", 2, "--> XXX Unknown command:  <set>  XXX <--"},
      {"Project", "GET", "ProjectFileName", 0, "UNTITLED"},
      {"project", "get", "projectfilestub", 0, "UNTITLED"},
      {"project", "get", "nothing", 2, "--> XXX Unknown command:  <get>  XXX <--"},
      {"project", "istemporary", "", 0, "1"},
      {"project", "issaverequired", "", 0, "0"},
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
      {"part", "color", "1", 0, ""},
      {"part", "children", "", 0, ""},
      {"part", "classname", "1", 4, wrong},
      {"part", "createframe", "KAPESPushButton", 4, wrong},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.target) + " " + r.command + " " + r.argument);
    const auto [status, reply] = run(r.target, r.command, r.argument);
    EXPECT_EQ(status, r.status);
    EXPECT_EQ(reply, r.reply);
  }
  // The plug-ins' keys only: the designer's own settings stay as they were.
  run("registry", "set", "\"Autosave\\State\" 0");
  EXPECT_EQ(getVProfileObject()->getString("Autosave\\State", "unset"), "unset");
  EXPECT_EQ(getVProfileObject()->getString("Plugins' own data\\Autosave\\State", ""), "0");
}

TEST_F(CommandInterpreter, LowersTheCallersTargetAndCommandInPlace) {
  IString target = "MainWindow", command = "ShowSetFocus", text;
  EXPECT_EQ(window->doCommand(target, command, text), 0);
  EXPECT_EQ(target.str(), "mainwindow");
  EXPECT_EQ(command.str(), "showsetfocus");
}

TEST_F(CommandInterpreter, CreatesFrameWindowsAndListsTheOpenDesignWindows) {
  const auto [status, id] = run("part", "createframe");
  ASSERT_EQ(status, 0);
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
  const auto [listed, windows] = run("project", "allwindows");
  EXPECT_EQ(listed, 0);
  // The new project's first frame and this one, each behind a blank.
  EXPECT_NE(windows.find(id + " "), std::string::npos);
  EXPECT_EQ(std::count(windows.begin(), windows.end(), ' '), 2);
  EXPECT_EQ(run("project", "issaverequired"), (std::pair<int, std::string>{0, "1"}));
}

}  // namespace
