#include "forms/formclient/views/nodeobserver.h"

NodeObserver::NodeObserver(AnynodeObserver& clientObserver, anynode* observed, unsigned int count)
    : filter(count, 0), client(clientObserver), node(observed, this, nullptr, 0) {}

NodeObserver::~NodeObserver() = default;

int NodeObserver::addEventId(MNotifier::ChangeId id) {
  for (MNotifier::ChangeId slot : filter)
    if (slot == id) return 1;
  for (MNotifier::ChangeId& slot : filter)
    if (slot == 0) {
      slot = id;
      return 1;
    }
  return 0;
}

int NodeObserver::removeEventId(MNotifier::ChangeId id) {
  int removed = 0;
  for (MNotifier::ChangeId& slot : filter)
    if (slot == id) {
      slot = 0;
      removed = 1;
    }
  return removed;
}

int NodeObserver::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  for (MNotifier::ChangeId slot : filter)
    if (slot == id && id != 0) {
      client.update(id, data);
      break;
    }
  return 1;
}
