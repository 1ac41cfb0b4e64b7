// Operand blocks: each statement's operands, written in order while the
// statements are parsed, kept as intermediate records of kind 2, and read
// back block by block by the analysis, which may replace an operand's entry
// and write the blocks back in place.
#include "rpg/rpgcheck/scan/operandblocks.h"

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/core/intermediate.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/runcontext.h"

namespace rpgcheck {

namespace {

// Prologue fields.
constexpr std::size_t kPrologueFurther = 18;
constexpr std::size_t kPrologueContinues = 20;
// Item kinds.
constexpr std::uint16_t kItemHeader = 0;
constexpr std::uint16_t kItemCondition = 1;
// The operation field of a fixed-form calculation (0-based column 25).
constexpr std::uint16_t kOperationColumn = 25;
constexpr std::uint16_t kOperationLength = 10;

struct writer_state {
  operand_block* first = nullptr;
  operand_block* current = nullptr;
  operand_block* last = nullptr;
  std::uint8_t* header = nullptr;
  std::uint8_t* prologue = nullptr;
};

struct reader_state {
  operand_block* first = nullptr;
  operand_block* current = nullptr;
  std::uint8_t* prologue = nullptr;
  std::uint8_t* header = nullptr;
  operand_block* ref_block = nullptr;  // the statement's first reference
  std::uint32_t ref_place = 0;
};

// A 32-bit reference to an entry: its place (from 1) in the run's table of
// referenced entries; 0 is none.
// The entries by reference number (from 1), and the numbers by entry in an
// open-addressed table: a reference is looked up for every operand written.
struct reference_table {
  std::vector<dict_entry*> entries;
  std::vector<std::pair<const dict_entry*, std::uint32_t>> slots;  // a null entry: free
  int slot_bits = 0;

  std::size_t slot_of(const dict_entry* entry) const {
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(entry));
    return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> (64 - slot_bits));
  }
  // The free slot or the entry's own.
  std::size_t find(const dict_entry* entry) const {
    const std::size_t mask = slots.size() - 1;
    std::size_t i = slot_of(entry);
    while (slots[i].first != nullptr && slots[i].first != entry) i = (i + 1) & mask;
    return i;
  }
  // Kept at most three quarters full.
  void make_room() {
    if ((entries.size() + 1) * 4 <= slots.size() * 3) return;
    slot_bits = slot_bits == 0 ? 10 : slot_bits + 1;
    slots.assign(std::size_t{1} << slot_bits, {nullptr, 0});
    for (std::size_t n = 0; n < entries.size(); ++n) slots[find(entries[n])] = {entries[n], static_cast<std::uint32_t>(n + 1)};
  }
};

// The run's operand blocks (a part of the run context): the writer, the
// writer saved over a nested statement, the reader, the blocks given back
// for reuse, the pool that owns every block, and the reference table.
struct blocks_state {
  writer_state writer;
  writer_state saved_writer;
  reader_state reader;
  operand_block* free_blocks = nullptr;
  std::vector<std::unique_ptr<operand_block>> pool;
  reference_table references;
};

blocks_state& blocks() { return current_run().part<blocks_state>(); }
std::vector<std::unique_ptr<operand_block>>& block_pool() { return blocks().pool; }

void put_u32(std::uint8_t* at, std::uint32_t v) { std::memcpy(at, &v, 4); }
void put_u16(std::uint8_t* at, std::uint16_t v) { std::memcpy(at, &v, 2); }

operand_block* take_block() {
  blocks_state& run_blocks = blocks();
  operand_block* b = run_blocks.free_blocks;
  if (b != nullptr) {
    run_blocks.free_blocks = b->next;
  } else {
    // Blocks are owned by this module, not by the run's memory, so that a
    // release of the run's memory never leaves the writer on a freed block.
    block_pool().push_back(std::make_unique<operand_block>());
    b = block_pool().back().get();
  }
  std::memset(b, 0, sizeof *b);
  return b;
}

// Room for an item of `size` bytes in the block: the block is kept while its
// used data plus the item stays below its data size.
bool has_room(const operand_block* b, std::size_t size) { return b->place + size < kOperandBlockData; }

std::uint8_t* write_prologue(operand_block* b) {
  std::uint8_t* p = b->data + b->place;
  const run_state& st = state();
  put_u32(p + 0, current_statement_number());
  put_u32(p + 4, st.statement);
  put_u32(p + 8, static_cast<std::uint16_t>(current_source_number()));
  put_u32(p + 12, specification_marker());
  b->place += kBlockPrologueSize;
  return p;
}

// Links a further block behind the last one, for the statement given.
void open_further_block(std::uint32_t statement) {
  blocks_state& run_blocks = blocks();
  if (run_blocks.writer.current != nullptr) put_u16(run_blocks.writer.current->data + kPrologueFurther, 1);
  operand_block* b = take_block();
  if (run_blocks.writer.last != nullptr) run_blocks.writer.last->next = b;
  if (run_blocks.writer.first == nullptr) run_blocks.writer.first = b;
  run_blocks.writer.current = run_blocks.writer.last = b;
  run_blocks.writer.prologue = write_prologue(b);
  b->statement = statement;
  put_u16(run_blocks.writer.prologue + kPrologueContinues, 1);
}

// Room for an item in the current block, opening a further one when needed.
std::uint8_t* item_place(std::size_t size) {
  blocks_state& run_blocks = blocks();
  if (run_blocks.writer.current == nullptr) begin_operand_blocks(current_statement_number());
  if (!has_room(run_blocks.writer.current, size)) open_further_block(run_blocks.writer.current->statement);
  return run_blocks.writer.current->data + run_blocks.writer.current->place;
}

void free_chain_to_list(operand_block* first) {
  while (first != nullptr) {
    operand_block* next = first->next;
    release_block(first);
    first = next;
  }
}

// Positions the reader on the first statement header of its block and the
// first reference behind it.
void position_reader() {
  blocks_state& run_blocks = blocks();
  operand_block* b = run_blocks.reader.first;
  run_blocks.reader.current = b;
  run_blocks.reader.prologue = b->data;
  std::uint32_t place = kBlockPrologueSize;
  while (place + kConditionRecordSize <= b->data_length && item_u16(b->data, place) == kItemCondition) {
    place += kConditionRecordSize;
  }
  run_blocks.reader.header = nullptr;
  if (place + kStatementHeaderSize <= b->data_length && item_u16(b->data, place) == kItemHeader) {
    run_blocks.reader.header = b->data + place;
    place += kStatementHeaderSize;
  }
  b->place = place;
  run_blocks.reader.ref_block = b;
  run_blocks.reader.ref_place = place;
}

reference_table& references() { return blocks().references; }

}  // namespace

std::uint32_t entry_reference(dict_entry* entry) {
  if (entry == nullptr) return 0;
  reference_table& t = references();
  t.make_room();
  const std::size_t i = t.find(entry);
  if (t.slots[i].first == nullptr) {
    t.entries.push_back(entry);
    t.slots[i] = {entry, static_cast<std::uint32_t>(t.entries.size())};
  }
  return t.slots[i].second;
}

dict_entry* referenced_entry(std::uint32_t reference) {
  const reference_table& t = references();
  return reference == 0 || reference > t.entries.size() ? nullptr : t.entries[reference - 1];
}

namespace {

}  // namespace

std::uint32_t item_u32(const std::uint8_t* item, std::size_t offset) {
  std::uint32_t v;
  std::memcpy(&v, item + offset, 4);
  return v;
}

std::uint16_t item_u16(const std::uint8_t* item, std::size_t offset) {
  std::uint16_t v;
  std::memcpy(&v, item + offset, 2);
  return v;
}

void begin_operand_blocks(std::uint32_t statement) {
  blocks_state& run_blocks = blocks();
  operand_block* b = take_block();
  run_blocks.writer.first = run_blocks.writer.current = run_blocks.writer.last = b;
  b->statement = statement;
  run_blocks.writer.prologue = write_prologue(b);
  run_blocks.writer.header = nullptr;
}

std::uint8_t* begin_operand_statement(std::uint8_t kind, const source_position* position) {
  blocks_state& run_blocks = blocks();
  std::uint8_t* h = item_place(kStatementHeaderSize);
  std::memset(h, 0, kStatementHeaderSize);
  put_u16(h, kItemHeader);
  h[4] = kind;
  if (position != nullptr) {
    put_u32(h + 20, position->statement);
    put_u16(h + 24, position->column);
    put_u16(h + 26, position->length);
  } else {
    put_u32(h + 20, item_u32(run_blocks.writer.prologue, 4));
    put_u16(h + 24, kOperationColumn);
    put_u16(h + 26, kOperationLength);
  }
  run_blocks.writer.current->place += kStatementHeaderSize;
  run_blocks.writer.header = h;
  return h;
}

std::uint8_t* first_block_prologue() { return blocks().writer.first != nullptr ? blocks().writer.first->data : nullptr; }

void add_condition_record(std::uint8_t value, bool bit1, bool bit2) {
  std::uint8_t* c = item_place(kConditionRecordSize);
  std::memset(c, 0, kConditionRecordSize);
  put_u16(c, kItemCondition);
  c[4] = static_cast<std::uint8_t>((bit1 ? 0x01 : 0) | (bit2 ? 0x02 : 0));
  c[8] = value;
  blocks().writer.current->place += kConditionRecordSize;
}

int add_short_item(const std::uint8_t bytes[3]) {
  blocks_state& run_blocks = blocks();
  std::uint8_t* at = item_place(kShortItemSize);
  std::memcpy(at, bytes, kShortItemSize);
  run_blocks.writer.current->place += kShortItemSize;
  if (run_blocks.writer.header != nullptr) put_u32(run_blocks.writer.header + 12, item_u32(run_blocks.writer.header, 12) | kUsageShortItems);
  return 1;
}

int append_operand_ref(std::uint32_t usage, dict_entry* entry, const source_position& position,
                       operand_handle* handle) {
  if (entry != nullptr && entry->type == FIELD_NAME) report_undefined_subfield(entry, position);
  auto& writer = blocks().writer;  // the run's, looked up once: this runs for every operand
  if (writer.current == nullptr) begin_operand_blocks(position.statement);
  const bool working = entry != nullptr && entry->type == 28;
  if ((!working && position.statement != writer.current->statement) || !has_room(writer.current, kOperandRefSize)) {
    open_further_block(position.statement);
  }
  // The header may lie in an earlier block of the chain.
  if (writer.header != nullptr) put_u32(writer.header + 12, item_u32(writer.header, 12) | usage);
  operand_block* b = writer.current;
  std::uint8_t* r = b->data + b->place;
  std::memset(r, 0, kOperandRefSize);
  put_u32(r + 4, position.statement);
  put_u16(r + 8, position.column);
  put_u16(r + 10, position.length);
  const operand_handle at{b, b->place};
  if (handle != nullptr) *handle = at;
  b->place += kOperandRefSize;
  patch_operand_ref(entry, at);
  return 1;
}

void append_operand_ref(std::uint32_t usage, dict_entry* entry, const source_position& position) {
  append_operand_ref(usage, entry, position, nullptr);
}

void patch_operand_ref(dict_entry* entry, const operand_handle& handle) {
  if (handle.block == nullptr || handle.offset + kOperandRefSize > kOperandBlockData) return;
  put_u32(handle.block->data + handle.offset, entry_reference(entry));
}

int flush_pending_records() {
  blocks_state& run_blocks = blocks();
  int result = 0;
  operand_block* b = run_blocks.writer.first;
  while (b != nullptr) {
    result = emit_intermediate_record(b->data, b->place, kRecordOperandBlock);
    if (result != 0) break;
    operand_block* next = b->next;
    release_block(b);
    b = next;
  }
  // Blocks not written stay the run's memory; the chain is empty either way.
  run_blocks.writer.first = run_blocks.writer.current = run_blocks.writer.last = nullptr;
  run_blocks.writer.header = run_blocks.writer.prologue = nullptr;
  return result;
}

std::uint8_t* save_operand_state() {
  blocks_state& run_blocks = blocks();
  std::uint8_t* header = run_blocks.writer.header;
  run_blocks.saved_writer = run_blocks.writer;
  run_blocks.writer = writer_state{};
  return header;
}

void restore_operand_state(std::uint8_t** first_block_data, std::uint8_t** header) {
  blocks_state& run_blocks = blocks();
  run_blocks.writer = run_blocks.saved_writer;
  run_blocks.saved_writer = writer_state{};
  if (first_block_data != nullptr) *first_block_data = run_blocks.writer.prologue;
  if (header != nullptr) *header = run_blocks.writer.header;
}

int read_operand_blocks(std::uint8_t** prologue, std::uint8_t** header) {
  blocks_state& run_blocks = blocks();
  free_chain_to_list(run_blocks.reader.first);
  run_blocks.reader = reader_state{};
  operand_block* last = nullptr;
  for (;;) {
    const std::uint8_t* data = nullptr;
    const std::uint16_t length = next_intermediate_record(&data);
    if (length == 0) break;
    operand_block* b = take_block();
    const std::uint32_t kept = length < kOperandBlockData ? length : kOperandBlockData;
    std::memcpy(b->data, data, kept);
    b->data_length = kept;
    tell_intermediate_record(&b->handle);
    if (last != nullptr) last->next = b;
    else run_blocks.reader.first = b;
    last = b;
    if (kept < kBlockPrologueSize || item_u16(b->data, kPrologueFurther) == 0) break;
  }
  if (run_blocks.reader.first == nullptr) return 0;
  position_reader();
  if (prologue != nullptr) *prologue = run_blocks.reader.prologue;
  if (header != nullptr) *header = run_blocks.reader.header;
  return 1;
}

dict_entry* next_operand_ref(source_position* position, operand_handle* handle) {
  blocks_state& run_blocks = blocks();
  operand_block* b = run_blocks.reader.current;
  if (b == nullptr) return nullptr;
  if (b->place + kOperandRefSize > b->data_length) {
    if (item_u16(b->data, kPrologueFurther) == 0 || b->next == nullptr) return nullptr;
    b = run_blocks.reader.current = b->next;
    b->place = kBlockPrologueSize;
    if (b->place + kOperandRefSize > b->data_length) return nullptr;
  }
  const std::uint8_t* r = b->data + b->place;
  if (position != nullptr) *position = {item_u32(r, 4), item_u16(r, 8), item_u16(r, 10)};
  if (handle != nullptr) *handle = {b, b->place};
  b->place += kOperandRefSize;
  return referenced_entry(item_u32(r, 0));
}

const std::uint8_t* skip_short_item() {
  operand_block* b = blocks().reader.current;
  if (b == nullptr || b->place + kShortItemSize > b->data_length) return nullptr;
  const std::uint8_t* item = b->data + b->place;
  b->place += kShortItemSize;
  return item;
}

void rewind_operand_refs() {
  blocks_state& run_blocks = blocks();
  if (run_blocks.reader.ref_block == nullptr) return;
  run_blocks.reader.current = run_blocks.reader.ref_block;
  run_blocks.reader.current->place = run_blocks.reader.ref_place;
}

void write_back_operand_blocks() {
  for (operand_block* b = blocks().reader.first; b != nullptr; b = b->next) rewrite_record_at(b->data, b->handle);
}

void set_statement_kind(std::uint8_t* prologue, std::uint8_t kind) {
  if (prologue == nullptr) return;
  std::uint8_t* item = prologue + kBlockPrologueSize;
  if (item_u16(item, 0) == kItemCondition) item += kConditionRecordSize;
  item[4] = kind;
}

void release_block(operand_block* block) {
  blocks_state& run_blocks = blocks();
  if (block == nullptr) return;
  block->next = run_blocks.free_blocks;
  run_blocks.free_blocks = block;
}

void release_block_chain(operand_block* first) {
  if (first == nullptr) return;
  operand_block** tail = &blocks().free_blocks;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = first;
}

void forget_free_blocks() { blocks().free_blocks = nullptr; }

void reset_operand_blocks() { current_run().part<blocks_state>() = blocks_state{}; }

void reset_operand_stream() {
  blocks_state& run_blocks = blocks();
  // Whatever the writers and the reader still hold was written out or read
  // back already; their blocks go back for reuse.
  free_chain_to_list(run_blocks.writer.first);
  free_chain_to_list(run_blocks.saved_writer.first);
  free_chain_to_list(run_blocks.reader.first);
  run_blocks.writer = writer_state{};
  run_blocks.saved_writer = writer_state{};
  run_blocks.reader = reader_state{};
}

}  // namespace rpgcheck
