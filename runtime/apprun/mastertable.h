// The links a part (the master) asked for to other parts by name: made at
// once when the named part is live, else when a part of those names is
// created; a slave destroyed is forgotten, so that a later part of the same
// names is not linked again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/controlkit/events/dcontrol.h"
#include "platform/win/exports.h"

namespace apprun {

class PLAT_TEST_EXPORT MasterSlaveTable {
public:
  // Records WINDOW|PART for the master and links the live part `found` at
  // once: 0 when it did, 29 when the part is not live (or is the master).
  // A null master records nothing and answers 0.
  std::int32_t link(controlkit::DControl* master, const std::string& windowName, const std::string& partName,
                    controlkit::DControl* found);
  // Links every master waiting for the part WINDOW|PART just created.
  void partCreated(controlkit::DControl* created, const std::string& windowName, const std::string& partName);
  // Forgets the part as a master and as a slave.
  void partDestroyed(controlkit::DControl* destroyed, const std::string& windowName, const std::string& partName);
  // Forgets the part as a master only: while its component closes, a part
  // of its names made later is linked again, and the table never holds a
  // master that is gone.
  void forgetMaster(const controlkit::DControl* destroyed);
  bool empty() const { return entries_.empty(); }

private:
  struct Entry {
    controlkit::DControl* master;
    std::vector<std::string> keys;
  };
  std::vector<Entry> entries_;
};

}  // namespace apprun
