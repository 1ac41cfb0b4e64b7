// Keywords that name host objects in entries (help panel groups and
// documents, messages and their files): upper case, written when the user
// leaves an entry or presses Enter; an entry left empty writes its default
// (the designer's settings, or "?").
#pragma once

#include <memory>
#include <vector>

#include "forms/sheetpages/kwpages/inputpage.h"

class TextPartsKeywordPage : public KeywordInputPage {
 public:
  struct Part {
    unsigned long labelId;
    const char* fallback;
    int kind;
    unsigned short limit;
    IString defaultText;
  };
  // With pairFrom >= 0 the part of that index is the library of the next
  // one, and both are one qualified parameter of the next part's kind.
  // extraRows rows below the parts are left to a derived page.
  TextPartsKeywordPage(IWindow* parent, KeywordNode* keyword, std::vector<Part> parts, int pairFrom,
                       unsigned long extraRows = 0);
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  IEntryField* entry(size_t i) const { return i < entries.size() ? entries[i].get() : nullptr; }

 protected:
  void controlLeft(IWindow* control, Leave why) override;
  void controlEdited(IWindow* control) override;

 protected:
  void store(size_t part);

 private:
  IString typedOrDefault(size_t part) const;
  std::vector<Part> parts;
  std::vector<std::unique_ptr<IEntryField>> entries;
  std::vector<IString> shown;  // each entry's text as last shown
  int pairFrom;
};

// ERRMSGID, SFLMSGID and CHKMSGID: the message identifier, its message file
// with the library, and (ERRMSGID, SFLMSGID) an optional response indicator.
class MessageIdKeywordPage : public TextPartsKeywordPage {
 public:
  MessageIdKeywordPage(IWindow* parent, KeywordNode* keyword, int fileKind, int withIndicator);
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
PropertiesPage* makeMessageIdPage(IWindow* parent, KeywordNode* keyword);
PropertiesPage* makeHelpPanelGroupPage(IWindow* parent, KeywordNode* keyword);
PropertiesPage* makeHelpDocumentPage(IWindow* parent, KeywordNode* keyword);
}  // namespace kwpages
