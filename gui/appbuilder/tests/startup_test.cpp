/*
 * Checks the steps the builder takes before a build: reading its options, choosing the template
 * variable, editing option texts, preparing the folders and finding the designer's window. The
 * tests share no state. Some work on text and a BuildSettings alone, while the last two use a
 * temporary folder, one of them with shared memory blocks as well. Within those two the order of
 * the steps matters, as each check relies on the files or blocks made so far.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include "gui/appbuilder/startup.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/filedata.h"
#include "platform/win/sharedmemory.h"

namespace fs = std::filesystem;
using appbuilder::BuildSettings;
using appbuilder::TargetKind;

TEST(BuilderStart, CommandLineOptionsAndTitle) {
  struct Case {
    std::vector<std::string> options;
    TargetKind target;
    bool batch, critical;
    const char* title;
  };
  // The last target option wins: "/WIN" then "/JAVA" gives Java, the reverse gives Win. Unknown
  // options are passed over, so in the last case "/b", "/CRITICAL" and "/java" change nothing and
  // only "/CRIT" takes effect.
  const Case cases[] = {
      {{}, TargetKind::Win32, false, false, "Application build (default) - Application builder"},
      {{"/WIN", "/JAVA"}, TargetKind::Java, false, false, "Application build (Java) - Application builder"},
      {{"/JAVA", "/WIN", "/B"}, TargetKind::Win, true, false,
       "Application build (second Windows target) - Application builder"},
      // Exact comparison: case and length count.
      {{"/b", "/CRITICAL", "/java", "/CRIT"}, TargetKind::Win32, false, true,
       "Application build (default) - Application builder"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, since parsing only changes what an option names and the defaults are
    // part of the check.
    BuildSettings settings;
    appbuilder::parseBuilderOptions(c.options, settings);
    EXPECT_EQ(settings.target, c.target);
    EXPECT_EQ(settings.batch, c.batch);
    EXPECT_EQ(settings.critical, c.critical);
    EXPECT_EQ(appbuilder::buildTitle(settings), c.title);
  }
}

// The installed builder and any program of the code "KAPE" take the
// templates from TOLQADIR; any other code, also a name that only starts
// like the installed one, from VARNODIR.
TEST(BuilderStart, TheModuleCodeChoosesTheTemplateVariable) {
  // Only the last part of the path counts, after a slash or a backslash: a folder called
  // appbuilder does not make "ab" the installed builder. The code is matched in either case, as
  // KAPECSPB.EXE and kapebuild show.
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/ostrin/bin/appbuilder", "TOLQADIR"}, {"appbuilder", "TOLQADIR"},
      {"C:\\TOOLS\\KAPECSPB.EXE", "TOLQADIR"}, {"/usr/bin/kapebuild", "TOLQADIR"},
      {"/usr/bin/varnbuild", "VARNODIR"},       {"/opt/appbuilder2", "VARNODIR"},
      {"/opt/appbuilder/bin/ab", "VARNODIR"},
  };
  for (const auto& [program, variable] : cases) EXPECT_EQ(appbuilder::templateDirVariable(program), variable) << program;
}

TEST(BuilderStart, OptionTextEdits) {
  // A space goes in only where a quotation mark directly follows "/JC"; "/JC b" has its space
  // already and stays as it is.
  EXPECT_EQ(appbuilder::separateJavaCompilerOption("/JC\"javac -g\" /X /JC\"a\" /JC b"),
            "/JC \"javac -g\" /X /JC \"a\" /JC b");
  struct Case {
    const char* options;
    const char* edited;
  };
  // Only the first backslash and the first bar inside the quoted value are edited: a\b\c|d|e
  // becomes a\\b\c\VBd|e, with the second of each left alone. Without a quoted value the text
  // comes back unchanged.
  const Case lists[] = {
      {"/LI \"a\\b\\c|d|e\" /X", "/LI \"a\\\\b\\c\\VBd|e\" /X"},
      {"/LI \"plain\"", "/LI \"plain\""},
      // A backslash or bar after the closing quotation mark is not the value's.
      {"/LI \"x\" a\\b|c", "/LI \"x\" a\\b|c"},
      {"/LI no quotes", "/LI no quotes"},
  };
  for (const Case& c : lists) EXPECT_EQ(appbuilder::editListOption(c.options), c.edited) << c.options;

  BuildSettings settings;
  settings.projectTitle = "Orders";
  // "/NOMSGID" stands here twice, in the middle and at the end, so that the check below fails if
  // only one of them is taken out.
  settings.options = "/GL 10 /NOMSGID /HCU /HCDIR \"/help cache\" /HCR /NOEMBED /MSGF QUSRMSG /NOMSGID";
  const std::map<std::string, std::string> values = {{"/HCDIR", "/help cache"}, {"/MSGF", "QUSRMSG"}};
  // Supplies the value of an option by name; an empty optional means that the option has none.
  appbuilder::applyBuildOptions(settings, [&](const std::string& option) -> std::optional<std::string> {
    const auto found = values.find(option);
    if (found == values.end()) return std::nullopt;
    return found->second;
  });
  EXPECT_TRUE(settings.noMessageId);
  EXPECT_EQ(settings.options.find("/NOMSGID"), std::string::npos) << settings.options;
  EXPECT_EQ(settings.options.find("/NOEMBED"), std::string::npos) << settings.options;
  EXPECT_TRUE(settings.helpCache);
  EXPECT_EQ(settings.helpCacheDir, "/help cache");
  EXPECT_TRUE(settings.helpRefresh);
  // "/HCU" alone asks for the cache, with no folder to take it from.
  BuildSettings alone;
  alone.options = "/HCU";
  appbuilder::applyBuildOptions(alone, [](const std::string&) { return std::optional<std::string>(); });
  EXPECT_TRUE(alone.helpCache);
  EXPECT_EQ(alone.helpCacheDir, "");
  EXPECT_FALSE(alone.helpRefresh);
  // No title is among the values supplied, so the help title is the project's.
  EXPECT_EQ(settings.helpTitle, "Orders");
  EXPECT_EQ(settings.messageFile, "QUSRMSG");
}

TEST(BuilderStart, TemporaryDirectoryAndTargets) {
  testsupport::TempDir dir("appbuilder-start");
  BuildSettings settings;
  settings.projectDir = dir.path();
  settings.fileStub = "ORDERS";
  // Only named here; the folder is created after the first check, which needs it missing.
  settings.targetDir = dir.path() / "RT_WIN32";
  plat::replaceFile(dir.path() / "ORDERS.ODF", "design");
  plat::replaceFile(dir.path() / "ORDERS.duv", "definitions");  // either case of the extension
  EXPECT_FALSE(appbuilder::targetDirectory(settings));  // a Windows target's must exist
  fs::create_directory(settings.targetDir);
  EXPECT_EQ(appbuilder::targetDirectory(settings), settings.targetDir);
  // The help file lies in the target folder, not beside the project, and still has to reach _TMP_.
  plat::replaceFile(settings.targetDir / "ORDERS.HLP", "help");

  int asked = 0;
  // The callback counts each question and gives the answer after the comma. _TMP_ does not exist
  // yet, so it must not be asked.
  EXPECT_TRUE(appbuilder::prepareTempDirectory(settings, [&] { return ++asked, true; }));
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(testsupport::readFile(dir.path() / "_TMP_" / "ORDERS.ODF"), "design");
  // The source was ORDERS.duv; the copy carries the extension in capitals.
  EXPECT_EQ(testsupport::readFile(dir.path() / "_TMP_" / "ORDERS.DUV"), "definitions");
  EXPECT_EQ(testsupport::readFile(dir.path() / "_TMP_" / "ORDERS.HLP"), "help");
  // An existing one is used only when the user says so.
  EXPECT_FALSE(appbuilder::prepareTempDirectory(settings, [&] { return ++asked, false; }));
  EXPECT_TRUE(appbuilder::prepareTempDirectory(settings, [&] { return ++asked, true; }));
  // One question for the refusal and one for the consent; the first call asked none.
  EXPECT_EQ(asked, 2);

  // targetDir still names RT_WIN32, so this also shows that a Java build does not use it but takes
  // RT_JAVA below the project folder.
  settings.target = TargetKind::Java;
  EXPECT_EQ(appbuilder::targetDirectory(settings), dir.path() / "RT_JAVA");  // made when missing
  EXPECT_TRUE(fs::is_directory(dir.path() / "RT_JAVA"));
}

// The designer's blocks: its open project's name and its window's handle.
TEST(BuilderStart, DesignerWithTheProjectOpen) {
  // A run-time folder of the test's own: no designer of this user is seen.
  testsupport::TempDir dir("appbuilder-blocks");
  ::chmod(dir.path().c_str(), 0700);
  // Has to be set before the first lookup and before a block is created, so that both work in the
  // test's folder.
  testsupport::ScopedEnv runtime{"OSTRIN_RUNTIME_DIR", dir.path().string()};
  EXPECT_FALSE(appbuilder::designerWindowWithProject("/p/orders.ivg"));
  plat::SharedMemory name = plat::SharedMemory::create("SHAREMEM_KAPEGUIB_PROJECTNAME", 260);
  // Written in another case than the name asked for below: the project names are compared without
  // regard to case.
  std::strcpy(static_cast<char*>(name.data()), "/P/Orders.IVG");
  EXPECT_FALSE(appbuilder::designerWindowWithProject("/p/orders.ivg"));  // no window block
  // Four bytes, exactly the size of the 32-bit handle copied in below.
  plat::SharedMemory window = plat::SharedMemory::create("SHAREMEM_KAPEGUIB", 4);
  const std::uint32_t handle = 0x1234abcd;
  std::memcpy(window.data(), &handle, sizeof handle);
  EXPECT_EQ(appbuilder::designerWindowWithProject("/p/orders.ivg"), handle);
  // Both blocks exist now, so only the differing project name can make this lookup come back
  // empty.
  EXPECT_FALSE(appbuilder::designerWindowWithProject("/p/other.ivg"));
}
