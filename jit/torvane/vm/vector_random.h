// The hand-written bodies of six java/util/Vector methods and of
// java/util/Random.next, installed as the methods' compiled code in place
// of compiling them. Each body has an invoker entry (the machine's invoker
// contract, arguments on the stack), the ten-byte pre-entry of compiled
// methods and the compiled entry: EAX the receiver, EDX the first argument,
// ECX the second; the answer in EAX; EBX, ESI, EDI and EBP kept.
//
// Fields as compiled code reads them: a Vector's modification count, element
// array and element count in the three words after the object header; a
// Random's 48-bit seed in the 64-bit field after it.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

#include <cstdint>

namespace torvane {

// The owner value a body puts into a Vector's lock word for the few
// instructions of elementAt and removeElementAt.
constexpr uint32_t kShortHoldOwner = 0x7FFF0000u;
constexpr int kVectorModCount = 8;
constexpr int kVectorElements = 12;
constexpr int kVectorCount = 16;
// The second values the Vector bodies give the index error's thrower, in
// place of an array length: the library's text for a negative index
// ("Array index out of range: i"), or this flag over the element count the
// index reached ("i >= n").
constexpr uint32_t kIndexOutOfRange = 0xFFFFFFFEu;
constexpr uint32_t kElementCountFlag = 0x80000000u;

}  // namespace torvane

extern "C" {
// Installers named by the replacement table (standard calling convention).
void vector_element_at_install(jvm::methodblock* mb);
void vector_index_of_install(jvm::methodblock* mb);
void vector_index_of_from_install(jvm::methodblock* mb);
void vector_remove_element_at_install(jvm::methodblock* mb);
void vector_remove_element_install(jvm::methodblock* mb);
void vector_contains_install(jvm::methodblock* mb);
void random_next_install(jvm::methodblock* mb);

// The compiled entries.
void vector_element_at_body();
void vector_index_of_body();
void vector_index_of_from_body();
void vector_remove_element_at_body();
void vector_remove_element_body();
void vector_contains_body();
void random_next_body();

// The search of the Vector bodies, with the monitor held: the first index
// from `start` whose element equals `sought` (by reference for null or an
// array, else by the sought object's equals), -1 when there is none, -2
// when an equals left an exception pending.
int32_t vector_search(void* vector, int32_t start, void* sought);
}
