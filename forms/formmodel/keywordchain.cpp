// Queries over one keyword chain: how often a keyword occurs, and whether a
// response indicator is taken by another keyword of the chain.
#include "forms/formmodel/formmodel.h"

namespace {

bool endsChain(const ND_Keyword* k) { return (k->nodeFlags & ND_CHAIN_END) != 0; }

const ND_Parm* liveParm(const ND_Parm* p) {
  while (p && (p->nodeFlags & ND_DROPPED)) p = p->next;
  return p;
}

// The parameter that holds a keyword's response indicator, or null for a
// keyword that takes none.
const ND_Parm* indicatorParm(const ND_Keyword* k) {
  const unsigned t = k->token;
  const bool commandKey = (t >= TK_CA01 && t <= TK_CA24) || (t >= TK_CF01 && t <= TK_CF24);
  switch (t) {
    case TK_ERRMSG: {
      const ND_Parm* first = liveParm(k->firstParm);
      return first ? liveParm(first->next) : nullptr;
    }
    case TK_BLANKS: case TK_CHANGE: case TK_CLEAR: case TK_DUP: case TK_HELP: case TK_HLPRTN: case TK_HOME:
    case TK_INDTXT: case TK_ROLLUP: case TK_ROLLDOWN: case TK_SETOFF: case TK_SFLMSG: case TK_VLDCMDKEY:
    case TK_PRTF_INDTXT: case TK_PRINT:
      return liveParm(k->firstParm);
    default:
      return commandKey ? liveParm(k->firstParm) : nullptr;
  }
}

}  // namespace

extern "C" unsigned short countKeywords(const ND_Keyword* first, unsigned short token) {
  unsigned short count = 0;
  for (const ND_Keyword* k = first; k && !endsChain(k); k = k->next)
    if (k->token == token && !(k->nodeFlags & ND_DROPPED)) ++count;
  return count;
}

extern "C" int indicatorUsedElsewhere(const ND_Keyword* first, const ND_Keyword* skip, int indicator) {
  for (const ND_Keyword* k = first; k && !endsChain(k); k = k->next) {
    if (k == skip || (k->nodeFlags & ND_DROPPED)) continue;
    const ND_Parm* p = indicatorParm(k);
    if (p && p->parmType == PAR_RESPONSE_IND && p->parmValue.num16 == indicator) return 1;
  }
  return 0;
}
