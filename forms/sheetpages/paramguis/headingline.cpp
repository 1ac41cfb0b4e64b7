#include "forms/sheetpages/paramguis/headingline.h"

#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/namesources.h"

bool kwHeadingLineComponent::isEmptyLine(const IString& text) { return text.length() < 2 || text == "''"; }

int kwHeadingLineComponent::store(pngGui*) {
  if (!keyword || !gui) return 0;
  ND_Parm* v = gui->value();
  if (!v) return 0;
  return storeLine(*keyword, line, v->parmValue.text ? v->parmValue.text : "", [this] { return createParameter(); });
}

int kwHeadingLineComponent::storeLine(KeywordNode& keyword, unsigned char line, const char* text,
                                      const std::function<ND_Parm*()>& create) {
  const bool empty = isEmptyLine(IString(text));
  // The line's parameter, or the nearest one before it.
  unsigned short at = line;
  ND_Parm* q = nullptr;
  for (; at >= 1 && !q; --at) q = keyword.findParameter(at);
  ++at;
  // An earlier parameter is reused only when it is an empty line.
  if (q && at != line && q->parmValue.text) {
    IString quoted(q->parmValue.text), earlier;
    unquotedCopy(quoted, earlier);
    if (earlier.length()) q = nullptr;
  }
  if (!q) return !empty && create() ? 1 : 0;
  // An emptied line goes, unless it is the first and the only one.
  if (empty && at == line && (line != 1 || q->next)) {
    keyword.deleteParameter(q, 1);
    return 1;
  }
  return keyword.replaceParameter(q, text, 0) ? 1 : 0;
}
