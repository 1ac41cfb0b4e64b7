// Dumps of code attributes: their def-use chains, the blocks with their
// operand-stack details, and a run of code bytes.
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"

#include <string>

namespace torvane {
namespace {

// Prints the code attributes of a method's blocks, either with their def-use and use-def chains or
// with their operand-stack depths and notes. Both dumps walk the blocks between the first and the
// last and take opcode names from the shared table. The chain dump handles two forms of code:
// stack form keeps chains in the attribute itself, quadruple form keeps them in the units of its
// quadruple. The attribute dump also checks each block's tile number against its loop flags before
// printing the block.
constexpr uint32_t kRemovedObjectTest = 0x800000;
constexpr uint32_t kLoadHandle = 0x2000000;
constexpr uint32_t kLoadBase = 0x4000000;
constexpr uint32_t kLoadSize = 0x8000000;
constexpr uint16_t kSmallStoreForCache = 0x2;
constexpr uint32_t kNoLocalTable = 0x80000000u;
// Tested on a block's attributes, unlike the constants above, which belong to code attributes and
// to the method; the block header shows it as 'i'.
constexpr uint32_t BBATTR_FLAG_40000000 = 0x40000000u;

// An empty chain reads "nothing". An inline chain holds its single pair in place; otherwise pairs
// is a flat array of two numbers per reference, so 3, 1, 5, 0 with a count of 2 prints (3,1)(5,0).
std::string chainText(const du_chain& c) {
  if (c.count == 0) return "nothing";
  char pair[32];
  if (c.flags & CHAIN_INLINE) {
    snprintf(pair, sizeof pair, "(%d,%d)", c.pair[0], c.pair[1]);
    return pair;
  }
  std::string text;
  for (int i = 0; i < c.count; ++i) {
    snprintf(pair, sizeof pair, "(%d,%d)", c.pairs[2 * i], c.pairs[2 * i + 1]);
    text += pair;
  }
  return text;
}

// A quadruple's chains are held by its units (dfq_chains.h): a reference
// is printed as its block and its index there.
std::string unitChainText(const unit& u) {
  std::string text;
  char pair[32];
  // Each reference packs a block and an index into one word, and the two macros take it apart
  // again.
  forEachRef(u, [&](uint32_t ref) {
    snprintf(pair, sizeof pair, "(%d,%d)", REF_BBIDX(ref), REF_CODEIDX(ref));
    text += pair;
  });
  return text.empty() ? "nothing" : text;
}

// Prints the same line layout as the stack form, so listings of both forms can be read alike.
void dumpQuadrupleChains(const quadruple& q, FILE* stream) {
  jit_fprintf(stream, "DU-CHAIN (%s)\n", unitChainText(q.destination).c_str());
  // The explicit line shows that the quadruple has no operands, as opposed to having operands with
  // empty chains, which print "nothing".
  if ((q.flags & 3) == OPERANDS_NONE) jit_fprintf(stream, "UD-CHAIN (NO OPERAND)\n");
  forEachChainedSource(q, [&](const unit& u) { jit_fprintf(stream, "UD-CHAIN (%s)\n", unitChainText(u).c_str()); });
}

// Compares the whole value and not single bits: 6 is a type of its own and not a mix of smaller
// ones.
const char* flushLetter(uint32_t type) {
  switch (type) {
    case 1: return "I";
    case 2: return "H";
    case 6: return "O";
    case 10: return "A";
    case 32: return "L";
    case 64: return "l";
    case 1024: return "F";
    case 2048: return "D";
    case 4096: return "d";
    default: return "?";
  }
}

// A depth of -1 is shown as two dashes, as wide as the two-digit number printed otherwise.
std::string depth(int16_t d) {
  if (d == -1) return "--";
  char text[8];
  snprintf(text, sizeof text, "%2d", d);
  return text;
}

// Relies on the invoke opcodes being numbered without a gap or a stranger between these two.
bool isInvoke(uint32_t opc) { return opc >= OPC_IINVOKE && opc <= OPC_ANYINVOKE; }

// The remark at the end of an attribute's line, chosen by opcode group. The order matters: the
// groups tested first return early, so the handle, base and size bits are looked at only for the
// remaining opcodes.
std::string note(const codeattribute* c) {
  const uint32_t opc = Get_OPC(c->op);
  char text[64];
  if (isInvoke(opc)) {
    // The argument size is the low byte of small; a value of 0x0103 prints 3.
    snprintf(text, sizeof text, "arg size=%d", c->small & 0xFF);
    return std::string(text) + ((c->op & kRemovedObjectTest) ? ", remove Object Test" : "");
  }
  if (opc >= OPC_IGETFIELD && opc <= OPC_APUTFIELD) return (c->op & kRemovedObjectTest) ? ", remove Object Test" : "";
  switch (opc) {
    case OPC_ISTORE: case OPC_LSTORE: case OPC_FSTORE: case OPC_DSTORE: case OPC_ASTORE: case OPC_STLD:
      return (c->small & kSmallStoreForCache) ? "for cache" : "";
    case OPC_ILOAD: case OPC_LLOAD: case OPC_FLOAD: case OPC_DLOAD: case OPC_ALOAD: case OPC_EALOAD: case OPC_EASTORE:
      return "";
    default: break;
  }
  if (opc >= OPC_DUP && opc <= OPC_SWAP) {
    static const char* const kDups[] = {"DUP", "DUP2", "DUPX1", "DUP2X1", "DUPX2", "DUP2X2", "SWAP"};
    // The name is found by distance from OPC_DUP, so the seven opcodes must keep the order of this
    // table.
    snprintf(text, sizeof text, "%s type=%x", kDups[opc - OPC_DUP], c->word[1]);
    return text;
  }
  // The three bits are independent, and a load can list several words, as in "load handle as
  // HANDLE SIZE".
  if (!(c->op & (kLoadHandle | kLoadBase | kLoadSize))) return "";
  std::string loads = "load handle as";
  if (c->op & kLoadHandle) loads += " HANDLE";
  if (c->op & kLoadBase) loads += " BASE";
  if (c->op & kLoadSize) loads += " SIZE";
  return loads;
}

// Tile numbers follow the loop flags: outside every loop a block has a
// tile, inside a valid loop none.
void checkTile(const methodinformation* minfo, const bbattribute* bb) {
  // An invalid loop is still a loop, so its flag may not stand alone. The tests further down
  // depend on this pairing.
  JIT_CHECK(!(bb->attr & BBATTR_WITHIN_INVALID_LOOP) || (bb->attr & BBATTR_WITHIN_LOOP));
  // The tile rule is not applied to methods without locals or with the attribute bit set, nor to
  // handler and unreachable blocks. A block in an invalid loop passes with or without a tile.
  if (minfo->nlocals == 0 || (minfo->method_attrib & kNoLocalTable)) return;
  if (bb->attr & (BBATTR_WITHIN_EXCEPTION_HANDLE_CODE | BBATTR_UNREACHABLE_CODE)) return;
  if (!(bb->attr & BBATTR_WITHIN_LOOP)) JIT_CHECK(bb->tile_id != 0);
  else if (!(bb->attr & BBATTR_WITHIN_INVALID_LOOP)) JIT_CHECK(bb->tile_id == 0);
}

}  // namespace

void dump_codeattr_chains(methodinformation* minfo, FILE* stream) {
  if (!stream) return;
  methodblock* mb = minfo->mb_back_chain;
  jit_fprintf(stream, "### Codeattr %s\n", std::string(43, '#').c_str());
  jit_fprintf(stream, "    %s %s {%s} nlocals = %d\n", mb->fb.name, mb->fb.signature, mb->fb.clazz->name, minfo->nlocals);
  for (int i = 1; i < minfo->n_bb - 1; ++i) {
    const bbattribute* bb = minfo->bb_table[i];
    if (bb->n_code <= 0 || (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
    for (int j = 0; j < bb->n_code; ++j) {
      const codeattribute* c = bb->code[j];
      // Attributes with this flag are left out, yet j still counts them, so the printed index
      // remains the position within the block that the chain pairs refer to.
      if (c->flags & CODEATTR_CHAIN_SKIP) continue;
      // The remainder keeps the index inside the name table for whatever opcode number the word
      // holds.
      jit_fprintf(stream, "[%4d] %4d %15s \n", i, j, jit_opcode_names[Get_OPC(c->op) % kOpcodeCount]);
      // The form is a property of the whole method. The quadruple's fields are read only in that
      // form, and the stack form's chains only in the other.
      if (Is_quadruple_minfo(minfo)) {
        dumpQuadrupleChains(c->q, stream);
        continue;
      }
      jit_fprintf(stream, "DU-CHAIN (%s)\n", chainText(c->du).c_str());
      // The low two bits tell how many use chains exist: none, one, two, or a separate list with
      // its own count.
      switch (c->flags & 3) {
        case OPERANDS_ONE: jit_fprintf(stream, "UD-CHAIN (%s)\n", chainText(c->ud[0]).c_str()); break;
        case OPERANDS_TWO:
          jit_fprintf(stream, "UD-CHAIN (%s)\n", chainText(c->ud[0]).c_str());
          jit_fprintf(stream, "UD-CHAIN (%s)\n", chainText(c->ud[1]).c_str());
          break;
        case OPERANDS_LIST:
          for (int k = 0; k < c->n_operands; ++k)
            jit_fprintf(stream, "UD-CHAIN (%s)\n", chainText(c->operand_ud[k]).c_str());
          break;
        default: jit_fprintf(stream, "UD-CHAIN (NO OPERAND)\n"); break;
      }
    }
  }
  jit_fprintf(stream, "%s\n\n", std::string(56, '#').c_str());
}

void dump_attributes(methodinformation* minfo, FILE* stream) {
  if (!stream) return;
  jit_fprintf(stream, "DUMP ATTRIBUTE for %s\n", minfo->mb_back_chain->fb.name);
  for (int i = 1; i < minfo->n_bb - 1; ++i) {
    const bbattribute* bb = minfo->bb_table[i];
    // Runs for unreachable blocks too, before they are skipped, so the loop flags of every block
    // printed here are tested.
    checkTile(minfo, bb);
    const uint32_t a = bb->attr;
    // One column serves two letters, and the loop entry wins: an unreachable block that is also an
    // entry shows 'E'.
    const char entryOrUnreachable =
        (a & BBATTR_LOOP_ENTRY_POINT) ? 'E' : (a & BBATTR_UNREACHABLE_CODE) ? 'U' : ' ';
    auto bit = [a](uint32_t b, char letter) { return (a & b) ? letter : ' '; };
    jit_fprintf(stream, "BB[%3d]%c%c%c%c%c%c%c%c%c%c: start=0x%x, n_code=%d, loop_id=%d, tile_id=%d\n", i,
                bit(BBATTR_FLAG_400000, 'A'), entryOrUnreachable, bit(BBATTR_LOOP_EXIT_POINT, 'X'),
                bit(BBATTR_LOOP_REGION_TOP, 'T'), bit(BBATTR_LOOP_REGION_BOTTOM, 'B'), bit(BBATTR_WITHIN_LOOP, 'I'),
                bit(BBATTR_WITHIN_INVALID_LOOP, '*'), bit(BBATTR_FLAG_40000000, 'i'),
                bit(BBATTR_WITHIN_EXCEPTION_HANDLE_CODE, 'H'), bit(BBATTR_FLAG_20000, 't'),
                unsigned(uintptr_t(bb->code)), bb->n_code, bb->loop_id, bb->tile_id);
    // An unreachable block gets only its header line; its stack limits and code are left out.
    if (a & BBATTR_UNREACHABLE_CODE) continue;
    jit_fprintf(stream, "\t\t : min_int=%d, max_int=%d, min_fp=%d, max_fp=%d\n", bb->min_int, bb->max_int, bb->min_fp,
                bb->max_fp);
    for (int j = 0; j < bb->n_code; ++j) {
      const codeattribute* c = bb->code[j];
      jit_fprintf(stream, " %3d%5d[%4d]:%-20s, %8x, %8x, %8x\n", i, j, c->bc_offset,
                  jit_opcode_names[Get_OPC(c->op) % kOpcodeCount], c->op, c->word[3], c->word[1]);
      jit_fprintf(stream, "\t\t int:in=%2s,out=%2s, fp:in=%2s,out=%2s, %s\n", depth(c->int_in).c_str(),
                  depth(c->int_out).c_str(), depth(c->fp_in).c_str(), depth(c->fp_out).c_str(), note(c).c_str());
      // The flush list is reported for invokes alone, and only if the method uses an operand
      // stack. A null list is stated in words, which tells it apart from an empty list that prints
      // a count of 0.
      if (isInvoke(Get_OPC(c->op)) && minfo->maxstack > 0) {
        if (c->flush) {
          jit_fprintf(stream, "\t\tstackflush[%d]:", c->flush->count);
          for (int k = 0; k < c->flush->count; ++k) jit_fprintf(stream, "%s", flushLetter(c->flush->types[k]));
        } else {
          jit_fprintf(stream, "                    without stackflush");
        }
        jit_fprintf(stream, "\n");
      }
    }
  }
}

// Reads 22 bytes whatever the length of the code, so the caller must pass a pointer with that many
// readable bytes. Values below 16 print as one digit.
void dump_code_bytes(const uint8_t* bytes, FILE* stream) {
  if (!stream) return;
  jit_fprintf(stream, "code     : ");
  for (int i = 0; i < 22; ++i) jit_fprintf(stream, "%0x ", bytes[i]);
  jit_fprintf(stream, "\n");
}

}  // namespace torvane
