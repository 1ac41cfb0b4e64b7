// The inliner's call-site records (see call_sites.h).
#include "jit/torvane/frontend/call_sites.h"

#include "jit/torvane/frontend/bytecode_irgen.h"
#include "jit/torvane/frontend/bytecode_traverse.h"
#include "jit/torvane/frontend/inline_traits.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace torvane {

namespace {

// The invocation kind of an invoke operation with a callee.
uint32_t invocationKind(int op) {
  switch (op) {
    case INVOKE_OP_STATIC:
    case INVOKE_OP_STATIC_QUICK: return MILIST_KIND_STATIC;
    case INVOKE_OP_NONVIRTUAL:
    case INVOKE_OP_NONVIRTUAL_QUICK:
    case INVOKE_OP_SUPER_QUICK: return MILIST_KIND_NONVIRTUAL;
    case INVOKE_OP_INTERFACE:
    case INVOKE_OP_INTERFACE_QUICK: return MILIST_KIND_INTERFACE;
    default: return MILIST_KIND_VIRTUAL;
  }
}

}  // namespace

methodblock* milist_callee_mb(const MIilistT* mp) {
  switch (mp->attr & MILIST_FORM) {
    case MILIST_FORM_MB: return static_cast<methodblock*>(mp->target);
    case MILIST_FORM_MISINFO: return static_cast<MIsinfoT*>(mp->target)->_mb;
    default: return nullptr;
  }
}

MIilistT* create_milist(methodinformation* minfo, MIsinfoT* misinfo, int resolved, methodblock* target,
                        const char* signature, int kind, uint32_t pc, int tailCall) {
  auto* mp = static_cast<MIilistT*>(wmem_alloc(minfo->wsid, sizeof(MIilistT)));
  memset(mp, 0, sizeof(*mp));
  mp->_pc = pc;
  mp->attr = MILIST_PC_POSITION | (resolved ? MILIST_RESOLVED : 0);
  if (kind >= INVOKE_OP_STATIC && kind <= INVOKE_OP_INTERFACE_QUICK)
    mp->attr |= uint32_t(kind);
  else
    mp->attr |= MILIST_UNUSABLE;
  if (!target) {
    mp->target = const_cast<char*>(signature);
  } else {
    mp->target = target;
    mp->attr |= MILIST_FORM_MB | invocationKind(kind) << MILIST_KIND_SHIFT;
    if (target == misinfo->_mb) {
      // A method that calls itself keeps the mark for every later compile.
      mp->attr |= MILIST_RECURSIVE;
      mb_set_compile_status(target, MB_INLINE_DISABLE | MB_RECURSIVE);
      mb_clear_compile_status(target, MB_INLINABLE);
    }
    if (target->fb.access & jvm::ACC_SYNCHRONIZED) mp->attr |= MILIST_SYNC_CALLEE;
  }
  if (tailCall) mp->attr |= MILIST_TAIL_CALL;
  mp->next = misinfo->callees;
  misinfo->callees = mp;
  return mp;
}

void set_milist_position(MIilistT* mp, const pc2bb_table* pc2bb) {
  const pc2bb_table& at = pc2bb[mp->_pc];
  mp->bb_index_pos_milist = uint16_t(at.bb_no);
  mp->bc_index_pos_milist = uint16_t(at.offset);
  mp->attr &= ~MILIST_PC_POSITION;
  MIparamInfo* params = mp->param_info_milist;
  if (!(mp->attr & MILIST_CANDIDATE) || !params) return;
  for (int i = 0; i < params->nparam_milist; ++i) {
    MIparamPos& pos = params->param_pos_info_milist[i];
    if (pos.pc_idx_param_bc_milist < 0) {
      pos.bc_idx_param_bc_milist = -1;
      continue;
    }
    const pc2bb_table& from = pc2bb[pos.pc_idx_param_bc_milist];
    JIT_CHECK(from.bb_no <= at.bb_no);
    pos.bc_idx_param_bc_milist = from.bb_no == at.bb_no ? int16_t(from.offset) : int16_t(-1);
  }
}

void link_misinfo_caller(methodinformation* minfo, MIsinfoT* caller, MIsinfoT* callee) {
  for (const MIcallerLink* l = callee->callers; l; l = l->next)
    if (l->caller != caller) return;
  auto* link = static_cast<MIcallerLink*>(wmem_alloc(minfo->wsid, sizeof(MIcallerLink)));
  JIT_CHECK(link);
  link->next = callee->callers;
  link->caller = caller;
  callee->callers = link;
}

namespace {

// The words of a site's conversion tables: one per argument word of the
// callee and one for the locals behind them; none without tables.
uint32_t conversionWords(const MIilistT* mp) {
  const MIparamInfo* p = mp->param_info_milist;
  if (!p || !p->param_conv_attr_milist) return 0;
  const methodblock* callee = milist_callee_mb(mp);
  JIT_CHECK(callee);
  return uint32_t(callee->args_size) + 1;
}

template <typename T>
T* takeSlice(T*& cursor, uint32_t n) {
  T* slice = cursor;
  cursor += n;
  return slice;
}

}  // namespace

MIilistT* duplicate_milist(const MIsinfoT* callee, methodinformation* minfo) {
  uint32_t n = 0, nparam = 0, nentries = 0, nconv = 0, nconst = 0;
  for (const MIilistT* mp = callee->callees; mp; mp = mp->next) {
    ++n;
    if (!mp->param_info_milist) continue;
    ++nparam;
    nentries += mp->param_info_milist->nparam_milist;
    nconv += conversionWords(mp);
    if (mp->param_info_milist->param_conv_const_milist) nconst += conversionWords(mp);
  }
  if (n == 0) return nullptr;
  // Six shared pieces (and the pushed constants of the conversion, when a
  // site has them); each copy takes the next slice of each.
  auto piece = [&](uint32_t bytes) -> void* {
    if (bytes == 0) return nullptr;
    void* p = wmem_alloc(minfo->wsid, bytes);
    JIT_CHECK(p);
    return p;
  };
  auto* records = static_cast<MIilistT*>(piece(n * uint32_t(sizeof(MIilistT))));
  auto* params = static_cast<MIparamInfo*>(piece(nparam * uint32_t(sizeof(MIparamInfo))));
  auto* attrs = static_cast<uint16_t*>(piece(nentries * 2));
  auto* positions = static_cast<MIparamPos*>(piece(nentries * uint32_t(sizeof(MIparamPos))));
  auto* convAttrs = static_cast<uint8_t*>(piece(nconv));
  auto* convTable = static_cast<int32_t*>(piece(nconv * 4));
  auto* convConsts = static_cast<codeattribute**>(piece(nconst * uint32_t(sizeof(codeattribute*))));
  MIilistT* rec = records;
  MIilistT* prev = nullptr;
  for (const MIilistT* mp = callee->callees; mp; mp = mp->next) {
    MIilistT* copy = takeSlice(rec, 1);
    *copy = *mp;
    copy->next = nullptr;
    if (prev) prev->next = copy;
    prev = copy;
    const MIparamInfo* from = mp->param_info_milist;
    if (!from) continue;
    MIparamInfo* to = takeSlice(params, 1);
    *to = MIparamInfo{};
    to->nparam_milist = from->nparam_milist;
    to->a0 = from->a0;
    to->param_attr_info_milist = takeSlice(attrs, from->nparam_milist);
    to->param_pos_info_milist = takeSlice(positions, from->nparam_milist);
    std::copy_n(from->param_attr_info_milist, from->nparam_milist, to->param_attr_info_milist);
    std::copy_n(from->param_pos_info_milist, from->nparam_milist, to->param_pos_info_milist);
    copy->param_info_milist = to;
    const uint32_t words = conversionWords(mp);
    if (words == 0) continue;
    to->param_conv_attr_milist = takeSlice(convAttrs, words);
    to->param_conv_tbl_milist = takeSlice(convTable, words);
    std::copy_n(from->param_conv_attr_milist, words, to->param_conv_attr_milist);
    std::copy_n(from->param_conv_tbl_milist, words, to->param_conv_tbl_milist);
    if (from->param_conv_const_milist) {
      to->param_conv_const_milist = takeSlice(convConsts, words);
      std::copy_n(from->param_conv_const_milist, words, to->param_conv_const_milist);
    }
  }
  JIT_CHECK(rec == records + n);
  return records;
}

MIparamInfo* make_param_record(methodinformation* minfo, MIilistT* mp) {
  const methodblock* callee = milist_callee_mb(mp);
  JIT_CHECK(callee && callee->fb.signature[0] == '(');
  auto* params = static_cast<MIparamInfo*>(wmem_alloc(minfo->wsid, sizeof(MIparamInfo)));
  memset(params, 0, sizeof(*params));
  params->a0 = -1;
  mp->param_info_milist = params;
  if (callee->args_size == 0) {
    params->param_conv_attr_milist = static_cast<uint8_t*>(wmem_alloc(minfo->wsid, 1));
    params->param_conv_attr_milist[0] = 0;
    params->param_conv_tbl_milist = static_cast<int32_t*>(wmem_alloc(minfo->wsid, 4));
    params->param_conv_tbl_milist[0] = -1;
    return params;
  }
  // The receiver, then one word of attributes per parameter of the signature.
  uint16_t codes[257];
  int n = 0;
  if (milist_kind(mp) != MILIST_KIND_STATIC) codes[n++] = 0;
  for (const char* s = callee->fb.signature + 1; *s && *s != ')' && n < callee->args_size; ++s) {
    switch (*s) {
      case 'B': case 'C': case 'I': case 'S': case 'Z': codes[n++] = PARAM_TYPE_INT; break;
      case 'F': codes[n++] = PARAM_TYPE_FLOAT; break;
      case 'J': codes[n++] = PARAM_TYPE_LONG; break;
      case 'D': codes[n++] = PARAM_TYPE_DOUBLE; break;
      case '[':
        while (s[1] == '[') ++s;
        if (s[1] != 'L') {
          ++s;
          codes[n++] = 0;
          break;
        }
        ++s;
        [[fallthrough]];
      case 'L':
        while (*s && *s != ';') ++s;
        codes[n++] = 0;
        if (!*s) --s;
        break;
      default: break;
    }
  }
  params->nparam_milist = uint16_t(n);
  params->param_attr_info_milist = static_cast<uint16_t*>(wmem_alloc(minfo->wsid, uint32_t(n) * 2));
  params->param_pos_info_milist = static_cast<MIparamPos*>(wmem_alloc(minfo->wsid, uint32_t(n) * sizeof(MIparamPos)));
  for (int i = 0; i < n; ++i) {
    params->param_attr_info_milist[i] = codes[i];
    params->param_pos_info_milist[i] = {-1, 0, -1};
  }
  return params;
}

void dump_milist(const MIilistT* list, int depth, FILE* stream) {
  (void)depth;
  if (!stream) return;
  for (const MIilistT* mp = list; mp; mp = mp->next) {
    jit_fprintf(stream, "\t[0x%08x, ", mp->attr);
    if (mp->attr & MILIST_PC_POSITION)
      jit_fprintf(stream, "pc=%08d]: ", int(mp->_pc));
    else
      jit_fprintf(stream, "(%4d,%4d)]: ", int(mp->bb_index_pos_milist), int(mp->bc_index_pos_milist));
    const methodblock* callee = milist_callee_mb(mp);
    if (callee)
      jit_fprintf(stream, "%s %s %s\n", callee->fb.clazz->name, callee->fb.name, callee->fb.signature);
    else
      jit_fprintf(stream, "%s\n", mp->target ? static_cast<const char*>(mp->target) : "");
    const MIparamInfo* params = mp->param_info_milist;
    if (!params) continue;
    jit_fprintf(stream, "\t\tnp=%d, a0=%d, param=", int(params->nparam_milist), int(params->a0));
    for (int i = 0; i < params->nparam_milist; ++i) {
      const MIparamPos& pos = params->param_pos_info_milist[i];
      jit_fprintf(stream, "[%d](0x%04x,<%d,%d,%d>) ", i, unsigned(params->param_attr_info_milist[i]),
                  int(pos.pc_idx_param_bc_milist), int(pos.walk_word), int(pos.bc_idx_param_bc_milist));
    }
    jit_fprintf(stream, "\n");
    dump_conversion_table(mp, stream);
  }
}

void dump_conversion_table(const MIilistT* mp, FILE* stream) {
  const MIparamInfo* params = mp->param_info_milist;
  const methodblock* callee = milist_callee_mb(mp);
  if (!stream || !params || !params->param_conv_attr_milist || !params->param_conv_tbl_milist || !callee) return;
  const int a = callee->args_size;
  jit_fprintf(stream, "\t\tlvar_conv_table[%2d]: ", a);
  for (int i = 0; i < a; ++i) {
    const unsigned attr = params->param_conv_attr_milist[i];
    if (attr & CONV_CONSTANT)
      jit_fprintf(stream, "%d(%02x,cnt) ", i, attr);
    else
      jit_fprintf(stream, "%d(%02x,%3d) ", i, attr, int(params->param_conv_tbl_milist[i]));
  }
  jit_fprintf(stream, "%d(%02x,%3d)\n", a, unsigned(params->param_conv_attr_milist[a]),
              int(params->param_conv_tbl_milist[a]));
}

void dump_misinfo_tree(const MIsinfoT* mi, int depth, FILE* stream) {
  if (!stream) return;
  const methodblock* mb = mi->_mb;
  jit_fprintf(stream, "\nMMMMMMMMMM MIsinfoT: %s %s %s\n", mb->fb.clazz->name, mb->fb.name, mb->fb.signature);
  jit_fprintf(stream, "attr:   0x%08x\n", mi->attr);
  jit_fprintf(stream, "n_code: %5d\n", int(mi->n_code));
  jit_fprintf(stream, "n_new:  %5d\n", int(mi->n_new));
  jit_fprintf(stream, "n_bb:   %5d\n", int(mi->n_bb));
  jit_fprintf(stream, "callee:\n");
  dump_milist(mi->callees, depth, stream);
  jit_fprintf(stream, "%s\n", std::string(40, 'M').c_str());
  if (depth > 10) return;
  // The records of the callees that may be inlined, a self call not again.
  constexpr uint32_t kTaken = MILIST_CANDIDATE | MILIST_ENABLE_INLINING;
  for (const MIilistT* mp = mi->callees; mp; mp = mp->next)
    if (const MIsinfoT* callee = milist_callee_misinfo(mp);
        callee && (mp->attr & kTaken) == kTaken && !(mp->attr & MILIST_RECURSIVE))
      dump_misinfo_tree(callee, depth + 1, stream);
}

}  // namespace torvane
