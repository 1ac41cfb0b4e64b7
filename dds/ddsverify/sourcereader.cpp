#include "dds/ddsverify/sourcereader.h"

#include <sys/stat.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/toolbase.h"
#include "dds/ddsverify/ddsmessages.h"
#include "dds/ddsverify/diagnostics.h"
#include "dds/ddsverify/plaintext.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/codepage/codepage.h"
#include "dds/ddsverify/formglobals.h"

src_rec_info globalSourceRec;
char* globalLineNumber = nullptr;
char globalSourceLine[104];
src_rec_info globalPeekRec;
char* globalPeekNumber = nullptr;
char globalPeekLine[104];

const char ddsSourceInfo::webMultiLineMarker = '+';

namespace {

constexpr const char* kEditorLibrary = "ddsparser";
constexpr unsigned short kSampleBufferSize = 500;
// Longest line number text that the current-line record takes.
constexpr std::size_t kMaxNumberText = 8;

// A character of a UTF-8 source that the workstation code page lacks (once a run).
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

constexpr uint8_t kModeReadingOptions = 3;

// Lines of a local source are cut from blocks read straight from the file's
// stream buffer: taking each line through the stream costs more than the
// line's bytes. Each open source has its blocks here while it is open.
constexpr std::size_t kBlockSize = 64 * 1024;
struct LineBlocks {
  const std::istream* stream = nullptr;
  // The block's room stays from one source to the next and is never
  // cleared: only the `size` bytes the file gave are read.
  std::unique_ptr<char[]> room;
  std::size_t size = 0;
  std::size_t pos = 0;
  bool drained = false;  // the file gave nothing more

  // Ready for the stream `owner` (or free with null), its room kept.
  void reset(const std::istream* owner) {
    stream = owner;
    size = pos = 0;
    drained = false;
  }
};
thread_local LineBlocks gLineBlocks[4];

LineBlocks* lineBlocksOf(const std::istream* stream) {
  for (LineBlocks& b : gLineBlocks)
    if (b.stream == stream) return &b;
  return nullptr;
}

// The next block of the file into the room of `b`, from its start; at the
// file's end the block is empty and drained.
void refill(LineBlocks& b, std::istream& stream) {
  if (!b.room) b.room.reset(new char[kBlockSize]);
  const std::streamsize got = stream.rdbuf()->sgetn(b.room.get(), static_cast<std::streamsize>(kBlockSize));
  b.size = got > 0 ? static_cast<std::size_t>(got) : 0;
  b.pos = 0;
  if (b.size == 0) b.drained = true;
}

// Whether the block (just filled) shows that the file has a non-empty line
// without the prefix of a host source member: its first such line stands
// whole in the block and lacks it. Then the file is not prefixed (every line
// would need it) without a second read of it; false where the block does not
// tell.
bool firstLineUnprefixed(const LineBlocks& b) {
  const char* p = b.room.get();
  for (std::size_t pos = b.pos; pos < b.size;) {
    const void* newline = std::memchr(p + pos, '\n', b.size - pos);
    if (!newline) return false;
    const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(newline) - (p + pos));
    const std::size_t length = n > 0 && p[pos + n - 1] == '\r' ? n - 1 : n;
    if (length > 0) return !hasLocalSourcePrefix(p + pos, length);
    pos += n + 1;
  }
  return false;
}

// The next line, without its newline, as std::getline takes it: a last line
// without a newline counts; at the end the stream's end and failure are set.
// A line that stands whole in the block is handed out as a view into it
// (valid until the next read); one that spans blocks is put together in
// `buffer`.
bool nextLine(LineBlocks& b, std::istream& stream, std::string& buffer, std::string_view& text) {
  bool any = false;
  bool joined = false;
  for (;;) {
    if (b.pos == b.size) {
      if (b.drained) break;
      refill(b, stream);
      if (b.drained) break;
    }
    const char* start = b.room.get() + b.pos;
    const std::size_t left = b.size - b.pos;
    if (const void* newline = std::memchr(start, '\n', left)) {
      const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(newline) - start);
      b.pos += n + 1;
      if (!joined) {
        text = std::string_view(start, n);
        return true;
      }
      buffer.append(start, n);
      text = buffer;
      return true;
    }
    if (!joined) buffer.clear();
    joined = true;
    buffer.append(start, left);
    b.pos = b.size;
    any = true;
  }
  text = any ? std::string_view(buffer) : std::string_view();
  stream.setstate(any ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
  return any;
}

// Bytes of the read block that a plain line with its CR and newline takes at
// most, in whole sixteens.
constexpr std::size_t kPlainReach = (ddsSourceInfo::kMaxLineLength + 2 + 15) / 16 * 16;

// The next line of the block, when it is plain (ASCII without a shift-out,
// as ddstext::sameInUtf8 tests), holds no zero byte (so that its length is
// known as it is kept), and is at most kMaxLineLength characters once a
// CR before its newline is dropped, and its newline stands within the
// block's next kPlainReach bytes of file data: found, tested and copied to
// `to` in one pass, sixteen bytes at a time, instead of a search for the
// newline, a test and a copy. `to` takes kPlainReach bytes; those past the
// line mean nothing. Gives the line's length, the block moved past its
// newline; -1, the block as it was, for any other line (a line near the
// block's end included), which the reader then reads the common way.
int takePlainLine(LineBlocks& b, char* to, char shiftOut) {
#if defined(__SSE2__)
  // Only bytes the file gave are looked at (a block without room has none).
  if (b.size - b.pos < kPlainReach) return -1;
  const char* from = b.room.get() + b.pos;
  const __m128i newline = _mm_set1_epi8('\n');
  const __m128i shift = _mm_set1_epi8(shiftOut);
  const __m128i zero = _mm_setzero_si128();
  for (std::size_t i = 0; i < kPlainReach; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), v);
    const auto ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, newline)));
    const auto bad = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(v, _mm_cmpeq_epi8(v, shift)), _mm_cmpeq_epi8(v, zero))));
    if (!ends) {
      if (bad) return -1;
      continue;
    }
    const int at = std::countr_zero(ends);
    if (bad & ((1u << at) - 1)) return -1;  // a byte before the newline
    const std::size_t end = i + static_cast<std::size_t>(at);
    const std::size_t length = end > 0 && from[end - 1] == '\r' ? end - 1 : end;
    if (length > ddsSourceInfo::kMaxLineLength) return -1;
    b.pos += end + 1;
    return static_cast<int>(length);
  }
#else
  (void)b, (void)to, (void)shiftOut;
#endif
  return -1;
}

// Only white space. A plain loop, inline: every line read passes here, and
// most end the test at column 6.
[[gnu::always_inline]] inline bool isBlankText(std::string_view text) {
  // Statements carry the form type in column 6: most lines end here.
  if (text.size() > 5 && text[5] != ' ' && text[5] != '\t' && text[5] != '\r' && text[5] != '\n' &&
      text[5] != '\f' && text[5] != '\v')
    return false;
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\v') return false;
  }
  return true;
}

char columnOf(const IString& text, unsigned column) {
  return column <= text.length() ? text[column] : ' ';
}

}  // namespace

// ---------------------------------------------------------------------------
// ddsSourceLine

ddsSourceLine::ddsSourceLine(IString number, IString text)
    : number(std::move(number)), text(std::move(text)) {}

int ddsSourceLine::isComment() const { return columnOf(text, 7) == '*'; }

int ddsSourceLine::isRecordSpec() const { return columnOf(text, 17) == 'R'; }

IString ddsSourceLine::getCommentText() const { return text.subString(8, 73, ' '); }

int ddsSourceLine::isSpecialComment() const {
  return columnOf(text, 8) == '%' && columnOf(text, 9) == '%' && columnOf(text, 10) != '%';
}

int ddsSourceLine::isBlank() const { return isBlankText(text.str()) ? 1 : 0; }

// ---------------------------------------------------------------------------
// ddsSourceInfo

ddsSourceInfo::ddsSourceInfo(const ddsFileInfo& info, ND_File* file, QuilletCONTEXT* context,
                             int stripPrefix)
    : stripPrefix_(stripPrefix), file_(file), info_(info), context_(context) {
  lines_.reserve(100);
  globalSourceRec.text = globalSourceLine;
  globalLineNumber = globalSourceRec.lineNumber;
  globalPeekRec.text = globalPeekLine;
  globalPeekNumber = globalPeekRec.lineNumber;
  dbcsLevel_ = QryDBCSVer();

  switch (info_.runMode) {
    case kModeWorkspace:
      sample_.buffer = static_cast<char*>(ND_Crt(file_, kSampleBufferSize));
      sample_.size = sample_.buffer ? kSampleBufferSize : 0;
      openPCFile();
      break;
    case kModeCommandLine:
    case kModeReadingOptions:
      openPCFile();
      break;
    case kModeEditor:
      if (!context_) {
        openFailure_ = "no editor document was given";
        break;
      }
      try {
        editorLibrary_ = std::make_unique<DynamicLinkLibrary>(kEditorLibrary, 0, nullptr, IString(),
                                                              0, kErrorLogFile);
        void (*entry)() = nullptr;
        editorLibrary_->LoadProc("getQuilletSourceLine", entry, 0, nullptr, IString(), 0,
                                 kErrorLogFile);
        getQuilletSourceLine_ = reinterpret_cast<char* (*)(QuilletCONTEXT*, void**, int)>(entry);
        editorLibrary_->LoadProc("checkUserInterrupt", entry, 0, nullptr, IString(), 0,
                                 kErrorLogFile);
        checkUserInterrupt_ = reinterpret_cast<int (*)(QuilletCONTEXT*)>(entry);
        getQuilletSourceLine_(context_, &editorPosition_, 1);
        active_ = 1;
      } catch (...) {
        // The editor's library cannot serve the run: the reader stays
        // inactive and delivers no lines.
        openFailure_ = "the editor's document cannot be read";
      }
      break;
    default:
      openFailure_ = "the run mode reads no source";
      break;
  }
}

ddsSourceInfo::~ddsSourceInfo() {
  switch (info_.runMode) {
    case kModeWorkspace:
      closePCFile();
      if (sample_.buffer) ND_Dlt(file_, sample_.buffer);
      sample_.buffer = nullptr;
      break;
    case kModeCommandLine:
    case kModeReadingOptions:
      closePCFile();
      break;
    case kModeEditor:
      editorLibrary_.reset();
      active_ = 0;
      break;
    default:
      break;
  }
}

std::string localSourcePath(const std::string& spec) {
  if (spec.empty() || spec[0] != '<') return spec;
  char host[FG_HOST_LEN] = {};
  char part[FG_PART_LEN] = {};
  char name[FG_NAME_LEN] = {};
  System_ kind = SYSTEM_NONE;
  ParseFileSpec(spec.c_str(), host, part, name, &kind);
  // The path whole, not cut to the file-name buffer.
  if (kind == SYSTEM_LOCAL || kind == SYSTEM_HOST_ALT) return spec.substr(spec.find('>') + 1);
  return spec;
}

void ddsSourceInfo::openPCFile() {
  if (active_) return;
  const std::string name = localSourcePath(info_.sourceName.str());
  // A directory "opens" as a stream that reads nothing, and would pass for
  // an empty source.
  struct stat st {};
  if (name.empty() || ::stat(name.c_str(), &st) != 0) {
    openFailure_ = name.empty() ? "no name was given" : std::strerror(errno);
    return;
  }
  status_ = st;
  statusTaken_ = true;
  if (S_ISDIR(st.st_mode)) {
    openFailure_ = "it is a directory";
    return;
  }
  auto stream = std::make_unique<std::ifstream>(name, std::ios::in | std::ios::binary);
  if (stream->good()) {
    stream_ = std::move(stream);
    // A slot left by a stream that was never closed here is stale.
    if (LineBlocks* stale = lineBlocksOf(stream_.get())) stale->reset(nullptr);
    if (LineBlocks* free = lineBlocksOf(nullptr)) {
      free->reset(stream_.get());
      blocks_ = free;
      refill(*free, *stream_);
    }
    // Most files show in their first block that they are not prefixed; any
    // other is read through once for it.
    stripPrefix_ = blocks_ && firstLineUnprefixed(*static_cast<LineBlocks*>(blocks_))
                       ? 0
                       : isLocalSourceFilePrefixed(name.c_str());
    active_ = 1;
    openFailure_ = IString();
  } else {
    openFailure_ = std::strerror(errno);
    stripPrefix_ = isLocalSourceFilePrefixed(name.c_str());
  }
}

void ddsSourceInfo::closePCFile() {
  if (!active_ || !stream_) return;
  if (LineBlocks* blocks = lineBlocksOf(stream_.get())) blocks->reset(nullptr);
  blocks_ = nullptr;
  stream_->close();
  stream_.reset();
  active_ = 0;
}

src_rec_info* ddsSourceInfo::endOfSource() {
  atEnd_ = 1;
  return nullptr;
}

bool ddsSourceInfo::readPhysicalLine(std::string& buffer, std::string_view& text) {
  if (info_.runMode == kModeEditor) {
    char* line = getQuilletSourceLine_ ? getQuilletSourceLine_(context_, &editorPosition_, 0) : nullptr;
    if (!line) {
      atEnd_ = 1;
      endOfData_ = 1;
      active_ = 0;
      return false;
    }
    buffer = line;
    text = buffer;
    return true;
  }
  {
    auto* blocks = static_cast<LineBlocks*>(blocks_);
    bool read = false;
    if (stream_ && blocks) {
      read = nextLine(*blocks, *stream_, buffer, text);
    } else if (stream_ && std::getline(*stream_, buffer)) {
      read = true;
      text = buffer;
    }
    if (!read) {
      atEnd_ = 1;
      if (stream_ && stream_->eof()) endOfData_ = 1;
      closePCFile();
      return false;
    }
    // The rest of an overlong line is dropped; lines may end in CR LF.
    if (text.size() > kReadBufferSize - 1) text = text.substr(0, kReadBufferSize - 1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  }
  return true;
}

// Local files are UTF-8 on this platform, as a rule: a byte-order mark before
// the first line is dropped, and each line is read into the workstation code
// page one byte per character, so that DDS columns count characters. Double-
// byte text goes between shift characters when double-byte support is on. A
// character that has no form there is read as "?" and reported once a run,
// where it stands; a line that is not UTF-8 is taken as workstation text.
void ddsSourceInfo::toWorkstation(std::string& buffer, std::string_view& text) {
  if (linesRead_ == 0 && text.substr(0, 3) == kByteOrderMark) text.remove_prefix(3);
  // Plain ASCII (most lines) reads as it stands: no copy.
  if (ddstext::sameInUtf8(text, DDS_SHIFT_OUT)) return;
  codepage::WorkstationLine line =
      codepage::utf8ToWorkstation(text, dbcsLevel_ != 0, DDS_SHIFT_OUT, DDS_SHIFT_IN);
  if (line.badCount > 0 && !notConvertedReported_ && ddsDiags) {
    notConvertedReported_ = true;
    ddsDiags->addErrorMessage(ddsmsg::kMsgNotConverted, static_cast<unsigned>(line.badColumn - 1), 1,
                              IString(linesRead_ + 1), IString(line.badColumn));
  }
  buffer = std::move(line.text);
  text = buffer;
}

void ddsSourceInfo::takeChunk() {
  constexpr std::size_t kChunkSize = 256 * 1024;
  chunks_.push_back(std::unique_ptr<char[]>(new char[kChunkSize]));  // filled as lines come
  chunkFree_ = chunks_.back().get();
  chunkLeft_ = kChunkSize;
}

inline void ddsSourceInfo::keepCopiedPlainLine(std::size_t size) {
  char* kept = chunkFree_;
#if defined(__SSE2__)
  // Sixteen blanks a store: the chunk has room for kMinLineLength + 15
  // bytes (both callers take a chunk with at least kMaxLineLength), and the
  // bytes past the padding are the next line's room.
  static_assert(kMinLineLength + 15 <= kMaxLineLength, "the last store stays in the line's room");
  const __m128i blanks = _mm_set1_epi8(' ');
  for (std::size_t i = size; i < kMinLineLength; i += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(kept + i), blanks);
#else
  if (size < kMinLineLength) std::memset(kept + size, ' ', kMinLineLength - size);
#endif
  const std::size_t length = size > kMinLineLength ? size : kMinLineLength;
  chunkFree_ += length;
  chunkLeft_ -= length;
  lines_.push_back({kept, static_cast<unsigned>(length), true});
}

bool ddsSourceInfo::keepPlainLine(std::string_view text) {
  if (linesRead_ == 0 || stripPrefix_ == 1 || text.size() > kMaxLineLength) return false;
  if (chunkLeft_ < kMaxLineLength) takeChunk();
  if (!ddstext::copySameInUtf8(chunkFree_, text, DDS_SHIFT_OUT)) return false;
  keepCopiedPlainLine(text.size());
  return true;
}

bool ddsSourceInfo::keepPlainLineOfBlock() {
  // As readPhysicalLine and keepPlainLine take a line: from the block of an
  // open local file (only such a file has one), not the first line (a
  // byte-order mark), no prefix.
  auto* blocks = static_cast<LineBlocks*>(blocks_);
  if (!blocks || linesRead_ == 0 || stripPrefix_ == 1) return false;
  if (chunkLeft_ < kPlainReach) takeChunk();
  const int length = takePlainLine(*blocks, chunkFree_, DDS_SHIFT_OUT);
  if (length < 0) return false;
  keepCopiedPlainLine(static_cast<std::size_t>(length));
  // No zero byte, at most kMaxLineLength: the text as a record holds it.
  lines_.back().measured = static_cast<int16_t>(lines_.back().length);
  return true;
}

void ddsSourceInfo::keepLine(std::string_view text) {
  if (stripPrefix_ == 1) text = text.size() > kPrefixLength ? text.substr(kPrefixLength) : std::string_view();
  if (text.size() > kMaxLineLength) text = text.substr(0, kMaxLineLength);
  const std::size_t length = text.size() > kMinLineLength ? text.size() : kMinLineLength;
  if (chunkLeft_ < length) takeChunk();
  char* kept = chunkFree_;
  if (!text.empty()) std::memcpy(kept, text.data(), text.size());
  if (text.size() < length) std::memset(kept + text.size(), ' ', length - text.size());
  chunkFree_ += length;
  chunkLeft_ -= length;
  lines_.push_back({kept, static_cast<unsigned>(length)});
}

ddsSourceInfo::KeptLine* ddsSourceInfo::nextKeptLine() {
  if (!active_ && !requeued_) {
    endOfSource();
    return nullptr;
  }
  if (requeued_) {
    requeued_ = 0;
    if (lines_.empty()) {
      endOfSource();
      return nullptr;
    }
    cursor_ = static_cast<long>(lines_.size()) - 1;
    return &lines_.back();
  }
  atEnd_ = 0;
  endOfData_ = 0;
  // Most lines of a local file are found, tested and kept in one pass over
  // the read block. Any other line that has to be put together or converted
  // is built in one buffer that keeps its room.
  if (!keepPlainLineOfBlock()) {
    std::string_view text;
    if (!readPhysicalLine(lineBuffer_, text)) return nullptr;
    // A plain line is tested and kept in one pass; any other is converted
    // first. The editor's document holds the file's text as it was read, so
    // its lines are converted alike and give the columns a run on the file
    // gives.
    if (!keepPlainLine(text)) {
      toWorkstation(lineBuffer_, text);
      keepLine(text);
    }
  }
  ++linesRead_;
  cursor_ = static_cast<long>(lines_.size()) - 1;
  return &lines_.back();
}

src_rec_info* ddsSourceInfo::readSourceLine(int peek) {
  const KeptLine* line = nextKeptLine();
  if (!line) return nullptr;
  src_rec_info* record = setSrcRecInfo(*line, static_cast<unsigned>(lines_.size()), peek);
  // A line measured when it was kept or looked at ahead: the current record
  // holds the same bytes up to the same terminator, so its length is known.
  if (!peek && line->measured >= 0) {
    scanRun.LineLengthText = globalSourceLine;
    scanRun.LineLengthValue = line->measured;
  }
  return record;
}

bool ddsSourceInfo::peekNextLine(std::string_view& text) {
  KeptLine* line = nextKeptLine();
  if (!line) return false;
  requeued_ = 1;
  if (line->measured < 0) {
    const std::size_t size = line->length < kMaxLineLength ? line->length : kMaxLineLength;
    line->measured = static_cast<int16_t>(strnlen(line->text, size));
  }
  text = std::string_view(line->text, static_cast<std::size_t>(line->measured));
  return true;
}

void ddsSourceInfo::requeueSourceLine() { requeued_ = 1; }

src_rec_info* ddsSourceInfo::setSrcRecInfo(const ddsSourceLine& line, int peek) {
  const std::string& text = line.text.str();
  const std::string& number = line.number.str();
  // The reader numbers its lines itself: the number is plain digits.
  unsigned int lineNumber = 0;
  for (std::size_t i = 0; i < number.size() && i < kMaxNumberText && number[i] >= '0' && number[i] <= '9'; ++i)
    lineNumber = lineNumber * 10 + static_cast<unsigned int>(number[i] - '0');
  return setSrcRecInfo(KeptLine{text.data(), static_cast<unsigned>(text.size())}, lineNumber, peek);
}

src_rec_info* ddsSourceInfo::setSrcRecInfo(const KeptLine& line, unsigned number, int peek) {
  const std::size_t n = line.length < kMaxLineLength ? line.length : kMaxLineLength;
  // The buffers are reused: lengths cached for the old text are stale. A
  // look ahead leaves the current line as it is.
  if (!peek || scanRun.TmpSrcRec == globalPeekLine) scanRun.LineLengthText = nullptr;
  if (peek) {
    ddstext::copyBytes(globalPeekLine, line.text, n);
    globalPeekLine[n] = '\0';
    std::memset(globalPeekRec.lineNumber, ' ', kMaxNumberText);
    globalPeekRec.lineNumber[kMaxNumberText] = '\0';
    globalPeekRec.text = globalPeekLine;
    return &globalPeekRec;
  }
  ddstext::copyBytes(globalSourceLine, line.text, n);
  globalSourceLine[n] = '\0';
  // The number's digits, at most eight; lines come one after another, so
  // the text of the last number is counted on where it can be.
  if (number != numberOf_) {
    if (number == numberOf_ + 1 && numberText_[0] != '\0') {
      // Counted on in a register and stored whole: a byte store read back
      // at once by the word copy below would make the processor wait.
      static_assert(std::endian::native == std::endian::little, "digit i is byte i of the word");
      std::uint64_t digits;
      std::memcpy(&digits, numberText_, sizeof digits);
      int i = numberLength_ - 1;
      while (i >= 0 && static_cast<char>(digits >> (8 * i)) == '9') {
        digits = (digits & ~(0xFFull << (8 * i))) | (std::uint64_t{'0'} << (8 * i));
        --i;
      }
      if (i >= 0) digits += 1ull << (8 * i);
      std::memcpy(numberText_, &digits, sizeof digits);
      if (i < 0) numberText_[0] = '\0';  // one digit more: written afresh below
    }
    if (number != numberOf_ + 1 || numberText_[0] == '\0') {
      char digits[16];
      int d = 0;
      unsigned rest = number;
      do digits[d++] = static_cast<char>('0' + rest % 10);
      while ((rest /= 10) != 0 && d < static_cast<int>(kMaxNumberText));
      for (int i = 0; i < d; ++i) numberText_[i] = digits[d - 1 - i];
      numberText_[d] = '\0';
      numberLength_ = d;
    }
    numberOf_ = number;
  }
  std::memcpy(globalSourceRec.lineNumber, numberText_, sizeof numberText_);
  globalSourceRec.text = globalSourceLine;
  currentLineNumber_ = number;
  return &globalSourceRec;
}

src_rec_info* ddsSourceInfo::getSourceLine(ND_Comment*** commentTail) {
  for (src_rec_info* record = readSourceLine(0); record; record = readSourceLine(0)) {
    const LineView line = viewOf(cursor_);
    // Kept lines hold at least kMinLineLength characters. A line whose
    // columns 7 to 80 are blank is a comment, whatever columns 1 to 6 hold
    // (a sequence number, the form type alone).
    if (isBlankText(line.text) || isBlankText(line.text.substr(6))) continue;
    if (line.text[6] == '*') {  // column 7
      if (info_.runMode == kModeWorkspace) {
        // The readers may read further lines.
        const ddsSourceLine copy(IString(line.number), IString(std::string(line.text)));
        handleComments(copy, commentTail);
      }
      continue;
    }
    if (info_.runMode == kModeWorkspace && line.text[16] == 'R') {  // column 17
      ResetSpecialComments();
      // The reset may not touch the current record, but keep it exact.
      setSrcRecInfo(lines_[static_cast<std::size_t>(cursor_)], line.number, 0);
    }
    return &globalSourceRec;
  }
  return nullptr;
}

int ddsSourceInfo::setCursorPosition(cursorPositionType position) {
  const long size = static_cast<long>(lines_.size());
  switch (position) {
    case first: cursor_ = size > 0 ? 0 : -1; break;
    case last: cursor_ = size - 1; break;
    case previous: if (isCursorValid()) --cursor_; break;
    case current: break;
    case next: if (isCursorValid()) ++cursor_; break;
  }
  return isCursorValid();
}

int ddsSourceInfo::isCursorValid() const {
  return cursor_ >= 0 && cursor_ < static_cast<long>(lines_.size()) ? 1 : 0;
}

const ddsSourceLine* ddsSourceInfo::sourceFromList(cursorPositionType position) {
  if (!setCursorPosition(position)) return nullptr;
  const LineView line = viewOf(cursor_);
  scratch_ = ddsSourceLine(IString(line.number), IString(std::string(line.text)));
  return &scratch_;
}

bool ddsSourceInfo::lineFromListAt(cursorPositionType position, LineView& line) {
  if (!setCursorPosition(position)) return false;
  line = viewOf(cursor_);
  return true;
}

int ddsSourceInfo::getSourceFromList(cursorPositionType position, ddsSourceLine& line) {
  const ddsSourceLine* found = sourceFromList(position);
  if (!found) return 0;
  line = *found;
  return 1;
}

unsigned long ddsSourceInfo::getNumElements() const { return lines_.size(); }

int ddsSourceInfo::checkQuilletInterrupt() {
  return checkUserInterrupt_ ? checkUserInterrupt_(context_) : 0;
}

int ddsSourceInfo::isPRTF() const { return info_.fileType == 1 || info_.fileType == 6; }

void ddsSourceInfo::setSourceDroppedOn() {
  if (file_) file_->fileFlagsA |= FFA_SOURCE_DROPPED;
}
