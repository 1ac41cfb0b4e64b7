#include "forms/formclient/containers/specialcontainers.h"

#include "forms/formmodel/changeids.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formshell/formshell.h"

namespace {

constexpr MNotifier::ChangeId kKeyKeywordChanged = changeid::kDescendChanged;

const AnynodeContainer::FolderChildren kKeys{
    NT_KEY, changeid::kKeyBack, changeid::kKeyDeleted, AnynodeContainer::insertKeyMessage,
    [](anynode* key, anynode*) -> AnynodeContainer* { return new KeyContainer(reinterpret_cast<ND_Key*>(key)); }};
const AnynodeContainer::FolderChildren kHelps{
    NT_HELP, changeid::kHelpBack, changeid::kHelpDeleted, AnynodeContainer::insertHelpMessage,
    [](anynode* help, anynode*) -> AnynodeContainer* { return new HSpecContainer(reinterpret_cast<ND_Help*>(help)); }};

}  // namespace

// ---- keys ------------------------------------------------------------------------

KeyContainer::KeyContainer(ND_Key* key) : AnynodeContainer(&node), KeyViewer(key) {
  iconNumber = icon;
  if (ND_Field* field = node.field()) keyFieldNode = std::make_unique<FieldNode>(field, this, nullptr, 0);
  keyFileNode = std::make_unique<FileNode>(DDSModel::filePtr(), this, nullptr, 0);
}

KeyContainer::~KeyContainer() {
  keyFileNode.reset();
  keyFieldNode.reset();
}

void KeyContainer::update() {
  update(changeid::kNameChanged, nullptr);
  update(changeid::kErrorState, nullptr);
  AnynodeContainer::update();
}

int KeyContainer::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  switch (id) {
    case changeid::kErrorState: case kKeyKeywordChanged: {
      const int descending = node.isDEC();
      iconNumber = descending ? descendingIcon : icon;
      keySequenceCol = RString(descending ? 10038 : 10039);
      refresh();
      AnynodeContainer::update(changeid::kErrorState, data);
      return 1;
    }
    case changeid::kRecordBack: case changeid::kRecordDeleted: case changeid::kFieldBack:
    case changeid::kFieldDeleted: case changeid::kKeyBack: case changeid::kKeyDeleted:
      return 1;
    case changeid::kKeywordBack: case changeid::kKeywordDeleted: case changeid::kKeywordChanged: {
      update(kKeyKeywordChanged, data);
      auto* keyword = static_cast<ND_Keyword*>(data ? data->data : nullptr);
      if (keyword && keyword->kwdOwner == node.pnode()) return AnynodeContainer::update(id, data);
      return 1;
    }
    default:
      return AnynodeContainer::update(id, data);
  }
}

// ---- help specifications ---------------------------------------------------------

HSpecContainer::HSpecContainer(ND_Help* help) : AnynodeContainer(&node), HelpViewer(help) { iconNumber = icon; }

HSpecContainer::~HSpecContainer() = default;

void HSpecContainer::update() {
  const hlp_typ type = node.helpType();
  hsTypeCol = RString(type >= HLP_HLPRCD && type <= HLP_HLPPNLGRP ? 10389 + unsigned(type) : 10389);
  update(changeid::kNameChanged, nullptr);
  update(changeid::kErrorState, nullptr);
  AnynodeContainer::update();
}

int HSpecContainer::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  switch (id) {
    case changeid::kPageLength: case changeid::kPageWidth: case changeid::kConditionChanged:
      return 1;
    case changeid::kKeywordBack: case changeid::kKeywordDeleted: case changeid::kKeywordChanged:
      // The name of a help specification shows its area keywords.
      update(changeid::kNameChanged, data);
      return 1;
    default:
      return AnynodeContainer::update(id, data);
  }
}

// ---- the folders -------------------------------------------------------------------

RecordKeyContainer::RecordKeyContainer(ND_Record* record) : AnynodeContainer(&node), RecordViewer(record) {
  iconNumber = icon;
}

RecordKeyContainer::~RecordKeyContainer() = default;

IString RecordKeyContainer::name() { return RString(nameText); }

void RecordKeyContainer::expand(IContainerControl* control) {
  for (void* k = QryFirst(node.pnode(), NT_KEY); k; k = QryNxt(k))
    (new KeyContainer(static_cast<ND_Key*>(k)))->insert(control, this);
}

void RecordKeyContainer::contract(IContainerControl* control) {
  if (control && QryFirst(node.pnode(), NT_KEY)) addPlaceholder();
}

void RecordKeyContainer::update() {
  update(changeid::kNameChanged, nullptr);
  update(changeid::kErrorState, nullptr);
  AnynodeContainer::update();
}

int RecordKeyContainer::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  return folderUpdate(id, data, kKeys);
}

RecordHSpecsContainer::RecordHSpecsContainer(ND_Record* record) : AnynodeContainer(&node), RecordViewer(record) {
  iconNumber = icon;
}

RecordHSpecsContainer::~RecordHSpecsContainer() = default;

IString RecordHSpecsContainer::name() { return RString(nameText); }

void RecordHSpecsContainer::expand(IContainerControl* control) {
  for (void* h = QryFirst(node.pnode(), NT_HELP); h; h = QryNxt(h))
    (new HSpecContainer(static_cast<ND_Help*>(h)))->insert(control, this);
}

void RecordHSpecsContainer::contract(IContainerControl* control) {
  if (control && QryFirst(node.pnode(), NT_HELP)) addPlaceholder();
}

void RecordHSpecsContainer::update() {
  setIcon(icon);
  update(changeid::kNameChanged, nullptr);
  update(changeid::kErrorState, nullptr);
  AnynodeContainer::update();
}

int RecordHSpecsContainer::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  return folderUpdate(id, data, kHelps);
}
