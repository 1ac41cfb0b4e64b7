// Register wishes carried backwards through a method in quadruple form, so
// that a local already sits in the register a later operation needs: from
// the operands bound to registers, from uses to definitions and across
// blocks, calls and string moves taking away the registers they destroy.
// A colour is a set of registers (eax 0x01, edx 0x02, ecx 0x04, ebx 0x08,
// ebp 0x10, esi 0x20, edi 0x40), required with 0x80, else a preference.
// Results: colours in the operands' register bytes, the registers claimed
// at each quadruple (quadruple::constrained_regs) and the colours at the entry of
// every block with several predecessors (bbattribute::entry_color_locals).
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;
struct codeattribute;
struct dfa_attr;

constexpr uint8_t COLOUR_REQUIRED = 0x80;
// The method's skip selector (the low byte of method_attrib) that switches
// the pass off for one method.
constexpr uint32_t SKIP_SELECT_CONSTRAINT_PROPA = 16;

// 0, or 1 without memory. Switched off, it clears every quadruple's bytes.
int ConstraintPropa_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);
// The backward transfer of block b: entry receives the colours at its
// entry from those at its exit.
void ConstraintPropa_Q_Block(methodinformation* minfo, int b, uint8_t* entry, const uint8_t* exit);
// Both claimed-register bytes of every quadruple of every block become 0.
void ConstraintPropa_Q_Clear(methodinformation* minfo);
// The OR of the required colours of an array of nlocals colours.
uint8_t ConstraintPropa_Q_UsedRegs(const methodinformation* minfo, const uint8_t* colours);
// Registers r destroyed: a required colour loses them and, left empty,
// becomes the preference of every register outside r and used; a
// preference simply loses them.
void ConstraintPropa_Q_Clobber(const methodinformation* minfo, uint8_t r, uint8_t used, uint8_t* colours);
bool ConstraintPropa_Q_ReadsLocal(int slot, const codeattribute* c);
bool ConstraintPropa_Q_IsCopyAtLastUse(const codeattribute* c);

}  // namespace torvane
