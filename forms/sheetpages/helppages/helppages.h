// Keywords that name host objects in entries (help panel groups and
// documents, messages and their files): upper case, written when the user
// leaves an entry or presses Enter; an entry left empty writes its default
// (the designer's settings, or "?").
#pragma once

#include <memory>
#include <vector>

#include "forms/sheetpages/kwpages/inputpage.h"
#include "platform/win/exports.h"

class kwNameSource;
class kwQualifiedNameComponent;
class kwStringComponent;

class PLAT_TEST_EXPORT TextPartsKeywordPage : public KeywordInputPage {
 public:
  struct Part {
    unsigned long labelId;
    const char* fallback;
    int kind;
    unsigned short limit;
    IString defaultText;
    // A message identifier: the kit's identifier GUI checks it as one and
    // writes "M" for an entry left empty (limit and default unused).
    bool messageId = false;
  };
  // With pairFrom >= 0 the part of that index is the library of the next
  // one, and both are one qualified parameter of the next part's kind.
  // With nameGuis the kit's library and file name GUIs take them: they
  // check a name, an "&" field, or *LIBL and *CURLIB for the library, and
  // the file defaults to "F" unless the part has a default of its own.
  // extraRows rows below the parts are left to a derived page. Without
  // placed the parts' labels and entries are made but not laid out: the
  // derived page places them (placePart) and sizes its cells. The
  // identifier's and the names' entries take `span` columns.
  TextPartsKeywordPage(IWindow* parent, KeywordNode* keyword, std::vector<Part> parts, int pairFrom,
                       unsigned long extraRows = 0, bool placed = true, unsigned long span = 1, bool nameGuis = false);
  ~TextPartsKeywordPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  IEntryField* entry(size_t i) const;
  ICheckBox* dataFieldBox() const { return dataBox.get(); }
  IEntryField* dataFieldEntry() const { return dataEntry.get(); }

 protected:
  void controlLeft(IWindow* control, Leave why) override;
  void controlEdited(IWindow* control) override;
  void controlSelected(IWindow* control) override;

 protected:
  void store(size_t part);
  // The part's label and entry in the canvas row given (label in column 2,
  // entry in column 4).
  void placePart(size_t part, IMultiCellCanvas& canvas, unsigned long row);
  // The optional field whose value fills the message's data ("&NAME", the
  // keyword's last parameter): a check box and the field's name in the row
  // given. With makesFields a name the record lacks becomes a program field
  // of the record, and checked without a name a placeholder field is made,
  // which takes the name typed later; without it only a name is written.
  void createDataField(unsigned long row, bool makesFields, unsigned long columns = 1);
  void showDataField();
  // After a parameter was added at the end: the data field is last again.
  void keepDataFieldLast();

 private:
  IString typedOrDefault(size_t part) const;
  void addIdentifier(const Part& part, unsigned long row, bool placed);
  void addQualifiedName(unsigned long row, bool placed);
  std::vector<Part> parts;
  std::vector<std::unique_ptr<IEntryField>> entries;
  std::vector<IStaticText*> labels;  // owned by the page
  std::vector<IString> shown;  // each entry's text as last shown
  int pairFrom;
  std::unique_ptr<ICheckBox> dataBox;
  std::unique_ptr<IEntryField> dataEntry;
  std::unique_ptr<kwNameSource> dataFields;
  // The message identifier's part, its component and GUI (null without
  // one); its entry is the GUI's.
  size_t identifierPart = 0;
  std::unique_ptr<kwStringComponent> identifier;
  IEntryField* identifierEntry = nullptr;
  // The library and object of pairFrom, one component with two GUIs.
  std::unique_ptr<kwQualifiedNameComponent> qualified;
  IEntryField* libraryEntry = nullptr;
  IEntryField* objectEntry = nullptr;
  unsigned long span;
  void storeDataField();
};

// The message identifier and its message file with the library, one
// qualified parameter of the file kind given.
std::vector<TextPartsKeywordPage::Part> messageIdParts(int fileKind);

// ERRMSGID and SFLMSGID: the message identifier, its message file with the
// library, and an optional response indicator.
class PLAT_TEST_EXPORT MessageIdKeywordPage : public TextPartsKeywordPage {
 public:
  MessageIdKeywordPage(IWindow* parent, KeywordNode* keyword);
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  ICheckBox* indicatorBox() const { return indicator.box.get(); }
  ISpinButton* indicatorSpin() const { return indicator.spin.get(); }

 protected:
  void controlLeft(IWindow* control, Leave why) override;
  void controlSelected(IWindow* control) override;

 private:
  OptionalIndicator indicator;
};

namespace kwpages {
}  // namespace kwpages
