// Per-check storage: a word pool, heap blocks freed at the end of the check,
// and the name table that interns the texts of a statement.
#include <cstdlib>
#include <cstring>

#include "rpg/rpglinecheck/checkstate.h"

namespace rlc {

// The link sits just in front of the returned address, which is how free_block finds it again.
// Memory is cleared only when zero is 1.
void* alloc_block(std::size_t size, int zero) {
  void* raw = std::malloc(size + sizeof(block_link));
  if (!raw) abandon_check(kCheckNoStorage);
  auto* link = static_cast<block_link*>(raw);
  link->next = state.blocks;
  state.blocks = link;
  void* user = link + 1;
  if (zero == 1) std::memset(user, 0, size);
  return user;
}

void* alloc_pool(std::size_t size) {
  const std::size_t words = (size + 3) / 4;
  // Records hold pointers: every allocation starts on an 8-byte boundary.
  state.pool_used += state.pool_used & 1;
  // The first test keeps the subtraction from wrapping, since the rounding above can push
  // pool_used past the end.
  if (state.pool_used <= kPoolWords && words <= kPoolWords - state.pool_used) {
    void* p = &state.pool[state.pool_used];
    state.pool_used += static_cast<std::uint32_t>(words);
    std::memset(p, 0, words * 4);
    return p;
  }
  // Cleared like pool memory, so callers get zeroed storage either way.
  return alloc_block(size, 1);
}

// An address that is not in the list, such as one from the pool, is left alone.
void free_block(void* address) {
  for (block_link** at = &state.blocks; *at; at = &(*at)->next) {
    if (static_cast<void*>(*at + 1) == address) {
      block_link* gone = *at;
      *at = gone->next;
      std::free(gone);
      return;
    }
  }
}

void free_all_blocks() {
  while (state.blocks) {
    block_link* next = state.blocks->next;
    std::free(state.blocks);
    state.blocks = next;
  }
}

// Frees nothing: blocks still linked here are then out of reach of free_all_blocks.
void reset_block_list() { state.blocks = nullptr; }

void reset_name_table() {
  // Chains and pool are reset together, because records live in the pool and old links would point
  // into reused memory.
  for (auto& head : state.chains) head = nullptr;
  state.pool_used = 0;
}

namespace {

std::uint32_t little_endian(const char* text, std::size_t n) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < n; ++i) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
  return value;
}

name_record* new_record(const char* text, std::size_t length, std::uint8_t kind) {
  auto* r = static_cast<name_record*>(alloc_pool(kNameHeadSize + length + 1));
  r->kind = kind;
  r->length = static_cast<std::uint16_t>(length);
  if (length) std::memcpy(r->text, text, length);
  r->text[length] = 0;
  return r;
}

}  // namespace

// The kind is not compared, so a known text keeps the kind it was first stored with. Empty text
// gets a new, unchained record each time, even when create is 0.
name_record* lookup_name(const char* text, std::size_t length, std::uint8_t kind, int create) {
  if (length == 0) return new_record(text, 0, kind);
  // Longer texts add their first and last four bytes, which may overlap: "ABCDE" adds "ABCD" and
  // "BCDE".
  std::uint32_t h = length <= 4 ? little_endian(text, length)
                                : little_endian(text, 4) + little_endian(text + length - 4, 4);
  const std::uint32_t chain = (h + (h >> 3)) % kNameChains;
  for (name_record* r = state.chains[chain]; r; r = r->next)
    if (r->length == length && std::memcmp(r->text, text, length) == 0) return r;
  if (!create) return nullptr;
  name_record* r = new_record(text, length, kind);
  r->next = state.chains[chain];
  state.chains[chain] = r;
  return r;
}

}  // namespace rlc
