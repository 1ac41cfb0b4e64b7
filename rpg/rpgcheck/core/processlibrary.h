// Entries of a library loaded by name once and kept while this library is
// loaded: its threads and the documents it serves outlive any one run.
#pragma once

#include <exception>
#include <memory>

namespace rpgcheck {

// The one bound set of `Entries` (a struct whose members load the library
// and bind its entries), or null when the library or an entry cannot be
// found. It is released when this library is unloaded.
template <class Entries>
const Entries* entries_for_process() {
  static const std::unique_ptr<const Entries> bound = []() -> std::unique_ptr<const Entries> {
    try {
      return std::make_unique<const Entries>();
    } catch (const std::exception&) {
      return nullptr;
    }
  }();
  return bound.get();
}

}  // namespace rpgcheck
