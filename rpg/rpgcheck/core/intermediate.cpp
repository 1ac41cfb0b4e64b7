#include "rpg/rpgcheck/core/intermediate.h"

#include <cstring>

#include "rpg/rpgcheck/core/fatalexit.h"

namespace rpgcheck {

namespace {

struct buffer_header {
  buffer_header* next;
  std::uint32_t used;
};
// Places count as in a 4,096-byte buffer with an 8-byte header; the native
// header may be larger (a 64-bit link), and the buffer is longer by the
// difference, so that every buffer holds the same records everywhere.
constexpr std::uint32_t kSlack = sizeof(buffer_header) > kIntermediateHeader
                                     ? static_cast<std::uint32_t>(sizeof(buffer_header)) - kIntermediateHeader
                                     : 0;
constexpr std::uint32_t kFirstPlace = kIntermediateHeader;

struct intermediate_state {
  buffer_header* first = nullptr;
  buffer_header* current = nullptr;
  std::uint32_t place = 0;
  int kind = kRecordNone;
  bool have_last = false;
  intermediate_handle last{};
  proc_info main_info{};
  proc_info* info = nullptr;
};

intermediate_state& io() {
  static intermediate_state s;
  return s;
}

intermediate_observer& observer() {
  static intermediate_observer o = nullptr;
  return o;
}

proc_info& current_info() {
  intermediate_state& s = io();
  return s.info ? *s.info : s.main_info;
}

std::uint8_t* bytes(void* buffer) { return static_cast<std::uint8_t*>(buffer) + kSlack; }

buffer_header* new_buffer() {
  auto* b = static_cast<buffer_header*>(verifier_alloc(kIntermediateBufferSize + kSlack));
  b->next = nullptr;
  b->used = kFirstPlace;
  return b;
}

std::uint32_t length_at(buffer_header* b, std::uint32_t place) {
  std::uint32_t length;
  std::memcpy(&length, bytes(b) + place, 4);
  return length;
}

}  // namespace

void begin_intermediate_output() {
  intermediate_state& s = io();
  s = intermediate_state{};
  s.first = s.current = new_buffer();
  s.place = kFirstPlace;
  s.kind = kRecordNone;
}

void set_intermediate_procedure(proc_info* info) { io().info = info; }

int emit_intermediate_record(const void* data, std::uint32_t length, int kind) {
  intermediate_state& s = io();
  if (!s.current) begin_intermediate_output();
  if (length > kIntermediateMaxData) leave_run(kFatalInternal);
  if (s.place + length + kIntermediateRecordHeader > kIntermediateBufferSize) {
    buffer_header* b = new_buffer();
    // Writing goes on at the end of the chain.
    buffer_header* tail = s.current;
    while (tail->next) tail = tail->next;
    tail->next = b;
    s.current = b;
    s.place = kFirstPlace;
  }
  if (kind != s.kind) {
    if (kind >= 0 && kind < kIntermediateKinds) current_info().record_starts[kind] = {s.current, s.place};
    s.kind = kind;
  }
  std::uint8_t* at = bytes(s.current) + s.place;
  std::memcpy(at, &length, 4);
  at[4] = static_cast<std::uint8_t>(kind);
  if (length) std::memcpy(at + kIntermediateRecordHeader, data, length);
  s.place += length + kIntermediateRecordHeader;
  s.current->used = s.place;
  if (observer()) observer()(kind, static_cast<const std::uint8_t*>(data), length);
  return 0;
}

void set_intermediate_observer(intermediate_observer wanted) { observer() = wanted; }

int seek_intermediate_kind(int kind) {
  intermediate_state& s = io();
  if (kind < 0 || kind >= kIntermediateKinds) return 0;
  const intermediate_handle& start = current_info().record_starts[kind];
  s.current = static_cast<buffer_header*>(start.buffer);
  s.place = start.place;
  s.kind = kind;
  return 0;
}

std::uint16_t next_intermediate_record(const std::uint8_t** data) {
  intermediate_state& s = io();
  if (!s.current || s.place >= s.current->used) {
    s.have_last = false;
    return 0;
  }
  std::uint8_t* at = bytes(s.current) + s.place;
  if (at[4] != s.kind) {
    s.have_last = false;
    return 0;
  }
  const std::uint32_t length = length_at(s.current, s.place);
  if (data) *data = at + kIntermediateRecordHeader;
  s.have_last = true;
  s.last = {s.current, s.place};
  s.place += length + kIntermediateRecordHeader;
  if (s.place >= s.current->used) {
    s.current = s.current->next;
    s.place = kFirstPlace;
  }
  return static_cast<std::uint16_t>(length);
}

std::uint16_t read_intermediate_record(void* buffer) {
  const std::uint8_t* data = nullptr;
  const std::uint16_t length = next_intermediate_record(&data);
  if (length && buffer) std::memcpy(buffer, data, length);
  return length;
}

int rewrite_intermediate_record(const void* data) {
  intermediate_state& s = io();
  if (!s.have_last) return 1;
  return rewrite_record_at(data, s.last);
}

void tell_intermediate_record(intermediate_handle* handle) {
  intermediate_state& s = io();
  *handle = s.have_last ? s.last : intermediate_handle{};
}

int rewrite_record_at(const void* data, const intermediate_handle& handle) {
  if (!handle.buffer) return 0;
  auto* b = static_cast<buffer_header*>(handle.buffer);
  const std::uint32_t length = length_at(b, handle.place);
  std::memcpy(bytes(b) + handle.place + kIntermediateRecordHeader, data, length);
  return 0;
}

int free_buffer_chain() {
  intermediate_state& s = io();
  for (buffer_header* b = s.first; b;) {
    buffer_header* next = b->next;
    verifier_free(b);
    b = next;
  }
  s = intermediate_state{};
  return 4;
}

int add_unique_pair(pair_node** head, std::uint32_t key, std::uint32_t value, std::uint8_t kind) {
  pair_node** link = head;
  for (; *link; link = &(*link)->next)
    if ((*link)->key == key && (*link)->kind == kind) return 0;
  auto* node = static_cast<pair_node*>(verifier_alloc(sizeof(pair_node)));
  node->key = key;
  node->value = value;
  node->kind = kind;
  *link = node;
  return 1;
}

int find_pair(pair_node* head, std::uint32_t key, std::uint32_t* value, std::uint8_t kind) {
  for (pair_node* n = head; n; n = n->next) {
    if (n->key == key && n->kind == kind) {
      if (value) *value = n->value;
      return 2;
    }
  }
  return 3;
}

}  // namespace rpgcheck
