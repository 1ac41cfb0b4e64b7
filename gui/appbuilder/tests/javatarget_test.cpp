#include <gtest/gtest.h>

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

BuildSettings javaProject(const fs::path& dir) {
  BuildSettings s;
  s.target = TargetKind::Java;
  s.projectDir = dir / "proj";
  s.fileStub = "orders";
  s.projectArgument = (s.projectDir / "orders.prj").string();
  s.runtimeDir = dir / "rt";
  s.productDir = dir / "product";
  s.targetDir = s.projectDir / "RT_JAVA";
  fs::create_directories(s.targetDir);
  fs::create_directories(s.tempDir());
  return s;
}


}  // namespace

TEST(JavaTarget, CompilerCommandFromTheOptions) {
  struct Case {
    const char* options;
    const char* command;
  };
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
  const Case cases[] = {
      {"SOFTWARE\\Vantrel\\Java Development Kit\\1.2", true},
      {"SOFTWARE\\JavaSoft\\Java Development Kit\\1.2", true},
      {nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key ? c.key : "none");
    testsupport::UserDirs dirs("appbuilder-java");
    testsupport::ScopedEnv path("PATH", "/usr/bin:/bin");
    if (c.key) plat::RegKey::create(plat::RegRoot::LocalMachine, c.key).setValue("JavaHome", "/opt/kit");
    BuildSettings s = javaProject(dirs.path());
    s.options = "/JC \"/opt/kit/bin/javac\"";
    appbuilder::prepareJavaBuild(s);
    EXPECT_EQ(s.javaCompiler, "/opt/kit/bin/javac");
    EXPECT_EQ(plat::readFileBytes(s.projectDir / "ORDERSApplet.java"),
              "import BrightloomRPG;\npublic class ORDERSApplet extends BrightloomRPG\n{}");
    EXPECT_EQ(plat::getEnv("PATH"), c.found ? "/opt/kit/bin:/usr/bin:/bin" : "/usr/bin:/bin");
  }
}

TEST(JavaTarget, ClassPathOfTheBuild) {
  testsupport::TempDir dir("appbuilder-java");
  BuildSettings s = javaProject(dir.path());
  fs::create_directories(s.runtimeDir / "beans");
  for (const char* name : {"b.JAR", "a.jar", "notes.txt"}) plat::replaceFile(s.runtimeDir / "beans" / name, "");
  const std::string rt = s.runtimeDir.string();
  const std::string tail = rt + "/beans/a.jar:" + rt + "/beans/b.JAR:";
  EXPECT_EQ(appbuilder::javaClassPath(s, "/my/classes"), rt + "/java/plenvo.jar:/my/classes:" + tail);
  EXPECT_EQ(appbuilder::javaClassPath(s, ""), rt + "/java/plenvo.jar:" + tail);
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
  plat::replaceFile(s.targetDir / "orders.class", "old class");
  plat::replaceFile(s.tempDir() / "orders.class", "not this one");
  plat::replaceFile(s.tempDir() / "orders.JAR", "archive of _TMP_");
  plat::replaceFile(s.projectDir / "orders_ser.JAR", "serialized");
  appbuildertest::QuietUi ui;
  EXPECT_TRUE(appbuilder::deliverResults(s, ui));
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
