// The server box of the Add and options dialogs.
#include "platform/classlib/gui/icontrols.h"
#include "workbench/listdialogs/listdialogs.h"

int fillServerBox(const ServerChoiceList& list, IComboBox* box) {
  if (list.offerNone && !list.changeManagementOnly) box->addAsLast("<>");
  if (list.offerNone && list.withChangeManagement) box->addAsLast("</PLX>");
  const unsigned n = list.names.numWords();
  for (unsigned i = 1; i <= n; ++i) box->addAsLast("<" + list.names.word(i) + ">");
  return int(n);
}
