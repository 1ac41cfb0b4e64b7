// Extraction results, cooperative host requests, the host list cache and
// the database reference field.
#include "forms/formmodel/referencefield.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "forms/formextract/fielddetails.h"
#include "forms/formmodel/changeids.h"
#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/guardedwork.h"
#include "forms/formshell/loadedfiles.h"
#include "forms/formshell/nodesettings.h"
#include "forms/formmodel/keynode.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/strings.h"
#include "platform/classlib/gui/ground/guiground.h"
#include "platform/classlib/idynamiclinklibrary.h"
#include "platform/classlib/iexception.h"
#include "platform/win/sync.h"

namespace {

constexpr int kEndOfList = 260;
constexpr int kHostBusy = 32753;
constexpr int kBusyRetries = 2;
// The longest parameter text of one validity check in the referenced list.
constexpr unsigned short kCheckParmsLimit = 130;
// The event a database extraction holds reset while its host call runs.
constexpr const char* kExtractEvent = "lumoDBRefExtractEvent";
CommunicationRunner installedRunner = nullptr;
constexpr par_type kQualifiedFileName = 31, kReferencedRecordName = 34;

HostListSource* installedSource = nullptr;
std::string installedAlias;

bool hostNameChar(char c, bool first) {
  if ((c >= 'A' && c <= 'Z') || c == '$' || c == '#' || c == '@') return true;
  return !first && ((c >= '0' && c <= '9') || c == '_');
}

// Every name in "LIB/FILE" must be a host name; a refused one is shown.
bool checkedName(const std::string& name) {
  const size_t slash = name.find('/');
  const bool ok = slash == std::string::npos
                      ? isHostName(name)
                      : isHostName(name.substr(0, slash), true) && isHostName(name.substr(slash + 1));
  if (!ok) showDesignerMessage(msgid::kHostNameNotValid, {name.c_str()});
  return ok;
}

constexpr MNotifier::ChangeId kExtracted = 1055, kExtractFailed = 1056;

// An entry of the extraction library; null without that library.
template <typename Fn>
Fn extractionEntry(const char* name) {
  try {
    static IDynamicLinkLibrary library("formextract");
    return reinterpret_cast<Fn>(library.procAddress(name));
  } catch (const IException&) {
    return nullptr;
  }
}

// The extraction library's reference entry; null without it.
using ExtRefFn = EXTRC (*)(ND_File*, ND_Record*, ND_Field*, int);
ExtRefFn boundExtRef() { return extractionEntry<ExtRefFn>("ExtRef"); }

// The inserts of an extraction's message: library, file, record and field
// of a database reference; for a source reference only the field's record
// and name.
struct ReferenceTexts {
  IString text[4];
};
ReferenceTexts referenceTexts(const ND_Field* f, bool fromSource) {
  ReferenceTexts t;
  if (!f) return t;
  if (fromSource) {
    t.text[2] = IString(f->fieldRecord ? f->fieldRecord->recName : "");
    t.text[3] = IString(f->fieldName);
    return t;
  }
  if (const ND_Ref* r = f->fieldRef) {
    t.text[0] = IString(r->refLibrary);
    t.text[1] = IString(r->refFileName);
    t.text[2] = IString(r->refRecordName);
    t.text[3] = IString(r->refFieldName);
  }
  return t;
}

void copyRefName(char* target, const std::string& value) {
  std::memset(target, 0, ND_NAME_LEN);
  std::memcpy(target, value.data(), std::min<size_t>(value.size(), ND_NAME_LEN - 1));
}

// REFFLD's first parameter as the source holds it.
std::string fieldText(const IString& record, const IString& fieldName) {
  return record.length() ? record.str() + "/" + fieldName.str() : fieldName.str();
}

}  // namespace

// ---- Result codes ------------------------------------------------------------

unsigned ExtractReturnCode::messageId(DDS_TYPES kind) const {
  static const std::map<unsigned, unsigned> messages = {
      {2, 24021},  {3, 24426},  {5, 24404},  {6, 24417},  {7, 24405},  {8, 24402},  {9, 24403},
      {10, 24406}, {11, 24418}, {12, 24407}, {13, 24419}, {14, 24419}, {15, 24409}, {16, 24420},
      {17, 24412}, {18, 24410}, {19, 24178}, {24, 24430}, {25, 24431}, {26, 24601}, {30, 24602},
      {36, 24617}, {38, 24604}, {39, 24605}, {40, 24613}, {41, 24615}, {42, 24616}, {43, 24606},
      {44, 24607}, {45, 24614}, {46, 24608}, {47, 24609}, {51, 24611}, {54, 24612}, {59, 24003},
      {60, 24421}, {62, 24464}, {63, 24626}, {64, 24627}, {65, 24628}, {66, 24629}, {80, 24625},
      {82, 24429}, {83, 24437}, {86, 24904}, {102, 24933}};
  switch (code_) {
    case 0:
    case 34:
    case 35: return 0;
    case 1: return detail_ == 0 && kind != DDS_LF ? 24172 : 24155;
    default: {
      auto found = messages.find(code_);
      return found != messages.end() ? found->second : 24445;
    }
  }
}

ExtractMessageInfo::ExtractMessageInfo(unsigned long id, const IString& t1, const IString& t2, const IString& t3,
                                       unsigned long style)
    : MsgInfo(MsgInfo::resourceLibrary, IString("formmessages"), IString("LUMO"), id, 24000, IString(__FILE__), 228,
              Settings::conversionSpecified() ? style : 360, t1, t2, t3) {}

ExtractMessageInfo* ExtractReturnCode::errorMessage(DDS_TYPES kind, const IString& t1, const IString& t2,
                                                    const IString& t3, const IString&, const IString&) const {
  const unsigned id = messageId(kind);
  return id ? new ExtractMessageInfo(id, t1, t2, t3, MsgInfo::styleLogFile) : nullptr;
}

IString ExtractReturnCode::errorString(DDS_TYPES kind, const IString& t1, const IString& t2, const IString& t3,
                                       const IString& t4, const IString& t5) const {
  const unsigned id = messageId(kind);
  if (!id) return IString();
  return designerMessageText(id, {t1.c_str(), t2.c_str(), t3.c_str(), t4.c_str(), t5.c_str()});
}

void ExtractReturnCode::issueMessage(DDS_TYPES kind, const IString& t1, const IString& t2, const IString& t3,
                                     const IString& t4, const IString& t5) {
  const unsigned id = messageId(kind);
  if (!id) return;
  if (code_ == 82) {
    const IString question = errorString(kind, t1, t2, t3, t4, t5);
    Settings::writeEventToLog(question);
    LogMessage(IString("formmodel"), IString("LUMO"), question);
    const int answer = askDesignerQuestion(id, {t1.c_str(), t2.c_str(), t3.c_str(), t4.c_str(), t5.c_str()});
    if (answer == MsgInfo::yes) code_ = 0;
  }
  showDesignerMessage(id, {t1.c_str(), t2.c_str(), t3.c_str(), t4.c_str(), t5.c_str()});
}

int ExtractReturnCode::isHardError(DDS_TYPES kind) const {
  switch (code_) {
    case 0:
    case 25:
    case 34:
    case 35: return 0;
    case 1: return detail_ != 0 || kind == DDS_LF ? 1 : 0;
    case 63:
    case 64: return 0;
    default: return 1;
  }
}

int isHostName(const std::string& name, bool libraryValue) {
  if (libraryValue && (name == "*LIBL" || name == "*CURLIB")) return 1;
  if (name.empty() || name.size() > 10) return 0;
  for (size_t i = 0; i < name.size(); ++i)
    if (!hostNameChar(name[i], i == 0)) return 0;
  return 1;
}

// ---- Cooperative host requests -------------------------------------------------

EXTRC runCooperatively(const std::function<EXTRC(const std::atomic<bool>& stop)>& work,
                       std::chrono::milliseconds limit) {
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  EXTRC result = 0;
  std::thread worker([&] {
    const EXTRC code = work(stop);
    std::lock_guard<std::mutex> lock(mutex);
    result = code;
    done = true;
    ended.notify_all();
  });
  bool stopped = false;
  {
    // On the window thread the wait delivers the calls a host path makes
    // on that thread (the daemon's link), so the worker can finish.
    std::unique_lock<std::mutex> lock(mutex);
    const auto until = std::chrono::steady_clock::now() + limit;
    constexpr auto kSlice = std::chrono::milliseconds(5);
    while (!done && std::chrono::steady_clock::now() < until) {
      if (ended.wait_for(lock, kSlice, [&] { return done; })) break;
      lock.unlock();
      deliverPendingSends();
      lock.lock();
    }
    if (!done) {
      // Past its time: the worker is asked to stop at its next safe point,
      // and waited for; it is never ended from outside.
      stop = true;
      stopped = true;
      ended.wait(lock, [&] { return done; });
    }
  }
  worker.join();
  return stopped ? ExtractReturnCode::kTimedOut : result;
}

void setCommunicationRunner(CommunicationRunner runner) { installedRunner = runner; }

CommunicationRunner communicationRunner() { return installedRunner; }

void setHostListSource(HostListSource* source, const std::string& alias) {
  installedSource = source;
  installedAlias = alias;
}

namespace {

constexpr int kListFirstWaitMs = 200;

// One list request read into `read`, busy host retried, stopped at the
// next line once `stop` is raised. The source holds one request at a time:
// a request waits for one given up before it that still reads.
EXTRC readHostList(HostListSource& source, const std::string& alias, unsigned long request, const std::string& text,
                   int firstOnly, const std::atomic<bool>& stop, std::vector<std::string>& read) {
  static std::mutex oneRequest;
  const std::lock_guard<std::mutex> hold(oneRequest);
  int rc = 0;
  for (int attempt = 0; attempt <= kBusyRetries; ++attempt) {
    read.clear();
    rc = source.open(alias, request, text);
    if (rc == 0) {
      std::string line;
      while (!stop && (rc = source.read(line)) == 0) {
        read.push_back(line);
        if (firstOnly) break;
      }
      if (rc == kEndOfList) rc = 0;
      source.close();
    }
    if (rc != kHostBusy || stop) break;
  }
  return static_cast<EXTRC>(rc == 0 ? 0 : (rc == kHostBusy ? 19 : 2));
}

// A list request under the time-out guard: the worker and the caller share
// the request and what it reads; a request given up is stopped at its next
// line and what it read is dropped.
struct HostListState {
  HostListSource* source;
  std::string alias, text;
  unsigned long request;
  int firstOnly;
  std::atomic<bool> stop{false};
  EXTRC code = ExtractReturnCode::kTimedOut;
  std::vector<std::string> read;
};
// The bytes the guard copies for the worker: the worker's own hold on the
// state, which it lets go when it ends.
struct HostListBlock {
  std::shared_ptr<HostListState>* state;
};

void runHostList(void* data) {
  const std::unique_ptr<std::shared_ptr<HostListState>> hold(static_cast<HostListBlock*>(data)->state);
  HostListState& s = **hold;
  s.code = readHostList(*s.source, s.alias, s.request, s.text, s.firstOnly, s.stop, s.read);
}

}  // namespace

EXTRC runHostListRequest(unsigned long request, const std::string& text, std::vector<std::string>& lines,
                         int firstOnly, std::chrono::milliseconds limit) {
  HostListSource* source = installedSource;
  if (!source || installedAlias.empty()) return 1;
  if (CommunicationRunner runner = installedRunner) {
    // Under the client's time-out guard: its wait dialog offers to stop
    // waiting; a request given up leaves the list as it was and code 3.
    auto state = std::make_shared<HostListState>();
    state->source = source;
    state->alias = installedAlias;
    state->text = text;
    state->request = request;
    state->firstOnly = firstOnly;
    HostListBlock block{new std::shared_ptr<HostListState>(state)};
    const auto countDown = static_cast<unsigned long>(std::max<std::chrono::milliseconds::rep>(limit.count(), 1));
    if (!runner(runHostList, &block, sizeof block, nullptr, countDown, kListFirstWaitMs)) {
      state->stop = true;
      return ExtractReturnCode::kTimedOut;
    }
    if (state->code == 0) lines = state->read;
    return state->code;
  }
  std::vector<std::string> read;  // the worker's own block
  const EXTRC code = runCooperatively(
      [&](const std::atomic<bool>& stop) {
        return readHostList(*source, installedAlias, request, text, firstOnly, stop, read);
      },
      limit);
  if (code == 0) lines = read;  // a stopped request leaves the list as it was
  return code;
}

hostFileWithLists& hostFileWithLists::instance() {
  static hostFileWithLists cache;
  return cache;
}

// ---- Reference fields ---------------------------------------------------------

ND_Ref* ReferenceField::ref() const { return field() ? field()->fieldRef : nullptr; }

IString ReferenceField::referencedRecord() { return ref() ? IString(ref()->refRecordName) : IString(); }
IString ReferenceField::referencedField() { return ref() ? IString(ref()->refFieldName) : IString(); }
int ReferenceField::referencedLength() { return ref() ? ref()->refLength : 0; }
unsigned ReferenceField::referencedType() { return ref() ? ref()->refType : 0u; }
int ReferenceField::isDLTCHK() { return ref() && (ref()->refFlags & REF_DLTCHK) ? 1 : 0; }
int ReferenceField::isDLTEDT() { return ref() && (ref()->refFlags & REF_DLTEDT) ? 1 : 0; }

ND_Keyword* ReferenceField::reffld(bool create) {
  const auto token = static_cast<tokens>(MapKwdID(designFile(), TK_REFFLD));
  ND_Keyword* k = findKeyword(token, nullptr, 1);
  if (!k && create) k = createKeyword(token, 0, nullptr, 1);
  return k;
}

namespace {
// The extraction library's entry that brings the reference information up
// to the field's keywords; null without that library.
using RefInfoFn = unsigned short (*)(ND_File*, ND_Record*, ND_Field*, int);
RefInfoFn boundSetRefFldInfo() { return extractionEntry<RefInfoFn>("SetRefFldInfo"); }
}  // namespace

void ReferenceField::setDropMark(tokens token, uint8_t mark, int on) {
  const auto mapped = static_cast<tokens>(MapKwdID(designFile(), token));
  const bool has = findKeyword(mapped, nullptr, 1) != nullptr;
  ND_Field* f = field();
  if (on) {
    if (!has) createKeyword(mapped, 0, nullptr, 1);
    if (const RefInfoFn update = boundSetRefFldInfo(); update && f) {
      const std::vector<const ND_Keyword*> before = keywordsNow();
      update(designFile(), f->fieldRecord, f, 0);
      announceInheritedKeywords(before);
    }
  } else if (has) {
    deleteKeywords(mapped);
    // The attributes the dropped keyword held back come again from the
    // referenced field.
    if (ref() && (ref()->refFlags & REF_FROM_SOURCE))
      SourceReferenceField(f, observer, undoStack).extractRefInfo();
    else if (ref())
      DBReferenceField(f, observer, undoStack).extractRefInfo();
  }
  if (ND_Ref* r = ref()) r->refFlags = static_cast<uint8_t>(on ? (r->refFlags | mark) : (r->refFlags & ~mark));
  if (on != has) setChanged();
}

std::vector<const ND_Keyword*> ReferenceField::keywordsNow() const {
  std::vector<const ND_Keyword*> keywords;
  if (const ND_Field* f = field())
    for (const ND_Keyword* k = f->fieldKeywords; k; k = k->next) keywords.push_back(k);
  return keywords;
}

void ReferenceField::announceInheritedKeywords(const std::vector<const ND_Keyword*>& before) {
  constexpr uint8_t kInherited = 0x02;
  ND_Field* f = field();
  if (!f) return;
  for (ND_Keyword* k = f->fieldKeywords; k; k = k->next) {
    if (!(k->nodeFlags & kInherited)) continue;
    if (k->nodeFlags & ND_DROPPED) notifyWithData(changeid::kKeywordDeleted, k, 1);
    else if (std::find(before.begin(), before.end(), k) == before.end()) notifyWithData(changeid::kKeywordBack, k, 1);
  }
}

void ReferenceField::setDLTEDT(int on) { setDropMark(TK_DLTEDT, REF_DLTEDT, on); }
void ReferenceField::setDLTCHK(int on) { setDropMark(TK_DLTCHK, REF_DLTCHK, on); }

int ReferenceField::setReferencedField(const IString& record, const IString& fieldName) {
  if (!isHostName(fieldName.str()) || (record.length() && !isHostName(record.str()))) return 0;
  ND_Keyword* k = reffld(true);
  KeywordNode node(k);
  const std::string text = fieldText(record, fieldName);
  if (ND_Parm* first = k->firstParm) node.replaceParameter(first, text.c_str(), 0);
  else node.createParameter(static_cast<par_type>(28), text.c_str(), 1);
  if (ND_Ref* r = ref()) {
    copyRefName(r->refRecordName, record.str());
    copyRefName(r->refFieldName, fieldName.str());
  }
  node.notifyWithData(changeid::kKeywordChanged, k, 1);
  notifyWithData(changeid::kKeywordChanged, k, 1);
  setChanged();
  return 1;
}

extern "C" void SetRefFldName(ND_Field* field, const char* name) {
  if (!field || !field->fieldRef || !name || !*name) return;
  const auto token = static_cast<tokens>(MapKwdID(AnyNode::designFile(), TK_REFFLD));
  if (QryKwdForEdit(field, token, 1, nullptr)) return;
  ReferenceField(field).setReferencedField(IString(field->fieldRef->refRecordName), IString(name));
}

namespace {
// The extraction library's entries for the referenced definition.
struct DetailEntries {
  EXTRC (*query)(DBFLDDET*) = nullptr;
  int (*nextCheck)(DBFLDDET*, char*) = nullptr;
  int (*targetAlias)(ND_File*, char*, unsigned) = nullptr;
};
const DetailEntries& detailEntries() {
  static const DetailEntries entries = [] {
    DetailEntries e;
    try {
      static IDynamicLinkLibrary library("formextract");
      e.query = reinterpret_cast<EXTRC (*)(DBFLDDET*)>(library.procAddress("QryDBFld"));
      e.nextCheck = reinterpret_cast<int (*)(DBFLDDET*, char*)>(library.procAddress("QryNxtVCKwd"));
      e.targetAlias = reinterpret_cast<int (*)(ND_File*, char*, unsigned)>(library.procAddress("GetTargetAlias"));
    } catch (const IException&) {
      e = DetailEntries();
    }
    return e;
  }();
  return entries;
}
}  // namespace

EXTRC ReferenceField::originalFieldInfo(DBFLDDET& details) {
  ND_Field* f = field();
  const ND_Ref* r = ref();
  if (!f || !r || !detailEntries().query) return 1;
  std::memset(&details, 0, sizeof details);
  details.file = designFile();
  details.field = f;
  // The host the design belongs to answers for the referenced field; none
  // (no alias) leaves the answer to the design.
  if (detailEntries().targetAlias) detailEntries().targetAlias(details.file, details.alias, sizeof details.alias);
  copyRefName(details.fileName, (r->refFlags & REF_FROM_SOURCE) ? std::string("*SRC") : std::string(r->refFileName));
  copyRefName(details.library, r->refLibrary);
  copyRefName(details.record, r->refRecordName);
  copyRefName(details.fieldName, r->refFieldName[0] ? r->refFieldName : f->fieldName);
  if (const EXTRC rc = detailEntries().query(&details)) return rc;
  // The host's type codes as the designer names them: beyond timestamp a
  // character, a double float its own, a hexadecimal by its letter.
  if (details.typeCode > 13) details.typeCode = 9;
  if (details.typeCode == 1 && (details.flags & DBF_DOUBLE)) details.typeCode = 7;
  if (details.dataType == 'H') details.typeCode = 8;
  return 0;
}

std::string ReferenceField::validityCheckKeywords(DBFLDDET& details) {
  std::string all;
  if (details.flags & DBF_FROM_DESIGN) {
    // The checks came as the referenced field's keyword chain: each one
    // that is a validity check, with its parameters as the source writes them.
    static const std::vector<std::string> checks = {"CHECK", "COMP", "CMP", "RANGE", "VALUES", "CHKMSGID"};
    for (ND_Keyword* k = details.firstKeyword; k; k = static_cast<ND_Keyword*>(QryNxt(k))) {
      const char* name = keywordName(static_cast<tokens>(k->token));
      if (!name || std::find(checks.begin(), checks.end(), name) == checks.end()) continue;
      char parms[kCheckParmsLimit + 1] = {};
      GenKwdParms(k, k->firstParm, parms, sizeof parms);
      all += std::string(name) + "(" + std::string(parms, strnlen(parms, kCheckParmsLimit)) + ")";
      all += '\0';
    }
    return all;
  }
  if (!detailEntries().nextCheck) return all;
  char text[256];
  while (detailEntries().nextCheck(&details, text)) {
    all += text;
    all += '\0';
  }
  return all;
}

IString ReferenceField::originalFieldTypeName(short code) {
  static const unsigned kNames[] = {10412, 10410, 10409, 10411, 10408, 10877, 10417, 10410, 10413, 0, 0, 10414,
                                    10415, 10416};
  if (code < 0 || code >= short(sizeof kNames / sizeof kNames[0]) || kNames[code] == 0) return IString();
  try {
    return RString(kNames[code]);
  } catch (const IException&) {
    return IString();
  }
}

// ---- Database reference field -------------------------------------------------

IString DBReferenceField::DBLibrary() {
  const ND_Ref* ref = field() ? field()->fieldRef : nullptr;
  if (!ref) return IString();
  if (ref->refLibMark & 0x01) return IString("*LIBL");
  if (ref->refLibMark & 0x02) return IString("*CURLIB");
  return IString(ref->refLibrary);
}

IString DBReferenceField::DBFile() {
  const ND_Ref* ref = field() ? field()->fieldRef : nullptr;
  return ref ? IString(ref->refFileName) : IString();
}

namespace {
// The field's reference settings through the extraction library's entry;
// zero without that library.
REFFLDINFO referenceInfo(ND_File* file, ND_Field* f) {
  using ImageFn = void (*)(ND_File*, ND_Record*, ND_Field*, unsigned char*);
  const ImageFn image = extractionEntry<ImageFn>("QryRefFldSettings");
  REFFLDINFO info{};
  if (image) image(file, f ? f->fieldRecord : nullptr, f, info.bytes);
  return info;
}
}  // namespace

DBReferenceSettings DBReferenceField::settings() { return DBReferenceSettings(referenceInfo(designFile(), field())); }

SourceReferenceSettings SourceReferenceField::settings() {
  return SourceReferenceSettings(referenceInfo(designFile(), field()));
}

namespace {
// The extraction library's reset of a field to reference settings; null
// without that library.
using ResetFn = EXTRC (*)(ND_File*, ND_Record*, ND_Field*, const unsigned char*, void (*)(void*, ND_Keyword*), void*);
ResetFn boundReset() { return extractionEntry<ResetFn>("RstDBRefFld"); }

// A reset's keyword removals: each is announced and destroyed by the field's
// node, and leaves the keywords known before.
struct ResetRemovals {
  DBReferenceField* node;
  std::vector<const ND_Keyword*>* before;
};
void removeForReset(void* context, ND_Keyword* keyword) {
  auto* removals = static_cast<ResetRemovals*>(context);
  auto& before = *removals->before;
  before.erase(std::remove(before.begin(), before.end(), keyword), before.end());
  removals->node->deleteKeyword(keyword, nullptr);
}
}  // namespace

int DBReferenceField::resetTo(const DBReferenceSettings& settings) {
  if (!validReference(settings.library(), settings.file(), settings.record(), settings.field())) return 0;
  ND_Field* f = field();
  const ResetFn reset = boundReset();
  if (!f || !reset) return 0;
  // The field keeps what the user gave it; the settings replace its
  // reference and its usage, the extraction what the reference defines.
  std::vector<const ND_Keyword*> before = keywordsNow();
  ResetRemovals removals{this, &before};
  if (reset(designFile(), f->fieldRecord, f, settings.info().bytes, removeForReset, &removals) != 0) return 0;
  for (ND_Keyword* k = f->fieldKeywords; k; k = k->next)
    if (!(k->nodeFlags & ND_DROPPED) && std::find(before.begin(), before.end(), k) == before.end())
      notifyWithData(changeid::kKeywordBack, k, 1);
  setChanged();
  updateFieldTextChain();
  extractRefInfo();
  return 1;
}

int SourceReferenceField::resetTo(const SourceReferenceSettings& settings) {
  if (!setReferencedField(settings.record(), settings.field())) return 0;
  if (settings.usage() != ' ' && settings.usage() != fieldUsage()) setUsage(settings.usage());
  return 1;
}

int DBReferenceField::validReference(const IString& library, const IString& file, const IString& record,
                                     const IString& fieldName) {
  const bool special = library.str() == "*LIBL" || library.str() == "*CURLIB";
  return isHostName(fieldName.str()) && (!record.length() || isHostName(record.str())) &&
         (!file.length() || isHostName(file.str())) && (!library.length() || special || isHostName(library.str())) &&
         (!library.length() || file.length());
}

int DBReferenceField::setReference(const IString& library, const IString& file, const IString& record,
                                   const IString& fieldName) {
  const bool special = library.str() == "*LIBL" || library.str() == "*CURLIB";
  if (!validReference(library, file, record, fieldName)) return 0;
  if (!setReferencedField(record, fieldName)) return 0;
  ND_Keyword* k = reffld(true);
  KeywordNode node(k);
  ND_Parm* second = k->firstParm ? k->firstParm->next : nullptr;
  if (second && second->parmType != kQualifiedFileName) {
    node.deleteParameter(second, 0);  // *SRC: the reference now goes to a database file
    second = nullptr;
  }
  const std::string qualified = library.length() ? library.str() + "/" + file.str() : file.str();
  if (!file.length()) {
    if (second) node.deleteParameter(second, 0);
  } else if (second) {
    node.replaceParameter(second, qualified.c_str(), 0);
  } else {
    node.createParameter(kQualifiedFileName, qualified.c_str(), 0);
  }
  if (ND_Ref* r = ref()) {
    r->refFlags = static_cast<uint8_t>(r->refFlags & ~REF_FROM_SOURCE);
    r->refLibMark = library.str() == "*LIBL" ? 0x01 : library.str() == "*CURLIB" ? 0x02 : 0;
    copyRefName(r->refLibrary, special ? std::string() : library.str());
    copyRefName(r->refFileName, file.str());
    if (!file.length()) {
      // The file-level REF names the file.
      ND_File* f = designFile();
      copyRefName(r->refLibrary, std::string(f->refLibrary, strnlen(f->refLibrary, ND_NAME_LEN)));
      copyRefName(r->refFileName, std::string(f->refFile, strnlen(f->refFile, ND_NAME_LEN)));
    }
  }
  node.notifyWithData(changeid::kKeywordChanged, k, 1);
  notifyWithData(changeid::kKeywordChanged, k, 1);
  return 1;
}

EXTRC DBReferenceField::reExtract(const IString& library, const IString& file, const IString& record,
                                  const IString& fieldName, std::chrono::milliseconds limit) {
  if (!setReference(library, file, record, fieldName)) return lastExtractError_ = ExtractReturnCode::kNameRefused;
  return extractRefInfo(limit);
}

int DBReferenceField::referenceInfoFromREF(IString* file, IString* record) {
  ND_File* f = designFile();
  tokens token = TK_INVALID;
  switch (FileRecordKind(f)) {
    case DDS_DSPF: token = TK_REF; break;
    case DDS_PRTF: token = TK_PRTF_REF; break;
    case DDS_PF: token = TK_PF_REF; break;
    default: return 0;
  }
  ND_Keyword* ref = QryKwdForEdit(f, token, 1, nullptr);
  if (!ref) return 0;
  KeywordNode node(ref);
  if (ND_Parm* p = node.findParameterOfKind(kQualifiedFileName); p && file && QryParmIsText(p))
    *file = IString(std::string(p->parmValue.text, p->parmTextLength));
  if (ND_Parm* p = node.findParameterOfKind(kReferencedRecordName); p && record && QryParmIsText(p))
    *record = IString(std::string(p->parmValue.text, p->parmTextLength));
  return 1;
}

EXTRC DBReferenceField::extractRecordsFor(const IString& file) {
  if (!checkedName(file.str())) return lastExtractError_ = ExtractReturnCode::kNameRefused;
  std::vector<std::string> lines;
  lastExtractError_ = runHostListRequest(kRecordListRequest, file.str(), lines, 0);
  if (lastExtractError_ == 0) hostFileWithLists::instance().records(file.str()) = lines;
  return lastExtractError_;
}

EXTRC DBReferenceField::extractFieldsFor(const IString& file, const IString& record) {
  if (!checkedName(file.str()) || !checkedName(record.str()))
    return lastExtractError_ = ExtractReturnCode::kNameRefused;
  std::vector<std::string> lines;
  const std::string text = file.str() + " RCDNAME(" + record.str() + ") FLDNAME(*)";
  lastExtractError_ = runHostListRequest(kFieldListRequest, text, lines, 0);
  if (lastExtractError_ == 0) hostFileWithLists::instance().fields(file.str(), record.str()) = lines;
  return lastExtractError_;
}

IString DBReferenceField::extractFirstRecordFor(const IString& file) {
  std::vector<std::string>& records = hostFileWithLists::instance().records(file.str());
  if (!records.empty())
    lastExtractError_ = 0;
  else
    extractRecordsFor(file);
  return records.empty() ? IString() : IString(records.front());
}

namespace {

constexpr unsigned long kExtractTimeoutMs = 100000;
constexpr int kExtractFirstWaitMs = 100;

// What the extraction's worker gets: the preset code it overwrites and the
// field to extract.
struct ExtractBlock {
  EXTRC code;
  ExtRefFn extRef;
  ND_File* file;
  ND_Record* record;
  ND_Field* field;
};

// The worker of a guarded extraction.
void runExtraction(void* data) {
  auto* block = static_cast<ExtractBlock*>(data);
  const formmodel::GuardedWork guarded(kExtractEvent);
  block->code = block->extRef(block->file, block->record, block->field, 0);
}

}  // namespace

EXTRC DBReferenceField::extractRefInfo(std::chrono::milliseconds limit) {
  ND_Field* f = field();
  if (!f || lastExtractError_ == 6 || (f->fieldMarksB & FMB_EXTRACTING)) return lastExtractError_;
  const ExtRefFn extRef = boundExtRef();
  if (!extRef) return lastExtractError_ = 1;
  f->fieldMarksB |= FMB_EXTRACTING;
  AddToCommLog(IString("DBReferenceField::extractRefInfo() for ") + IString(f->fieldName), 0, 3);
  ND_File* file = designFile();
  const std::vector<const ND_Keyword*> before = keywordsNow();
  if (CommunicationRunner runner = installedRunner) {
    // Under the client's time-out guard: its wait dialog offers to stop
    // waiting; a call given up leaves the preset code 3.
    ExtractBlock block{ExtractReturnCode::kTimedOut, extRef, file, f->fieldRecord, f};
    runner(runExtraction, &block, sizeof block, kExtractEvent, kExtractTimeoutMs, kExtractFirstWaitMs);
    lastExtractError_ = block.code;
  } else {
    // The extraction writes the field's attributes; the caller waits for it
    // to end however long it takes past its limit, so no write is cut short.
    lastExtractError_ = runCooperatively(
        [&](const std::atomic<bool>&) { return extRef(file, f->fieldRecord, f, 0); }, limit);
  }
  f->fieldMarksB = static_cast<uint8_t>(f->fieldMarksB & ~FMB_EXTRACTING);
  // The announcements are made here, on the caller's thread, not by the
  // extraction that may run on another.
  if (lastExtractError_ != ExtractReturnCode::kTimedOut) announceInheritedKeywords(before);
  refreshDisplayLength();
  updateFieldTextChain();
  lastExtraction_ = ExtractReturnCode(lastExtractError_);
  const DDS_TYPES kind = FileRecordKind(file);
  if (lastExtraction_.hasMessage(kind)) {
    const ReferenceTexts t = referenceTexts(f, false);
    lastExtraction_.issueMessage(kind, t.text[0], t.text[1], t.text[2], t.text[3], IString());
  }
  const bool hard = lastExtraction_.isHardError(kind) != 0;
  // The field takes the referenced field's name, unless another field of
  // its record has it.
  if (!hard && f->fieldRef && f->fieldRef->refFieldName[0])
    setName(IString(NamedField::uniqueName(f->fieldRecord, f->fieldRef->refFieldName, f)), 1);
  notifyWithData(hard ? kExtractFailed : kExtracted, reinterpret_cast<void*>(uintptr_t{lastExtractError_}), 1);
  return lastExtractError_;
}

IString DBReferenceField::extractMessageString() {
  const ReferenceTexts t = referenceTexts(field(), false);
  return lastExtraction_.errorString(FileRecordKind(designFile()), t.text[0], t.text[1], t.text[2], t.text[3],
                                     IString());
}

namespace {

// The field a new source reference refers to: the first named field (no
// message key, no program queue) of the records from the first up to
// `record`; null when none has one.
ND_Field* defaultSourceTarget(ND_File* file, ND_Record* record) {
  for (auto* r = static_cast<ND_Record*>(QryFirst(file, NT_RECORD)); r; r = static_cast<ND_Record*>(QryNxt(r))) {
    if (r->prev == record && r != record) break;
    for (auto* f = static_cast<ND_Field*>(QryFirst(r, NT_FIELD)); f; f = static_cast<ND_Field*>(QryNxt(f)))
      if (QryNamedFld(f) && !(f->fieldMarksC & (FMC_SFLMSGKEY | FMC_SFLPGMQ))) return f;
  }
  return nullptr;
}

// A new field's reference, written with R: its length and decimals, its
// definition, come with the referenced one.
void referToDefinition(ND_File* file, ND_Field* f) {
  f->lenMark[0] = f->lenMark[1] = ' ';
  f->decMark[0] = f->decMark[1] = ' ';
  f->fieldRef = static_cast<ND_Ref*>(ND_Add(file, nullptr, NT_REF));
  if (!f->fieldRef) CommonView::throwOutOfMemory();
  f->reference = 'R';
}

// The token of *SRC among REFFLD's values in the file's vocabulary.
uint16_t sourceToken(ND_File* file) { return FileRecordKind(file) == DDS_PF ? 443 : 288; }

}  // namespace

SourceReferenceField::SourceReferenceField(ND_Record* record, const FieldPosition& where, AnynodeObserver* observer,
                                           UndoStack* undo, int autoDelete)
    : ReferenceField(observer, undo, autoDelete) {
  FieldNode::checkPlacement(record);
  ND_File* file = designFile();
  ND_Field* target = defaultSourceTarget(file, record);
  const ND_Record* targetRecord = target ? target->fieldRecord : static_cast<ND_Record*>(QryFirst(file, NT_RECORD));
  const std::string targetName =
      target ? target->fieldName : defaultName(reinterpret_cast<anynode*>(record), Settings::defaultFieldNamePrefix());
  SourceReferenceSettings settings{IString(NodeSettings::creationDefault)};
  settings.setRecordFieldName(IString(targetRecord ? targetRecord->recName : ""), IString(targetName.c_str()));
  const auto kind = target ? static_cast<FldTypes>(target->fieldKind) : settings.actualFieldType();
  const char usage = settings.usage() ? settings.usage() : 'B';
  ND_Field* f = createFieldNode(record, kind, where, usage, ' ', 0, 0);
  std::snprintf(f->fieldName, sizeof f->fieldName, "%s", uniqueName(record, targetName.c_str(), f));
  referToDefinition(file, f);
  f->fieldRef->refFlags |= REF_FROM_SOURCE;
  setReferencedField(IString(targetRecord ? targetRecord->recName : ""), IString(targetName.c_str()));
  KeywordNode(reffld(false)).createParameter(static_cast<tokens>(sourceToken(file)), 0, 0);
  extractRefInfo();
  createFieldTextChain();
  notifyParent(changeid::kFieldBack);
}

DBReferenceField::DBReferenceField(ND_Record* record, const FieldPosition& where, const DBFieldName& name,
                                   AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : ReferenceField(observer, undo, autoDelete) {
  FieldNode::checkPlacement(record);
  DBReferenceSettings settings{IString(NodeSettings::creationDefault)};
  IString alias, library, file, recordName, fieldName;
  DBFieldName(name).parse(alias, library, file, recordName, fieldName);
  if (!library.length() && !file.length() && !recordName.length() && !fieldName.length()) {
    if (Settings::respectFileREFKeyword()) referenceInfoFromREF(&file, &recordName);
    file = IString::strip(file);
    if (file.length()) {
      recordName = IString::strip(recordName);
      if (!recordName.length()) recordName = extractFirstRecordFor(file);
      if (!recordName.length()) recordName = IString(std::string(record->recName, strnlen(record->recName, sizeof record->recName)));
      if (!recordName.length()) recordName = IString("$RECORD$");
      std::vector<std::string>& fields = hostFileWithLists::instance().fields(file.str(), recordName.str());
      if (fields.empty()) extractFieldsFor(file, recordName);
      fieldName = fields.empty() ? IString("FIELD") : IString(fields.front());
      // The file-level REF names the file: the field names none itself.
      file = IString();
    } else {
      library = settings.library();
      file = settings.file();
      recordName = settings.record();
      fieldName = settings.field();
    }
  }
  const char usage = settings.usage() != ' ' && settings.usage() ? settings.usage() : 'B';
  ND_Field* f = createFieldNode(record, FT_CHARACTER, where, usage, ' ', 0, 0);
  std::snprintf(f->fieldName, sizeof f->fieldName, "%s", uniqueName(record, fieldName.str().c_str(), f));
  referToDefinition(designFile(), f);
  if (!setReference(library, file, recordName, fieldName)) {
    // A chosen name that is no host name: the field refers to its own name.
    setReference(IString(), IString(), IString(), IString(f->fieldName));
  }
  extractRefInfo();
  createFieldTextChain();
  notifyParent(changeid::kFieldBack);
}

EXTRC SourceReferenceField::extractRefInfo() {
  ND_Field* f = field();
  if (!f) return 5;
  const ExtRefFn extRef = boundExtRef();
  if (!extRef) {
    lastExtraction_ = ExtractReturnCode(1);
    return 1;
  }
  ND_File* file = designFile();
  const std::vector<const ND_Keyword*> before = keywordsNow();
  const EXTRC code = extRef(file, f->fieldRecord, f, 0);
  announceInheritedKeywords(before);
  lastExtraction_ = ExtractReturnCode(code);
  const DDS_TYPES kind = FileRecordKind(file);
  if (lastExtraction_.hasMessage(kind)) {
    const ReferenceTexts t = referenceTexts(f, true);
    lastExtraction_.issueMessage(kind, t.text[0], t.text[1], t.text[2], t.text[3], IString());
  }
  if (lastExtraction_.isHardError(kind)) {
    notifyWithData(kExtractFailed, reinterpret_cast<void*>(uintptr_t{code}), 1);
  } else {
    refreshDisplayLength();
    updateFieldTextChain();
    notifyWithData(kExtracted, reinterpret_cast<void*>(uintptr_t{code}), 1);
  }
  return code;
}

IString SourceReferenceField::extractMessageString() { return messageOfExtraction(lastExtraction_); }

IString SourceReferenceField::messageOfExtraction(const ExtractReturnCode& result) {
  const ReferenceTexts t = referenceTexts(field(), true);
  return result.errorString(FileRecordKind(designFile()), t.text[0], t.text[1], t.text[2], t.text[3], IString());
}
