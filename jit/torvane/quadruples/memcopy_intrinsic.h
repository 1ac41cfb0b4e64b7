// Recognition of System.arraycopy calls that compiled code performs as a
// plain memory copy: both arrays are known to have the same element type.
#pragma once

#include <cstdint>

namespace jvm {
struct methodblock;
}

namespace torvane {

struct methodinformation;
struct bbattribute;
struct codeattribute;
struct stackmap_desc;

// Bits of a recognised copy's op word: the source position, the
// destination position and the length are known to be positive.
constexpr uint32_t MEMCOPY_SRC_POS_POSITIVE = 0x200000;
constexpr uint32_t MEMCOPY_DST_POS_POSITIVE = 0x400000;
constexpr uint32_t MEMCOPY_LENGTH_POSITIVE = 0x800000;

// The method a resolved call names (through the constant pool of the
// block's class, or the method block the call holds), or null.
const jvm::methodblock* called_method(const methodinformation* minfo, const bbattribute* bb, const codeattribute* call);
// Whether a method is System.arraycopy(Object, int, Object, int, int).
bool is_arraycopy_method(const jvm::methodblock* mb);

// The element type code of an element descriptor's first character (as
// below), -1 for anything else.
int element_type_code(char c);
// The element type code of an array type (its descriptor's second
// character: Z 4, C 5, F 6, D 7, B 8, S 9, I 10, J 11, U 12, L or [ 2),
// -1 for anything else; *text gets the descriptor (terminated).
int array_element_code(methodinformation* minfo, const stackmap_desc* desc, const char** text);

// The element type code of the arrays an arraycopy call copies, or -1 when
// the call is not one that becomes a memory copy; sets the call's
// positive-operand bits. *fromArgument becomes 1 when one array was made in
// the method and the other is an argument the method never stores to: the
// two cannot be one array.
int recognize_arraycopy(methodinformation* minfo, const bbattribute* bb, codeattribute* call, int* fromArgument);

}  // namespace torvane
