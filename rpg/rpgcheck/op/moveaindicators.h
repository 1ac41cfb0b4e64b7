// The indicators a MOVEA between *IN and another operand sets or reads.
// Internal to rpgcheck.
#pragma once

#include <cstdint>

#include "rpg/rpgcheck/core/dictionary.h"

namespace rpgcheck {

// MOVEA between the indicator array *IN and another operand: the
// indicators from the *IN index on (1 without one), as many as the other
// operand holds (an array from its own index on), are set (into) or read
// (from). A MOVEA whose entries are not yet defined is queued and runs in
// the final passes.
void queue_movea_check(dict_entry* result, dict_entry* factor2, dict_entry* factor2_index, dict_entry* result_index,
                       std::uint32_t statement);
void movea_into_indicators(dict_entry* source, dict_entry* index, std::uint32_t statement,
                           dict_entry* source_index = nullptr);
void movea_from_indicators(dict_entry* target, dict_entry* index, std::uint32_t statement,
                           dict_entry* target_index = nullptr);
// Runs the queued MOVEA records whose entries are now all defined (a final
// pass).
void deferred_movea_pass();

}  // namespace rpgcheck
