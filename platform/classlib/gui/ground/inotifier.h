// Notifiers and observers: a notifier tells every observer attached to it
// that something changed. Notification ids are constant strings compared by
// address, so each id is defined once and used through its name.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/win/exports.h"

using INotificationId = const char*;

class INotifier;

class INotificationEvent {
public:
  INotificationEvent(INotificationId id, INotifier& notifier, uintptr_t eventData = 0,
                     uintptr_t eventData2 = 0)
      : id_(id), notifier_(&notifier), data_(eventData), data2_(eventData2) {}
  INotificationId notificationId() const { return id_; }
  INotifier& notifier() const { return *notifier_; }
  uintptr_t eventData() const { return data_; }
  // The second data word; 0 where the sender gives one word only.
  uintptr_t eventData2() const { return data2_; }
private:
  INotificationId id_;
  INotifier* notifier_;
  uintptr_t data_;
  uintptr_t data2_;
};

class PLAT_EXPORT IObserver {
public:
  IObserver() = default;
  IObserver(const IObserver&) = delete;
  IObserver& operator=(const IObserver&) = delete;
  virtual ~IObserver();
  IObserver& handleNotificationsFor(INotifier& notifier);
  IObserver& stopHandlingNotificationsFor(INotifier& notifier);
  virtual IObserver& dispatchNotificationEvent(const INotificationEvent& event) = 0;
private:
  friend class INotifier;
  std::vector<INotifier*> notifiers_;
};

class PLAT_EXPORT INotifier {
public:
  // Sent to the observers when the notifier is destroyed.
  static const INotificationId deleteId;

  INotifier() = default;
  INotifier(const INotifier&) = delete;
  INotifier& operator=(const INotifier&) = delete;
  virtual ~INotifier();

  INotifier& enableNotification(bool enable = true);
  INotifier& disableNotification() { return enableNotification(false); }
  bool isEnabledForNotification() const { return enabled_; }
  INotifier& addObserver(IObserver& observer);
  INotifier& removeObserver(IObserver& observer);
  INotifier& removeAllObservers();
  // Calls every observer in the order they were added, while enabled.
  INotifier& notifyObservers(const INotificationEvent& event);
  INotifier& notifyObservers(INotificationId id, uintptr_t eventData = 0);
private:
  std::vector<IObserver*> observers_;
  bool enabled_ = true;
};
