// The intermediate output: typed records that statements leave while they
// are read, kept in a chain of 4 KB buffers in memory and read back kind by
// kind by later passes, per procedure. And keyed pair lists.
#pragma once

#include <cstdint>

#include "rpg/rpgcheck/core/dictionary.h"
#include "platform/win/exports.h"

namespace rpgcheck {

constexpr std::uint32_t kIntermediateBufferSize = 4096;
constexpr std::uint32_t kIntermediateHeader = 8;
constexpr std::uint32_t kIntermediateRecordHeader = 5;
constexpr std::uint32_t kIntermediateMaxData =
    kIntermediateBufferSize - kIntermediateHeader - kIntermediateRecordHeader;

enum intermediate_kind : std::uint8_t {
  kRecordProcedureBegin = 0,
  kRecordInputSummary = 1,
  kRecordOperandBlock = 2,
  kRecordPositions = 3,
  kRecordProcedureEnd = 4,
  kRecordNone = 5,
};

// The procedure records (kinds 0 and 4): 24 bytes, the statement at 0, and
// at 16 the kind (16-bit), a flag (16-bit) and the procedure's prototype as
// an entry reference (32-bit).
constexpr std::uint32_t kProcedureRecordSize = 24;
constexpr int kProcedureRecordKind = 16, kProcedureRecordFlag = 18, kProcedureRecordPrototype = 20;

PLAT_TEST_EXPORT void begin_intermediate_output();
// The procedure whose start table records and seeks use; none selects the
// main procedure's table.
PLAT_TEST_EXPORT void set_intermediate_procedure(proc_info* info);
PLAT_TEST_EXPORT int emit_intermediate_record(const void* data, std::uint32_t length, int kind);
PLAT_TEST_EXPORT int seek_intermediate_kind(int kind);
// The data of the next record of the current kind (a pointer into the
// buffer) and its length; 0 at the end of the run of that kind.
PLAT_TEST_EXPORT std::uint16_t next_intermediate_record(const std::uint8_t** data);
std::uint16_t read_intermediate_record(void* buffer);
PLAT_TEST_EXPORT int rewrite_intermediate_record(const void* data);
PLAT_TEST_EXPORT void tell_intermediate_record(intermediate_handle* handle);
PLAT_TEST_EXPORT int rewrite_record_at(const void* data, const intermediate_handle& handle);
PLAT_TEST_EXPORT int free_buffer_chain();
// Sees every record as it is written (none: nothing is told).
using intermediate_observer = void (*)(int kind, const std::uint8_t* data, std::uint32_t length);
PLAT_TEST_EXPORT void set_intermediate_observer(intermediate_observer observer);

// Keyed pair lists.
struct pair_node {
  pair_node* next;
  std::uint32_t key;
  std::uint32_t value;
  std::uint8_t kind;
};
PLAT_TEST_EXPORT int add_unique_pair(pair_node** head, std::uint32_t key, std::uint32_t value, std::uint8_t kind);
// 2 and the value when a node with that key and kind exists, else 3.
PLAT_TEST_EXPORT int find_pair(pair_node* head, std::uint32_t key, std::uint32_t* value, std::uint8_t kind);

}  // namespace rpgcheck
