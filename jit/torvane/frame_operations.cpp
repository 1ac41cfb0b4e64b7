// Frame operations over the interpreter's Java frames.
#include "jit/torvane/frame_operations.h"

#include <cstring>

namespace torvane {
namespace {

using jvm::FrameTraverser;
using jvm::JavaFrame;

constexpr uint32_t kFrameMagic = 0x00FACADE;

void ft_init(ExecEnv* ee, FrameTraverser* t) {
  memset(t, 0, sizeof *t);
  t->current.javaFrame = ee ? ee->current_frame : nullptr;
  t->previous.javaFrame = t->current.javaFrame ? t->current.javaFrame->prev : nullptr;
}
void fi_copy(const FrameTraverser* from, FrameTraverser* to) { memcpy(to, from, sizeof *to); }
void fi_prev(FrameTraverser* t) {
  t->current = t->previous;
  t->previous = {};
  t->previous.javaFrame = t->current.javaFrame ? t->current.javaFrame->prev : nullptr;
}
int fi_more(FrameTraverser* t) { return t->current.javaFrame || t->current.frameAddress ? 1 : 0; }
methodblock* fi_method(FrameTraverser* t) {
  return t->current.javaFrame ? t->current.javaFrame->current_method : nullptr;
}
void* fi_pc(FrameTraverser* t) { return t->current.javaFrame ? t->current.javaFrame->lastpc : nullptr; }
int fi_zero() { return 0; }
uint32_t fi_magic() { return kFrameMagic; }
uint32_t fi_current_frame(ExecEnv* ee) { return ee->current_frame ? 1 : 0; }
void* fi_current_frame_pc(ExecEnv* ee) { return ee->current_frame ? ee->current_frame->lastpc : nullptr; }
void* fi_current_frame_address(ExecEnv* ee) { return ee->current_frame; }
void fi_none() {}

template <typename F>
uint32_t entry(F* fn) {
  return uint32_t(uintptr_t(reinterpret_cast<void*>(fn)));
}

}  // namespace

void jlf_push(ExecEnv* ee, jvm::jit_last_frame* record, void* position, void* frameValue) {
  record->prev = ee->last_frame;
  record->ret_slot = reinterpret_cast<void*>(uintptr_t(position) | 1);
  record->unused = uint32_t(uintptr_t(frameValue));
  record->ebp = nullptr;
  ee->last_frame = reinterpret_cast<jvm::jit_last_frame*>(&record->ret_slot);
}

void jlf_pop(ExecEnv* ee, jvm::jit_last_frame* record) {
  ee->last_frame = reinterpret_cast<jvm::jit_last_frame*>(uintptr_t(record->prev) & ~uintptr_t(3));
}

jvm::jit_last_frame* jlf_of_link(jvm::jit_last_frame* link) {
  return link ? reinterpret_cast<jvm::jit_last_frame*>(reinterpret_cast<char*>(link) - 4) : nullptr;
}

methodblock* fi_current_frame_method(ExecEnv* ee) {
  return ee->current_frame ? ee->current_frame->current_method : nullptr;
}

uint32_t fi_set_mode(ExecEnv* ee, uint32_t mode) {
  uint32_t old = ee->jit_ee.exec_mode;
  ee->jit_ee.exec_mode = mode;
  return old;
}
uint32_t fi_get_mode(ExecEnv* ee) { return ee->jit_ee.exec_mode; }

int compiled_frame_handler(jvm::exception_record*, void*, jvm::x86_context*, void*) {
  return jvm::ExceptionContinueSearch;
}

void fill_frame_operations(uint32_t* table) {
  const uint32_t entries[jvm::kFrameOperations] = {
      entry(&ft_init),
      entry(&fi_copy),
      entry(&fi_prev),
      entry(&fi_more),
      entry(&fi_method),
      entry(&fi_pc),
      entry(&fi_zero),
      entry(&fi_magic),
      entry(&fi_current_frame),
      entry(&fi_current_frame_method),
      entry(&fi_current_frame_pc),
      entry(&fi_current_frame_address),
      entry(&fi_set_mode),
      entry(&fi_get_mode),
      // Posting an exception to a thread and the remaining operations
      // concern compiled frames only.
      entry(&fi_none),
      entry(&fi_none),
      entry(&fi_none),
      entry(&fi_none),
  };
  memcpy(table, entries, sizeof entries);
}

}  // namespace torvane
