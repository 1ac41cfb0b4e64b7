#include "forms/sheetpages/paramguis/headingline.h"

#include "forms/sheetpages/kit/gui.h"

bool kwHeadingLineComponent::isEmptyLine(const IString& text) { return text.length() < 2 || text == "''"; }

int kwHeadingLineComponent::store(pngGui*) {
  if (!keyword || !gui) return 0;
  ND_Parm* v = gui->value();
  if (!v) return 0;
  const char* text = v->parmValue.text ? v->parmValue.text : "";
  const bool empty = isEmptyLine(IString(text));

  // The line's parameter, or the nearest one before it.
  unsigned short at = line;
  ND_Parm* q = nullptr;
  for (; at >= 1 && !q; --at) q = keyword->findParameter(at);
  ++at;
  // An earlier parameter is reused only when it is an empty line.
  if (q && at != line && q->parmValue.text) {
    IString earlier(q->parmValue.text);
    earlier.strip('\'');
    if (earlier.length()) q = nullptr;
  }

  int changed = 0;
  if (!q) {
    if (!empty && createParameter()) changed = 1;
    return changed;
  }
  if (empty && at == line && (line != 1 || q->next)) {
    keyword->deleteParameter(q, 0);
    return 1;
  }
  return keyword->replaceParameter(q, text, 0) ? 1 : 0;
}
