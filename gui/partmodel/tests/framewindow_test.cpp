// The frame windows: which children a frame holds, the flags its client
// area and frame extension take, and whether it was ever stored.
#include <gtest/gtest.h>

#include "gui/partmodel/objectstream.h"
#include "gui/partmodel/persistent.h"
#include "gui/partmodel/tests/partfixtures.h"

using namespace parttest;

namespace {

unsigned long frameReason() {
  const NylExceptionRecord* record = pendingNylException(env());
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    EXPECT_EQ(frame->mayPWindowBeAdded(env(), nullptr, c.className, false, false), c.accepted);
    EXPECT_EQ(frameReason(), c.reason);
    EXPECT_FALSE(frame->mayPWindowBeAdded(env(), nullptr, c.className, false, true) != c.accepted);
    EXPECT_EQ(frameReason(), 0u) << "quiet";
    if (c.accepted) attach(frame.get(), c.className, ++id);
  }
  EXPECT_EQ(frame->getTypesOfChildren(env(), 1),
            kFrameKindClientArea | kFrameKindMenuBar | kFrameKindExtension | kFrameKindPopUpMenu);
}

TEST(FrameWindows, TheFirstPossibleClientAreaAndTheExtensionAreFlagged) {
  PartPtr<KAPESFramePart> frame(newPart<KAPESFramePart>("KAPESFrameWindow", 1));
  PWindow* status = attach(frame.get(), "KAPESStatusBar", 2);
  PWindow* canvas = attach(frame.get(), "KAPESCanvas", 3);
  PWindow* second = attach(frame.get(), "KAPESCanvas", 4);
  EXPECT_EQ(status->_get_ul_TolqaStyles(env()) & 0x180, 0x100u);
  EXPECT_EQ(canvas->_get_ul_TolqaStyles(env()) & 0x180, 0x80u);
  EXPECT_EQ(second->_get_ul_TolqaStyles(env()) & 0x180, 0u);
  EXPECT_EQ(frame->getClientAreaPWindow(env(), 1), canvas);
  EXPECT_EQ(frame->getFrameWindowChildType(env(), status), kFrameKindExtension);
  EXPECT_EQ(frame->getFrameWindowChildType(env(), second), kFrameKindOther);
}

TEST(FrameWindows, AddedUntilFirstWrittenOrRead) {
  PartPtr<KAPESFramePart> frame(newPart<KAPESFramePart>("KAPESFrameWindow", 1));
  EXPECT_TRUE(frame->isAdded(env()));
  EXPECT_TRUE(frame->checkMakeIWindowPreconditions(env(), nullptr));
  OrmelStreamHost host;
  P1Stream out(host);
  frame->externalize_to_stream(out);
  EXPECT_FALSE(frame->isAdded(env()));
  P1Stream in(host);
  const std::string content = out.content();
  in.set_buffer(content.data(), static_cast<long>(content.size()));
  PartPtr<KAPESFramePart> back(makePart<KAPESFramePart>("KAPESFrameWindow"));
  back->ormelpActivatedBeforeRead(nullptr);
  EXPECT_TRUE(back->isAdded(env()));
  back->internalize_from_stream(in);
  EXPECT_FALSE(back->isAdded(env()));
}
