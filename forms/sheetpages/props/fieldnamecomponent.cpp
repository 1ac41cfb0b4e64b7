/*
 * Writes an edited field name to its node and carries the change into the keyword parameters that
 * refer to the old name. store passes the text of the GUI to updateFromGui, which compares the
 * stripped name before and after the write. When the two differ, followFieldRename walks the
 * fields of the record, their keywords and their parameters, and rewrites the matches.
 */
#include "forms/sheetpages/props/fieldnamecomponent.h"

#include <algorithm>
#include <iterator>

#include "forms/formmodel/keywordnode.h"
#include "forms/sheetpages/kit/gui.h"

namespace {

// The parameter kinds whose text may name a field of the record.
bool namesAField(par_type kind) {
  static const int kinds[] = {6,  10, 11, 14, 19, 20, 21, 24, 28, 29, 31, 33, 34, 35,
                              38, 41, 42, 54, 68, 70, 74, 75, 76, 77, 78, 79, 80, 82};
  return std::find(std::begin(kinds), std::end(kinds), static_cast<int>(kind)) != std::end(kinds);
}

}  // namespace

void FieldNameComponent::followFieldRename(ND_Field* renamed, const std::string& before, const std::string& after) {
  if (!renamed || FieldNode(renamed).fieldUsage() != 'P' || before == after) return;
  for (void* f = QryFirst(renamed->fieldRecord, NT_FIELD); f; f = QryNxt(f))
    for (void* k = QryFirst(f, NT_KEYWORD); k; k = QryNxt(k))
      for (ND_Parm* p = static_cast<ND_Keyword*>(k)->firstParm; p; p = p->next) {
        if (!namesAField(p->parmType)) continue;
        std::string text = parameterText(p);
        const bool quoted = text.find('\'') != std::string::npos;
        if (quoted) {
          // Strips the outer apostrophes. With OLD renamed to NEW, '&OLD' becomes &OLD here and
          // OLD below, matches, and is written back as '&NEW'. A text of nothing but apostrophes
          // becomes empty.
          const size_t first = text.find_first_not_of('\''), last = text.find_last_not_of('\'');
          text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
        }
        const bool ampersand = !text.empty() && text[0] == '&';
        if (ampersand) text.erase(0, 1);
        if (text != before) continue;
        std::string renamedText = (ampersand ? "&" : "") + after;
        if (quoted) renamedText = "'" + renamedText + "'";
        KeywordNode(static_cast<ND_Keyword*>(k)).replaceParameter(p, renamedText.c_str(), 0);
      }
}

int FieldNameComponent::store(pngGui*) {
  if (!node || !gui || !gui->textValue()) return 0;
  return updateFromGui(*gui->textValue());
}

int FieldNameComponent::updateFromGui(const IString& value) {
  if (!node) return 0;
  const std::string before = IString::strip(node->name()).str();
  node->setName(value, 0);
  // Read back from the node, so the comparison uses what setName left there, not the value passed
  // in.
  const std::string after = IString::strip(node->name()).str();
  if (before == after) return 0;
  followFieldRename(reinterpret_cast<ND_Field*>(node->pnode()), before, after);
  return 1;
}
