// Records of a design that the DDS compiler and the design model both work
// on: names, the file node's queries and description, comment chains, web
// settings and the marks a verify leaves on the records. Plain functions over
// the node records, so that a command-line run needs no node classes.
#include <cstdio>
#include <cstring>

#include "forms/formworkspace/formworkspace.h"

namespace {

anynode* asNode(void* p) { return static_cast<anynode*>(p); }

// The result points into the record itself and lives only as long as it does. A record list entry
// borrows the name of the record it refers to; types without a name read as "".
const char* nameOf(const anynode* node) {
  switch (node->nodeType) {
    case NT_RECORD: return reinterpret_cast<const ND_Record*>(node)->recName;
    case NT_FIELD: return reinterpret_cast<const ND_Field*>(node)->fieldName;
    case NT_KEY: return reinterpret_cast<const ND_Key*>(node)->keyName;
    case NT_SLTOMT: return reinterpret_cast<const ND_Sltomt*>(node)->soName;
    case NT_INDSET: return reinterpret_cast<const ND_IndSet*>(node)->indSetName;
    case NT_GROUP: return reinterpret_cast<const ND_Group*>(node)->grpName;
    case NT_RECLST: {
      const ND_Record* record = reinterpret_cast<const ND_RecLst*>(node)->rlsRecord;
      return record ? record->recName : "";
    }
    default: return "";
  }
}

// Dropped records count as well, so a name they still carry is not handed out again by GenName.
bool nameUsed(anynode* first, const char* name) {
  for (anynode* n = first; n; n = n->next)
    if (std::strncmp(nameOf(n), name, ND_NAME_LEN) == 0) return true;
  return false;
}

}  // namespace

extern "C" {

char* QryName(void* node, char* buffer) {
  if (!buffer) return nullptr;
  buffer[0] = '\0';
  if (node) {
    // The buffer must hold ND_NAME_LEN bytes: strncpy fills all but the last with the name and
    // zeros, and adds no terminator of its own when the name is that long.
    std::strncpy(buffer, nameOf(asNode(node)), ND_NAME_LEN - 1);
    buffer[ND_NAME_LEN - 1] = '\0';
  }
  return buffer;
}

// Takes the lowest free number: with FLD1 and FLD3 in the chain, the prefix FLD gives FLD2.
// Nothing is reserved, so a second call before the new record is linked returns the same name.
char* GenName(ND_File*, void* first, char* prefix, char* buffer) {
  if (!buffer) return nullptr;
  const char* p = prefix ? prefix : "";
  // The prefix followed by 1, 2, ...; the prefix gives way to the number when
  // both would not fit a name. The chain is finite, so a free name comes.
  for (unsigned long number = 1;; ++number) {
    char digits[12];
    int n = std::snprintf(digits, sizeof digits, "%lu", number);
    int keep = static_cast<int>(std::strlen(p));
    // Only the prefix is cut, never the number. If digits were lost instead, different numbers
    // would give the same name and the loop could go on without finding a free one.
    if (keep + n > ND_NAME_LEN - 1) keep = ND_NAME_LEN - 1 - n;
    if (keep < 0) keep = 0;
    char name[64];
    std::snprintf(name, sizeof name, "%.*s%s", keep, p, digits);
    std::memcpy(buffer, name, ND_NAME_LEN - 1);
    buffer[ND_NAME_LEN - 1] = '\0';
    if (!nameUsed(asNode(first), buffer)) return buffer;
  }
}

ND_Record* QryRcdPtr(ND_File* file, const char* name) {
  if (!file || !name) return nullptr;
  // This answers with the head of the chain as it stands, null when there are no records; the
  // search by name below passes over dropped records.
  if (std::strcmp(name, "*FIRST") == 0) return file->firstRecord;
  for (ND_Record* r = file->firstRecord; r; r = r->next)
    if (!(r->nodeFlags & ND_DROPPED) && std::strcmp(r->recName, name) == 0) return r;
  return nullptr;
}

}  // extern "C"

namespace {

constexpr unsigned short kMinPageWidth = 20;
constexpr unsigned short kMaxPageWidth = 378;

}  // namespace

extern "C" {

DDS_TYPES QryDDSType(ND_File* file) { return NodeFileKind(file); }

unsigned char QryFilType(ND_File* file) { return file ? file->fileType : 0; }
unsigned char QryFromSys(ND_File* file) { return file ? file->fromSys : 0; }
int QryFilCmpErr(ND_File* file) { return file && (file->fileKind[1] & FK1_COMPILE_ERROR) ? 1 : 0; }
int QryIsAFPDS(ND_File* file) { return file && (file->fileFlagsB & FFB_AFPDS) ? 1 : 0; }
int QryGMOCmtsDropped(ND_File* file) { return file && (file->fileFlagsB & FFB_GMO_CMTS_DROPPED) ? 1 : 0; }
int QrySourceDropped(ND_File* file) { return file && (file->fileFlagsA & FFA_SOURCE_DROPPED) ? 1 : 0; }
unsigned short QryExpLst(ND_File* file) { return file ? file->expLst : 0; }
unsigned char QryFilLstLvl(ND_File* file) { return file ? file->listLevel : 0; }
unsigned short QryNbrErr(ND_File* file) { return file ? file->nbrErr : 0; }
void* QryErrTable(ND_File* file) { return file ? file->errTable : nullptr; }
uint32_t QryCacheOptions(ND_File* file) { return file ? file->cacheOptions : 0; }

void QryPrtfProps(ND_File* file, PrtfProps* props) {
  if (file && props) std::memcpy(props, &file->prtfProps, sizeof(PrtfProps));
}

// Replaces the whole block as given, page width included; the limits that SetPageWidth applies are
// not applied here.
void SetPrtfProps(ND_File* file, PrtfProps* props) {
  if (file && props) std::memcpy(&file->prtfProps, props, sizeof(PrtfProps));
}

unsigned short QryPageWidth(ND_File* file) { return file ? file->prtfProps.pageWidth : 0; }

void SetPageWidth(ND_File* file, unsigned short width) {
  if (!file) return;
  // Out-of-range widths are moved to the nearest limit, not refused: 10 is stored as 20 and 500 as
  // 378.
  if (width < kMinPageWidth) width = kMinPageWidth;
  if (width > kMaxPageWidth) width = kMaxPageWidth;
  file->prtfProps.pageWidth = width;
}

}  // extern "C"

namespace {

// ND_DROPPED is left out on purpose of the mask's use: clearing the marks must not bring a dropped
// node back.
constexpr uint8_t kErrorMarks = ND_IN_ERROR | ND_KEPT;
constexpr uint16_t kOverlapMarks = FCF_OVERLAP | FCF_OVERLAP_REPORTED;

template <class Node>
void clearMarks(Node* node) {
  node->nodeFlags = static_cast<uint8_t>(node->nodeFlags & ~kErrorMarks);
}

// Covers the parameters of each keyword too; an empty chain is simply passed over.
void clearKeywordMarks(ND_Keyword* keyword) {
  for (; keyword; keyword = keyword->next) {
    clearMarks(keyword);
    for (ND_Parm* parm = keyword->firstParm; parm; parm = parm->next) clearMarks(parm);
  }
}

// Error and overlap marks and the derived layout figures of one record.
int resetRecord(ND_Record* record) {
  clearMarks(record);
  record->recCheckFlags = static_cast<uint8_t>(record->recCheckFlags & ~RCK_RULE_ERR_PENDING);
  std::memset(record->layoutFigures, 0, sizeof record->layoutFigures);
  clearKeywordMarks(record->recKeywords);
  for (ND_Help* help = record->recHelps; help; help = help->next) {
    clearMarks(help);
    clearKeywordMarks(help->helpKeywords);
  }
  for (ND_Field* field = record->recFields; field; field = field->next) {
    clearMarks(field);
    field->compFlags = static_cast<uint16_t>(field->compFlags & ~kOverlapMarks);
    clearKeywordMarks(field->fieldKeywords);
  }
  return 0;
}

// Both bits are tested at once, so a keyword that is in error but also dropped does not count.
// Parameters are not looked at; only the keyword's own mark matters.
bool anyInError(const ND_Keyword* keyword) {
  for (; keyword; keyword = keyword->next)
    if ((keyword->nodeFlags & (ND_IN_ERROR | ND_DROPPED)) == ND_IN_ERROR) return true;
  return false;
}

// A record mark that none of the record's fields, helps and keywords backs
// any more is stale.
int settleRecord(ND_Record* record) {
  // Marks are only taken away here, never set: a record not in error is left as it is, even if
  // something in it is marked.
  if (!(record->nodeFlags & ND_IN_ERROR)) return 0;
  bool backed = anyInError(record->recKeywords);
  for (ND_Help* help = record->recHelps; help && !backed; help = help->next)
    backed = (help->nodeFlags & ND_IN_ERROR) || anyInError(help->helpKeywords);
  for (ND_Field* field = record->recFields; field && !backed; field = field->next)
    backed = ((field->nodeFlags & (ND_IN_ERROR | ND_DROPPED)) == ND_IN_ERROR) || anyInError(field->fieldKeywords);
  // Removes ND_KEPT together with ND_IN_ERROR.
  if (!backed) clearMarks(record);
  return 0;
}

}  // namespace

extern "C" {

const char* QryFilDesc(ND_File* file) { return file ? file->fileDescription : ""; }

// The text needs no terminator, but `length` bytes of it must be readable, up to ND_FILE_DESC_LEN.
// Longer text is cut, and the field needs one byte more than that limit for the zero.
void SetFilDesc(ND_File* file, const char* text, unsigned length) {
  if (!file || !text) return;
  if (length > ND_FILE_DESC_LEN) length = ND_FILE_DESC_LEN;
  std::memcpy(file->fileDescription, text, length);
  file->fileDescription[length] = '\0';
}

// Appends at the end of the chain. For an empty chain CH_End gives null, so the new comment is
// linked after nothing and must become the head below. Text over ND_COMMENT_LEN is cut.
ND_Comment* AddCmt(ND_File* file, ND_Comment** head, const char* text, unsigned length) {
  if (!file || !head || !text) return nullptr;
  auto* comment = static_cast<ND_Comment*>(ND_Add(file, CH_End(*head), NT_COMMENT));
  if (!comment) return nullptr;
  if (length > ND_COMMENT_LEN) length = ND_COMMENT_LEN;
  std::memcpy(comment->commentText, text, length);
  comment->commentText[length] = '\0';
  if (!*head) *head = comment;
  return comment;
}

// The text is cut to the group limit first; AddCmt then applies its own limit as well.
ND_Comment* AddGrpCmt(ND_File* file, ND_Group* group, const char* text) {
  if (!group || !text) return nullptr;
  const std::size_t length = std::strlen(text);
  return AddCmt(file, &group->grpCmtChain, text,
                static_cast<unsigned>(length < ND_GROUP_CMT_LEN ? length : ND_GROUP_CMT_LEN));
}

// Returns the address of the head pointer rather than the first setting, so that CrtWebSet can
// store the head of a chain that is still empty. Other node types give null.
ND_WebSetting** QryWebSetChain(anynode* owner) {
  if (!owner) return nullptr;
  switch (owner->nodeType) {
    case NT_FILE: case NT_RECORD: case NT_FIELD: case NT_GROUP:
      return reinterpret_cast<ND_WebSetting**>(NodeChainHead(owner, NT_WEBSETTING));
    default: return nullptr;
  }
}

ND_WebSetting* CrtWebSet(ND_File* file, anynode* owner) {
  ND_WebSetting** head = QryWebSetChain(owner);
  if (!file || !head) return nullptr;
  auto* setting = static_cast<ND_WebSetting*>(ND_Add(file, CH_End(*head), NT_WEBSETTING));
  if (!setting) return nullptr;
  setting->wsType = 0;
  setting->wsValue = nullptr;
  // A link back to the owner, which must be the node whose chain holds the setting.
  setting->wsOwner = owner;
  if (!*head) *head = setting;
  return setting;
}

const char* QryWebSetValue(ND_WebSetting* setting) {
  return setting && setting->wsValue ? setting->wsValue : "";
}

int SetWebSetValue(ND_File* file, ND_WebSetting* setting, const char* value, unsigned length) {
  if (!setting) return ND_RC_BAD_REQUEST;
  // ND_Crt takes its size as an unsigned short: 65534 characters and the zero make 65535, which
  // still fits, while one more would wrap to 0. A null file or value gets the same return code.
  if (!file || !value || length >= 0xFFFF) return ND_RC_NO_MEMORY;
  auto* block = static_cast<char*>(ND_Crt(file, static_cast<unsigned short>(length + 1)));
  if (!block) return ND_RC_NO_MEMORY;
  std::memcpy(block, value, length);
  block[length] = '\0';
  // The old block goes only after the new one is filled. A failed allocation thus leaves the old
  // value in place, and `value` may itself point into the old block.
  if (setting->wsValue) ND_Dlt(file, setting->wsValue);
  setting->wsValue = block;
  return ND_RC_OK;
}

// resetRecord returns 0, so the result stays 1, also for a null file. The file's own keywords hang
// on no record and are cleared separately.
int ClearVfyMarks(ND_File* file) {
  int result = 1;
  if (!file) return result;
  clearKeywordMarks(file->fileKeywords);
  for (ND_Record* record = file->firstRecord; record; record = record->next) result += resetRecord(record);
  return result;
}

// Meant for marks already set on the parts of a record: it compares each record's mark with them,
// and does not look at the file's own keywords. The result is 1 here too.
int SettleVfyMarks(ND_File* file) {
  int result = 1;
  if (!file) return result;
  for (ND_Record* record = file->firstRecord; record; record = record->next) result += settleRecord(record);
  return result;
}

}  // extern "C"
