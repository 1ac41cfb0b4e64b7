// HLPPNLGRP and HLPDOC: names of help objects in entries, upper case,
// written when the user leaves an entry or presses Enter; an entry left
// empty writes its default (the designer's settings, or "?").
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
  TextPartsKeywordPage(IWindow* parent, KeywordNode* keyword, std::vector<Part> parts, int pairFrom);
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  IEntryField* entry(size_t i) const { return i < entries.size() ? entries[i].get() : nullptr; }

 protected:
  void controlLeft(IWindow* control, Leave why) override;
  void controlEdited(IWindow* control) override;

 private:
  void store(size_t part);
  IString typedOrDefault(size_t part) const;
  std::vector<Part> parts;
  std::vector<std::unique_ptr<IEntryField>> entries;
  int pairFrom;
};

namespace kwpages {
PropertiesPage* makeHelpPanelGroupPage(IWindow* parent, KeywordNode* keyword);
PropertiesPage* makeHelpDocumentPage(IWindow* parent, KeywordNode* keyword);
}  // namespace kwpages
