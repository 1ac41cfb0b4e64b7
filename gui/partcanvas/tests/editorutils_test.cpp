// The editor's small services: a part's name and monitor, whether several
// glasses are selected, the client area's window, and the plain message box.
#include <gtest/gtest.h>

#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/editorutils.h"
#include "gui/partcanvas/resources.h"
#include "gui/partcanvas/glassmonitor.h"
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
  // Without a title, the designer's message title.
  EXPECT_NE(said.find(resourceText(resid::kMessageTitle) + ": Nothing to see"), std::string::npos) << said;
  EXPECT_NE(said.find("Own title: Again"), std::string::npos) << said;
}

}  // namespace
