// The road of an application as the designer writes it, one part of every
// type on one window: the staged stand-in program on the designer's own
// definitions. A part that cannot be made here is named on the error
// output; without it every other part opens and the window shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/apprun/tests/stagedapp.h"
#include "platform/testsupport/pictures.h"
#include "platform/testsupport/testsupport.h"

namespace fs = std::filesystem;

namespace {

std::string writtenDefinitions() { return testsupport::readFile(fs::path(WRITTEN_FIXTURES) / "EVERY.DUV"); }

// The definitions without the Java bean part: its two lines and its place
// in the window's list of children.
std::string withoutBean(const std::string& definitions) {
  std::string text = definitions;
  const auto bean = text.find("KAPESJavaBean x 60 10 0");
  const auto end = text.find('\n', text.find('\n', bean) + 1);
  if (bean == std::string::npos || end == std::string::npos) return {};
  text.erase(bean, end + 1 - bean);
  const auto children = text.find(" 58 59 60");
  if (children == std::string::npos) return {};
  text.erase(children + 6, 3);
  return text;
}

}  // namespace

TEST(WrittenRoad, EveryPartTheDesignerWritesOpensButTheBeanWhichIsNamed) {
  const std::string definitions = writtenDefinitions();
  ASSERT_FALSE(definitions.empty());
  {
    apprun::testing::StagedApplication app("EVERY", definitions, "");
    const auto r = app.runEvents("");
    EXPECT_NE(r.status, 0);
    for (const char* line : {"OCX part NOCX0000038: its control does not load from EVERY.VCX; the part is not made\n",
                             "part NJVB000003C of type KAPESJavaBean: its part library made no live part (code 4)\n",
                             "apprunner: VuvRtOpenComponent: 4\n"})
      EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
    // No other part is named as not made.
    EXPECT_EQ(r.err.find("part library made no live part"), r.err.rfind("part library made no live part")) << r.err;
  }
  const std::string rest = withoutBean(definitions);
  ASSERT_FALSE(rest.empty());
  apprun::testing::StagedApplication app("EVERY", rest, "");
  const fs::path shot = app.work() / "every.png";
  const auto r = app.runEvents("", {"--shot", "EVERYPART", shot.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("made no live part"), std::string::npos) << r.err;
  for (const char* line : {"EVENT NCNT000000F CREATE\n", "EVENT NLST0000017 CREATE\n", "EVENT NHSB000003B CREATE\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  ASSERT_TRUE(fs::exists(shot));
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-written.png");
}
