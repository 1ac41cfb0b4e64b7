/*
 * Switches a parameter GUI on or off by what its node holds, then has it show its value again. The
 * enabling calls ask a rule function for 1 or 0 and hand the answer to enableBy.
 */
#include "forms/sheetpages/paramguis/enabling.h"

#include "forms/formclient/fieldlayout/kwdtbl.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/gui.h"

namespace {

// VARLEN's allocated length.
constexpr par_type kAllocatedKind = static_cast<par_type>(81);

// The node's data type when it is a field; 0 otherwise.
unsigned fieldTypeOf(AnyNodeWithKeywords& node) {
  anynode* n = node.pnode();
  if (!n || n->nodeType != NT_FIELD) return 0;
  return kwdFieldType(reinterpret_cast<ND_Field*>(n));
}

void enableBy(int allowed, pngGui& gui) {
  gui.setEnabled(allowed);
  // The enabled state is set first, so the reload through the owner already finds it.
  if (pngComponent* owner = gui.owner()) owner->load(&gui);
  else gui.refresh(nullptr, 0);
}

}  // namespace

int varlenAllows(AnyNodeWithKeywords& node) {
  // Without VARLEN the field type alone decides; with it, an allocated length that is absent or 0
  // refuses at once.
  if (ND_Keyword* varlen = node.findKeyword(TK_PF_VARLEN)) {
    const ND_Parm* allocated = KeywordNode(varlen).findParameterOfKind(kAllocatedKind);
    if (!allocated || allocated->parmValue.num16 <= 0) return 0;
  }
  // A positive length is not enough: a single or double float is refused even then.
  const unsigned type = fieldTypeOf(node);
  return type == FT_FLOAT_SINGLE || type == FT_FLOAT_DOUBLE ? 0 : 1;
}

int dateTimeAllows(AnyNodeWithKeywords& node) {
  const unsigned type = fieldTypeOf(node);
  return type == FT_DATE || type == FT_TIME || type == FT_TIMESTAMP ? 0 : 1;
}

void enableUnlessVarlen(AnyNodeWithKeywords& node, pngGui& gui) { enableBy(varlenAllows(node), gui); }

void enableUnlessDateTime(AnyNodeWithKeywords& node, pngGui& gui) { enableBy(dateTimeAllows(node), gui); }

void refreshBoth(pngComponent* first, pngComponent* second) {
  for (pngComponent* c : {first, second})
    if (c) c->load(nullptr);
}
