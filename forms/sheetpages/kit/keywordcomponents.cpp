#include "forms/sheetpages/kit/keywordcomponents.h"

#include "forms/sheetpages/kit/gui.h"

ND_Parm* kwTokenOrValueComponent::findParameter(int) {
  return keyword ? keyword->findParameter(static_cast<unsigned short>(1)) : nullptr;
}

int kwTokenOrValueComponent::store(pngGui*) {
  if (!keyword || !gui) return 0;
  ND_Parm* v = gui->value();
  if (!v) return 0;
  const int k = parameterKind();
  int written = 0;
  ND_Parm* p = findParameter(1);
  const int wanted = k == PAR_SPECIAL_VALUE ? static_cast<int>(PAR_SPECIAL_VALUE) : static_cast<int>(valueKind);
  if (p && p->parmType != wanted) {
    keyword->deleteParameter(p, 0);
    p = nullptr;
    written = 1;
  }
  if (k == PAR_SPECIAL_VALUE) {
    const tokens token = static_cast<tokens>(v->parmValue.num16);
    if (p) return keyword->replaceParameter(p, token, 0) || written;
    // The token takes the first place.
    return keyword->createParameter(token, 1, 0) ? 1 : written;
  }
  if (numeric) return keyword->replaceParameter(v->parmValue.num16, valueKind, 0) || written;
  return keyword->replaceParameter(v->parmValue.text ? v->parmValue.text : "", valueKind, 0) || written;
}

ND_Parm* kwTokenOrValueComponent::createParameter() {
  if (!keyword || !gui) return nullptr;
  ND_Parm* s = gui->sourceValue();
  if (!s) return nullptr;
  if (parameterKind() == PAR_SPECIAL_VALUE) return keyword->createParameter(static_cast<tokens>(s->parmValue.num16), 0, 0);
  if (numeric) return keyword->createParameter(valueKind, s->parmValue.num16, 0);
  return keyword->createParameter(valueKind, s->parmValue.text ? s->parmValue.text : "", 0);
}

void kwOptionalValueComponent::setActive(int on, int keepParameter) {
  if (on == active) return;
  active = on;
  for (pngGui* g : guis_) g->setEnabled(on);
  if (keepParameter || !keyword) return;
  ND_Parm* p = findParameter(1);
  if (on && !p && createWhenMissing) {
    createAndNotify(1);
  } else if (!on && p) {
    keyword->deleteParameter(p, 0);
    notifyChange(1);
  }
}
