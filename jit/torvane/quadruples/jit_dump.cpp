// Dumps of block, depth-first, jsr and renumbering tables, and the name
// tables of the listings.
#include "jit/torvane/quadruples/jit_dump.h"

#include "jit/torvane/vm/jit_debug.h"

#include <cstring>
#include <string>

namespace torvane {

// Turns the compile state of a method into fixed-width text on a trace stream and supplies the
// spellings that listings print for opcodes, sub-operations, conditions and array types.
// dump_method_info is the full dump: the fields come first, then the block table and the
// depth-first list, then loops and jsr entries if there are any. The row builders return strings
// of constant width so that the columns line up, and the dump functions join and print them. Apart
// from narrow_copy, which fills its caller's buffer, the code only reads the structures, and the
// debug checks along the way test the tables' numbering.
#define TORVANE_OPCODE_NAME(name, kind, properties) "OPC_" #name,
// Indexed by opcode number, so the order comes from TORVANE_OPCODES alone. An extra entry fails to
// compile, while a short list would leave null pointers at the end. The extern declaration in the
// header gives this const array external linkage.
const char* const jit_opcode_names[kOpcodeCount] = {TORVANE_OPCODES(TORVANE_OPCODE_NAME)};
#undef TORVANE_OPCODE_NAME

namespace {

// Shared by the arithmetic and condition lookups, so an unknown code still prints something and
// the caller needs no null test.
constexpr const char* kUnknownSpelling = ".???.";

// The sub-operations 1 to 41; 8 is the minimum, spelt as the others are.
// The boolean not (42) that quadruple generation makes of a not has no
// spelling of its own and shows as unknown.
const char* const kArithSubops[] = {
    nullptr,  "+",       "-",         "*",        "&",       ".or.",    ".xor.",   ".max.",   ".min.",
    ".ieeerem.", ".atan2.", ".pow.",  "/",        "%%",      "<<",      ">>",      ">>>",     ".rotl.",
    ".rotr.", "-",       ".i2b.",     ".i2c.",    ".i2s.",   ".abs.",   ".not.",   ".sin.",   ".cos.",
    ".tan.",  ".asin.",  ".acos.",    ".atan.",   ".exp.",   ".log.",   ".sqrt.",  ".ceil.",  ".floor.",
    ".rint.", ".round.", ".F2I.",     ".D2L.",    ".I2Z.",   ".i2ub.",
};

// One status bit with the word printed for it. The table below is walked in its own order, which
// is not strictly the order of the bits.
struct status_word {
  uint32_t bit;
  const char* word;
};
// A status bit without an entry here prints nothing. A status of 0x101 gives "Fast Inlinable ".
constexpr status_word kCompileStatus[] = {
    {0x1, "Fast"},
    {0x100, "Inlinable"},
    {0x200, "InvokeReturn"},
    {0x400, "InlineDisable"},
    {0x800, "Recursive"},
    {0x1000, "Useless"},
    {0x4000, "PatchedLocalwork"},
    {0x8000, "InvokeOnlyItself"},
    {0x10000, "Inlinable_directly"},
    {0x800000, "Cp_access_method"},
    {0x100000, "Recursive_disable"},
    {0x1000000, "Throw_Exception"},
};

// A line of `count` copies of c.
std::string line(char c, int count) { return std::string(size_t(count), c); }

// Gives a blank for a clear bit instead of leaving it out, which keeps each letter in its own
// column.
char flag(uint32_t attr, uint32_t bit, char letter) { return (attr & bit) ? letter : ' '; }

// A block's code range: running indexes and bytecode offsets of its first
// and last code attributes.
std::string codeRange(const bbattribute* bb, int index, int count, int running, methodinformation* minfo) {
  // These blocks have no first or last attribute to read. The dashes are 27 characters wide, the
  // same as a formatted range with numbers of up to four digits.
  if (index == 0 || index >= count || bb->n_code <= 0 || (bb->attr & BBATTR_UNREACHABLE_CODE))
    return "  --- ( ---) -> --- ( ---) ";
  // From here on n_code is at least 1, so both indexes, 0 and n_code - 1, are valid.
  JIT_DEBUG_CHECK(bb->code != nullptr && bb->code[0] && bb->code[bb->n_code - 1]);
  methodblock* compiled = minfo->mb_back_chain;
  // A bytecode offset is shown only if the block's method belongs to the class being compiled and
  // the offset lies inside the compiled method's code. Otherwise -1 is printed, for instance for a
  // block inlined from another class.
  auto offset = [&](const codeattribute* c) {
    const bool own = bb->mcontext && compiled && bb->mcontext->fb.clazz == compiled->fb.clazz;
    return own && c->bc_offset >= 0 && c->bc_offset < compiled->code_length ? c->bc_offset : -1;
  };
  char text[64];
  // The end is inclusive: a block of 5 attributes that starts at running index 12 prints 12 -> 16.
  snprintf(text, sizeof text, " %4d (%4d) ->%4d (%4d) ", running, offset(bb->code[0]), running + bb->n_code - 1,
           offset(bb->code[bb->n_code - 1]));
  return text;
}

// The loop column of a block row: loop number, nest level and one letter for each loop flag that
// is set.
std::string loopPart(const bbattribute* bb) {
  // The 27 blanks match the width of the bracketed text below, so the columns after it stay
  // aligned for blocks outside loops. A change to that format needs the same change here.
  if (!(bb->attr & BBATTR_WITHIN_LOOP)) return line(' ', 27);
  const uint32_t a = bb->attr;
  const bool invalid = a & BBATTR_WITHIN_INVALID_LOOP;
  char text[64];
  // In an invalid loop the nest level is replaced by -1, so the stored value is not shown. The two
  // blanks at the end fill the flag field up to ten characters.
  snprintf(text, sizeof text, "[loop %3s:%2d,%2d,%c%c%c%c%c%c%c%c%c%c]", invalid ? "INV" : " ", bb->loop_id,
           invalid ? -1 : bb->nest_level, flag(a, BBATTR_LOOP_ENTRY_POINT, 'E'), flag(a, BBATTR_LOOP_EXIT_POINT, 'X'),
           flag(a, BBATTR_LOOP_REGION_TOP, 'T'), flag(a, BBATTR_LOOP_REGION_BOTTOM, 'B'),
           flag(a, BBATTR_WITHIN_INNER_LOOP, 'I'), flag(a, BBATTR_WITHIN_INNERMOST_LOOP, 'i'),
           flag(a, BBATTR_LOOP_INNERMOST_ENTRY_POINT, 'e'), flag(a, BBATTR_LOOP_INNERMOST_EXIT_POINT, 'x'), ' ', ' ');
  return text;
}

}  // namespace

// Bits above the low byte are ignored: 0x10C is looked up as 12 and gives "/".
const char* arith_subop_string(uint32_t code) {
  const uint32_t c = code & 0xFF;
  // Entry 0 is a null pointer, so the range starts at 1. The upper bound follows the table's size,
  // and a new spelling at its end is picked up without a change here.
  return c >= 1 && c < sizeof kArithSubops / sizeof kArithSubops[0] ? kArithSubops[c] : kUnknownSpelling;
}

// The conditions are numbered from 2, hence the shift by two: code 4 reads entry 2, "<". Codes 0,
// 1 and those above 7 are unknown.
const char* cond_string(uint32_t code) {
  static const char* const kConditions[] = {"==", "!=", "<", "<=", ">", ">="};
  const uint32_t c = code & 0xFF;
  return c >= 2 && c <= 7 ? kConditions[c - 2] : kUnknownSpelling;
}

// Codes 4 to 11 are the type operands of the newarray bytecode; 2 is accepted as well and gives
// "o".
const char* basic_type_letter(int typeCode) {
  switch (typeCode) {
    case 2: return "o";
    case 4: return "z";
    case 5: return "c";
    case 6: return "f";
    case 7: return "d";
    case 8: return "b";
    case 9: return "s";
    case 10: return "i";
    case 11: return "l";
    default:
      // The negated literal is always false, so reaching this line always fails the check. Where
      // the check lets execution go on, the caller still gets a printable "?".
      JIT_DEBUG_CHECK(!"an unknown basic type code");
      return "?";
  }
}

// Prints scalars, table addresses and a few short lists without following the block or loop
// tables. The method block may be null; its lines then show empty names and zeros.
void dump_method_info_fields(methodinformation* minfo, FILE* stream) {
  if (!stream) return;
  methodblock* mb = minfo->mb_back_chain;
  // Keeps the low 32 bits of an address, to fit the %08x columns. On a 64-bit build two different
  // pointers can therefore print alike.
  auto pointer = [](const void* p) { return unsigned(uintptr_t(p)); };
  jit_fprintf(stream, "mmmmm Method_info %s\n", line('m', 62).c_str());
  jit_fprintf(stream, "    method_attrib           : 0x%08x\n", minfo->method_attrib);
  jit_fprintf(stream, "    wsid                    : %d\n", int(uintptr_t(minfo->wsid)));
  jit_fprintf(stream, "    wsid_local              : %d\n", int(uintptr_t(minfo->wsid_local)));
  jit_fprintf(stream, "    n_reference             : %d\n", minfo->n_reference);
  jit_fprintf(stream, "    mb_back_chain           : 0x%08x (%s %s {%s})\n", pointer(mb), mb ? mb->fb.name : "",
              mb ? mb->fb.signature : "", mb ? mb->fb.clazz->name : "");
  jit_fprintf(stream, "    compile_status          : 0x%08x\n", mb ? mb->compile_status : 0);
  // The cast through uint16_t shows the low 16 bits as a value from 0 to 65535, so a count with
  // its top bit set does not print as negative.
  jit_fprintf(stream, "    maxstack                : %d\n", int(uint16_t(minfo->maxstack)));
  jit_fprintf(stream, "    nlocals                 : %d\n", int(uint16_t(minfo->nlocals)));
  jit_fprintf(stream, "    max_int_stack           : %d\n", int(minfo->max_int_stack));
  jit_fprintf(stream, "    max_fp_stack            : %d\n", int(minfo->max_fp_stack));
  jit_fprintf(stream, "    maxstack_orig           : %d\n", mb ? int(mb->maxstack) : 0);
  jit_fprintf(stream, "    nlocals_orig            : %d\n", mb ? int(mb->nlocals) : 0);
  jit_fprintf(stream, "    maxstack_result         : %d\n", int(uint16_t(minfo->maxstack)));
  jit_fprintf(stream, "    n_invoke                : %d\n", minfo->n_invoke);
  jit_fprintf(stream, "    max_nargments           : %d\n", int(uint16_t(minfo->max_nargments)));
  jit_fprintf(stream, "    nlocals_result          : %d\n", int(uint16_t(minfo->nlocals)));
  jit_fprintf(stream, "    n_code                  : %d\n", minfo->n_code);
  jit_fprintf(stream, "    n_bb                    : %d\n", minfo->n_bb);
  jit_fprintf(stream, "    bb_table_size           : %d\n", minfo->bb_table_size);
  jit_fprintf(stream, "    bb_table                : 0x%08x\n", pointer(minfo->bb_table));
  jit_fprintf(stream, "    n_dfs_list              : %d\n", minfo->n_dfs_list);
  jit_fprintf(stream, "    dfs_list                : 0x%08x\n", pointer(minfo->dfs_list));
  jit_fprintf(stream, "    n_loops                 : %d\n", minfo->n_loops);
  jit_fprintf(stream, "    loop_table_size         : %d\n", minfo->loop_table_size);
  jit_fprintf(stream, "    loop_table              : 0x%08x\n", pointer(minfo->loop_table));
  jit_fprintf(stream, "    n_tiles                 : %d\n", minfo->n_tiles);
  jit_fprintf(stream, "    tile_table              : 0x%08x\n", pointer(minfo->tile_table));
  jit_fprintf(stream, "    jsr_entry_size          : %d\n", minfo->jsr_entry_size);
  jit_fprintf(stream, "    n_jsr_entry             : %d\n", minfo->n_jsr_entry);
  jit_fprintf(stream, "    jsr_entry               : 0x%08x\n", pointer(minfo->jsr_entry));
  jit_fprintf(stream, "    n_invoke                : %d\n", minfo->n_invoke);
  jit_fprintf(stream, "    n_invoke_rec            : %d\n", minfo->n_invoke_rec);
  jit_fprintf(stream, "    n_syncpairs             : %d\n", minfo->n_syncpairs);
  jit_fprintf(stream, "    n_unresolve             : %d\n", minfo->n_unresolve);
  jit_fprintf(stream, "    backpatch_anchor        : 0x%08x\n", pointer(minfo->backpatch_anchor));
  jit_fprintf(stream, "    n_objcache              : %d\n", minfo->n_objcache);
  jit_fprintf(stream, "    objcache_anchor         : 0x%08x\n", pointer(minfo->objcache_anchor));
  jit_fprintf(stream, "    test_and_throw_anchor   : 0x%08x\n", pointer(minfo->test_and_throw_anchor));
  jit_fprintf(stream, "    invalid_fop_anchor      : 0x%08x\n", pointer(minfo->invalid_fop_anchor));
  jit_fprintf(stream, "    cins_list               : ");
  int entries = 0;
  for (const cins_entry* c = minfo->cins_list; c; c = c->next) {
    jit_fprintf(stream, "(%d,%d,%d),", c->numbers[0], c->numbers[1], c->numbers[2]);
    // Two blanks after every tenth triple group the list, which stays on one line.
    if (++entries % 10 == 0) jit_fprintf(stream, "  ");
  }
  jit_fprintf(stream, "\n");
  jit_fprintf(stream, "    actual_code_size        : %d\n", minfo->actual_code_size);
  jit_fprintf(stream, "    double_vector_index  : %d\n", int(minfo->double_vector_index));
  jit_fprintf(stream, "    double_vector        : ");
  // A missing vector prints NULL; the loop below tests the pointer again and so prints no digits.
  if (!minfo->double_vector) jit_fprintf(stream, "NULL");
  for (int i = 0; minfo->double_vector && i < minfo->double_vector_index; ++i)
    jit_fprintf(stream, "%1d", minfo->double_vector[i]);
  jit_fprintf(stream, "\n");
  jit_fprintf(stream, "    transfer_point_info     : ");
  // Both the attribute bit and the pointer are needed before the record is read. A single record
  // is printed, with the fixed index 1, and a block that is not set shows as -1.
  if ((minfo->method_attrib & MATTR_MMI_TRANSFER) && minfo->transfer_point_info) {
    const transfer_point* t = minfo->transfer_point_info;
    jit_fprintf(stream, "[%d] {0x%08x,%d,%d,0x%08x,%d,%d} ", 1, t->first, t->bb1 ? t->bb1->bb_id : -1,
                t->bb2 ? t->bb2->bb_id : -1, t->fourth, int(t->fifth), int(t->seventh));
  }
  jit_fprintf(stream, "\n%s\n\n", line('m', 80).c_str());
}

// The block table and the depth-first list are dumped even when empty, while the loop and jsr
// tables need at least one entry. dump_bb_table expects each block's bb_id to equal its table
// index, so blocks must not be in the middle of a renumbering here.
void dump_method_info(methodinformation* minfo, FILE* stream) {
  if (!stream) return;
  dump_method_info_fields(minfo, stream);
  dump_bb_table(minfo->bb_table, minfo->n_bb, minfo, stream);
  dump_dfs_list(minfo, stream);
  if (minfo->n_loops > 0) dump_loop_table(minfo->loop_table, minfo->n_loops, minfo, stream);
  if (minfo->n_jsr_entry >= 1) dump_jsr_entries(minfo->jsr_entry, minfo->n_jsr_entry, minfo, stream);
}

// Writes no line end, so the caller can go on with the same line.
void dump_compile_status(methodblock* mb, FILE* stream) {
  if (!stream) return;
  const uint32_t status = mb->compile_status;
  if (status == 0) jit_fprintf(stream, "NotCompiled ");
  for (const status_word& w : kCompileStatus)
    if (status & w.bit) jit_fprintf(stream, "%s ", w.word);
}

void dump_bb_table(bbattribute** table, int count, methodinformation* minfo, FILE* stream) {
  if (!stream) return;
  jit_fprintf(stream, "\n%s\nbb_table[bb_num=%d]:\n", line('s', 96).c_str(), count);
  // Counts the attributes of all earlier blocks, unreachable ones included. With code counts 0, 4
  // and 3, block 1 covers 0 to 3 and block 2 covers 4 to 6; an unreachable block shows dashes but
  // still leaves its gap in the numbering.
  int running = 0;
  for (int i = 0; i < count; ++i) {
    const bbattribute* bb = table[i];
    // Other rows name blocks by bb_id, so a table whose ids differ from its indexes would make the
    // edges unreadable.
    JIT_DEBUG_CHECK(bb->bb_id == i);
    // The row is collected in one string and printed by a single call. The part buffer is reused
    // for each piece and needs room only for the longest one.
    std::string text;
    char part[96];
    snprintf(part, sizeof part, "    %4d [%3d] %08x %08x:", i, bb->n_code, bb->attr, bb->attr2);
    text += part;
    text += codeRange(bb, i, count, running, minfo);
    text += loopPart(bb);
    const uint32_t a = bb->attr;
    snprintf(part, sizeof part, " %c%c%c%c%c%c", flag(a, BBATTR_WITHIN_EXCEPTION_HANDLE_CODE, 'H'),
             flag(a, BBATTR_FLAG_20000, 'E'), ' ', flag(a, BBATTR_UNREACHABLE_CODE, 'U'),
             flag(a, BBATTR_FLAG_100000, 'J'), flag(a, BBATTR_FLAG_400000, 'A'));
    text += part;
    snprintf(part, sizeof part, "[%2d][nb=%1d],[nf=%1d]:", bb->try_region_no, bb->n_bwd_entry, bb->n_fwd_entry);
    text += part;
    if (bb->fwd_entry) {
      const int shown = i == count - 1 ? bb->n_bwd_entry : bb->n_fwd_entry;
      for (int e = 0; e < shown; ++e) {
        snprintf(part, sizeof part, "%3d ", bb->fwd_entry[e]);
        text += part;
      }
      // Fills the edge list up to three columns of four characters. One edge is followed by eight
      // blanks; four or more edges get none and push the rest of the row to the right.
      for (int e = shown; e < 3; ++e) text += "    ";
    } else {
      // Twelve blanks stand for the same three empty columns when there is no edge array.
      text += line(' ', 12);
    }
    methodblock* compiled = minfo->mb_back_chain;
    // Only a block that comes from another method names its origin, which marks inlined code. The
    // class name is added when it differs from the compiled method's class or when there is no
    // compiled method to compare with.
    if (bb->mcontext != compiled) {
      if (!bb->mcontext) {
        text += "(null)";
      } else {
        text += bb->mcontext->fb.name;
        text += ' ';
        if (!compiled || bb->mcontext->fb.clazz != compiled->fb.clazz) text += bb->mcontext->fb.clazz->name;
      }
    }
    jit_fprintf(stream, "%s\n", text.c_str());
    running += bb->n_code;
  }
  jit_fprintf(stream, "%s\n\n", line('s', 96).c_str());
}

void dump_dfs_list(methodinformation* minfo, FILE* stream) {
  if (!stream) return;
  jit_fprintf(stream, "\n%s\n    DFS-LIST [%4d]: ", line('s', 80).c_str(), minfo->n_dfs_list);
  for (int i = 0; i < minfo->n_dfs_list; ++i) {
    const int b = minfo->dfs_list[i];
    // The range test must come before the table access. It also leaves the first and last block
    // unmarked, whatever their attributes are.
    const bool marked = b > 0 && b < minfo->n_bb - 1 && (minfo->bb_table[b]->attr & BBATTR_FLAG_8000000);
    jit_fprintf(stream, marked ? " (%d)" : " %d", b);
    // Forty is also a multiple of ten, so the line break has to be tested before the comma. The 21
    // blanks are the width of the list's heading, and the continuation lines start under the first
    // number.
    if ((i + 1) % 40 == 0) {
      jit_fprintf(stream, "\n%s", line(' ', 21).c_str());
    } else if ((i + 1) % 10 == 0) {
      jit_fprintf(stream, ",  ");
    }
  }
  jit_fprintf(stream, "\n%s\n\n", line('s', 80).c_str());
}

// With a nest level of 3, level 2 gives the outer attribute and levels 0 and 1 give inner[0] and
// inner[1]. A level outside 0 to 2, or a loop without an inner array, gives null, so callers must
// test the result.
loopattribute* loop_attribute_of_level(loopinformation* loop, int level) {
  if (level == loop->nest_level - 1) return loop->outer;
  return level >= 0 && level < loop->nest_level - 1 && loop->inner ? loop->inner[level] : nullptr;
}

namespace {

// Five characters wide in both cases, to match the " %4d" cells of the loop rows.
std::string blockId(const bbattribute* bb) {
  char text[16];
  if (!bb) return "  ---";
  snprintf(text, sizeof text, " %4d", bb->bb_id);
  return text;
}

// One row for a loop attribute: its top, entry, backward, pad and bottom blocks, then the list of
// pre blocks in brackets.
void loopRow(const loopinformation* loop, const loopattribute* a, bool outer, FILE* stream) {
  if (!a) return;
  char text[32];
  snprintf(text, sizeof text, " %4d", a->top);
  std::string row = text;
  // A flat loop shows only its top and bottom, with three dashed cells in place of the others,
  // whose fields are not read.
  if (loop->attr & LOOPINFO_FLAT) {
    row += "  ---  ---  ---";
  } else {
    snprintf(text, sizeof text, " %4d", a->ent);
    row += text;
    // The backward block may be missing only in an artificial loop, or in the outer attribute of a
    // nest that has the dupgate flag.
    JIT_DEBUG_CHECK(a->bwd || (loop->attr & LOOPINFO_ARTIFICIAL) ||
                    ((loop->attr & LOOPINFO_WITH_DUPGATE_NEST) && outer));
    row += blockId(a->bwd);
    row += blockId(a->pad);
  }
  snprintf(text, sizeof text, " %4d", a->bot);
  row += text;
  row += " [";
  for (int i = 0; i < a->n_pre; ++i) {
    snprintf(text, sizeof text, i ? ",%4d" : "%4d", a->pre[i]->bb_id);
    row += text;
  }
  jit_fprintf(stream, "%s]\n", row.c_str());
}

void blockList(const loopattribute* a, FILE* stream) {
  for (int i = 0; i < a->n_bb; ++i) jit_fprintf(stream, "%d ", a->bb[i]->bb_id);
  jit_fprintf(stream, "\n");
}

}  // namespace

void dump_loop_table(loopinformation** table, int count, methodinformation*, FILE* stream) {
  if (!stream) return;
  jit_fprintf(stream, "\n%s\nloop_table[n_loop_table=%d]:\n", line('s', 88).c_str(), count);
  jit_fprintf(stream, "\n                top  ent  bwd  pad  bot  pre\n");
  for (int k = 0; k < count; ++k) {
    loopinformation* loop = table[k];
    // The outer attribute is used without a test below, and the ids must match the table order
    // because "outside" refers to other loops by id.
    JIT_DEBUG_CHECK(loop->outer != nullptr && loop->id == k);
    jit_fprintf(stream, "\n%4d: attr=0x%08x, outside=%4d, short_life_lvar_bot=%d\n", k, loop->attr,
                loop->outside ? loop->outside->id : -1, loop->short_life_lvar_bot);
    jit_fprintf(stream, "    OUTER:    ");
    loopRow(loop, loop->outer, true, stream);
    const bool flat = loop->attr & LOOPINFO_FLAT;
    if (!flat && loop->nest_level > 1) {
      // Runs from the level next to the outer one down to the innermost: a nest level of 3 prints
      // inner[1], then inner[0]. A nest level of 1 has no inner attributes.
      for (int j = loop->nest_level - 2; j >= 0; --j) {
        jit_fprintf(stream, "    INNER[%2d]:", j);
        loopRow(loop, loop->inner[j], false, stream);
      }
    }
    jit_fprintf(stream, "        outer     bb[%3d/%3d]: ", loop->outer->n_bb, loop->outer->bb_table_size);
    blockList(loop->outer, stream);
    // The exit and inner lists are printed only for loops that are not flat.
    if (flat) continue;
    jit_fprintf(stream, "          exit    bb[%d]: ", loop->outer->n_loop_exit_bb);
    for (int i = 0; i < loop->outer->n_loop_exit_bb; ++i) jit_fprintf(stream, "%d ", loop->outer->loop_exit_bb[i]);
    jit_fprintf(stream, "\n");
    if (loop->nest_level > 1) {
      for (int j = loop->nest_level - 2; j >= 0; --j) {
        const loopattribute* a = loop->inner[j];
        jit_fprintf(stream, "        inner[%2d] bb[%3d/%3d]: ", j, a->n_bb, a->bb_table_size);
        blockList(a, stream);
      }
    }
  }
  jit_fprintf(stream, "%s\n\n", line('s', 88).c_str());
}

void dump_jsr_entries(jsrinformation* table, int count, methodinformation*, FILE* stream) {
  if (!stream) return;
  jit_fprintf(stream, "\n%s\njsr_entry[%d]:\n        jsr_idx : [n_bb]  bb_list ...\n", line('s', 88).c_str(), count);
  for (int i = 0; i < count; ++i) {
    const jsrinformation& j = table[i];
    jit_fprintf(stream, "        %4d : [%4d] attr=0x%04x: ", i, j.n_bb, j.attr);
    // The entry block is the first element of the depth-first list, hence the test for an empty
    // list. It appears again as the first number of the list that follows.
    if ((j.attr & JSR_WITH_ENTRY_BB) && j.n_dfs_list > 0) jit_fprintf(stream, "[entry_bb=%d]", j.dfs_list[0]);
    for (int b = 0; b < j.n_dfs_list; ++b) jit_fprintf(stream, "%d ", j.dfs_list[b]);
    jit_fprintf(stream, "\n");
  }
  jit_fprintf(stream, "%s\n\n", line('s', 88).c_str());
}

// Meant for the moment when the blocks already carry their new bb_id but bb_table is still in the
// old order: the index is then the old number and the id the new one.
void dump_bb_renumbering(methodinformation* minfo, int newCount, FILE* stream) {
  if (!stream) return;
  jit_fprintf(stream, "rrrrr BB renumbering table %s\n", line('r', 53).c_str());
  for (int n = 0; n < newCount; ++n) {
    int old = -1;
    // A linear search for each new number, stopping at the first match. If bb_table[3] has bb_id
    // 2, the row reads 2 <- 3. Blocks with an id of newCount or more are not listed.
    for (int o = 0; o < minfo->n_bb && old < 0; ++o)
      if (minfo->bb_table[o]->bb_id == n) old = o;
    // Each number below newCount must have been given to some block; a gap in the new numbering
    // fails here.
    JIT_DEBUG_CHECK(old >= 0);
    jit_fprintf(stream, "    %6d <- %6d\n", n, old);
  }
  jit_fprintf(stream, "%s\n", line('r', 80).c_str());
}

// Entry 0 is passed over even if it has code. Counts of 0, 4, 3 and 2 with the third block
// unreachable add up to 6.
int count_reachable_code(bbattribute** table, int count) {
  int sum = 0;
  for (int i = 1; i < count; ++i)
    if (!(table[i]->attr & BBATTR_UNREACHABLE_CODE)) sum += table[i]->n_code;
  return sum;
}

// The size must be at least 1, since the terminator is written even when nothing is copied. With a
// size of 4, "hello" becomes "hel". A character above 0xFF loses its high byte, so the result
// suits traces, not comparisons.
char* narrow_copy(void* string, char* buffer, int size) {
  auto* s = static_cast<jvm::HString*>(string);
  // The string's text begins at its offset within the character array, not necessarily at the
  // array's start.
  const uint16_t* chars = jvm::array_body<uint16_t>(s->value) + s->offset;
  int n = 0;
  for (; n < s->count && n < size - 1; ++n) buffer[n] = char(chars[n] & 0xFF);
  buffer[n] = 0;
  return buffer;
}

// The channel pointer is part of the test, so a true result also means that the stream can be
// written to.
bool il_trace_on(const methodinformation* minfo) {
  return gDebug.level > 9 && (gDebug.status & DEBUG_STATUS_BASE) && minfo->channels[CH_IL];
}

void trace_optimizer_step(methodinformation* minfo, const char* label) {
  // Returns before the method block is read, so with the trace off the call costs just this test.
  if (!il_trace_on(minfo)) return;
  const methodblock* mb = minfo->mb_back_chain;
  jit_fprintf(minfo->channels[CH_IL], "\n\n\n%s\n", std::string(80, 'm').c_str());
  jit_fprintf(minfo->channels[CH_IL], "---------- result of %s (%s %s %s) ----------\n", label, mb->fb.clazz->name,
              mb->fb.name, mb->fb.signature);
}

}  // namespace torvane
