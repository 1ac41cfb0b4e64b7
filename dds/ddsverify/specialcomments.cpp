// The designer's special comments: comment lines whose columns 8-9 hold "%%"
// and columns 10-11 a tag carry design data that DDS has no statements for
// (indicator sets, record groups, window positions, printer settings, help,
// compile command, web settings, time stamps). In a design-workspace run the
// source reader hands every comment line here.
#include <cstring>
#include <string>

#include "dds/ddsverify/scanstate.h"
#include "dds/ddsverify/sourcereader.h"
#include "forms/formworkspace/formworkspace.h"

namespace {

// Tag codes.
enum CommentType : uint8_t {
  // ctOther has no entry in kTags; getCommentType gives it for an unknown tag. Such a line, and
  // one of ctNP, which handleComments has no case for, ends in ReadOther.
  ctEC = 0, ctTS = 1, ctIN = 2, ctGP = 3, ctFD = 4, ctFI = 5, ctPR = 6, ctRI = 7, ctSS = 8,
  ctSD = 9, ctSN = 10, ctFL = 11, ctFS = 12, ctCL = 13, ctNP = 14, ctHP = 15, ctCP = 16,
  ctCS = 17, ctWP = 18, ctWB = 19, ctDrop = 20, ctOther = 21
};

struct TagEntry {
  const char* tag;
  CommentType code;
};
constexpr TagEntry kTags[] = {
    {"EC", ctEC}, {"TS", ctTS}, {"IN", ctIN}, {"GP", ctGP}, {"FD", ctFD}, {"FI", ctFI},
    {"PR", ctPR}, {"RI", ctRI}, {"SS", ctSS}, {"SD", ctSD}, {"SN", ctSN}, {"FL", ctFL},
    {"FS", ctFS}, {"CL", ctCL}, {"NP", ctNP}, {"HP", ctHP}, {"CP", ctCP}, {"CS", ctCS},
    {"WB", ctWB}, {"WP", ctWP}, {"**", ctDrop}};

constexpr unsigned kCommentTextLength = ND_COMMENT_LEN;  // columns 8-80
constexpr int kFirstColumn = 8;  // column of the comment text's first character
constexpr uint8_t kIndSetNFlag = 0x01;
constexpr int kMaxWebType = 19;
constexpr const char* kGeneratedSetPrefix = "COND";

// Column c (1-based, of the source line) of a comment text.
char col(const char* text, int c) { return text[c - kFirstColumn]; }

// Columns first..last of a comment text.
std::string cols(const char* text, int first, int last) {
  // Both ends count, and columns are those of the source line: 13 to 22 is offset 5, length 10.
  // The caller keeps first at 8 or above and last within the text.
  return std::string(text + (first - kFirstColumn), static_cast<std::size_t>(last - first + 1));
}

// Cuts the characters listed in `blanks` from the end; a text of nothing else becomes empty.
std::string stripTrailing(std::string s, const char* blanks = " ") {
  const std::size_t end = s.find_last_not_of(blanks);
  s.erase(end == std::string::npos ? 0 : end + 1);
  return s;
}

// A name of at most 10 characters, stripped of trailing blanks.
void copyCommentName(char* target, const std::string& name) {
  // The cut to ND_NAME_LEN - 1 leaves room for the terminator. The target is zeroed to its full
  // length first, so a short name has no remains of an older one behind it.
  const std::string n = stripTrailing(name.substr(0, ND_NAME_LEN - 1));
  std::memset(target, 0, ND_NAME_LEN);
  std::memcpy(target, n.data(), n.size());
}

// Reads `count` characters from source column `first`: number(text, 14, 3) takes columns 14 to 16.
short number(const char* text, int first, int count) {
  return str2int(text + (first - kFirstColumn), static_cast<short>(count));
}

// The blank-separated words of a text.
std::string wordAt(const std::string& text, int n, std::size_t* start = nullptr) {
  // Words count from 1. With fewer than n words the result is empty and `start` stays as the
  // caller set it; otherwise `start` is the word's offset, from which callers take the rest of the
  // text.
  std::size_t pos = 0;
  for (int i = 1;; ++i) {
    pos = text.find_first_not_of(' ', pos);
    if (pos == std::string::npos) return std::string();
    const std::size_t end = text.find(' ', pos);
    if (i == n) {
      if (start) *start = pos;
      return text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    }
    if (end == std::string::npos) return std::string();
    pos = end;
  }
}

// The search goes on behind the inserted text, so a `to` that contains `from` cannot loop. `from`
// must not be empty.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
}

// A text block of the file's node memory.
char* newText(ND_File* file, const std::string& text) {
  // ND_Crt takes its size as an unsigned short, and the terminator needs one byte more, so 65,534
  // characters are the most that fit. Longer text gives null, like a failed allocation.
  if (text.size() >= 0xFFFF) return nullptr;
  auto* block = static_cast<char*>(ND_Crt(file, static_cast<unsigned short>(text.size() + 1)));
  if (block) std::memcpy(block, text.c_str(), text.size() + 1);
  return block;
}

// The slot owns its block: the old one is freed before the new one takes its place, so `value`
// must be a block of the same file that nothing else holds.
void replaceText(ND_File* file, char*& slot, char* value) {
  if (slot) ND_Dlt(file, slot);
  slot = value;
}

}  // namespace

// The record is created without a predecessor and so hangs in no chain; the caller links it.
// Longer text is cut to the comment length, and `text` must have as many readable characters as
// are copied.
ND_Comment* ddsSourceInfo::newCommentRecord(const char* text, unsigned length) {
  auto* comment = static_cast<ND_Comment*>(ND_Add(file_, nullptr, NT_COMMENT));
  if (!comment) return nullptr;
  const unsigned n = length < kCommentTextLength ? length : kCommentTextLength;
  std::memcpy(comment->commentText, text, n);
  comment->commentText[n] = '\0';
  return comment;
}

uint8_t ddsSourceInfo::getCommentType(const IString& tag) {
  for (const TagEntry& e : kTags)
    if (tag.str() == e.tag) return e.code;
  return ctOther;
}

// Gives 1 when the line is used up, which includes lines dropped or lost for want of memory, and 0
// when an ordinary comment has no chain to go to. `*commentTail` points at the link to fill next,
// so appending needs no walk.
int ddsSourceInfo::handleComments(const ddsSourceLine& line, ND_Comment*** commentTail) {
  std::string commentText = line.getCommentText().str();
  char text[kCommentTextLength + 1];
  // Copies the full length whatever the string holds, so the line must deliver its comment text
  // padded to column 80.
  std::memcpy(text, commentText.data(), kCommentTextLength);
  text[kCommentTextLength] = '\0';

  if (line.isSpecialComment()) {
    const uint8_t code = getCommentType(IString(cols(text, 10, 11)));
    if (code == ctEC) {
      // The first end marker does not return here: it runs on to the ordinary comments below and
      // is kept with them. Later ones are dropped.
      if (endMarkerSeen_) return 1;
      endMarkerSeen_ = 1;
    } else {
      const bool printer = isPRTF();
      switch (code) {
        case ctTS: ReadTScom(text); break;
        case ctIN: ReadINcom(text); break;
        case ctGP: ReadGPcom(text); break;
        case ctFD: ReadFDcom(text); break;
        case ctFI: printer ? ReadFIcom(text) : ReadOther(text); break;
        case ctPR: printer ? ReadPRcom(text) : ReadOther(text); break;
        // A display record keeps its number of sample instances too.
        case ctRI: printer || (file_ && NodeFileKind(file_) == DDS_DSPF) ? ReadRIcom(text) : ReadOther(text); break;
        case ctSS: printer ? ReadSScom(text) : ReadOther(text); break;
        case ctSD: printer ? ReadSDcom(text) : ReadOther(text); break;
        case ctSN: printer ? ReadSNcom(text) : ReadOther(text); break;
        case ctFL: case ctFS: case ctCL: printer ? ReadUnSuppGMO(text) : ReadOther(text); break;
        case ctHP: ReadHPcom(text); break;
        case ctCP: ReadCPcom(text); break;
        case ctCS: ReadCScom(text); break;
        case ctWP: printer ? ReadOther(text) : ReadWPcom(text); break;
        case ctWB: ReadWBcom(text); break;
        case ctDrop: DropCmt(text); break;
        default: ReadOther(text); break;
      }
      return 1;
    }
  } else if (cols(text, 55, 62) == kOldDesignToolId) {
    ReadOldNKA(text);
    return 1;
  }

  // An ordinary comment: kept for the statement that follows.
  if (!commentTail || !*commentTail) return 0;
  ND_Comment* comment = newCommentRecord(text, kCommentTextLength);
  if (!comment) return 1;
  StripTrailingBlanks(comment->commentText);
  **commentTail = comment;
  *commentTail = &comment->next;
  return 1;
}

// Records are only ever appended while the source is read, so the walk to
// the last one goes on from where the previous call ended.
ND_Record* ddsSourceInfo::LastRec() {
  if (!file_ || !file_->firstRecord) {
    lastRecord_ = nullptr;
    return nullptr;
  }
  // CH_End starts from the remembered record, so a whole source costs one pass over the chain
  // rather than one per comment line.
  lastRecord_ = static_cast<ND_Record*>(CH_End(lastRecord_ ? lastRecord_ : file_->firstRecord));
  return lastRecord_;
}

void ddsSourceInfo::ReadTScom(char* text) {
  ND_Record* record = LastRec();
  // The first stamp of a record wins; a second one, or one ahead of the first record, is dropped.
  if (!record || record->timeStamp) return;
  record->timeStamp = newCommentRecord(text, kCommentTextLength);
}

void ddsSourceInfo::ReadOldNKA(char* text) {
  ND_Record* record = LastRec();
  if (!record || record->timeStamp) return;
  // The older stamp is rebuilt in the column layout of a TS comment, so that the record carries
  // one form of stamp whichever line it came from.
  std::string stamp(kCommentTextLength, ' ');
  auto put = [&stamp](int column, const std::string& value) {
    stamp.replace(static_cast<std::size_t>(column - kFirstColumn), value.size(), value);
  };
  put(8, "%%TS  SD  19");
  // The separators between the pairs are left out: 93/04/17 in columns 11 to 18 becomes 930417 in
  // columns 20 to 25, directly behind the 19 that ends the prefix.
  put(20, cols(text, 11, 12) + cols(text, 14, 15) + cols(text, 17, 18));
  put(28, cols(text, 21, 22) + cols(text, 24, 25) + cols(text, 27, 28));
  put(36, cols(text, 33, 42));
  put(48, cols(text, 45, 54));
  put(60, cols(text, 57, 66));
  stamp.resize(69 - kFirstColumn + 1);
  record->timeStamp = newCommentRecord(stamp.c_str(), static_cast<unsigned>(stamp.size()));

  // The comment lines that follow belong to the record.
  auto* end = static_cast<ND_Comment*>(CH_End(record->recComments));
  while (src_rec_info* next = readSourceLine(0)) {
    if (next->text[6] != '*') {
      // The line that ends the run is handed back; otherwise the statement on it would be lost to
      // the reader.
      requeueSourceLine();
      break;
    }
    auto* comment = static_cast<ND_Comment*>(ND_Add(file_, end, NT_COMMENT));
    if (!comment) break;
    std::memcpy(comment->commentText, next->text + 7, kCommentTextLength);
    comment->commentText[kCommentTextLength] = '\0';
    // With no comment yet there was no predecessor to link to, so the record's chain has to be
    // started by hand.
    if (!end) record->recComments = comment;
    end = comment;
  }
}

void ddsSourceInfo::ReadINcom(char* text) {
  auto* last = static_cast<ND_IndSet*>(CH_End(file_->firstIndSet));
  auto* set = static_cast<ND_IndSet*>(ND_Add(file_, last, NT_INDSET));
  if (!set) return;
  // The set is already in the chain when its checks run, so each failure has to take it out again.
  // firstIndSet is assigned at the very end, so a dropped first set leaves no dangling head.
  auto drop = [&] { ND_Rmv(file_, set, last); };
  copyCommentName(set->indSetName, cols(text, 13, 22));
  if (set->indSetName[0] == '\0' || std::strcmp(set->indSetName, " ") == 0) {
    drop();
    return;
  }
  for (ND_IndSet* other = file_->firstIndSet; other; other = other->next) {
    // The new set may already be reachable from firstIndSet and must not count as its own
    // duplicate. A name in use is replaced by a generated one, so the indicators are kept.
    if (other != set && std::strncmp(other->indSetName, set->indSetName, ND_NAME_LEN) == 0) {
      char generated[ND_NAME_LEN + 8] = {};
      GenName(file_, file_->firstIndSet, const_cast<char*>(kGeneratedSetPrefix), generated);
      copyCommentName(set->indSetName, generated);
      break;
    }
  }
  if (col(text, 24) == 'N')
    set->setFlags |= kIndSetNFlag;
  else
    set->setFlags &= static_cast<uint8_t>(~kIndSetNFlag);

  // Offset 17 is column 25, behind the flag in column 24.
  char* value = ReadStringCom(text, 17);
  if (!value) {
    drop();
    return;
  }
  std::string digits;
  bool valid = true;
  for (const char* p = value; *p; ++p) {
    if (*p == ' ') continue;
    if (*p < '0' || *p > '9') valid = false;
    digits += *p;
  }
  ND_Dlt(file_, value);
  // Two digits make one indicator: "01 0325" becomes 010325 and gives 01, 03 and 25. A single
  // digit left at the end is ignored, while a character other than digit or blank rejects the
  // whole set.
  const std::size_t count = digits.size() / 2;
  if (!valid || count == 0) {
    drop();
    return;
  }
  auto* list = static_cast<ND_Ind*>(ND_Add(file_, nullptr, NT_IND));
  char* entries = list ? static_cast<char*>(ND_Crt(file_, static_cast<unsigned short>(3 * count))) : nullptr;
  if (!entries) {
    if (list) ND_Dlt(file_, list);
    drop();
    return;
  }
  // Entries are three bytes wide, the indicator's two digits in the second and third, as
  // ForEachConditioningLine reads them.
  for (std::size_t i = 0; i < count; ++i) {
    entries[3 * i + 1] = digits[2 * i];
    entries[3 * i + 2] = digits[2 * i + 1];
  }
  list->indEntries = entries;
  list->indCount = static_cast<int16_t>(count);
  set->setIndicators = list;
  if (!file_->firstIndSet) file_->firstIndSet = set;
  lastIndSet_ = set;
}

void ddsSourceInfo::ReadGPcom(char* text) {
  if (col(text, 13) == ' ') return;
  char name[ND_NAME_LEN];
  copyCommentName(name, cols(text, 13, 22));
  const short position = number(text, 24, 2);

  ND_Group* group = file_->firstGroup;
  while (group && std::strncmp(group->grpName, name, ND_NAME_LEN - 1) != 0) group = group->next;
  if (!group) {
    group = static_cast<ND_Group*>(ND_Add(file_, CH_End(file_->firstGroup), NT_GROUP));
    if (!group) return;
    if (!file_->firstGroup) file_->firstGroup = group;
    std::memcpy(group->grpName, name, ND_NAME_LEN);
  }
  // Position 0 marks a description line; from 1 on it is the place in the group that the last
  // record read takes.
  if (position == 0) {
    // One line of the group's description; a line that cannot be stored is lost.
    AddGrpCmt(file_, group, stripTrailing(cols(text, 26, 79)).c_str());
    return;
  }
  ND_RecLst* entry = group->grpRecords;
  ND_RecLst* previous = nullptr;
  // Missing entries are created on the way. With one entry present, position 3 adds a second,
  // which has no record assigned yet, and a third, which gets this one. Lines may therefore name
  // their positions in a different order from the group's.
  for (short i = 1; i <= position; ++i) {
    if (!entry) {
      entry = static_cast<ND_RecLst*>(ND_Add(file_, previous, NT_RECLST));
      if (!entry) return;
      if (!previous) group->grpRecords = entry;
    }
    if (i == position) break;
    previous = entry;
    entry = entry->next;
  }
  entry->rlsRecord = LastRec();
  entry->rlsGroup = group;
}

void ddsSourceInfo::ReadFDcom(char* text) {
  // A description present already stays.
  if (*QryFilDesc(file_)) return;
  const std::string description = stripTrailing(cols(text, 13, 62), " \t\r\n\f\v");
  SetFilDesc(file_, description.c_str(), static_cast<unsigned>(description.size()));
}

void ddsSourceInfo::ReadFIcom(char* text) {
  PrtfProps& props = file_->prtfProps;
  const char device = col(text, 13);
  // Devices 1 and 2 are taken as they are and 3 is stored as 2; another character leaves the
  // device type unchanged, unlike in ReadPRcom, where everything but 1 means 2.
  if (device == '1' || device == '2') props.deviceType = device;
  if (device == '3') props.deviceType = '2';
  const short length = number(text, 14, 3);
  if (length >= 1 && length <= 255) props.pageLength = static_cast<uint16_t>(length);
  if (char* value = ReadStringCom(text, 9)) replaceText(file_, file_->preserved[1], value);
}

void ddsSourceInfo::ReadPRcom(char* text) {
  PrtfProps& props = file_->prtfProps;
  props.deviceType = col(text, 13) == '1' ? '1' : '2';
  const short length = number(text, 14, 3);
  if (length >= 1 && length <= 255) props.pageLength = static_cast<uint16_t>(length);
  const short width = number(text, 17, 3);
  if (width >= 1 && width <= 255) props.pageWidth = static_cast<uint16_t>(width);
  props.unitFlag = col(text, 20) == 'I' ? 1 : 0;
}

void ddsSourceInfo::ReadRIcom(char* text) {
  ND_Record* record = LastRec();
  if (!record) return;
  record->sampleSetCount = static_cast<uint16_t>(number(text, 13, 5));
  if (col(text, 18) == 'H') record->recHFlags |= RH_H;
}

void ddsSourceInfo::ReadHPcom(char* text) {
  // The first help line carries the number and five names, ten columns each with one between them.
  // Later lines carry text instead, and each overwrites the one before.
  if (!helpSeen_) {
    helpSeen_ = 1;
    file_->helpNumber = static_cast<uint8_t>(number(text, 13, 2));
    const int starts[5] = {16, 27, 38, 49, 60};
    for (int i = 0; i < 5; ++i) copyCommentName(file_->helpNames[i], cols(text, starts[i], starts[i] + 9));
    return;
  }
  const std::string help = cols(text, 13, 75);
  std::memcpy(file_->helpText, help.c_str(), help.size() + 1);
}

void ddsSourceInfo::ReadCPcom(char* text) { readPreservedString(text, file_->compileCommand); }

void ddsSourceInfo::ReadCScom(char* text) { readPreservedString(text, file_->preserved[0]); }

void ddsSourceInfo::readPreservedString(char* text, char*& slot) {
  char* value = ReadStringCom(text, 8);
  // Without a new value, or with a blank one, the slot keeps what it holds.
  if (!value) return;
  // A value that is one blank counts as empty.
  if (std::strcmp(value, " ") == 0) {
    ND_Dlt(file_, value);
    return;
  }
  replaceText(file_, slot, value);
}

void ddsSourceInfo::ReadWPcom(char* text) {
  ND_Record* record = LastRec();
  if (!record) return;
  const short size = number(text, 13, 1);
  if (size < 0 || size > 1) return;
  _wdw_info_ info{};
  // The present values are read first, so that writing the structure back changes the start line
  // and position alone.
  QryWdwInfo(record, &info, static_cast<unsigned short>(size));
  info.startLine = number(text, 15, 2);
  info.startPos = number(text, 18, 3);
  SetWdwInfo(record, &info, static_cast<unsigned short>(size));
}

void ddsSourceInfo::ReadWBcom(char* text) {
  // In "%%WB 12 FLD value" the third word names the owner and the second is the type. Another
  // word, or no current field or record, leaves the setting with the file.
  const std::string target = wordAt(text, 3);
  anynode* owner = fileAsNode();
  if (target == "FLD" && scanRun.CurFldPtr)
    owner = reinterpret_cast<anynode*>(scanRun.CurFldPtr);
  else if (target == "REC" && scanRun.CurRecPtr)
    owner = reinterpret_cast<anynode*>(scanRun.CurRecPtr);
  ReadWB(text, owner);
}

void ddsSourceInfo::ReadWB(char* text, anynode* owner) {
  if (!owner) {
    // Forgetting the last setting keeps continuation lines that follow from being added to an
    // unrelated earlier one. The same holds for the resets below.
    lastWebSetting_ = nullptr;
    return;
  }
  const std::string line = stripTrailing(text);
  std::size_t start = 0;
  if (wordAt(line, 2, &start).empty()) {
    lastWebSetting_ = nullptr;
    return;
  }
  std::string rest = line.substr(start);
  replaceAll(rest, "\\r\\n", "\r\n");
  replaceAll(rest, "\\t", "\t");

  if (rest[0] == webMultiLineMarker) {
    if (!lastWebSetting_) return;
    std::string value = QryWebSetValue(lastWebSetting_);
    // The last character of the value so far gives way to the continuation: "abcX" followed by the
    // marker and "def" becomes "abcdef".
    if (!value.empty()) value.pop_back();
    value += rest.substr(1);
    // A continuation that cannot be stored is lost; the value read so far stays.
    SetWebSetValue(file_, lastWebSetting_, value.c_str(), static_cast<unsigned>(value.size()));
    return;
  }
  const std::string typeWord = wordAt(rest, 1);
  int type = 0;
  for (char c : typeWord) {
    // The limit is tested before the next digit is added, so a long row of digits stops early and
    // cannot overflow. "20" passes the loop and is turned away by the range check after it.
    if (c < '0' || c > '9' || type > kMaxWebType) {
      type = 0;
      break;
    }
    type = type * 10 + (c - '0');
  }
  lastWebSetting_ = nullptr;
  if (type < 1 || type > kMaxWebType) return;
  std::size_t valueStart = 0;
  std::string value;
  // The value runs from the third word to the end of the line, blanks between its words included.
  if (!wordAt(rest, 3, &valueStart).empty()) value = rest.substr(valueStart);
  // An owner that cannot carry web settings, or a setting that cannot be
  // created, loses the line.
  lastWebSetting_ = CrtWebSet(file_, owner);
  if (!lastWebSetting_) return;
  lastWebSetting_->wsType = static_cast<unsigned>(type);
  SetWebSetValue(file_, lastWebSetting_, value.c_str(), static_cast<unsigned>(value.size()));
}

void ddsSourceInfo::ReadOther(char* text) {
  ND_Comment* comment = newCommentRecord(text, kCommentTextLength);
  if (!comment) return;
  // Held in the order read until ResetSpecialComments hands the chain over.
  if (pendingTail_)
    pendingTail_->next = comment;
  else
    pendingHead_ = comment;
  pendingTail_ = comment;
}

// The text of these lines is not kept; the flag on the file records that some were left out.
void ddsSourceInfo::ReadUnSuppGMO(char*) { file_->fileFlagsB |= FFB_GMO_CMTS_DROPPED; }

void ddsSourceInfo::DropCmt(char*) {}

char* ddsSourceInfo::ReadStringCom(char* text, int offset) {
  const std::string prefix = cols(text, 8, 11);
  // `offset` counts from column 8. The caller owns the block returned, which is null when it
  // cannot be created.
  std::string value = std::string(text).substr(static_cast<std::size_t>(offset));
  bool continued = col(text, 12) == '+';
  while (continued) {
    src_rec_info* next = readSourceLine(0);
    if (!next) break;
    const std::string line(next->text);
    // A continuation must repeat the tag in columns 8 to 11 and reach column 80. Another line goes
    // back to the reader, and the value ends with what was collected.
    if (line.size() < 80 || line.compare(7, 4, prefix) != 0) {
      requeueSourceLine();
      break;
    }
    // The same columns are taken as on the first line: for offset 17, 56 characters from column 25
    // to 80. Trailing blanks are cut after joining, so those at a line's end inside the value
    // survive.
    value += line.substr(static_cast<std::size_t>(offset) + 7, 80 - (offset + 7));
    continued = line[11] == '+';
  }
  char* block = newText(file_, value);
  if (block) StripTrailingBlanks(block);
  return block;
}

void ddsSourceInfo::ResetSpecialComments() {
  // Held comments go to the last record at the time of the call, or to the file when it has none,
  // behind those already there.
  ND_Record* record = LastRec();
  if (!record) {
    if (pendingHead_) {
      auto* end = static_cast<ND_Comment*>(CH_End(file_->specialComments));
      if (end)
        end->next = pendingHead_;
      else
        file_->specialComments = pendingHead_;
    }
  } else {
    if (isPRTF()) resetSampleGathering();
    if (pendingHead_) {
      auto* end = static_cast<ND_Comment*>(CH_End(record->specialComments));
      if (end)
        end->next = pendingHead_;
      else
        record->specialComments = pendingHead_;
    }
  }
  // The chain now belongs to the record or file; keeping the pointers would link it a second time
  // at the next call.
  pendingHead_ = nullptr;
  pendingTail_ = nullptr;
  lastIndSet_ = nullptr;
}
