// Keyword pages that edit no parameter one by one: the basics page (name
// and parameter text as typed), the page of the keywords without parameters
// of their own (the keyword as it will be written), and the empty widget
// page of the keywords whose values are edited on other pages.
#pragma once

#include "forms/sheetpages/kit/hosting.h"
#include "forms/sheetpages/paramguis/entryfields.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/win/exports.h"

namespace kwpagemsg {
constexpr unsigned long kEmptyKeywordName = 24204;
}

class PLAT_TEST_EXPORT BasicsKeywordPage : public PropertyPage {
 public:
  static constexpr unsigned long pageId = 372, nameId = 463, parametersId = 464;
  static constexpr unsigned long helpPanel = 28071;
  BasicsKeywordPage(IWindow* owner, KeywordNode* keyword);
  ~BasicsKeywordPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  IEntryField& nameField() { return name; }
  IEntryField& parametersField() { return parameters; }

 private:
  void left(IWindow* control);
  void store(const IString& keywordName, const IString& text);
  KeywordNode* keyword;
  IStaticText nameLabel, parametersLabel;
  // The name is checked as a name of the keyword after every change; a
  // refused one is only shown.
  ValidatedEntryField name;
  IEntryField parameters;
  IString shownName, shownParameters;
  int refreshing = 0;
};

class PLAT_TEST_EXPORT GenericKeywordPage : public KeywordPage {
 public:
  GenericKeywordPage(IWindow* parent, KeywordNode* keyword);
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  IString shownText() const { return text.text(); }

 private:
  IStaticText text;
};

// A keyword page with no controls of its own.
class PLAT_TEST_EXPORT EmptyKeywordPage : public KeywordWidgetPage {
 public:
  using KeywordWidgetPage::KeywordWidgetPage;
};
