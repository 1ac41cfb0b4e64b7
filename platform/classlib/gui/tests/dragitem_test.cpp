// A drag item as the text a drag carries: its two names, renderings,
// operation and process come back as they went, from the four-line form
// and from the form with a source name of its own. Help for a refused drop
// during a drag: the help key pressed while a drag is over a target
// reaches the help that target offers for its refusal, never the window
// under the pointer; other keys pass on; the drag then ends as letting go
// does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QWidget>

#include "platform/classlib/gui/ground/guiground.h"
#include "platform/classlib/gui/idragitem.h"
#include "platform/classlib/gui/itextdrag.h"

namespace {

TEST(DragItemText, BothNamesComeBackAndAFourLineItemNamesItsSourceByItsName) {
  IDMItem browser("MAIN.FrameWindow HELP.FrameWindow", {"V4R2_BrowserItem"}, IDMItem::kOpCopy);
  browser.setSourceName("/home/me/other project/OTHER.ODF");
  browser.setSourceProcess(4711);
  const std::optional<IDMItem> back = IDMItem::fromText(browser.toText());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name(), "MAIN.FrameWindow HELP.FrameWindow");
  EXPECT_EQ(back->sourceName(), "/home/me/other project/OTHER.ODF");
  EXPECT_TRUE(back->hasRendering("V4R2_BrowserItem"));
  EXPECT_EQ(back->operation(), IDMItem::kOpCopy);
  EXPECT_EQ(back->sourceProcess(), 4711);
  EXPECT_FALSE(back->fromThisProcess());

  // The form without a source line: both names are the one name.
  const std::optional<IDMItem> plain =
      IDMItem::fromText("process=1\noperation=0\nrenderings=V4R2_CreateOrmelPart\nname=KAPESPushButton\n");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->sourceName(), "KAPESPushButton");
  EXPECT_EQ(plain->toText().find("source="), std::string::npos);

  // A source line that never ends is no item.
  EXPECT_FALSE(IDMItem::fromText("process=1\noperation=0\nrenderings=\nname=A\nsource=B"));
}

}  // namespace

namespace {

// A drop target that takes or refuses every drag item and offers its help
// while it refuses, as the designer's windows do; it counts what reaches it.
class HelpTarget : public QWidget {
public:
  explicit HelpTarget(bool takes) : takes_(takes) { setAcceptDrops(true); }
  ~HelpTarget() override { ITextDragDrop::withdrawDropHelp(this); }
  int helps = 0, drops = 0, keys = 0;

protected:
  void dragEnterEvent(QDragEnterEvent* e) override { e->acceptProposedAction(); }
  void dragMoveEvent(QDragMoveEvent* e) override {
    ITextDragDrop::offerDropHelp(this, takes_ ? ITextDragDrop::DropHelp() : [this] { ++helps; });
    if (takes_)
      e->acceptProposedAction();
    else
      e->ignore();
  }
  void dragLeaveEvent(QDragLeaveEvent*) override { ITextDragDrop::withdrawDropHelp(this); }
  void dropEvent(QDropEvent* e) override {
    ++drops;
    e->acceptProposedAction();
  }
  void keyPressEvent(QKeyEvent*) override { ++keys; }

private:
  bool takes_;
};

void press(QWidget* to, int key) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(to, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(to, &up);
}

TEST(DropHelpDuringDrag, TheHelpKeyShowsTheRefusingTargetsHelpAndTheDragEndsAsLettingGoDoes) {
  struct Case {
    bool takes;
    int key;  // 0: no key pressed during the drag
    bool played;
    int helps, drops, keys;
  };
  const Case cases[] = {
      {false, Qt::Key_F1, true, 1, 0, 0},  // refused: its help, nothing dropped
      {true, Qt::Key_F1, true, 0, 1, 0},   // taken: no help on offer, the key still the drag's
      {false, Qt::Key_A, true, 0, 0, 1},   // another key passes on
      {false, 0, false, 0, 0, 0},          // refused without a key: the played drag fails
      {true, 0, true, 0, 1, 0},
  };
  ensureApplication();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "takes " << c.takes << " key " << c.key);
    QWidget source;
    ITextDragDrop::enableItemDrag(&source, [] { return std::optional<IDMItem>(IDMItem("A", {"R"})); });
    HelpTarget target(c.takes);
    target.resize(100, 100);
    std::string why;
    ITextDragDrop::WhileOver over;
    if (c.key) over = [&target, key = c.key] { press(&target, key); };
    EXPECT_EQ(ITextDragDrop::playDrag(&source, &target, why, nullptr, over), c.played) << why;
    EXPECT_EQ(target.helps, c.helps);
    EXPECT_EQ(target.drops, c.drops);
    EXPECT_EQ(target.keys, c.keys);
    // Once the drag is over, the help key is the window's again.
    press(&target, Qt::Key_F1);
    EXPECT_EQ(target.helps, c.helps);
    EXPECT_EQ(target.keys, c.keys + 1);
  }
}

}  // namespace
