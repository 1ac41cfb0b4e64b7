/*
 * Checks the makefile the builder writes: its text, the escaping of filled-in values, the
 * dependency lists, and what real make does with the result. A makefile is a first line naming the
 * goals of all, followed by the template with placeholders such as #OPTIONS# replaced.
 * collectDependencies scans the sources on disk, and its lists go into writeMakefile, which reads
 * the template from the run-time directory and puts MAKEFILE into the project directory. runMake
 * needs that file in place and make on the PATH.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "gui/appbuilder/buildmessages.h"
#include "gui/appbuilder/makefile.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/error.h"
#include "platform/win/filedata.h"
#include "platform/win/process.h"

namespace fs = std::filesystem;
using appbuilder::BuildSettings;
using appbuilder::TargetKind;

namespace {

// Fills in settings without creating anything on disk, so a test has to make the template and the
// sources itself. The target and the options stay at their defaults unless a test sets them.
BuildSettings guiApplication(const fs::path& projectDir) {
  BuildSettings s;
  s.application = true;
  s.projectDir = projectDir;
  s.fileStub = "orders";
  s.projectArgument = (projectDir / "orders.prj").string();
  s.runtimeDir = projectDir / "rt";
  s.projectTitle = "Orders";
  return s;
}

// The run-time directory's template of `s` with `text`.
void installTemplate(const BuildSettings& s, const std::string& text) {
  fs::create_directories(s.runtimeDir / "system");
  plat::replaceFile(s.runtimeDir / "system" / "makefile.tem", text);
}

// The result keeps its line end. For text without one, find gives npos, adding 1 wraps it to 0,
// and the result is empty rather than the whole text.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n') + 1); }

// Runs make in `dir` and gives its exit status and output.
std::pair<int, std::string> runMake(const fs::path& dir, const std::vector<std::string>& arguments) {
  // -f is needed because make does not look for an all-capitals MAKEFILE by itself. -s and
  // --no-print-directory keep make's own chatter out, so that tests can compare the output
  // exactly.
  std::vector<std::string> args = {"-s", "--no-print-directory", "-f", "MAKEFILE"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  plat::ProcessOptions options;
  options.workingDirectory = dir;
  options.redirectOutput = true;
  options.errorToOutput = true;
  plat::Process make = plat::Process::start("make", args, options);
  // The output is read to its end before waiting; the other way round, make could block on a full
  // pipe and never exit.
  std::string output = make.output().readAll();
  return {make.wait().value_or(-1), output};
}

}  // namespace

TEST(MakefileText, FirstLineByKindOfTargetAndHelp) {
  struct Case {
    const char* name;
    TargetKind target;
    bool nonGui, application, helpMissing;
    const char* options;
    const char* first;
    bool hcfailBlock;
  };
  // In a Windows GUI build the executable is a goal for an application, and the .hlp file is one
  // by default. /NOIPF2RTF turns the help goal into GENHELP, /NOHELP removes it, and a missing
  // help compiler turns it into HCFAIL. Where no help is due the missing compiler does not matter,
  // as in the no help and java gui cases.
  const Case cases[] = {
      {"gui application with help", TargetKind::Win32, false, true, false, "/GL 10",
       "all: ./ORDERS.duv  ./ORDERS.rc  COMPILE  ./_TMP_/ORDERS.exe  ./_TMP_/ORDERS.hlp  \n", false},
      {"gui part library", TargetKind::Win, false, false, false, "",
       "all: ./ORDERS.duv  ./ORDERS.rc  COMPILE  ./_TMP_/ORDERS.hlp  \n", false},
      {"help without conversion", TargetKind::Win32, false, false, false, "/L /NOIPF2RTF",
       "all: ./ORDERS.duv  ./ORDERS.rc  COMPILE  GENHELP  \n", false},
      {"no help", TargetKind::Win32, false, true, true, "/NOHELP",
       "all: ./ORDERS.duv  ./ORDERS.rc  COMPILE  ./_TMP_/ORDERS.exe  \n", false},
      {"help compiler missing", TargetKind::Win32, false, false, true, "",
       "all: ./ORDERS.duv  ./ORDERS.rc  COMPILE  HCFAIL  \n", true},
      {"non-gui never gets help", TargetKind::Win32, true, true, true, "",
       "all: NONGUI  \n", false},
      {"java gui", TargetKind::Java, false, true, true, "", "all: ./ORDERS.duv  GENBYTECODE  \n", false},
      {"java non-gui", TargetKind::Java, true, false, false, "", "all: GENBYTECODE  \n", false},
  };
  testsupport::TempDir dir("appbuilder");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildSettings s = guiApplication(dir.path());
    s.target = c.target;
    s.nonGui = c.nonGui;
    s.application = c.application;
    s.helpCompilerMissing = c.helpMissing;
    s.options = c.options;
    const std::string text = appbuilder::makefileText(s, "BODY #OPTIONS#\n", {});
    EXPECT_EQ(firstLine(text), c.first);
    // makefileText writes back to the settings: a helpCompilerMissing that was set is cleared when
    // no help is to be built, as in the no help case, which starts with true.
    EXPECT_EQ(s.helpCompilerMissing, c.hcfailBlock);
    const std::string block = "\nHCFAIL:\n\t@echo '" + appbuilder::builderText(appbuilder::kTextHelpCompilerFails) + "'\n";
    // The size is checked first because the subtraction is unsigned: with a text shorter than the
    // block it would wrap, and compare would throw out_of_range.
    EXPECT_EQ(text.size() >= block.size() && text.compare(text.size() - block.size(), block.size(), block) == 0,
              c.hcfailBlock);
    EXPECT_EQ(text.find("/NOHELP"), std::string::npos);
    EXPECT_EQ(text.find("/NOIPF2RTF"), std::string::npos);
  }
}

TEST(MakefileText, EveryPlaceholderByTarget) {
  testsupport::TempDir dir("appbuilder");
  const std::string tem =
      "P=#PLATFORM#\nJ=#JAVAC#\nN=#NOMSGID#\nF=#FILESTUB#\nS=#SOURCEDIR#\nO=#OPTIONS#\nH=#HELPWINTITLE#\n"
      "M=#MSGFILE#\nI=#IPFDEPLIST#\nW=#WZNDEPLIST#\nT=#TOLQA#\nA=#MAIN#\nY=#TOLQASYS#\nF2=#FILESTUB#\n";
  struct Case {
    TargetKind target;
    bool noMessageId;
    const char* platform;
    const char* javac;
    const char* nomsgid;
    const char* options;
    const char* tolqa;
    const char* main;
  };
  // #JAVAC# is filled for Java alone and otherwise stays in the text as it is. Java also gets /J
  // in front of the options, so /GL 10 becomes /J /GL 10.
  const Case cases[] = {
      {TargetKind::Win32, true, "WIN32", "#JAVAC#", "NOMSGID", "/GL 10", "tolqa", "kapnmain"},
      {TargetKind::Win, false, "WIN32", "#JAVAC#", "", "/GL 10", "tolqawin", "kapwmain"},
      {TargetKind::Java, false, "JAVA", "/opt/jdk/bin/javac", "", "/J /GL 10", "tolqa", "kapnmain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform + std::string(" ") + c.tolqa);
    BuildSettings s = guiApplication(dir.path());
    s.target = c.target;
    s.noMessageId = c.noMessageId;
    s.options = "/GL 10";
    s.helpTitle = "Orders help";
    s.messageFile = "QGPL/ORDMSG";
    s.javaCompiler = "/opt/jdk/bin/javac";
    const appbuilder::DependencyLists deps{"\"help\" ", "\"prog\" "};
    const std::string text = appbuilder::makefileText(s, tem, deps);
    const std::string body = text.substr(text.find('\n') + 1);
    const std::string expected = std::string("P=") + c.platform + "\nJ=" + c.javac + "\nN=" + c.nomsgid +
                                 "\nF=ORDERS\nS=" + dir.path().string() + "\nO=" + c.options +
                                 "\nH=Orders help\nM=QGPL/ORDMSG\nI=\"help\" \nW=\"prog\" \nT=" + c.tolqa +
                                 "\nA=" + c.main + "\nY=" + (dir.path() / "rt" / "system").string() +
                                 "\nF2=ORDERS\n";
    EXPECT_EQ(body, expected);
  }
}

TEST(MakefileEscape, ValuesAndWords) {
  struct Case {
    const char* text;
    const char* value;
    const char* word;
  };
  // A word is for places such as a rule, where blanks, colons, semicolons, equals signs and
  // percent signs need a backslash too. A carriage return and a line feed become one blank each.
  // The empty reference $() after a backslash vanishes when make expands it: it keeps a final
  // backslash from joining the next line, and in c:\#x it keeps the backslash of the text apart
  // from the one that escapes the number sign.
  const Case cases[] = {
      {"plain", "plain", "plain"},
      {"$(shell id)", "$$(shell id)", "$$(shell\\ id)"},
      {"a#b", "a\\#b", "a\\#b"},
      {"one\nevil:\r\n", "one evil:  ", "one\\ evil\\:\\ \\ "},
      {"ends\\", "ends\\$()", "ends\\$()"},
      {"c:\\#x", "c:\\$()\\#x", "c\\:\\$()\\#x"},
      {"/home/a b/%x;y=z", "/home/a b/%x;y=z", "/home/a\\ b/\\%x\\;y\\=z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(appbuilder::escapeMakeValue(c.text), c.value);
    EXPECT_EQ(appbuilder::escapeMakeWord(c.text), c.word);
  }
}

// The options, help title and message file reach make's recipes as they
// were written (a line end as a blank) and never add a rule or run anything.
TEST(MakefileEscape, HostileValuesReachMakeAsText) {
  testsupport::TempDir dir("appbuilder");
  BuildSettings s = guiApplication(dir.path());
  installTemplate(s,
                  "export BUILD_OPTIONS := #OPTIONS#\nexport HELPTITLE := #HELPWINTITLE#\n"
                  "export MSGFILE := #MSGFILE#\n"
                  "all:\n\t@:\n"
                  "show:\n\t@printf '[%s][%s][%s]\\n' \"$$BUILD_OPTIONS\" \"$$HELPTITLE\" \"$$MSGFILE\"\n");
  // Unescaped, the line ends would start a rule named evil with a recipe, $(shell ...) would run
  // while make reads the file, and the number sign would cut off the rest as a comment.
  s.options = "/GL $(shell touch made1) x\nevil:\n\ttouch made2\n# c";
  s.helpTitle = "Help $$(touch made3) \\";
  s.messageFile = "LIB/MSG`touch made4`#";
  appbuilder::writeMakefile(s, {});
  const auto [status, output] = runMake(dir.path(), {"show"});
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(output,
            "[/GL $(shell touch made1) x evil: \ttouch made2 # c][Help $$(touch made3) \\][LIB/MSG`touch made4`#]\n");
  // make ends with 2 when it finds no rule for the goal, so evil did not become a target.
  EXPECT_EQ(runMake(dir.path(), {"evil"}).first, 2);
  for (const char* made : {"made1", "made2", "made3", "made4"}) EXPECT_FALSE(fs::exists(dir.path() / made)) << made;
}

// A value is filled for where the template puts it: a rule's word, a
// variable's value, a recipe's word and the text within a recipe's double
// or single quotes each reach make and the shell as the text itself.
TEST(MakefileEscape, EachPlaceholderIsFilledForItsPlace) {
  testsupport::TempDir dir("appbuilder");
  BuildSettings s = guiApplication(dir.path());
  installTemplate(s,
                  "export STUB := #FILESTUB#\nexport TITLE := #HELPWINTITLE#\n"
                  "show: ./#FILESTUB#.duv ; @printf '<%s>' #HELPWINTITLE#\n"
                  "\t@printf '[%s]' #HELPWINTITLE# \"#HELPWINTITLE#\" '#HELPWINTITLE#' x#HELPWINTITLE#y "
                  "\"$$STUB\" \"$$TITLE\"\n"
                  "%.duv:\n\t@printf '{%s}' \"$*\"\n");
  // The blank must not split the prerequisite in two: ./MY APP.duv has to stay one file name, and
  // the pattern rule prints its stem to show that.
  s.fileStub = "my app";
  const std::string title = "a b'c\"d$e`f\\g#h;:=%\\";
  s.helpTitle = title;
  appbuilder::writeMakefile(s, {});
  const auto [status, output] = runMake(dir.path(), {"show"});
  EXPECT_EQ(status, 0) << output << plat::readFileBytes(dir.path() / "MAKEFILE");
  // {MY APP} comes first because make builds the prerequisite before it runs the recipe of show.
  // That recipe starts on the rule line itself, after the semicolon, with the part in angle
  // brackets.
  EXPECT_EQ(output, "{MY APP}<" + title + ">[" + title + "][" + title + "][" + title + "][x" + title + "y][MY APP][" +
                        title + "]")
      << plat::readFileBytes(dir.path() / "MAKEFILE");
}

// Without a readable template (none, or a folder in its place) the makefile
// is its first line, the placeholders filled; make then fails on it and says
// which target has no rule.
TEST(MakefileWrite, UnreadableTemplateGivesTheFirstLineOnlyAndTheMakeFails) {
  testsupport::TempDir dir("appbuilder");
  const fs::path p = dir.path();
  BuildSettings s = guiApplication(p);
  for (const bool folderInPlace : {false, true}) {
    SCOPED_TRACE(folderInPlace ? "a folder in its place" : "no template");
    if (folderInPlace) fs::create_directories(s.runtimeDir / "system" / "makefile.tem");
    appbuilder::writeMakefile(s, {});
    EXPECT_EQ(plat::readFileBytes(p / "MAKEFILE"),
              "all: ./ORDERS.duv  ./ORDERS.rc  COMPILE  ./_TMP_/ORDERS.exe  ./_TMP_/ORDERS.hlp  \n");
    const auto [status, output] = runMake(p, {});
    EXPECT_EQ(status, 2);
    EXPECT_NE(output.find("No rule to make target"), std::string::npos) << output;
  }
}

// A makefile that cannot be written is an error naming it; what stood in its
// place stays.
TEST(MakefileWrite, AFailedWriteIsAnError) {
  testsupport::TempDir dir("appbuilder");
  const fs::path p = dir.path();
  BuildSettings s = guiApplication(p);
  // A folder with something in it cannot be replaced by a file, so the write has to fail whichever
  // user runs the test.
  fs::create_directories(p / "MAKEFILE" / "inside");
  try {
    appbuilder::writeMakefile(s, {});
    ADD_FAILURE() << "no error";
  } catch (const plat::Error& e) {
    EXPECT_NE(std::string(e.what()).find("cannot write " + (p / "MAKEFILE").string()), std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(fs::is_directory(p / "MAKEFILE" / "inside"));
}

TEST(Dependencies, CopyScanReadsEachFileOnceInFirstReachedOrder) {
  testsupport::TempDir dir("appbuilder folder");
  const fs::path p = dir.path();
  fs::create_directories(p / "inc");
  // The source names itself and a member that names the source and a second
  // member; a line that is not exactly six blanks and "/COPY " names nothing.
  plat::replaceFile(p / "orders.WZN",
                    "     C   x\n      /COPY orders.WZN\n      /COPY inc/a.cpy   \n  /COPY inc/none.cpy\n"
                    "      /copy inc/none.cpy\n      /COPY inc/missing.cpy\n");
  plat::replaceFile(p / "inc/a.cpy", "      /COPY orders.WZN\n\n      /COPY inc/b.cpy\n");
  // Closes a circle: orders.WZN leads to inc/a.cpy, that to inc/b.cpy and back again, so the scan
  // would not end if it read a file more than once.
  plat::replaceFile(p / "inc/b.cpy", "      /COPY inc/a.cpy\n");
  // This file exists, so its absence from the list below comes from the form of the lines naming
  // it: two blanks instead of six, and a lower-case /copy. inc/missing.cpy is the opposite case, a
  // proper line for a file that is not there.
  plat::replaceFile(p / "inc/none.cpy", "");
  plat::replaceFile(p / "orders.IPF", ".IM inc/one.ipf\n.im inc/one.ipf\n");
  plat::replaceFile(p / "inc/one.ipf", ".Im inc/two.ipf\n");
  plat::replaceFile(p / "inc/two.ipf", "text\n");
  BuildSettings s = guiApplication(p);
  const appbuilder::DependencyLists lists = appbuilder::collectDependencies(s);
  const std::string d = appbuilder::escapeMakeWord(p.string());
  // orders.DUV heads the list although no such file was written here, so its entry does not depend
  // on the disk. A blank follows each source entry and the project file is joined with another,
  // hence the two blanks before it.
  EXPECT_EQ(lists.program, d + "/orders.DUV " + d + "/orders.WZN " + d + "/inc/a.cpy " + d + "/inc/b.cpy  " + d +
                               "/orders.prj");
  EXPECT_EQ(lists.help, d + "/orders.IPF " + d + "/inc/one.ipf " + d + "/inc/two.ipf  " + d + "/orders.prj");

  // A remote member anywhere in the copied members empties the program list.
  plat::replaceFile(p / "inc/b.cpy", "      /COPY *REMOTE QRPGLESRC,ORDCPY\n");
  EXPECT_EQ(appbuilder::collectDependencies(s).program, "");
}

TEST(Dependencies, MissingSourcesGiveTheProjectOnly) {
  testsupport::TempDir dir("appbuilder");
  BuildSettings s = guiApplication(dir.path());
  const appbuilder::DependencyLists lists = appbuilder::collectDependencies(s);
  EXPECT_EQ(lists.help, " " + appbuilder::escapeMakeWord(s.projectArgument));
  // Without orders.WZN the program list is empty, whereas the help list still names the project
  // after its joining blank.
  EXPECT_EQ(lists.program, "");
}

// The installed template, filled for a project in a folder with a blank in
// its name, runs under make: it checks the part definitions and calls the
// installation's compiler with the source, its dependencies made first.
TEST(MakefileWrite, InstalledTemplateRunsTheCompiler) {
  testsupport::TempDir dir("appbuilder proj");
  const fs::path p = dir.path();
  BuildSettings s = guiApplication(p);
  s.options = "/GL 10 $(x)";
  fs::create_directories(s.runtimeDir / "system");
  fs::create_directories(s.runtimeDir / "bin");
  fs::copy_file(APPBUILDER_TEMPLATE, s.runtimeDir / "system" / "makefile.tem");
  plat::replaceFile(s.runtimeDir / "bin" / "guicompile", "#!/bin/sh\nprintf '%s|' \"$@\" > compiled.txt\n");
  fs::permissions(s.runtimeDir / "bin" / "guicompile", fs::perms::owner_all);
  fs::create_directories(p / "_TMP_");
  plat::replaceFile(p / "orders.WZN", "      /COPY inc.cpy\n");
  plat::replaceFile(p / "inc.cpy", "\n");
  plat::replaceFile(p / "orders.prj", "\n");
  plat::replaceFile(p / "ORDERS.DUV", "\n");
  s.fileStub = "ORDERS";  // the part definitions and the stub as the designer names them
  s.projectArgument = (p / "orders.prj").string();
  // The sources have to be on disk by now, since collectDependencies reads them to find inc.cpy.
  appbuilder::writeMakefile(s, appbuilder::collectDependencies(s));
  const auto [status, output] = runMake(p, {});
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("ORDERS: compiling with options /GL 10 $(x)"), std::string::npos) << output;
  // The program source as it is named, not as the stub spells it.
  EXPECT_EQ(plat::readFileBytes(p / "compiled.txt"), "orders.WZN|-o|_TMP_|");

  // Without the part definitions make fails before compiling.
  fs::remove(p / "ORDERS.DUV");
  // Removed so that the file of the first run cannot be taken for one of the second.
  fs::remove(p / "compiled.txt");
  EXPECT_NE(runMake(p, {}).first, 0);
  EXPECT_FALSE(fs::exists(p / "compiled.txt"));
}
