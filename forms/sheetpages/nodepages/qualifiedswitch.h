// A whole keyword of a node switched by a check box, whose parameter is a
// qualified object name (library and object), typed or chosen with the
// database browser: the physical file's ALTSEQ table and REF file, a
// database record's FORMAT.
#pragma once

#include <memory>

#include "forms/formmodel/anynode.h"
#include "platform/classlib/gui/icontrols.h"

class kwKeywordSelector;
class kwComponentSelector;
class kwDatabaseNameComponent;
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
    // The library's label.
    unsigned long libraryText = 10833;
    const char* libraryFallback = "Library:";
    // The library written until one is typed; none when null.
    const char* libraryDefault = nullptr;
    // A database file: the library's row above the file's, the library
    // checked as one (*LIBL and *CURLIB too), either of them also typed as
    // an "&" field.
    bool fileNames = false;
  };
  // Where the names go in their canvas: labels and entries by column, the
  // library's, the object's and the record format's row, the browse
  // button's cell, and the browser's kind of selection.
  struct Cells {
    uint32_t labelColumn, entryColumn;
    uint32_t libraryRow, nameRow, recordRow;
    uint32_t browseColumn, browseRow;
    int browseMode;
  };
  // The check box goes to (column, row) of `switchCanvas`, the name, the
  // library and the browse button to `nameCanvas`; `kind` is the
  // parameter's kind, `placeholder` the name written until one is typed.
  // With `withRecord` a record format of the file follows, switched by a
  // check box of its own and taken from the browser's choice too. Without
  // `cells` the names take the rows of two-column label and entry pairs
  // with 7-pixel gaps.
  QualifiedNameSwitch(AnyNodeWithKeywords* node, tokens token, const Texts& texts, IMultiCellCanvas* switchCanvas,
                      unsigned long column, unsigned long row, IMultiCellCanvas* nameCanvas, par_type kind,
                      const char* placeholder, bool withRecord = false, const Cells* cells = nullptr);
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
  // The record format part; null without one.
  kwComponentSelector* recordSelector() const { return recordSwitch; }
  kwTextControl* recordField() const { return record; }

 private:
  kwKeywordSelector* switchSelector = nullptr;
  kwTextControl* name = nullptr;
  kwTextControl* library = nullptr;
  dbBrowser* browse = nullptr;
  kwQualifiedNameComponent* qualified = nullptr;
  kwComponentSelector* recordSwitch = nullptr;
  kwTextControl* record = nullptr;
};

// Such a switch framed in a canvas of its own: a group box over the
// group's first four rows, the check box in its first row on the box's top
// edge as its caption, the names in a nested canvas inside the box, so
// that they widen no column of the page around them.
class QualifiedNameCanvas : public IMultiCellCanvas {
 public:
  struct Frame {
    unsigned long switchColumn;  // in row 1
    unsigned long boxColumns;    // the box covers them from column 1
    unsigned long namesColumn;   // the names at (namesColumn, 3), two columns wide
    unsigned long narrowColumns[3];  // 7 pixels wide (0: none)
    unsigned long wideColumn;        // takes the room beyond the cells
    bool boxDisabled;
    QualifiedNameSwitch::Cells cells;
  };
  QualifiedNameCanvas(IWindow* parent, AnyNodeWithKeywords* node, tokens token,
                      const QualifiedNameSwitch::Texts& texts, par_type kind, const char* placeholder,
                      bool withRecord, const Frame& frame);
  ~QualifiedNameCanvas() override;
  // The GUIs into their cells, then both canvases fix the size their cells
  // need.
  void placeGuis();
  void refresh() { group_->refresh(); }
  QualifiedNameSwitch& group() { return *group_; }
  IGroupBox& box() { return *frame_; }
  IMultiCellCanvas& namesCanvas() { return *names; }

 private:
  std::unique_ptr<IGroupBox> frame_;
  std::unique_ptr<IMultiCellCanvas> names;
  std::unique_ptr<QualifiedNameSwitch> group_;
};

// REF of a physical file: the file whose fields REFFLD names, and the
// record format of it.
class RefKeywordGroup : public QualifiedNameCanvas {
 public:
  RefKeywordGroup(IWindow* parent, AnyNodeWithKeywords* file);
};

// FORMAT of a database record: the file whose record format it shares.
class FormatKeywordGroup : public QualifiedNameCanvas {
 public:
  FormatKeywordGroup(IWindow* parent, AnyNodeWithKeywords* record);
};
