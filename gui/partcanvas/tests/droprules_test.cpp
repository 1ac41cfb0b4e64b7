// The drop rules: every kind of dragged item against a glass of each kind
// (the frame window, its menu bar, the client canvas, a push button on it,
// a subfile), with the indicator, the reason and its help panel, and the
// part that would become the parent.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <unistd.h>

#include <optional>

#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/editormessages.h"
#include "gui/partcanvas/glass/dropsupport.h"
#include "gui/partcanvas/tests/editorfixture.h"

using canvastest::EditorFixture;

namespace {

constexpr DropIndicator kOk = DropIndicator::kOk;
constexpr DropIndicator kNever = DropIndicator::kNever;
constexpr DropIndicator kNotHere = DropIndicator::kNotHere;

IDMItem palette(const std::string& classes) { return IDMItem(classes, {rendering::kCreatePart}); }
IDMItem browser(const std::string& paths) { return IDMItem(paths, {rendering::kBrowserItem}); }
IDMItem userPart() { return IDMItem("MYPART", {rendering::kCreateUserPart}); }
IDMItem userWindow() { return IDMItem("MYWIN", {rendering::kCreateUserPart, rendering::kTopLevelPart}); }
IDMItem transfer(IDMItem::Operation op = IDMItem::kOpDefault) {
  return IDMItem("OKButton", {rendering::kTransferPart}, op);
}
IDMItem fromAnotherProcess() {
  IDMItem item = transfer();
  item.setSourceProcess(static_cast<long>(::getpid()) + 1);
  return item;
}

struct Case {
  const char* what;
  IDMItem item;
  const char* glass;
  bool dragging;  // OKButton selected and being dragged in this editor
  bool rightButton;
  DropIndicator indicator;
  int reason;
  const char* proposedParent;
};

}  // namespace

TEST(DropRules, EverySourceKindOnEveryKindOfGlass) {
  EditorFixture f("RULES.ODF", "Rules");
  const Case cases[] = {
      // Parts from the palette.
      {"button on the frame", palette("KAPESPushButton"), "Rules", false, false, kNever, 10, "Rules"},
      {"button on the canvas", palette("KAPESPushButton"), "Client", false, false, kOk, 1, "Client"},
      {"button on a button", palette("KAPESPushButton"), "OKButton", false, false, kOk, 2, "Client"},
      {"button on a subfile", palette("KAPESPushButton"), "Orders", false, false, kOk, 2, "Client"},
      {"button on the menu bar", palette("KAPESPushButton"), "Menus", false, false, kNever, 9, "Menus"},
      {"entry field on a subfile", palette("KAPESEntryField"), "Orders", false, false, kOk, 1, "Orders"},
      {"menu item on the menu bar", palette("KAPESMenuItem"), "Menus", false, false, kOk, 1, "Menus"},
      {"a second canvas on the frame", palette("KAPESCanvas"), "Rules", false, false, kNever, 10, "Rules"},
      {"every class must pass", palette("KAPESPushButton KAPESMenuItem"), "Client", false, false, kNotHere, 9,
       "Client"},
      {"three buttons", palette("3 KAPESPushButton"), "Client", false, false, kOk, 1, "Client"},
      {"browser item", browser("lib.parts.KAPESPushButton"), "Client", false, false, kOk, 1, "Client"},
      {"browser word without two dots", browser("KAPESPushButton"), "Client", false, false, kNotHere, 9, "Client"},
      // User-defined parts.
      {"user part on the canvas", userPart(), "Client", false, false, kOk, 14, "Client"},
      {"user part on a button", userPart(), "OKButton", false, false, kOk, 14, "Client"},
      {"user window", userWindow(), "Client", false, false, kNever, 15, "Client"},
      // Parts dragged out of a design editor.
      {"transfer without a drag here", transfer(), "Client", false, false, kNever, 12, "Client"},
      {"transfer from another process", fromAnotherProcess(), "Client", true, false, kNever, 12, "Client"},
      {"transfer onto the canvas", transfer(), "Client", true, false, kOk, 1, "Client"},
      {"transfer onto itself goes to the parent", transfer(), "OKButton", true, false, kOk, 2, "Client"},
      {"transfer onto a subfile goes to the parent", transfer(), "Orders", true, false, kOk, 2, "Client"},
      {"transfer passing through", transfer(IDMItem::kOpPassThrough), "Client", true, false, kOk, 1, "Client"},
      {"transfer with an unknown operation", transfer(IDMItem::kOpOther), "Client", true, false, kNotHere, 13,
       "Client"},
      {"transfer onto the frame", transfer(), "Rules", true, false, kNever, 10, "Rules"},
      // Anything else, and the second button on the window.
      {"no rendering of ours", IDMItem("file.txt", {"DRT_TEXT"}), "OKButton", false, false, kNotHere, 5,
       "OKButton"},
      {"second button on the window", palette("KAPESPushButton"), "Rules", false, true, kNever, 16, "Rules"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IDesedit& editor = f.editor();
    editor.deselectAll();
    IDesedit::setDEDragSource(nullptr);
    if (c.dragging) {
      editor.selectGlass(f.glass("OKButton"), 1);
      editor.setcursoredGlass(f.glass("OKButton"), 0);
      IDesedit::setDEDragSource(&editor);
    }
    IGlass* glass = f.glass(c.glass);
    ASSERT_NE(glass, nullptr);
    GlassDropSupport& rules = *glass->dropSupport();
    const DropDecision d = rules.enterCheck(c.item, glass->rectInDesign().center(), c.rightButton);
    EXPECT_EQ(d.indicator, c.indicator);
    EXPECT_EQ(d.reason, c.reason);
    EXPECT_EQ(rules.reason(), c.reason);
    EXPECT_EQ(rules.helpForReason(), 4238u + static_cast<unsigned>(c.reason));
    ASSERT_NE(d.proposedParent, nullptr);
    EXPECT_STREQ(d.proposedParent->_get_s_Name(f.ev()), c.proposedParent);
    // The editor's drop-to-parent flag follows a decision for the parent.
    EXPECT_EQ(editor.dropToParent() != 0, d.toParent);
    rules.leave();
    EXPECT_EQ(rules.proposedParent(), nullptr);
  }
  IDesedit::setDEDragSource(nullptr);
}

// While a drag is over the design, a frame is drawn around the part that
// would take the drop: one unit inside it, 4 narrower and 3 lower; it stays
// while that part stays, moves with it, and goes when the drag leaves.
TEST(DropRules, TheProposedParentIsFramedWhileTheDragIsOverIt) {
  EditorFixture f("RULES.ODF", "Rules");
  IDesedit::setDEDragSource(nullptr);
  const IDMItem button = palette("KAPESPushButton");
  auto over = [&](const char* name) {
    IGlass* glass = f.glass(name);
    glass->dropSupport()->enterCheck(button, glass->rectInDesign().center(), false);
    return GlassDropSupport::emphasisWindow();
  };
  struct Case {
    const char* over;
    const char* framed;
    bool kept;  // the proposed parent did not change: nothing redrawn
  } cases[] = {{"OKButton", "Client", false}, {"Client", "Client", true}, {"Menus", "Menus", false}};
  QPointer<QWidget> last;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.over);
    QWidget* frame = over(c.over);
    ASSERT_NE(frame, nullptr);
    QWidget* window = f.glass(c.framed)->window();
    EXPECT_EQ(frame->parentWidget(), window);
    EXPECT_TRUE(frame->testAttribute(Qt::WA_TransparentForMouseEvents)) << "drops reach the parts below";
    EXPECT_EQ(frame == last, c.kept);
    last = frame;
  }
  f.glass("Menus")->dropSupport()->leave();
  EXPECT_EQ(GlassDropSupport::emphasisWindow(), nullptr);
}

TEST(DropRules, BrowserItemsNameTheirClassesAfterTheSecondDot) {
  EXPECT_EQ(GlassDropSupport::browserClassNames("a.b.KAPESPushButton x.y.KAPESEntryField"),
            "KAPESPushButton KAPESEntryField");
  EXPECT_EQ(GlassDropSupport::browserClassNames("a.KAPESPushButton a.b.c.d"), "c.d");
  EXPECT_EQ(GlassDropSupport::browserClassNames(""), "");
}

TEST(DropRules, ADropIsCarriedOutOnlyWhenTheRulesTakeIt) {
  EditorFixture f("RULES.ODF", "Rules");
  IDesedit& editor = f.editor();
  const std::size_t before = f.childCount("Client");
  // On the button: made in the canvas, at the drop point.
  const QPoint at = f.centre("OKButton");
  EXPECT_TRUE(editor.drop(palette("KAPESEntryField"), at).accepted());
  QApplication::processEvents();  // the drop is carried out by its posted message
  ASSERT_EQ(f.childCount("Client"), before + 1);
  IGlass* made = f.glass("Client")->children().back();
  EXPECT_EQ(made->rectInDesign().topLeft(), at);
  EXPECT_TRUE(made->isSelected());
  EXPECT_EQ(editor.cursoredGlass(), made);
  // A refused drop makes nothing.
  EXPECT_FALSE(editor.drop(palette("KAPESMenuItem"), f.centre("Client")).accepted());
  EXPECT_EQ(f.childCount("Client"), before + 1);
  // An entry field in a subfile becomes a subfile entry field.
  EXPECT_TRUE(editor.drop(palette("KAPESEntryField"), f.centre("Orders")).accepted());
  QApplication::processEvents();  // the drop is carried out by its posted message
  ASSERT_EQ(f.childCount("Orders"), 1u);
  EXPECT_STREQ(f.glass("Orders")->children().front()->part()->get_s_ClassName(f.ev()), "KAPESSubfileEntryField");
}

// A project browser's item asks the main window at once to merge the
// windows it names into the part dropped on (the button's parent, as it
// holds no windows); nothing is made in the editor. Without a main window
// to take the request the drop is refused.
struct MergeAsked {
  PWindow* target = nullptr;
  std::string design, windows;
  int times = 0;
};
MergeAsked mergeAsked;
bool keepMergeRequest(IDesedit&, PWindow* target, const std::string& design, const std::string& windows) {
  mergeAsked = {target, design, windows, mergeAsked.times + 1};
  return true;
}

TEST(DropRules, ABrowserItemIsAMergeRequestToTheMainWindow) {
  EditorFixture f("RULES.ODF", "Rules");
  IDesedit& editor = f.editor();
  const std::size_t before = f.childCount("Client");
  IDMItem item("a.b.KAPESPushButton", {rendering::kBrowserItem});
  item.setSourceName("/projects/OTHER.ODF");
  EXPECT_FALSE(editor.drop(item, f.centre("OKButton")).accepted());
  mergeAsked = {};
  setMergeRequestReceiver(&keepMergeRequest);
  EXPECT_TRUE(editor.drop(item, f.centre("OKButton")).accepted());
  EXPECT_EQ(mergeAsked.times, 1);
  QApplication::processEvents();
  setMergeRequestReceiver(nullptr);
  EXPECT_EQ(mergeAsked.times, 1);
  EXPECT_EQ(mergeAsked.target, f.glass("Client")->part());
  EXPECT_EQ(mergeAsked.design, "/projects/OTHER.ODF");
  EXPECT_EQ(mergeAsked.windows, "a.b.KAPESPushButton");
  EXPECT_EQ(f.childCount("Client"), before);
}

TEST(DropRules, AnAcceptedDropIsCarriedOutAfterItsEventByTheEditorsMessage) {
  {
    EditorFixture f("RULES.ODF", "Rules");
    const std::size_t before = f.childCount("Client");
    EXPECT_TRUE(f.editor().drop(palette("KAPESEntryField"), f.centre("Client")).accepted());
    // Nothing yet: the drop's own event returns first.
    EXPECT_EQ(f.childCount("Client"), before);
    QApplication::processEvents();
    EXPECT_EQ(f.childCount("Client"), before + 1);
    // The message alone carries out nothing more.
    EXPECT_TRUE(f.editor().handleMessage(editcmd::kMsgDropAccepted));
    EXPECT_EQ(f.childCount("Client"), before + 1);
    // An editor that goes before its message arrives leaves the drop undone.
    EXPECT_TRUE(f.editor().drop(palette("KAPESEntryField"), f.centre("Client")).accepted());
  }
  QApplication::processEvents();
  EditorFixture next("RULES.ODF", "Rules");
  EXPECT_TRUE(next.editor().handleMessage(editcmd::kMsgDropAccepted));
  EXPECT_EQ(next.childCount("Client"), 2u);
}

TEST(DragItems, TheTextADragCarriesGivesTheItemBackAndNothingElse) {
  IDMItem item("3 KAPESPushButton", {rendering::kCreatePart, rendering::kFakePdType}, IDMItem::kOpCopy);
  item.setSourceProcess(7071);
  const std::optional<IDMItem> back = IDMItem::fromText(item.toText());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name(), "3 KAPESPushButton");
  EXPECT_EQ(back->renderings(), item.renderings());
  EXPECT_EQ(back->operation(), IDMItem::kOpCopy);
  EXPECT_EQ(back->sourceProcess(), 7071);
  EXPECT_FALSE(back->fromThisProcess());
  for (const std::string& bad :
       {std::string(""), std::string("name=x\n"), std::string("process=1\noperation=0\nrenderings=a\n"),
        std::string("process=x\noperation=0\nrenderings=a\nname=b\n"),
        std::string("process=1\noperation=77\nrenderings=a\nname=b\n"),
        "process=1\noperation=0\nrenderings=a\nname=" + std::string(70000, 'n') + "\n"}) {
    SCOPED_TRACE(bad.substr(0, 30));
    EXPECT_FALSE(IDMItem::fromText(bad));
  }
}
