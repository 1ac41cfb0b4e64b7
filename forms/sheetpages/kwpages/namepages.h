// Keyword pages whose texts are host object names (at most 10 characters,
// upper case, checked as names) and the name-like ALIAS and ALTNAME pages.
#pragma once

#include "forms/sheetpages/kit/hosting.h"
#include "forms/sheetpages/kwpages/inputpage.h"
#include "platform/win/exports.h"

class kwTextComboBox;

namespace kwpagemsg {
constexpr unsigned long kNoSuchRecord = 24402, kAliasMalformed = 24948, kAliasTaken = 24018,
                        kAltnameMalformed = 24259, kAltnameTaken = 24010;
}

class NameKeywordPage : public TextKeywordPage {
 public:
  NameKeywordPage(IWindow* parent, KeywordNode* keyword);
  void validateText(IString& text) override;

 protected:
  IWindow* createTextControl() override;
  void controlEdited(IWindow* control) override;
};

class NameNameKeywordPage : public TwoTextKeywordPage {
 public:
  NameNameKeywordPage(IWindow* parent, KeywordNode* keyword);
  void validateText(IString& text) override;
  void validateSecondText(IString& text) override;

 protected:
  IWindow* createTextControl() override;
  std::unique_ptr<IEntryField> createSecondTextControl() override;
  void controlEdited(IWindow* control) override;
};

class NameNumberKeywordPage : public TextNumberKeywordPage {
 public:
  NameNumberKeywordPage(IWindow* parent, KeywordNode* keyword, int digits, int lowerLimit, int upperLimit,
                        int initialValue);
  void validateText(IString& text) override;

 protected:
  IWindow* createTextControl() override;
  void controlEdited(IWindow* control) override;
};

// PASSRCD: the name of a record; one the file lacks is only a warning.
class PASSRCD_KeywordPage : public NameKeywordPage {
 public:
  PASSRCD_KeywordPage(IWindow* parent, KeywordNode* keyword);
  void validateText(IString& text) override;
};

// HLPSCHIDX and CDEFNT: one qualified name, the library in the first entry
// and the name in the second.
class PLAT_TEST_EXPORT QualifiedNameKeywordPage : public NameNameKeywordPage {
 public:
  QualifiedNameKeywordPage(IWindow* parent, KeywordNode* keyword, par_type kind, unsigned long defaultNameId);
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

 protected:
  void controlLeft(IWindow* control, Leave why) override;

 private:
  unsigned long defaultNameId;
};

// HLPSEQ: a group name and its sequence number, both required.
class PLAT_TEST_EXPORT HLPSEQ_KeywordPage : public NameNumberKeywordPage {
 public:
  HLPSEQ_KeywordPage(IWindow* parent, KeywordNode* keyword);
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
};

// ALIAS and ALTNAME: a name of their own rules that another node should not
// carry (a malformed name is an error, a name taken a warning).
class AliasKeywordPage : public TextKeywordPage {
 public:
  AliasKeywordPage(IWindow* parent, KeywordNode* keyword, unsigned long malformedMessageId,
                   unsigned long takenMessageId);
  void validateText(IString& text) override;

 protected:
  // The first of the nodes whose names the keyword's name must differ from.
  virtual void* firstOfNames(anynode* holder) = 0;
  // Whether the name follows the keyword's own naming rules.
  virtual int isWellFormed(const IString& name) = 0;
  void controlEdited(IWindow* control) override;

 private:
  unsigned long malformedMessageId, takenMessageId;
};

// CSRLOC: the two fields that hold the cursor's row and column, hidden
// three-digit fields of the record; a name typed that the record lacks
// becomes such a field.
class PLAT_TEST_EXPORT CSRLOC_KeywordPage : public KeywordWidgetPage {
 public:
  static constexpr unsigned long helpPanel = 28133;
  CSRLOC_KeywordPage(IWindow* parent, KeywordNode* keyword);
  kwTextComboBox* rowEntry() const { return entries[0]; }
  kwTextComboBox* columnEntry() const { return entries[1]; }

 private:
  kwTextComboBox* entries[2] = {nullptr, nullptr};
};

namespace kwpages {
PropertiesPage* makeCursorLocationPage(IWindow* parent, KeywordNode* keyword);
PropertiesPage* makePassRecordPage(IWindow* parent, KeywordNode* keyword);
PropertiesPage* makeHelpSequencePage(IWindow* parent, KeywordNode* keyword);
}  // namespace kwpages
