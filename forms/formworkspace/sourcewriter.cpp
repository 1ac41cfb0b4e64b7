// The DDS source writer: a design's node records written back as DDS source.
// The statements themselves are rendered by the DDS compiler, which owns the
// keyword and value tables ("ddsStatementSource", bound by name); this writer
// orders them, writes their comments and writes the designer's special
// comments ("%%" in columns 8-9 and a tag in 10-11) that carry what DDS has
// no statements for: the file's description, help settings, compile command,
// preserved string, printer page settings, named indicator sets, record
// groups, web settings, time stamps and the special comments kept verbatim.
// A design read from a source (sourceimage.h) is written back in that
// source's encoding and line ends, and each statement the user did not
// change as its lines were read.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "forms/formworkspace/compilerlink.h"
#include "forms/formworkspace/formworkspace.h"
#include "forms/formworkspace/sourceimage.h"
#include "forms/formworkspace/sourcerequests.h"

namespace {

using wsimage::StatementEntry;
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

constexpr size_t kCommentWidth = 73;  // columns 8-80
constexpr size_t kPrefixWidth = 12;   // sequence number and date of a prefixed source
// Where the value of a tag starts (column) and how many characters a line
// holds of it.
constexpr size_t kStringValueColumn = 16;
constexpr size_t kIndicatorColumn = 25;
constexpr size_t kGroupTextWidth = 54;
constexpr size_t kHelpTextWidth = 63;
constexpr char kWebMultiLineMarker = '+';
// Printer sample text: the text's width on an "SN" line (columns 24-78), the
// sample flags the load sets, and the letters of a negative zoned digit.
constexpr size_t kSampleTextWidth = 55;
constexpr uint8_t kSampleDiffers = 0x01;
constexpr uint8_t kSampleHasDecimals = 0x02;
constexpr const char* kNegativeZonedDigits = "}JKLMNOPQR";

bool live(const void* node) { return node && !(static_cast<const anynode*>(node)->nodeFlags & ND_DROPPED); }

class Writer {
public:
  Writer(ND_File* file, std::FILE* out, bool prefixed, StatementEntry statement)
      : file_(file), out_(out), prefixed_(prefixed), statement_(statement), image_(wsimage::of(file)),
        eol_(image_ && image_->crlf ? "\r\n" : "\n") {}

  bool write() {
    if (image_ && image_->byteOrderMark) text_ += kByteOrderMark;
    const wsimage::NodeLines* own = image_ ? image_->find(file_) : nullptr;
    lead(own, file_->fileComments);
    header(own == nullptr);
    special("EC", "");
    body(own, file_);
    for (ND_Record* r = file_->firstRecord; r; r = r->next)
      if (live(r)) record(r);
    if (image_ && wsimage::chainText(file_->trailingComments) == image_->trailing)
      copy(image_->tail);
    else
      comments(file_->trailingComments);
    // A source whose last line had no line end gets none after it.
    if (image_ && !image_->finalNewline && lastCopied_ + 1 == image_->lines.size() && endsWithCopy_)
      text_.resize(text_.size() - 1);
    if (std::fwrite(text_.data(), 1, text_.size(), out_) != text_.size()) ok_ = false;
    return ok_;
  }

private:
  // ---- lines
  // The records hold the workstation's code page; a source is written in
  // the encoding it was read in (UTF-8 for a new one).
  void line(const std::string& text) { encodedLine(wsimage::inSourceEncoding(image_, text)); }
  // A line already in the source's encoding.
  void encodedLine(const std::string& text) {
    // A prefixed source numbers its lines 0001.00, 0002.00 ... and dates
    // them today, as the host does for lines it gets without a prefix; the
    // reader takes the 12 digits off again.
    std::string l = prefixed_ ? prefix() + text : text;
    while (!l.empty() && l.back() == ' ') l.pop_back();
    text_ += l;
    text_ += eol_;
    endsWithCopy_ = false;
  }
  // A line of the source as it was read (a CR of its CR LF kept); the
  // designer's own special comments are written from the design instead.
  void copied(std::size_t index) {
    const std::string& l = image_->lines[index];
    if (wsimage::writtenByDesigner(l, NodeFileKind(file_))) return;
    // Lines are numbered afresh in the order written; a copied line keeps its date.
    if (prefixed_) text_ += prefix(image_->prefixed ? image_->prefixes[index] : std::string());
    text_ += l;
    text_ += '\n';
    lastCopied_ = index;
    endsWithCopy_ = true;
  }
  void copy(const std::vector<std::size_t>& lines) {
    for (std::size_t i : lines) copied(i);
  }
  static bool isSpecial(const std::string& l) { return l.size() > 8 && l[6] == '*' && l[7] == '%' && l[8] == '%'; }

  // What stands before a statement: as read while its comments are those
  // read, else the comments of the design (and the other tools' special
  // comments that stood there).
  void lead(const wsimage::NodeLines* e, const ND_Comment* chain) {
    if (e && wsimage::chainText(chain) == e->comments) return copy(e->lead);
    if (e)
      for (std::size_t i : e->lead)
        if (isSpecial(image_->lines[i])) copied(i);
    comments(chain);
  }
  // The statement: its lines as read while the compiler gives the text it
  // gave when the source was read, else the design's text followed by the
  // comment lines that stood among its lines.
  void body(const wsimage::NodeLines* e, const void* node) {
    const std::string text = statementText(node);
    if (e && text == e->statement) return copy(e->body);
    const std::size_t start = text_.size();
    // What the user left of the statement keeps the keywords the compiler
    // did not take as written and the characters the records could not hold.
    std::string encoded = wsimage::inSourceEncoding(image_, text);
    if (e && !e->refused.empty()) wsimage::restoreRefused(encoded, e->refused, "\n");
    const char* from = encoded.c_str();
    for (const char* end; (end = std::strchr(from, '\n')); from = end + 1) encodedLine(std::string(from, end));
    if (!e) return;
    if (!e->lost.empty()) {
      std::string written = text_.substr(start);
      wsimage::restoreLost(written, e->lost);
      text_.replace(start, std::string::npos, written);
    }
    copy(e->interior);
  }
  // A statement node with the comments before it.
  void statementWithComments(const void* node, const ND_Comment* chain) {
    const wsimage::NodeLines* e = image_ ? image_->find(node) : nullptr;
    lead(e, chain);
    body(e, node);
  }
  // `kept`: the prefix a line copied from a prefixed source was read with;
  // its date stays.
  std::string prefix(const std::string& kept = std::string()) {
    const bool dated = kept.size() == kPrefixWidth;
    if (!dated && date_.empty()) {
      char today[8];
      const std::time_t now = std::time(nullptr);
      std::strftime(today, sizeof today, "%y%m%d", std::localtime(&now));
      date_ = today;
    }
    char sequence[kPrefixWidth + 1];
    std::snprintf(sequence, sizeof sequence, "%04u00", ++lineNumber_ % 10000);
    return sequence + (dated ? kept.substr(6) : date_);
  }
  // A comment line: "*" in column 7 and the text from column 8.
  void comment(const std::string& text) { line("     A*" + text.substr(0, kCommentWidth)); }
  void comments(const ND_Comment* c) {
    for (; c; c = c->next) comment(c->commentText);
  }
  // A special comment: "%%", the tag, column 12 and the fields from column 13.
  void special(const char* tag, const std::string& fields, char column12 = ' ') {
    comment(std::string("%%") + tag + column12 + fields);
  }
  // Columns `first`.. of a special comment's text, blank-padded from column 13.
  static void at(std::string& fields, size_t column, const std::string& value) {
    const size_t index = column - 13;
    if (fields.size() < index) fields.resize(index, ' ');
    fields.replace(index, std::min(value.size(), fields.size() - index), value);
    if (fields.size() < index + value.size()) fields.append(value, fields.size() - index, std::string::npos);
  }
  // A value that continues over as many lines as it needs ("+" in column 12).
  void continued(const char* tag, const std::string& head, size_t valueColumn, const std::string& value) {
    const size_t width = 80 - valueColumn + 1;
    size_t done = 0;
    do {
      std::string fields = head;
      at(fields, valueColumn, value.substr(done, width));
      done += width;
      special(tag, fields, done < value.size() ? '+' : ' ');
    } while (done < value.size());
  }

  std::string statementText(const void* node) {
    const unsigned needed = statement_(file_, node, nullptr, 0);
    if (needed <= 1) return std::string();
    buffer_.resize(needed);
    statement_(file_, node, buffer_.data(), needed);
    return std::string(buffer_.data(), needed - 1);
  }

  // ---- the designer's data
  // `specials`: the special comments the file kept; a file read from a
  // source keeps them in its lines.
  void header(bool specials) {
    if (file_->fileDescription[0]) {
      std::string fields;
      at(fields, 13, file_->fileDescription);
      special("FD", fields);
    }
    if (file_->helpNumber || file_->helpNames[0][0] || file_->helpText[0]) {
      std::string fields;
      char number[4];
      std::snprintf(number, sizeof number, "%02u", static_cast<unsigned>(file_->helpNumber % 100));
      at(fields, 13, number);
      for (int i = 0; i < 5; ++i) at(fields, 16 + 11 * static_cast<size_t>(i), file_->helpNames[i]);
      special("HP", fields);
      if (file_->helpText[0]) {
        std::string text;
        at(text, 13, std::string(file_->helpText).substr(0, kHelpTextWidth));
        special("HP", text);
      }
    }
    if (file_->compileCommand && file_->compileCommand[0])
      continued("CP", "", kStringValueColumn, file_->compileCommand);
    if (file_->preserved[0] && file_->preserved[0][0])
      continued("CS", "999", kStringValueColumn, file_->preserved[0]);
    const PrtfProps& p = file_->prtfProps;
    if (NodeFileKind(file_) == DDS_PRTF && (p.pageLength || p.pageWidth)) {
      char fields[16];
      std::snprintf(fields, sizeof fields, "%c%03u%03u%c", p.deviceType == '1' ? '1' : '2',
                    static_cast<unsigned>(p.pageLength % 1000), static_cast<unsigned>(p.pageWidth % 1000),
                    p.unitFlag ? 'I' : ' ');
      special("PR", fields);
    }
    for (const ND_IndSet* s = file_->firstIndSet; s; s = s->next) indicatorSet(s);
    for (const ND_Group* g = file_->firstGroup; g; g = g->next) {
      if (!live(g)) continue;
      for (const ND_Comment* c = g->grpCmtChain; c; c = c->next) {
        std::string fields;
        at(fields, 13, g->grpName);
        at(fields, 24, "00");
        at(fields, 26, std::string(c->commentText).substr(0, kGroupTextWidth));
        special("GP", fields);
      }
    }
    webSettings(file_->webSettings, "FILE");
    if (specials) stored(file_->specialComments);
  }

  void indicatorSet(const ND_IndSet* s) {
    if (!live(s) || !s->indSetName[0]) return;
    std::string digits;
    if (const ND_Ind* ind = s->setIndicators; ind && ind->indEntries)
      for (int i = 0; i < ind->indCount; ++i) digits.append(ind->indEntries + 3 * i + 1, 2);
    if (digits.empty()) return;  // a set without indicators does not read back
    std::string head;
    at(head, 13, s->indSetName);
    at(head, 24, (s->setFlags & IS_DEFAULT_ON) ? "N" : " ");
    continued("IN", head, kIndicatorColumn, digits);
  }

  // Web settings: "%%WB", the type, the owner and the value; "\t" and
  // "\r\n" stand for tabs and line ends, and a value too long for its line
  // ends with "+" and goes on in a line "%%WB +".
  void webSettings(const ND_WebSetting* w, const char* owner) {
    for (; w; w = w->next) {
      if (!live(w) || w->wsType < 1 || w->wsType > 19) continue;
      std::string value;
      for (const char* c = w->wsValue ? w->wsValue : ""; *c; ++c) {
        if (*c == '\t') value += "\\t";
        else if (*c == '\r' && c[1] == '\n') { value += "\\r\\n"; ++c; }
        else value += *c;
      }
      std::string text = "%%WB " + std::to_string(w->wsType) + " " + owner + " ";
      size_t done = 0;
      for (;;) {
        const size_t room = kCommentWidth - text.size();
        if (value.size() - done <= room) {
          comment(text + value.substr(done));
          break;
        }
        comment(text + value.substr(done, room - 1) + kWebMultiLineMarker);
        done += room - 1;
        text = "%%WB +";
      }
    }
  }

  void stored(const void* chain) {
    for (auto* c = static_cast<const ND_Comment*>(chain); c; c = c->next) comment(c->commentText);
  }

  void recordSpecials(const ND_Record* r) {
    // A record read from a source keeps its time stamp and the special
    // comments of other tools in its lines, where they stood.
    const bool read = image_ && image_->find(r);
    if (r->timeStamp && !read) comment(r->timeStamp->commentText);
    // A display record's line only once it has instances of its own.
    const DDS_TYPES kind = NodeFileKind(file_);
    if ((kind == DDS_PRTF && (r->sampleSetCount || (r->recHFlags & RH_H))) || (kind == DDS_DSPF && r->sampleSetCount)) {
      char fields[8];
      std::snprintf(fields, sizeof fields, "%05u%c", static_cast<unsigned>(r->sampleSetCount % 100000),
                    (r->recHFlags & RH_H) ? 'H' : ' ');
      special("RI", fields);
    }
    for (const ND_Group* g = file_->firstGroup; g; g = g->next) {
      if (!live(g)) continue;
      int place = 0;
      for (const ND_RecLst* e = g->grpRecords; e; e = e->next) {
        ++place;
        if (e->rlsRecord != r) continue;
        std::string fields;
        char number[4];
        std::snprintf(number, sizeof number, "%02d", place % 100);
        at(fields, 13, g->grpName);
        at(fields, 24, number);
        special("GP", fields);
      }
    }
    webSettings(r->webSettings, "REC");
    if (!read) stored(r->specialComments);
    samples(r);
  }

  // ---- printer sample text
  // The sample text of a field as the reader takes it: what the load added
  // when it fitted the text to the field (the decimal separator, the minus
  // sign of a negative zoned digit) taken off again.
  std::string sampleSource(const ND_Field* f, const ND_Fldtext* s) const {
    std::string text = s->text ? s->text : "";
    if (s->textFlags & kSampleDiffers) {
      if ((s->textFlags & kSampleHasDecimals) && f->fieldKind != FT_FLOAT_SINGLE && f->fieldKind != FT_FLOAT_DOUBLE) {
        const long integer = f->length - f->decimals;
        const char separator = file_->decimalSeparator ? file_->decimalSeparator : '.';
        if (integer >= 0 && static_cast<size_t>(integer) < text.size() && text[static_cast<size_t>(integer)] == separator)
          text.erase(static_cast<size_t>(integer), 1);
      }
      if (f->fieldKind == FT_ZONED && text.size() >= 2 && text.back() == '-' &&
          text[text.size() - 2] >= '0' && text[text.size() - 2] <= '9') {
        text.pop_back();
        text.back() = kNegativeZonedDigits[text.back() - '0'];
      }
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

  // The samples of a printer record's fields in the designer's form: for
  // each set an "SN" line per field (field name, then the text, continued on
  // lines with "+" in column 12), sets separated by "SS". Samples that only
  // repeat a field's default are left out at the end of its chain.
  void samples(const ND_Record* r) {
    if (NodeFileKind(file_) != DDS_PRTF) return;
    struct FieldSamples {
      const ND_Field* field;
      std::vector<const ND_Fldtext*> texts;
      size_t used = 0;  // samples up to the last one of the user's own
    };
    std::vector<FieldSamples> fields;
    size_t sets = 0;
    for (const ND_Field* f = r->recFields; f; f = f->next) {
      if (!live(f) || f->fieldKind < FT_CHARACTER) continue;
      FieldSamples entry{f, {}, 0};
      for (const ND_Fldtext* t = f->fieldText; t; t = t->next) {
        entry.texts.push_back(t);
        if (t->textFlags & kSampleDiffers) entry.used = entry.texts.size();
      }
      sets = std::max(sets, entry.used);
      fields.push_back(std::move(entry));
    }
    for (size_t set = 0; set < sets; ++set) {
      if (set > 0) special("SS", "");
      for (const FieldSamples& entry : fields) {
        if (set >= entry.used) continue;
        const std::string text = sampleSource(entry.field, entry.texts[set]);
        size_t from = 0;
        do {
          // A piece ends on a character, so that the line keeps its blanks.
          size_t n = std::min(kSampleTextWidth, text.size() - from);
          while (n > 1 && from + n < text.size() && text[from + n - 1] == ' ') --n;
          const bool more = from + n < text.size();
          std::string line;
          if (from == 0) at(line, 13, entry.field->fieldName);
          at(line, 24, text.substr(from, n));
          special("SN", line, more ? '+' : ' ');
          from += n;
        } while (from < text.size());
      }
    }
  }

  // ---- statements
  void record(ND_Record* r) {
    statementWithComments(r, r->recComments);
    for (ND_Join* j = r->recJoins; j; j = j->next)
      if (live(j)) statementWithComments(j, j->joinComments);
    for (ND_Help* h = r->recHelps; h; h = h->next)
      if (live(h)) statementWithComments(h, h->helpCmt);
    for (ND_Field* f = r->recFields; f; f = f->next)
      if (live(f)) {
        statementWithComments(f, f->fieldComments);
        webSettings(f->webSettings, "FLD");
      }
    for (ND_Key* k = r->recKeyFields; k; k = k->next)
      if (live(k)) statementWithComments(k, k->keyComments);
    for (ND_Sltomt* s = r->recSelectOmits; s; s = s->next)
      if (live(s)) statementWithComments(s, s->soComments);
    recordSpecials(r);
  }

  ND_File* file_;
  std::FILE* out_;
  bool prefixed_;
  StatementEntry statement_;
  const wsimage::SourceImage* image_;
  const char* eol_;
  std::vector<char> buffer_;
  std::string text_;  // the whole source, written at the end
  std::size_t lastCopied_ = 0;
  bool endsWithCopy_ = false;
  bool ok_ = true;
  unsigned lineNumber_ = 0;
  std::string date_;
};

}  // namespace

extern "C" int GenSource(ND_File* file, std::FILE* out, int, int prefixed, unsigned long) {
  if (!file || !out) return 0;
  auto statement = reinterpret_cast<StatementEntry>(wscompiler::entry("ddsStatementSource"));
  if (!statement) return 0;
  try {
    return Writer(file, out, prefixed != 0, statement).write() && std::fflush(out) == 0 ? 1 : 0;
  } catch (...) {
    return 0;
  }
}
