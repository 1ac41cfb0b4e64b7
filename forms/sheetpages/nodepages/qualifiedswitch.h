// A whole keyword of a node switched by a check box, whose parameter is a
// qualified object name (library and object), typed or chosen with the
// database browser: the physical file's ALTSEQ table and REF file.
#pragma once

#include "forms/formmodel/anynode.h"
#include "platform/classlib/gui/icontrols.h"

class KeywordSwitchSelector;
class dbBrowser;
class kwQualifiedNameComponent;
class kwTextControl;

class QualifiedNameSwitch {
 public:
  struct Texts {
    unsigned long switchText;
    const char* switchFallback;
    unsigned long nameText;
    const char* nameFallback;
  };
  // The check box goes to (column, row) of `switchCanvas`, the name, the
  // library and the browse button to `nameCanvas`; `kind` is the
  // parameter's kind, `placeholder` the name written until one is typed.
  QualifiedNameSwitch(AnyNodeWithKeywords* node, tokens token, const Texts& texts, IMultiCellCanvas* switchCanvas,
                      unsigned long column, unsigned long row, IMultiCellCanvas* nameCanvas, par_type kind,
                      const char* placeholder);
  ~QualifiedNameSwitch();
  QualifiedNameSwitch(const QualifiedNameSwitch&) = delete;
  QualifiedNameSwitch& operator=(const QualifiedNameSwitch&) = delete;
  void place();
  void refresh();

  KeywordSwitchSelector* selector() const { return switchSelector; }
  kwTextControl* nameField() const { return name; }
  kwTextControl* libraryField() const { return library; }
  dbBrowser* browser() const { return browse; }
  kwQualifiedNameComponent* component() const { return qualified; }

 private:
  KeywordSwitchSelector* switchSelector = nullptr;
  kwTextControl* name = nullptr;
  kwTextControl* library = nullptr;
  dbBrowser* browse = nullptr;
  kwQualifiedNameComponent* qualified = nullptr;
};
