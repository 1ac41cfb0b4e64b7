/*
 * Links notifiers and observers in both directions through plain pointers, with addObserver() and
 * removeObserver() changing both lists together. Whichever side is destroyed first unlinks itself,
 * so the other keeps no dangling pointer. Loops whose calls may alter a list walk a copy of it.
 */
#include "platform/classlib/gui/ground/inotifier.h"

#include <algorithm>

const INotificationId INotifier::deleteId = "INotifier::deleteId";

namespace {
template <class T>
void eraseOne(std::vector<T*>& v, T* item) {
  auto it = std::find(v.begin(), v.end(), item);
  if (it != v.end()) v.erase(it);
}
}  // namespace

IObserver::~IObserver() {
  for (INotifier* n : std::vector<INotifier*>(notifiers_)) n->removeObserver(*this);
}

IObserver& IObserver::handleNotificationsFor(INotifier& notifier) {
  notifier.addObserver(*this);
  return *this;
}

IObserver& IObserver::stopHandlingNotificationsFor(INotifier& notifier) {
  notifier.removeObserver(*this);
  return *this;
}

INotifier::~INotifier() {
  // The derived part is already destroyed here, so observers may use the event's notifier only as
  // a plain INotifier.
  if (enabled_ && !observers_.empty()) notifyObservers(deleteId);
  removeAllObservers();
}

INotifier& INotifier::enableNotification(bool enable) {
  enabled_ = enable;
  return *this;
}

INotifier& INotifier::addObserver(IObserver& observer) {
  if (std::find(observers_.begin(), observers_.end(), &observer) == observers_.end()) {
    observers_.push_back(&observer);
    observer.notifiers_.push_back(this);
  }
  return *this;
}

INotifier& INotifier::removeObserver(IObserver& observer) {
  eraseOne(observers_, &observer);
  eraseOne(observer.notifiers_, this);
  return *this;
}

INotifier& INotifier::removeAllObservers() {
  for (IObserver* o : std::vector<IObserver*>(observers_)) removeObserver(*o);
  return *this;
}

INotifier& INotifier::notifyObservers(const INotificationEvent& event) {
  if (!enabled_) return *this;
  // An observer may detach itself (or another) while being told.
  for (IObserver* o : std::vector<IObserver*>(observers_)) {
    // An observer detached earlier in the round may be gone already; only its address is compared,
    // and it is skipped. One added meanwhile waits for the next notification.
    if (std::find(observers_.begin(), observers_.end(), o) != observers_.end())
      o->dispatchNotificationEvent(event);
  }
  return *this;
}

INotifier& INotifier::notifyObservers(INotificationId id, uintptr_t eventData) {
  return notifyObservers(INotificationEvent(id, *this, eventData));
}
