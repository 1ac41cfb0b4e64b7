// The attribute record of one project item and its query.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "comm/hostquery/hostquery.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"
#include "workbench/itemhelpers/itemhelpers.h"
#include "workbench/itemhelpers/itemhost.h"

namespace {

constexpr uint32_t kBaseInfoFlags = 0x8A000009;
constexpr uint32_t kHostInfoFlags = 0x24000000;
constexpr int16_t kHostRcListObject = 291;  // a plain host object is listed instead
constexpr unsigned long kFieldRequest = 3;
constexpr unsigned long kFieldRequestFlags = 0x43;
constexpr unsigned long kObjectListRequest = 2;
constexpr size_t kReplySize = 300;
constexpr size_t kValidityBlock = 306;

// Data type names of a field, by the host's type code.
struct TypeName {
  unsigned long stringId;  // 0: none
  const char* fallback;
};
constexpr TypeName kTypeNames[14] = {
    {300, "Binary"},       {301, "Float single"}, {302, "Zoned decimal"}, {303, "Packed decimal"},
    {304, "Alphabetic"},   {310, "Pure DBCS"},    {306, "DBCS"},          {311, "Float double"},
    {305, "Hex"},          {322, "Uknown type"},  {0, ""},                {312, "Date"},
    {313, "Time"},         {314, "Timestamp"}};
constexpr int kTypeUnknown = 9;
constexpr int kTypeFloatSingle = 1;
constexpr int kTypeFloatDouble = 7;
constexpr int kTypeHex = 8;

const std::vector<IString>& typeNameTable() {
  static std::vector<IString> table;
  static std::once_flag filled;
  std::call_once(filled, [] {
    table.assign(14, IString());
    try {
      IResourceLibrary library("ZOLUTLRC");
      for (int i = 0; i < 14; ++i)
        if (kTypeNames[i].stringId) table[i] = library.loadString(kTypeNames[i].stringId);
    } catch (const IException&) {
      for (int i = 0; i < 14; ++i) table[i] = kTypeNames[i].fallback;
    }
  });
  return table;
}

// The zero-terminated texts of a reply, in order.
std::vector<IString> replyTexts(const char* buffer, size_t length) {
  std::vector<IString> texts;
  size_t i = 0;
  while (i < length) {
    const size_t n = strnlen(buffer + i, length - i);
    texts.emplace_back(std::string(buffer + i, n));
    i += n + 1;
  }
  return texts;
}

IString textAt(const std::vector<IString>& texts, size_t n) {  // n counts from 1
  if (n == 0 || n > texts.size()) return IString();
  IString s = texts[n - 1];
  s.strip();
  return s;
}

uint16_t u16At(const unsigned char* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

// A text of the field result: up to its zero or the end of its room, the
// blanks that pad it left off.
IString paddedText(const unsigned char* p, size_t room) {
  std::string s(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), room));
  s.erase(s.find_last_not_of(' ') + 1);
  return IString(s);
}

// The values of a validity record: its data with every zero written "_",
// without the last character.
IString validityValues(const unsigned char* data, size_t length) {
  std::string s(reinterpret_cast<const char*>(data), length);
  for (char& c : s)
    if (c == '\0') c = '_';
  if (!s.empty()) s.pop_back();
  return IString(s);
}

IString messageDescription(const unsigned char* data, size_t length) {
  const std::vector<IString> m = replyTexts(reinterpret_cast<const char*>(data), length);
  const IString m1 = m.size() > 0 ? m[0] : IString();
  const IString m2 = m.size() > 1 ? m[1] : IString();
  const IString m3 = m.size() > 2 ? m[2] : IString();
  IString out = m1 + "_";
  if (!m3.empty() && m3[1] == '&') return out + "*LIBL/" + m2 + "_";
  out += m3 + "/" + m2;
  if (m.size() > 3) out += "_" + m[3];
  return out;
}

const char* const kCompareKeywords[8] = {"COMP(GT_", "COMP(GE_", "COMP(EQ_", "COMP(NE_",
                                         "COMP(LE_", "COMP(LT_", "COMP(NL_", "COMP(NG_"};
const char* const kCheckKeywords[10] = {"CHECK(AB) ",  "CHECK(ME) ",   "CHECK(FE) ",
                                        "CHECK(MF) ",  "CHECK(M10) ",  "CHECK(M11) ",
                                        "CHECK(MF10) ", "CHECK(MF11) ", "CHECK(VN) ",
                                        "CHECK(VNE) "};

}  // namespace

ItemAttributes::ItemAttributes(const IString& specText, const IString& serverText) {
  takeInServer(serverText);
  takeInSpec(specText);
}

ItemAttributes::~ItemAttributes() = default;

void ItemAttributes::takeInServer(const IString& serverText) {
  IString s = serverText;
  if (!s.empty() && s[1] == '<') {
    const unsigned close = s.indexOf('>');
    s = close ? s.subString(2, close - 2) : s.subString(2);
  }
  s.upperCase();
  isChangeManagement = 0;
  isLocal = 0;
  if (const unsigned p = s.indexOf("/PLX")) {
    s = s.subString(1, p - 1);
    isChangeManagement = 1;
  } else if (s == "LOCAL") {
    isLocal = 1;
  }
  server = s;
}

void ItemAttributes::takeInSpec(const IString& specText) {
  spec = specText;
  // A workstation path keeps its case: the file system tells names apart by it.
  if (!isLocal && (spec.empty() || spec[1] != '"')) spec.upperCase();
  isField = 0;
  isMember = 0;
  // A workstation path is neither: its "/" separate directories here.
  if (isLocal) return;
  if (!isChangeManagement && spec.occurrencesOf('/') == 3)
    isField = 1;
  else if (spec.word(1).includes('('))
    isMember = 1;
}

void ItemAttributes::setText(const IString& newText) {
  text = newText;
  text.strip();
}

void ItemAttributes::clearResults() {
  type = attribute = text = origin = hostNetName = alias = IString();
  heading1 = heading2 = heading3 = editing = validityKeywords = IString();
  parentGroup = prmCode = accKey = cmInfo = cmChanged = IString();
  changedDate = Date{};
  changedTime = Time{};
  std::memset(copyDate, 0, sizeof copyDate);
  length = size = decimals = keepSequenceNumbers = hasCopyDate = 0;
}

int16_t ItemAttributes::query() {
  clearResults();
  uint32_t flags = kBaseInfoFlags;
  if (isLocal || isMember) flags |= kInfoSize;
  if (!isLocal && !isChangeManagement) flags |= kHostInfoFlags;
  if (isChangeManagement)
    queryChangeManagement();
  else if (isField)
    queryField();
  else
    queryFileInfo(flags);
  const int mainRc = rc;
  if (isLocal && rc == 0) readLocalAttributes();
  rc = mainRc;
  return int16_t(rc);
}

void ItemAttributes::queryChangeManagement() {
  ItemHost& host = ItemHost::current();
  const unsigned slashes = spec.occurrencesOf('/');
  QRELIBIN request{};
  if (slashes == 0) {
    request = {9 + 0x800, 0x80002000, 0, "PLX", spec.c_str()};
    type = "*PRJ";
  } else if (slashes == 1) {
    request = {9 + 0x400, 0xC3822000, 0, "PLX", spec.c_str()};
    type = "*GRP";
  } else {
    request = {9 + 0x200, 0xFC626000, 0, "PLX", spec.c_str()};
  }
  void* handle = nullptr;
  rc = host.openList2(server.c_str(), &request, &handle);
  if (rc != 0) return;
  char buffer[kReplySize + 1] = {};
  unsigned short length = 0;
  int readRc = host.read(handle, buffer, kReplySize, &length);
  std::vector<IString> t = readRc == 0 ? replyTexts(buffer, length) : std::vector<IString>();
  if (slashes == 0) {
    text = textAt(t, 2);
  } else if (slashes == 3) {
    parentGroup = textAt(t, 2);
    type = textAt(t, 3);
    attribute = textAt(t, 5);
    accKey = textAt(t, 6);
    cmChanged = textAt(t, 7) + " " + textAt(t, 8);
    const IString t10 = textAt(t, 10);
    const IString raw10 = t.size() >= 10 ? t[9] : IString();
    const bool named = !raw10.empty() && raw10[1] != ' ';
    cmInfo = textAt(t, 9) + "/" + (named ? t10 + "(" + textAt(t, 4) + ")" : textAt(t, 4));
    text = textAt(t, 11);
  } else {
    const IString wanted = spec.subString(spec.indexOf('/') + 1);
    while (readRc == 0 && textAt(t, 2) != wanted) {
      char next[kReplySize + 1] = {};
      unsigned short n = 0;
      readRc = host.read(handle, next, kReplySize, &n);
      if (readRc == 0) t = replyTexts(next, n);
    }
    parentGroup = textAt(t, 3);
    prmCode = textAt(t, 4);
    cmInfo = textAt(t, 6);
    text = textAt(t, 7);
  }
  while (readRc == 0) readRc = host.read(handle, buffer, kReplySize, &length);
  host.close(handle);
}

void ItemAttributes::queryField() {
  const std::vector<IString>& names = typeNameTable();
  ItemHost& host = ItemHost::current();
  unsigned char block[45] = {};
  IString rest = spec;
  for (int part = 0; part < 4; ++part) {
    const unsigned slash = rest.indexOf('/');
    IString name = slash ? rest.subString(1, slash - 1) : rest;
    rest = slash ? rest.subString(slash + 1) : IString();
    std::memcpy(block + part * 11, name.c_str(), std::min(10u, name.length()));
  }
  block[44] = 1;
  // The host's field result, numbers in workstation order and texts in the
  // workstation's code page once the request layer has converted it.
  unsigned char reply[kFieldResultSize] = {};
  const void* request[2] = {block, reply};
  void* handle = nullptr;
  rc = host.open(server.c_str(), kFieldRequest, kFieldRequestFlags, request, &handle);
  if (rc == 328 || rc == 332) rc = 0;
  if (rc != 0) return;
  namespace f = fieldresult;
  // A shift letter shows how the field is displayed; without one the
  // data-type letter does (a hexadecimal field has no shift of its own).
  const char shift = char(reply[f::kShift]);
  const char display = shift != ' ' && shift != '\0' ? shift : char(reply[f::kDataType]);
  int code = reply[f::kDataCode];
  if (code > 13) code = kTypeUnknown;
  if (code == kTypeFloatSingle && reply[f::kPrecision] == 'D') code = kTypeFloatDouble;
  if (display == 'H') code = kTypeHex;
  type = names[code];
  text = paddedText(reply + f::kText, 51);
  length = u16At(reply + f::kLength);
  decimals = u16At(reply + f::kDecimals);
  alias = paddedText(reply + f::kAlias, f::kAliasSize);
  IString* headings[3] = {&heading1, &heading2, &heading3};
  for (int i = 0; i < 3; ++i) *headings[i] = paddedText(reply + f::kHeadings + i * f::kHeadingSize, f::kHeadingSize);
  const char editCode = char(reply[f::kEditCode]);
  const char modifier = char(reply[f::kEditModifier]);
  const size_t editWordLength = std::min<size_t>(u16At(reply + f::kEditWordLength), f::kEditWordSize);
  if (editWordLength != 0) {
    editing = "EDTWRD(" + IString(std::string(reinterpret_cast<const char*>(reply + f::kEditWord), editWordLength)) + ")";
  } else if (editCode != '\0' && editCode != ' ') {
    editing = IString("EDTCDE(") + editCode;
    if (modifier != '\0' && modifier != ' ') editing += IString(" ") + modifier;
    editing += ")";
  }
  unsigned char record[kValidityBlock];
  unsigned short n = 0;
  while (host.read(handle, record, kValidityBlock, &n) == 0) {
    const size_t dataLength = std::min<size_t>(u16At(record), kValidityBlock - 6);
    const int keyword = u16At(record + 4);
    const unsigned char* data = record + 6;
    if (keyword >= 1 && keyword <= 10) {
      validityKeywords += kCheckKeywords[keyword - 1];
    } else if (keyword == 11) {
      validityKeywords += "RANGE(" + validityValues(data, dataLength) + ") ";
    } else if (keyword == 12) {
      validityKeywords += "VALUES(" + validityValues(data, dataLength) + ") ";
    } else if (keyword == 13) {
      validityKeywords += "CHKMSGID(" + messageDescription(data, dataLength) + ") ";
    } else if (keyword >= 14 && keyword <= 21) {
      validityKeywords += kCompareKeywords[keyword - 14] + validityValues(data, dataLength) + ") ";
    } else if (keyword == 22) {
      validityKeywords += "DFT(" + validityValues(data, dataLength) + ") ";
    } else {
      if (validityKeywords.empty()) validityKeywords = "UNKNOWN";
      validityKeywords += validityValues(data, dataLength) + ") ";
    }
  }
  host.close(handle);
}

void ItemAttributes::queryFileInfo(uint32_t flags) {
  ItemHost& host = ItemHost::current();
  std::vector<unsigned char> buffer(kReplySize + 1, 0);
  rc = host.getFileInfo(server.c_str(), spec.c_str(), flags, buffer.data(), kReplySize);
  size_t offset = 0;
  const bool plainObject = !isLocal && !isMember && !isField && !isChangeManagement;
  if (rc == kHostRcListObject && plainObject) {
    void* handle = nullptr;
    rc = host.open(server.c_str(), kObjectListRequest, flags, spec.c_str(), &handle);
    if (rc == 0) {
      std::vector<unsigned char> all;
      unsigned char reply[kReplySize];
      unsigned short n = 0;
      int readRc;
      bool first = true;
      while ((readRc = host.read(handle, reply, kReplySize, &n)) == 0) {
        all.insert(all.end(), reply, reply + n);
        first = false;
      }
      if (first) rc = readRc;
      host.close(handle);
      // The list reply starts with the object's name.
      offset = strnlen(reinterpret_cast<const char*>(all.data()), all.size()) + 1;
      all.resize(std::max(all.size(), offset) + kReplySize + 1, 0);
      buffer = std::move(all);
    }
  }
  if (rc != 0) return;
  const unsigned char* p = buffer.data() + offset;
  const unsigned char* end = buffer.data() + buffer.size();
  if (end - p < 8) return;
  std::memcpy(&changedDate, p, 4);
  std::memcpy(&changedTime, p + 4, 4);
  p += 8;
  auto take32 = [&](int& into) {
    if (end - p < 4) return;
    int32_t v;
    std::memcpy(&v, p, 4);
    into = v;
    p += 4;
  };
  auto takeText = [&] {
    const size_t n = strnlen(reinterpret_cast<const char*>(p), size_t(end - p));
    IString s(std::string(reinterpret_cast<const char*>(p), n));
    p += std::min<size_t>(n + 1, size_t(end - p));
    return s.strip();
  };
  if (flags & kInfoSize) take32(size);
  if (flags & kInfoLength) take32(length);
  type = takeText();
  if (flags & kInfoAttribute) {
    if (!isLocal && !spec.includes('/')) {
      attribute = type;  // a library: its own type
      type = "*LIB";
      takeText();
    } else {
      attribute = takeText();
    }
  }
  text = takeText();
}

void ItemAttributes::readLocalAttributes() {
  ItemHost& host = ItemHost::current();
  char value[kReplySize];
  auto get = [&](const char* name) {
    unsigned short n = kReplySize;
    value[0] = '\0';
    return host.getEA(spec.c_str(), name, value, &n) == 0;
  };
  if (get(kEaSeqNum)) keepSequenceNumbers = std::strcmp(value, "400") == 0;
  if (get(kEaWhereFrom)) origin = value;
  if (get(kEaHostNetName)) hostNetName = value;
  if (get(kEaWhenFrom) && value[0] != '\0') {
    std::memcpy(copyDate, value, sizeof copyDate);
    copyDate[0] = char(copyDate[0] - 1);
    hasCopyDate = 1;
  }
  if (get(kEaRecordLength)) length = int(std::strtol(value, nullptr, 10));
}

int16_t ItemAttributes::saveAttributes() {
  ItemHost& host = ItemHost::current();
  std::string block = type.str();
  block += '\0';
  block += text.str();
  block += '\0';
  rc = host.setFileInfo(server.c_str(), spec.c_str(), block.data(), 0x0A000001);
  if (rc != 0 || !isLocal) return int16_t(rc);

  std::vector<const char*> names;
  std::vector<const char*> values;
  std::vector<unsigned short> lengths;
  std::vector<unsigned short> types;
  auto add = [&](const char* name, const char* value, size_t n, unsigned short kind) {
    names.push_back(name);
    values.push_back(value);
    lengths.push_back(static_cast<unsigned short>(n));
    types.push_back(kind);
  };
  char whenFrom[16];
  const IString recordLength(length);
  if (!origin.empty()) add(kEaWhereFrom, origin.c_str(), origin.length() + 1, kEaTypeText);
  if (!hostNetName.empty())
    add(kEaHostNetName, hostNetName.c_str(), hostNetName.length() + 1, kEaTypeText);
  if (hasCopyDate) {
    std::memcpy(whenFrom, copyDate, sizeof whenFrom);
    whenFrom[0] = char(whenFrom[0] + 1);  // never empty, even for a zero first byte
    whenFrom[15] = '\0';
    add(kEaWhenFrom, whenFrom, sizeof whenFrom, kEaTypeBinary);
  }
  const char* seq = keepSequenceNumbers ? "400" : "OFF";
  add(kEaSeqNum, seq, std::strlen(seq) + 1, kEaTypeText);
  if (length != 0) add(kEaRecordLength, recordLength.c_str(), recordLength.length() + 1, kEaTypeText);
  names.push_back(nullptr);
  values.push_back(nullptr);
  lengths.push_back(0);
  types.push_back(0);
  rc = host.setEAs(spec.c_str(), names.data(), values.data(), lengths.data(), types.data());
  return int16_t(rc);
}
