// The x87 control words of compiled code and the floating-point and
// lookupswitch helpers (helper slots 1 and 31 to 38). x87 and register
// names are part of their interface.
#pragma once

#include <cstdint>

// Byte offsets in the constant area of the 80-bit scale factors 2^-15360
// and 2^+15360 (the exponent bias of the x87's registers less the
// double's), and 2^-7680 for a square: a double product or quotient
// computed with one operand scaled down rounds where the double's own
// range ends, subnormals included.
constexpr int JIT_FP_SCALE_DOWN_OFFSET = 16;
constexpr int JIT_FP_SCALE_UP_OFFSET = 32;
constexpr int JIT_FP_SCALE_SQUARE_OFFSET = 48;

extern "C" {
// The constant area compiled code reads: the four control words 0x027F
// (double, nearest; what compiled code runs with), 0x0E7F (double, toward
// zero), 0x007F (single, nearest), 0x0C7F (single, toward zero), then the
// scale factors.
const uint16_t* jit_fp_control_words();

// EAX the match-offset pairs (big-endian, 8 bytes each), EDX the number of
// pairs - 1, ECX the key; the return address points at the code addresses
// (default first, then one per pair). Jumps there; EBX, EBP, ECX kept.
void ofs_lookupswitch();
// ST0 exponent y, ST1 base x: ST0 = x to the power y.
void ofs_powerof();
// ST0 x: ST0 = ln x / e to the power x / x rounded down / x rounded up.
void ofs_logof();
void ofs_expof();
// ST0 x, ST1 y: ST0 the Java maximum / minimum, ST1 the other value.
void ofs_maxof();
void ofs_minof();
void ofs_floorof();
void ofs_ceilof();
// ST0 a value whose conversion to an integer overflowed: EAX and EDX the
// values to use (0x7FFFFFFF/0xFFFFFFFF above, 0x80000000/0 below, 0/0 for
// a NaN); ST0 stays.
void ofs_get_correct_f2i();
}
