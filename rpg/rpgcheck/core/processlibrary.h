// Entries of a library loaded by name once and kept for the life of the
// process: its threads and the documents it serves outlive any one run.
#pragma once

#include <exception>

namespace rpgcheck {

// The one bound set of `Entries` (a struct whose members load the library
// and bind its entries), or null when the library or an entry cannot be found.
template <class Entries>
const Entries* entries_for_process() {
  static const Entries* bound = []() -> const Entries* {
    try {
      return new Entries;
    } catch (const std::exception&) {
      return nullptr;
    }
  }();
  return bound;
}

}  // namespace rpgcheck
