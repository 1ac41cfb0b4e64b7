// The frame windows: which children a frame holds, the flags its client
// area and frame extension take, and whether it was ever stored.
#include <gtest/gtest.h>

#include "gui/partmodel/objectstream.h"
#include "gui/partmodel/persistent.h"
#include "gui/partmodel/tests/partfixtures.h"

using namespace parttest;

namespace {

// Exercises KAPESFramePart: the children it accepts, the flags it gives them, its name registry,
// its stored forms and its live layout. Failures are left pending in the global environment rather
// than thrown, so frameReason both reads and clears them; checks must call it right after the step
// they judge. attach links a child to the frame and then lets the frame flag it, which makes the
// order of attaching matter. The storage tests write a frame to a memory stream and read the bytes
// into a fresh part, while the layout test needs an application and real widgets.
unsigned long frameReason() {
  const NylExceptionRecord* record = pendingNylException(env());
  // A pending failure of another class code gives 0, just as no failure does, and is cleared as
  // well.
  const unsigned long reason = record && record->classCode == kFrameGroup ? record->reason : 0;
  ormel::ormelExceptionFree(env());
  return reason;
}

// A child added as the document's manager adds one: attached, then flagged.
PWindow* attach(KAPESFramePart* frame, const char* className, unsigned long id) {
  PWindow* child = newPart(className, id, frame);
  frame->initializeChildAttributes(env(), child);
  return child;
}

}  // namespace

TEST(FrameWindows, HoldOneOfEachKindAndAnyNumberOfPopUpMenus) {
  PartPtr<KAPESFramePart> frame(newPart<KAPESFramePart>("KAPESFrameWindow", 1));
  struct Case {
    const char* className;
    bool accepted;
    unsigned long reason;
  };
  // Each row is checked, then the part is added when it was accepted.
  const Case cases[] = {
      {"KAPESCanvas", true, 0},         {"KAPESMenuBar", true, 0},       {"KAPESStatusBar", true, 0},
      {"KAPESPopUpMenu", true, 0},      {"KAPESPopUpMenu", true, 0},     {"KAPESPushButton", false, 6},
      {"KAPESMenuBar", false, 6},       {"KAPESMessageSubfile", false, 6}, {"KAPESMenuItem", false, 5},
  };
  unsigned long id = 10;
  // The order of the rows matters, since accepted parts stay: the second menu bar is refused with
  // 6 because the first is there, while a second pop-up menu is still taken.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    EXPECT_EQ(frame->mayPWindowBeAdded(env(), nullptr, c.className, false, false), c.accepted);
    EXPECT_EQ(frameReason(), c.reason);
    // With true as the last argument the answer stays the same, but a refusal leaves no failure
    // pending.
    EXPECT_FALSE(frame->mayPWindowBeAdded(env(), nullptr, c.className, false, true) != c.accepted);
    EXPECT_EQ(frameReason(), 0u) << "quiet";
    if (c.accepted) attach(frame.get(), c.className, ++id);
  }
  // The kinds are combined as bits, so the two pop-up menus add a single bit and the refused parts
  // none.
  EXPECT_EQ(frame->getTypesOfChildren(env(), 1),
            kFrameKindClientArea | kFrameKindMenuBar | kFrameKindExtension | kFrameKindPopUpMenu);
}

TEST(FrameWindows, TheFirstPossibleClientAreaAndTheExtensionAreFlagged) {
  PartPtr<KAPESFramePart> frame(newPart<KAPESFramePart>("KAPESFrameWindow", 1));
  // The status bar comes first to show that the client area is the first suitable child, not
  // simply the first child.
  PWindow* status = attach(frame.get(), "KAPESStatusBar", 2);
  PWindow* canvas = attach(frame.get(), "KAPESCanvas", 3);
  PWindow* second = attach(frame.get(), "KAPESCanvas", 4);
  // The mask 0x180 covers two flags: 0x80 marks the client area and 0x100 the frame extension. A
  // child holding neither gives 0.
  EXPECT_EQ(status->_get_ul_TolqaStyles(env()) & 0x180, 0x100u);
  EXPECT_EQ(canvas->_get_ul_TolqaStyles(env()) & 0x180, 0x80u);
  EXPECT_EQ(second->_get_ul_TolqaStyles(env()) & 0x180, 0u);
  EXPECT_EQ(frame->getClientAreaPWindow(env(), 1), canvas);
  EXPECT_EQ(frame->getFrameWindowChildType(env(), status), kFrameKindExtension);
  // The kind does not follow from the class alone: this canvas is of the same class as the client
  // area but came too late for the flag.
  EXPECT_EQ(frame->getFrameWindowChildType(env(), second), kFrameKindOther);
}

TEST(FrameWindows, AddedUntilFirstWrittenOrRead) {
  PartPtr<KAPESFramePart> frame(newPart<KAPESFramePart>("KAPESFrameWindow", 1));
  EXPECT_TRUE(frame->isAdded(env()));
  EXPECT_TRUE(frame->checkMakeIWindowPreconditions(env(), nullptr));
  OrmelStreamHost host;
  P1Stream out(host);
  frame->externalize_to_stream(out);
  // Writing changes the source part too: it counts as stored from now on, not only the part read
  // back.
  EXPECT_FALSE(frame->isAdded(env()));
  P1Stream in(host);
  // Kept in a named string because set_buffer is given a pointer into it, which must stay valid
  // while the part is read.
  const std::string content = out.content();
  in.set_buffer(content.data(), static_cast<long>(content.size()));
  PartPtr<KAPESFramePart> back(makePart<KAPESFramePart>("KAPESFrameWindow"));
  back->ormelpActivatedBeforeRead(nullptr);
  // Activation alone does not make the part a stored one; that takes the reading below.
  EXPECT_TRUE(back->isAdded(env()));
  back->internalize_from_stream(in);
  EXPECT_FALSE(back->isAdded(env()));
}

TEST(FrameWindows, NameRegistryTakesEachNameOnceAndReportsWhatIsMissing) {
  PartPtr<KAPESFramePart> frame(newPart<KAPESFramePart>("KAPESFrameWindow", 1));
  struct Step {
    bool add;
    const char* name;
    unsigned long reason;
    bool located;  // afterwards
  };
  // The steps build on each other. Removing gives 10 while there is no registry and 9 for a name
  // not in it; adding a name twice gives 11 and leaves the first entry in place. Case counts, so
  // pb1 is accepted beside PB1.
  const Step steps[] = {
      {false, "PB1", 10, false},  // nothing registered yet
      {true, "PB1", 0, true},    {true, "PB1", 11, true},   {true, "pb1", 0, true},
      {false, "PB2", 9, false},  {false, "PB1", 0, false},  {false, "PB1", 9, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.add ? "add " : "remove ") + s.name);
    if (s.add)
      frame->addName(env(), s.name);
    else
      frame->removeName(env(), s.name);
    EXPECT_EQ(frameReason(), s.reason);
    EXPECT_EQ(frame->locateName(env(), s.name), s.located);
  }
  // PB1 was removed, and its spelling in small letters is an entry of its own that remains.
  EXPECT_EQ(frame->registeredNames(), std::vector<std::string>{"pb1"});
}

TEST(FrameWindows, ChildrenRegisterAndRenameWithoutFailures) {
  PartPtr<KAPESFramePart> frame(newPart<KAPESFramePart>("KAPESFrameWindow", 1));
  PWindow* canvas = attach(frame.get(), "KAPESCanvas", 2);
  PWindow* button = newPart("KAPESPushButton", 3, canvas);
  // The button's parent is the canvas, yet its name is registered with the frame, which thus also
  // knows names below its direct children.
  EXPECT_TRUE(frame->locateName(env(), button->_get_s_Name(env())));
  button->_set_s_Name(env(), "OK");
  // A reason of 0 means that the rename met neither a duplicate (11) nor an unknown name (9).
  EXPECT_EQ(frameReason(), 0u);
  EXPECT_TRUE(frame->locateName(env(), "OK"));
  // The delete goes through the canvas, the direct parent, and must still take the name out of the
  // frame's registry.
  dynamic_cast<PContainerWindow*>(canvas)->deleteChild(env(), button);
  EXPECT_EQ(frameReason(), 0u);
  EXPECT_FALSE(frame->locateName(env(), "OK"));
}

namespace {

// The stream decides whether text or binary comes out. The whole content is returned, so each call
// needs a fresh stream if the result is to hold one frame only.
std::string written(KAPESFramePart* frame, CosPersistenceStream::MemoryStream& out) {
  frame->externalize_to_stream(out);
  return out.content();
}

}  // namespace

TEST(FrameWindows, IconPathIsStoredCopiedAndReadFromEveryLayout) {
  PartPtr<KAPESFramePart> frame(newPart<KAPESFramePart>("KAPESFrameWindow", 1));
  EXPECT_STREQ(frame->_get_s_IconFilePath(env()), "");
  EXPECT_NE(frame->_get_ul_TolqaStyles(env()) & 0x4, 0u);
  frame->_set_s_IconFilePath(env(), nullptr);
  // A null path is refused with reason 4; reading the reason also clears it, so the steps below
  // start without a failure.
  EXPECT_EQ(frameReason(), 4u);
  // Set through the file name here and found as IconFilePath in the text form below: both names
  // reach the same value.
  frame->setFileName(env(), "APP.ICO");
  EXPECT_STREQ(frame->getFileName(env()), "APP.ICO");

  OrmelStreamHost host;
  P2Stream text(host);
  text.initASCII();
  EXPECT_NE(written(frame.get(), text).find("[IconFilePath]=APP.ICO"), std::string::npos);
  P1Stream binary(host);
  const std::string current = written(frame.get(), binary);
  // Holds just the bytes that the icon path takes in binary form, which recordedAs is given along
  // with the full record to produce the older layouts.
  P1Stream field(host);
  field.write_string("APP.ICO");
  // The older layout ends with a flag, the path and another flag. Both flags are true here, so the
  // frame read from it is expected to have 0x4 and 0x8 set, together 0xC.
  P1Stream oldTail(host);
  oldTail.write_boolean(true);
  oldTail.write_string("OLD.ICO");
  oldTail.write_boolean(true);

  struct Case {
    const char* what;
    std::string content;
    const char* icon;
    unsigned long flags;  // of 0x4 and 0x8 beyond what the frame had
  };
  // Taken after the path was set, so it shows the flags of the frame that was actually written.
  const unsigned long had = frame->_get_ul_TolqaStyles(env()) & 0xC;
  const Case cases[] = {
      {"current layout", current, "APP.ICO", had},
      {"written before the icon path was kept", recordedAs(current, field.content(), 0x50000, ""), "", had},
      {"older layout", recordedAs(current, field.content(), 0x40000, oldTail.content()), "OLD.ICO", 0xC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.content.empty());
    PartPtr<KAPESFramePart> back = readBinary<KAPESFramePart>(host, "KAPESFrameWindow", c.content);
    EXPECT_EQ(frameReason(), 0u);
    EXPECT_STREQ(back->_get_s_IconFilePath(env()), c.icon);
    EXPECT_EQ(back->_get_ul_TolqaStyles(env()) & 0xC, c.flags);
    // Whatever version the record had, the part carries the current one after reading.
    EXPECT_EQ(back->_get_ul_MinorVersion(env()), KAPESFramePart::kFrameMinorVersion);
    PartPtr<KAPESFramePart> copy(makePart<KAPESFramePart>("KAPESFrameWindow"));
    back->copyAttributes(env(), copy.get(), false);
    EXPECT_STREQ(copy->_get_s_IconFilePath(env()), c.icon);
  }
}

// The live frame lays out its client area and its frame extension: the
// extension across the frame with its height, along the bottom or, with
// its placement flag, at the top below the title; the client over the
// rest, and again when the frame is sized.
TEST(FrameWindows, TheLiveFrameLaysOutItsClientAndExtension) {
  ensureApplication();
  struct Case {
    const char* extension;
    unsigned long placement;
    bool atTop;
  };
  const Case cases[] = {{"KAPESStatusBar", 0, false}, {"KAPESMessageSubfile", kFlagExtensionPlacement, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    PartPtr<KAPESFramePart> frame(newPart<KAPESFramePart>("KAPESFrameWindow", 1));
    frame->setSize(env(), 400, 300);
    PWindow* canvas = attach(frame.get(), "KAPESCanvas", 2);
    PWindow* extension = attach(frame.get(), c.extension, 3);
    // Added with OR, because a plain set would wipe the 0x100 that attach gave the extension; the
    // assertion below makes sure that it is still there.
    extension->_set_ul_TolqaStyles(env(), extension->_get_ul_TolqaStyles(env()) | c.placement);
    extension->_set_l_Height(env(), 24);
    ASSERT_EQ(extension->_get_ul_TolqaStyles(env()) & 0x100, 0x100u);
    // Makes the live windows from the parts, so the size, the placement flag and the height are
    // set before it.
    frame->restorePWindow(env(), nullptr, -1);
    ASSERT_EQ(pendingNylException(env()), nullptr);
    QWidget* window = frame->get_pIWindow(env());
    window->show();  // a hidden window is told of its new size when shown
    QWidget* title = frame->getITitle(env());
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a title 20 high at row
    // 0 has bottom 19, and the free room starts at 20. Without a title it starts at 0.
    const int top = title ? title->geometry().bottom() + 1 : 0;
    // The first size is the one the frame was given; the second shows that resizing lays out both
    // children again.
    for (const QSize size : {QSize(400, 300), QSize(520, 360)}) {
      window->resize(size);
      const QRect bar = extension->get_pIWindow(env())->geometry();
      const QRect client = canvas->get_pIWindow(env())->geometry();
      EXPECT_EQ(bar.width(), size.width());
      EXPECT_EQ(bar.height(), 24);
      // At the bottom the bar starts at 300 - 24 = 276, and after the resize at 360 - 24 = 336.
      EXPECT_EQ(bar.top(), c.atTop ? top : size.height() - 24);
      EXPECT_EQ(client.width(), size.width());
      EXPECT_EQ(client.top(), c.atTop ? top + 24 : top);
      // The height is the same for both placements: with a title of 20, a window of 300 leaves 300
      // - 20 - 24 = 256. Only the client's top differs.
      EXPECT_EQ(client.height(), size.height() - top - 24);
    }
    // The extension goes: the client takes its room; the frame goes: its
    // title goes with it and the part no longer points at it.
    extension->deleteIWindow(env());
    EXPECT_EQ(canvas->get_pIWindow(env())->geometry().top(), top);
    EXPECT_EQ(canvas->get_pIWindow(env())->geometry().height(), window->height() - top);
    frame->deleteIWindow(env());
    // Asked anew from the part, as the title pointer taken earlier must not be used once the
    // frame's window is gone.
    EXPECT_EQ(frame->getITitle(env()), nullptr);
    EXPECT_EQ(pendingNylException(env()), nullptr);
  }
}
