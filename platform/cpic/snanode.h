// The state of this machine's stand-in SNA node (see gantry.h), shared by its
// network operations library, its start program and the PC support's APPC
// conversation library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace snanode {

struct Config {
  std::vector<std::string> partners;   // partner LU names, in file order
  std::optional<std::uint16_t> forcedRc;  // a line "rc N"
};

// "snanode.conf" of the configuration folder; an empty configuration when
// there is none.
Config readConfig();
// The node runs: "snanode.active" lies in the run-time folder.
bool active();
// Marks the node as running; false when the mark cannot be made.
bool markActive();

}  // namespace snanode
