// Exception throwers of compiled code.
#include "jit/torvane/vm/throwers.h"

#include <cstddef>
#include <iterator>

namespace torvane {
namespace {
using jvm::exception_record;
using jvm::x86_context;
// The assembly below relies on the record and context layouts.
static_assert(sizeof(exception_record) == 80);
static_assert(offsetof(exception_record, ExceptionAddress) == 12);
static_assert(offsetof(exception_record, NumberParameters) == 16);
static_assert(offsetof(x86_context, Edi) == 4 && offsetof(x86_context, Esi) == 8 && offsetof(x86_context, Ebx) == 12);
static_assert(offsetof(x86_context, Edx) == 16 && offsetof(x86_context, Ecx) == 20 && offsetof(x86_context, Eax) == 24);
static_assert(offsetof(x86_context, Ebp) == 28 && offsetof(x86_context, Eip) == 32 && offsetof(x86_context, Esp) == 40);
static_assert(offsetof(x86_context, ControlWord) == 44 && sizeof(x86_context) == 48);
struct code_name {
  uint32_t code;
  const char* name;
};
constexpr code_name kSystemCodeNames[] = {
    {0x80000001, "GUARD_PAGE"},          {0x80000002, "DATATYPE_MISALIGNMENT"},
    {0x80000003, "BREAKPOINT"},          {0x80000004, "SINGLE_STEP"},
    {0xC0000005, "ACCESS_VIOLATION"},    {0xC0000006, "IN_PAGE_ERROR"},
    {0xC000001D, "ILLEGAL_INSTRUCTION"}, {0xC0000025, "NONCONTINUABLE_EXCEPTION"},
    {0xC0000026, "INVALID_DISPOSITION"}, {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "FLT_DENORMAL_OPERAND"}, {0xC000008E, "FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "FLT_INEXACT_RESULT"},  {0xC0000090, "FLT_INVALID_OPERATION"},
    {0xC0000091, "FLT_OVERFLOW"},        {0xC0000092, "FLT_STACK_CHECK"},
    {0xC0000093, "FLT_UNDERFLOW"},       {0xC0000094, "INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "INT_OVERFLOW"},        {0xC0000096, "PRIV_INSTRUCTION"},
    {0xC00000FD, "STACK_OVERFLOW"},
};
// The compiler's codes 0xE0000001 to 0xE0000012 by their low bits.
constexpr const char* kCompilerCodeNames[] = {
    nullptr,           "ABSTRACTMETHOD", "ARRAY_OUTOFBOUNDS",  "ARRAYSTORE",       "CHECKCAST",
    "GETPUTFIELD",     "GETPUTSTATIC",   "INCOMPATIBLE_CLASS_CHANGE", "INTERFACE_FOUND", "INVOKEINTERFACE",
    "INVOKESTATIC",    "INVOKEVIRTUAL",  "LINKERROR",          "NULL_POINTER",     "THROWN",
    "DIV0",            "NEGATIVE_ARRAYSIZE", "OUT_OF_MEMORY",  "ILLEGAL_ACCESS",
};
}  // namespace

const char* exception_code_name(uint32_t code) {
  if ((code >> 29) == 7) {
    const uint32_t index = code & 0x1FFFFFFF;
    if (index < std::size(kCompilerCodeNames) && kCompilerCodeNames[index]) return kCompilerCodeNames[index];
    return "UNKNOWN";
  }
  for (const code_name& c : kSystemCodeNames)
    if (c.code == code) return c.name;
  return "UNKNOWN";
}

}  // namespace torvane

// The area: exception record at ESP, context at ESP+80, 128 bytes. Above it
// lies the return address into compiled code.
asm(R"(
    .text
    .intel_syntax noprefix

    .pushsection .data.rel.ro.torvane_throwers, "aw"
    .p2align 2
    .globl jit_thrower_addresses
jit_thrower_addresses:
    .popsection

    .equ THROW_AREA, 128
    .equ CTX, 80

    .macro THROWER name, code, athrow=0, listed=1
    .globl \name
    .type \name, @function
    .if \listed
    .pushsection .data.rel.ro.torvane_throwers, "aw"
    .long \name
    .popsection
    .endif
\name:
    sub esp, THROW_AREA
    mov [esp+CTX+4], edi
    mov [esp+CTX+8], esi
    mov [esp+CTX+12], ebx
    mov [esp+CTX+16], edx
    mov [esp+CTX+20], ecx
    mov [esp+CTX+24], eax
    mov [esp+CTX+28], ebp
    mov dword ptr [esp+CTX+44], 0
    fnstcw word ptr [esp+CTX+44]
    .if \athrow
    # The object becomes the pending exception and goes on in ECX.
    mov edx, fs:[0]
    mov edx, [edx-4]
    mov [edx+0x14], eax
    mov byte ptr [edx+0x10], 1
    mov [esp+CTX+20], eax
    .endif
    lea eax, [esp+THROW_AREA+4]
    mov [esp+CTX+40], eax
    mov eax, [esp+THROW_AREA]
    mov [esp+CTX+32], eax
    sub eax, 5
    mov [esp+12], eax
    mov dword ptr [esp], \code
    mov dword ptr [esp+4], 0
    mov dword ptr [esp+8], 0
    mov dword ptr [esp+16], 0
    jmp throw_through_chain
    .size \name, .-\name
    .endm

    # Calls the handler of the chain's head with (record, registration
    # record, context, context), the head saved just above the arguments;
    # then resumes as the context says.
throw_through_chain:
    mov eax, fs:[0]
    push eax
    lea ecx, [esp+4+CTX]
    push ecx
    push ecx
    push eax
    lea ecx, [esp+16]
    push ecx
    call [eax+4]
    add esp, 16
    pop eax
    mov fs:[0], eax
    mov ecx, esp
    fldcw word ptr [ecx+CTX+44]
    mov edi, [ecx+CTX+4]
    mov esi, [ecx+CTX+8]
    mov ebx, [ecx+CTX+12]
    mov eax, [ecx+CTX+24]
    mov ebp, [ecx+CTX+28]
    mov edx, [ecx+CTX+32]
    mov esp, [ecx+CTX+40]
    jmp edx

    THROWER ofs_athrow, 0xE000000E, 1
    THROWER ofs_exc_abstractmethod, 0xE0000001
    THROWER ofs_exc_array_outofbounds, 0xE0000002
    THROWER ofs_exc_arraystore, 0xE0000003
    THROWER ofs_exc_checkcast, 0xE0000004
    THROWER ofs_exc_getputfield, 0xE0000005
    THROWER ofs_exc_getputstatic, 0xE0000006
    THROWER ofs_exc_incompatible_class_change_field, 0xE0000007
    THROWER ofs_exc_incompatible_class_change_static, 0xE0000007
    THROWER ofs_exc_incompatible_class_change_invokevirtual, 0xE0000007
    THROWER ofs_exc_incompatible_class_change_invokestatic, 0xE0000007
    THROWER ofs_exc_incompatible_class_change_invokeinterface, 0xE0000007
    THROWER ofs_exc_interface_found, 0xE0000008
    THROWER ofs_exc_invokeinterface, 0xE0000009
    THROWER ofs_exc_invokestatic, 0xE000000A
    THROWER ofs_exc_invokevirtual, 0xE000000B
    THROWER ofs_exc_linkerror, 0xE000000C
    THROWER ofs_exc_null_pointer, 0xE000000D
    THROWER ofs_exc_thrown, 0xE000000E
    THROWER ofs_exc_div0, 0xE000000F
    THROWER ofs_exc_negative_arraysize, 0xE0000010
    THROWER ofs_exc_outof_memory, 0xE0000011
    THROWER ofs_exc_illegal_access, 0xE0000012
    THROWER async_throw_target, 0xE000000E, 0, 0

    .att_syntax prefix
)");
