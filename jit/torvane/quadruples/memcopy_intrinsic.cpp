// Recognition of arraycopy calls (see memcopy_intrinsic.h).
#include "jit/torvane/quadruples/memcopy_intrinsic.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/stack_records.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"

#include <cstring>

namespace torvane {

namespace {

constexpr int kArgumentWords = 5;  // (Object, int, Object, int, int)

// Whether any instruction of the method stores into local v.
bool localStored(const methodinformation* minfo, int v) {
  for (int b = 0; b < minfo->n_bb; ++b) {
    const bbattribute* bb = minfo->bb_table[b];
    if (!bb) continue;
    for (int i = 0; i < bb->n_code; ++i) {
      const codeattribute* c = bb->code[i];
      const uint32_t opc = c ? Get_OPC(c->op) : 0;
      if ((opc == OPC_ASTORE || opc == OPC_STLD) && c->local == v) return true;
    }
  }
  return false;
}

}  // namespace

// The method a resolved call names: through the constant pool of the
// block's class, or the method block the call holds.
const methodblock* called_method(const methodinformation* minfo, const bbattribute* bb, const codeattribute* call) {
  if (call->operand == 0) return reinterpret_cast<const methodblock*>(uintptr_t(call->q.imm));
  const methodblock* context = bb->mcontext ? bb->mcontext : minfo->mb_back_chain;
  const ClassClass* cb = context->fb.clazz;
  const int index = call->operand;
  if (index >= cb->constantpool_count || !jvm::cp_resolved(cb->constantpool, index)) return nullptr;
  return cb->constantpool[index].mb;
}

bool is_arraycopy_method(const methodblock* mb) {
  if (!mb || mb->fb.name[0] != 'a') return false;
  const char* cls = mb->fb.clazz->name;
  if (strlen(cls) < 11 || cls[10] != 'S') return false;
  return strcmp(mb->fb.name, "arraycopy") == 0 && strcmp(cls, "java/lang/System") == 0 &&
         strcmp(mb->fb.signature, "(Ljava/lang/Object;ILjava/lang/Object;II)V") == 0;
}

int array_element_code(methodinformation* minfo, const stackmap_desc* desc, const char** text) {
  *text = nullptr;
  if (!desc || !desc->record) return -1;
  const char* t = "";
  switch (desc->kind) {
    case STACKMAP_DESC_CLASS: t = static_cast<const ClassClass*>(desc->record)->name; break;
    case STACKMAP_DESC_RECORD: t = static_cast<const jvm::fieldblock*>(desc->record)->signature; break;
    case STACKMAP_DESC_TEXT: {
      auto* copy = static_cast<char*>(wmem_alloc(minfo->wsid_local, uint32_t(desc->length) + 1));
      memcpy(copy, desc->text, desc->length);
      copy[desc->length] = '\0';
      t = copy;
      break;
    }
    default: break;
  }
  *text = t;
  if (!t[0]) return -1;
  return element_type_code(t[1]);
}

int element_type_code(char c) {
  switch (c) {
    case 'Z': return 4;
    case 'C': return 5;
    case 'F': return 6;
    case 'D': return 7;
    case 'B': return 8;
    case 'S': return 9;
    case 'I': return 10;
    case 'J': return 11;
    case 'U': return 12;
    case 'L': case '[': return 2;
    default: return -1;
  }
}

int recognize_arraycopy(methodinformation* minfo, const bbattribute* bb, codeattribute* call, int* fromArgument) {
  *fromArgument = 0;
  if ((call->operand2 & 0xFF) != kArgumentWords || (call->op & CATTR_UNRESOLVED)) return -1;
  if (!is_arraycopy_method(called_method(minfo, bb, call)) || (compileOptWord(2) & OPT2_NINLINE_ARRAYCOPY)) return -1;
  const stackmap* map = call->map;
  if (!map || map->count < kArgumentWords) return -1;
  const stackmap_entry* args = &map->entries[map->count - kArgumentWords];
  const stackmap_entry& src = args[0];
  const stackmap_entry& dst = args[2];
  // An array that may be of several classes (a chain of more than one
  // node) has no one element type.
  const auto several = [](const stackmap_desc* d) { return d && d->kind != STACKMAP_DESC_RANGE && d->next; };
  if (several(src.desc) || several(dst.desc)) return -1;
  const char *srcType, *dstType;
  const int code = array_element_code(minfo, src.desc, &srcType);
  if (code < 0 || array_element_code(minfo, dst.desc, &dstType) != code) return -1;
  if (code == 2 && !(dst.desc->flags & STACKMAP_DESC_NEW)) return -1;
  if (strcmp(srcType, dstType) != 0) return -1;
  // What is known of the two positions and the length.
  const struct {
    const stackmap_entry& arg;
    uint32_t bit;
  } ints[] = {{args[1], MEMCOPY_SRC_POS_POSITIVE}, {args[3], MEMCOPY_DST_POS_POSITIVE},
              {args[4], MEMCOPY_LENGTH_POSITIVE}};
  for (const auto& n : ints) {
    const stackmap_desc* d = n.arg.desc;
    if (d && d->kind == STACKMAP_DESC_RANGE && d->low > 0) {
      call->op |= n.bit;
    } else if (d && d->low != 0 && d->high < 0) {
      return -1;
    } else {
      call->op &= ~n.bit;
    }
  }
  // One array made in this method and the other described by its type:
  // when the other is an argument the method never stores to, it holds the
  // caller's array, made before this one, so the two cannot be one array.
  const bool srcNew = src.desc->flags & STACKMAP_DESC_NEW, dstNew = dst.desc->flags & STACKMAP_DESC_NEW;
  const stackmap_entry* other = nullptr;
  if (srcNew && !dstNew && dst.desc->kind == STACKMAP_DESC_TEXT) other = &dst;
  if (dstNew && !srcNew && src.desc->kind == STACKMAP_DESC_TEXT) other = &src;
  if (other && other->org_pc && *other->org_pc) {
    const codeattribute* producer = *other->org_pc;
    if (Get_OPC(producer->op) == OPC_ALOAD && producer->local >= 0 &&
        producer->local < minfo->mb_back_chain->args_size && !localStored(minfo, producer->local))
      *fromArgument = 1;
  }
  return code;
}

}  // namespace torvane
