/*
 * Shows the keywords of a design node as container objects, and a record's keywords as a folder
 * that fills when it is expanded. A shared walk over a node's keyword list picks the visible ones
 * and inserts one object for each; the folder hands later change notices to its base class
 * together with a table that tells how to make a child. A keyword object caches its parameter and
 * indicator texts, recomputes them on change notices and has the columns refitted. The menu code
 * works through small helpers that swallow class-library exceptions, so one failing item need not
 * stop the rest.
 */
#include "forms/formclient/containers/keywordcontainers.h"
#include "forms/formclient/containers/designcontainers.h"

#include <cstring>

#include "forms/formclient/fieldlayout/kwdtbl.h"
#include "forms/formclient/views/clientpage.h"
#include "forms/formmodel/changeids.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/typedtext.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/lumomenu.h"
#include "platform/classlib/gui/imsgbox.h"

namespace {

constexpr uint8_t kExtractedFlag = 0x02;  // a keyword that a reference extraction made

// The parameters as the windows show them, their shift characters as blanks.
IString displayable(const IString& text) { return IString(textForWindows(text.str(), true)); }

bool pasteAccepted(short nodeType) {
  // The hook is tested first because it may be unset; paste then counts as not accepted.
  return ClientServices::isPasteValid && ClientServices::isPasteValid(nodeType, nullptr);
}

}  // namespace

// Only IException is swallowed; any other exception passes through. A step with several calls ends
// at the first one that fails, so calls that must not affect each other need a step each.
void menuStep(const std::function<void()>& step) {
  try {
    step();
  } catch (const IException&) {
  }
}

void menuBuildTold(const std::function<void()>& build) {
  try {
    build();
  } catch (const IException& e) {
    IMessageBox(CommonView::frame()).show(IString(e.text()), IMessageBox::okButton | IMessageBox::errorIcon);
  }
}

void disableItems(IMenu& menu, std::initializer_list<unsigned long> items) {
  for (unsigned long item : items)
    menuStep([&] {
      // The lookup is inside the step too, so a failure in it skips just this item and the loop
      // goes on.
      if (menu.containsItem(item)) menu.disableItem(item);
    });
}

void deleteItems(IMenu& menu, std::initializer_list<unsigned long> items) {
  for (unsigned long item : items)
    menuStep([&] {
      if (menu.containsItem(item)) menu.deleteItem(item);
    });
}

// Applies the same two filters as insertKeywordChildren; change them together, or this answer will
// no longer match what gets listed.
bool hasListedKeyword(void* owner, bool skipDefault) {
  for (void* k = QryFirst(owner, NT_KEYWORD); k; k = QryNxt(k)) {
    auto* keyword = static_cast<ND_Keyword*>(k);
    if (!isKeywordVisible(static_cast<tokens>(keyword->token))) continue;
    if (skipDefault && KeywordNode(keyword).name() == IString("DFT")) continue;
    return true;
  }
  return false;
}

// Inserts in the order of the model's list. With skipDefault set, a keyword named DFT is passed
// over even when its token is visible.
void insertKeywordChildren(AnynodeContainer& parent, IContainerControl* cnr, void* owner, bool skipDefault) {
  for (void* k = QryFirst(owner, NT_KEYWORD); k; k = QryNxt(k)) {
    auto* keyword = static_cast<ND_Keyword*>(k);
    if (!isKeywordVisible(static_cast<tokens>(keyword->token))) continue;
    if (skipDefault && KeywordNode(keyword).name() == IString("DFT")) continue;
    (new KeywordContainer(keyword, owner))->insert(cnr, &parent);
  }
}

const AnynodeContainer::FolderChildren keywordChildren{
    NT_KEYWORD, changeid::kKeywordBack, changeid::kKeywordDeleted, 0,
    [](anynode* keyword, anynode* owner) -> AnynodeContainer* {
      return new KeywordContainer(reinterpret_cast<ND_Keyword*>(keyword), owner);
    }};

// ---- KeywordContainer -------------------------------------------------------------

KeywordContainer::KeywordContainer(ND_Keyword* keyword, void* ownerNode)
    : AnynodeContainer(&node), KeywordViewer(keyword), owner(ownerNode) {
  // Creating the container writes to the model: the keyword's owner is replaced by the node it is
  // listed under, so the last container created decides.
  keyword->kwdOwner = owner;
  iconNumber = icon;
  // A virtual call during construction runs this class's version, not an override in a derived
  // class.
  kwHelpId = keywordHelpId();
}

KeywordContainer::~KeywordContainer() = default;

unsigned long KeywordContainer::keywordHelpId() {
  return kwdHelpId(DDSModel::filePtr(), reinterpret_cast<ND_Keyword*>(node.pnode()));
}

// A keyword without indicators gets an empty string, which also clears a text left from before.
void KeywordContainer::computeTexts() {
  kwParmsCol = displayable(node.parmsAsString());
  IndicatorNode* indicators = node.indicators();
  kwIndicatorsCol = indicators ? indicators->asString() : IString();
}

IString KeywordContainer::colText(unsigned int column) {
  if (column == 1) return kwParmsCol;
  if (column == 2) return kwIndicatorsCol;
  return text;
}

// Replays the single notices with null data, so the code reached through them must accept a null
// data pointer.
void KeywordContainer::update() {
  update(changeid::kNameChanged, nullptr);
  update(1026, nullptr);
  update(changeid::kKeywordChanged, nullptr);
  AnynodeContainer::update();
}

// The texts are recomputed only in a details view or while the object is in no container; in the
// latter case nothing is fitted or refreshed. The base class still sees every id.
int KeywordContainer::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (id == 1026) {
    auto* keyword = reinterpret_cast<ND_Keyword*>(node.pnode());
    // Without a node the plain icon is used. Flags 0x03 contain 0x02 and give icon 227; flags 0x01
    // give 225.
    iconNumber = keyword && (keyword->nodeFlags & kExtractedFlag) ? extractedIcon : icon;
  }
  if ((id == changeid::kConditionChanged || id == changeid::kKeywordChanged) && (!cnr || cnr->isDetailsView())) {
    computeTexts();
    if (cnr) {
      if (auto* page = dynamic_cast<AnynodeObserver*>(cnr->owner())) page->update(id, data);
      if (cnr->isDetailsView())
        if (auto* columns = dynamic_cast<DetailsColumns*>(cnr->owner())) {
          // A condition change leaves the parameters' column alone and refits only column 2; a
          // keyword change refits both 1 and 2.
          if (id != changeid::kConditionChanged) columns->fitColumn(1);
          columns->fitColumn(2);
        }
      refresh();
    }
  }
  return AnynodeContainer::update(id, data);
}

void KeywordContainer::deleteNode() { node.logicallyDelete(owner, 1); }

void KeywordContainer::makePopUp(IPopUpMenu* popUp) {
  // The whole menu is one step, so a failure keeps the items added so far and drops the rest,
  // including the default setting at the end.
  menuStep([&] {
    LumoMenu::addItemToMenu(*popUp, 4311, 0, 0, 0, 0);
    LumoMenu::addSeparatorToMenu(*popUp, 0);
    const int deletable = node.isDeletable();
    if (deletable) LumoMenu::addItemToMenu(*popUp, 4210, 0, 0, 0, 0);
    LumoMenu::addItemToMenu(*popUp, 4211, 0, 0, 0, 0);
    if (pasteAccepted(NT_KEYWORD)) LumoMenu::addItemToMenu(*popUp, 4212, 0, 0, 0, 0);
    // The separator belongs to 4213 and is added under the same test, so a keyword that cannot be
    // deleted does not get two separators in a row.
    if (deletable) {
      LumoMenu::addSeparatorToMenu(*popUp, 0);
      LumoMenu::addItemToMenu(*popUp, 4213, 0, 0, 0, 0);
    }
    LumoMenu::addSeparatorToMenu(*popUp, 0);
    LumoMenu::setDefaultSelectedMenu(*popUp);
  });
}

int KeywordContainer::updateInsertMenu(IMenu& menu) {
  disableItems(menu, {4258, 4262});
  if (!DDSModel::isPF()) menuStep([&] { LumoMenu::disableFields(menu); });
  disableItems(menu, {4292});
  return 1;
}

int KeywordContainer::updateSelectedMenu(IMenu& menu) {
  menuStep([&] { LumoMenu::keywordObjectSelectedMenu(menu); });
  return 1;
}

int KeywordContainer::updateEditMenu(IMenu& menu) {
  if (!node.isDeletable()) disableItems(menu, {4213, 4210});
  // 4212 is disabled first and enabled again only when a keyword can be pasted, so its earlier
  // state in the menu does not matter.
  disableItems(menu, {4214, 4212});
  if (pasteAccepted(NT_KEYWORD)) menuStep([&] { menu.enableItem(4212); });
  return 1;
}

// ---- RecordKeywordContainer ------------------------------------------------------------

RecordKeywordContainer::RecordKeywordContainer(ND_Record* record) : AnynodeContainer(&node), RecordViewer(record) {
  iconNumber = icon;
}

RecordKeywordContainer::~RecordKeywordContainer() = default;

IString RecordKeywordContainer::name() { return RString(nameText); }

void RecordKeywordContainer::expand(IContainerControl* control) {
  // Passes false for skipDefault, so a visible DFT keyword is listed here as well.
  insertKeywordChildren(*this, control, node.pnode(), false);
}

void RecordKeywordContainer::contract(IContainerControl* control) {
  // The placeholder is added only when the record has a keyword and a container is given.
  if (control && QryFirst(node.pnode(), NT_KEYWORD)) addPlaceholder();
}

void RecordKeywordContainer::update() {
  update(changeid::kNameChanged, nullptr);
  update(1026, nullptr);
  AnynodeContainer::update();
}

int RecordKeywordContainer::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  // The folder's own node is the record; the shared table makes the keyword objects, with the
  // record as their owner.
  return folderUpdate(id, data, keywordChildren);
}

void RecordKeywordContainer::makePopUp(IPopUpMenu* popUp) {
  menuStep([&] {
    LumoMenu::addItemToMenu(*popUp, 4311, 0, 0, 0, 0);
    LumoMenu::addItemToMenu(*popUp, 4306, 0, 0, 0, 0);
  });
}

int RecordKeywordContainer::updateInsertMenu(IMenu& menu) {
  disableItems(menu, {4258});
  // The record's own items, as on the record itself.
  menuStep([&] { adjustRecordInsertItems(menu, reinterpret_cast<ND_Record*>(node.pnode())); });
  return 1;
}

int RecordKeywordContainer::updateSelectedMenu(IMenu& menu) {
  menuStep([&] { LumoMenu::fileObjectSelectedMenu(menu); });
  return 1;
}

int RecordKeywordContainer::updateEditMenu(IMenu& menu) {
  // Unlike on a keyword, 4212 stays disabled here whatever could be pasted.
  disableItems(menu, {4213, 4214, 4210, 4211, 4212});
  return 1;
}
