// The host extraction over the host request layer.
#include "forms/formextract/hostextract.h"
#include "forms/formextract/extractevent.h"
#include "forms/formextract/hostturn.h"
#include "forms/formextract/refkeywords.h"

#include "comm/hostquery/hostquery.h"
#include "comm/linkpipe/serverrecords.h"
#include "platform/win/library.h"
#include "forms/formworkspace/formworkspace.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Options of the requests: a server busy with another client is waited for
// (the request layer bounds the wait and then answers that it is busy).
constexpr uint32_t kRequestOptions = 0x40;
constexpr uint32_t kFirstLevelText = 0x40000000;
constexpr std::size_t kMessageAnswerSize = 132;

// The server of the file, empty when it has none.
std::string aliasOf(const ND_File* file) {
  if (!file) return {};
  return std::string(file->hostInfo.alias, strnlen(file->hostInfo.alias, sizeof file->hostInfo.alias));
}

// The host request layer and the connection store, loaded by name on the
// first question for a host: a run that asks none loads neither (nor the
// window libraries they bring along).
struct RequestLayer {
  plat::Library hostquery{"hostquery"};
  plat::Library dialogs{"linkdialogs"};
  ActiveServerRecord* (*active)(const char*) = dialogs.proc<ActiveServerRecord* (*)(const char*)>("SMSDLGactive");
  decltype(&QreOpen) qreOpen = hostquery.proc<decltype(&QreOpen)>("QreOpen");
  decltype(&NylOpen) nylOpen = hostquery.proc<decltype(&NylOpen)>("NylOpen");
  decltype(&QreClose) qreClose = hostquery.proc<decltype(&QreClose)>("QreClose");
  decltype(&NylClose) nylClose = hostquery.proc<decltype(&NylClose)>("NylClose");
  decltype(&QreRead) qreRead = hostquery.proc<decltype(&QreRead)>("QreRead");
  decltype(&NylRead) nylRead = hostquery.proc<decltype(&NylRead)>("NylRead");
  decltype(&QreMsgText) qreMsgText = hostquery.proc<decltype(&QreMsgText)>("QreMsgText");
  decltype(&NylMsgText) nylMsgText = hostquery.proc<decltype(&NylMsgText)>("NylMsgText");
  decltype(&QreCheckCCSID) qreCheckCcsid = hostquery.proc<decltype(&QreCheckCCSID)>("QreCheckCCSID");
  decltype(&NylCheckCCSID) nylCheckCcsid = hostquery.proc<decltype(&NylCheckCCSID)>("NylCheckCCSID");
  decltype(&QreEditWord) qreEditWord = hostquery.proc<decltype(&QreEditWord)>("QreEditWord");
  decltype(&NylEditWord) nylEditWord = hostquery.proc<decltype(&NylEditWord)>("NylEditWord");
  decltype(&QreCheckObject) qreCheckObject = hostquery.proc<decltype(&QreCheckObject)>("QreCheckObject");
  decltype(&QreRcText) qreRcText = hostquery.proc<decltype(&QreRcText)>("QreRcText");
  decltype(&NylCheckObject) nylCheckObject = hostquery.proc<decltype(&NylCheckObject)>("NylCheckObject");
  bool complete() const {
    return active && qreOpen && nylOpen && qreClose && nylClose && qreRead && nylRead && qreMsgText && nylMsgText && qreCheckCcsid &&
           nylCheckCcsid && qreEditWord && nylEditWord && qreCheckObject && nylCheckObject && qreRcText;
  }
};

// Null without the request layer: every question answers "no host".
const RequestLayer* requestLayer() {
  const RequestLayer* layer = plat::boundOnce<RequestLayer>();
  return layer && layer->complete() ? layer : nullptr;
}

// How the file's server is reached: not at all while it is not active, else
// through the communication daemon or over a channel. Choosing here keeps a
// design on a channel server from starting the daemon.
enum class Path { none, channel, daemon };
Path pathOf(const std::string& alias) {
  const RequestLayer* layer = alias.empty() ? nullptr : requestLayer();
  const ActiveServerRecord* r = layer ? layer->active(alias.c_str()) : nullptr;
  if (!r) return Path::none;
  return xcbWord(r->xcb, xcb::kPathFlag) ? Path::daemon : Path::channel;
}

// The field requests open now, with the path each was opened on.
std::mutex openLock;
std::map<void*, Path>& openRequests() {
  static std::map<void*, Path> requests;
  return requests;
}

// A call into the request layer, made in the designer's turn there; a
// host still busy with an earlier call (one given up by its caller) when the
// wait is over answers QRERC_BUSY.
template <typename Call>
int16_t inTurn(Call call) {
  return inHostTurn(call, int16_t{QRERC_BUSY});
}

// A communication error is retried once, in the same turn; a server that
// has gone since keeps the communication error, which is what happened.
template <typename Call>
int16_t withRetry(Call call) {
  return inTurn([&] {
    int16_t rc = call();
    if (rc == QRERC_COMM_ERR)
      if (const int16_t again = call(); again != QRERC_INACT) rc = again;
    return rc;
  });
}

// The name in 10 places, padded with NULs, and a NUL after them.
void putKeyName(char* key, std::size_t at, const char* name) {
  const std::size_t length = strnlen(name, 10);
  std::memcpy(key + at, name, length);
  std::memset(key + at + length, 0, 10 - length + 1);
}

}  // namespace

thread_local ExtractionCall* currentExtractionCall = nullptr;

int16_t& lastHostFailure() {
  static thread_local int16_t code = 0;
  return code;
}

extern "C" int ExtHostFailureText(char* text, unsigned size) {
  if (!text || size == 0) return 0;
  text[0] = '\0';
  const RequestLayer* layer = lastHostFailure() ? requestLayer() : nullptr;
  return layer && layer->qreRcText(lastHostFailure(), text, static_cast<uint16_t>(std::min(size, 0xFFFFu))) == 0 &&
         text[0] != '\0';
}

void showOpenRequest(void* handle) {
  ExtractionCall* call = currentExtractionCall;
  if (!call) return;
  if (call->handleSlot) *call->handleSlot = static_cast<char*>(handle);
  if (call->openFlag) *call->openFlag = handle ? 1 : 0;
}

extern "C" int16_t LUMO_Open(const char* alias, char kind, unsigned long options, void* request, char** handle) {
  if (!handle) return QRERC_HANDLE;
  *handle = nullptr;
  const Path path = pathOf(alias ? alias : "");
  if (path == Path::none) return QRERC_INACT;
  return inTurn([&] {
    const RequestLayer* layer = requestLayer();
    void* opened = nullptr;
    const auto flags = static_cast<uint32_t>(options);
    const int16_t code = path == Path::channel
                             ? layer->qreOpen(alias, static_cast<uint8_t>(kind), flags, request, &opened)
                             : layer->nylOpen(alias, static_cast<uint8_t>(kind), flags, static_cast<const char*>(request),
                                              &opened);
    if (opened) {
      std::lock_guard<std::mutex> guard(openLock);
      openRequests()[opened] = path;
    }
    *handle = static_cast<char*>(opened);
    return code;
  });
}

extern "C" int16_t LUMO_Close(char* handle) {
  Path path = Path::none;
  {
    std::lock_guard<std::mutex> guard(openLock);
    const auto it = openRequests().find(handle);
    if (it == openRequests().end()) return QRERC_HANDLE;
    path = it->second;
    openRequests().erase(it);
  }
  return inTurn([&] {
    const RequestLayer* layer = requestLayer();
    return path == Path::channel ? layer->qreClose(handle) : layer->nylClose(handle);
  });
}

void putFieldKey(char* key, const char* library, const char* file, const char* record, const char* field, char option) {
  putKeyName(key, kFieldKeyLibrary, library);
  putKeyName(key, kFieldKeyFile, file);
  putKeyName(key, kFieldKeyRecord, record);
  putKeyName(key, kFieldKeyField, field);
  key[kFieldKeyOption] = option;
}

namespace {

// The model's type code of a data-type letter.
uint8_t dataCodeOf(char letter) {
  switch (letter) {
    case 'S': return 1;
    case 'F': return 2;
    case 'P': return 3;
    case 'B': return 4;
    case 'H': return 5;
    case 'L': return 7;
    case 'T': return 8;
    case 'Z': return 9;
    default: return 0;
  }
}

bool hasDecimals(char letter) { return std::strchr("BFPS", letter) != nullptr; }

}  // namespace

std::string headingAt(const unsigned char* result, int i) {
  const auto* text = reinterpret_cast<const char*>(result + fieldresult::kHeadings + i * fieldresult::kHeadingSize);
  std::string heading(text, strnlen(text, fieldresult::kHeadingSize));
  while (!heading.empty() && heading.back() == ' ') heading.pop_back();
  return heading;
}

int16_t RequestLayerExtraction::fieldQuery(const char* alias, const char* key, unsigned char* result,
                                           std::vector<std::pair<int, std::string>>* checks) {
  const Path path = pathOf(alias ? alias : "");
  if (path == Path::none) return QRERC_INACT;
  QueryRequest query{const_cast<char*>(key), result};
  // The validity checks of the field follow the description, one record a read.
  return withRetry([&] {
    const RequestLayer* layer = requestLayer();
    char* handle = nullptr;
    checks->clear();
    HostRequestEvent inRequest(kDBRefExtractEvent);
    const int16_t code = LUMO_Open(alias, static_cast<char>(kQreFieldQuery), kRequestOptions, &query, &handle);
    showOpenRequest(handle);
    if (code == 0 || code == QRERC_SOFT_XLATE_ERR || code == QRERC_SUBSTITUTE_CHAR) {
      char record[kValidityRecordSize] = {};
      uint16_t length = 0;
      const auto stillOpen = [&] {
        std::lock_guard<std::mutex> guard(openLock);
        return openRequests().count(handle) != 0;
      };
      while (stillOpen() && (path == Path::channel ? layer->qreRead(handle, record, sizeof record, &length)
                                    : layer->nylRead(handle, record, sizeof record, &length)) == 0 &&
             length >= kValidityValues) {
        uint16_t kind = 0, size = 0;
        std::memcpy(&size, record + kValidityLength, 2);
        std::memcpy(&kind, record + kValidityKind, 2);
        const std::size_t n = std::min<std::size_t>(size, length - kValidityValues);
        checks->push_back({kind, std::string(record + kValidityValues, n)});
      }
    }
    LUMO_Close(handle);
    showOpenRequest(nullptr);
    return code;
  });
}

EXTRC RequestLayerExtraction::reference(ND_File* file, ND_Record* record, ND_Field* field) {
  // The design's server, else the workbench's default one.
  char server[sizeof file->hostInfo.alias + 1] = {};
  GetTargetAlias(file, server, sizeof server);
  const std::string alias = server;
  if (alias.empty() || pathOf(alias) == Path::none) return EXTRC_NO_HOST;
  ND_Ref* ref = field->fieldRef;
  ref->refAttrChecks[0] &= static_cast<uint8_t>(~0x02);
  const bool libraryList = ref->refLibrary[0] == '\0' || std::strcmp(ref->refLibrary, "*LIBL") == 0;
  const bool currentLibrary = std::strcmp(ref->refLibrary, "*CURLIB") == 0;
  char key[kFieldKeySize] = {};
  putFieldKey(key, libraryList ? "*LIBL" : ref->refLibrary, ref->refFileName,
              std::strcmp(ref->refRecordName, " ") == 0 ? "" : ref->refRecordName,
              ref->refFieldName[0] ? ref->refFieldName : field->fieldName, ' ');
  unsigned char result[kFieldResultSize] = {};
  std::vector<std::pair<int, std::string>> answered;
  const int16_t rc = fieldQuery(alias.c_str(), key, result, &answered);
  std::vector<ValidityRecord> checks;
  for (const auto& [kind, values] : answered) checks.push_back({kind, values});
  const bool warning = rc == QRERC_SOFT_XLATE_ERR || rc == QRERC_SUBSTITUTE_CHAR;
  if (rc != 0 && !warning) return MapRetCode(rc);

  namespace f = fieldresult;
  char type = static_cast<char>(result[f::kDataType]);
  char shift = static_cast<char>(result[f::kShift]);
  // A double-byte or hexadecimal type given as the keyboard shift is the
  // field's data type, and the field has no shift.
  if (shift == 'H' || shift == 'O' || shift == 'J' || shift == 'E') type = shift, shift = ' ';
  if (shift == '\0') shift = ' ';
  // Character, hexadecimal, double-byte, graphic, date and time types have
  // no decimal positions, whatever the description holds.
  const bool withoutDecimals = !blankLetter(type) && std::strchr("AHOJEGLTZ", type) != nullptr;
  ND_Field from{};
  from.nodeType = NT_FIELD;
  from.length = numberAt(result, f::kLength);
  from.decimals = withoutDecimals ? int16_t{0} : static_cast<int16_t>(numberAt(result, f::kDecimals));
  from.fieldShiftChar = shift != ' ' ? shift : type;
  from.fieldDataCode = dataCodeOf(type);
  from.decMark[0] = from.decMark[1] = hasDecimals(type) ? '=' : ' ';
  if (result[f::kFlags] & f::kFieldAllowNull) from.compFlags |= FCF_NULL_CAPABLE;
  if (result[f::kFlags] & f::kFieldVarlen) {
    from.fieldMarksC |= FMC_VARLEN;
    from.allocLength = numberAt(result, f::kAllocated);
  }
  // A special library (*LIBL, *CURLIB) names the one the host found it in,
  // unless the description came with a warning.
  if ((libraryList || ref->refLibrary[0] == '*') && rc == 0) {
    std::strncpy(ref->refLibrary, reinterpret_cast<const char*>(result + f::kLibrary), ND_NAME_LEN - 1);
    ref->refLibrary[ND_NAME_LEN - 1] = '\0';
  }
  ref->refLibMark = libraryList ? 0x01 : currentLibrary ? 0x02 : 0;
  if (ref->refRecordName[0] == '\0' || std::strcmp(ref->refRecordName, "*FIRST") == 0) {
    std::strncpy(ref->refRecordName, reinterpret_cast<const char*>(result + f::kRecord), ND_NAME_LEN - 1);
    ref->refRecordName[ND_NAME_LEN - 1] = '\0';
  }
  ref->refLength = static_cast<int16_t>(from.length);
  ref->refType = from.fieldDataCode;
  ref->refDecimals = from.decimals;
  ref->refDataType = type;
  ref->refShift = shift;
  ref->refAllocated = from.allocLength;
  copyReferencedAttributes(file, field, &from);
  // What the description says of the referenced field, for the
  // reconciliation and the model.
  uint8_t marks = withoutDecimals ? 0 : RAM_HAS_DECIMALS;
  if ((shift == 'N' || shift == 'I' || shift == 'D') && from.decimals == 0) marks |= RAM_SHIFT_WITHOUT_DECIMALS;
  if (result[f::kFlags] & f::kFieldVarlen) marks |= RAM_VARLEN;
  if (result[f::kFlags] & f::kFieldAllowNull) marks |= RAM_ALWNULL;
  ref->refAttrChecks[0] = static_cast<uint8_t>((ref->refAttrChecks[0] & 0xF0) | marks);
  ref->refDateTimeFlags = static_cast<uint8_t>(numberAt(result, f::kDateTimeFlags) & 0xFF);
  ref->refPresent = designKind(file) == DDS_DSPF && shift != ' ' ? REF_SHIFT_PRESENT : 0;
  for (int i = 0; i < 3; ++i) {
    const std::string heading = headingAt(result, i);
    const std::size_t n = std::min<std::size_t>(heading.size(), ND_REF_HEADING_LEN);
    std::memset(ref->refHeadings[i], 0, sizeof ref->refHeadings[i]);
    std::memcpy(ref->refHeadings[i], heading.data(), n);
    if (n) ref->refPresent |= REF_HEADING_PRESENT;
  }

  // The keywords the field inherits: its validity checks, then what the
  // description carries.
  EXTRC made = EXTRC_OK;
  // The CHECK codes of the referenced field, as the checks that the model's
  // rules read: 0x80 AB, 0x40 ME, 0x20 MF, 0x08 M10, 0x04 M11, 0x02 M10F,
  // 0x01 M11F.
  const uint16_t present = numberAt(result, f::kValidityPresent), attributes = numberAt(result, f::kAttributeFlags);
  ref->refValidity[0] = static_cast<uint8_t>(present >> 8);
  ref->refValidity[1] = static_cast<uint8_t>(present & 0xFF);
  ref->refFlagsC = static_cast<uint8_t>(attributes & 0xF0);
  ref->refFieldFlag = static_cast<uint8_t>((attributes >> 8) & 0x80);
  ref->refFurther = numberAt(result, f::kFurtherAttribute);
  ref->refCheckFlags = 0;
  for (const ValidityRecord& check : checks) {
    static const uint8_t bits[] = {0, 0x80, 0x40, 0, 0x20, 0x08, 0x04, 0x02, 0x01};
    if (check.kind >= 0 && static_cast<std::size_t>(check.kind) < sizeof bits) ref->refCheckFlags |= bits[check.kind];
  }
  for (const ValidityRecord& check : checks)
    if ((made = addValidityKeyword(file, field, check)) != EXTRC_OK) break;
  if (made == EXTRC_OK) {
    RefDescription d;
    d.dataType = type;
    d.shift = shift;
    d.usage = static_cast<char>(result[f::kUsage]);
    d.editCode = static_cast<char>(result[f::kEditCode]);
    d.editModifier = static_cast<char>(result[f::kEditModifier]);
    d.editWord = std::string(reinterpret_cast<const char*>(result + f::kEditWord), f::kEditWordSize);
    d.text = std::string(reinterpret_cast<const char*>(result + f::kText), strnlen(reinterpret_cast<const char*>(result + f::kText), 51));
    for (int i = 0; i < 3; ++i)
      d.headings[i] = std::string(reinterpret_cast<const char*>(result + f::kHeadings + i * f::kHeadingSize), f::kHeadingSize);
    d.varlen = (result[f::kFlags] & f::kFieldVarlen) != 0;
    d.allowNull = (result[f::kFlags] & f::kFieldAllowNull) != 0;
    d.allocated = from.allocLength;
    d.doublePrecision = result[f::kPrecision] == 'D';
    d.alias = std::string(reinterpret_cast<const char*>(result + f::kAlias), f::kAliasSize);
    // The format and separator unless the host says the keyword is absent.
    const uint16_t code = numberAt(result, f::kFormatCode), flags = numberAt(result, f::kDateTimeFlags);
    const bool date = type == 'L';
    const bool noFormat = flags & (date ? 0x80 : 0x08), noSeparator = flags & (date ? 0x20 : 0x02);
    d.formatCode = noFormat || code == f::kNoFormatCode ? -1 : code;
    const bool jobSeparator = flags & (date ? 0x10 : 0x01);
    d.separator = noSeparator ? '\0' : jobSeparator ? '*' : static_cast<char>(result[f::kSeparator]);
    ND_Keyword* fltpcn = nullptr;
    made = addDescriptionKeywords(file, field, d, &fltpcn);
    if (fltpcn) ref->refFlags |= REF_FLTPCN_DOUBLE;
    if (d.alias.find_first_not_of(std::string(" \0", 2)) != std::string::npos) ref->refFlags |= REF_ALIAS_PRESENT;
    if (!d.text.empty()) ref->refFlags |= REF_TEXT_PRESENT;
  }
  if (made != EXTRC_OK) return made;
  const EXTRC reconciled = reconcileReference(file, record, field);
  // A warning of the request is the result when the reconciliation had none.
  if (warning && reconciled == EXTRC_OK) return MapRetCode(rc);
  return reconciled;
}

EXTRC RequestLayerExtraction::jobAttributes(ND_File* file) {
  const std::string alias = aliasOf(file);
  const Path path = pathOf(alias);
  if (alias.empty() || path == Path::none) return HostExtraction::jobAttributes(file);
  _sysinfo* info = fileSystemInfo(file);
  if (!info) return EXTRC_END_COMPILE;
  // A zeroed request asking for the edit descriptions; it is also the
  // request's cache key.
  EDIN in{};
  in.function = '3';
  EDOUT out{};
  const int16_t rc = withRetry([&] {
    return path == Path::daemon ? requestLayer()->nylEditWord(alias.c_str(), &in, &out, kRequestOptions)
                                : requestLayer()->qreEditWord(alias.c_str(), &in, &out, kRequestOptions);
  });
  if (rc != 0 && rc != QRERC_SOFT_XLATE_ERR && rc != QRERC_SUBSTITUTE_CHAR) {
    if (!(info->state & SYSINFO_SET_UP)) clearEditDescriptions(file, info);
    HostExtraction::jobAttributes(file);
    return MapRetCode(rc);
  }
  const EXTRC stored = storeJobValues(file, info, out);
  file->jobAttrs = 1;
  file->jobDateFormat = info->dateFormatCode == EXT_JULIAN_DATE_FORMAT ? EXT_JULIAN_DATE_FORMAT : 0;
  if (rc != 0) return MapRetCode(rc);
  return stored;
}

EXTRC RequestLayerExtraction::ccsid(ND_File* file, short ccsid) {
  // The design's own host, else the workbench's default one.
  char target[sizeof file->hostInfo.alias + 1] = {};
  const std::string alias = GetTargetAlias(file, target, sizeof target) ? std::string(target) : std::string();
  const Path path = pathOf(alias);
  if (alias.empty() || path == Path::none) return EXTRC_NO_HOST;
  const int16_t rc = withRetry([&] {
    const auto value = static_cast<uint16_t>(ccsid);
    return path == Path::daemon ? requestLayer()->nylCheckCcsid(alias.c_str(), value, kRequestOptions)
                                : requestLayer()->qreCheckCcsid(alias.c_str(), value, kRequestOptions);
  });
  return MapRetCode(rc);
}

int16_t RequestLayerExtraction::objectCheck(const char* alias, const char* specification, const uint16_t check[4],
                                            unsigned char* answer) {
  const Path path = pathOf(alias ? alias : "");
  if (path == Path::none) return QRERC_INACT;
  CHKIN in{check[0], check[1], check[2], check[3]};
  CHKOUT out{};
  const int16_t rc = inTurn([&] {
    constexpr uint32_t kWaitForServer = 0;
    return path == Path::daemon ? requestLayer()->nylCheckObject(alias, specification, &in, &out, kWaitForServer)
                                : requestLayer()->qreCheckObject(alias, specification, &in, &out, kWaitForServer);
  });
  std::memcpy(answer, &out, sizeof out);
  return rc;
}

EXTRC RequestLayerExtraction::messageText(ND_File* file, char* textBuffer, unsigned short length,
                                          const char* messageId, const char* messageFile) {
  const std::string alias = aliasOf(file);
  const Path path = pathOf(alias);
  if (alias.empty() || path == Path::none) return EXTRC_NO_HOST;
  if (!textBuffer || !messageId) return EXTRC_END_COMPILE;
  const std::string message = std::string(messageId) + " " + (messageFile ? messageFile : "");
  char answer[kMessageAnswerSize] = {};
  const int16_t rc = withRetry([&] {
    HostRequestEvent inRequest(kMsgConExtractEvent);
    const uint32_t options = kFirstLevelText | kRequestOptions;
    return path == Path::daemon ? requestLayer()->nylMsgText(alias.c_str(), message.c_str(), options, answer, sizeof answer)
                                : requestLayer()->qreMsgText(alias.c_str(), message.c_str(), options, answer, sizeof answer);
  });
  EXTRC result = rc == 0 ? EXTRC{EXTRC_OK} : MapRetCode(rc);
  // ExtMsgCon fills the text after a failure.
  if (result != 0 && result != 63 && result != 64) return result;
  const std::size_t n = strnlen(answer, sizeof answer);
  if (n > length) result = 25;
  std::memset(textBuffer, ' ', length);
  std::memcpy(textBuffer, answer, std::min<std::size_t>(n, length));
  textBuffer[length] = '\0';
  // A cut may have split a double-byte run.
  if (file->dbcs[0] || file->dbcs[1] || file->dbcs[2]) DBCSTrunc(textBuffer);
  return result;
}
