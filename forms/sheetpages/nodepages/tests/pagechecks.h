// Checks shared by the node page tests: the item texts of a list, and a
// page shown in a frame as a picture with its controls whole in it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"

inline std::vector<std::string> items(IBaseListControl& list) {
  std::vector<std::string> out;
  for (unsigned long i = 0; i < list.count(); ++i) out.emplace_back(list.itemText(i).c_str());
  return out;
}

// A control left the way a user leaves it: the focus goes elsewhere.
inline void leave(IWindow& control) {
  control.sendEvent(IMessageId::killFocus, IEventData(static_cast<unsigned short>(control.id()), 0), 0);
}

// Shows page as the frame's client at size, checks that every control is
// at least as wide as it needs and ends within its parent, and saves the
// frame as png.
inline void expectShownWhole(IFrameWindow& frame, IWindow* page, const ISize& size,
                             const std::vector<IWindow*>& controls, const char* png) {
  frame.setClient(page);
  frame.sizeTo(size);
  frame.show();
  for (IWindow* w : controls) {
    const IRectangle r = w->rect();
    EXPECT_GE(r.width(), w->minimumSize().width()) << w->text().c_str();
    EXPECT_LE(r.maxX(), w->parent()->size().width()) << w->text().c_str();
    EXPECT_LE(r.maxY(), w->parent()->size().height()) << w->text().c_str();
  }
  EXPECT_TRUE(saveWindowAsPng(frame, IString(png)));
}
