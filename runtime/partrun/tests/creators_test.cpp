// The creators of the list, text, value, menu and subfile parts, reached
// through the library's entries with a double of the run-time side: each
// type made from a record as the designer writes it, what the record sets
// on the live part, and the refusals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QMimeData>
#include <QUrl>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gui/controlkit/subfile/subfiletoolbar.h"
#include "platform/classlib/gui/frames/iframe.h"
#include "platform/classlib/gui/frames/istatusbar.h"
#include "platform/classlib/gui/idrawnelements.h"
#include "platform/classlib/gui/itextdrag.h"
#include "platform/classlib/gui/windowimpl.h"
#include "runtime/partrun/controls/comboparts.h"
#include "runtime/partrun/controls/menuparts.h"
#include "runtime/partrun/controls/subfilepart.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/live/liveparts.h"
#include "runtime/partrun/partlibrary.h"
#include "runtime/partrun/tests/partattributes.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

using testing::ComponentDouble;
using testing::number;
using testing::PartDouble;
using testing::setNumber;
using testing::setText;

// Records of a data-entry window, each under the part named beside it.
struct RecordRow {
  const char* type;
  const char* parent;
  const char* record;
};

const RecordRow kEntryRecords[] = {
    {"KAPESListBox", "MAIN",
     "CITIES MAIN 5 0 131072 10 160 200 100 0 0 0 0 1 1 1 0 %&&% 0 1 %&&% 0 0 8 0 0 0 0 0 0 0 0 0 1 SELECT 2 "
     "LISTSEL -1"},
    {"KAPESMultiLineEdit", "MAIN",
     "NOTES MAIN 4 0 327680 %&Notes&% 10 180 300 120 0 0 0 0 1 1 1 0 1 0 1 %&&% 0 0 10 0 0 0 0 0 1 1 0 40 0 1 0"},
    {"KAPESSpinButton", "MAIN",
     "COPIES MAIN 7 0 131072 440 160 80 24 0 0 0 0 1 1 0 128 %&&% 0 1 %&&% 0 0 9 0 0 0 0 0 0 1 0"},
    {"KAPESOutlineBox", "MAIN", "BOX MAIN 3 0 196608 5 190 310 140 0 0 0 0 1 0"},
    {"KAPESSlider", "MAIN",
     "LEVEL MAIN 6 0 65536 220 160 200 40 0 0 0 0 1 1 1 0 1 0 %&&% 0 1 %&Serif&% 1 1 120 1 1 0 100 11 5 0 0"},
    {"KAPESMessageSubfile", "MAIN", "MSGS MAIN 8 0 131072 40 1 0 255 1 %&&% 0 0 9 0 0 0 0 0 1 0 0"},
    {"KAPESStatusBar", "MAIN", "STATUS MAIN 9 0 393216 0 6000 4000 0 0 0 0"},
    {"KAPESMenuBar", "MAIN", "BAR MAIN 10 0 196608 0 0 0 0 1 1 0"},
    {"KAPESMenuItem", "BAR", "EDIT MAIN 11 0 131072 0 0 0 0 1 %&&% 0 %&~Edit&% 0 0 0"},
    {"KAPESSubmenu", "EDIT", "EDITMENU MAIN 12 0 196608 11 0"},
    {"KAPESMenuItem", "EDITMENU", "CLEAR MAIN 13 0 131072 0 0 0 0 0 %&&% 0 %&~Clear&% 0 0 0"},
    {"KAPESPopUpMenu", "MAIN", "POP MAIN 14 0 0 0 1 1 1 0 1 0 1 %&&% 0 0 9 0 0 0"},
    {"KAPESSubfile", "MAIN", "ORDERS MAIN 15 0 0 330 410 300 200 0 1 1 %&&% 0 0 1 0 0"},
    {"KAPESSubfileEntryField", "ORDERS",
     "NUM ORDERS 16 0 65536 0 5 0 0 %&&% 0 %&&% %&&% %&&% %&&% 0 0 %&&% %&&% %&&% NUM %&Number&% 0 1 0 0"},
};

class Creators : public ::testing::Test {
protected:
  struct Part {
    PControl* persistent = nullptr;
    PartDouble object;
  };

  // 0 and the part, or the entry's code.
  std::int32_t make(const char* type, const char* record, const char* parentName, controlkit::DControl** made) {
    auto part = std::make_unique<Part>();
    EXPECT_EQ(createPersistentControl(type, &part->persistent), 0) << type;
    if (!part->persistent) return 2;
    part->persistent->restore(record);
    part->object.pcontrol = part->persistent;
    controlkit::DControl* parent = nullptr;
    if (*parentName) {
      parent = component.parts[parentName];
      EXPECT_TRUE(parent) << parentName;
    }
    CREATEDCONTROLOPTIONS options;
    options.fWindowPart = forcedWindowPart >= 0 ? forcedWindowPart : parent ? 0 : 1;
    *made = nullptr;
    std::int32_t code =
        createDynamicControl(type, &part->object, "MAIN", parent, frame ? frame : parent, &component, made, &options);
    part->object.dcontrol = *made;
    if (*made) component.parts[(*made)->partName()] = *made;
    parts.push_back(std::move(part));
    return code;
  }

  // The run time's window flag for the parts made, when 0 or 1; else
  // whether the part has a parent.
  std::int32_t forcedWindowPart = -1;

  void SetUp() override {
    ASSERT_EQ(make("KAPESFrameWindow", testing::kFrameRecord, "", &frame), 0);
    component.parts["MAIN"] = frame;
  }

  void TearDown() override {
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
      destroyDynamicControl((*it)->object.dcontrol);
      destroyPersistentControl((*it)->persistent);
    }
  }

  std::string text(controlkit::DControl& part, const char* attribute) {
    IString value;
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    EXPECT_EQ(part.queryAttributeValue(attribute, &type, &value), 0) << attribute;
    return value.str();
  }

  controlkit::DControl* made(const char* type) {
    for (const RecordRow& row : kEntryRecords) {
      if (std::string(row.type) != type) continue;
      controlkit::DControl* part = nullptr;
      EXPECT_EQ(make(row.type, row.record, row.parent, &part), 0) << type;
      return part;
    }
    return nullptr;
  }

  ComponentDouble component;
  std::vector<std::unique_ptr<Part>> parts;
  controlkit::DControl* frame = nullptr;
};

TEST_F(Creators, EveryTypeIsMadeFromItsRecordUnderItsParent) {
  for (const RecordRow& row : kEntryRecords) {
    TControl* descriptor = nullptr;
    ASSERT_EQ(createStaticControl(row.type, &descriptor), 0) << row.type;
    EXPECT_STREQ(descriptor->queryTypeName(), row.type);
    controlkit::DControl* part = nullptr;
    ASSERT_EQ(make(row.type, row.record, row.parent, &part), 0) << row.type;
    ASSERT_TRUE(part) << row.type;
    const std::string name(row.record, std::string(row.record).find(' '));
    EXPECT_STREQ(part->partName(), name.c_str());
    EXPECT_EQ(text(*part, "PARTTYPE"), row.type);
    EXPECT_EQ(part->partObject(), &parts.back()->object);
  }
}

// The run time's window flag, not the parent window, decides whether a
// creator shows its part: a window part stays hidden for the run time.
TEST_F(Creators, OnlyAPartTheRunTimeCallsNoWindowIsShownByItsCreator) {
  for (const std::int32_t windowPart : {1, 0}) {
    forcedWindowPart = windowPart;
    for (const RecordRow& row : kEntryRecords) {
      const std::string type = row.type;
      if (type != "KAPESListBox" && type != "KAPESMultiLineEdit" && type != "KAPESSpinButton" &&
          type != "KAPESOutlineBox" && type != "KAPESSlider")
        continue;
      SCOPED_TRACE(type + " window flag " + std::to_string(windowPart));
      controlkit::DControl* part = nullptr;
      ASSERT_EQ(make(row.type, row.record, row.parent, &part), 0);
      ASSERT_EQ(parts.back()->persistent->queryULongAttribute("VISIBLE", 0), 1u);
      EXPECT_EQ(part->window()->impl().widget->isHidden(), windowPart == 1);
      component.parts.erase(part->partName());
    }
  }
}

// A record's bottom is the part's bottom edge: from major version 3 on
// measured down from the parent's top edge, as the designer writes it; in
// older records measured up from the parent's bottom edge.
TEST_F(Creators, APartStandsWhereItsRecordsVersionPutsIt) {
  const long parentHeight = static_cast<long>(frame->window()->size().height());
  const struct {
    const char* record;
    long top;
  } cases[] = {
      {"OLD MAIN 21 0 0 10 20 100 30 0 1 1 1 0 1 0 %&&% 0 %&Old&% 1 %&&% 0 0 0 0 0 0 0 0 0", parentHeight - 20 - 30},
      {testing::kButtonRecord, 140 - 24},
  };
  for (const auto& c : cases) {
    controlkit::DControl* button = nullptr;
    ASSERT_EQ(make("KAPESPushButton", c.record, "MAIN", &button), 0) << c.record;
    EXPECT_EQ(static_cast<long>(button->window()->position().y()), c.top) << c.record;
  }
}

// The record's own font with its styles and the three extra flags (the
// line over the text, smoothing off, the bitmap face preferred).
// A record of major version 1 has no extra flags: its font is neither
// smoothed nor a bitmap face. A record of its own font without a face name
// keeps the default face with its size and styles.
TEST_F(Creators, APartTakesItsRecordsFontWithItsExtraFlags) {
  const std::string defaultFace = QApplication::font().family().toStdString();
  const struct {
    const char* version;
    const char* font;
    std::string face;
    unsigned long size;
    bool bold, over, smooth, bitmap;
  } cases[] = {
      {"393216", "0 %&Serif&% 1 0 11 0 0 1 1 1", "Serif", 11, true, true, false, true},
      {"393216", "0 %&Serif&% 0 0 11 0 0 0 0 0", "Serif", 11, false, false, true, false},
      {"65536", "0 %&Serif&% 1 0 11 0 0 1 0 1", "Serif", 11, true, false, false, false},
      {"393216", "0 %&&% 1 0 12 0 0 0 0 0", defaultFace, 12, true, false, true, false},
      {"65536", "0 %&&% 1 0 12 0 0 0 0 0", defaultFace, 12, true, false, false, false},
  };
  for (const auto& c : cases) {
    const std::string record = std::string("BTN MAIN 3 600 ") + c.version +
                               " %&Go&% 10 140 80 24 0 0 0 0 1 1 1 0 1 0 %&&% 1 %&OK&% " + c.font + " 0 0 0 0";
    controlkit::DControl* button = nullptr;
    ASSERT_EQ(make("KAPESPushButton", record.c_str(), "MAIN", &button), 0) << c.font;
    const IFont font = button->window()->font();
    EXPECT_EQ(font.name().str(), c.face) << c.font;
    EXPECT_EQ(font.pointSize(), c.size) << c.font;
    EXPECT_EQ(font.isBold(), c.bold) << c.font;
    EXPECT_EQ(font.isOverscore(), c.over) << c.font;
    EXPECT_EQ(font.isAntialiased(), c.smooth) << c.font;
    EXPECT_EQ(font.prefersBitmap(), c.bitmap) << c.font;
    destroyDynamicControl(button);
    parts.back()->object.dcontrol = nullptr;
  }
}

// A part that keeps the default font keeps it under a frame window with a
// font of its own; on a canvas it takes the canvas's font.
TEST_F(Creators, ADefaultFontFollowsOnlyACanvasParent) {
  frame->window()->setFont(IFont("Serif", 14));
  const char* const record =
      "BTN MAIN 3 600 393216 %&Go&% 10 140 80 24 0 0 0 0 1 1 1 0 1 0 %&&% 1 %&OK&% 1 %&&% 0 0 9 0 0 0 0 0 0 0 0 0";
  controlkit::DControl* button = nullptr;
  ASSERT_EQ(make("KAPESPushButton", record, "MAIN", &button), 0);
  const IFont kept = button->window()->font();
  EXPECT_EQ(kept.name().str(), QApplication::font(button->window()->impl().widget).family().toStdString());
  EXPECT_NE(kept.pointSize(), 14u);
  frame->window()->setFont(IFont("Serif", 13));
  EXPECT_NE(button->window()->font().pointSize(), 13u) << "follows the frame's later font";

  controlkit::DControl* canvas = nullptr;
  ASSERT_EQ(make("KAPESCanvas", "CV MAIN 20 0 327680 0 0 400 300 1 0 255 1 %&&% 0 0 9 0 0 0 0 0 %&&% 0 0 0", "MAIN",
                 &canvas),
            0);
  canvas->window()->setFont(IFont("Serif", 12));
  std::string onCanvas = record;
  onCanvas.replace(0, 8, "BTN2 CV ");
  controlkit::DControl* second = nullptr;
  ASSERT_EQ(make("KAPESPushButton", onCanvas.c_str(), "CV", &second), 0);
  EXPECT_EQ(second->window()->font().name(), IString("Serif"));
  EXPECT_EQ(second->window()->font().pointSize(), 12u);
}

// A bar below a frame the user can size has the grip that sizes it; a bar
// at the top, or below a frame of fixed size, has none.
TEST_F(Creators, AStatusBarBelowASizableFrameHasTheSizeGrip) {
  controlkit::DControl* fixed = nullptr;
  // Its styles word says no sizing border.
  const char* const fixedRecord =
      "FIXED FIXED 1 600 393216 0 300 400 300 16 0 0 0 1 1 1 %&&% 0 0 9 0 0 0 0 0 %&Fixed&% 1 0 0 0 0";
  ASSERT_EQ(make("KAPESFrameWindow", fixedRecord, "", &fixed), 0);
  auto* sizable = dynamic_cast<FrameWindowDControl*>(frame);
  auto* fixedFrame = dynamic_cast<FrameWindowDControl*>(fixed);
  ASSERT_TRUE(sizable && fixedFrame);
  ASSERT_NE(sizable->style() & IFrameWindow::sizingBorder, 0u);
  ASSERT_EQ(fixedFrame->style() & IFrameWindow::sizingBorder, 0u);
  const struct {
    const char* parent;
    const char* record;
    bool grip;
  } cases[] = {
      {"MAIN", "BELOW MAIN 9 0 393216 0 6000 4000 0 0 0 0", true},
      {"MAIN", "ABOVE MAIN 9 0 393216 1 6000 4000 0 0 0 0", false},
      {"FIXED", "FOOT FIXED 9 0 393216 0 6000 4000 0 0 0 0", false},
  };
  for (const auto& c : cases) {
    controlkit::DControl* bar = nullptr;
    controlkit::DControl* const kept = frame;
    if (std::string(c.parent) == "FIXED") frame = fixed;
    const std::int32_t code = make("KAPESStatusBar", c.record, c.parent, &bar);
    frame = kept;
    ASSERT_EQ(code, 0) << c.record;
    auto* status = dynamic_cast<IStatusBar*>(bar->window());
    ASSERT_TRUE(status) << c.record;
    EXPECT_EQ(status->hasSizeGrip(), c.grip) << c.record;
  }
}

// The subfile's grid switches come from its record: the tab stop, the
// buttons it names with the strip open and opening on a double-click, a
// heading colour, item separators; a record without them keeps the grid's
// own defaults.
TEST_F(Creators, TheSubfileTakesItsGridSwitchesFromItsRecord) {
  const char* const record =
      "SF2 MAIN 40 0 262144 %&&% 0 0 300 200 0 0 65536 0 1 1 1 0 1 0 0 255 1 0 %&&% 1 2 1 1 3 0 1 1 0 5 "
      "%&Top&% %&&% %&&% %&&% %&&% %&Bottom&% 0 %&Arial&% 1 0 10 0 0 0 0 0 1 %&&% 0 0 9 0 0 0 0 0 0";
  controlkit::DControl* made = nullptr;
  ASSERT_EQ(make("KAPESSubfile", record, "MAIN", &made), 0);
  auto* subfile = dynamic_cast<VSubfile*>(made);
  ASSERT_TRUE(subfile);
  controlkit::AContainerControl& grid = subfile->grid();
  EXPECT_EQ(subfile->isTabStop(), 1);
  EXPECT_EQ(grid.getSubfileToolbar()->buttons(), 5u);
  EXPECT_EQ(grid.getSubfileToolbar()->isButtonShown(), 1);
  EXPECT_EQ(grid.getSubfileToolbar()->isActivationEnabled(), 1);
  EXPECT_EQ(grid.getHeadingColor(0), IColor(0, 0, 255));
  EXPECT_TRUE(grid.isItemHSeparatorVisible());
  EXPECT_TRUE(grid.isVSeparatorVisible());
  // HORIZONTAL draws the separators under the headings.
  EXPECT_EQ(subfile->isHeadingSeparators(), 1);
  // Its record names Arial for the rows and the headings; its second font
  // (the headings' from version 3) is the default one.
  EXPECT_EQ(grid.isDefaultFont(2), 0);
  EXPECT_EQ(grid.isDefaultFont(1), 0);

  controlkit::DControl* plain = nullptr;
  ASSERT_EQ(make("KAPESSubfile", "SF1 MAIN 39 0 0 0 0 300 200 0 1 1 %&&% 0 1 1 0 0", "MAIN", &plain), 0);
  controlkit::AContainerControl& plainGrid = dynamic_cast<VSubfile*>(plain)->grid();
  EXPECT_EQ(dynamic_cast<VSubfile*>(plain)->isTabStop(), 0);
  EXPECT_EQ(plainGrid.getSubfileToolbar()->isButtonShown(), 0);
  EXPECT_EQ(plainGrid.getSubfileToolbar()->isActivationEnabled(), 0);
  EXPECT_FALSE(plainGrid.isItemHSeparatorVisible());
  EXPECT_TRUE(plainGrid.isVSeparatorVisible());
  EXPECT_EQ(dynamic_cast<VSubfile*>(plain)->isHeadingSeparators(), 0);
  // The columns follow it.
  for (auto* part : {subfile, dynamic_cast<VSubfile*>(plain)}) {
    part->addColumn({"NUM", "Number", 0, 1, 1, 5, 0, "", ""});
    ASSERT_GT(part->grid().columnCount(), 0u);
    EXPECT_EQ(part->grid().columnAt(0)->hasSeparators(), part->isHeadingSeparators()) << part->partName();
  }
  EXPECT_EQ(plainGrid.isDefaultFont(2), 1);
  EXPECT_EQ(plainGrid.isDefaultFont(1), 1);
}

// On a canvas a subfile whose record names a font for its rows alone gives
// its headings the canvas's font.
TEST_F(Creators, OnACanvasTheSubfilesHeadingsWithoutAFontOfTheirOwnTakeTheCanvassFont) {
  controlkit::DControl* canvas = nullptr;
  ASSERT_EQ(make("KAPESCanvas", "CV MAIN 20 0 327680 0 0 400 300 1 0 255 1 %&&% 0 0 9 0 0 0 0 0 %&&% 0 0 0", "MAIN",
                 &canvas),
            0);
  canvas->window()->setFont(IFont("Serif", 12));
  const char* const record =
      "SF3 CV 41 0 262144 %&&% 0 0 300 200 0 0 65536 0 1 1 1 0 1 0 0 255 1 0 %&&% 1 2 1 1 3 0 1 1 0 5 "
      "%&Top&% %&&% %&&% %&&% %&&% %&Bottom&% 0 %&Arial&% 1 0 10 0 0 0 0 0 1 %&&% 0 0 9 0 0 0 0 0 0";
  controlkit::DControl* made = nullptr;
  ASSERT_EQ(make("KAPESSubfile", record, "CV", &made), 0);
  controlkit::AContainerControl& grid = dynamic_cast<VSubfile*>(made)->grid();
  EXPECT_EQ(grid.headingFont().family().toStdString(), "Serif");
  EXPECT_EQ(grid.headingFont().pointSize(), 12);
  grid.setFontArea(2);
  EXPECT_EQ(grid.getCurFont().name(), IString("Arial"));
}

// The message strip's background counts from major version 3; its
// foreground and its font in every record.
TEST_F(Creators, TheMessageSubfileTakesItsColoursByVersionAndItsFont) {
  const struct {
    const char* record;
    bool background;
  } cases[] = {
      {"MS3 MAIN 45 0 196608 %&&% 40 1 0 65280 0 255 0 %&Serif&% 0 0 11 0 0 0 0 0 0 0 0", true},
      {"MS2 MAIN 44 0 131072 40 1 0 255 0 %&Serif&% 0 0 11 0 0 0 0 0 0 0 0", false},
  };
  for (const auto& c : cases) {
    controlkit::DControl* strip = nullptr;
    ASSERT_EQ(make("KAPESMessageSubfile", c.record, "MAIN", &strip), 0) << c.record;
    IWindow* w = strip->window();
    EXPECT_EQ(w->backgroundColor() == IColor(0, 255, 0), c.background) << c.record;
    EXPECT_EQ(w->foregroundColor(), IColor(0, 0, 255)) << c.record;
    EXPECT_EQ(w->font().name(), IString("Serif")) << c.record;
    EXPECT_EQ(w->font().pointSize(), 11u) << c.record;
  }
}

// The strip stands below the frame's client with a line above it, as high
// as its record says; a height of 0 leaves it its own.
TEST_F(Creators, TheMessageSubfileStandsBelowALineAsHighAsItsRecordSays) {
  QWidget* frameWidget = frame->window()->impl().widget;
  const auto lines = [&] {
    int n = 0;
    for (const QFrame* f : frameWidget->findChildren<QFrame*>())
      if (f->frameShape() == QFrame::HLine) ++n;
    return n;
  };
  const struct {
    const char* record;
    int height;  // 0: no height of its own
  } cases[] = {
      {"MS4 MAIN 46 0 196608 %&&% 40 1 0 65280 0 255 0 %&Serif&% 0 0 11 0 0 0 0 0 0 0 0", 40},
      {"MS5 MAIN 47 0 196608 %&&% 0 1 0 65280 0 255 0 %&Serif&% 0 0 11 0 0 0 0 0 0 0 0", 0},
  };
  for (const auto& c : cases) {
    const int before = lines();
    controlkit::DControl* strip = nullptr;
    ASSERT_EQ(make("KAPESMessageSubfile", c.record, "MAIN", &strip), 0) << c.record;
    EXPECT_EQ(lines(), before + 1) << c.record;
    QWidget* w = strip->window()->impl().widget;
    EXPECT_EQ(w->maximumHeight(), c.height ? c.height : QWIDGETSIZE_MAX) << c.record;
  }
}

// The gauges stand with their bottom edge where the record says, in every
// version: no parent height counts.
TEST_F(Creators, TheGaugesStandAtTheirStoredBottomEdgeInEveryVersion) {
  const struct {
    const char* type;
    const char* record;
    long left, top;
  } cases[] = {
      {"KAPESVScrollBar", "B1 MAIN 7 0 393216 30 150 20 100 1 1 0 0 100 10 1 0", 30, 50},
      {"KAPESVScrollBar", "B2 MAIN 7 0 0 30 150 20 100 1 1 0 0 100 10 1 0", 30, 50},
      {"KAPESProgressBar", "P1 MAIN 8 0 262144 10 50 200 20 1 50 20 0", 10, 30},
  };
  for (const auto& c : cases) {
    controlkit::DControl* gauge = nullptr;
    ASSERT_EQ(make(c.type, c.record, "MAIN", &gauge), 0) << c.record;
    EXPECT_EQ(static_cast<long>(gauge->window()->position().x()), c.left) << c.record;
    EXPECT_EQ(static_cast<long>(gauge->window()->position().y()), c.top) << c.record;
  }
}

// An item of a submenu or pop-up menu shows its accelerator key behind its
// label; an item of the menu bar shows its label only.
TEST_F(Creators, AMenuItemShowsItsAcceleratorUnderASubmenuOrPopUpMenu) {
  made("KAPESMenuBar");
  made("KAPESMenuItem");
  auto* submenu = dynamic_cast<MenuHolder*>(made("KAPESSubmenu"));
  auto* popUp = dynamic_cast<MenuHolder*>(made("KAPESPopUpMenu"));
  ASSERT_TRUE(submenu && popUp);
  const struct {
    const char* parent;
    std::uint32_t accelerator;
    const char* text;
  } cases[] = {
      {"EDITMENU", 1087, "&Open\tCtrl+O"}, {"POP", 290, "&Open\tShift+F3"}, {"POP", 803, "&Open\tAlt+F4"},
      {"POP", 1637, "&Open\tEsc"},         {"POP", 32, "&Open\tF1"},        {"POP", 1355, "&Open\tAlt+A"},
      {"POP", 0, "&Open"},                  {"BAR", 1087, "&Open"},       {"POP", 31, "&Open\tF0"},
      {"POP", 1, "&Open\tF-30"},
  };
  std::uint32_t id = 700;
  for (const auto& c : cases) {
    const std::string record = "OPEN" + std::to_string(id) + " MAIN " + std::to_string(id) +
                               " 0 393216 0 0 0 0 1 %&&% 0 %&~Open&% " + std::to_string(c.accelerator) + " 0 0 0";
    controlkit::DControl* item = nullptr;
    ASSERT_EQ(make("KAPESMenuItem", record.c_str(), c.parent, &item), 0) << record;
    MenuHolder* holder = std::string(c.parent) == "EDITMENU" ? submenu
                         : std::string(c.parent) == "POP"    ? popUp
                                                             : dynamic_cast<MenuHolder*>(component.parts["BAR"]);
    EXPECT_EQ(holder->menu().itemText(id).str(), c.text) << record;
    ++id;
  }
  // An item with the separator style is a line without a text.
  controlkit::DControl* line = nullptr;
  ASSERT_EQ(make("KAPESMenuItem", "LINE MAIN 790 0 393216 0 0 4 0 1 %&&% 0 %&~Open&% 1087 0 0 0", "POP", &line), 0);
  EXPECT_TRUE(popUp->menu().isItemSeparator(790));
  EXPECT_EQ(popUp->menu().itemText(790).str(), "");

  // Under a part that is no menu the item is made, on no menu, and keeps
  // its label (with the accelerator, as under a pop-up menu) and settings.
  const std::uint32_t popUpCount = popUp->items().itemCount();
  controlkit::DControl* loose = nullptr;
  ASSERT_EQ(make("KAPESMenuItem", "LOOSE MAIN 791 0 393216 0 0 0 0 1 %&&% 0 %&~Loose&% 1087 0 0 0", "MAIN", &loose), 0);
  auto* item = dynamic_cast<MenuItemDControl*>(loose);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->placed());
  EXPECT_EQ(popUp->items().itemCount(), popUpCount);
  EXPECT_EQ(testing::textOf(*loose, "LABEL"), "~Loose\tCtrl+O");
  ASSERT_EQ(testing::setNumber(*loose, "CHECKED", 1), 0);
  EXPECT_EQ(testing::number(*loose, "CHECKED"), 1);
  ASSERT_EQ(testing::setText(*loose, "LABEL", "Other"), 0);
  EXPECT_EQ(testing::textOf(*loose, "LABEL"), "Other\tCtrl+O");
}

// Hidden and shown again, an item that holds a submenu comes back with the
// submenu and its entries, which still take their settings; a line comes
// back a line, and takes neither a label nor a picture.
TEST_F(Creators, AHiddenMenuItemComesBackWithItsSubmenuAndItsKind) {
  made("KAPESMenuBar");
  controlkit::DControl* edit = made("KAPESMenuItem");
  auto* submenu = dynamic_cast<MenuHolder*>(made("KAPESSubmenu"));
  ASSERT_TRUE(edit && submenu);
  controlkit::DControl *clear = nullptr, *line = nullptr, *undo = nullptr;
  ASSERT_EQ(make("KAPESMenuItem", "CLEAR MAIN 13 0 131072 0 0 0 0 1 %&&% 0 %&~Clear&% 0 0 0", "EDITMENU", &clear), 0);
  ASSERT_EQ(make("KAPESMenuItem", "LINE MAIN 20 0 393216 0 0 4 0 1 %&&% 0 %&&% 0 0 0 0", "EDITMENU", &line), 0);
  ASSERT_EQ(make("KAPESMenuItem", "UNDO MAIN 21 0 393216 0 0 0 0 1 %&&% 0 %&~Undo&% 1087 0 0 0", "EDITMENU", &undo),
            0);
  IMenu& menu = submenu->menu();
  const auto entries = [&menu](unsigned long level) {
    std::vector<unsigned long> ids;
    for (unsigned long i = 0; i < menu.numberOfItems(level); ++i) ids.push_back(menu.itemIdAt(i, level));
    return ids;
  };
  ASSERT_EQ(entries(11), (std::vector<unsigned long>{13, 20, 21}));

  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(setNumber(*edit, "VISIBLE", 0), 0);
    EXPECT_EQ(entries(0), (std::vector<unsigned long>{}));
    // The submenu's entries take their settings while the item is hidden.
    EXPECT_EQ(testing::setText(*clear, "LABEL", round ? "~Clear" : "~Wipe"), 0);
    EXPECT_EQ(setNumber(*undo, "CHECKED", round ? 0 : 1), 0);
    ASSERT_EQ(setNumber(*edit, "VISIBLE", 1), 0);
    EXPECT_EQ(entries(0), (std::vector<unsigned long>{11}));
    EXPECT_EQ(entries(11), (std::vector<unsigned long>{13, 20, 21}));
    EXPECT_EQ(menu.itemText(13).str(), round ? "&Clear" : "&Wipe");
    EXPECT_EQ(number(*undo, "CHECKED"), round ? 0 : 1);
    EXPECT_EQ(menu.itemText(11).str(), "&Edit");
  }

  ASSERT_EQ(setNumber(*line, "VISIBLE", 0), 0);
  EXPECT_EQ(entries(11), (std::vector<unsigned long>{13, 21}));
  ASSERT_EQ(setNumber(*line, "VISIBLE", 1), 0);
  EXPECT_EQ(entries(11), (std::vector<unsigned long>{13, 20, 21}));
  EXPECT_TRUE(menu.isItemSeparator(20));
  QTemporaryDir folder;
  const QString picture = folder.filePath("red.png");
  QPixmap red(4, 4);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(picture));
  EXPECT_EQ(setText(*clear, "FILENAME", picture.toStdString()), 0);
  EXPECT_FALSE(dynamic_cast<MenuItemDControl*>(clear)->imageFile().empty());
  EXPECT_EQ(setText(*line, "LABEL", "Chosen"), 0);
  EXPECT_EQ(setText(*line, "FILENAME", picture.toStdString()), 0);
  EXPECT_TRUE(dynamic_cast<MenuItemDControl*>(line)->imageFile().empty());
  EXPECT_TRUE(menu.isItemSeparator(20));
  EXPECT_EQ(menu.itemText(20).str(), "");
  EXPECT_EQ(testing::textOf(*line, "LABEL"), "");
}

// A frame window of a record before major version 3 stands with its
// bottom edge that far above the desktop's bottom; from version 3 its bottom
// edge is that far below the desktop's top.
TEST_F(Creators, AFrameWindowOfAnOlderRecordCountsFromTheDesktopsHeight) {
  const long desktop = static_cast<long>(IWindow::desktopWindow()->size().height());
  const struct {
    const char* version;
    long top;
  } cases[] = {{"393216 0 420 400 300 0 0 0 0 1 1 1 %&&% 0 0 9 0 0 0 0 0 %&New&% 1 0 0 0 0", 420 - 300},
               {"131072 0 100 400 300 0 0 0 0 1 1 1 0 1 0 1 %&&% 0 0 9 0 0 0 0 0 %&Old&% 1 0", desktop - 100 - 300},
               {"196608 0 100 400 300 0 0 0 0 1 1 1 %&&% 0 0 9 0 0 0 0 0 %&New&% 1 0 0 0 0", 0}};
  // The window system may keep the frame's edge a few pixels off the asked
  // place: the first case measures by how much.
  long offset = 0;
  for (const auto& c : cases) {
    const std::string record = std::string("OLD OLD 90 600 ") + c.version;
    controlkit::DControl* old = nullptr;
    ASSERT_EQ(make("KAPESFrameWindow", record.c_str(), "", &old), 0) << record;
    const long top = static_cast<long>(old->window()->position().y());
    if (&c == &cases[0]) offset = top - c.top;
    EXPECT_EQ(top - offset, c.top) << record;
  }
}

// A subfile column takes its record's format, check, alignments, upper
// case, auto-select and message.
TEST_F(Creators, ASubfileColumnTakesItsRecordsFormatAndChecks) {
  auto* subfile = dynamic_cast<VSubfile*>(made("KAPESSubfile"));
  ASSERT_TRUE(subfile);
  controlkit::DControl* column = nullptr;
  ASSERT_EQ(make("KAPESSubfileEntryField",
                 "AMT ORDERS 17 0 327680 0 7 2 1 %&J&% 0 %&&% %&&% %&.&% %&,&% %&$&% 1 3 %&100&% %&&% %&&% AMT 1 "
                 "%&Amount&% %&&% %&&% 0 0 1 2 1 %&Too small&% 0 1 0",
                 "ORDERS", &column),
            0);
  ASSERT_EQ(subfile->columnCount(), 1u);
  const controlkit::SubfileColumnSpec* spec = subfile->columnSpec(1);
  ASSERT_TRUE(spec);
  EXPECT_EQ(spec->name, IString("AMT"));
  EXPECT_EQ(spec->numeric, 1);
  EXPECT_EQ(spec->editType, 1);
  EXPECT_EQ(spec->editCode, 'J');
  EXPECT_EQ(spec->currencySymbol, IString("$"));
  EXPECT_EQ(spec->comparison, 1);
  EXPECT_EQ(spec->comparisonType, 3);
  EXPECT_EQ(spec->comparisonValue, IString("100"));
  EXPECT_EQ(spec->headingAlign, 1);
  EXPECT_EQ(spec->dataAlign, 2);
  EXPECT_EQ(spec->upperCase, 1);
  EXPECT_EQ(spec->autoSelect, 1);
  EXPECT_EQ(spec->errorMessage, IString("Too small"));
  // The column's user data is the part's own.
  ASSERT_EQ(setText(*column, "USERDATA", "net amount"), 0);
  EXPECT_EQ(testing::textOf(*column, "USERDATA"), "net amount");
}

// A column is as wide as its record says from major 3 on; older records
// and a width of -1 leave it as wide as its data.
TEST_F(Creators, ASubfileColumnTakesItsRecordsWidth) {
  auto* subfile = dynamic_cast<VSubfile*>(made("KAPESSubfile"));
  ASSERT_TRUE(subfile);
  const std::string body = " 0 7 2 1 %&J&% 0 %&&% %&&% %&.&% %&,&% %&$&% 1 3 %&100&% %&&% %&&% AMT 1 "
                           "%&Amount&% %&&% %&&% 0 0 1 2";
  const struct {
    const char* version;
    const char* tail;
    long width;
  } cases[] = {
      {"327680", " 1 %&Too small&% 140 1 0", 140},
      {"196608", " 1 %&Too small&% 75", 75},
      {"327680", " 1 %&Too small&% -1 1 0", -1},
      {"131072", "", -1},
  };
  int id = 50;
  for (const auto& c : cases) {
    const std::string record =
        "W" + std::to_string(id) + " ORDERS " + std::to_string(id) + " 0 " + c.version + body + c.tail;
    SCOPED_TRACE(record);
    ++id;
    controlkit::DControl* column = nullptr;
    ASSERT_EQ(make("KAPESSubfileEntryField", record.c_str(), "ORDERS", &column), 0);
    const controlkit::SubfileColumnSpec* spec = subfile->columnSpec(subfile->columnCount());
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->width, c.width);
    if (c.width > 0) {
      EXPECT_EQ(subfile->getColumnWidth(subfile->columnCount()), static_cast<unsigned long>(c.width));
    }
  }
}

// A frame's stored colours are its title's: the parts inside it keep their
// own colours, as under a frame that keeps the default ones.
TEST_F(Creators, TheFramesColoursDoNotSpillOntoItsParts) {
  // Major 2 with a red background and a blue foreground of its own.
  const std::string red =
      "RED RED 1 600 131072 0 300 400 300 0 0 0 0 1 1 0 16711680 0 255 1 %&&% 0 0 9 0 0 0 0 0 %&Red&% 1 0 0 0 0";
  controlkit::DControl* redFrame = nullptr;
  ASSERT_EQ(make("KAPESFrameWindow", red.c_str(), "", &redFrame), 0) << red;
  controlkit::DControl* const kept = frame;
  frame = redFrame;
  controlkit::DControl* field = nullptr;
  controlkit::DControl* button = nullptr;
  ASSERT_EQ(make("KAPESEntryField", testing::kFieldRecord, "RED", &field), 0);
  ASSERT_EQ(make("KAPESPushButton", testing::kButtonRecord, "RED", &button), 0);
  frame = kept;
  for (controlkit::DControl* part : {field, button}) {
    EXPECT_NE(text(*part, "BACKMIX"), "255:0:0") << part->partName();
    EXPECT_NE(text(*part, "FOREMIX"), "0:0:255") << part->partName();
  }
}

// The entry field's window styles: its border, whether Tab reaches it and
// whether it shows placeholders; without auto scroll it takes no more
// typed text than its width shows.
TEST_F(Creators, AnEntryFieldTakesItsBorderTabStopAndAutoScroll) {
  const std::string field = testing::kFieldRecord;
  const std::string place = " 10 60 120 24 0 0 0 0 ", tail = " %&&% 0 10 0 0 0 0 0 0 0 1 CHANGE";
  ASSERT_NE(field.find(place), std::string::npos);
  ASSERT_NE(field.find(tail), std::string::npos);
  const struct {
    std::uint32_t style;
    int autoScroll;
    bool border, tabStop, unreadable;
  } cases[] = {
      {0x00820001, 1, true, true, false},
      {0x00000010, 0, false, false, true},
  };
  int id = 90;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    std::string record = field;
    record.replace(record.find(place), place.size(), " 10 60 60 24 0 0 " + std::to_string(c.style) + " 0 ");
    record.replace(record.find(tail), tail.size(),
                   " %&&% " + std::to_string(c.autoScroll) + " 10 0 0 0 0 0 0 0 1 CHANGE");
    record.replace(0, 4, "F" + std::to_string(id++));
    controlkit::DControl* entry = nullptr;
    ASSERT_EQ(make("KAPESEntryField", record.c_str(), "MAIN", &entry), 0);
    auto* window = static_cast<IEntryField*>(entry->window());
    EXPECT_EQ(window->hasBorder(), c.border);
    EXPECT_EQ(window->isTabStop(), c.tabStop);
    EXPECT_EQ(window->isUnreadable(), c.unreadable);
    EXPECT_EQ(window->isAutoScroll(), c.autoScroll == 1);
    auto* line = qobject_cast<QLineEdit*>(window->impl().widget.data());
    ASSERT_TRUE(line);
    line->insert("WWWWWWWWWW");
    EXPECT_EQ(line->text().size() == 10, c.autoScroll == 1) << line->text().toStdString();
    // What the program sets is shown whole.
    window->setText("WWWWWWWWWW");
    EXPECT_EQ(line->text().size(), 10);
  }
}

// The record's extra style ("Keeps its value" in the designer) makes the
// field keep its selection when the focus leaves it; without it the
// selection goes with the focus.
TEST_F(Creators, AnEntryFieldWithTheExtraStyleKeepsItsSelectionWhenTheFocusLeaves) {
  const std::string field = testing::kFieldRecord;
  const std::string tail = " %&&% 0 10 0 0 0 0 0 0 0 1 CHANGE";
  ASSERT_NE(field.find(tail), std::string::npos);
  int id = 95;
  for (const bool extra : {true, false}) {
    SCOPED_TRACE(extra);
    std::string record = field;
    record.replace(record.find(tail), tail.size(),
                   std::string(" %&&% 0 10 0 0 0 0 0 0 ") + (extra ? "1" : "0") + " 1 CHANGE");
    record.replace(0, 4, "F" + std::to_string(id++));
    controlkit::DControl* entry = nullptr;
    ASSERT_EQ(make("KAPESEntryField", record.c_str(), "MAIN", &entry), 0);
    auto* window = static_cast<IEntryField*>(entry->window());
    EXPECT_EQ(window->isSelectionKept(), extra);
    auto* line = qobject_cast<QLineEdit*>(window->impl().widget.data());
    ASSERT_TRUE(line);
    window->setText("ABCDEF");
    window->selectRange(1, 3);
    ASSERT_EQ(window->selectedText(), IString("BCD"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(line, &out);
    EXPECT_EQ(window->selectedText(), IString(extra ? "BCD" : ""));
  }
}

// The list box's selection kind and horizontal scroll bar, and the
// multi-line edit's border, tab handling and vertical scroll bar, from
// their records.
TEST_F(Creators, TheListAndTheMultiLineEditTakeTheirSelectionBorderAndScrollStyles) {
  const struct {
    const char* words;  // the style words, and the list's two selection flags
    const char* flags;
    QAbstractItemView::SelectionMode mode;
    Qt::ScrollBarPolicy across;
  } lists[] = {
      {" 0 0 2 0 ", " 0 0 1 1 1 SELECT", QAbstractItemView::ExtendedSelection, Qt::ScrollBarAsNeeded},
      {" 0 0 0 0 ", " 0 0 0 1 1 SELECT", QAbstractItemView::MultiSelection, Qt::ScrollBarAlwaysOff},
      {" 0 0 0 0 ", " 0 0 0 0 1 SELECT", QAbstractItemView::SingleSelection, Qt::ScrollBarAlwaysOff},
      // The flags alone decide: selection bits in the style word add nothing.
      {" 0 0 2056 0 ", " 0 0 0 0 1 SELECT", QAbstractItemView::SingleSelection, Qt::ScrollBarAlwaysOff},
  };
  const std::string list = kEntryRecords[0].record;
  int id = 100;
  for (const auto& c : lists) {
    SCOPED_TRACE(std::string(c.words) + c.flags);
    std::string record = list;
    record.replace(record.find(" 0 0 0 0 "), 9, c.words);
    record.replace(record.find(" 0 0 0 0 1 SELECT"), 17, c.flags);
    record.replace(0, 6, "L" + std::to_string(id++));
    controlkit::DControl* part = nullptr;
    ASSERT_EQ(make("KAPESListBox", record.c_str(), "MAIN", &part), 0);
    auto* widget = qobject_cast<QListWidget*>(part->window()->impl().widget.data());
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->selectionMode(), c.mode);
    EXPECT_EQ(widget->horizontalScrollBarPolicy(), c.across);
  }
  const struct {
    std::uint32_t style;
    bool border, tabsIgnored;
    Qt::ScrollBarPolicy upDown;
  } edits[] = {
      {0x00800042, true, true, Qt::ScrollBarAlwaysOn},
      {0x22, false, false, Qt::ScrollBarAsNeeded},
      {0, false, false, Qt::ScrollBarAlwaysOff},
  };
  const std::string edit = kEntryRecords[1].record;
  for (const auto& c : edits) {
    SCOPED_TRACE(c.style);
    std::string record = edit;
    record.replace(record.find(" 0 0 0 0 "), 9, " 0 0 " + std::to_string(c.style) + " 0 ");
    record.replace(0, 5, "M" + std::to_string(id++));
    controlkit::DControl* part = nullptr;
    ASSERT_EQ(make("KAPESMultiLineEdit", record.c_str(), "MAIN", &part), 0);
    auto* widget = qobject_cast<QPlainTextEdit*>(part->window()->impl().widget.data());
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->frameShape() != QFrame::NoFrame, c.border);
    EXPECT_EQ(widget->tabChangesFocus(), c.tabsIgnored);
    EXPECT_EQ(widget->verticalScrollBarPolicy(), c.upDown);
  }
}

// A column's heading lines are resolved one by one (a message reference
// names a whole line) and joined with line feeds, up to the record's count.
TEST_F(Creators, ASubfileColumnResolvesEachHeadingLine) {
  auto* subfile = dynamic_cast<VSubfile*>(made("KAPESSubfile"));
  ASSERT_TRUE(subfile);
  const struct {
    const char* lines;
    const char* heading;
  } cases[] = {
      {"2 %&Amount&% %&^UNIT&% %&^NOTE&%", "Amount\nresolved ^UNIT"},
      {"3 %&^TOP&% %&Amount&% %&^NOTE&%", "resolved ^TOP\nAmount\nresolved ^NOTE"},
      {"1 %&Amount&% %&^UNIT&% %&&%", "Amount"},
  };
  int id = 30;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    const std::string record = "C" + std::to_string(id) + " ORDERS " + std::to_string(id) +
                               " 0 327680 0 7 2 1 %&J&% 0 %&&% %&&% %&.&% %&,&% %&$&% 1 3 %&100&% %&&% %&&% AMT " +
                               c.lines + " 0 0 1 2 1 %&Too small&% 0 1 0";
    ++id;
    controlkit::DControl* column = nullptr;
    ASSERT_EQ(make("KAPESSubfileEntryField", record.c_str(), "ORDERS", &column), 0);
    const controlkit::SubfileColumnSpec* spec = subfile->columnSpec(subfile->columnCount());
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->heading.str(), c.heading);
  }
}

// The top edge of the common window attributes, with the bottom edge the
// top plus the height; REPAINT takes 1.
TEST_F(Creators, TheTopAndBottomEdgesOfAWindowPartAgree) {
  controlkit::DControl* button = nullptr;
  ASSERT_EQ(make("KAPESPushButton", testing::kButtonRecord, "MAIN", &button), 0);
  const auto setLong = [&](const char* name, std::int32_t v) {
    VUV_ATTR_TYPE type = controlkit::VUV_LONG;
    return button->setAttributeValue(name, &type, &v);
  };
  const auto getLong = [&](const char* name) {
    VUV_ATTR_TYPE type = controlkit::VUV_LONG;
    std::int32_t v = -1;
    EXPECT_EQ(button->queryAttributeValue(name, &type, &v), 0) << name;
    return v;
  };
  ASSERT_EQ(setLong("TOP", 70), 0);
  EXPECT_EQ(getLong("TOP"), 70);
  EXPECT_EQ(getLong("BOTTOM"), 94);
  ASSERT_EQ(setLong("BOTTOM", 100), 0);
  EXPECT_EQ(getLong("TOP"), 76);
  VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
  std::int32_t one = 1;
  EXPECT_EQ(button->setAttributeValue("REPAINT", &type, &one), 0);
}

// A push button's window is the coloured push button: a colour a program
// sets lays the coloured face over the button with its caption, and the
// next colour reaches that face too.
TEST_F(Creators, APushButtonsColoursSetByTheProgramShowOnItsColouredFace) {
  controlkit::DControl* part = nullptr;
  ASSERT_EQ(make("KAPESPushButton", testing::kButtonRecord, "MAIN", &part), 0);
  auto* button = dynamic_cast<controlkit::ColourPushButton*>(part->window());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->overlayText(), nullptr) << "no colour of its own yet";
  VUV_ATTR_TYPE type = controlkit::VUV_LONG;
  for (std::int32_t index : {2, 4}) {
    ASSERT_EQ(part->setAttributeValue("BACKCOLOR", &type, &index), 0) << index;
    ASSERT_NE(button->overlayText(), nullptr) << index;
    EXPECT_EQ(button->overlayText()->backgroundColor().asRGBLong(), colorFromIndex(index).asRGBLong()) << index;
    EXPECT_EQ(std::string(button->overlayText()->text()), std::string(button->text())) << index;
  }
}

// A push button takes its record's help switch and answers it.
TEST_F(Creators, APushButtonTakesItsRecordsHelpSwitch) {
  std::string record = testing::kButtonRecord;
  // The record's border, help and validate flags follow its label.
  const std::string flags = "%&OK&% 1 %&&% 0 0 9 0 0 0 0 0 0 0 0";
  ASSERT_NE(record.find(flags), std::string::npos);
  for (const std::int32_t help : {0, 1}) {
    std::string r = record;
    r.replace(r.find(flags), flags.size(),
              "%&OK&% 1 %&&% 0 0 9 0 0 0 0 0 0 " + std::to_string(help) + " 0");
    r.replace(0, 5, "Help" + std::to_string(help));
    controlkit::DControl* button = nullptr;
    ASSERT_EQ(make("KAPESPushButton", r.c_str(), "MAIN", &button), 0) << r;
    VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
    std::int32_t value = -1;
    ASSERT_EQ(button->queryAttributeValue("HELPENABLE", &type, &value), 0);
    EXPECT_EQ(value, help);
  }
}

// The menu bar takes its record's colours, font, enabled state and
// visibility.
TEST_F(Creators, TheMenuBarTakesItsRecordsColoursFontAndState) {
  controlkit::DControl* made = nullptr;
  ASSERT_EQ(make("KAPESMenuBar", "MB2 MAIN 29 0 131072 0 0 0 0 0 0 0 255 0 65280 0 %&Serif&% 1 0 10 0 0 0 0 0 0",
                 "MAIN", &made),
            0);
  auto* bar = dynamic_cast<MenuBarDControl*>(made);
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->menu().menuBackgroundColor(), IColor(0, 0, 255));
  EXPECT_EQ(bar->menu().menuForegroundColor(), IColor(0, 255, 0));
  EXPECT_EQ(bar->menu().menuFont().name(), IString("Serif"));
  EXPECT_TRUE(bar->menu().menuFont().isBold());
  EXPECT_FALSE(bar->menu().isMenuEnabled());
  EXPECT_FALSE(bar->menu().isMenuShown());
}

TEST_F(Creators, ARecordOfAnotherTypeMakesNothing) {
  // The persistent part holds a push button's record: every creator answers
  // 1 and leaves no live part behind.
  PControl* button = nullptr;
  ASSERT_EQ(createPersistentControl("KAPESPushButton", &button), 0);
  button->restore(testing::kButtonRecord);
  PartDouble object;
  object.pcontrol = button;
  const std::size_t live = DControlBase::liveCount();
  for (const RecordRow& row : kEntryRecords) {
    controlkit::DControl* part = nullptr;
    EXPECT_EQ(createDynamicControl(row.type, &object, "MAIN", frame, frame, &component, &part, nullptr), 1)
        << row.type;
    EXPECT_EQ(part, nullptr);
  }
  EXPECT_EQ(DControlBase::liveCount(), live);
  destroyPersistentControl(button);
}

TEST_F(Creators, TheMultiLineEditTakesItsLimitAndDragSettingAndKeepsItsTextWithinTheLimit) {
  controlkit::DControl* notes = made("KAPESMultiLineEdit");
  ASSERT_TRUE(notes);
  EXPECT_EQ(number(*notes, "DRAGENABLE"), 1);
  EXPECT_EQ(number(*notes, "DROPENABLE"), 1);
  EXPECT_EQ(number(*notes, "EDITABLE"), 1);
  // Dragging only goes on.
  EXPECT_EQ(setNumber(*notes, "DRAGENABLE", 0), 39);

  // Appends, inserts and the whole text; the record's limit is 40.
  struct Step {
    const char* attribute;
    std::uint32_t insertAt;
    const char* value;
    const char* text;
  };
  const Step steps[] = {
      {"ADDLINE", 0, "a", "a"},
      {"ADDLINE", 0, "bc", "a\r\nbc"},
      {"INSERTTEXT", 2, "X", "aX\r\nbc"},
      {"INSERTTEXT", 9, "end", "aX\r\nbc  end"},
      {"TEXT", 0, "one\r\ntwo", "one\r\ntwo"},
      {"TEXT", 0, "0123456789012345678901234567890123456789TOO LONG", "0123456789012345678901234567890123456789"},
      {"ADDLINE", 0, "more", "0123456789012345678901234567890123456789"},
  };
  for (const Step& s : steps) {
    if (s.insertAt) {
      ASSERT_EQ(setNumber(*notes, "INSERTPOS", static_cast<std::int32_t>(s.insertAt)), 0);
    }
    ASSERT_EQ(setText(*notes, s.attribute, s.value), 0) << s.attribute << " " << s.value;
    EXPECT_EQ(text(*notes, "TEXT"), s.text) << s.attribute << " " << s.value;
  }

  // The limit counts characters, not bytes.
  std::string accented;
  for (int i = 0; i < 45; ++i) accented += "\xc3\xa9";
  ASSERT_EQ(setText(*notes, "TEXT", accented), 0);
  EXPECT_EQ(text(*notes, "TEXT"), accented.substr(0, 80));
  ASSERT_EQ(setText(*notes, "TEXT", "0123456789012345678901234567890123456789"), 0);

  // An insert far past the end is refused and changes nothing.
  ASSERT_EQ(setNumber(*notes, "INSERTPOS", 2000000), 0);
  EXPECT_EQ(setText(*notes, "INSERTTEXT", "x"), 39);
  EXPECT_EQ(text(*notes, "TEXT"), "0123456789012345678901234567890123456789");

  ASSERT_EQ(setText(*notes, "TEXT", "a\r\nb"), 0);
  EXPECT_EQ(text(*notes, "TEXTLINE"), "a b");
  EXPECT_EQ(number(*notes, "LINECOUNT"), 2);
  ASSERT_EQ(setNumber(*notes, "LINENUMBER", 2), 0);
  EXPECT_EQ(text(*notes, "LINETEXT"), "b");
  ASSERT_EQ(setNumber(*notes, "LINENUMBER", 3), 0);
  EXPECT_EQ(text(*notes, "LINETEXT"), "");

  ASSERT_EQ(setNumber(*notes, "EDITABLE", 0), 0);
  EXPECT_EQ(number(*notes, "EDITABLE"), 0);
}

TEST_F(Creators, TheMultiLineEditSelectsOnceStartAndEndAgree) {
  controlkit::DControl* notes = made("KAPESMultiLineEdit");
  ASSERT_TRUE(notes);
  ASSERT_EQ(setText(*notes, "TEXT", "abcdefgh"), 0);
  // Nothing selected: both answer 0, whatever was set.
  EXPECT_EQ(number(*notes, "SELSTART"), 0);
  EXPECT_EQ(number(*notes, "SELEND"), 0);
  // The end stays 100000 until set: from the third character to the end.
  ASSERT_EQ(setNumber(*notes, "SELSTART", 3), 0);
  EXPECT_EQ(number(*notes, "SELSTART"), 3);
  EXPECT_EQ(number(*notes, "SELEND"), 8);
  // An end before the start is only kept.
  ASSERT_EQ(setNumber(*notes, "SELSTART", 6), 0);
  ASSERT_EQ(setNumber(*notes, "SELEND", 4), 0);
  EXPECT_EQ(number(*notes, "SELSTART"), 6);
  ASSERT_EQ(setNumber(*notes, "SELSTART", 2), 0);
  EXPECT_EQ(number(*notes, "SELSTART"), 2);
  EXPECT_EQ(number(*notes, "SELEND"), 3);
  // A selection over a line break counts the break as one character.
  ASSERT_EQ(setText(*notes, "TEXT", "ab\r\ncd"), 0);
  ASSERT_EQ(setNumber(*notes, "SELSTART", 1), 0);
  ASSERT_EQ(setNumber(*notes, "SELEND", 5), 0);
  EXPECT_EQ(number(*notes, "SELSTART"), 1);
  EXPECT_EQ(number(*notes, "SELEND"), 4);
}

TEST_F(Creators, TheMultiLineEditRoutesChangeOnTheUsersEditsOnlyOnceItHasActions) {
  // Without actions in its record the part routes no CHANGE.
  controlkit::DControl* quiet = made("KAPESMultiLineEdit");
  ASSERT_TRUE(quiet);
  // The user's edit, as the window takes it.
  auto type = [](controlkit::DControl& part, QChar c) {
    qobject_cast<QPlainTextEdit*>(part.window()->impl().widget.data())->insertPlainText(QString(c));
  };
  component.events.clear();
  type(*quiet, 'x');
  EXPECT_EQ(component.events, std::vector<std::string>());

  std::string record = kEntryRecords[1].record;
  record.replace(0, 5, "MEMO");
  record.replace(record.size() - 1, 1, "1 CHANGE 2 MEMOCHG -1");
  controlkit::DControl* memo = nullptr;
  ASSERT_EQ(make("KAPESMultiLineEdit", record.c_str(), "MAIN", &memo), 0);
  component.events.clear();
  ASSERT_EQ(setText(*memo, "TEXT", "set by the program"), 0);
  ASSERT_EQ(setText(*memo, "ADDLINE", "and a line"), 0);
  EXPECT_EQ(component.events, std::vector<std::string>());
  type(*memo, 'y');
  EXPECT_EQ(component.events, (std::vector<std::string>{"EVENT MEMO CHANGE"}));
  EXPECT_EQ(text(*memo, "TEXTLINE"), "yset by the program and a line");
  // With actions it routes the user's keys and clicks as well as its moves.
  component.events.clear();
  QWidget* window = memo->window()->impl().widget;
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(window, &key);
  QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 6), QPointF(5, 6), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 6), QPointF(5, 6), Qt::LeftButton, Qt::NoButton,
                 Qt::NoModifier);
  QApplication::sendEvent(window, &down);
  QApplication::sendEvent(window, &up);
  for (const char* event : {"EVENT MEMO KEYPRESS", "EVENT MEMO MOUSEDOWN", "EVENT MEMO MOUSEUP", "EVENT MEMO CLICK"})
    EXPECT_NE(std::find(component.events.begin(), component.events.end(), event), component.events.end()) << event;
}

TEST_F(Creators, TheOutlineBoxTakesItsPlaceAndNoLinks) {
  controlkit::DControl* box = made("KAPESOutlineBox");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->linksEnabled(), 0);
  EXPECT_EQ(number(*box, "LEFT", controlkit::VUV_LONG), 5);
  EXPECT_EQ(number(*box, "TOP", controlkit::VUV_LONG), 50);
  EXPECT_EQ(number(*box, "HEIGHT", controlkit::VUV_LONG), 140);
  ASSERT_EQ(setNumber(*box, "BOTTOM", 300, controlkit::VUV_LONG), 0);
  EXPECT_EQ(number(*box, "TOP", controlkit::VUV_LONG), 160);
  EXPECT_EQ(setNumber(*box, "REFRESH", 2), 0);
  EXPECT_EQ(setNumber(*box, "REFRESH", 1), 0);
  // The type answers only its own attributes.
  EXPECT_EQ(setText(*box, "ADDLINK", "MAIN|NOTES"), 2);
  EXPECT_EQ(setNumber(*box, "ENABLED", 0), 2);
  // The outline is drawn in its foreground colour; the inside is not.
  ASSERT_EQ(setText(*box, "FOREMIX", "255:0:0"), 0);
  EXPECT_EQ(testing::textOf(*box, "FOREMIX"), "255:0:0");
  const QImage drawn = box->window()->impl().widget->grab().toImage();
  ASSERT_FALSE(drawn.isNull());
  const int w = drawn.width() - 1, h = drawn.height() - 1;
  for (const QPoint at : {QPoint(0, 0), QPoint(w / 2, 0), QPoint(w, h / 2), QPoint(w / 2, h)})
    EXPECT_EQ(drawn.pixelColor(at), QColor(255, 0, 0)) << at.x() << "," << at.y();
  EXPECT_NE(drawn.pixelColor(w / 2, h / 2), QColor(255, 0, 0));
}

// The record's window style gives the outline its look: a second outline
// inside, a thick line, a shadow, rounded corners.
TEST_F(Creators, TheOutlineBoxDrawsTheLookOfItsStyle) {
  struct Case {
    std::uint32_t style;
    QPoint ink;    // a pixel the look draws in the foreground colour
    QPoint plain;  // one it leaves alone
  };
  const Case cases[] = {
      {0x0, QPoint(0, 70), QPoint(1, 70)},  {0x2, QPoint(1, 70), QPoint(2, 70)},
      {0x1, QPoint(3, 70), QPoint(2, 70)},  {0x8, QPoint(0, 70), QPoint(0, 0)},
      {0x4, QPoint(0, 70), QPoint(309, 70)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    controlkit::DControl* box = nullptr;
    const std::string record = "LOOK MAIN 3 0 196608 5 190 310 140 0 0 " + std::to_string(c.style) + " 0 1 0";
    ASSERT_EQ(make("KAPESOutlineBox", record.c_str(), "MAIN", &box), 0);
    auto* outline = dynamic_cast<IOutlineBox*>(box->window());
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->outlineStyle(), c.style);
    ASSERT_EQ(setText(*box, "FOREMIX", "255:0:0"), 0);
    const QImage drawn = box->window()->impl().widget->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(c.ink), QColor(255, 0, 0));
    EXPECT_NE(drawn.pixelColor(c.plain), QColor(255, 0, 0));
  }
}

// ---- the combination box's list, field exit and item state; drag and drop; the
// ---- multi-line edit's lines and edit operations; the list box's whole items

// A combination box with drag and drop, whole items and field exit in its
// record, and actions for its list being opened, drops and keys.
const char* kCityBoxRecord =
    "CITYBOX MAIN 20 600 393216 %&&% 10 330 150 24 0 0 0 0 1 1 1 0 1 0 %&&% 0 1 %&&% 0 0 9 0 0 0 0 0 1 1 2 "
    "%&Oslo;O&% %&Bergen;B&% 1 %&;&% 1 1 0 0 0 %&&% 3 DROPDOWN 0 OPENED -1 DROP 0 DROPPED -1 VKEYPRESS 0 KEYED -1";

TEST_F(Creators, TheCombinationBoxTellsOfItsListAndAnswersItemStateAndItsRecordsFlags) {
  controlkit::DControl* box = nullptr;
  ASSERT_EQ(make("KAPESComboBox", kCityBoxRecord, "MAIN", &box), 0);
  EXPECT_EQ(number(*box, "DRAGENABLE"), 1);
  EXPECT_EQ(number(*box, "DROPENABLE"), 1);
  EXPECT_EQ(number(*box, "FIELDEXIT"), 1);
  EXPECT_EQ(number(*box, "INTEGRALHT"), 1);

  // The creator selected the first item.
  struct { std::int32_t position, state, code; } states[] = {{1, 1, 0}, {2, 0, 0}, {3, -1, 39}, {0, -1, 39}};
  for (const auto& row : states) {
    ASSERT_EQ(setNumber(*box, "INDEX", row.position), row.position ? 0 : 39);
    std::int32_t state = -1;
    VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
    EXPECT_EQ(box->queryAttributeValue("ITEMSTATE", &type, &state), row.code) << row.position;
    EXPECT_EQ(state, row.state) << row.position;
  }

  // The further item operations: deselecting one item or all; the top item
  // of the open list, 0 refused; an item that is not there changes nothing.
  ASSERT_EQ(setNumber(*box, "DESELECT", 2), 0);
  EXPECT_EQ(number(*box, "FIRSTSEL"), 1);
  ASSERT_EQ(setNumber(*box, "DESELECT", 9), 0);
  ASSERT_EQ(setNumber(*box, "DESELECT", 0), 0);
  EXPECT_EQ(number(*box, "FIRSTSEL"), 0);
  EXPECT_EQ(setNumber(*box, "SETTOP", 0), 39);
  EXPECT_EQ(setNumber(*box, "SETTOP", 7), 0);
  // The entry line's limit, 0 for none; the search option off ignores case.
  EXPECT_EQ(number(*box, "TEXTLIMIT"), 0);
  ASSERT_EQ(setNumber(*box, "TEXTLIMIT", 4), 0);
  EXPECT_EQ(number(*box, "TEXTLIMIT"), 4);
  ASSERT_EQ(setNumber(*box, "SEARCHTYPE", 1), 0);
  for (std::int32_t option : {1, 0}) {
    ASSERT_EQ(setNumber(*box, "CASE", option), 0);
    ASSERT_EQ(setNumber(*box, "INDEX", 1), 0);
    ASSERT_EQ(setText(*box, "SEARCH", "bergen"), 0);
    EXPECT_EQ(number(*box, "INDEX"), option ? 0 : 2) << option;
  }

  // Opening the list, as the arrow or F4 does, routes DROPDOWN first.
  component.events.clear();
  static_cast<IComboBox*>(box->window())->showList();
  QApplication::processEvents();
  EXPECT_EQ(component.events, std::vector<std::string>{"EVENT CITYBOX DROPDOWN"});
}

TEST_F(Creators, FieldExitHandsTheFocusToTheNextFieldOrFieldExitingBox) {
  // Tab order: CITYBOX (field exit), OTHER (a box without field exit), LAST (one with it).
  controlkit::DControl* city = nullptr;
  ASSERT_EQ(make("KAPESComboBox", kCityBoxRecord, "MAIN", &city), 0);
  std::string other = kCityBoxRecord;
  other.replace(0, 15, "OTHER MAIN 21");
  other.replace(other.find("1 1 0 0 0 %&&%"), 14, "0 0 0 0 0 %&&%");
  controlkit::DControl* plain = nullptr;
  ASSERT_EQ(make("KAPESComboBox", other.c_str(), "MAIN", &plain), 0);
  std::string last = kCityBoxRecord;
  last.replace(0, 15, "LAST MAIN 22");
  controlkit::DControl* exiting = nullptr;
  ASSERT_EQ(make("KAPESComboBox", last.c_str(), "MAIN", &exiting), 0);
  QWidget* top = frame->window()->impl().widget->window();
  top->show();
  QApplication::setActiveWindow(top);
  QWidget* first = city->window()->impl().widget;
  first->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(first->hasFocus());

  struct { int key; controlkit::DControl* focused; } keys[] = {{Qt::Key_Tab, exiting}, {Qt::Key_Return, city}};
  for (const auto& k : keys) {
    component.events.clear();
    QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    QApplication::processEvents();
    EXPECT_TRUE(k.focused->window()->impl().widget->hasFocus()) << k.key;
    EXPECT_FALSE(plain->window()->impl().widget->hasFocus()) << k.key;
    EXPECT_NE(std::find(component.events.begin(), component.events.end(),
                        std::string("EVENT ") + (k.key == Qt::Key_Tab ? "CITYBOX" : "LAST") + " VKEYPRESS"),
              component.events.end())
        << k.key;
  }
  // Switched off, Tab is the window's own again and Enter stays in the box.
  ASSERT_EQ(setNumber(*city, "FIELDEXIT", 0), 0);
  first->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(first, &enter);
  QApplication::processEvents();
  EXPECT_TRUE(first->hasFocus());
}

TEST_F(Creators, TextDraggedFromOnePartIsDroppedOnAnotherAsItsDrop) {
  // The list box and the edit of the records: drag from the list, drops on
  // the edit (its record has both); the list's record has neither.
  controlkit::DControl* cities = made("KAPESListBox");
  std::string notesRecord = kEntryRecords[1].record;
  notesRecord.replace(notesRecord.size() - 1, 1, "1 DROP 0 NOTEDROP -1");
  controlkit::DControl* notes = nullptr;
  ASSERT_EQ(make("KAPESMultiLineEdit", notesRecord.c_str(), "MAIN", &notes), 0);
  controlkit::DControl* box = nullptr;
  ASSERT_EQ(make("KAPESComboBox", kCityBoxRecord, "MAIN", &box), 0);
  ASSERT_TRUE(cities && notes);
  QWidget* list = cities->window()->impl().widget;
  QWidget* edit = notes->window()->impl().widget;
  std::string why;

  // Nothing to drag before drag support, and nothing selected after it.
  ASSERT_EQ(setText(*cities, "ADDITEMEND", "Oslo"), 0);
  ASSERT_EQ(setText(*cities, "ADDITEMEND", "Bergen"), 0);
  EXPECT_FALSE(ITextDragDrop::playDrag(list, edit, why));
  EXPECT_EQ(setNumber(*cities, "DRAGENABLE", 0), 39);
  ASSERT_EQ(setNumber(*cities, "DRAGENABLE", 1), 0);
  EXPECT_EQ(number(*cities, "DRAGENABLE"), 1);
  EXPECT_FALSE(ITextDragDrop::playDrag(list, edit, why));
  ASSERT_EQ(setNumber(*cities, "SELECTITEM", 2), 0);

  // The selected item goes; the edit fires its drop with the text, which
  // then becomes its whole text.
  ASSERT_EQ(setText(*notes, "TEXT", "kept"), 0);
  component.events.clear();
  ASSERT_TRUE(ITextDragDrop::playDrag(list, edit, why)) << why;
  EXPECT_EQ(component.events, std::vector<std::string>{"EVENT NOTES DROP"});
  EXPECT_EQ(component.dropped, std::vector<std::string>{"Bergen"});
  EXPECT_EQ(text(*notes, "TEXT"), "Bergen");

  // The list takes no drops; the box's drop becomes its entry line's text.
  EXPECT_FALSE(ITextDragDrop::playDrag(edit, list, why));
  EXPECT_NE(why.find("takes no drops"), std::string::npos) << why;
  // The selection's end is the position after its last character.
  ASSERT_EQ(setNumber(*notes, "SELSTART", 1), 0);
  ASSERT_EQ(setNumber(*notes, "SELEND", 3), 0);
  // The box keeps the first characters up to its limit; DROP has them all.
  ASSERT_EQ(setNumber(*box, "TEXTLIMIT", 1), 0);
  ASSERT_TRUE(ITextDragDrop::playDrag(edit, box->window()->impl().widget, why)) << why;
  EXPECT_EQ(component.dropped, (std::vector<std::string>{"Bergen", "Be"}));
  EXPECT_EQ(std::string(box->window()->text()), "B");
  // A drop-down list has no entry line: its record's drop support switches
  // nothing on, and a drop on it is refused.
  std::string listRecord = kCityBoxRecord;
  listRecord.replace(0, 15, "CITYLIST MAIN 21");
  listRecord.replace(listRecord.find(" 10 330 150 24 0 0 0 0 "), 23, " 10 330 150 24 0 0 3 0 ");
  controlkit::DControl* cityList = nullptr;
  ASSERT_EQ(make("KAPESComboBox", listRecord.c_str(), "MAIN", &cityList), 0);
  ASSERT_FALSE(qobject_cast<QComboBox*>(cityList->window()->impl().widget.data())->isEditable());
  EXPECT_EQ(number(*cityList, "DROPENABLE"), 0);
  ASSERT_EQ(setNumber(*cityList, "DROPENABLE", 1), 0);
  EXPECT_EQ(number(*cityList, "DROPENABLE"), 0);
  EXPECT_FALSE(ITextDragDrop::playDrag(edit, cityList->window()->impl().widget, why));
  EXPECT_EQ(component.dropped, (std::vector<std::string>{"Bergen", "Be"}));
  EXPECT_EQ(static_cast<ComboBoxDControl*>(cityList)->box().count(), 2u);

  // A drag of anything but text is not taken, file names neither.
  QMimeData picture;
  picture.setData("image/png", QByteArray("PNG"));
  QWidget* input = qobject_cast<QPlainTextEdit*>(edit)->viewport();
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &picture, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(input, &enter);
  EXPECT_FALSE(enter.isAccepted());
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile("/data/a.txt"), QUrl::fromLocalFile("/data/b.txt")});
  QDragEnterEvent offered(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(input, &offered);
  EXPECT_FALSE(offered.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(input, &drop);
  EXPECT_EQ(component.dropped.back(), "Be");
}

// The record with `from` replaced by `to`, which the record must hold.
std::string replacedIn(std::string record, const std::string& from, const std::string& to) {
  const std::size_t at = record.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) record.replace(at, from.size(), to);
  return record;
}

// Where the window system brings a drag over the control: the entry line
// of a combination box, the viewport of a multi-line edit.
QWidget* dropInputOf(QWidget* control) {
  if (auto* box = qobject_cast<QComboBox*>(control)) return box->lineEdit();
  if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) return edit->viewport();
  return control;
}

// A drag of the text from another window coming onto the control and let
// go there, its events as the window system hands them; true when the
// control took the drop.
bool dropTextOn(QWidget* control, const QString& text) {
  QWidget* input = dropInputOf(control);
  QMimeData data;
  data.setText(text);
  const QPoint at(input->width() / 2, input->height() / 2);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(input, &enter);
  if (!enter.isAccepted()) {
    QDragLeaveEvent leave;
    QApplication::sendEvent(input, &leave);
    return false;
  }
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(input, &move);
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(input, &drop);
  return drop.isAccepted();
}

// An entry field, a multi-line edit and an editable combination box whose
// records leave drops off take none, neither through the window system nor
// through the control's own support: no DROP, the text as it was. Switched
// on, the same drop fires DROP with the whole text and the part's rule
// puts it in: the whole text, cut to the part's limit.
TEST_F(Creators, AnEditPartTakesADropOnlyWithItsDropEnabled) {
  const std::string field =
      replacedIn(testing::kFieldRecord, " 1 CHANGE 0 NAMECHANGED -1", " 2 CHANGE 0 NAMECHANGED -1 DROP 0 FIELDDROP -1");
  std::string notes = replacedIn(kEntryRecords[1].record, " 0 0 0 0 0 1 1 0 40 ", " 0 0 0 0 0 1 0 0 2 ");
  notes.replace(notes.size() - 1, 1, "1 DROP 0 NOTEDROP -1");
  const std::string box = replacedIn(kCityBoxRecord, " 0 0 0 0 0 1 1 2 ", " 0 0 0 0 0 1 0 2 ");
  const struct {
    const char* type;
    std::string record;
    const char* name;
    bool setsLimit;  // else the record's limit is 2
  } cases[] = {
      {"KAPESEntryField", field, "Name", true},
      {"KAPESMultiLineEdit", notes, "NOTES", false},
      {"KAPESComboBox", box, "CITYBOX", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    controlkit::DControl* part = nullptr;
    ASSERT_EQ(make(c.type, c.record.c_str(), "MAIN", &part), 0);
    ASSERT_EQ(number(*part, "DROPENABLE"), 0);
    QWidget* control = part->window()->impl().widget;
    if (c.setsLimit) {
      ASSERT_EQ(setNumber(*part, "TEXTLIMIT", 2), 0);
    }
    ASSERT_EQ(setText(*part, "TEXT", "a"), 0);
    component.events.clear();
    component.dropped.clear();

    EXPECT_FALSE(control->acceptDrops());
    EXPECT_FALSE(dropInputOf(control)->acceptDrops());
    EXPECT_FALSE(dropTextOn(control, "XYZ"));
    EXPECT_EQ(text(*part, "TEXT"), "a");
    EXPECT_TRUE(component.events.empty());

    ASSERT_EQ(setNumber(*part, "DROPENABLE", 1), 0);
    EXPECT_TRUE(dropInputOf(control)->acceptDrops());
    EXPECT_TRUE(dropTextOn(control, "XYZ"));
    // The program hears of the drop before the text changes.
    ASSERT_FALSE(component.events.empty());
    EXPECT_EQ(component.events.front(), std::string("EVENT ") + c.name + " DROP");
    EXPECT_EQ(component.dropped, std::vector<std::string>{"XYZ"});
    EXPECT_EQ(text(*part, "TEXT"), "XY");
  }
}

// A multi-line edit whose drag is off starts no drag of its selected text
// when the user presses in the selection and moves the pointer; with drag
// on the same gesture drags the selection.
TEST_F(Creators, AMultiLineEditDragsItsSelectionOnlyWithItsDragEnabled) {
  const std::string record = replacedIn(kEntryRecords[1].record, " 0 0 0 0 0 1 1 0 40 ", " 0 0 0 0 0 0 1 0 40 ");
  controlkit::DControl* notes = nullptr;
  ASSERT_EQ(make("KAPESMultiLineEdit", record.c_str(), "MAIN", &notes), 0);
  ASSERT_EQ(number(*notes, "DRAGENABLE"), 0);
  auto* edit = qobject_cast<QPlainTextEdit*>(notes->window()->impl().widget.data());
  ASSERT_TRUE(edit);
  QWidget* viewport = edit->viewport();
  ASSERT_EQ(setText(*notes, "TEXT", "hello world"), 0);

  // The drags the gesture started, each with the text it carries.
  auto dragsOfAPressInTheSelection = [&] {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QDrag* old : edit->findChildren<QDrag*>()) delete old;
    EXPECT_EQ(setNumber(*notes, "SELSTART", 1), 0);
    EXPECT_EQ(setNumber(*notes, "SELEND", 6), 0);
    EXPECT_EQ(edit->textCursor().selectedText(), "hello");
    QTextCursor inside(edit->document());
    inside.setPosition(2);
    const QPoint at = edit->cursorRect(inside).center();
    auto send = [&](QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons held) {
      QMouseEvent e(type, point, viewport->mapToGlobal(point), button, held, Qt::NoModifier);
      QApplication::sendEvent(viewport, &e);
    };
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
      send(QEvent::MouseMove, at + QPoint(4 * step, 4 * step), Qt::NoButton, Qt::LeftButton);
    std::vector<std::string> drags;
    for (QDrag* drag : edit->findChildren<QDrag*>())
      drags.push_back(drag->mimeData() ? drag->mimeData()->text().toStdString() : std::string());
    send(QEvent::MouseButtonRelease, at + QPoint(16, 16), Qt::LeftButton, Qt::NoButton);
    return drags;
  };

  EXPECT_EQ(dragsOfAPressInTheSelection(), std::vector<std::string>{});
  EXPECT_EQ(text(*notes, "TEXT"), "hello world");
  ASSERT_EQ(setNumber(*notes, "DRAGENABLE", 1), 0);
  EXPECT_EQ(dragsOfAPressInTheSelection(), std::vector<std::string>{"hello"});
  EXPECT_EQ(text(*notes, "TEXT"), "hello world");
}

TEST_F(Creators, TheMultiLineEditPutsLinesMovesItsCursorAndEdits) {
  controlkit::DControl* notes = made("KAPESMultiLineEdit");
  ASSERT_TRUE(notes);
  ASSERT_EQ(setText(*notes, "TEXT", "one\r\ntwo\r\nthree"), 0);
  // Each step and the text after it; the record's limit is 40.
  struct Step {
    const char* attribute;
    std::int32_t number;  // for a number attribute; -1 for a text
    const char* value;
    const char* text;
  } steps[] = {
      {"LINENUMBER", 2, "", "one\r\ntwo\r\nthree"},
      {"PUTLINE", -1, "TWO", "one\r\nTWO\r\nthree"},
      {"LINENUMBER", 9, "", "one\r\nTWO\r\nthree"},
      {"PUTLINE", -1, "four", "one\r\nTWO\r\nthree\r\nfour"},
      {"ADDTEXT", -1, "0:", "0:one\r\nTWO\r\nthree\r\nfour"},
      {"ADDTEXT", -1, "0123456789012345678901234567890123456789", "0123456789012345678901234567890123456789"},
      {"TEXT", -1, "alpha beta", "alpha beta"},
      // Nothing selected: cut, copy and delete do nothing.
      {"CUT", 1, "", "alpha beta"},
      {"DELETE", 1, "", "alpha beta"},
      {"SELSTART", 1, "", "alpha beta"},
      {"SELEND", 7, "", "alpha beta"},
      {"COPY", 1, "", "alpha beta"},
      {"CUT", 0, "", "alpha beta"},
      {"CUT", 1, "", "beta"},
      {"CURSORPOS", 4, "", "beta"},
      {"PASTE", 1, "", "betaalpha "},
      {"PASTE", 0, "", "betaalpha "},
      {"UNDO", 1, "", "beta"},
      {"SELSTART", 1, "", "beta"},
      {"SELEND", 3, "", "beta"},
      {"DELETE", 1, "", "ta"},
  };
  for (const Step& st : steps) {
    const std::int32_t code = st.number < 0 ? setText(*notes, st.attribute, st.value)
                                           : setNumber(*notes, st.attribute, st.number);
    ASSERT_EQ(code, 0) << st.attribute << " " << st.number << " " << st.value;
    EXPECT_EQ(text(*notes, "TEXT"), st.text) << st.attribute << " " << st.number << " " << st.value;
  }
  EXPECT_EQ(number(*notes, "TEXTLENGTH"), 2);
  EXPECT_EQ(number(*notes, "TEXTLIMIT"), 40);
  // Undo only when there is something to take back; the values the rules refuse.
  EXPECT_EQ(number(*notes, "UNDOABLE"), 1);
  ASSERT_EQ(setText(*notes, "TEXT", "fresh"), 0);
  EXPECT_EQ(number(*notes, "UNDOABLE"), 0);
  ASSERT_EQ(setNumber(*notes, "UNDO", 1), 0);
  EXPECT_EQ(text(*notes, "TEXT"), "fresh");
  EXPECT_EQ(setNumber(*notes, "UNDO", 0), 39);
  EXPECT_EQ(setNumber(*notes, "CUT", 2), 39);

  // Lines from 1: the cursor's line, a line past the last puts the cursor at the end.
  ASSERT_EQ(setText(*notes, "TEXT", "a\r\nbb\r\nccc"), 0);
  struct { std::int32_t line, cursorLine, cursorPos; } lines[] = {{2, 2, 2}, {3, 3, 5}, {7, 3, 8}, {0, 3, 8}, {1, 1, 0}};
  for (const auto& row : lines) {
    ASSERT_EQ(setNumber(*notes, "CURSORLINE", row.line), 0) << row.line;
    EXPECT_EQ(number(*notes, "CURSORLINE"), row.cursorLine) << row.line;
    EXPECT_EQ(number(*notes, "CURSORPOS"), row.cursorPos) << row.line;
  }
  EXPECT_EQ(number(*notes, "TOPLINE"), 1);
  ASSERT_EQ(setNumber(*notes, "SELSTART", 3), 0);
  ASSERT_EQ(setNumber(*notes, "SELEND", 5), 0);
  EXPECT_EQ(text(*notes, "SELTEXT"), "bb");
}

TEST_F(Creators, TheListBoxKeepsWholeItemsUnlessItsStyleSaysOtherwise) {
  controlkit::DControl* cities = made("KAPESListBox");
  ASSERT_TRUE(cities);
  auto& list = static_cast<IListBox&>(*cities->window());
  auto whole = [&] { return list.itemAreaHeight() % list.itemHeight() == 0; };
  // The record's style word lacks the no-integral-height style.
  EXPECT_EQ(number(*cities, "SIZETOFIT"), 1);
  EXPECT_TRUE(whole()) << list.itemAreaHeight() << " " << list.itemHeight();
  for (std::int32_t size : {14, 11, 9}) {
    ASSERT_EQ(setNumber(*cities, "FONTSIZE", size), 0);
    EXPECT_TRUE(whole()) << size << ": " << list.itemAreaHeight() << " " << list.itemHeight();
  }
  // Switched off, a new height stays as it is set.
  ASSERT_EQ(setNumber(*cities, "SIZETOFIT", 0), 0);
  ASSERT_EQ(setNumber(*cities, "HEIGHT", 97, controlkit::VUV_LONG), 0);
  EXPECT_EQ(number(*cities, "HEIGHT", controlkit::VUV_LONG), 97);

  // With the no-integral-height style (0x100 of the window style word) the list does not fit.
  std::string record = kEntryRecords[0].record;
  record.replace(0, 13, "TOWNS MAIN 23");
  record.replace(record.find(" 0 0 0 0 1 1 1 "), 15, " 0 0 256 0 1 1 1 ");
  controlkit::DControl* towns = nullptr;
  ASSERT_EQ(make("KAPESListBox", record.c_str(), "MAIN", &towns), 0);
  EXPECT_EQ(number(*towns, "SIZETOFIT"), 0);
  EXPECT_EQ(number(*towns, "HEIGHT", controlkit::VUV_LONG), 100);
}

TEST_F(Creators, TheSpinButtonTakesItsFieldStylesAndOldRecordsHaveThemMoved) {
  // The second style word: read-only 0x10000, centred 0x20000, right 0x40000;
  // below major 3 they stand 12 bits lower (centred only for kind 1).
  struct Row {
    const char* record;
    std::int32_t readOnly, alignment;
  } rows[] = {
      {"S1 MAIN 30 0 131072 440 160 80 24 0 0 0 12288 1 1 0 128 %&&% 0 1 %&&% 0 0 9 0 0 0 0 0 0 1 0", 1, 2},
      {"S2 MAIN 31 0 131072 440 200 80 24 0 0 0 24576 1 1 0 128 %&&% 0 1 %&&% 0 0 9 0 0 0 0 0 0 2 0", 0, 3},
      {"S3 MAIN 32 0 196608 %&&% 440 240 80 24 0 0 0 135168 1 1 0 255 1 0 %&&% 0 1 %&&% 0 0 9 0 0 0 0 0 0 1 0",
       0, 2},
      {"S4 MAIN 33 0 131072 440 280 80 24 0 0 0 0 1 1 0 128 %&&% 0 1 %&&% 0 0 9 0 0 0 0 0 0 1 0", 0, 1},
  };
  for (const Row& row : rows) {
    controlkit::DControl* spin = nullptr;
    ASSERT_EQ(make("KAPESSpinButton", row.record, "MAIN", &spin), 0) << row.record;
    EXPECT_EQ(number(*spin, "READONLY"), row.readOnly) << row.record;
    EXPECT_EQ(number(*spin, "ALIGNMENT"), row.alignment) << row.record;
  }
  // The numeric spin button takes both settings later too; 4 is refused.
  controlkit::DControl* copies = made("KAPESSpinButton");
  ASSERT_EQ(setNumber(*copies, "READONLY", 1), 0);
  ASSERT_EQ(setNumber(*copies, "ALIGNMENT", 3), 0);
  EXPECT_EQ(number(*copies, "READONLY"), 1);
  EXPECT_EQ(number(*copies, "ALIGNMENT"), 3);
  EXPECT_EQ(setNumber(*copies, "ALIGNMENT", 4), 39);
}

TEST_F(Creators, TheListBoxsPopUpNamesTheItemUnderThePointer) {
  controlkit::DControl* cities = made("KAPESListBox");
  ASSERT_TRUE(cities);
  for (const char* city : {"Oslo", "Bergen", "Bodo"}) ASSERT_EQ(setText(*cities, "ADDITEMEND", city), 0);
  auto* list = qobject_cast<QListWidget*>(cities->window()->impl().widget.data());
  ASSERT_TRUE(list);
  frame->window()->impl().widget->window()->show();
  QApplication::processEvents();
  auto rightClick = [&](const QPoint& at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent click(type, QPointF(at), list->viewport()->mapToGlobal(QPointF(at)), Qt::RightButton,
                        type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(list->viewport(), &click);
    }
  };
  // Each value answers only when asked with its own type: INDEX and
  // COLNUMBER unsigned, the pointer signed and relative to the list box.
  std::vector<std::string> seen;
  component.whileRouted = [&](controlkit::DEvent& event) {
    if (std::string(event.queryEventName()) != "POPUP") return;
    std::uint32_t index = 99, column = 99;
    std::int32_t x = -1, y = -1, signedIndex = 0, unknown = 0;
    const bool answered = event.queryAttributeValue("INDEX", controlkit::VUV_ULONG, &index) &&
                          event.queryAttributeValue("COLNUMBER", controlkit::VUV_ULONG, &column) &&
                          event.queryAttributeValue("MOUSEX", controlkit::VUV_LONG, &x) &&
                          event.queryAttributeValue("MOUSEY", controlkit::VUV_LONG, &y);
    const bool wrongType = event.queryAttributeValue("INDEX", controlkit::VUV_LONG, &signedIndex) ||
                           event.queryAttributeValue("MOUSEX", controlkit::VUV_ULONG, &x);
    const bool unknownName = event.queryAttributeValue("NOSUCH", event.queryAttributeType("NOSUCH"), &unknown);
    seen.push_back(std::to_string(answered) + std::to_string(wrongType) + std::to_string(unknownName) + " " +
                   std::to_string(index) + " " + std::to_string(column) + " " + std::to_string(x) + "," +
                   std::to_string(y));
  };
  component.events.clear();
  const QPoint onBergen = list->visualItemRect(list->item(1)).center();
  const QPoint belowItems(5, list->viewport()->height() - 2);
  rightClick(onBergen);
  rightClick(belowItems);
  component.whileRouted = nullptr;
  EXPECT_EQ(std::count(component.events.begin(), component.events.end(), "EVENT CITIES POPUP"), 2);
  auto expected = [&](unsigned index, const QPoint& at) {
    const QPoint inList = list->viewport()->mapTo(list, at);
    return "100 " + std::to_string(index) + " 0 " + std::to_string(inList.x()) + "," + std::to_string(inList.y());
  };
  EXPECT_EQ(seen, (std::vector<std::string>{expected(2, onBergen), expected(0, belowItems)}));
}

// The static text's window styles: its place across and up and down, word
// wrap, frame, mnemonic mark and ellipsis from the first word; a record before major version 3
// kept its centred and right placement in the extended word. The text
// names its value's attribute.
TEST_F(Creators, TheStaticTextTakesItsPlacementAndDrawingFromItsStyles) {
  const std::string older = "T2 MAIN 40 600 131072 10 30 200 20 0 0 1 %S4% 1 1 0 1 0 %&&% 0 %&Two&% 1 %&&% 0 0 9 0 0 0 0 0 "
                            "0 0 1 0 0 0 %&&% 0 %&&% %&&% %&.&% %&,&% %&&% 0";
  const std::string newer = "T6 MAIN 41 600 393216 %&&% 10 30 200 20 0 0 %S3% %S4% 1 1 1 0 1 0 %&&% 0 %&Six&% 1 %&&% 0 "
                            "0 9 0 0 0 0 0 0 0 1 0 0 0 %&&% 0 %&&% %&&% %&.&% %&,&% %&&% 0";
  const struct {
    const std::string* record;
    std::uint32_t first, extended;
    Qt::Alignment alignment;
    bool wrap, framed, mnemonic = false, ellipsis = false;
  } cases[] = {
      {&older, 1, 0x400, Qt::AlignHCenter | Qt::AlignTop, false, false},
      {&older, 1, 0x100000, Qt::AlignRight | Qt::AlignTop, false, false},
      {&newer, 1, 0x400, Qt::AlignLeft | Qt::AlignTop, false, false},
      {&newer, 0x21, 0, Qt::AlignLeft | Qt::AlignVCenter, false, false},
      {&newer, 0x2 | 0x40 | 0x100 | 0x800, 0, Qt::AlignHCenter | Qt::AlignBottom, true, true},
      {&newer, 0x1000 | 0x2000, 0, Qt::AlignLeft | Qt::AlignTop, false, false, true, true},
  };
  for (const auto& c : cases) {
    std::string record = *c.record;
    auto put = [&](const char* slot, std::uint32_t value) {
      const auto at = record.find(slot);
      if (at != std::string::npos) record.replace(at, std::string(slot).size(), std::to_string(value));
    };
    put("%S3%", c.first);
    put("%S4%", c.extended);
    SCOPED_TRACE(record);
    controlkit::DControl* part = nullptr;
    ASSERT_EQ(make("KAPESStaticText", record.c_str(), "MAIN", &part), 0);
    auto* label = qobject_cast<QLabel*>(part->window()->impl().widget.data());
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->text().isEmpty());
    EXPECT_EQ(label->alignment(), c.alignment);
    EXPECT_EQ(label->wordWrap(), c.wrap);
    EXPECT_EQ(label->frameShape() != QFrame::NoFrame, c.framed);
    auto* window = static_cast<IStaticText*>(part->window());
    EXPECT_EQ(window->hasMnemonic(), c.mnemonic);
    EXPECT_EQ(window->hasEllipsis(), c.ellipsis);
    // The attribute that carries the text's value, as its record names it.
    EXPECT_EQ(text(*part, "IOFIELD"), "LABEL");
    component.parts.erase(part->partName());
  }
}

// Tab reaches a button only with its tab-stop style; a check box of three
// states goes on to half-checked; a radio button with the group style
// starts a group of its own, so selecting it leaves the earlier group's
// selection alone.
TEST_F(Creators, TheButtonsTakeTheirTabStopThreeStatesAndGroupStyles) {
  auto record = [](const char* name, int id, std::uint32_t style, const char* label) {
    return std::string(name) + " MAIN " + std::to_string(id) + " 600 393216 %&&% 10 " + std::to_string(40 + id * 25) +
           " 120 20 0 0 " + std::to_string(style) + " 0 1 1 1 0 1 0 %&&% 0 %&" + label +
           "&% 1 %&&% 0 0 9 0 0 0 0 0 0 0 0";
  };
  const struct {
    const char* type;
    std::uint32_t style;
    bool tabStop, threeStates;
  } cases[] = {
      {"KAPESCheckBox", 0x20004, true, true},
      {"KAPESCheckBox", 0, false, false},
      {"KAPESRadioButton", 0x20000, true, false},
      {"KAPESRadioButton", 0, false, false},
  };
  int id = 50;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.style));
    controlkit::DControl* part = nullptr;
    const std::string r = record(("B" + std::to_string(id)).c_str(), id, c.style, "Choice");
    ++id;
    ASSERT_EQ(make(c.type, r.c_str(), "MAIN", &part), 0);
    EXPECT_EQ(static_cast<IControl*>(part->window())->isTabStop(), c.tabStop);
    if (auto* box = qobject_cast<QCheckBox*>(part->window()->impl().widget.data())) {
      EXPECT_EQ(box->isTristate(), c.threeStates);
    }
    component.parts.erase(part->partName());
    destroyDynamicControl(part);
    parts.back()->object.dcontrol = nullptr;
  }
  controlkit::DControl* button = nullptr;
  const std::string plain =
      "Go MAIN 60 600 393216 %&&% 10 300 80 24 0 0 0 0 1 1 1 0 1 0 %&&% 1 %&Go&% 1 %&&% 0 0 9 0 0 0 0 0 0 0 0 0";
  ASSERT_EQ(make("KAPESPushButton", plain.c_str(), "MAIN", &button), 0);
  EXPECT_FALSE(static_cast<IControl*>(button->window())->isTabStop());

  controlkit::DControl* first = nullptr;
  controlkit::DControl* second = nullptr;
  controlkit::DControl* third = nullptr;
  ASSERT_EQ(make("KAPESRadioButton", record("Red", 70, 0x20000, "Red").c_str(), "MAIN", &first), 0);
  ASSERT_EQ(make("KAPESRadioButton", record("Big", 71, 0x30000, "Big").c_str(), "MAIN", &second), 0);
  ASSERT_EQ(make("KAPESRadioButton", record("Small", 72, 0x20000, "Small").c_str(), "MAIN", &third), 0);
  auto* red = static_cast<IRadioButton*>(first->window());
  auto* big = static_cast<IRadioButton*>(second->window());
  auto* small = static_cast<IRadioButton*>(third->window());
  EXPECT_NE(red->group(), big->group());
  EXPECT_EQ(big->group(), small->group());
  red->click();
  big->click();
  EXPECT_TRUE(red->isSelected());
  EXPECT_TRUE(big->isSelected());
  small->click();
  EXPECT_TRUE(red->isSelected());
  EXPECT_FALSE(big->isSelected());
  EXPECT_EQ(number(*third, "SELINDEX"), 2);
}

// The slider writes each tick text of its record under its tick; an entry
// without a text writes nothing, and a text set later is written too.
TEST_F(Creators, TheSliderWritesItsTickTextsUnderTheirTicks) {
  controlkit::DControl* slider = nullptr;
  ASSERT_EQ(make("KAPESSlider",
                 "SL1 MAIN 17 0 196608 %&&% 0 100 200 40 0 0 0 0 1 1 1 0 1 0 %&&% 0 1 %&&% 0 0 9 0 0 0 0 0 -10 10 11 "
                 "5 3 0 5 10 %&Low&% %&Mid point&% %&&% 0",
                 "MAIN", &slider),
            0);
  auto* window = static_cast<ISlider*>(slider->window());
  EXPECT_EQ(window->tickText(0).str(), "Low");
  EXPECT_EQ(window->tickText(5).str(), "Mid point");
  EXPECT_EQ(window->tickText(10).str(), "");
  ASSERT_EQ(setNumber(*slider, "TICKNUMBER", 11), 0);
  ASSERT_EQ(setText(*slider, "TICKLABELS", "High"), 0);
  std::vector<std::string> shown;
  for (const IDrawnElement& e : IDrawnElements::of(window->impl().widget.data())) shown.push_back(e.text.str());
  EXPECT_EQ(shown, (std::vector<std::string>{"Low", "Mid point", "High"}));
}

}  // namespace
}  // namespace partrun
