// Long arithmetic helpers of compiled code (helper slots 26 to 30). They
// use the generated code's convention: operands pushed as 32-bit words, the
// low word at the lower address; the 64-bit result in EDX:EAX; the caller
// removes the operands; EBX, ESI, EDI and ECX survive. A zero divisor traps
// in the routine (the processor's divide error).
#pragma once

extern "C" {
void ofs_ll_mul();
void ofs_ll_div();
void ofs_ll_rem();
void ofs_li_div();
void ofs_li_rem();
}
