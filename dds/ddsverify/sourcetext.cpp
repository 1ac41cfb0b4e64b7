// DDS statements written back as source text from the node records.
#include "dds/ddsverify/sourcetext.h"

#include <charconv>
#include <cstring>
#include <string>

#include "dds/ddsverify/parvalidate.h"
#include "dds/ddsverify/plaintext.h"
#include "dds/ddsverify/scanstate.h"

namespace {

void appendSourceKeywordName(std::string& out, int token) {
  const keyword_table* entry = KeywordEntryOfToken(static_cast<unsigned>(token));
  if (entry && entry->name) out += entry->name;
}

// Value tables with lists behind their first one (the attributes after
// *DSPATR, the colours after *COLOR, the values of a sub-list), and how many
// lists each holds.
struct ListedTable {
  const par_table* table;
  int lists;
};
const ListedTable kListedTables[] = {{wdwborder_par, 3}, {chcavail_par, 3}, {entfldatr_par, 3},
                                     {mltchcfld_par, 2}, {pshbtnfld_par, 2}, {sngchcfld_par, 2},
                                     {wdwtitle_par, 4}};

// Every entry of the keyword tables that carries the token: a keyword and
// its synonyms (AUTO is CHECK with values of its own).
template <typename Visit>
bool anyEntryOf(int token, Visit visit) {
  for (DDS_TYPES kind : {DDS_DSPF, DDS_PRTF, DDS_PF, DDS_LF}) {
    int count = 0;
    const keyword_table* table = KeywordTableOfKind(kind, &count);
    for (int i = 0; table && i < count; ++i)
      if (table[i].token == token && visit(table[i])) return true;
  }
  return false;
}

void appendSourceValueText(std::string& out, int keywordToken, int valueToken) {
  if (const char* name = SourceValueName(keywordToken, valueToken)) out += name;
}

// A literal as written: the reader keeps some literals with their inner
// quotes single ("'Don't'"); the source doubles every quote inside.
void appendLiteral(std::string& out, const char* text, size_t length) {
  if (length < 2 || text[0] != '\'' || text[length - 1] != '\'') {
    out.append(text, length);
    return;
  }
  out += '\'';
  for (size_t i = 1; i + 1 < length; ++i) {
    if (text[i] != '\'') {
      out += text[i];
      continue;
    }
    size_t run = i;
    while (run + 1 < length - 1 && text[run + 1] == '\'') ++run;
    const size_t count = run - i + 1;
    out.append(count % 2 ? count + 1 : count, '\'');
    i = run;
  }
  out += '\'';
}

// A command key is kept in one byte, its code in the keyword's value table.
// MOUBTN's table gives its mouse events codes the keys also have, and lists
// the keys after the events: the last entry of the code is the key's.
bool appendCommandKey(std::string& out, int keywordToken, uint8_t code) {
  const keyword_table* entry = KeywordEntryOfToken(static_cast<unsigned>(keywordToken));
  const char* name = nullptr;
  for (const par_table* v = entry ? entry->parms : nullptr; v && v->name; ++v)
    if (v->token == code) name = v->name;
  if (name) out += name;
  return name != nullptr;
}

// A relational value (EQ, NE, LT ...) is kept in one byte: its place in the
// keyword's value table.
void appendRelational(std::string& out, int keywordToken, uint8_t code) {
  const keyword_table* entry = KeywordEntryOfToken(static_cast<unsigned>(keywordToken));
  const par_table* v = entry ? entry->parms : nullptr;
  for (int i = 0; v && v->name && i < code; ++i) ++v;
  if (v && v->name) out += v->name;
}

void appendSourceNumber(std::string& out, long value, int width) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const int n = static_cast<int>(end - digits);
  if (value >= 0 && n < width) out.append(static_cast<size_t>(width - n), '0');
  out.append(digits, static_cast<size_t>(n));
}

bool sourceNumericKind(int kind) {
  return (kind >= 48 && kind <= 53) || (kind >= 83 && kind <= 87) || kind == 12 || kind == 18 || kind == 25 ||
         kind == 26 || kind == 27 || kind == 32 || kind == 36 || kind == 37 || kind == 39 || kind == 40 ||
         kind == 43 || kind == 44 || kind == 45 || kind == 55 || kind == 56 || kind == 57 || kind == 61 ||
         kind == 67 || kind == 71 || kind == 72;
}

// ---- statements --------------------------------------------------------

constexpr int kSourceKeywordFirst = 45;  // columns, counted from 1
constexpr int kSourceKeywordLast = 79;
constexpr int kSourceContinuation = 80;

class StatementText {
public:
  explicit StatementText(ND_File* file) : file_(file), line_(80, ' ') {}

  std::string take() { return std::move(out_); }

  void fileKeywords() {
    keywords(file_->fileKeywords);
    flush();
  }

  void record(const ND_Record* r) {
    put(17, 'R');
    put(19, r->recName);
    keywords(r->recKeywords);
    flush();
  }

  void help(const ND_Help* h) {
    put(17, 'H');
    keywords(h->helpKeywords);
    flush();
  }

  void join(const ND_Join* j) {
    put(17, 'J');
    keywords(j->joinKeywords);
    flush();
  }

  void key(const ND_Key* k) {
    put(17, 'K');
    put(19, k->keyName);
    keywords(k->keyKeywords);
    flush();
  }

  void selectOmit(const ND_Sltomt* s) {
    if (!(s->soFlags & SO_AND)) put(17, (s->soFlags & SO_SELECT) ? 'S' : 'O');
    put(19, s->soName);
    keywords(s->soKeywords);
    flush();
  }

  void field(const ND_Field* f) {
    const DDS_TYPES kind = NodeFileKind(file_);
    const int primary = file_->primaryDspsiz < 2 ? file_->primaryDspsiz : 0;
    if (f->fieldIndicators) conditioning(f->fieldIndicators);
    const bool constant = f->constMarks & FMK_CONSTANT;
    if (!constant) {
      put(19, f->fieldName);
      // A logical file's fields refer to the based-on fields with or without "R".
      if (f->reference == 'R' && kind != DDS_LF) put(29, 'R');
      lengthColumns(f);
      if (f->fieldShiftChar && f->fieldShiftChar != static_cast<char>(0xFF) && f->fieldShiftChar != ' ' &&
          !(f->shiftMarks & FMS_SHIFT_DEFAULT) && !(f->compFlags & FCF_DATA_TYPE_BLANK))
        put(35, f->fieldShiftChar);
      decimalColumns(f);
      if (f->fieldUse && f->fieldUse != ' ' && f->fieldUse != static_cast<char>(0xFF) &&
          !(f->fldFlags2 & FF2_USAGE_DEFAULT) && !(kind == DDS_PF && !usageGiven(f)))
        put(38, f->fieldUse);
    }
    if (kind == DDS_DSPF || kind == DDS_PRTF) position(f, primary);
    keywords(f->fieldKeywords);
    flush();
    // A location of its own on the secondary display size (not the one the
    // rules give a relative field).
    constexpr uint8_t kHasSecondaryLocation = 0x01;
    if (kind == DDS_DSPF && f->altLocation && (f->fldFlags & kHasSecondaryLocation)) {
      const int secondary = 1 - primary;
      put(9, file_->dspSizes[secondary].name);
      number(39, 3, f->altLocation->row);
      number(42, 3, f->altLocation->column);
      flush();
    }
  }

private:
  // A physical file's usage: the scanner sets "B" for every field.
  static bool usageGiven(const ND_Field* f) { return !(f->miscMarks & FMM_USAGE_DEFAULT) && f->fieldUse != 'B'; }

  // What a reference field gave of its own where it was written.
  static bool own(const ND_Field* f, uint8_t what) { return f->fieldRef && (f->fieldRef->refOwn & what); }

  // Length and decimal positions as written. A reference field ("R") takes
  // what it leaves blank from the referenced field, so its length is written
  // when it was given with the "R" or differs from the referenced one (as
  // "+n" or "-n" when it was written so), and its decimal positions when
  // they were given or with a length of its own.
  void lengthColumns(const ND_Field* f) {
    const char mark = f->lenMark[0];
    const bool reference = f->reference == 'R' && f->fieldRef;
    if (mark == '+' || mark == '-') {
      const long delta = reference ? f->length - f->fieldRef->refLength : f->length;
      std::string s(1, delta < 0 ? '-' : '+');
      appendSourceNumber(s, delta < 0 ? -delta : delta, 0);
      right(30, 5, s);
      return;
    }
    if (mark != '=' || f->length <= 0) return;
    if (reference && f->length == f->fieldRef->refLength && !own(f, REF_OWN_LENGTH)) return;
    number(30, 5, f->length);
    lengthWritten_ = true;
  }

  void decimalColumns(const ND_Field* f) {
    const char mark = f->decMark[0];
    if (mark == '+' || mark == '-') {
      // The decimals as the difference to the referenced ones, as the length.
      const bool reference = f->reference == 'R' && f->fieldRef;
      const long delta = reference ? f->decimals - f->fieldRef->refDecimals : f->decimals;
      std::string s(1, delta < 0 ? '-' : '+');
      appendSourceNumber(s, delta < 0 ? -delta : delta, 0);
      right(36, 2, s);
    } else if (mark == '=' && (f->reference != 'R' || lengthWritten_ ||
                               own(f, REF_OWN_DECIMALS))) {
      std::string s;
      appendSourceNumber(s, f->decimals, 0);
      right(36, 2, s);
    }
  }

  void position(const ND_Field* f, int primary) {
    const int16_t row = f->row[primary];
    const int16_t col = f->col[primary];
    const ND_PosMarks& marks = f->posMarks[primary];
    if (f->relColumn[primary] > 0) {
      std::string s("+");
      appendSourceNumber(s, f->relColumn[primary], 0);
      right(42, 3, s);
      return;
    }
    if (row > 0) number(39, 3, row);
    if (marks.colMark == '+') {
      std::string s("+");
      appendSourceNumber(s, col, 0);
      right(42, 3, s);
    } else if (col > 0) {
      number(42, 3, col);
    }
  }

  void keywords(const ND_Keyword* chain) {
    for (const ND_Keyword* k = chain; k; k = k->next) {
      // Attached parts and split pieces go with their keyword; keywords
      // copied from a referenced field were not written in this source;
      // logically deleted ones are gone from the design.
      if (k->attachedToPrev || (k->kwdStatus2 & KS2_SPLIT) || (k->nodeFlags & (ND_CHAIN_END | ND_DROPPED))) continue;
      const bool literal = (k->token == TK_DFT || k->token == TK_PRTF_DFT) && k->firstParm && !k->firstParm->next &&
                           k->firstParm->column == k->column && !k->firstParm->subParms;
      std::string text;
      if (literal)
        AppendParameterText(text, k->token, k->firstParm, true);
      else
        AppendKeywordText(text, k, true);
      if (text.empty()) continue;
      // A conditioned keyword stands on the last line of its conditioning.
      if (k->condKind == COND_INDICATORS && k->condition.ind) {
        if (used_) flush();
        conditioning(k->condition.ind);
      } else if (k->condKind == COND_DSPSIZ && k->condSizeName) {
        if (used_) flush();
        if (k->condSizeName->notFlag == 'N') put(8, 'N');
        put(9, k->condSizeName->condName);
      } else if (keywordUsed_) {
        flush();
      }
      append(text);
      keywordUsed_ = true;
    }
  }

  // The conditioning lines; the statement goes on the last one.
  void conditioning(const ND_Ind* ind) {
    bool first = true;
    ForEachConditioningLine(ind, [&](std::string_view columns) {
      if (!first) flush();
      first = false;
      line_.replace(6, columns.size(), columns);
      used_ = true;
    });
  }


  // Keyword text from column 45; what does not fit before column 80
  // continues on the next line at column 45 ("-" keeps the blanks).
  void append(const std::string& s) {
    int column = kSourceKeywordFirst;
    for (size_t i = 0; i < s.size();) {
      if (column > kSourceKeywordLast) {
        put(kSourceContinuation, '-');
        flush();
        column = kSourceKeywordFirst;
      }
      const size_t take = std::min(s.size() - i, static_cast<size_t>(kSourceKeywordLast + 1 - column));
      line_.replace(static_cast<size_t>(column - 1), take, s, i, take);
      used_ = true;
      column += static_cast<int>(take);
      i += take;
    }
  }

  void put(int column, char c) {
    line_[static_cast<size_t>(column - 1)] = c;
    used_ = true;
  }
  void put(int column, const char* text) {
    const size_t n = std::min(std::strlen(text), line_.size() - static_cast<size_t>(column - 1));
    line_.replace(static_cast<size_t>(column - 1), n, text, n);
    used_ = true;
  }
  void right(int column, int width, const std::string& s) {
    const int n = static_cast<int>(s.size());
    const int at = n >= width ? column : column + width - n;
    line_.replace(static_cast<size_t>(at - 1), s.size(), s);
    used_ = true;
  }
  void number(int column, int width, long value) {
    std::string s;
    appendSourceNumber(s, value, 0);
    right(column, width, s);
  }
  void flush() {
    if (!used_) return;
    line_[5] = 'A';
    const size_t end = line_.find_last_not_of(' ');
    out_.append(line_, 0, end + 1);
    out_ += '\n';
    line_.assign(80, ' ');
    used_ = false;
    keywordUsed_ = false;
  }

  ND_File* file_;
  std::string line_;
  std::string out_;
  bool used_ = false;
  bool keywordUsed_ = false;
  bool lengthWritten_ = false;
};

}  // namespace

const char* SourceValueName(int keywordToken, int valueToken) {
  if (const char* name = KeywordValueName(static_cast<unsigned>(keywordToken), valueToken)) return name;
  const char* found = nullptr;
  if (anyEntryOf(keywordToken, [&](const keyword_table& e) {
        const par_table* v = ValueEntryOfToken(e.parms, valueToken);
        if (v) found = v->name;
        return v != nullptr;
      }))
    return found;
  // A value of a sub-list (the colour after *COLOR): the keyword's own lists
  // first, then those of the keywords that share the sub-lists (MNUBARSEP
  // takes the attributes and colours of WDWBORDER).
  const keyword_table* entry = KeywordEntryOfToken(static_cast<unsigned>(keywordToken));
  const par_table* own = entry ? entry->parms : nullptr;
  for (int pass = 0; pass < 2; ++pass)
    for (const ListedTable& t : kListedTables) {
      if ((pass == 0) != (t.table == own)) continue;
      for (int n = pass == 0 ? 1 : 0; n < t.lists; ++n)
        if (const par_table* v = ValueEntryOfToken(ParListAfter(t.table, n), valueToken)) return v->name;
    }
  return nullptr;
}

void AppendParameterText(std::string& out, int keywordToken, const ND_Parm* p, bool asWritten) {
  const int kind = p->parmType;
  if (kind == 1) return appendSourceKeywordName(out, p->parmValue.token);
  if (kind == 2) return appendSourceValueText(out, keywordToken, p->parmValue.token);
  if (kind == 13) return appendRelational(out, keywordToken, p->parmValue.code);
  if (kind == PAR_COMMAND_KEY && appendCommandKey(out, keywordToken, p->parmValue.code)) return;
  if (kind == PAR_MOUSE_EVENT || kind == PAR_COMMAND_KEY) return appendSourceValueText(out, keywordToken, p->parmValue.code);
  if (kind == 23) return appendSourceNumber(out, p->parmValue.num16, 2);
  if (kind == 46 || kind == 73) {
    out += p->parmValue.ch;
    return;
  }
  if (kind == 81) return appendSourceNumber(out, p->parmValue.num32, asWritten ? p->writtenDigits : 0);
  if (ParmKindHoldsText(static_cast<par_type>(kind))) {
    if (!p->parmValue.text) return;
    if (asWritten)
      appendLiteral(out, p->parmValue.text, p->parmTextLength);
    else
      out.append(p->parmValue.text, p->parmTextLength);
    return;
  }
  // The listing shows the numbers its own list names; the source writes
  // every number the compiler keeps.
  if (sourceNumericKind(kind) || (asWritten && ParmKindHoldsNumber(static_cast<par_type>(kind))))
    appendSourceNumber(out, p->parmValue.num16, asWritten ? p->writtenDigits : 0);
}

// The name a keyword was written with: LOWER where the scanner made it
// CHECK(LC) (its value then stands where the keyword does), a synonym whose
// values the keyword holds (AUTO(RA)), else the keyword's own name.
std::string writtenName(const ND_Keyword* k) {
  const ND_Parm* p = k->firstParm;
  if (k->token == TK_CHECK && p && !p->next && p->parmType == PAR_SPECIAL_VALUE && p->parmValue.token == TK_VAL_LC &&
      p->column == k->column)
    return "LOWER";
  const keyword_table* own = KeywordEntryOfToken(static_cast<unsigned>(k->token));
  if (const keyword_table* written = KeywordEntryByName(k->token, k->nameEntry)) return written->name;
  std::string name = own && own->name ? own->name : "";
  if (p && p->parmType == PAR_SPECIAL_VALUE && own && !ValueEntryOfToken(own->parms, p->parmValue.token))
    anyEntryOf(k->token, [&](const keyword_table& e) {
      if (!ValueEntryOfToken(e.parms, p->parmValue.token)) return false;
      name = e.name;
      return true;
    });
  return name;
}

bool unknownKeyword(int token) {
  return token == TK_UNKNOWN || token == TK_PRTF_UNKNOWN || token == TK_PF_UNKNOWN || token == TK_LF_UNKNOWN;
}

void AppendKeywordText(std::string& s, const ND_Keyword* k, bool asWritten) {
  // A keyword the tables do not know keeps its name as its first parameter.
  const ND_Parm* first = k->firstParm;
  if (asWritten && unknownKeyword(k->token) && first && ParmKindHoldsText(first->parmType) && first->parmValue.text) {
    s.append(first->parmValue.text, first->parmTextLength);
    if (!first->next) return;
    s += '(';
    for (const ND_Parm* p = first->next; p; p = p->next) {
      AppendParameterText(s, k->token, p, asWritten);
      s += ' ';
    }
    s.back() = ')';
    return;
  }
  if (asWritten) {
    const std::string name = writtenName(k);
    s += name;
    if (name == "LOWER") return;
  } else {
    appendSourceKeywordName(s, k->token);
  }
  const size_t open = s.size();
  s += '(';
  for (const ND_Keyword* part = k; part; part = part->next) {
    // The compiler splits a keyword of several values into one piece a
    // value; the source writes them as the one keyword they were.
    const bool piece = asWritten && (part->kwdStatus2 & KS2_SPLIT) && part->token == k->token;
    if (part != k && !part->attachedToPrev && !piece) break;
    for (const ND_Parm* p = part->firstParm; p; p = p->next) {
      if (p->nodeFlags & ND_DROPPED) continue;
      if (p->subParms) {
        // A group: its own value (a MAPVAL program value, *COLOR ...)
        // followed by the values it holds.
        s += '(';
        const size_t inner = s.size();
        AppendParameterText(s, k->token, p, asWritten);
        if (s.size() > inner) s += ' ';
        for (const ND_Parm* sp = p->subParms; sp; sp = sp->next) {
          AppendParameterText(s, k->token, sp, asWritten);
          s += ' ';
        }
        if (s.size() > inner) s.back() = ')';
        s += ' ';
      } else {
        AppendParameterText(s, k->token, p, asWritten);
        s += ' ';
      }
    }
  }
  if (s.size() == open + 1)
    s.resize(open);  // no parameters
  else
    s.back() = ')';
}

size_t ListedKeywordText(const ND_Keyword* k, char* out, size_t room) {
  const keyword_table* entry = KeywordEntryOfToken(static_cast<unsigned>(k->token));
  const char* const name = entry && entry->name ? entry->name : "";
  size_t n = std::strlen(name);
  // The name, the parentheses and one more character stand within the room.
  if (n + 3 > room) return 0;
  ddstext::copyBytes(out, name, n);
  const size_t open = n;
  // Each parameter after its separator ("(" before the first); nothing is
  // written past the length given back.
  for (const ND_Keyword* part = k; part; part = part->next) {
    if (part != k && !part->attachedToPrev) break;
    for (const ND_Parm* p = part->firstParm; p; p = p->next) {
      if (p->nodeFlags & ND_DROPPED) continue;
      if (p->subParms) return 0;
      // The kinds AppendParameterText takes before the literals are left to it,
      // but for the two names.
      const int kind = p->parmType;
      const char* text = nullptr;
      size_t length = 0;
      char digits[8];
      if (kind == 1 || kind == 2) {
        if (kind == 2) {
          text = KeywordValueName(static_cast<unsigned>(k->token), p->parmValue.token);
          if (!text) return 0;  // a synonym's or a sub-list's value
        } else {
          const keyword_table* named = KeywordEntryOfToken(static_cast<unsigned>(p->parmValue.token));
          text = named && named->name ? named->name : "";
        }
        length = std::strlen(text);
      } else if (kind == 13 || kind == PAR_COMMAND_KEY || kind == PAR_MOUSE_EVENT || kind == 23 || kind == 46 ||
                 kind == 73 || kind == 81) {
        return 0;
      } else if (ParmKindHoldsText(static_cast<par_type>(kind))) {
        if (!p->parmValue.text) return 0;
        text = p->parmValue.text;
        length = p->parmTextLength;
      } else if (sourceNumericKind(kind)) {
        text = digits;
        length = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, p->parmValue.num16).ptr - digits);
      }
      if (n + length + 3 > room) return 0;
      out[n] = n == open ? '(' : ' ';
      ddstext::copyBytes(out + n + 1, text, length);
      n += length + 1;
    }
  }
  if (n == open) return open;  // no parameters
  out[n++] = ')';
  return n;
}

extern "C" unsigned ddsStatementSource(ND_File* file, const void* node, char* buffer, unsigned size) {
  if (!file || !node) return 0;
  std::string text;
  try {
    StatementText writer(file);
    switch (static_cast<const anynode*>(node)->nodeType) {
      case NT_FILE: writer.fileKeywords(); break;
      case NT_RECORD: writer.record(static_cast<const ND_Record*>(node)); break;
      case NT_FIELD: writer.field(static_cast<const ND_Field*>(node)); break;
      case NT_HELP: writer.help(static_cast<const ND_Help*>(node)); break;
      case NT_JOIN: writer.join(static_cast<const ND_Join*>(node)); break;
      case NT_KEY: writer.key(static_cast<const ND_Key*>(node)); break;
      case NT_SLTOMT: writer.selectOmit(static_cast<const ND_Sltomt*>(node)); break;
      default: break;
    }
    text = writer.take();
  } catch (...) {
    return 0;
  }
  const unsigned needed = static_cast<unsigned>(text.size() + 1);
  if (buffer && needed <= size) std::memcpy(buffer, text.c_str(), needed);
  return needed;
}
