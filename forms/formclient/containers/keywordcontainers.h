// Keywords in the outline and in the keywords details page (with their
// parameters and option indicators), and the folder of a record's keywords.
#pragma once

#include "forms/formclient/containers/anynodecontainer.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT KeywordContainer : public AnynodeContainer, public KeywordViewer {
 public:
  static constexpr unsigned long icon = 225, extractedIcon = 227;
  // `owner`: the node under which the keyword is listed; it becomes the
  // keyword's owner.
  KeywordContainer(ND_Keyword* keyword, void* owner);
  ~KeywordContainer() override;

  ctnr_type ctype() override { return keywordCtnr; }
  void expand(IContainerControl*) override {}
  void contract(IContainerControl*) override {}
  void update() override;
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  IString colText(unsigned int column) override;
  void deleteNode() override;
  void makePopUp(IPopUpMenu* popUp) override;
  int updateInsertMenu(IMenu& menu) override;
  int updateSelectedMenu(IMenu& menu) override;
  int updateEditMenu(IMenu& menu) override;
  AnyNode* anyNodePtr() override { return &node; }
  operator AnynodeViewer*() override { return this; }
  // The keyword's help id for the open file's kind (the keyword table's).
  virtual unsigned long keywordHelpId();
  unsigned long helpId() const override { return kwHelpId; }

 private:
  void computeTexts();
  IString kwParmsCol;
  IString kwIndicatorsCol;
  void* owner;
  unsigned long kwHelpId = 0;
};

class RecordKeywordContainer : public AnynodeContainer, public RecordViewer {
 public:
  static constexpr unsigned long icon = 229;
  static constexpr unsigned int nameText = 10386;
  explicit RecordKeywordContainer(ND_Record* record);
  ~RecordKeywordContainer() override;

  ctnr_type ctype() override { return recordKeywordCtnr; }
  IString name() override;
  void expand(IContainerControl* cnr) override;
  void contract(IContainerControl* cnr) override;
  void update() override;
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  void makePopUp(IPopUpMenu* popUp) override;
  int updateInsertMenu(IMenu& menu) override;
  int updateSelectedMenu(IMenu& menu) override;
  int updateEditMenu(IMenu& menu) override;
  AnyNode* anyNodePtr() override { return &node; }
  operator AnynodeViewer*() override { return this; }
};

// Runs one menu change; a class-library failure of that item is ignored.
void menuStep(const std::function<void()>& step);
// Builds a page's own pop-up items; a class-library failure ends the
// building and its text is shown in a box over the frame (the menu keeps
// the items added so far).
void menuBuildTold(const std::function<void()>& build);
// Disables the items, each on its own.
void disableItems(IMenu& menu, std::initializer_list<unsigned long> items);
// Deletes the items the menu holds, each on its own.
void deleteItems(IMenu& menu, std::initializer_list<unsigned long> items);
// The common keyword walk of the folders and fields: the visible keywords
// of a node, each listed under `owner`.
void insertKeywordChildren(AnynodeContainer& parent, IContainerControl* cnr, void* node, bool skipDefault);
// The keywords as the children of a folder.
extern const AnynodeContainer::FolderChildren keywordChildren;
// True when a node has a keyword that would be listed.
bool hasListedKeyword(void* node, bool skipDefault);
