// The source reader of a compile run (ddsSource): hands the scanners one
// statement line at a time from a local file or from the source editor's
// document, lets them look one line ahead and push it back, keeps every line
// read for the diagnostics and the listing, and in a design-workspace run
// turns comment lines into the designer's design data (special comments).
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dds/ddsverify/ddsverify.h"
#include "dds/ddsverify/scanstate.h"
#include "forms/formworkspace/nodes.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

// Run modes of a compile (ddsFileInfo::runMode).
constexpr uint8_t kModeWorkspace = 0;
constexpr uint8_t kModeCommandLine = 1;
constexpr uint8_t kModeEditor = 2;

class DynamicLinkLibrary;

// The current line, the line read ahead, and their texts (src_rec_info:
// the line-number text, at most 8 digits, and the text, at most 102
// characters). A read overwrites the record it fills.
PLAT_TEST_EXPORT extern src_rec_info globalSourceRec;
extern char* globalLineNumber;
extern char globalSourceLine[104];
PLAT_TEST_EXPORT extern src_rec_info globalPeekRec;
extern char* globalPeekNumber;
extern char globalPeekLine[104];

// The local file that a source specification names: a plain path as it is;
// after "<LOCAL>", or after a host name ("<DEVHOST>src/cust.dds": a local
// copy of a host source whose references the host answers), the path that
// follows. A host member ("<DEVHOST>LIB/FILE(MBR)") has none: the
// specification comes back as it is.
std::string localSourcePath(const std::string& spec);

// One source line: its number and its text. DDS column c is text position c.
class PLAT_TEST_EXPORT ddsSourceLine {
public:
  ddsSourceLine() = default;
  ddsSourceLine(IString number, IString text);

  int isComment() const;        // column 7 is "*"
  int isRecordSpec() const;     // column 17 is "R"
  IString getCommentText() const;  // columns 8-80, padded to 73
  int isSpecialComment() const; // columns 8-9 "%%" and column 10 not "%"
  int isBlank() const;

  IString number;
  IString text;
};

class PLAT_TEST_EXPORT ddsSourceInfo {
public:
  enum cursorPositionType : uint8_t { first = 0, last = 1, previous = 2, current = 3, next = 4 };

  // Shortest and longest text of a kept line.
  static constexpr unsigned kMinLineLength = 80;
  static constexpr unsigned kMaxLineLength = 102;
  // Characters of one physical line that a read takes at most.
  static constexpr unsigned kReadBufferSize = 2500;
  // Room for a line number's text (eight digits and the terminator).
  static constexpr unsigned kMaxNumberTextSize = 9;
  // Length of the prefix that prefixed local source lines carry.
  static constexpr unsigned kPrefixLength = 12;
  // Marks a web-setting value continued on the next line.
  static const char webMultiLineMarker;

  ddsSourceInfo(const ddsFileInfo& info, ND_File* file, QuilletCONTEXT* context,
                int stripPrefix);
  ~ddsSourceInfo();
  ddsSourceInfo(const ddsSourceInfo&) = delete;
  ddsSourceInfo& operator=(const ddsSourceInfo&) = delete;

  // The next physical line into the current record (peek 0) or the peek
  // record (peek 1); null at the end.
  src_rec_info* readSourceLine(int peek);
  // The next statement line (blank and comment lines skipped); null at the end.
  src_rec_info* getSourceLine(ND_Comment*** commentTail);
  void requeueSourceLine();
  // The text of the next physical line as the peek record would hold it (at
  // most kMaxLineLength bytes, up to a zero byte in it), the line given back
  // at once as readSourceLine(1) and requeueSourceLine would leave it,
  // without copying it; valid until the reader reads a further line. False
  // at the end. The line's current record then starts with its length known.
  bool peekNextLine(std::string_view& text);
  src_rec_info* setSrcRecInfo(const ddsSourceLine& line, int peek);
  int getSourceFromList(cursorPositionType position, ddsSourceLine& line);
  // As getSourceFromList: the line at the moved cursor, or null. Valid
  // until the next call or until the reader reads a further line.
  const ddsSourceLine* sourceFromList(cursorPositionType position);
  // A kept line without copying: its text and its number.
  struct LineView {
    std::string_view text;
    unsigned number = 0;
    bool plain = false;  // ASCII without a shift-out: the same in UTF-8
  };
  // The line at the moved cursor into `line`; false where the cursor is
  // invalid. The text stays valid as long as the reader.
  bool lineFromList(cursorPositionType position, LineView& line) {
    // The step to the next line (the listing's walk) without a call.
    if (position == next) {
      const long size = static_cast<long>(lines_.size());
      if (cursor_ < 0 || cursor_ >= size) return false;
      if (++cursor_ == size) return false;
      line = viewOf(cursor_);
      return true;
    }
    return lineFromListAt(position, line);
  }
  int setCursorPosition(cursorPositionType position);
  int isCursorValid() const;
  unsigned long getNumElements() const;
  void openPCFile();
  void closePCFile();
  int checkQuilletInterrupt();
  int isPRTF() const;
  void setSourceDroppedOn();

  int isActive() const { return active_; }
  // Why the local source file could not be opened (empty when it was).
  const IString& openFailure() const { return openFailure_; }
  // The local source file as it was looked at when it was opened; null
  // where it was not (the editor's document, a name that is not there).
  const struct stat* fileStatus() const { return statusTaken_ ? &status_ : nullptr; }
  int isAtEnd() const { return atEnd_; }
  int isEndOfData() const { return endOfData_; }
  int stripsPrefix() const { return stripPrefix_; }
  unsigned int currentLineNumber() const { return currentLineNumber_; }
  int linesRead() const { return linesRead_; }
  const ddsFileInfo& fileInfo() const { return info_; }
  ddsFileInfo& fileInfo() { return info_; }
  ND_File* file() const { return file_; }
  int dbcsLevel() const { return dbcsLevel_; }

  // Designer special comments.
  int handleComments(const ddsSourceLine& line, ND_Comment*** commentTail);
  uint8_t getCommentType(const IString& tag);
  void ReadTScom(char* text);
  void ReadINcom(char* text);
  void ReadGPcom(char* text);
  void ReadFDcom(char* text);
  void ReadFIcom(char* text);
  void ReadPRcom(char* text);
  void ReadRIcom(char* text);
  void ReadHPcom(char* text);
  void ReadCPcom(char* text);
  void ReadCScom(char* text);
  void ReadWPcom(char* text);
  void ReadWBcom(char* text);
  void ReadOther(char* text);
  void ReadOldNKA(char* text);
  void ReadUnSuppGMO(char* text);
  void DropCmt(char* text);
  char* ReadStringCom(char* text, int offset);
  void ReadWB(char* text, anynode* owner);
  ND_Record* LastRec();
  void ResetSpecialComments();

  // Printer sample text.
  void ReadSNcom(char* text);
  void ReadSDcom(char* text);
  void ReadSScom(char* text);
  void ReadSampleString(char* text, unsigned short start, unsigned short length, int);
  void CreateSampleNode(int newSet);
  short LinkSampleNodes(ND_Record* record);
  short LinkSNSampleNodes(ND_Record* record);
  short LinkSDSampleNodes(ND_Record* record);
  ND_Field* NextSampleField(ND_Field* field);
  int RPGtoDDUnumber(char* text);
  void AdjustSampleText();
  // The sample part of ResetSpecialComments (printer files with a record):
  // the samples gathered since the last record statement go to that record.
  void resetSampleGathering();

  // Gathering state of the printer sample text, for one run.
  struct SampleGathering {
    char* buffer = nullptr;      // block of the file's node memory
    unsigned short size = 0;     // bytes of the buffer
    unsigned short used = 0;
    char name[11] = {};          // field name of the last "SN" line
    int nameFormSeen = 0;
    int newSet = 1;
    int continuingSN = 0;
    int continuingSD = 0;
    ND_Fldtext* head = nullptr;  // samples gathered since the last record statement
    ND_Fldtext* tail = nullptr;
  };
  SampleGathering& sampleState() { return sample_; }

  // The product identifier of the older screen design tool, in columns 55-62
  // of its comment lines.
  static constexpr const char* kOldDesignToolId = "SDTOOL01";

private:
  // A kept line: its text (padded to kMinLineLength) in one of chunks_.
  struct KeptLine {
    const char* text;
    unsigned length;
    bool plain = false;  // ASCII without a shift-out: the same in UTF-8
    // The length of the text as a record holds it (at most kMaxLineLength,
    // up to a zero byte), once known; -1 before.
    int16_t measured = -1;
  };
  src_rec_info* endOfSource();
  // The next line kept (or the one given back): what readSourceLine sets
  // into a record; null at the end.
  KeptLine* nextKeptLine();
  // The next physical line as read: a view into the read block where the
  // line stands whole there, else into `buffer`.
  bool readPhysicalLine(std::string& buffer, std::string_view& text);
  // A line of a local file in the workstation code page (see the .cpp).
  void toWorkstation(std::string& buffer, std::string_view& text);
  // Keeps the text of the next line (its number is the count of lines).
  void keepLine(std::string_view text);
  // The same in one pass for a plain line (ASCII without a shift-out, not
  // the first line, no prefix, not over kMaxLineLength) read from a file;
  // false, keeping nothing, for any other line.
  bool keepPlainLine(std::string_view text);
  // The same, found in and copied from the read block of a local file in the
  // same pass (most lines); false, nothing read or kept, for any other line.
  bool keepPlainLineOfBlock();
  // Keeps the plain line of `size` bytes copied to the free room of the
  // chunk, padded to kMinLineLength.
  void keepCopiedPlainLine(std::size_t size);
  // A fresh chunk for the kept lines.
  void takeChunk();
  src_rec_info* setSrcRecInfo(const KeptLine& line, unsigned number, int peek);
  // lineFromList for every move but the step to the next line.
  bool lineFromListAt(cursorPositionType position, LineView& line);
  LineView viewOf(long index) const {
    const KeptLine& k = lines_[static_cast<std::size_t>(index)];
    return {std::string_view(k.text, k.length), static_cast<unsigned>(index) + 1, k.plain};
  }
  // Drops the head comments and pending special comments state.
  void clearGathering();
  ND_Comment* newCommentRecord(const char* text, unsigned length);
  // A value of one or more lines from column 16 that replaces the string in
  // `slot` (compile command, preserved string).
  void readPreservedString(char* text, char*& slot);
  anynode* fileAsNode() const { return reinterpret_cast<anynode*>(file_); }

  int active_ = 0;
  IString openFailure_;
  struct stat status_ {};
  bool statusTaken_ = false;
  bool notConvertedReported_ = false;
  int atEnd_ = 0;
  int endOfData_ = 0;
  int requeued_ = 0;
  int endMarkerSeen_ = 0;
  int stripPrefix_ = 0;
  int dbcsLevel_ = 0;
  ND_File* file_ = nullptr;
  std::unique_ptr<std::ifstream> stream_;
  ddsFileInfo info_;
  // Kept lines, numbered from 1 by their place; their texts are packed
  // into large chunks, one allocation for many lines.
  std::vector<KeptLine> lines_;
  std::vector<std::unique_ptr<char[]>> chunks_;
  char* chunkFree_ = nullptr;
  std::size_t chunkLeft_ = 0;
  ddsSourceLine scratch_;  // what sourceFromList hands out
  std::string lineBuffer_;  // a line put together or converted
  void* blocks_ = nullptr;  // the read blocks of the open local file
  // The text of the last line number set into the current record.
  unsigned numberOf_ = 0;
  char numberText_[kMaxNumberTextSize] = {};
  int numberLength_ = 0;  // of numberText_
  long cursor_ = -1;  // index into lines_; -1 or past the end: invalid
  unsigned int currentLineNumber_ = 0;
  int linesRead_ = 0;
  QuilletCONTEXT* context_ = nullptr;
  void* editorPosition_ = nullptr;
  std::unique_ptr<DynamicLinkLibrary> editorLibrary_;
  char* (*getQuilletSourceLine_)(QuilletCONTEXT*, void**, int) = nullptr;
  int (*checkUserInterrupt_)(QuilletCONTEXT*) = nullptr;
  ND_WebSetting* lastWebSetting_ = nullptr;

  // Special-comment reading state.
  int helpSeen_ = 0;
  ND_Comment* pendingHead_ = nullptr;
  ND_Comment* pendingTail_ = nullptr;
  ND_IndSet* lastIndSet_ = nullptr;
  ND_Record* lastRecord_ = nullptr;  // where LastRec() found the end

  SampleGathering sample_;
};
