// The designer's tool bar: its layouts through the frame, the button groups
// and the fly-over texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "forms/formshell/formshell.h"
#include "forms/formshell/lumotoolbar.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"

namespace fs = std::filesystem;

namespace {

using Ids = std::vector<unsigned long>;

const Ids kNoFile = {3026, 3027, 3028, 3002, 3021};
const Ids kFileLoaded = {3026, 3027, 3028, 3002, 3003, 3005, 3006, 3013, 3011, 3012, 3017, 3019, 3020, 3021, 3022};

struct ToolBarFixture : ::testing::Test {
  testsupport::UserDirs dirs{"lumotoolbar"};
  std::unique_ptr<LumoWindow> frame;
  void SetUp() override {
    IApplication::current().setUserResourceLibrary("formmessages");
    setMessageBoxAnswer([](const IMessageBoxRequest& r) {
      return r.icon == IMessageBox::queryIcon ? IMessageBox::no : IMessageBox::ok;
    });
  }
  void makeFrame() {
    frame = std::make_unique<LumoWindow>();
    CommonView::setFrame(frame.get());
  }
  void TearDown() override {
    frame.reset();
    setMessageBoxAnswer({});
  }
};

TEST_F(ToolBarFixture, TheFrameSwitchesLayoutsAsFilesOpenAndClose) {
  makeFrame();
  LumoToolBar& bar = frame->toolBar();
  EXPECT_EQ(bar.buttonIds(), kNoFile);
  EXPECT_EQ(bar.buttonStyle(), 11u);
  EXPECT_FALSE(bar.button(3003)->isEnabled());  // file buttons wait for a file
  EXPECT_TRUE(bar.button(3002)->isEnabled());

  ASSERT_NE(frame->openInto(IString(), DDS_DSPF), nullptr);
  EXPECT_EQ(bar.buttonIds(), kFileLoaded);
  for (unsigned long id : {3003, 3013, 3011, 3017, 3019, 3020}) EXPECT_TRUE(bar.button(id)->isEnabled()) << id;
  // A new file takes no checkpoints before it has a name; a local one is
  // not compiled on a host.
  EXPECT_FALSE(bar.button(3005)->isEnabled());
  EXPECT_FALSE(bar.button(3012)->isEnabled());
  EXPECT_FALSE(bar.button(3006)->isEnabled());  // nothing to undo yet
  frame->enableUndoButton(1);
  EXPECT_TRUE(bar.button(3006)->isEnabled());
  frame->enableNewButtons(0);
  for (unsigned long id : {3026, 3027, 3028, 3002}) EXPECT_FALSE(bar.button(id)->isEnabled()) << id;
  frame->enableNewButtons(1);

  frame->showDesigner(true);
  const fs::path png = dirs.path() / "designer-toolbar.png";
  EXPECT_TRUE(saveWindowAsPng(*frame, png.string().c_str()));
  if (const char* keep = std::getenv("FORMS_PNG_DIR"))
    fs::copy_file(png, fs::path(keep) / png.filename(), fs::copy_options::overwrite_existing);

  // A tool-bar button sends its command to the frame: Save on a new design
  // asks for a name (cancelled here) and keeps the file open.
  EXPECT_TRUE(frame->closeFile());
  EXPECT_EQ(bar.buttonIds(), kNoFile);
  EXPECT_EQ(frame->getSource(), nullptr);
  bar.button(3026)->click();  // new display file
  EXPECT_EQ(DDSModel::ddsType(), DDS_DSPF);
  EXPECT_EQ(bar.buttonIds(), kFileLoaded);
}

TEST_F(ToolBarFixture, GroupsConversionLayoutAndPictures) {
  makeFrame();
  LumoToolBar& bar = frame->toolBar();
  bar.setLayout(0, 0);
  EXPECT_EQ(bar.buttonIds(), kFileLoaded);
  bar.setLayout(1, 0);
  EXPECT_EQ(bar.buttonIds(), kNoFile);
  // A file loaded in a conversion run: only settings and help.
  bar.setLayout(0, LumoToolBar::conversionRun);
  EXPECT_EQ(bar.buttonIds(), (Ids{3020, 3021, 3022}));

  struct Row {
    std::uint8_t value;
    Ids buttons;
  } rows[] = {
      {0, {3003, 3004, 3005, 3006, 3013, 3011, 3012, 3017, 3019, 3020}},
      {1, {3002}}, {5, {3006}}, {10, {3026, 3027, 3028}}, {13, {3017}}, {15, {3019}}, {17, {3005}}, {18, {3012}},
      {2, {}}, {7, {}}, {16, {}},
  };
  const Ids all = {3026, 3027, 3028, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3009,
                   3010, 3013, 3011, 3012, 3017, 338,  3019, 3020, 3021, 3022};
  for (const Row& row : rows) {
    for (unsigned long id : all) bar.button(id)->enable(true);
    bar.enableButtons(static_cast<LumoToolBar::toolButtons>(row.value), 0);
    Ids disabled;
    for (unsigned long id : all)
      if (!bar.button(id)->isEnabled()) disabled.push_back(id);
    Ids expected = row.buttons;
    std::sort(expected.begin(), expected.end());
    std::sort(disabled.begin(), disabled.end());
    EXPECT_EQ(disabled, expected) << int(row.value);
  }

  EXPECT_EQ(bar.button(3002)->bitmap(), 28673u);
  EXPECT_EQ(bar.button(3006)->bitmap(), 3006u);
  frame->setToolBarButtonGraphic(LumoToolBar::button3013, 4711);
  frame->setToolBarButtonGraphic(2, 4712);  // no button: nothing changes
  EXPECT_EQ(bar.button(3013)->bitmap(), 4711u);
  EXPECT_EQ(bar.button(3010)->bitmap(), 28679u);
  EXPECT_EQ(std::string(bar.button(3003)->text()), "Save");
}

TEST_F(ToolBarFixture, FlyOverTextsFollowTheSetting) {
  const std::uint16_t before = Settings::tooltipOptions();
  Settings::setTooltipOptions(0);
  makeFrame();
  LumoToolBar& bar = frame->toolBar();
  EXPECT_EQ(bar.isFlyOverOn(), 0);
  bar.setLayout(0, 0);
  EXPECT_EQ(bar.isFlyOverOn(), 0);  // a layout change does not attach it
  EXPECT_EQ(std::string(bar.flyOverHelp().flyText(*bar.button(3003))), "");

  bar.setFlyOverOn(1);
  // By the handler's offsets from the button's id.
  EXPECT_EQ(std::string(bar.flyOverHelp().flyText(*bar.button(3003))), "Save");
  EXPECT_EQ(std::string(bar.flyOverHelp().longText(*bar.button(3003))), "Saves the design as DDS source.");
  // Loaded at once: the short text joined with its addition.
  bar.setFlyTexts(1);
  EXPECT_EQ(std::string(bar.flyOverHelp().flyText(*bar.button(3002))), "Open (Ctrl+O)");
  EXPECT_EQ(std::string(bar.flyOverHelp().flyText(*bar.button(3005))), "Checkpoint");
  bar.setLayout(1, 0);
  EXPECT_EQ(bar.isFlyOverOn(), 1);  // kept across the layout change
  bar.setFlyOverOn(0);
  EXPECT_EQ(std::string(bar.flyOverHelp().flyText(*bar.button(3002))), "");
  setFlyText(nullptr, bar.button(3002)->handle(), 3002, 1);  // no handler: nothing
  Settings::setTooltipOptions(before);
}

}  // namespace
