// The run context: everything one verification run owns. The driver makes a
// new context at the start of every run, with the run's source and events
// names, and hands it to the passes; what the passes keep for the run (their
// own state, the messages and their totals, the run memory, the indicator
// table, the operand blocks) lives in it as parts, each made afresh on first
// use, so a new run never sees what an earlier one left and nothing is reset
// by hand. Helpers deep in a pass reach the same context by current_run().
// Internal to rpgcheck.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rpg/rpgcheck/core/rpgstate.h"

namespace rpgcheck {

class run_context {
 public:
  // The context before the first run (tests and the editor's queries use it).
  run_context() = default;
  run_context(std::string source_name, std::string events_path);
  run_context(const run_context&) = delete;
  run_context& operator=(const run_context&) = delete;

  run_state& state() { return state_; }

  // The run's part of type Part (a pass's own state), value-initialised
  // when first asked for.
  template <class Part>
  Part& part() {
    const std::size_t index = part_index<Part>();
    if (index < parts_.size() && parts_[index]) [[likely]]
      return *static_cast<Part*>(parts_[index].get());
    return make_part<Part>(index);
  }

 private:
  // The first use of a part in a run (kept out of line: part() is asked for
  // many times a statement).
  template <class Part>
  [[gnu::noinline]] Part& make_part(std::size_t index) {
    if (index >= parts_.size()) parts_.resize(index + 1);
    parts_[index] = std::make_shared<Part>();
    return *static_cast<Part*>(parts_[index].get());
  }
  static std::size_t next_part_index();
  template <class Part>
  static std::size_t part_index() {
    static const std::size_t index = next_part_index();
    return index;
  }

  run_state state_;
  std::vector<std::shared_ptr<void>> parts_;
};

namespace run_detail {
// The current context once one is made; null before the first use.
extern run_context* active;
run_context& first_context();
}  // namespace run_detail

// The context of the current (or last) run (inline: asked for many times a
// statement).
inline run_context& current_run() { return run_detail::active ? *run_detail::active : run_detail::first_context(); }
// Makes a new context the current one; the one before it ends.
void begin_run_context(std::string source_name, std::string events_path);

}  // namespace rpgcheck
