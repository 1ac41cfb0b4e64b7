/* The node records compile as C too: a C caller walks a chain of them. */
#include "forms/formmodel/formmodel.h"

int countLiveFieldsFromC(ND_Record* record) {
  int count = 0;
  for (void* f = QryFirst(record, NT_FIELD); f; f = QryNxt(f)) ++count;
  return count;
}
