#include "rpg/rpgcheck/core/runcontext.h"

#include <atomic>

#include "rpg/rpgcheck/core/statuscodes.h"

namespace rpgcheck {

namespace {

std::unique_ptr<run_context>& current() {
  static std::unique_ptr<run_context> context = std::make_unique<run_context>();
  return context;
}

}  // namespace

namespace run_detail {

run_context* active = nullptr;
run_state* active_state = nullptr;

run_context& first_context() {
  if (!active) {
    active = current().get();
    active_state = &active->state();
  }
  return *active;
}

run_state& first_state() { return first_context().state(); }

}  // namespace run_detail

using run_detail::active;
using run_detail::active_state;

run_context::run_context(std::string source_name, std::string events_path) {
  state_.source_name = std::move(source_name);
  state_.events_path = std::move(events_path);
}

std::size_t run_context::next_part_index() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

void begin_run_context(std::string source_name, std::string events_path) {
  // The old context ends before the new one starts: its parts release what
  // they hold in the order the run left them.
  active = nullptr;
  active_state = nullptr;
  current().reset();
  current() = std::make_unique<run_context>(std::move(source_name), std::move(events_path));
  active = current().get();
  active_state = &active->state();
  init_first_file_index();
}

}  // namespace rpgcheck
