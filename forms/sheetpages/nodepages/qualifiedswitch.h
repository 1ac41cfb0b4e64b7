// A whole keyword of a node switched by a check box, whose parameter is a
// qualified object name (library and object), typed or chosen with the
// database browser: the physical file's ALTSEQ table and REF file, a
// database record's FORMAT.
#pragma once

#include <memory>

#include "forms/formmodel/anynode.h"
#include "platform/classlib/gui/icontrols.h"

class kwKeywordSelector;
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

  kwKeywordSelector* selector() const { return switchSelector; }
  kwTextControl* nameField() const { return name; }
  kwTextControl* libraryField() const { return library; }
  dbBrowser* browser() const { return browse; }
  kwQualifiedNameComponent* component() const { return qualified; }

 private:
  kwKeywordSelector* switchSelector = nullptr;
  kwTextControl* name = nullptr;
  kwTextControl* library = nullptr;
  dbBrowser* browse = nullptr;
  kwQualifiedNameComponent* qualified = nullptr;
};

// Such a switch in a canvas of its own: the check box in the first row, the
// names in a nested canvas below it, so that they widen no column of the
// page around them.
class QualifiedNameCanvas : public IMultiCellCanvas {
 public:
  QualifiedNameCanvas(IWindow* parent, AnyNodeWithKeywords* node, tokens token,
                      const QualifiedNameSwitch::Texts& texts, par_type kind, const char* placeholder);
  ~QualifiedNameCanvas() override;
  // The GUIs into their cells, then both canvases fix the size their cells
  // need.
  void placeGuis();
  void refresh() { group_->refresh(); }
  QualifiedNameSwitch& group() { return *group_; }

 private:
  std::unique_ptr<IMultiCellCanvas> names;
  std::unique_ptr<QualifiedNameSwitch> group_;
};

// REF of a physical file: the file whose fields REFFLD names.
class RefKeywordGroup : public QualifiedNameCanvas {
 public:
  RefKeywordGroup(IWindow* parent, AnyNodeWithKeywords* file);
};

// FORMAT of a database record: the file whose record format it shares.
class FormatKeywordGroup : public QualifiedNameCanvas {
 public:
  FormatKeywordGroup(IWindow* parent, AnyNodeWithKeywords* record);
};
