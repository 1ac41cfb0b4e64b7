/*
 * Exercises the Java side of the builder, from choosing the compiler command and delivering the
 * classes to making and publishing the applet pages. Tests that need a project get one from
 * javaProject in a temporary directory, add the files of their case, call the builder and then
 * look at the files on disk, the text gathered in QuietUi and the result code. Where jar would
 * run, a small shell script takes its place and leaves a trace or ends with a chosen status. The
 * builder upper-cases the stub orders in class names and page text but keeps it in page file
 * names.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include "gui/appbuilder/completion.h"
#include "gui/appbuilder/javatarget.h"
#include "gui/appbuilder/tests/testhelpers.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/filedata.h"
#include "platform/win/process.h"
#include "platform/win/registry.h"

namespace fs = std::filesystem;
using appbuilder::BuildSettings;
using appbuilder::TargetKind;

namespace {

// Gives a Java project whose directories exist but which has no sources, classes or part
// definitions yet; the tests add those. appletDir is left unset, so makeAppletPages publishes
// nothing until a test sets it.
BuildSettings javaProject(const fs::path& dir) {
  BuildSettings s;
  s.target = TargetKind::Java;
  s.projectDir = dir / "proj";
  s.fileStub = "orders";
  s.projectArgument = (s.projectDir / "orders.prj").string();
  s.runtimeDir = dir / "rt";
  s.productDir = dir / "product";
  s.templateDir = s.productDir;  // the KAPE variant's: both from TOLQADIR
  s.targetDir = s.projectDir / "RT_JAVA";
  fs::create_directories(s.targetDir);
  fs::create_directories(s.tempDir());
  fs::create_directories(s.productDir / "MACROS");
  plat::replaceFile(s.productDir / "MACROS" / "HTMTEM.HTM",
                    "<APPLET CODE=\"#FILESTUB#Applet.class\" WIDTH = #XLEN# HEIGHT = #YLEN# >"
                    "<PARAM NAME=\"Embedded\" VALUE = \"#EMBEDDED#\"></APPLET>\n");
  plat::replaceFile(s.productDir / "MACROS" / "APPLET.HTM", "<A HREF=\"#FILESTUB#.htm\">#FILESTUB#</A>\n");
  return s;
}


}  // namespace

TEST(JavaTarget, CompilerCommandFromTheOptions) {
  struct Case {
    const char* options;
    const char* command;
  };
  // The value of /JC counts when it stands in double quotes, with or without a blank before them,
  // and may itself hold blanks. Without the switch, the quotes or the closing quote, the second
  // argument is the answer: /JC jikes gives javac, while /JC"jikes" gives jikes.
  const Case cases[] = {
      {"/GL 10 /L", "javac"},
      {"/JC \"/opt/jdk 1.2/bin/javac\" /L", "/opt/jdk 1.2/bin/javac"},
      {"/L /JC\"jikes\"", "jikes"},
      {"/JC jikes", "javac"},
      {"/JC \"unclosed", "javac"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    EXPECT_EQ(appbuilder::javaCompilerCommand(c.options, "javac"), c.command);
  }
}

TEST(JavaTarget, PrepareWritesTheAppletSourceAndFindsTheKit) {
  struct Case {
    const char* key;  // nullptr: no kit registered
    bool found;
  };
  // Either registry key alone is enough for the kit to be found. The last case needs a registry
  // without the keys set by the passes before it, so the setup belongs inside the loop.
  const Case cases[] = {
      {"SOFTWARE\\Vantrel\\Java Development Kit\\1.2", true},
      {"SOFTWARE\\JavaSoft\\Java Development Kit\\1.2", true},
      {nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key ? c.key : "none");
    testsupport::UserDirs dirs("appbuilder-java");
    // prepareJavaBuild changes the PATH of the running process, so a pass has to start from a
    // known value; otherwise the second would see the /opt/kit/bin put there by the first.
    testsupport::ScopedEnv path("PATH", "/usr/bin:/bin");
    if (c.key) plat::RegKey::create(plat::RegRoot::LocalMachine, c.key).setValue("JavaHome", "/opt/kit");
    BuildSettings s = javaProject(dirs.path());
    s.options = "/JC \"/opt/kit/bin/javac\"";
    appbuilder::prepareJavaBuild(s);
    EXPECT_EQ(s.javaCompiler, "/opt/kit/bin/javac");
    EXPECT_EQ(plat::readFileBytes(s.projectDir / "ORDERSApplet.java"),
              "public class ORDERSApplet extends BrightloomRPG\n{}");
    EXPECT_EQ(plat::getEnv("PATH"), c.found ? "/opt/kit/bin:/usr/bin:/bin" : "/usr/bin:/bin");
  }
}

TEST(JavaTarget, ClassPathOfTheBuild) {
  testsupport::TempDir dir("appbuilder-java");
  BuildSettings s = javaProject(dir.path());
  fs::create_directories(s.runtimeDir / "beans");
  // b is written before a and has its extension in capitals, so the expected order a.jar, b.JAR
  // shows that the names are sorted and the extension is matched in either case.
  for (const char* name : {"b.JAR", "a.jar", "notes.txt"}) plat::replaceFile(s.runtimeDir / "beans" / name, "");
  const std::string rt = s.runtimeDir.string();
  const std::string tail = rt + "/beans/a.jar:" + rt + "/beans/b.JAR:";
  // The run-time archive comes first, the caller's class path next and the beans last. Java takes
  // a class from the first entry that has it, so this order decides which copy wins.
  EXPECT_EQ(appbuilder::javaClassPath(s, "/my/classes"), rt + "/java/plenvo.jar:/my/classes:" + tail);
  EXPECT_EQ(appbuilder::javaClassPath(s, ""), rt + "/java/plenvo.jar:" + tail);
  // The limit lies between 2047 and 2048 characters: a class path of 2048 is dropped whole, not
  // cut, while one of 2047 is used unchanged.
  EXPECT_EQ(appbuilder::javaClassPath(s, std::string(2048, 'x')), rt + "/java/plenvo.jar:" + tail);
  EXPECT_EQ(appbuilder::javaClassPath(s, std::string(2047, 'x')),
            rt + "/java/plenvo.jar:" + std::string(2047, 'x') + ":" + tail);
}

// The compiled classes are moved from the project directory and the
// serialized archive takes the place of the archive of _TMP_.
TEST(JavaTarget, ClassesAndSerializedArchiveAmongTheResults) {
  testsupport::TempDir dir("appbuilder-java");
  BuildSettings s = javaProject(dir.path());
  plat::replaceFile(s.projectDir / "orders.class", "class");
  plat::replaceFile(s.projectDir / "ordersApplet.class", "applet class");
  // A class of an earlier build under the lower-case name. On a file system that tells case apart
  // it would otherwise stay beside the new ORDERS.class, hence the check below that it is gone.
  plat::replaceFile(s.targetDir / "orders.class", "old class");
  plat::replaceFile(s.tempDir() / "orders.class", "not this one");
  plat::replaceFile(s.tempDir() / "orders.JAR", "archive of _TMP_");
  plat::replaceFile(s.projectDir / "orders_ser.JAR", "serialized");
  appbuildertest::QuietUi ui;
  EXPECT_TRUE(appbuilder::deliverResults(s, ui, appbuilder::CompletionTools{}));
  EXPECT_EQ(ui.reports, "");
  EXPECT_EQ(s.resultCode, 0);
  EXPECT_EQ(plat::readFileBytes(s.targetDir / "ORDERS.class"), "class");
  EXPECT_EQ(plat::readFileBytes(s.targetDir / "ORDERSApplet.class"), "applet class");
  EXPECT_FALSE(fs::exists(s.targetDir / "orders.class"));
  EXPECT_FALSE(fs::exists(s.projectDir / "orders.class"));
  EXPECT_FALSE(fs::exists(s.projectDir / "ordersApplet.class"));
  EXPECT_EQ(plat::readFileBytes(s.targetDir / "orders_ser.JAR"), "serialized");
  EXPECT_FALSE(fs::exists(s.targetDir / "ORDERS.JAR"));
}

TEST(AppletPages, WindowSizeFromThePartDefinitions) {
  struct Case {
    const char* definitions;
    const char* width;
    const char* height;
  };
  // The numbers come from a line after the one naming KAPESFrameWindow, as the fourth and fifth
  // words after 600: in a b c 640 480 these are 640 and 480. A 600 on the window's own line does
  // not count, as the third case shows. Width and height are judged apart, so 4x0 makes the height
  // fall back to 300 while the width stays 640.
  const Case cases[] = {
      {"H\n1 KAPESFrameWindow MAIN\n2 x 600 a b c 640 480 z\n", "640", "480"},
      {"1 KAPESFrameWindow MAIN\n2 x 600 a b c 640 4x0\n", "640", "300"},
      {"1 KAPESFrameWindow MAIN 600 a b c 1 2\n2 none\n", "300", "300"},
      {"1 PushButton\n2 x 600 a b c 640 480\n", "300", "300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.definitions);
    const appbuilder::WindowSize size = appbuilder::appletWindowSize(c.definitions);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
  }
}

TEST(AppletPages, NewAndExistingPages) {
  testsupport::TempDir dir("appbuilder-java");
  BuildSettings s = javaProject(dir.path());
  plat::replaceFile(s.tempDir() / "orders.DUV", "1 KAPESFrameWindow MAIN\n2 x 600 a b c 640 480\n");
  appbuildertest::QuietUi ui;
  appbuilder::makeAppletPages(s, ui, {});
  EXPECT_EQ(ui.reports, "");
  EXPECT_EQ(plat::readFileBytes(s.projectDir / "orders.htm"),
            "<APPLET CODE=\"ORDERSApplet.class\" WIDTH = 640 HEIGHT = 480 >"
            "<PARAM NAME=\"Embedded\" VALUE = \"N\"></APPLET>\n");
  EXPECT_EQ(plat::readFileBytes(s.projectDir / "orders_applet.htm"), "<A HREF=\"ORDERS.htm\">ORDERS</A>\n");

  // An existing page keeps its text and gets the size, the class and the
  // embedded markers; the second page is made only once.
  plat::replaceFile(s.projectDir / "orders.htm",
                    "<P>mine</P><APPLET CODE=BrightloomRPG.class WIDTH = 640 HEIGHT = 10 Embedded = \"Y\">"
                    "<PARAM NAME=\"Embedded\" VALUE = \"Y\"></APPLET>\n");
  plat::replaceFile(s.projectDir / "orders_applet.htm", "kept");
  plat::replaceFile(s.tempDir() / "orders.DUV", "1 KAPESFrameWindow MAIN\n2 x 600 a b c 800 600\n");
  appbuilder::makeAppletPages(s, ui, {});
  // The page's own spelling is kept: the class name stays without quotes, although the template
  // has them. Both markers turn from Y to N, the one in the APPLET tag and the one in PARAM.
  EXPECT_EQ(plat::readFileBytes(s.projectDir / "orders.htm"),
            "<P>mine</P><APPLET CODE=ORDERSApplet.class WIDTH = 800 HEIGHT = 600 Embedded = \"N\">"
            "<PARAM NAME=\"Embedded\" VALUE = \"N\"></APPLET>\n");
  EXPECT_EQ(plat::readFileBytes(s.projectDir / "orders_applet.htm"), "kept");
}

TEST(AppletPages, PublishingPicturesArchivesAndThePackedRest) {
  testsupport::TempDir dir("appbuilder-java");
  BuildSettings s = javaProject(dir.path());
  fs::create_directories(s.productDir / "java");
  plat::replaceFile(s.productDir / "java" / "vapplet.jar", "run time");
  for (const char* name : {"pic.gif", "other.jar", "ordershs.JAR", "ORDERS.class", "ORDERS.DUV"})
    plat::replaceFile(s.targetDir / name, name);
  appbuilder::CompletionTools tools;
  // The script writes its working directory and then its arguments, one to a line, into jar.args.
  // It locates that file through its own path because it is started in the target directory, not
  // beside itself.
  tools.jar = appbuildertest::writeScript(dir.path() / "jar", "printf '%s\\n' \"$PWD\" \"$@\" > \"$(dirname \"$0\")/jar.args\"\n");
  appbuildertest::QuietUi ui;

  // No applet directory: the pages are made, nothing is published.
  appbuilder::makeAppletPages(s, ui, tools);
  EXPECT_TRUE(fs::exists(s.projectDir / "orders.htm"));
  EXPECT_FALSE(fs::exists(dir.path() / "jar.args"));

  s.appletDir = dir.path() / "web";
  fs::create_directories(s.appletDir);
  appbuilder::makeAppletPages(s, ui, tools);
  EXPECT_EQ(ui.reports, "");
  for (const char* name : {"orders.htm", "orders_applet.htm", "vapplet.jar", "pic.gif", "ordershs.JAR"})
    EXPECT_TRUE(fs::exists(s.appletDir / name)) << name;
  EXPECT_FALSE(fs::exists(s.appletDir / "other.jar"));
  // jar gets bare file names, so the entries of orders.jar carry no directory. The names are
  // sorted by byte, which puts ORDERS.DUV before ORDERS.class because a capital D is less than a
  // small c. The picture and ordershs.JAR, copied singly, are not packed again.
  EXPECT_EQ(plat::readFileBytes(dir.path() / "jar.args"),
            s.targetDir.string() + "\n-cf\n" + (s.appletDir / "orders.jar").string() + "\nORDERS.DUV\nORDERS.class\n");
}

// An applet directory the build cannot write: the pages are made, nothing
// is published or packed, and nothing is said.
TEST(AppletPages, ADirectoryThatCannotBeWrittenGetsNothing) {
  testsupport::TempDir dir("appbuilder-java");
  BuildSettings s = javaProject(dir.path());
  plat::replaceFile(s.targetDir / "ORDERS.class", "class");
  appbuilder::CompletionTools tools;
  tools.jar = appbuildertest::writeScript(dir.path() / "jar", "touch \"$(dirname \"$0\")/jar.ran\"\n");
  s.appletDir = dir.path() / "web";
  fs::create_directories(s.appletDir);
  fs::permissions(s.appletDir, fs::perms::owner_read | fs::perms::owner_exec);
  // Root may write whatever the permission bits say, so the premise of the test has to be tried
  // rather than assumed.
  if (::access(s.appletDir.c_str(), W_OK) == 0) {
    // GTEST_SKIP leaves the function, so the permissions have to be given back before it.
    fs::permissions(s.appletDir, fs::perms::owner_all);
    GTEST_SKIP() << s.appletDir << " stays writable for this user (root)";
  }
  appbuildertest::QuietUi ui;
  appbuilder::makeAppletPages(s, ui, tools);
  fs::permissions(s.appletDir, fs::perms::owner_all);
  EXPECT_EQ(ui.reports, "");
  EXPECT_TRUE(fs::exists(s.projectDir / "orders.htm"));
  EXPECT_TRUE(fs::exists(s.projectDir / "orders_applet.htm"));
  EXPECT_TRUE(fs::is_empty(s.appletDir));
  EXPECT_FALSE(fs::exists(dir.path() / "jar.ran"));
}

// Without a product or template directory the installation's templates and run-time
// archive are used.
TEST(AppletPages, InstalledTemplatesAndArchive) {
  testsupport::TempDir dir("appbuilder-java");
  BuildSettings s = javaProject(dir.path());
  // The templates made by javaProject stay on disk, but no setting points to them any more, so a
  // filled page cannot come from them.
  s.productDir.clear();
  s.templateDir.clear();
  s.appletDir = dir.path() / "web";
  fs::create_directories(s.appletDir);
  appbuilder::CompletionTools tools;
  tools.jar = appbuildertest::writeScript(dir.path() / "jar", "exit 0\n");
  appbuildertest::QuietUi ui;
  appbuilder::makeAppletPages(s, ui, tools);
  EXPECT_EQ(ui.reports, "");
  // The wording of the installed template is not fixed here, so the page is searched for its
  // filled parts. No part definitions were written, hence the default size of 300 by 300.
  const std::string page = plat::readFileBytes(s.projectDir / "orders.htm");
  EXPECT_NE(page.find("\"ORDERSApplet.class\""), std::string::npos) << page;
  EXPECT_NE(page.find("WIDTH = 300 HEIGHT = 300"), std::string::npos) << page;
  EXPECT_NE(page.find("VALUE = \"N\""), std::string::npos) << page;
  EXPECT_EQ(page.find('#'), std::string::npos) << page;
  EXPECT_NE(plat::readFileBytes(s.projectDir / "orders_applet.htm").find("ORDERS.htm"), std::string::npos);
  EXPECT_FALSE(plat::readFileBytes(s.appletDir / "vapplet.jar").empty());
}

// Missing templates give empty pages; a missing run-time archive and a
// failing jar run are reported, and none of it changes the result code.
TEST(AppletPages, FailuresLeaveTheResultAlone) {
  testsupport::TempDir dir("appbuilder-java");
  BuildSettings s = javaProject(dir.path());
  fs::remove_all(s.productDir / "MACROS");
  s.appletDir = dir.path() / "web";
  fs::create_directories(s.appletDir);
  plat::replaceFile(s.targetDir / "ORDERS.class", "class");
  appbuilder::CompletionTools tools;
  tools.jar = appbuildertest::writeScript(dir.path() / "jar", "exit 3\n");
  appbuildertest::QuietUi ui;
  appbuilder::makeAppletPages(s, ui, tools);
  EXPECT_EQ(s.resultCode, 0);
  EXPECT_EQ(plat::readFileBytes(s.projectDir / "orders.htm"), "");
  EXPECT_EQ(plat::readFileBytes(s.projectDir / "orders_applet.htm"), "");
  EXPECT_TRUE(fs::exists(s.appletDir / "orders_applet.htm"));
  EXPECT_NE(ui.reports.find("vapplet.jar"), std::string::npos) << ui.reports;
  EXPECT_NE(ui.reports.find("ended with 3"), std::string::npos) << ui.reports;
}

// A class that cannot be moved is told in the build's output and stays in
// the project directory; the build's result is left alone.
TEST(JavaTarget, FailedClassMovesAreToldNotCounted) {
  testsupport::TempDir dir("appbuilder-java");
  BuildSettings s = javaProject(dir.path());
  plat::replaceFile(s.projectDir / "orders.class", "class");
  // No applet class beside it, and a folder where the class goes.
  fs::create_directories(s.targetDir / "ORDERS.class");
  // The file inside keeps the folder from being taken away by a plain remove or replaced by a
  // rename, so the move has to fail.
  plat::replaceFile(s.targetDir / "ORDERS.class" / "inside", "");
  appbuildertest::QuietUi ui;
  EXPECT_TRUE(appbuilder::deliverResults(s, ui, appbuilder::CompletionTools{}));
  EXPECT_EQ(s.resultCode, 0);
  EXPECT_NE(ui.reports.find("ORDERS.class"), std::string::npos) << ui.reports;
  EXPECT_EQ(plat::readFileBytes(s.projectDir / "orders.class"), "class");
}
