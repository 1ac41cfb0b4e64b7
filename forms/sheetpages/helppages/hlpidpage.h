// The help identifier of a field: a number from 1 to 999 that no other
// field of the record uses; the page lists the used ones and its arrows
// jump over them.
#pragma once

#include <memory>

#include "forms/sheetpages/kit/notebookutil.h"
#include "forms/sheetpages/kwpages/inputpage.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

namespace kwpagemsg {
constexpr unsigned long kOutOfRange = 24025, kHelpIdUsed = 24130;
}

class PLAT_TEST_EXPORT HLPID_KeywordPage : public SpinKeywordPage {
 public:
  static constexpr int lowest = 1, highest = 999;
  HLPID_KeywordPage(IWindow* parent, KeywordNode* keyword);
  void preparePage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  IListBox& usedIdsList() { return *usedList; }
  // 24025 out of 1 to 999, 24130 used by another field, else 0.
  unsigned long checkHelpId(long value) const;
  // The first free identifier from `from` upwards (or downwards), from
  // included; past an end the search goes on at the other.
  int nextFreeId(int from) const;
  int previousFreeId(int from) const;

 protected:
  void controlLeft(IWindow* control, Leave why) override;
  void controlEdited(IWindow* control) override;

 private:
  // The spin button's arrows say the direction of the spin; its end steps
  // over the identifiers in use in that direction and stores the value.
  struct Arrows : ISpinHandler {
    HLPID_KeywordPage* page;
    explicit Arrows(HLPID_KeywordPage* p) : page(p) {}
    bool arrowUp(IControlEvent& event) override;
    bool arrowDown(IControlEvent& event) override;
    bool spinEnded(IControlEvent& event) override;
  };
  void spinEnded();
  void listUsedIds();
  // An identifier another field has; one outside 1 to 999 is ignored.
  void markIdUsed(int id);
  void showCheck(long value);
  std::unique_ptr<IStaticText> usedIdsLabel;
  std::unique_ptr<IListBox> usedList;
  // The identifiers other fields have, one bit each.
  kwPageIdSet usedIds{};
  bool isIdUsed(int id) const;
  int freeIdAt(int id) const;
  long lastValue = 1;
  // The direction of the spin under way: 0 none, 1 up, 2 down.
  uint8_t spinDirection = 0;
  Arrows arrows{this};
};
