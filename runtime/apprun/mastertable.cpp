/*
 * Holds one entry per master with the keys of the parts it asked for, searched from front to back.
 * Requests come in through link, partCreated makes the links that were waiting, and partDestroyed
 * takes a part out in both its roles. Masters are held as plain pointers that the table does not
 * own, so a part's destruction has to be reported here before its pointer goes stale.
 */
#include "runtime/apprun/mastertable.h"

#include <algorithm>

#include "runtime/apprun/vuvrt.h"

namespace apprun {

namespace {

std::string keyOf(const std::string& windowName, const std::string& partName) { return windowName + "|" + partName; }

}  // namespace

std::int32_t MasterSlaveTable::link(controlkit::DControl* master, const std::string& windowName,
                                    const std::string& partName, controlkit::DControl* found) {
  if (!master) return VUVRT_RC_OK;
  auto entry = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.master == master; });
  // insert may move the vector's storage, so the iterator it returns replaces the old one.
  if (entry == entries_.end()) entry = entries_.insert(entries_.end(), Entry{master, {}});
  // The key is stored before the live check, so a request answered with 29 still waits for
  // partCreated.
  entry->keys.push_back(keyOf(windowName, partName));
  if (!found || found == master) return VUVRT_RC_OBJECT_NOT_DEFINED;
  master->addLinkTarget(found);
  return VUVRT_RC_OK;
}

void MasterSlaveTable::partCreated(controlkit::DControl* created, const std::string& windowName,
                                   const std::string& partName) {
  if (entries_.empty() || !created) return;
  const std::string key = keyOf(windowName, partName);
  for (const Entry& entry : entries_) {
    if (entry.master == created || std::find(entry.keys.begin(), entry.keys.end(), key) == entry.keys.end())
      continue;
    try {
      entry.master->addLinkTarget(created);
    } catch (...) {
      // A link the master cannot take is not made; the others are.
    }
  }
}

void MasterSlaveTable::partDestroyed(controlkit::DControl* destroyed, const std::string& windowName,
                                     const std::string& partName) {
  if (entries_.empty() || !destroyed) return;
  // Its own entry goes first, so the loop below makes no call on the part being destroyed.
  forgetMaster(destroyed);
  const std::string key = keyOf(windowName, partName);
  for (Entry& entry : entries_) {
    auto at = std::find(entry.keys.begin(), entry.keys.end(), key);
    if (at == entry.keys.end()) continue;
    if (IWindow* window = destroyed->window()) entry.master->removeLinkWindow(window);
    entry.keys.erase(at);
  }
}

void MasterSlaveTable::forgetMaster(const controlkit::DControl* destroyed) {
  // link keeps one entry per master, so erasing the first match is enough.
  auto own = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.master == destroyed; });
  if (own != entries_.end()) entries_.erase(own);
}

}  // namespace apprun
