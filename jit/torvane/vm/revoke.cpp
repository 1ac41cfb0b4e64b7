// Revocation and deferred release of compiled code.
#include "jit/torvane/vm/revoke.h"

#include "jit/torvane/vm/code_memory.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/register_committed_code.h"

#include <atomic>
#include <utility>

namespace torvane {
namespace {

constexpr int kBatch = 16;
constexpr uint32_t kEventMethodUnload = 8;
constexpr uint32_t kProfileUnload = 0x100;

// A pending list: two slots, reached through front and back pointers that
// are exchanged when the queued items move to the front.
struct pending_list {
  void* slots[2];
  void** front;
  void** back;
};
pending_list gMethods;  // items: compiled-code addresses {link, registry entry}
pending_list gRecords;  // items: per-method record arrays {link}
std::atomic<int> gBusy{0};

void initList(pending_list& list) {
  list.slots[0] = list.slots[1] = nullptr;
  list.front = &list.slots[0];
  list.back = &list.slots[1];
}

void** linkOf(void* item) { return static_cast<void**>(item); }

void queue(pending_list& list, void* item) {
  *linkOf(item) = *list.back;
  *list.back = item;
  void* next = *linkOf(item);
  void* nextNext = next ? *linkOf(next) : nullptr;
  jit_code_printf("\t%x -> %x -> %x\n", unsigned(uintptr_t(item)), unsigned(uintptr_t(next)),
                  unsigned(uintptr_t(nextNext)));
}

void switchList(pending_list& list, const char* trace) {
  if (*list.front || !*list.back) return;
  std::swap(list.front, list.back);
  jit_code_printf("%s", trace);
}

// Payload size of a block of the allocator (the size word before it).
uint32_t payloadSize(void* payload) { return static_cast<uint32_t*>(payload)[-1] & ~7u; }

// Deregisters a batch of entries and frees each entry's chain of blocks.
uint32_t releaseBatch(committed_code** entries, int n) {
  deregister_committed_code(entries, n);
  uint32_t bytes = 0;
  for (int i = 0; i < n; ++i) {
    if (!entries[i]) continue;
    void* block = reinterpret_cast<char*>(entries[i]) - 4;
    while (block) {
      void* next = *static_cast<void**>(block);
      bytes += payloadSize(block);
      jit_mem_free(block);
      block = next;
    }
  }
  return bytes;
}

}  // namespace

void jit_revoke_init() {
  initList(gMethods);
  initList(gRecords);
  gBusy = 0;
}

void revoke_committed_codes(ClassClass* cb) {
  if (cb->methods_count > 0) {
    void* records = cb->methods[0].CompiledCodeInfo;
    registry_reader_enter();
    jit_code_printf("revoke_committed_codes: class=%s\n", cb->name);
    uint32_t* profiling = profilingFlags();
    for (int i = 0; i < cb->methods_count; ++i) {
      methodblock* mb = &cb->methods[i];
      if (!(mb->fb.access & jvm::ACC_MACHINE_COMPILED) || !(mb->CompiledCodeFlags & 1) || !mb->CompiledCode) continue;
      jit_code_printf("revoke_committed_codes: \tmb=%s%s\n", mb->fb.name, mb->fb.signature);
      if (profiling[0] & kProfileUnload) {
        uint32_t record[5] = {kEventMethodUnload, 0, uint32_t(uintptr_t(mb)), 0, 0};
        lvEntry<void(const uint32_t*)>(jvm::LV_REPORT_EVENT)(record);
      }
      void* code = mb->CompiledCode;
      committed_code* cc = find_committed_code(code);
      // Installed code is read and execute only: the link and the entry go
      // into its first two words through a write window.
      code_write_window window(code, 2 * sizeof(void*));
      static_cast<void**>(code)[1] = cc;
      if (cc) mark_committed_code_revoked(cc);
      queue(gMethods, code);
    }
    if (records) {
      jit_code_printf("revoke_committed_codes: \tnccb=%x\n", unsigned(uintptr_t(records)));
      queue(gRecords, records);
    }
    registry_reader_leave();
  }
  switchList(gMethods, "<JIT: switch dual buffer1>\n");
  switchList(gRecords, "<JIT: switch dual buffer2>\n");
}

uint32_t jit_release_revoked() {
  int expected = 0;
  if (!gBusy.compare_exchange_strong(expected, 1)) return 0;
  uint32_t bytes = 0;
  ExecEnv* ee = jvmCurrentEnv();
  if (*gMethods.front) {
    jit_code_printf("%s ee=%x\n", "<JIT: deregistering (1) ...>", unsigned(uintptr_t(ee)));
    committed_code* batch[kBatch];
    int n = 0;
    int methods = 0;
    for (void* item = *gMethods.front; item;) {
      void* next = *linkOf(item);
      batch[n++] = static_cast<committed_code*>(static_cast<void**>(item)[1]);
      ++methods;
      if (n == kBatch) {
        bytes += releaseBatch(batch, n);
        n = 0;
      }
      item = next;
    }
    if (n) bytes += releaseBatch(batch, n);
    jit_code_printf("<JIT: (1) done. %d methods (%d bytes freed)> ee=%x\n", methods, int(bytes), unsigned(uintptr_t(ee)));
    *gMethods.front = nullptr;
  }
  if (*gRecords.front) {
    jit_code_printf("%s ee=%x\n", "<JIT: deregistering (2) ...>", unsigned(uintptr_t(ee)));
    int classes = 0;
    uint32_t recordBytes = 0;
    for (void* item = *gRecords.front; item;) {
      void* next = *linkOf(item);
      recordBytes += payloadSize(item);
      jit_mem_free(item);
      ++classes;
      item = next;
    }
    bytes += recordBytes;
    jit_code_printf("<JIT: (2) done. %d classes (%d bytes freed)> ee=%x\n", classes, int(recordBytes),
                    unsigned(uintptr_t(ee)));
    *gRecords.front = nullptr;
  }
  gBusy = 0;
  return bytes;
}

}  // namespace torvane
