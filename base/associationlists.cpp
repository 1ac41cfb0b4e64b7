#include "base/text.h"
#include "base/toolbase.h"

#include "platform/classlib/gui/icontrols.h"

using namespace toolbase;

int MerrowProfile::_loadSourceTypes(IListBox* list, IComboBox* combo) {
  if (list) list->removeAll();
  if (combo) combo->removeAll();
  if (!containsApplication(applSourceTypeAssoc)) return 0;
  for (const IString& key : keysOf(applSourceTypeAssoc)) {
    if (list) list->addAsLast(key);
    if (combo) combo->addAsLast(key);
  }
  return 1;
}

int MerrowProfile::_loadFilePatterns(IListBox* list, IComboBox* combo) {
  if (list) list->removeAll();
  if (combo) combo->removeAll();
  auto add = [&](const IString& key) {
    if (list) list->addAsLast(key);
    if (combo) combo->addAsLast(key);
  };
  for (const IString& key : keysOf(applCendrixPatternAssoc)) add(key);
  for (const IString& key : keysOf(applPLXPatternAssoc)) add(key);
  for (const IString& key : keysOf(applLocalPatternAssoc)) add(istr(withBackslashes(str(key))));
  return 0;
}
