// Doubles of the run time's objects for the subfile's tests: a part with a
// dynamic control, and a component that records each routed event's name,
// record (INDEX) and column (COLNUMBER); the customers' subfile they drive.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "gui/controlkit/events/eventrouter.h"
#include "gui/controlkit/subfile/subfile.h"

namespace subfiledoubles {

inline controlkit::DControl* const kControl = reinterpret_cast<controlkit::DControl*>(0x10);

struct Part : controlkit::PartObject {
  controlkit::DControl* queryDControl() override { return kControl; }
  partrun::PControl* persistentPart() override { return nullptr; }
};

struct RecordingComponent : controlkit::ComponentObject {
  struct Seen {
    std::string name;
    unsigned long record, column;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  std::int32_t processEvent(controlkit::DEvent& e) override {
    unsigned long index = 0, column = 0;
    e.queryAttributeValue("INDEX", controlkit::VUV_ULONG, &index);
    e.queryAttributeValue("COLNUMBER", controlkit::VUV_ULONG, &column);
    seen.push_back({e.queryEventName(), index, column});
    return 1;
  }
};

// Number (5 digits, read only), name (10 characters), amount (4 digits,
// 0-5000), and 50 records: number i, name "name<i>", amount i * 37 % 100.
inline void addCustomers(controlkit::ASubfile& sf) {
  sf.addColumn({"NUM", "Cust\nnumber", 0, 1, 1, 5, 0, "", ""});
  sf.addColumn({"NAME", "Name", 0, 0, 0, 10, 0, "", ""});
  sf.addColumn({"AMT", "Amount", 0, 0, 1, 4, 0, "0", "5000"});
  for (int i = 1; i <= 50; ++i) {
    char record[32];
    std::snprintf(record, sizeof record, "%05dname%-6d%04d", i, i, (i * 37) % 100);
    sf.addRecord(record);
  }
}

}  // namespace subfiledoubles
