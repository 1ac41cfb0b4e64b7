// A document of the older release level taken to the newer conventions.
#include <gtest/gtest.h>

#include <QApplication>

#include "gui/partmodel/builder/room.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/odf/common/guido.h"
#include "gui/partmodel/parts/subfileparts.h"
#include "gui/partmodel/tests/documentfixtures.h"
#include "gui/partmodel/tests/mgrfailure.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/testsupport/testsupport.h"

using storetest::env;
using storetest::thrown;

namespace {

// Builds a document with live parts in memory, converts it with convertV3R7V4R2 and checks the
// bottoms, style bits, child order and subfile column width that come out. needApplication runs
// first because Qt widgets need an application object. The add lambda makes each part and then its
// window, so a parent has to be added before its children. One table gives both the values set
// before the conversion and those expected after it.
void needApplication() {
  // QApplication keeps references to argc and argv, so they are static and outlive this call.
  static int argc = 1;
  static char name[] = "documentstore_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

}  // namespace

TEST(OlderDocuments, BottomsCountFromTheOtherEdgeAndStyleBitsMove) {
  needApplication();
  testsupport::TempDir dir;
  ODFManager m(1);
  m.createObject_E(dir.path().string().c_str(), "OLD.ODF", 0);
  GUIDOManager& parts = *m.getGUIDOMgrObject();
  auto add = [&](PWindow* parent, const char* cls) {
    PWindow* p = parts.makePWindow_E(cls);
    parts.makeIWindow_E(p, parent, nullptr, false, true, true, -1, false);
    return p;
  };
  auto* frame = dynamic_cast<PContainerWindow*>(add(nullptr, "KAPESFrameWindow"));
  frame->_set_l_Bottom(env(), 100);
  PWindow* canvas = add(frame, "KAPESCanvas");
  PWindow* menuBar = add(frame, "KAPESMenuBar");  // the canvas is not the last child
  PWindow* item = add(menuBar, "KAPESMenuItem");
  item->_set_ul_Styles(env(), 0x3);
  struct Case {
    const char* className;
    unsigned long styles, ext;
    unsigned long wantStyles, wantExt;
  };
  // Bit 0x1000 moves to 0x10000 while 0x1 stays, so 0x1001 becomes 0x10001; the spin button's
  // 0x7000 moves as a group to 0x70000. The entry field without style 0x2 gains 0x1, the one with
  // it does not.
  const Case cases[] = {
      {"KAPESPushButton", 0, 0x1001, 0, 0x10001},
      {"KAPESCheckBox", 0, 0x1000, 0, 0x10000},
      {"KAPESEntryField", 0, 0, 0, 0x1},
      {"KAPESEntryField", 0x2, 0, 0x2, 0},
      {"KAPESStaticText", 0, 0x100400, 0x3, 0},
      {"KAPESStaticText", 0x4, 0x8, 0x4, 0x8},
      {"KAPESSpinButton", 0, 0x7000, 0, 0x70000},
  };
  std::vector<PWindow*> made;
  long bottom = 5;
  for (const Case& c : cases) {
    PWindow* p = add(canvas, c.className);
    p->_set_ul_Styles(env(), c.styles);
    p->_set_ul_ExtStyles(env(), c.ext);
    p->_set_l_Bottom(env(), bottom += 30);
    made.push_back(p);
  }
  // A subfile entry field takes the width its column has in the subfile.
  PWindow* subfile = add(canvas, "KAPESSubfile");
  auto* column = dynamic_cast<KAPESSubfileEntryField*>(add(subfile, "KAPESSubfileEntryField"));
  ASSERT_NE(column, nullptr);
  column->_set_l_ColumnWidth(env(), -1);
  // Read before the conversion, which leaves the frame without a live window; the bottoms expected
  // below are computed from it.
  const long frameHeight = frame->_get_l_Height(env());

  storetest::InfoTextRecorder info;
  m.convertV3R7V4R2(m.getGUIDOObject());
  EXPECT_EQ(info.shown, std::vector<std::string>{IResourceLibrary("kapectrr").loadString(kInfoOlderRelease).str()});
  // The frame is measured against the screen: with a screen of 1080 and a frame of 300, bottom 100
  // becomes 1080 - 300 - 100 = 680.
  EXPECT_EQ(frame->_get_l_Bottom(env()), OmnuiControls::instance()->screenHeight() - frameHeight - 100);
  EXPECT_EQ(frame->children()[0], canvas) << "the canvas is back in its place";
  EXPECT_FALSE(frame->isIWindowInstantiated(env()));
  EXPECT_EQ(item->_get_ul_Styles(env()), 0x1u);
  EXPECT_GT(column->_get_l_ColumnWidth(env()), 0) << "the live column's width";
  bottom = 5;
  for (std::size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(cases[i].className);
    EXPECT_EQ(made[i]->_get_ul_Styles(env()), cases[i].wantStyles);
    EXPECT_EQ(made[i]->_get_ul_ExtStyles(env()), cases[i].wantExt);
    bottom += 30;
    // These parts are measured against the frame's height: in a frame of 300, a part 20 high with
    // bottom 35 ends at 300 - 20 - 35 = 245.
    EXPECT_EQ(made[i]->_get_l_Bottom(env()), frameHeight - made[i]->_get_l_Height(env()) - bottom);
  }
  EXPECT_EQ(thrown([&] { m.convertV3R7V4R2(nullptr); }), kMgrConvertFailed);
}
