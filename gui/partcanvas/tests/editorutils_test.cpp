// The editor's small services: a part's name and monitor, whether several
// glasses are selected, the client area's window, and the plain message box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/editorutils.h"
#include "gui/partcanvas/glass/glassmonitor.h"
#include "gui/partcanvas/resources.h"
#include "gui/partcanvas/tests/editorfixture.h"

namespace {

TEST(EditorUtils, NamesMonitorsSelectionAndClientArea) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  PWindow* ok = f.glass("OKButton")->part();
  EXPECT_EQ(getPWindowName(ok, f.ev()), "OKButton");
  EXPECT_EQ(getPWindowName(nullptr, f.ev()), "");
  // The editor watches its parts: the monitor leads back to the glass.
  ASSERT_NE(pmonitorFromPWindow(ok, f.ev()), nullptr);
  EXPECT_EQ(monitorObjectOfPWindow(ok, f.ev()), f.glass("OKButton"));
  EXPECT_EQ(pmonitorFromPWindow(nullptr, f.ev()), nullptr);

  EXPECT_EQ(editor.areMultipleWindowsSelected(), 0);
  editor.selectGlass(f.glass("OKButton"), 1);
  EXPECT_EQ(editor.areMultipleWindowsSelected(), 0);
  editor.selectGlass(f.glass("CancelButton"), 0);
  EXPECT_EQ(editor.areMultipleWindowsSelected(), 1);
  EXPECT_EQ(editor.getClientArea(), f.glass("Client")->window());

  // Quiet, the box writes its text on standard error and answers at once.
  testing::internal::CaptureStderr();
  dmessage(editor.sizingFrame(), nullptr, "Nothing to see");
  dmessage(nullptr, "Own title", "Again");
  const std::string said = testing::internal::GetCapturedStderr();
  // Without a title the box keeps its default one (none), not the designer's.
  EXPECT_EQ(said.rfind(": Nothing to see\n", 0), 0u) << said;
  EXPECT_EQ(said.find(resourceText(resid::kMessageTitle)), std::string::npos) << said;
  EXPECT_NE(said.find("Own title: Again"), std::string::npos) << said;
}

// A command's point: its first two words read as decimal numbers.
TEST(EditorUtils, APointTextGivesItsFirstTwoNumbers) {
  const struct {
    const char* text;
    IPoint point;
  } cases[] = {{"10 20", {10, 20}},       {"  -5\t7 ", {-5, 7}}, {"3 4 99", {3, 4}}, {"12", {12, 0}},
               {"", {0, 0}},              {"x 8", {0, 8}},        {"7px 9", {7, 9}},  {"+6 -0", {6, 0}}};
  for (const auto& c : cases) EXPECT_EQ(DoesCommands::PointFromNylString(c.text), c.point) << c.text;
}

// The double-byte question reads the first of LC_ALL, LC_CTYPE and LANG
// that is set, by the character set after its dot.
TEST(EditorUtils, DoubleByteCharacterSetsByTheLocale) {
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::vector<std::optional<std::string>> kept;
  for (const char* name : names) {
    const char* value = std::getenv(name);
    kept.push_back(value ? std::optional<std::string>(value) : std::nullopt);
  }
  const struct {
    const char* all;
    const char* ctype;
    const char* lang;
    int dbcs;
  } cases[] = {
      {"ja_JP.SJIS", nullptr, nullptr, 1},      {nullptr, "zh_CN.gbk", nullptr, 1},
      {nullptr, nullptr, "ko_KR.EUC-KR", 1},    {nullptr, nullptr, "zh_TW.Big5@stroke", 1},
      {"en_US.UTF-8", nullptr, "ja_JP.SJIS", 0}, {nullptr, nullptr, "C", 0},
      {nullptr, nullptr, nullptr, 0},
  };
  for (const auto& c : cases) {
    const char* values[] = {c.all, c.ctype, c.lang};
    for (int i = 0; i < 3; ++i)
      if (values[i])
        ::setenv(names[i], values[i], 1);
      else
        ::unsetenv(names[i]);
    EXPECT_EQ(NylGlobal::isDBCS(), c.dbcs) << (c.all ? c.all : "") << (c.ctype ? c.ctype : "") << (c.lang ? c.lang : "");
  }
  for (int i = 0; i < 3; ++i)
    if (kept[i])
      ::setenv(names[i], kept[i]->c_str(), 1);
    else
      ::unsetenv(names[i]);
}

}  // namespace
