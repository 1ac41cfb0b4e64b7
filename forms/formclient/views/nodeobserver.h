// A filtering observer: a view follows a second node (as a rule the parent
// of the node it shows) for a few chosen change ids only.
#pragma once

#include <vector>

#include "forms/formmodel/anynode.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT NodeObserver : public AnynodeObserver {
 public:
  // `count` filter slots, all free; the embedded node object watches `node`
  // and never owns its record.
  NodeObserver(AnynodeObserver& client, anynode* node, unsigned int count);
  ~NodeObserver() override;
  NodeObserver(const NodeObserver&) = delete;
  NodeObserver& operator=(const NodeObserver&) = delete;

  // True when the id is in the filter afterwards; false (filter unchanged)
  // when it was absent and no slot was free.
  int addEventId(MNotifier::ChangeId id);
  // Frees every slot holding the id; true when one was freed.
  int removeEventId(MNotifier::ChangeId id);

  // Hands a change in the filter to the client once; consumes every change.
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  void update() override {}

 private:
  std::vector<MNotifier::ChangeId> filter;  // 0: a free slot
  AnynodeObserver& client;
  AnyNode node;
};
