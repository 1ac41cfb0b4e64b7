// Listings of a method's intermediate code: one line per code attribute
// (its place, in quadruple form the quadruple's operands, and the text of
// the instruction) and the whole-method listings built of those lines.
// Nothing is written when the stream is none; every piece goes through the
// thread filter and is flushed. A record that breaks the listing's
// assumptions is an internal consistency failure.
#pragma once

#include <cstdio>
#include <string>

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"

namespace torvane {

constexpr int QUADLEN = 1024;

// One line for the instruction *slot, the k-th of block bbIndex, with the
// running number `running`. Only bit 0 of battr is consulted; cp is the
// constant pool the instruction's indexes refer to, or none. is_pre relaxes
// the block checks and shortens the switch, goto and jsr texts.
void dump_codeattr_line(methodinformation* minfo, FILE* stream, int bbIndex, int k, int running, uint32_t battr,
                        jvm::cp_item_type* cp, codeattribute** slot, int is_pre);

// The text of one quadruple operand (empty for a unit not in use), in a
// buffer the next call overwrites.
const char* unit_string(methodinformation* minfo, FILE* stream, codeattribute** slot, const unit* u);

// The letters of an operand's memory class and type as the listing writes
// them, and the plain "%g" text of a float or double constant at an
// address ("???" for none).
char unit_class_letter(const unit& u);
char unit_type_letter(const unit& u);
std::string unit_float_value(uint32_t address, bool isDouble);

// Whole-method listings: every block's instructions with unreachable blocks
// and jumps to non-adjacent blocks marked; the same without removed
// quadruples; and every block with the given constant pool and relaxed
// checks.
void dump_codeattr(methodinformation* minfo, FILE* stream);
void dump_codeattr_except_removed(methodinformation* minfo, FILE* stream);
void dump_codeattr_pre(FILE* stream, methodinformation* minfo, jvm::cp_item_type* cp);

}  // namespace torvane
