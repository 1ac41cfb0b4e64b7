// The hierarchy notices (message 1224) the editor sends while one lives.
#pragma once

#include <vector>

#include "gui/partcanvas/designutil.h"

namespace canvastest {

// Collects the 1224 notices passed to HierarchyChangeMessage's receiver in a static list shared by
// all recorders. Construction empties the list and installs keep, and destruction removes the
// receiver, so recorders must not overlap: a second would wipe the first one's notices.
class NoticeRecorder {
public:
  NoticeRecorder() {
    kept().clear();
    HierarchyChangeMessage::setReceiver(&keep);
  }
  ~NoticeRecorder() { HierarchyChangeMessage::setReceiver(nullptr); }
  NoticeRecorder(const NoticeRecorder&) = delete;
  NoticeRecorder& operator=(const NoticeRecorder&) = delete;
  const std::vector<HierarchyChangeMessage>& notices() const { return kept(); }

private:
  static std::vector<HierarchyChangeMessage>& kept() {
    static std::vector<HierarchyChangeMessage> notices;
    return notices;
  }
  static void keep(QWidget*, unsigned long message, const HierarchyChangeMessage& notice) {
    if (message == 1224) kept().push_back(notice);
  }
};

}  // namespace canvastest
