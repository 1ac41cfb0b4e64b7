// The node base: identity, names, the announcement of changes to the
// observers of a record, the change mark and the creation of records.
#include "forms/formmodel/anynode.h"

#include <cstdio>
#include <cstring>

#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/loadedfiles.h"
#include "forms/formshell/settings.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/iexception.h"

// Ties node objects to the records they stand for: it registers them as observers, carries changes
// to them, and names, finds and creates records. The notifier and the observer count sit on the
// record, so all node objects over one record share them; the first registration makes the
// notifier and the last one to leave deletes it. notify and notifyWithData send through that
// notifier, and dispatchNotificationEvent receives on the other side and passes the change to the
// observer. Operations that need a design take it from the shared pFile, from the open document,
// or from whichever of the two is set.
ND_File* AnyNode::pFile = nullptr;

namespace {

// The name field of a record that has one, or null.
char* nameField(anynode* node) {
  // The result points into the record itself, so setName writes through it. A node type without a
  // case here cannot be renamed by setName, and findName never matches it by name.
  if (!node) return nullptr;
  switch (node->nodeType) {
    case NT_RECORD: return reinterpret_cast<ND_Record*>(node)->recName;
    case NT_FIELD: return reinterpret_cast<ND_Field*>(node)->fieldName;
    case NT_KEY: return reinterpret_cast<ND_Key*>(node)->keyName;
    case NT_SLTOMT: return reinterpret_cast<ND_Sltomt*>(node)->soName;
    case NT_INDSET: return reinterpret_cast<ND_IndSet*>(node)->indSetName;
    case NT_GROUP: return reinterpret_cast<ND_Group*>(node)->grpName;
    default: return nullptr;
  }
}

// The text of a keyword's first parameter, when it is a text.
const char* firstParmText(const ND_Keyword* keyword) {
  const ND_Parm* p = keyword ? keyword->firstParm : nullptr;
  if (!p) return nullptr;
  return QryParmIsText(p) ? p->parmValue.text : nullptr;
}

}  // namespace

// During construction the call to pnode inside handleNotifications reaches AnyNode's own version,
// so registration here works on nodePtr. A subclass that overrides pnode and passes a null record
// is not registered by this constructor.
AnyNode::AnyNode(anynode* record, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : autoDelete(autoDelete), observer(observer), undoStack(undo), nodePtr(record) {
  if (observer) handleNotifications();
  if (!pFile) {
    if (ND_File* file = DDSModel::filePtr()) pFile = file;
  }
}

// Without a workspace and without a current file the record is not touched at all. Otherwise the
// object leaves the notifier before destroy runs, and destroy runs only when autoDelete is exactly
// 1.
AnyNode::~AnyNode() {
  if (DDSModel::workspacePtr() || pFile) {
    stopHandlingNotifications();
    if (autoDelete == 1 && pnode()) {
      try {
        destroy();
      } catch (...) {
        // A destructor lets nothing out; the record stays as it was.
      }
    }
  }
}

void AnyNode::handleNotifications() {
  anynode* record = pnode();
  // The handlingNotifications test keeps a second call from raising observerCount again. Stopping
  // lowers the count just once, so a double registration would keep the notifier from ever being
  // deleted.
  if (!observer || handlingNotifications || !record) return;
  if (!record->notifier) record->notifier = new MNotifier(1);
  auto* notifier = static_cast<MNotifier*>(record->notifier);
  GUISemaphoreLock lock(*notifier);
  ++record->observerCount;
  handleNotificationsFor(*notifier);
  handlingNotifications = 1;
}

void AnyNode::stopHandlingNotifications() {
  if (!observer || !handlingNotifications) return;
  anynode* record = nodePtr ? nodePtr : pnode();
  if (!record) return;
  // With the notifier already gone there is nothing to leave, so only the count and the flag are
  // reset.
  if (!record->notifier) {
    record->observerCount = 0;
    handlingNotifications = 0;
    return;
  }
  auto* notifier = static_cast<MNotifier*>(record->notifier);
  // The result is carried out of the block because the lock refers to the notifier: the lock has
  // to be released before the notifier is deleted below.
  bool last = false;
  {
    GUISemaphoreLock lock(*notifier);
    stopHandlingNotificationsFor(*notifier);
    if (record->observerCount) --record->observerCount;
    last = record->observerCount < 1;
  }
  if (last) {
    delete notifier;
    record->notifier = nullptr;
  }
  handlingNotifications = 0;
}

IObserver& AnyNode::dispatchNotificationEvent(const INotificationEvent& event) {
  if (!observer) return *this;
  // The flag swallows exactly one event, whatever its kind, and is cleared at once so that the
  // following event gets through.
  if (skipNextNotification) {
    skipNextNotification = 0;
    return *this;
  }
  if (event.notificationId() == MNotifier::EnumeratedDataChange) {
    auto* data = reinterpret_cast<MNotifier::MNotificationData*>(event.eventData());
    // A destroyed record is not reported to the observer; the object just leaves the notifier
    // while the record can still be reached.
    if (data && data->change == changeid::kDestroyed) {
      stopHandlingNotifications();
      return *this;
    }
    if (data && observer->update(data->change, data)) return *this;
  }
  // Reached for events of another kind, for events without data, and for changes the observer
  // answered with 0.
  observer->update();
  return *this;
}

short AnyNode::nodeType() {
  anynode* record = pnode();
  return record ? static_cast<short>(record->nodeType) : -1;
}

IString AnyNode::name() {
  char buffer[2048];
  return IString(QryName(pnode(), buffer));
}

void AnyNode::setName(const IString& newName, int notify) {
  anynode* record = pnode();
  char* field = nameField(record);
  // Returns silently unless namedNode is 1, the record has a name field, and the new name is
  // neither empty nor the present one. Validity and uniqueness are not tested here; isNameValid
  // and isNameUnique do that.
  if (namedNode != 1 || !field || newName.length() == 0 || newName == name()) return;
  // A key field follows the name of its field.
  if (record->nodeType == NT_FIELD && pFile) {
    // This has to run before the field's own name is overwritten, because the key is found by
    // comparing with the old name. Only the first live match is renamed.
    ND_Record* owner = reinterpret_cast<ND_Field*>(record)->fieldRecord;
    for (ND_Key* k = owner ? owner->recKeyFields : nullptr; k; k = k->next)
      if (!(k->nodeFlags & ND_DROPPED) && std::strcmp(k->keyName, field) == 0) {
        std::snprintf(k->keyName, ND_NAME_LEN, "%s", newName.c_str());
        break;
      }
  }
  // snprintf cuts a longer name to ND_NAME_LEN - 1 characters and always ends it with a zero byte.
  std::snprintf(field, ND_NAME_LEN, "%s", newName.c_str());
  if (notify) notifyWithData(changeid::kNameChanged, record, 1);
}

int AnyNode::isNameUnique(const IString& text, unsigned* messageId) {
  unsigned id = 0;
  switch (nodeType()) {
    case NT_RECORD: id = msgid::kRecordNameNotUnique; break;
    case NT_FIELD: id = msgid::kFieldNameNotUnique; break;
    case NT_INDSET: id = msgid::kIndSetNameNotUnique; break;
    case NT_GROUP: id = msgid::kGroupNameNotUnique; break;
    default: id = msgid::kNameNotUnique; break;
  }
  void* first = QryFirst(parentNode(), static_cast<unsigned short>(nodeType()));
  // The node's own record is passed as self, so keeping the present name does not count as a
  // clash.
  const int unique = isNameUnique(first, text, pnode());
  if (messageId) *messageId = unique ? 0 : id;
  return unique;
}

int AnyNode::isNameValid(const IString& text, unsigned* messageId) {
  // A host name: 1 to 10 characters, a letter or $#@ first, then letters,
  // digits and _$#@.
  const std::string& s = text;
  bool ok = !s.empty() && s.size() <= 10;
  for (size_t i = 0; ok && i < s.size(); ++i) {
    const char c = s[i];
    // Lower case letters are refused. For example \"A1_B\" passes, \"1AB\" fails at i = 0 because
    // a digit needs i > 0, and \"a1\" fails because 'a' is not in the letter set.
    const bool letter = (c >= 'A' && c <= 'Z') || c == '$' || c == '#' || c == '@';
    ok = letter || (i > 0 && ((c >= '0' && c <= '9') || c == '_'));
  }
  if (messageId) *messageId = ok ? 0 : msgid::kNameNotValid;
  return ok ? 1 : 0;
}

anynode* AnyNode::next() { return static_cast<anynode*>(QryNxt(pnode())); }

anynode* AnyNode::previous(void* parent) { return static_cast<anynode*>(QryPrv(pnode(), parent, nodeType())); }

anynode* AnyNode::parentNode() {
  anynode* record = pnode();
  if (!record) return nullptr;
  switch (record->nodeType) {
    // These types keep no parent pointer that is read here; their parent is whatever file is
    // current, which is null while pFile is null.
    case NT_FILE:
    case NT_RECORD:
    case NT_INDSET:
    case NT_GROUP: return reinterpret_cast<anynode*>(pFile);
    case NT_FIELD: return reinterpret_cast<anynode*>(reinterpret_cast<ND_Field*>(record)->fieldRecord);
    case NT_KEYWORD: return static_cast<anynode*>(reinterpret_cast<ND_Keyword*>(record)->kwdOwner);
    case NT_HELP: return static_cast<anynode*>(reinterpret_cast<ND_Help*>(record)->helpOwner);
    case NT_KEY: return reinterpret_cast<anynode*>(FileNode().record(0UL));
    case NT_RECLST: return reinterpret_cast<anynode*>(reinterpret_cast<ND_RecLst*>(record)->rlsGroup);
    case NT_WEBSETTING: return static_cast<anynode*>(reinterpret_cast<ND_WebSetting*>(record)->wsOwner);
    default: return nullptr;
  }
}

int AnyNode::hasError() {
  anynode* record = pnode();
  return record && (record->nodeFlags & ND_IN_ERROR) ? 1 : 0;
}

anynode* AnyNode::pnode() const { return nodePtr; }

int AnyNode::canHaveComments() { return 0; }

IString AnyNode::asString() { return name(); }

void AnyNode::notify(const char* const& id) {
  anynode* record = pnode();
  if (!record || !record->notifier) return;
  auto* notifier = static_cast<MNotifier*>(record->notifier);
  {
    GUISemaphoreLock lock(*notifier);
    if (lock.held()) notifier->notify(id, static_cast<void*>(record));
  }
  // The count of changes goes up once there is a notifier, whether or not the lock was held; a
  // record without a notifier returns earlier and is not counted.
  DDSModel::incrementChanges();
}

void AnyNode::notifyWithData(MNotifier::ChangeId change, void* data, int notifyMyself) {
  anynode* record = pnode();
  if (!record || !record->notifier) return;
  // With notifyMyself 0 the flag makes this object's own dispatchNotificationEvent drop the event,
  // while the record's other observers still receive it.
  skipNextNotification = notifyMyself ? 0 : 1;
  // A refused delivery leaves no skip behind for the next one.
  if (!static_cast<MNotifier*>(record->notifier)->notifyLocked(MNotifier::EnumeratedDataChange, record, change, data))
    skipNextNotification = 0;
  DDSModel::incrementChanges();
}

void AnyNode::notifyParent(MNotifier::ChangeId change) {
  // The temporary node has no observer and is not registered, so its skip flag suppresses nothing
  // and all observers of the parent are addressed.
  if (anynode* parent = parentNode()) AnyNode(parent).notifyWithData(change, pnode(), 0);
}

void AnyNode::updateSKIPSPACEFastpath(ND_Keyword* keyword, tokens token) {
  anynode* record = pnode();
  if (!record) return;
  // Stays null when the record type has no cell for the token, as with the SPACE tokens on a file,
  // and then nothing is stored. Passing a null keyword clears the cell.
  ND_Keyword** cell = nullptr;
  switch (record->nodeType) {
    case NT_FILE: {
      auto* f = reinterpret_cast<ND_File*>(record);
      if (token == TK_PRTF_SKIPA) cell = &f->skipA;
      if (token == TK_PRTF_SKIPB) cell = &f->skipB;
      break;
    }
    case NT_RECORD: {
      auto* r = reinterpret_cast<ND_Record*>(record);
      if (token == TK_PRTF_SKIPA) cell = &r->recSkipAfter;
      if (token == TK_PRTF_SKIPB) cell = &r->recSkipBefore;
      if (token == TK_PRTF_SPACEA) cell = &r->recSpaceAfter;
      if (token == TK_PRTF_SPACEB) cell = &r->recSpaceBefore;
      break;
    }
    case NT_FIELD: {
      auto* f = reinterpret_cast<ND_Field*>(record);
      if (token == TK_PRTF_SKIPA) cell = &f->skipA;
      if (token == TK_PRTF_SKIPB) cell = &f->skipB;
      if (token == TK_PRTF_SPACEA) cell = &f->spaceA;
      if (token == TK_PRTF_SPACEB) cell = &f->spaceB;
      break;
    }
    default: break;
  }
  if (cell) *cell = keyword;
}

void AnyNode::setChanged() {
  switch (nodeType()) {
    case NT_FILE: return;
    case NT_RECORD: SetRecChanged(reinterpret_cast<ND_Record*>(pnode()), 1); return;
    default:
      // Climbs one parent at a time. A keyword on a field goes to the field, then to its record,
      // where SetRecChanged is called; the climb ends without a mark at a file or a null parent.
      if (anynode* parent = parentNode()) AnyNode(parent).setChanged();
  }
}

IString AnyNode::logMessage(unsigned messageId, const char* i1, const char* i2, const char* i3, const char* i4) {
  const IString text = designerMessageText(messageId, {i1, i2, i3, i4});
  Settings::writeEventToLog(designerEventRecord(messageId, text));
  return text;
}

IString AnyNode::logMessage(int force, unsigned messageId, const char* i1, const char* i2, const char* i3,
                            const char* i4) {
  const IString text = logMessage(messageId, i1, i2, i3, i4);
  AddToCommLog(IString((designerMessageNumber(messageId) + ": ").c_str()) + text, force);
  return text;
}

// Only the pointer changes. A registration made earlier stays with the notifier of the former
// record.
void AnyNode::setPnode(anynode* record) { nodePtr = record; }

anynode* AnyNode::addNode() { return addNode(pnode(), DDSModel::filePtr()); }

anynode* AnyNode::addNode(anynode* record, ND_File* file) {
  auto* node = static_cast<anynode*>(ND_Add(file, record, record ? record->nodeType : 0));
  if (!node) CommonView::throwOutOfMemory();
  return node;
}

anynode* AnyNode::createNode(anynode* parent) {
  ND_File* file = DDSModel::filePtr() ? DDSModel::filePtr() : pFile;
  return createNode(parent, nodeType(), file);
}

anynode* AnyNode::createNode(anynode* parent, short type, ND_File* file) {
  // QryHdrPtr gives the address of the chain's head, not the head itself, so an empty chain can be
  // started below.
  void** cell = parent ? QryHdrPtr(parent, static_cast<unsigned short>(type)) : nullptr;
  if (!cell || !file) throw IInvalidRequest("The node cannot be created here.");
  auto* record = static_cast<anynode*>(ND_Add(file, CH_End(*cell), static_cast<unsigned short>(type)));
  if (!record) CommonView::throwOutOfMemory();
  if (!*cell) *cell = record;
  return record;
}

void* AnyNode::allocMem(unsigned size) {
  // CrtMemBlock takes a 16-bit size. A request of 65536 would shrink to 0 in the cast, so it is
  // refused here and ends as out of memory, as does a missing file.
  void* block = pFile && size <= 0xFFFF ? CrtMemBlock(pFile, static_cast<unsigned short>(size)) : nullptr;
  if (!block) CommonView::throwOutOfMemory();
  return block;
}

unsigned short AnyNode::primaryDisplaySize() { return QryFilDftDSZ(pFile, nullptr); }

int AnyNode::secondaryDisplaySizeDefined() {
  int sizes[2] = {0, 0};
  return pFile && QryFilDSZs(pFile, sizes) > 1 ? 1 : 0;
}

anynode* AnyNode::findName(void* first, const char* name, const void* self) {
  auto* node = static_cast<anynode*>(first);
  if (!node || !name) return nullptr;
  // Fields are also known by the text of their ALIAS keyword.
  const bool aliasTest = node->nodeType == NT_FIELD;
  const auto alias = aliasTest ? static_cast<tokens>(MapKwdID(pFile, TK_ALIAS)) : TK_INVALID;
  for (anynode* n = node; n; n = n->next) {
    if (n->nodeFlags & ND_DROPPED) continue;
    const char* own = nameField(n);
    if (n != self && own && std::strcmp(own, name) == 0) return n;
    if (aliasTest) {
      ND_Keyword* k = QryKwdForEdit(n, alias, 1, nullptr);
      // self may also be a keyword: an ALIAS being edited can exclude its own text this way.
      const char* text = k != self ? firstParmText(k) : nullptr;
      if (text && std::strcmp(text, name) == 0) return n;
    }
  }
  return nullptr;
}

int AnyNode::isNameUnique(void* first, const IString& name, const void* self) {
  return findName(first, name.c_str(), self) ? 0 : 1;
}

char* AnyNode::defaultName(anynode* parent, const char* prefix, short childType) {
  static char buffer[64];
  // Preset to the prefix followed by 0, so \"FLD\" gives \"FLD0\"; a null prefix counts as empty.
  std::snprintf(buffer, sizeof buffer, "%s0", prefix ? prefix : "");
  void** head = nullptr;
  // The children among which the name must be free: records of a file,
  // fields of a record, groups and indicator sets of a file.
  if (parent) {
    const short type = childType >= 0 ? childType : static_cast<short>(parent->nodeType == NT_RECORD ? NT_FIELD : NT_RECORD);
    head = QryHdrPtr(parent, static_cast<unsigned short>(type));
  }
  char stem[64];
  std::snprintf(stem, sizeof stem, "%s", prefix ? prefix : "");
  return GenName(pFile, head ? *head : nullptr, stem, buffer);
}

ND_File* AnyNode::designFile() { return DDSModel::filePtr() ? DDSModel::filePtr() : pFile; }

void* AnyNode::pmInfo() {
  PMINFO* context = DDSModel::PMInfo();
  // The context is shared, so its file is set afresh at each call to follow a change of the open
  // document.
  context->file = DDSModel::filePtr() ? DDSModel::filePtr() : pFile;
  return context;
}
