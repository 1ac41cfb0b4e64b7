#include "standins/host/displayfiles.h"

#include "standins/host/hostprograms.h"
#include "standins/host/userspaces.h"
#include "standins/host/wire.h"

#include "forms/formworkspace/formworkspace.h"
#include "forms/formworkspace/sourcerequests.h"
#include "platform/codepage/codepage.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>

namespace hostsim {
namespace fs = std::filesystem;
namespace {

// What the programs tell of one field.
struct DisplayField {
  std::string name;  // "*" + number for an unnamed constant
  bool constant = false;
  std::string text;  // a constant's text
  int row = 0, column = 0;
  int length = 0;
  int decimals = -1;  // -1: not numeric
  char usage = 'B';
  int dataType = 0;
  std::uint8_t keywordFlags5 = 0, keywordFlags6 = 0;
  bool reference = false;
  std::string referenceField, referenceFile;  // REFFLD(name [file])
};

struct DisplayRecord {
  std::string name;
  char kind = 'R';
  std::vector<int> keys;  // command keys 1..24
  bool print = false, help = false;
  bool window = false, windowPositioned = false;
  int top = 0, left = 0, rows = 0, columns = 0;
  std::string title;
  int pageSize = 0;
  std::vector<DisplayField> fields;
};

struct DisplayFile {
  std::vector<int> attentionKeys;  // CA keys anywhere in the file
  std::vector<int> fileKeys;       // keys at file level
  bool print = false;
  std::string referenceFile;  // REF(lib/file) at file level
  std::vector<DisplayRecord> records;
};

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

std::string nodeName(const char* name, std::size_t size) { return trimmed(std::string(name, strnlen(name, size))); }

// The value of KEYWORD(...) on a source line's keyword area, or "".
std::string keywordText(const std::string& line, const std::string& keyword) {
  if (line.size() <= 44) return {};
  const std::string area = upper(line.substr(44));
  const std::size_t at = area.find(keyword + "(");
  if (at == std::string::npos || (at > 0 && std::isalnum(static_cast<unsigned char>(area[at - 1])))) return {};
  const std::size_t end = area.find(')', at);
  if (end == std::string::npos) return {};
  return trimmed(area.substr(at + keyword.size() + 1, end - at - keyword.size() - 1));
}

// The source member of a DDS file in any source file of the library; the
// member type must be `type` when one is given.
std::optional<std::vector<std::string>> sourceMember(const fs::path& root, const std::string& library,
                                                     const std::string& file, const char* type) {
  if (!isHostName(library) || !isHostName(file)) return std::nullopt;
  const HostLibrary host(root);
  std::error_code ec;
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(root / upper(library), ec))
    if (entry.is_directory()) folders.push_back(entry.path());
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders) {
    const std::string sourceFile = folder.filename().string();
    if (!isHostName(sourceFile) || host.isDataFile(library, sourceFile)) continue;
    const auto description = host.describe(library, sourceFile, file);
    if (!description || (type && upper(description->type) != type)) continue;
    const auto lines = host.readMember(library, sourceFile, file);
    if (!lines) continue;
    std::vector<std::string> text;
    for (const MemberLine& line : *lines) text.push_back(line.text);
    return text;
  }
  return std::nullopt;
}

// Reads DDS source with the workspace's reader; `use` sees the file node.
template <typename Use>
bool readSource(const std::string& name, const std::vector<std::string>& lines, std::uint8_t kind, Use use) {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "hostdspfXXXXXX").string();
  if (ec || !::mkdtemp(pattern.data())) return false;
  const fs::path work = pattern;
  const fs::path source = work / (name + ".dds");
  {
    std::ofstream out(source, std::ios::binary);
    for (const std::string& line : lines) out << line << "\n";
  }
  unsigned long rc = 0;
  char b1[256] = {}, b2[256] = {};
  ND_File* node = SP_Crt(2000000, &rc, b1, b2, 0, 0, nullptr);
  bool read = false;
  if (node) {
    node->fileType = kind;
    SetFileType(node, static_cast<src_typ>(kind));
    ws_read_result found{};
    ReadDDS(node, source.c_str(), nullptr, &found);
    read = node->firstRecord != nullptr;
    if (read) use(node);
    SP_Fre(node);
  }
  fs::remove_all(work, ec);
  return read;
}

int keyNumber(std::uint16_t token) {
  if (token >= TK_CA01 && token <= TK_CA24) return token - TK_CA01 + 1;
  if (token >= TK_CF01 && token <= TK_CF24) return token - TK_CF01 + 1;
  return 0;
}

// Length, decimals and data type of a field of a physical file.
struct Referenced {
  int length = 0, decimals = -1, dataType = 0;
};

int dataTypeOf(const ND_Field* field) {
  switch (field->fieldKind) {
    case FT_DATE: return 11;
    case FT_TIME: return 13;
    case FT_TIMESTAMP: return 12;
    case FT_ZONED: case FT_PACKED: case FT_BINARY: case FT_FLOAT_SINGLE: case FT_FLOAT_DOUBLE: return 2;
    default: break;
  }
  // A database field may carry only its data code (1 zoned, 2 float, 3
  // packed, 4 binary, 7 date, 8 time, 9 timestamp).
  switch (field->fieldDataCode) {
    case 1: case 2: case 3: case 4: return 2;
    case 7: return 11;
    case 8: return 13;
    case 9: return 12;
    default: return 0;
  }
}

bool numeric(const ND_Field* field) { return dataTypeOf(field) == 2; }

std::optional<Referenced> referencedField(const fs::path& root, const std::string& qualified,
                                          const std::string& library, const std::string& name) {
  std::string lib = library, file = qualified;
  if (const auto slash = qualified.find('/'); slash != std::string::npos) {
    lib = qualified.substr(0, slash);
    file = qualified.substr(slash + 1);
  }
  const auto source = sourceMember(root, lib, file, nullptr);
  if (!source) return std::nullopt;
  std::optional<Referenced> result;
  readSource(file, *source, 4, [&](ND_File* node) {
    for (ND_Record* r = node->firstRecord; r && !result; r = r->next)
      for (ND_Field* f = r->recFields; f; f = f->next)
        if (nodeName(f->fieldName, sizeof f->fieldName) == name) {
          result = Referenced{f->length, numeric(f) ? f->decimals : -1, dataTypeOf(f)};
          break;
        }
  });
  return result;
}

char usageOf(const ND_Field* field) {
  const char use = static_cast<char>(std::toupper(static_cast<unsigned char>(field->fieldUse)));
  return use == 'I' || use == 'O' || use == 'H' || use == 'P' || use == 'M' ? use : 'B';
}

std::optional<DisplayFile> loadDisplayFile(const fs::path& root, const std::string& library, const std::string& file) {
  const auto source = sourceMember(root, library, file, "DSPF");
  if (!source) return std::nullopt;
  DisplayFile display;
  // What the reader keeps only as text: the reference keywords.
  std::map<std::string, std::pair<std::string, std::string>> referenceOf;  // record/field -> (field, file)
  {
    std::string record, field;
    for (const std::string& line : *source) {
      if (line.size() > 6 && line[6] == '*') continue;
      const std::string type = line.size() > 16 ? upper(line.substr(16, 1)) : "";
      const std::string name = line.size() > 18 ? trimmed(upper(line.substr(18, 10))) : "";
      if (type == "R") record = name, field.clear();
      else if (!name.empty()) field = name;
      if (record.empty()) {
        if (const std::string ref = keywordText(line, "REF"); !ref.empty()) display.referenceFile = ref;
      }
      if (const std::string refFld = keywordText(line, "REFFLD"); !refFld.empty() && !field.empty()) {
        const auto blank = refFld.find(' ');
        referenceOf[record + "/" + field] = {refFld.substr(0, blank),
                                             blank == std::string::npos ? "" : trimmed(refFld.substr(blank + 1))};
      }
    }
  }
  bool read = readSource(file, *source, 0, [&](ND_File* node) {
    auto noteKey = [&](std::uint16_t token, std::vector<int>& keys) {
      const int key = keyNumber(token);
      if (!key) return false;
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
      if (token <= TK_CA24 &&
          std::find(display.attentionKeys.begin(), display.attentionKeys.end(), key) == display.attentionKeys.end())
        display.attentionKeys.push_back(key);
      return true;
    };
    for (ND_Keyword* k = node->fileKeywords; k; k = k->next) {
      if (noteKey(k->token, display.fileKeys)) continue;
      if (k->token == TK_PRINT) display.print = true;
    }
    for (ND_Record* r = node->firstRecord; r; r = r->next) {
      DisplayRecord record;
      record.name = nodeName(r->recName, sizeof r->recName);
      switch (r->recType) {
        case REC_SFL: record.kind = 'S'; break;
        case REC_SFLCTL: record.kind = 'C'; break;
        case REC_SFLMSG: record.kind = 'M'; break;
        case REC_USRDFN: record.kind = 'U'; break;
        case REC_MNUBAR: record.kind = 'B'; break;
        default: record.kind = 'R'; break;
      }
      for (ND_Keyword* k = r->recKeywords; k; k = k->next) {
        if (noteKey(k->token, record.keys)) continue;
        if (k->token == TK_PRINT) record.print = true;
        if (k->token == TK_HELP) record.help = true;
        if (k->token == TK_WINDOW) record.window = true;
        if (k->token == TK_PULLDOWN) record.kind = 'P';
      }
      if (record.window && record.kind == 'R') record.kind = 'W';
      if (record.window) {
        const _wdw_info_& w = r->recWindow[0];
        record.windowPositioned = w.startLine > 0 && w.startPos > 0;
        record.top = std::max<int>(0, w.startLine);
        record.left = std::max<int>(0, w.startPos);
        record.rows = std::max<int>(0, w.wdwLines);
        record.columns = std::max<int>(0, w.wdwPositions);
      }
      if (r->textKwd) record.title = r->textKwd;
      record.pageSize = r->dszInfo[0];
      int unnamed = 0;
      for (ND_Field* f = r->recFields; f; f = f->next) {
        DisplayField field;
        field.name = nodeName(f->fieldName, sizeof f->fieldName);
        field.constant = f->fieldKind < FT_CHARACTER;
        if (field.constant || field.name.empty() || field.name[0] == '*') {
          field.constant = true;
          field.name = "*" + std::to_string(++unnamed);
        }
        // A constant's text is its DFT value.
        for (const ND_Keyword* k = f->fieldKeywords; field.constant && k && field.text.empty(); k = k->next)
          if (k->token == TK_DFT && k->firstParm && k->firstParm->parmValue.text) {
            const ND_Parm* p = k->firstParm;
            field.text.assign(p->parmValue.text, p->parmTextLength ? p->parmTextLength : std::strlen(p->parmValue.text));
            if (field.text.size() >= 2 && field.text.front() == '\'' && field.text.back() == '\'')
              field.text = field.text.substr(1, field.text.size() - 2);
          }
        if (f->fieldKind == FT_DATE_CONSTANT) field.keywordFlags5 = 0x80;
        if (f->fieldKind == FT_TIME_CONSTANT) field.keywordFlags5 = 0x20;
        if (f->fieldKind == FT_USER_CONSTANT) field.keywordFlags6 = 0x08;
        if (f->fieldKind == FT_SYSNAME_CONSTANT) field.keywordFlags6 = 0x04;
        field.row = std::max<int>(0, f->row[0]);
        field.column = std::max<int>(0, f->col[0]);
        field.length = field.constant ? static_cast<int>(field.text.size()) : std::max<int>(0, f->length);
        if (f->fieldKind == FT_DATE_CONSTANT) field.length = 8;
        if (f->fieldKind == FT_TIME_CONSTANT) field.length = 8;
        if (f->fieldKind == FT_USER_CONSTANT || f->fieldKind == FT_SYSNAME_CONSTANT) field.length = 10;
        field.decimals = !field.constant && numeric(f) ? f->decimals : -1;
        field.dataType = field.constant ? 0 : dataTypeOf(f);
        field.usage = field.constant ? 'C' : usageOf(f);
        field.reference = f->reference == 'R' || f->reference == 'r';
        if (field.reference) {
          const auto named = referenceOf.find(record.name + "/" + field.name);
          field.referenceField = named != referenceOf.end() ? named->second.first : field.name;
          field.referenceFile = named != referenceOf.end() && !named->second.second.empty() ? named->second.second
                                                                                           : display.referenceFile;
        }
        record.fields.push_back(field);
      }
      display.records.push_back(std::move(record));
    }
  });
  if (!read) return std::nullopt;
  // Reference fields take their attributes from the referenced file.
  for (DisplayRecord& record : display.records)
    for (DisplayField& field : record.fields)
      if (field.reference && !field.referenceFile.empty())
        if (const auto found = referencedField(root, field.referenceFile, library, field.referenceField)) {
          field.length = found->length;
          field.decimals = found->decimals;
          field.dataType = found->dataType;
        }
  return display;
}

// The programs keep one reader busy at a time.
std::mutex& readerLock() {
  static std::mutex lock;
  return lock;
}

std::optional<DisplayFile> displayFile(const fs::path& root, const std::string& library, const std::string& file) {
  const std::lock_guard<std::mutex> one(readerLock());
  return loadDisplayFile(root, library, file);
}

void put(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
  if (bytes.size() < at + width) bytes.resize(at + width, '\0');
  bytes.replace(at, width, bigEndian(value, width));
}

void putText(std::string& bytes, std::size_t at, const std::string& text, int ccsid) {
  if (bytes.size() < at + text.size()) bytes.resize(at + text.size(), '\0');
  bytes.replace(at, text.size(), codepage::toHost(text, ccsid));
}

// A record's enabled keys: byte 0 keys 17..24, 1 keys 9..16, 2 keys 1..8,
// the lowest bit the highest key.
void putKeyBits(std::string& bytes, std::size_t at, const std::vector<int>& keys) {
  for (int key : keys) {
    const std::size_t byte = at + (key >= 17 ? 0 : key >= 9 ? 1 : 2);
    const int first = key >= 17 ? 17 : key >= 9 ? 9 : 1;
    bytes[byte] = static_cast<char>(static_cast<unsigned char>(bytes[byte]) | (0x80 >> (key - first)));
  }
}

// The file's command-key map: byte 26 keys 17..24, 27 keys 9..16, 28 keys
// 1..8, here the lowest bit the lowest key.
std::string fileReply(const DisplayFile& display) {
  std::string data(64, '\0');
  if (display.print) data[4] = static_cast<char>(0x80);
  for (int key : display.attentionKeys) {
    const std::size_t byte = 26 + (key >= 17 ? 0 : key >= 9 ? 1 : 2);
    const int first = key >= 17 ? 17 : key >= 9 ? 9 : 1;
    data[byte] = static_cast<char>(static_cast<unsigned char>(data[byte]) | (1 << (key - first)));
  }
  return data;
}

constexpr std::size_t kRecordSectionSize = 394;

std::string recordReply(const DisplayFile& display, const DisplayRecord& record, int ccsid) {
  std::string data(128, '\0');
  std::vector<int> keys = display.fileKeys;
  for (int key : record.keys)
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  put(data, 0, static_cast<std::uint32_t>(record.kind), 2);
  std::uint8_t flags = 0;
  if (record.window) flags |= 0x20;
  if (record.window && !record.title.empty()) flags |= 0x08;
  data[8] = static_cast<char>(flags);
  putKeyBits(data, 26, keys);
  if (record.window) data[31] = 0x20;
  // The record section, then the keyword entries.
  std::string section(kRecordSectionSize, '\0');
  const std::string title = record.title.substr(0, 130);
  if (title.empty()) section[0] = static_cast<char>(0x80);
  put(section, 9, static_cast<std::uint32_t>(title.size()), 2);
  putText(section, 21, title, ccsid);
  if (record.window) {
    section[158] = static_cast<char>(0x80 | (record.windowPositioned ? 0x08 : 0x01));
    put(section, 160, record.top, 2);
    put(section, 162, record.left, 2);
    put(section, 164, record.rows, 2);
    put(section, 166, record.columns, 2);
  }
  put(section, 392, record.pageSize, 2);
  std::string entries;
  for (int key : keys) entries += std::string{'\x02', static_cast<char>(key)};
  if (record.print) entries += std::string{'\x02', '\x1B'};
  if (record.help) entries += std::string{'\x02', '\x1E'};
  put(data, 2, static_cast<std::uint32_t>(entries.size() / 2), 2);
  put(data, 108, 128, 4);
  put(data, 116, 128, 4);
  put(data, 124, static_cast<std::uint32_t>(128 + section.size()), 4);
  return data + section + entries;
}

// A field's detail record: the usage code at 4, keyword flags at 5 and 6,
// decimals at 14, data type at 15, the first sub-record at 20 (its offset at
// 10 or 18), the second at 30 (offset at 4 of the first) and an empty
// keyword table at 34 (offset at 6 of the first).
std::string detailRecord(const DisplayField& field) {
  std::string detail(38, '\0');
  std::uint8_t usage = 0;
  switch (field.usage) {
    case 'C': usage = 1; break;
    case 'O': usage = 2; break;
    case 'I': usage = 4; break;
    case 'B': usage = 5; break;
    case 'H': usage = 6; break;
    default: usage = 3; break;
  }
  detail[4] = static_cast<char>(usage);
  detail[5] = static_cast<char>(field.keywordFlags5);
  detail[6] = static_cast<char>(field.keywordFlags6);
  detail[14] = static_cast<char>(field.decimals < 0 ? 0xFF : field.decimals);
  detail[15] = static_cast<char>(field.dataType);
  put(detail, usage == 1 ? 10 : 18, 20, 2);
  put(detail, 24, 30, 2);
  put(detail, 26, 34, 2);
  return detail;
}

constexpr std::size_t kFieldEntrySize = 78;
constexpr std::size_t kFieldSectionsAt = 140;

std::string fieldsReply(const DisplayRecord& record, int ccsid) {
  std::string list, entries;
  std::uint32_t items = 0;
  auto item = [&](const std::string& bytes) {
    list += bigEndian(static_cast<std::uint32_t>(bytes.size()), 2) + bytes;
    return items++;
  };
  for (const DisplayField& field : record.fields) {
    std::string entry(kFieldEntrySize, '\0');
    put(entry, 8, item(detailRecord(field)), 2);
    if (field.constant && !field.text.empty()) {
      put(entry, 12, 1, 2);
      put(entry, 14, item(codepage::toHost(field.text, ccsid)), 2);
    }
    put(entry, 26, static_cast<std::uint32_t>(field.length), 2);
    std::string name = field.name.substr(0, 10);
    name.resize(10, ' ');
    putText(entry, 32, name, ccsid);
    // The attribute byte stands before the field: column 1 has it at the
    // end of the row before.
    int row = field.row, column = field.column - 1;
    if (column <= 0 && row > 1) column = 80, row -= 1;
    entry[42] = static_cast<char>(std::max(0, row));
    entry[43] = static_cast<char>(std::max(0, column));
    entry[44] = 0x20;
    entry[45] = 0x20;
    entries += entry;
  }
  std::string data(kFieldSectionsAt, '\0');
  put(data, 0, static_cast<std::uint32_t>(record.fields.size()), 2);
  putText(data, 68, "V3R6", ccsid);
  for (std::size_t at = 104; at <= 136; at += 4) put(data, at, static_cast<std::uint32_t>(kFieldSectionsAt), 4);
  put(data, 116, static_cast<std::uint32_t>(kFieldSectionsAt), 4);
  put(data, 124, static_cast<std::uint32_t>(kFieldSectionsAt + list.size()), 4);
  return data + list + entries;
}

const DisplayRecord* findRecord(const DisplayFile& display, const std::string& name) {
  for (const DisplayRecord& record : display.records)
    if (record.name == name) return &record;
  return nullptr;
}

std::string nulTrimmed(const std::string& field, int ccsid) {
  std::string text = field;
  const auto nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return trimmed(codepage::fromHost(text, ccsid));
}

bool matches(const std::string& name, const std::string& pattern) {
  if (pattern.empty() || pattern == "*ALL") return true;
  if (pattern.back() == '*') return name.rfind(pattern.substr(0, pattern.size() - 1), 0) == 0;
  return name == pattern;
}

}  // namespace

std::optional<std::vector<std::string>> displayFileSource(const fs::path& root, const std::string& library,
                                                          const std::string& file) {
  return sourceMember(root, library, file, "DSPF");
}

void describeDisplayFile(const fs::path& root, int ccsid, std::string& header, std::string& data) {
  header.resize(kDisplayHeaderSize, '\0');
  const std::uint32_t request = number(header, 0, 2);
  const std::string recordName = nulTrimmed(header.substr(20, 10), ccsid);
  const std::string library = nulTrimmed(header.substr(30, 10), ccsid);
  const std::string file = nulTrimmed(header.substr(40, 10), ccsid);
  auto reply = [&](std::uint16_t code) { header.replace(kDisplayReplyCodeAt, 2, bigEndian(code, 2)); };
  const std::optional<DisplayFile> display =
      library.empty() || file.empty() ? std::nullopt : displayFile(root, upper(library), upper(file));
  if (!display) return reply(kDisplayNoFile);
  std::string answer;
  if (request == 2) {
    answer = fileReply(*display);
  } else if (request == 3 || request == 4) {
    const DisplayRecord* record = findRecord(*display, upper(recordName));
    if (!record) return reply(kDisplayNoRecord);
    answer = request == 3 ? recordReply(*display, *record, ccsid) : fieldsReply(*record, ccsid);
  } else {
    return reply(kDisplayNoFile);
  }
  if (answer.size() > data.size()) return reply(kDisplayReplyTooSmall);
  data.replace(0, answer.size(), answer);
  reply(0);
}

std::string recordFormatList(const fs::path& root, const std::string& library, const std::string& file) {
  const auto display = displayFile(root, upper(library), upper(file));
  if (!display) return {};
  std::string list;
  for (const DisplayRecord& record : display->records) {
    std::string name = record.name.substr(0, 10);
    name.resize(10, ' ');
    list += name + record.kind;
  }
  return list;
}

std::vector<std::string> listHostObjects(const fs::path& root, const std::string& object, const std::string& library,
                                         const std::string& type) {
  std::vector<std::string> names;
  std::error_code ec;
  if (type == "*LIB") {
    for (const auto& entry : fs::directory_iterator(root, ec)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_directory() && isHostName(name) && name == upper(name) && matches(name, upper(object)))
        names.push_back(name);
    }
  } else if (type == "*FILE" && isHostName(library)) {
    // Display files are the DSPF members of the library's source files.
    const HostLibrary host(root);
    for (const auto& folder : fs::directory_iterator(root / upper(library), ec)) {
      if (!folder.is_directory()) continue;
      const std::string sourceFile = folder.path().filename().string();
      if (!isHostName(sourceFile)) continue;
      std::error_code inner;
      for (const auto& member : fs::directory_iterator(folder.path(), inner)) {
        if (member.path().extension() != ".MBR") continue;
        const std::string name = member.path().stem().string();
        const auto description = isHostName(name) ? host.describe(library, sourceFile, name) : std::nullopt;
        if (description && upper(description->type) == "DSPF" && matches(name, upper(object)) &&
            std::find(names.begin(), names.end(), name) == names.end())
          names.push_back(name);
      }
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::uint32_t displayDescriptionSize(const fs::path& root, const std::string& library, const std::string& file) {
  const auto source = sourceMember(root, library, file, "DSPF");
  if (!source) return 0;
  // A compiled file is bigger than its source.
  std::size_t bytes = 0;
  for (const std::string& line : *source) bytes += line.size() + 1;
  return static_cast<std::uint32_t>(std::max<std::size_t>(4096, bytes * 8));
}

bool callDisplayProgram(const std::string& program, const std::string& user, int ccsid, const fs::path& root,
                        std::vector<std::string>& parameters) {
  if (program == "QNYLDSPF") {
    if (parameters.size() < 2) return true;
    describeDisplayFile(root, ccsid, parameters[0], parameters[1]);
    if (number(parameters[0], 0, 2) == 4 && number(parameters[0], kDisplayReplyCodeAt, 2) == 0)
      writeUserSpace(user, "QNYLFLRJ", parameters[1]);
    return true;
  }
  if (program == "QNYLLIBL") {
    // Space name, format, qualified object name, type, attribute, the list
    // (a 4-byte count, then the names), error code.
    if (parameters.size() < 6 || parameters[2].size() < 20 || parameters[5].size() < 4) return true;
    const std::string object = fromHostField(parameters[2].substr(0, 10), ccsid);
    const std::string library = fromHostField(parameters[2].substr(10, 10), ccsid);
    const std::string type = fromHostField(parameters[3], ccsid);
    std::string names;
    for (const std::string& name : listHostObjects(root, object, library, type)) {
      if (4 + names.size() + 10 > parameters[5].size()) break;
      names += hostField(name, ccsid);
    }
    parameters[5].replace(0, 4 + names.size(), bigEndian(static_cast<std::uint32_t>(names.size() / 10), 4) + names);
    return true;
  }
  if (program == "KAPCLIST") {
    // File, library, the list (a 4-byte length, then the entries).
    if (parameters.size() < 3 || parameters[2].size() < 4) return true;
    const std::string file = fromHostField(parameters[0], ccsid);
    const std::string library = fromHostField(parameters[1], ccsid);
    std::string list = recordFormatList(root, library, file);
    list.resize(std::min(list.size(), (parameters[2].size() - 4) / 11 * 11));
    parameters[2].replace(0, 4 + list.size(), bigEndian(static_cast<std::uint32_t>(list.size()), 4) +
                                                  codepage::toHost(list, ccsid));
    return true;
  }
  if (program == "QUSDLTUS") {
    if (!parameters.empty() && parameters[0].size() >= 10)
      deleteUserSpace(user, fromHostField(parameters[0].substr(0, 10), ccsid));
    return true;
  }
  return false;
}

}  // namespace hostsim
