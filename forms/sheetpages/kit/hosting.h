// Hosting of components and selectors: the registrations with which page
// builders hand them to a keyword page or a keyword component group, the
// keyword page base, and the page assembled from kit objects.
#pragma once

#include <vector>

#include "forms/formclient/views/notebookpages.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/widgets.h"
#include "platform/win/exports.h"

class kwComponentSelector;
class pngGui;

// What a page or a group owns: components registered directly and the
// selectors (each at most once) that hold further components.
class kwComponentRegistry {
 public:
  kwComponentRegistry();
  kwComponentRegistry(const kwComponentRegistry&) = delete;
  kwComponentRegistry& operator=(const kwComponentRegistry&) = delete;
  virtual ~kwComponentRegistry();

  // A component that creates its parameter when it is missing.
  void addComponent(pngComponent* component);
  // A component in a selector's list, or directly when selector is null.
  void addSelectorComponent(kwComponentSelector* selector, pngComponent* component);
  void addNestedSelector(kwComponentSelector* outer, kwComponentSelector* inner, pngComponent* component);
  void addHeldComponent(pngComponent* holder, kwComponentSelector* selector, pngComponent* component);
  void addHeldComponent(pngComponent* holder, kwComponentSelector* outer, kwComponentSelector* inner,
                        pngComponent* component);
  // A selector of any kind (a node page's switch), registered once.
  void addSelector(pngGui* selector);

  void placeAll();
  // Reloads every component not announcing a change of its own and
  // refreshes every selector not showing a state already.
  void reloadAll();

  const std::vector<pngComponent*>& registeredComponents() const { return components; }
  const std::vector<pngGui*>& registeredSelectors() const { return selectors; }

 protected:
  // A group binds what is registered to its keyword.
  virtual void bind(pngComponent*) {}
  virtual void bind(kwComponentSelector*) {}
  std::vector<pngComponent*> components;
  std::vector<pngGui*> selectors;

 private:
  void take(pngComponent* component, int createWhenMissing);
  void addOnce(pngComponent* holder);
  kwComponentSelector* nest(kwComponentSelector* outer, kwComponentSelector* inner, pngComponent* component);
  void hold(pngComponent* holder, kwComponentSelector* selector);
};

// The base of every keyword page: window id keyword id + 22, named after
// the keyword.
class PLAT_TEST_EXPORT KeywordPage : public PropertiesPage {
 public:
  KeywordPage(IWindow* parent, KeywordNode* keyword);
  // A page of the keyword's notebook that is not its own tab: the page id
  // given, no name.
  KeywordPage(unsigned long pageId, IWindow* parent, KeywordNode* keyword);
  // The page's refresh: 1 always; the notebook sends 1025 to show every
  // value again.
  virtual int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) { return 1; }
  virtual void placeGuis() {}
  void nodeChanged(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override { refreshPage(id, data); }
  // Announces 1072 with the keyword to its parent node and to the keyword.
  void notifyKeywordChange();
  KeywordNode* keywordNode() const { return keyword; }
  const IString& pageName() const { return name; }
  // The control that takes the focus first; null for the page itself.
  IWindow* firstFocus() const { return firstFocus_; }

  // Writers of one text parameter from a control's text; a quoted text is
  // enclosed in apostrophes, its end blanks removed first when strip is 1,
  // and double-byte characters go between the records' shift markers.
  // Each announces the change when notify is 1, also when nothing changed.
  // A new parameter of that kind: inserted as the keyword's first (At), or
  // placed by its kind.
  void createTextParameterAt(IWindow* control, par_type kind, int quote, int strip, int notify);
  void createTextParameter(IWindow* control, par_type kind, int quote, int strip, int notify);
  void replaceTextParameter(IWindow* control, par_type kind, int quote, int deleteWhenEmpty, int strip, int notify);
  void replaceTextParameterAt(IWindow* control, unsigned short position, int quote, int deleteWhenEmpty, int strip,
                              int notify);
  // The text at `position` (1 or 2) in the kind it must have: the same kind
  // replaces it (an emptied optional one goes), another kind or a missing
  // parameter is written anew in its place; `stored` holds the kind written.
  void writeTextAt(IWindow* control, unsigned short position, par_type kind, par_type& stored, int quote,
                   int required, int strip);
  // library/object (object alone without a library) into the parameter of
  // the kind, announced.
  void storeQualifiedNameParameter(IEntryField* library, IEntryField* object, par_type kind);
  static IString quotedText(const IString& text, int quote, int strip);
  int isOwnChange() const { return ownChange; }
  // The fly-over help of the widgets on the page.
  kwPageFlyOverHelp& flyOverHelp() { return flyOver_; }
  // Takes the designer's tool-tip setting: fly-over help on unless it is 0.
  void applyFlyOverSetting();

 protected:
  kwPageFlyOverHelp flyOver_{*this};
  IWindow* firstFocus_ = nullptr;
  int ownChange = 0;
  int updating = 0;
  KeywordNode* keyword;
  uint32_t subclassWords[2] = {0, 0};
  IString name;
};

// A keyword page of two texts, each the keyword's first or second
// parameter; a text whose kind changes is written again with its new kind.
class TextTextKeywordPage : public KeywordPage {
 public:
  struct TextSlot {
    IEntryField* control = nullptr;
    par_type kind = static_cast<par_type>(0);
    int required = 0, quote = 0, strip = 0;
  };
  TextTextKeywordPage(IWindow* parent, KeywordNode* keyword) : KeywordPage(parent, keyword) {}
  // The kind a text at position 1 or 2 must be written with.
  virtual par_type classify(const IString& text, int position) = 0;
  void textChanged(IWindow* control);
  TextSlot slots[2];
};

class PLAT_TEST_EXPORT KeywordWidgetPage : public KeywordPage, public kwComponentRegistry {
 public:
  KeywordWidgetPage(IWindow* parent, KeywordNode* keyword) : KeywordPage(parent, keyword) {}
  // A component that the page registers directly (created when missing).
  void addWidget(pngComponent* component) { addComponent(component); }
  void addParameterGui(kwComponentSelector* selector, pngComponent* component) {
    addSelectorComponent(selector, component);
  }
  void placeGuis() override { placeAll(); }
  // Reloads on 1072 and 1025 only, never into itself.
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  int isUpdating() const { return updating; }
};
