// The expanded source section of the listing.
#include "dds/ddsverify/expandedsource.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/toolbase.h"
#include "dds/ddsverify/ddsmessages.h"
#include "dds/ddsverify/ddsverify.h"
#include "dds/ddsverify/diagnostics.h"
#include "dds/ddsverify/kwdqueries.h"
#include "dds/ddsverify/listing.h"
#include "dds/ddsverify/parvalidate.h"
#include "dds/ddsverify/plaintext.h"
#include "dds/ddsverify/scanstate.h"
#include "dds/ddsverify/sourcetext.h"

namespace {

constexpr size_t kLineWidth = 132;
// DDS column c stands in listing column c + 10 (index c + 9).
constexpr int kDdsOffset = 9;
constexpr int kKeywordStart = 45 + kDdsOffset;
constexpr int kKeywordLast = 79 + kDdsOffset;
constexpr int kContinuation = 80 + kDdsOffset;
constexpr int kExpandedStep = 4;
// Marks around a double-byte run in a literal.
constexpr char kShiftOut = 0x1E;
constexpr char kShiftIn = 0x1F;

int at(int ddsColumn) { return ddsColumn + kDdsOffset; }

// The numbers 1 to 999 right-aligned in three positions, blanks before.
constexpr auto kRightAligned3 = [] {
  std::array<std::array<char, 3>, 1000> table{};
  for (int v = 0; v < 1000; ++v) {
    table[v] = {' ', ' ', ' '};
    int rest = v, i = 2;
    do {
      table[v][i--] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest != 0 && i >= 0);
  }
  return table;
}();

// The numbers 1 to 999 right-aligned in five positions, blanks before:
// character i of the text is byte i of the word.
constexpr auto kRightAligned5 = [] {
  std::array<std::uint64_t, 1000> table{};
  for (size_t v = 0; v < table.size(); ++v) {
    std::uint64_t word = 0x2020;  // the two blanks that widen three positions to five
    for (int i = 0; i < 3; ++i)
      word |= static_cast<std::uint64_t>(static_cast<unsigned char>(kRightAligned3[v][i])) << (8 * (i + 2));
    table[v] = word;
  }
  return table;
}();

// Stores the first n (1 to 8) characters of a word (its lowest byte first)
// with at most two overlapping stores.
inline void storeShort(char* to, std::uint64_t text, int n) {
  static_assert(std::endian::native == std::endian::little, "character i is byte i of the word");
  if (n >= 4) {
    const auto head = static_cast<std::uint32_t>(text);
    const auto tail = static_cast<std::uint32_t>(text >> (8 * (n - 4)));
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n >= 2) {
    const auto head = static_cast<std::uint16_t>(text);
    const auto tail = static_cast<std::uint16_t>(text >> (8 * (n - 2)));
    std::memcpy(to, &head, 2);
    std::memcpy(to + n - 2, &tail, 2);
  } else {
    *to = static_cast<char>(text);
  }
}

bool skipped(const void* n) { return static_cast<const anynode*>(n)->nodeFlags & (ND_IN_ERROR | ND_DROPPED); }

class ExpandedWriter {
public:
  ExpandedWriter(ND_File* file, ddsListing* listing) : file_(file), listing_(listing), line_(kLineWidth, ' ') {}

  void write() {
    chooseSizes();
    listing_->setCurrentSection(ddsListing::expandedSection);
    listing_->newPage();
    file_->expLst = static_cast<uint16_t>(file_->expLst + kExpandedStep);
    listing_->writeLine(IString());
    file_->expLst = static_cast<uint16_t>(file_->expLst + 1);
    listing_->writeLine(ddsMessageText(ddsmsg::kMsgExpandedSectionTitle));
    listing_->writeLine(IString());
    if (!(file_->nodeFlags & ND_IN_ERROR)) {
      dspsizSeen_ = msglocSeen_ = false;
      keywords(file_->fileKeywords);
      flush();
      if (NodeFileKind(file_) == DDS_DSPF && !dspsizSeen_) {
        text(at(45), std::string("DSPSIZ(") + file_->dspSizes[primary_].name + ")");
        flush();
      }
      if (msglocSeen_) msglocLines();
      for (ND_Record* r = file_->firstRecord; r; r = r->next) record(r);
    }
    listing_->writeLine(IString());
    listing_->writeLine(ddsMessageText(ddsmsg::kMsgExpandedSectionEnd));
    listing_->setCurrentSection(ddsListing::noSection);
  }

private:
  // The text of a message without inserts, kept for the listing: the same
  // lines stand in every record.
  const IString& messageText(unsigned long id) {
    auto found = texts_.find(id);
    if (found == texts_.end()) found = texts_.emplace(id, ddsMessageText(id)).first;
    return found->second;
  }

  // ---- line buffer
  // Every write moves reach_ past what it wrote: blanking up to there
  // leaves the whole line blank.
  void clear() {
    std::memset(line_.data(), ' ', reach_);
    reach_ = 0;
    column_ = kKeywordStart;
    used_ = false;
    keywordText_ = false;
    plain_ = true;
  }
  // Text put on the line: a line of plain text only goes out without a test.
  void noteText(std::string_view s) {
    if (plain_ && !ddstext::sameInUtf8(s, DDS_SHIFT_OUT)) plain_ = false;
  }
  void noteText(char c) {
    if (static_cast<unsigned char>(c) >= 0x80 || c == DDS_SHIFT_OUT) plain_ = false;
  }
  void put(int index, std::string_view s) {
    noteText(s);
    if (index >= 0 && index < static_cast<int>(kLineWidth)) {
      const size_t n = std::min(s.size(), kLineWidth - static_cast<size_t>(index));
      ddstext::copyBytes(line_.data() + index, s.data(), n);
    }
    if (index >= 0) reach_ = std::max(reach_, std::min(static_cast<size_t>(index) + s.size(), kLineWidth));
    used_ = true;
  }
  void put(int index, char c) {
    noteText(c);
    if (index < static_cast<int>(kLineWidth)) {
      line_[static_cast<size_t>(index)] = c;
      reach_ = std::max(reach_, static_cast<size_t>(index) + 1);
    }
    used_ = true;
  }
  void text(int index, const std::string& s) {
    put(index, s);
    column_ = index + static_cast<int>(s.size());
  }
  // The value right-aligned in `width` positions; nothing for zero. Inline:
  // every caller gives the place and width as constants, so that a number
  // of 1 to 999 (lines, positions, lengths, most buffer offsets) is one or
  // two stores of its text from a table.
  [[gnu::always_inline]] void number(int index, int width, long value) {
    if (value == 0) return;
    if (value > 0 && value < 1000 && width >= 3 && width <= 5 && index >= 0 &&
        index + 5 <= static_cast<int>(kLineWidth)) {
      storeShort(line_.data() + index, kRightAligned5[static_cast<size_t>(value)] >> (8 * (5 - width)), width);
      reach_ = std::max(reach_, static_cast<size_t>(index + width));
      used_ = true;
      return;
    }
    otherNumber(index, width, value);
  }
  // number() for the values not in the table.
  [[gnu::noinline]] void otherNumber(int index, int width, long value) {
    if (value > 0 && value < 100000 && width <= 5 && index >= 0 && index + 5 <= static_cast<int>(kLineWidth)) {
      // Lengths, positions and buffer offsets: at most five digits, stored
      // in place (blanks first, then the digits from the right), so that
      // nothing is read back from a buffer just written.
      const unsigned rest = static_cast<unsigned>(value);
      const int digits = rest >= 10000 ? 5 : rest >= 1000 ? 4 : rest >= 100 ? 3 : rest >= 10 ? 2 : 1;
      const int total = std::max(width, digits);
      char* const start = line_.data() + index;
      if (total > digits) storeShort(start, 0x2020202020202020ull, total - digits);
      ddstext::decimalDigitsBefore(start + total, rest);
      reach_ = std::max(reach_, static_cast<size_t>(index + total));
      used_ = true;
      return;
    }
    anyNumber(index, width, value);
  }
  // number() for values of any size and places at the line's end.
  [[gnu::noinline]] void anyNumber(int index, int width, long value) {
    // Right-aligned from the end of a small buffer of blanks.
    char digits[24];
    std::memcpy(digits, "                        ", sizeof digits);
    char* const end = digits + sizeof digits;
    char* from = ddstext::decimalDigitsBefore(
        end, value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value));
    if (value < 0) *--from = '-';
    if (end - from < width) from = end - std::min(width, static_cast<int>(sizeof digits));
    const int total = static_cast<int>(end - from);
    if (index >= 0 && index + total <= static_cast<int>(kLineWidth)) {
      // Within the line: written at once.
      ddstext::copyBytes(line_.data() + index, from, static_cast<size_t>(total));
      reach_ = std::max(reach_, static_cast<size_t>(index + total));
      used_ = true;
      return;
    }
    for (const char* c = from; c < end; ++c) put(index++, *c);
  }
  // The value with zeros before it up to `width` characters.
  static std::string padded(long value, int width) {
    char digits[24];
    const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const int n = static_cast<int>(end - digits);
    std::string s;
    if (n < width) s.assign(static_cast<size_t>(width - n), '0');
    s.append(digits, static_cast<size_t>(n));
    return s;
  }
  void flush() {
    if (!used_) {
      clear();
      return;
    }
    if (field_ && !bufferWritten_) bufferColumns();
    // Nothing stands behind the furthest position written.
    const size_t end = static_cast<size_t>(ddstext::lastNonBlank(line_.data(), 0, static_cast<int>(reach_)) + 1);
    if (plain_)
      listing_->writePlainText(std::string_view(line_.data(), end));
    else
      listing_->writeText(std::string_view(line_.data(), end));
    clear();
  }
  // Text that does not fit before DDS column 80 continues at column 45.
  // In a double-byte file a double-byte run (0x1E ... 0x1F) is never split
  // inside a character: the line ends the run with 0x1F before the "-" and
  // the next line opens it again with 0x1E.
  void append(std::string_view s) {
    const bool dbcs = file_->dbcs[0] != 0;
    if (!dbcs) {
      // Single-byte text goes on in pieces as long as the keyword area holds.
      for (size_t i = 0; i < s.size();) {
        if (column_ > kKeywordLast) continueLine();
        const size_t take = std::min(s.size() - i, static_cast<size_t>(kKeywordLast + 1 - column_));
        // Each piece is tested on the line it goes to.
        noteText(std::string_view(s.data() + i, take));
        ddstext::copyBytes(line_.data() + column_, s.data() + i, take);
        reach_ = std::max(reach_, static_cast<size_t>(column_) + take);
        used_ = true;
        column_ += static_cast<int>(take);
        i += take;
      }
      keywordText_ = true;
      return;
    }
    bool inRun = false;
    for (size_t i = 0; i < s.size(); ++i) {
      const char c = s[i];
      if (dbcs && c == kShiftOut) {
        // The opening mark, one character and the closing mark need 4 positions.
        if (kKeywordLast + 1 - column_ < 4) continueLine();
        put(column_++, c);
        inRun = true;
        continue;
      }
      if (dbcs && inRun && c != kShiftIn) {
        const std::string_view pair = s.substr(i, 2);
        if (column_ + static_cast<int>(pair.size()) > kKeywordLast) {
          put(column_, kShiftIn);
          continueLine();
          put(column_++, kShiftOut);
        }
        put(column_, pair);
        column_ += static_cast<int>(pair.size());
        ++i;
        continue;
      }
      if (c == kShiftIn) inRun = false;
      if (column_ > kKeywordLast) continueLine();
      put(column_++, c);
    }
    keywordText_ = true;
  }
  void continueLine() {
    put(kContinuation, "-");
    flush();
    column_ = kKeywordStart;
  }

  // ---- frame
  void chooseSizes() {
    const ND_DspSizEntry* s = file_->dspSizes;
    if (!s[0].defined && !s[1].defined) primary_ = 0;
    else primary_ = s[0].defined == 1 ? 0 : 1;
    secondary_ = 1 - primary_;
  }
  bool listedInDspsiz(int size) const { return file_->dspSizes[size].defined != 0; }

  void msglocLines() {
    for (int size : {primary_, secondary_}) {
      uint16_t value = file_->msgloc[size];
      const bool wanted = value != 0 || (size == primary_ && dspsizSeen_) || (size == secondary_ && listedInDspsiz(size));
      if (!wanted) continue;
      if (!value) {
        // A size without a value shows (and keeps) the line below its last one.
        value = static_cast<uint16_t>(file_->dspSizes[size].rows + 1);
        file_->msgloc[size] = value;
      }
      text(at(9), file_->dspSizes[size].name);
      text(at(45), "MSGLOC(" + padded(value, 2) + ")");
      flush();
    }
  }

  // ---- records
  void record(ND_Record* r) {
    if (skipped(r)) return;
    if ((r->recType == REC_SFL || r->recType == REC_SFLMSG) && r->next && r->next->recType == REC_SFLCTL &&
        (r->next->nodeFlags & ND_IN_ERROR))
      return;
    if (r->recType == REC_SFLCTL && r->prev && (r->prev->recType == REC_SFL || r->prev->recType == REC_SFLMSG) &&
        (r->prev->nodeFlags & ND_IN_ERROR))
      return;
    record_ = r;
    const bool indara = file_->fileFlagsA & FFA_INDARA;
    outPos_ = indara ? 0 : r->outIndCount;
    inPos_ = indara ? 0 : r->inIndCount;
    lastOut_ = lastIn_ = 1;
    if (r->recType != REC_USRDFN) {
      if (r->outIndCount) {
        text(at(7), messageText(indara ? ddsmsg::kMsgIndicatorArea : ddsmsg::kMsgOutputIndicators).str());
        flush();
        indicatorList(r->outInds, r->outIndCount, !indara);
      }
      if (r->inIndCount) {
        text(at(7), messageText(indara ? ddsmsg::kMsgIndicatorArea : ddsmsg::kMsgInputIndicators).str());
        flush();
        indicatorList(r->inInds, r->inIndCount, !indara);
      }
    }
    put(at(17), "R");
    put(at(19), r->recName);
    perSizeWritten_ = 0;
    keywords(r->recKeywords);
    flush();
    for (ND_Join* j = r->recJoins; j; j = j->next) {
      if (skipped(j)) continue;
      put(at(17), "J");
      keywords(j->joinKeywords);
      flush();
    }
    for (ND_Help* h = r->recHelps; h; h = h->next) {
      if (skipped(h)) continue;
      put(at(17), "H");
      hlparaSeen_ = false;
      keywords(h->helpKeywords);
      flush();
      if (hlparaSeen_) helpAreaLines(h);
    }
    for (ND_Field* f = r->recFields; f; f = f->next) fieldLines(f);
    for (ND_Key* k = r->recKeyFields; k; k = k->next) {
      if (skipped(k)) continue;
      put(at(17), "K");
      put(at(19), k->keyName);
      keywords(k->keyKeywords);
      flush();
    }
    for (ND_Sltomt* s = r->recSelectOmits; s; s = s->next) {
      if (skipped(s)) continue;
      put(at(17), (s->soFlags & SO_AND) ? " " : (s->soFlags & SO_SELECT) ? "S" : "O");
      put(at(19), s->soName);
      keywords(s->soKeywords);
      flush();
    }
    record_ = nullptr;
  }

  // ---- help areas: one HLPARA line for each display size shown.
  void helpAreaLines(const ND_Help* h) {
    const ND_Keyword* primaryArea = h->helpAreaKwd[primary_];
    for (const ND_Keyword* k = h->helpKeywords; k && !primaryArea; k = k->next)
      if (k->token == TK_HLPARA && !skipped(k)) primaryArea = k;
    for (int size : {primary_, secondary_}) {
      if (!sizeShown(size)) continue;
      const ND_Keyword* own = h->helpAreaKwd[size];
      const bool borrowed = !own || (size == secondary_ && own == h->helpAreaKwd[primary_]);
      const ND_Keyword* area = borrowed ? primaryArea : own;
      put(at(9), file_->dspSizes[size].name);
      column_ = kKeywordStart;
      append("HLPARA(" + helpAreaText(area, borrowed ? &file_->dspSizes[size] : nullptr) + ")");
      flush();
    }
  }

  // The area as listed: a value token with its further parameters, or the
  // line and column numbers. An area borrowed from the primary size that does
  // not fit on `size` shows *NONE.
  std::string helpAreaText(const ND_Keyword* area, const ND_DspSizEntry* size) const {
    if (!area) return std::string();
    std::vector<const ND_Parm*> parms;
    for (const ND_Parm* p = area->firstParm; p; p = p->next)
      if (!(p->nodeFlags & ND_DROPPED)) parms.push_back(p);
    const bool byNumbers = !parms.empty() && parms[0]->parmType != 2;
    if (byNumbers && size && parms.size() >= 4 &&
        (parms[2]->parmValue.num16 > size->rows || parms[3]->parmValue.num16 > size->columns))
      return "*NONE";
    std::string text;
    for (const ND_Parm* p : parms) text += (text.empty() ? "" : " ") + parameterText(TK_HLPARA, p);
    return text;
  }

  void indicatorList(const char (*numbers)[2], int count, bool positions) {
    int onLine = 0;
    for (int i = 0; i < count; ++i) {
      if (onLine == 0) put(at(7), "*");
      const int entry = at(7) + 13 * onLine;
      const char name[] = {'*', 'I', 'N', numbers[i][0], numbers[i][1]};
      put(entry + 3, std::string_view(name, sizeof name));
      if (positions) put(entry + 9, padded(i + 1, 4));
      if (++onLine == 5) {
        flush();
        onLine = 0;
      }
    }
    if (onLine) flush();
  }

  // ---- fields
  void fieldLines(ND_Field* f) {
    if (isInErrorNode(f)) return;
    field_ = f;
    // The conditioning lines before the last carry no buffer columns: those
    // go on the field's own line, the last conditioning line.
    bufferWritten_ = true;
    if (f->fieldIndicators) conditioning(f->fieldIndicators);
    bufferWritten_ = false;
    const bool constant = f->constMarks & FMK_CONSTANT;
    if (!constant) {
      put(at(19), f->fieldName);
      number(at(30), 5, f->length > 0 ? f->length : 0);
      if (f->fieldShiftChar && f->fieldShiftChar != static_cast<char>(0xFF))
        put(at(35), f->fieldShiftChar);
      if (f->decimals > 0) {
        number(at(36), 2, f->decimals);
      } else if (f->decMark[1] == '=' || f->decMark[1] == '+' || f->decMark[1] == '-') {
        const uint8_t cls = f->fieldDataCode;
        const bool showZero = !(cls == 0 || cls == 5 || cls == 7 || cls == 8 || cls == 9) ||
                              (cls == 0 && (f->fieldShiftChar == 'D' || f->fieldShiftChar == 'N'));
        if (showZero) put(at(37), "0");
      }
      char usage = f->fieldUse;
      const bool messageField = f->fieldMarksC & (FMC_SFLMSGKEY | FMC_SFLPGMQ);
      if ((usage == ' ' || usage == 0) && !messageField) usage = 'O';
      if (usage && usage != ' ') put(at(38), usage);
    }
    if (f->row[primary_] != -2 && f->row[primary_] > 0) number(at(39), 3, f->row[primary_]);
    if (f->col[primary_] != -2 && f->col[primary_] > 0) number(at(42), 3, f->col[primary_]);
    keywords(f->fieldKeywords);
    flush();
    if (NodeFileKind(file_) == DDS_DSPF) secondaryLocation(f);
    if (f->fieldRef && NodeFileKind(file_) != DDS_LF) referenceLines(f->fieldRef);
    field_ = nullptr;
  }

  static bool isInErrorNode(const void* n) { return static_cast<const anynode*>(n)->nodeFlags & ND_IN_ERROR; }

  void secondaryLocation(ND_Field* f) {
    if (!listedInDspsiz(secondary_)) return;
    // The display scanner marks a field given a location line of its own
    // for the secondary size.
    constexpr uint8_t kHasSecondaryLocation = 0x01;
    const bool own = f->fldFlags & kHasSecondaryLocation;
    if (own && (f->row[secondary_] != f->row[primary_] || f->col[secondary_] != f->col[primary_])) {
      put(at(9), file_->dspSizes[secondary_].name);
      number(at(39), 3, f->row[secondary_]);
      number(at(42), 3, f->col[secondary_]);
      flush();
    } else if (f->compFlags & FCF_NOT_ON_SECONDARY) {
      put(at(9), file_->dspSizes[secondary_].name);
      put(at(39), "*NOLOC");
      flush();
    }
  }

  void referenceLines(const ND_Ref* ref) {
    const bool source = ref->refFlags & REF_FROM_SOURCE;
    const std::pair<unsigned long, std::string> lines[] = {
        {ddsmsg::kMsgReferencedField, ref->refFieldName},
        {ddsmsg::kMsgReferencedRecord, ref->refRecordName},
        {ddsmsg::kMsgReferencedFile, ref->refFileName[0] || !source ? std::string(ref->refFileName) : "*SRC"},
        {ddsmsg::kMsgReferencedLibrary, ref->refLibrary},
    };
    for (const auto& l : lines) listing_->writeLine(messageText(l.first) + IString(l.second));
  }

  long countedLength(const ND_Field* f) const {
    const DDS_TYPES kind = NodeFileKind(file_);
    const bool dbl = f->fieldMarksA & FMA_DOUBLE_FLOAT;
    if (kind == DDS_PF || kind == DDS_LF)
      return Bytes(f->length, f->fieldShiftChar, dbl, (f->fieldMarksC & FMC_VARLEN) != 0);
    if (f->fieldShiftChar == 'F') return dbl ? 8 : 4;
    if (f->fieldShiftChar == 'G') return 2L * f->length;
    return f->length > 0 ? f->length : 0;
  }

  void bufferColumns() {
    bufferWritten_ = true;
    ND_Field* f = field_;
    if (!f || f->fieldUse == 'N') return;
    const bool constant = f->constMarks & FMK_CONSTANT;
    long length = countedLength(f);
    bool out = false, in = false;
    const char usage = f->fieldUse == 0 ? ' ' : f->fieldUse;
    const DDS_TYPES kind = NodeFileKind(file_);
    const int recType = record_ ? static_cast<int>(record_->recType) : static_cast<int>(REC_RECORD);
    if (constant) {
      number(92 - 1, 5, length);
      return;
    }
    if (f->fieldMarksC & FMC_SFLMSGKEY) {
      out = in = true;
      length = 4;
    } else if (f->fieldMarksC & FMC_SFLPGMQ) {
      out = in = true;
      length = 10;
    } else if (kind == DDS_PF || kind == DDS_LF) {
      out = in = usage == ' ' || usage == 'O' || usage == 'B' || usage == 'H' || usage == 'I';
    } else if (recType == REC_SFL) {
      in = true;
      out = usage == 'O' || usage == ' ' || usage == 'B' || usage == 'P' || usage == 'H';
    } else {
      if (usage == ' ' || usage == 'O') out = !(f->compFlags & FCF_NOT_IN_OUTPUT);
      if (usage == 'B' || usage == 'H') {
        in = true;
        out = !(recType == REC_SFLMSG || (f->fieldMarksC & FMC_SFLPGMQ) || QueryKwd(f->fieldKeywords, TK_MSGID));
      }
      if (usage == 'I') in = true;
      if (usage == 'M' || usage == 'P') out = true;
    }
    number(92 - 1, 5, length);
    if (out) {
      outPos_ += lastOut_;
      lastOut_ = length;
      number(105 - 1, 5, outPos_);
    }
    if (in) {
      inPos_ += lastIn_;
      lastIn_ = length;
      number(113 - 1, 5, inPos_);
    }
  }

  // ---- conditioning: three indicators a line, "O" on the line of an OR.
  void conditioning(const ND_Ind* ind) {
    bool first = true;
    ForEachConditioningLine(ind, [&](std::string_view columns) {
      if (!first) flush();
      first = false;
      put(at(7), columns);
    });
  }

  // ---- keywords
  std::string keywordName(int token) const {
    const keyword_table* entry = KeywordEntryOfToken(static_cast<unsigned>(token));
    return entry && entry->name ? entry->name : std::string();
  }
  static void appendKeywordName(std::string& out, int token) {
    const keyword_table* entry = KeywordEntryOfToken(static_cast<unsigned>(token));
    if (entry && entry->name) out += entry->name;
  }
  static int keywordNameLength(int token) {
    const keyword_table* entry = KeywordEntryOfToken(static_cast<unsigned>(token));
    return entry && entry->name ? static_cast<int>(std::strlen(entry->name)) : 0;
  }
  std::string valueText(int keywordToken, int valueToken) const {
    const char* name = KeywordValueName(static_cast<unsigned>(keywordToken), valueToken);
    return name ? name : std::string();
  }
  static void appendValueText(std::string& out, int keywordToken, int valueToken) {
    if (const char* name = KeywordValueName(static_cast<unsigned>(keywordToken), valueToken)) out += name;
  }
  static int valueTextLength(int keywordToken, int valueToken) {
    const char* name = KeywordValueName(static_cast<unsigned>(keywordToken), valueToken);
    return name ? static_cast<int>(std::strlen(name)) : 0;
  }

  std::string parameterText(int keywordToken, const ND_Parm* p) const {
    std::string s;
    appendParameterText(s, keywordToken, p);
    return s;
  }
  // The parameter as listed, appended to `out`.
  static void appendParameterText(std::string& out, int keywordToken, const ND_Parm* p) {
    AppendParameterText(out, keywordToken, p, false);
  }

  // The keyword as listed, into `s`.
  static void keywordText(const ND_Keyword* k, std::string& s) {
    s.clear();
    AppendKeywordText(s, k, false);
  }

  // The length a keyword is expected to take on the line: its name, the
  // parentheses and separating blanks, and each parameter's length by kind.
  int estimatedLength(const ND_Keyword* k) const {
    int length = keywordNameLength(k->token);
    int count = 0, parmsLength = 0;
    for (const ND_Keyword* part = k; part; part = part->next) {
      if (part != k && !part->attachedToPrev) break;
      for (const ND_Parm* p = part->firstParm; p; p = p->next) {
        if (p->nodeFlags & ND_DROPPED) continue;
        ++count;
        if (p->subParms) parmsLength += 2;
        parmsLength += estimatedParameterLength(k->token, p);
      }
    }
    return count ? length + count + 1 + parmsLength : length;
  }
  // The characters of the value in decimal, a minus sign included.
  static int decimalDigits(long value) {
    unsigned long rest = value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    int n = value < 0 ? 2 : 1;
    for (; rest >= 10; rest /= 10) ++n;
    return n;
  }
  // How the length of a parameter of each kind is estimated.
  enum class LengthBy : std::uint8_t { none, text, keywordName, valueName, digits, two, one };
  static constexpr int kParmKinds = 128;
  static constexpr auto kLengthBy = [] {
    constexpr int text[] = {0,  3,  4,  5,  6,  7,  8,  9,  10, 11, 14, 15, 16, 17, 18, 19, 20, 21, 24,
                            28, 29, 30, 31, 33, 34, 35, 38, 42, 47, 54, 60, 68, 69, 70, 74, 75, 76, 78, 79};
    constexpr int digits[] = {12, 25, 26, 27, 32, 36, 37, 39, 40, 41, 43, 44, 45, 48, 49, 50, 51,
                              52, 53, 55, 56, 57, 61, 67, 71, 72, 83, 84, 85, 86, 87};
    std::array<LengthBy, kParmKinds> table{};
    for (int kind : {46, 62, 73}) table[kind] = LengthBy::one;
    for (int kind : {13, 23}) table[kind] = LengthBy::two;
    for (int kind : digits) table[kind] = LengthBy::digits;
    table[2] = LengthBy::valueName;
    table[1] = LengthBy::keywordName;
    for (int kind : text) table[kind] = LengthBy::text;  // last: the text length comes first
    return table;
  }();
  static int estimatedParameterLength(int keywordToken, const ND_Parm* p) {
    const int kind = p->parmType;
    if (kind < 0 || kind >= kParmKinds) return 0;
    switch (kLengthBy[static_cast<size_t>(kind)]) {
      case LengthBy::text: return p->parmTextLength;
      case LengthBy::keywordName: return keywordNameLength(p->parmValue.token);
      case LengthBy::valueName: return valueTextLength(keywordToken, p->parmValue.token);
      case LengthBy::digits: return decimalDigits(p->parmValue.num16);
      case LengthBy::two: return 2;
      case LengthBy::one: return 1;
      case LengthBy::none: break;
    }
    return 0;
  }

  bool attachedPartBroken(const ND_Keyword* k) const {
    for (const ND_Keyword* n = k->next; n && n->attachedToPrev; n = n->next)
      if (skipped(n)) return true;
    return false;
  }

  static bool neverListed(int token) {
    return token == TK_REF || token == TK_REFFLD || token == TK_PF_REF || token == TK_PF_REFFLD ||
           token == TK_PRTF_REF || token == TK_PRTF_REFFLD || token == TK_DLTEDT || token == TK_PRTF_DLTEDT ||
           token == TK_DLTCHK;
  }

  void newLineFor(const ND_Keyword* k) {
    if (used_) flush();
    if (k->condKind == COND_INDICATORS) conditioning(k->condition.ind);
    else if (k->condKind == COND_DSPSIZ && k->condSizeName) put(at(9), k->condSizeName->condName);
    column_ = kKeywordStart;
  }

  // A per-size line is shown for the sizes listed in DSPSIZ; a file without
  // DSPSIZ still shows its one (assumed) size.
  bool sizeShown(int size) const {
    return listedInDspsiz(size) || (size == primary_ && !listedInDspsiz(secondary_));
  }

  // The display size a WINDOW keyword belongs to: its own size when it is
  // conditioned on one, else the file's default size (the one listed first).
  int windowSize(const ND_Keyword* w) const {
    return w->condKind == COND_DSPSIZ && w->condition.dsz < 2 ? w->condition.dsz : primary_;
  }

  // The record's WINDOW keyword for each display size: the first two usable
  // ones in chain order, the first one found for a size wins, and a size
  // without one takes the other size's.
  void chooseWindows(const ND_Keyword* fallback, const ND_Keyword* chosen[2]) const {
    chosen[0] = chosen[1] = nullptr;
    int taken = 0;
    for (const ND_Keyword* w = record_->recKeywords; w && taken < 2; w = w->next) {
      if (w->token != TK_WINDOW || (w->nodeFlags & ND_DROPPED)) continue;
      if ((w->nodeFlags & ND_IN_ERROR) && !(w->nodeFlags & ND_KEPT)) continue;
      ++taken;
      const int size = windowSize(w);
      if (!chosen[size]) chosen[size] = w;
    }
    if (!chosen[0]) chosen[0] = chosen[1];
    if (!chosen[1]) chosen[1] = chosen[0];
    if (!chosen[0]) chosen[0] = chosen[1] = fallback;
  }

  // One WINDOW parameter as the per-size line shows it.
  std::string windowParameter(const ND_Parm* p) const {
    switch (p->parmType) {
      case 2: return valueText(TK_WINDOW, p->parmValue.token);
      case 34: case 68:
        return p->parmValue.text ? std::string(p->parmValue.text, p->parmTextLength) : std::string();
      case 50: case 51: case 83: case 84: return std::to_string(p->parmValue.num16);
      default: return std::string();
    }
  }

  void perSize(const ND_Keyword* k) {
    const int bit = k->token == TK_SFLMSGRCD ? 1 : k->token == TK_SFLPAG ? 2 : k->token == TK_SFLSIZ ? 4 : 8;
    if (perSizeWritten_ & bit) return;
    perSizeWritten_ |= bit;
    if (used_) flush();
    const ND_Keyword* windows[2] = {};
    if (k->token == TK_WINDOW) chooseWindows(k, windows);
    for (int size : {primary_, secondary_}) {
      if (!sizeShown(size)) continue;
      if (file_->fileType == 0 && file_->dspSizes[size].name[0]) put(at(9), file_->dspSizes[size].name);
      column_ = kKeywordStart;
      std::string value;
      switch (k->token) {
        case TK_SFLMSGRCD: value = padded(record_->sflmsgrcd[size], 2) + " "; break;
        case TK_SFLPAG: value = padded(record_->dszInfo[size], 4) + " "; break;
        case TK_SFLSIZ: value = padded(record_->dszInfo[2 + size], 4) + " "; break;
        default:
          for (const ND_Parm* p = windows[size]->firstParm; p; p = p->next)
            if (!(p->nodeFlags & ND_DROPPED)) value += windowParameter(p) + " ";
      }
      if (!value.empty()) value.back() = ')';
      else value = ")";
      append(keywordName(k->token) + "(" + value);
      flush();
    }
  }

  // The keyword's text at column_. Keywords go on the line left to right, so
  // the keyword area from column_ on is blank: in a single-byte file one of
  // the usual shapes that fits before column 80 is put together there in
  // place, as append would copy it; any other is put together first and
  // appended (continued on further lines where it is longer).
  void placeKeyword(const ND_Keyword* k) {
    if (!file_->dbcs[0] && column_ <= kKeywordLast) {
      char* const at = line_.data() + column_;
      const size_t room = static_cast<size_t>(kKeywordLast + 1 - column_);
      if (const size_t n = ListedKeywordText(k, at, room)) {
        noteText(std::string_view(at, n));
        reach_ = std::max(reach_, static_cast<size_t>(column_) + n);
        used_ = true;
        column_ += static_cast<int>(n);
        keywordText_ = true;
        return;
      }
      std::memset(at, ' ', room);  // blank again what a refused text left
    }
    std::string_view text(keywordChars_, ListedKeywordText(k, keywordChars_, sizeof keywordChars_));
    if (text.empty()) {
      keywordText(k, keywordBuffer_);
      text = keywordBuffer_;
    }
    append(text);
  }

  void keywords(ND_Keyword* chain) {
    for (ND_Keyword* k = chain; k; k = k->next) {
      if (skipped(k) || (k->nodeFlags & ND_TOO_MANY) || k->attachedToPrev || neverListed(k->token)) continue;
      if (attachedPartBroken(k)) continue;
      switch (k->token) {
        case TK_MSGLOC: msglocSeen_ = true; continue;
        case TK_HLPARA: hlparaSeen_ = true; continue;
        case TK_DSPSIZ:
          dspsizSeen_ = true;
          if (used_ && keywordText_) flush();
          break;
        case TK_SFLMSGRCD: case TK_SFLPAG: case TK_SFLSIZ: case TK_WINDOW:
          if (record_) {
            perSize(k);
            continue;
          }
          break;
        default: break;
      }
      if (k->condKind == COND_INDICATORS || k->condKind == COND_DSPSIZ) {
        newLineFor(k);
      } else if (k->token == TK_SFLLIN) {
        // An unconditioned SFLLIN holds for the primary size: its own line.
        if (used_) flush();
        put(at(9), file_->dspSizes[primary_].name);
        column_ = kKeywordStart;
      }
      if (keywordText_ && estimatedLength(k) > kKeywordLast + 1 - column_) {
        flush();
        column_ = kKeywordStart;
      }
      placeKeyword(k);
      column_ = std::min(column_ + 1, kKeywordLast + 1);
      if (k->token == TK_DSPSIZ || k->token == TK_SFLLIN || k->condKind == COND_INDICATORS) flush();
    }
  }

  ND_File* file_;
  ddsListing* listing_;
  std::map<unsigned long, IString> texts_;
  std::string line_;
  std::string keywordBuffer_;  // the keyword being listed, when it is not in keywordChars_
  char keywordChars_[256];
  size_t reach_ = 0;  // one past the furthest position written since the line was cleared
  int column_ = kKeywordStart;
  bool used_ = false;
  bool keywordText_ = false;
  bool plain_ = true;  // the line holds only text that is the same in UTF-8
  int primary_ = 0, secondary_ = 1;
  ND_Record* record_ = nullptr;
  ND_Field* field_ = nullptr;
  bool bufferWritten_ = false;
  long outPos_ = 0, inPos_ = 0, lastOut_ = 1, lastIn_ = 1;
  bool dspsizSeen_ = false, msglocSeen_ = false, hlparaSeen_ = false;
  int perSizeWritten_ = 0;
};

}  // namespace

extern "C" long Bytes(long length, char dataType, int doublePrecision, int variableLength) {
  switch (dataType) {
    case 'A': case 'E': case 'H': case 'J': case 'O': return length + (variableLength ? 2 : 0);
    case 'B': return length < 5 ? 2 : 4;
    case 'F': return doublePrecision ? 8 : 4;
    case 'G': return 2 * length + (variableLength ? 2 : 0);
    case 'L': case 'S': case 'T': case 'Z': return length;
    case 'P': return length / 2 + 1;
    default: return 0;
  }
}

void writeExpandedSource(ND_File* file, ddsListing* listing) {
  if (file && listing) ExpandedWriter(file, listing).write();
}

void writeExpandedSourceSection(ND_File* file) {
  if (ddsDiags) writeExpandedSource(file, ddsDiags->listing());
}
