// Class bits, column styles and upper-casing of RPG lines: fixed-form lines
// by a template per layout, directives by a template per directive word,
// free-form statements word by word.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "rpg/rpgparser/parserstate.h"

namespace rpgparser {

namespace {

// Bits of the word returned by LineClassBits. Each is a separate bit because a line can belong to
// several classes at once, and the variant's own bits for SQL, procedures and actions are OR-ed
// into the same word.
constexpr std::uint32_t kEveryLine = 0x80000000u;
constexpr std::uint32_t kFlowBit = 0x40000000u;
constexpr std::uint32_t kCommentBit = 0x20000000u;
constexpr std::uint32_t kSubroutineBit = 0x10000000u;

// Each word is padded to seven characters because fixedOpcode cuts exactly seven columns and the
// comparison is exact. Thus "DO     " does not match a line with "DOU    ", and an entry padded
// wrongly would never match.
const char* const kFixedFlowWords[] = {
    "ANDEQ  ", "ANDGE  ", "ANDGT  ", "ANDLE  ", "ANDLT  ", "ANDNE  ", "CAB    ", "CABEQ  ", "CABGE  ", "CABGT  ",
    "CABLE  ", "CABLT  ", "CABNE  ", "CALL   ", "CALLP  ", "CAS    ", "CASEQ  ", "CASGE  ", "CASGT  ", "CASLE  ",
    "CASLT  ", "CASNE  ", "DO     ", "DOU    ", "DOUEQ  ", "DOUGE  ", "DOUGT  ", "DOULE  ", "DOULT  ", "DOUNE  ",
    "DOW    ", "DOWEQ  ", "DOWGE  ", "DOWGT  ", "DOWLE  ", "DOWLT  ", "DOWNE  ", "ELSE   ", "END    ", "ENDCS  ",
    "ENDDO  ", "ENDFOR ", "ENDIF  ", "ENDSL  ", "EXCEPT ", "EXSR   ", "FOR    ", "GOTO   ", "IF     ", "IFEQ   ",
    "IFGE   ", "IFGT   ", "IFLE   ", "IFLT   ", "IFNE   ", "ITER   ", "LEAVE  ", "LEAVESR", "OREQ   ", "ORGE   ",
    "ORGT   ", "ORLE   ", "ORLT   ", "ORNE   ", "OTHER  ", "RETURN ", "SELECT ", "WHEN   ", "WHENEQ ", "WHENGE ",
    "WHENGT ", "WHENLE ", "WHENLT ", "WHENNE "};
// Not padded, since firstFreeWord returns a word without blanks. The comparison is exact here too,
// so entries stay in upper case.
const char* const kFreeFlowWords[] = {"CALLP", "DOU",   "DOW",  "ELSE", "ELSEIF", "ENDDO",   "ENDFOR",
                                      "ENDIF", "ENDSL", "EXCEPT", "EXSR", "FOR",  "IF",      "ITER",
                                      "LEAVE", "LEAVESR", "OTHER", "RETURN", "SELECT", "WHEN"};

// Style templates of the layouts, row n for layout n.
const char* const kClassTemplates[kLayoutCount] = {
    "____________________________________________________________________________________________________",  // NoLayout
    "____________________________________________________________________________________________________",  // UnknownLine
    "AABBBCMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM",  // CommentLine
    "AABBBCFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFMMMMMMMMMMMMMMMMMMMM",  // ControlSpec
    "AABBBCHHHHHHHHHHFGFGFGJJJJJFKKKKKGFGGGGGGGSFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFMMMMMMMMMMMMMMMMMMMM",  // FileSpec
    "AABBBCSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFMMMMMMMMMMMMMMMMMMMM",  // FileKeywords
    "AABBBCHHHHHHHHHHHHHHHFGFFJJJJJJJKKKKKKKGJJSFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFMMMMMMMMMMMMMMMMMMMM",  // DefinitionSpec
    "AABBBCSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFMMMMMMMMMMMMMMMMMMMM",  // DefinitionKeywords
    "AABBBCHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHMMMMMMMMMMMMMMMMMMMM",  // DefinitionLongName
    "AABBBCHHHHHHHHHHHHHHHSSGSSSSSSSSSSSSSSSSSSSFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFMMMMMMMMMMMMMMMMMMMM",  // ProcedureSpec
    "AABBBCHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHMMMMMMMMMMMMMMMMMMMM",  // ProcedureLongName
    "AABBBCHHHHHHHHHHIIFGDDJJJJJFGIKKKKKFGIJJJJJFGISSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSMMMMMMMMMMMMMMMMMMMM",  // InputRecord
    "AABBBCSSSSSSSSSGGGSSDDJJJJJFGIKKKKKFGIJJJJJFGISSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSMMMMMMMMMMMMMMMMMMMM",  // InputRecordAndOr
    "AABBBCSSSSSSSSSSSSSSSSSSSSSSSSFFFFGFJJJJJKKKKKJJHHHHHHHHHHHHHHDDFFDDEEDDEESSSSSSMMMMMMMMMMMMMMMMMMMM",  // InputField
    "AABBBCHHHHHHHHHHSSSSDDSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSMMMMMMMMMMMMMMMMMMMM",  // InputExternalRecord
    "AABBBCSSSSSSSSSSSSSSIIIIIIIIIISSSSSSSSSSSSSSSSSSHHHHHHHHHHHHHHDDFFSSEEDDEESSSSSSMMMMMMMMMMMMMMMMMMMM",  // InputExternalField
    "AABBBCDDFEEIIIIIIIIIIIIIILLLLLLLLLLHHHHHHHHHHHHHHIIIIIIIIIIIIIIJJJJJKKDDEEDDSSSSMMMMMMMMMMMMMMMMMMMM",  // CalcSpec
    "AABBBCDDFEEIIIIIIIIIIIIIILLLLLLLLLLHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHMMMMMMMMMMMMMMMMMMMM",  // CalcExtended
    "AABBBCSSSSSSSSSSSSSSSSSSSSSSSSSSSSSHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHMMMMMMMMMMMMMMMMMMMM",  // CalcExtendedContinuation
    "AABBBSPPPPPSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSMMMMMMMMMMMMMMMMMMMM",  // FreeBegin
    "AABBBSS_________________________________________________________________________MMMMMMMMMMMMMMMMMMMM",  // FreeCalc
    "AABBBSPPPPPPPPPSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSMMMMMMMMMMMMMMMMMMMM",  // FreeEnd
    "AABBBCHHHHHHHHHHFGSSGDDGEEFDDHHHHHHHHHHJJJKKKJJJKKKSSSSSSSSSSSSSSSSSSSSSSSSSSSSSMMMMMMMMMMMMMMMMMMMM",  // OutputRecord
    "AABBBCSSSSSSSSSFFFSSFDDGEEFDDHHHHHHHHHHSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSMMMMMMMMMMMMMMMMMMMM",  // OutputRecordAndOr
    "AABBBCSSSSSSSSSSSSSSFDDGEEFDDHHHHHHHHHHHHHHFGSJJJJJFHHHHHHHHHHHHHHHHHHHHHHHHHHHHMMMMMMMMMMMMMMMMMMMM",  // OutputField
    "AABBBCSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSHHHHHHHHHHHHHHHHHHHHHHHHHHHHMMMMMMMMMMMMMMMMMMMM",  // OutputFieldContinuation
    "AABBBCHHHHHHHHHHFGGGFDDGEEFDDHHHHHHHHHHSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSMMMMMMMMMMMMMMMMMMMM",  // OutputRecordAddDel
    "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",  // CompileTimeData
    "AABBBCPPPPPPQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ",  // CompilerDirective
    "AABBBCXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",  // SqlLine
};

// Gives the variant's template for the layout if it has one, the first match winning, and
// otherwise the built-in row. The layout is used directly as an index, so kClassTemplates has to
// stay in the order of LineLayout.
const char* templateOf(LineLayout layout) {
  for (int i = 0; i < variant.templateRowCount; ++i)
    if (variant.templateRows[i].layout == layout) return variant.templateRows[i].text;
  return kClassTemplates[layout];
}

// Style templates of the directives, by directive index.
const char* const kDirectiveTemplates[] = {
    "AABBBCPPPPPPSQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ",
    "AABBBCPPPPPPSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM",
    "AABBBCPPPPPPSJJJSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM",
    "AABBBCPPPPPSQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM",
    "AABBBCPPPPPPPSQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQMMMMMMMMMMMMMMMMMMMM",
    "AABBBCPPPPPPPSQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQMMMMMMMMMMMMMMMMMMMM",
    "AABBBCPPPPPPPPPSQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQMMMMMMMMMMMMMMMMMMMM",
    "AABBBCPPPPPPSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSMMMMMMMMMMMMMMMMMMMM",
    "AABBBCPPPPSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSMMMMMMMMMMMMMMMMMMMM",
    "AABBBCPPPPPPPPPPPSQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQMMMMMMMMMMMMMMMMMMMM",
    "AABBBCPPPPPPPPPPPPPSQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQMMMMMMMMMMMMMMMMMMMM",
    "AABBBCPPPSQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQMMMMMMMMMMMMMMMMMMMM",
    "AABBBCPPPPPSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSMMMMMMMMMMMMMMMMMMMM",
    "AABBBCPPPPPSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSMMMMMMMMMMMMMMMMMMMM",
    "AABBBCPPPPPPPPPSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSMMMMMMMMMMMMMMMMMMMM",
    "AABBBCPPPPPPPPQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM",
};

// A free-form operation code: its operands, which must be present ('N')
// or may be left out ('Y'), and the style letter of each. An operand count
// of -1 stands for an expression.
struct FreeOpcode {
  const char* word;
  int operands;
  const char* flags;
  const char* styles;
};
// Negative on purpose: it differs from every real operand count, including 0 for words like ELSE
// that take none.
constexpr int kExpression = -1;
const FreeOpcode kFreeOpcodes[] = {
    {"ACQ", 2, "NN", "IH"},        {"BEGSR", 1, "N", "I"},       {"CALLP", kExpression, "", ""},
    {"CHAIN", 3, "NNY", "IHI"},    {"CLEAR", 3, "YYN", "IHI"},   {"CLOSE", 1, "N", "H"},
    {"COMMIT", 1, "Y", "I"},       {"DEALLOC", 1, "N", "I"},     {"DELETE", 2, "YN", "IH"},
    {"DOU", kExpression, "", ""},  {"DOW", kExpression, "", ""}, {"DSPLY", 3, "YYY", "IHI"},
    {"DUMP", 1, "Y", "I"},         {"ELSE", 0, "", ""},          {"ELSEIF", kExpression, "", ""},
    {"ENDDO", 0, "", ""},          {"ENDFOR", 0, "", ""},        {"ENDIF", 0, "", ""},
    {"ENDMON", 0, "", ""},         {"ENDSL", 0, "", ""},         {"ENDSR", 1, "Y", "H"},
    {"EVAL", kExpression, "", ""}, {"EVALR", kExpression, "", ""}, {"EXCEPT", 1, "Y", "H"},
    {"EXFMT", 1, "N", "H"},        {"EXSR", 1, "N", "H"},        {"FEOD", 1, "N", "H"},
    {"FOR", kExpression, "", ""},  {"FORCE", 1, "N", "H"},       {"IF", kExpression, "", ""},
    {"IN", 2, "YN", "IH"},         {"ITER", 0, "", ""},          {"LEAVE", 0, "", ""},
    {"LEAVESR", 0, "", ""},        {"MONITOR", 0, "", ""},       {"NEXT", 2, "NN", "IH"},
    {"ON-ERROR", kExpression, "", ""}, {"OPEN", 1, "N", "H"},    {"OTHER", 0, "", ""},
    {"OUT", 2, "YN", "IH"},        {"POST", 2, "YN", "IH"},      {"READ", 2, "NY", "HI"},
    {"READC", 1, "N", "H"},        {"READE", 3, "NNY", "IHI"},   {"READP", 2, "NY", "HI"},
    {"READPE", 3, "NNY", "IHI"},   {"REL", 2, "NN", "IH"},       {"RESET", 3, "YYN", "IHI"},
    {"RETURN", kExpression, "", ""}, {"ROLBK", 0, "", ""},       {"SELECT", 0, "", ""},
    {"SETGT", 2, "NN", "IH"},      {"SETLL", 2, "NN", "IH"},     {"SORTA", 1, "N", "H"},
    {"TEST", 2, "YN", "II"},       {"TOTAL-CALCS", 0, "", ""},   {"UNLOCK", 1, "N", "H"},
    {"UPDATE", 2, "NY", "HI"},     {"WHEN", kExpression, "", ""}, {"WRITE", 2, "NY", "IH"},
};
constexpr int kFreeOpcodeCount = static_cast<int>(sizeof kFreeOpcodes / sizeof kFreeOpcodes[0]);

// The end of the text counts as the end of a word. An opening parenthesis does not; FreeOpcodeAt
// steps over an extender before it asks.
bool endsWord(const std::string& t, std::size_t i) {
  return i >= t.size() || t[i] == ' ' || t[i] == ';' || t.compare(i, 2, "//") == 0;
}

// The first word of a free-form line from column 8, ended by a blank, ";"
// or "(", upper-cased.
std::string firstFreeWord(const std::string& w) {
  // The search starts at offset 7, column 8. A shorter or blank line gives an empty word, which is
  // in none of the lists.
  const std::size_t from = w.find_first_not_of(' ', 7);
  if (from == std::string::npos) return {};
  std::size_t to = from;
  while (to < w.size() && w[to] != ' ' && w[to] != ';' && w[to] != '(') ++to;
  return w.substr(from, to - from);
}

// Columns 26 to 32. The text needs at least 25 characters, as substr throws when it starts past
// the end, so callers pass the work area and not the raw line.
std::string fixedOpcode(const std::string& w) { return w.substr(25, 7); }

// Lines that a walk down from a statement must not cross: a directive that begins or ends free
// form, the start of another statement, and the marker of compile-time data.
bool isBoundary(QuilletCONTEXT* context, tele* e) {
  const std::string t = lineText(context, e);
  return IsFreeDirective(t.c_str()) || IsEndFreeDirective(t.c_str()) || FreeOpcodeAt(t.c_str()) >= 0 ||
         IsCompileTimeDataMarker(t.c_str());
}

// Columns 6 and 7 are blank, or the line is too short to have them. A letter or a slash there
// means that the line is not a plain free-form one.
bool blank67(const std::string& t) { return (t.size() < 6 || t[5] == ' ') && (t.size() < 7 || t[6] == ' '); }

// Operands of a free-form statement, walked over its lines.
struct OperandWalk {
  // Index into kFreeOpcodes. It has to be set to a valid row before walkLine is called.
  int row = -1;
  int index = 0;           // operand being read or next to start
  bool inOperand = false;
  bool inLiteral = false;
  // The last line ended in "..." inside a name, so the next word belongs to the same operand and
  // keeps its letter.
  bool continuedName = false;
  int depth = 0;           // open parentheses of the operand
  int options = 0;         // option words of CLEAR, RESET and IN
  bool ended = false;      // ";" seen
  // Stays 0 during the counting walk. The styling walk needs it to know whether optional operands
  // were left out.
  int operandCount = 0;    // operands of the whole statement (from a first walk)
  char letter = '_';       // style of the operand being read
};

// Tells whether the word stands at i as a whole: a blank before it, and a blank, ";", "//" or the
// end of the line after it. The word has to be given in upper case, as only the text is folded.
bool isOptionWord(const std::string& t, std::size_t i, const char* word) {
  const std::size_t n = std::strlen(word);
  if (i == 0 || t[i - 1] != ' ') return false;
  for (std::size_t k = 0; k < n; ++k)
    if (i + k >= t.size() || std::toupper(static_cast<unsigned char>(t[i + k])) != word[k]) return false;
  return endsWord(t, i + n);
}

char operandLetter(const OperandWalk& s, int index) {
  const FreeOpcode& op = kFreeOpcodes[s.row];
  if (index >= op.operands) return '_';
  // All operands of DSPLY are optional, so counting the required ones would find none and give
  // '_'. Its operands are styled by position.
  if (s.operandCount < op.operands && std::strcmp(op.word, "DSPLY") != 0) {
    int seen = 0;
    for (int k = 0; k < op.operands; ++k)
      if (op.flags[k] == 'N' && seen++ == index) return op.styles[k];
    return '_';
  }
  return op.styles[index];
}

// Styles one line of a statement (from column 8 on) and moves the walk on.
// With `styles` null only the operands are counted.
void walkLine(const std::string& t, OperandWalk& s, std::string* styles, bool opcodeLine) {
  std::size_t i = 7;
  // Writes nothing in the counting walk, so both walks go through the same code and agree on where
  // operands begin and end.
  auto put = [&](std::size_t at, char letter) {
    if (styles && at < styles->size()) (*styles)[at] = letter;
  };
  if (opcodeLine) {
    // The caller has made sure that this line starts with the operation code of s.row, so the word
    // is stepped over by its length without being compared again.
    i = t.find_first_not_of(' ', 7);
    const std::size_t n = std::strlen(kFreeOpcodes[s.row].word);
    for (std::size_t k = 0; k < n; ++k) put(i + k, 'C');
    i += n;
    // An extender such as the "(H)" of "EVAL(H)" is styled with the operation code, closing
    // parenthesis included.
    if (i < t.size() && t[i] == '(') {
      const std::size_t close = t.find(')', i);
      for (; i <= close && i < t.size(); ++i) put(i, 'C');
    }
  }
  const FreeOpcode& op = kFreeOpcodes[s.row];
  const bool clearReset = std::strcmp(op.word, "CLEAR") == 0 || std::strcmp(op.word, "RESET") == 0;
  const bool in = std::strcmp(op.word, "IN") == 0;
  char& letter = s.letter;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (s.ended) {
      // After the ";" only a comment can still get a style. Leaving the loop here keeps i at the
      // "//", which the code below the loop uses.
      if (t.compare(i, 2, "//") == 0) break;
      continue;
    }
    if (!s.inLiteral && t.compare(i, 2, "//") == 0) break;
    // Expressions are not split into operands and keep '_'. Literals are still followed, so that a
    // ";" or "//" between quotes does not end the statement or start a comment.
    if (op.operands == kExpression) {
      // A doubled quote inside a literal toggles twice and so leaves the literal open. The same
      // holds for the operands below.
      if (c == '\'') s.inLiteral = !s.inLiteral;
      if (c == ';' && !s.inLiteral) s.ended = true;
      continue;
    }
    if (!s.inOperand) {
      if (c == ' ') continue;
      if (c == ';') {
        s.ended = true;
        continue;
      }
      s.inOperand = true;
      s.depth = 0;
      // The index was not moved on at the end of the last line, so neither it nor the letter
      // changes here.
      if (s.continuedName) {
        s.continuedName = false;
      } else if (clearReset && (isOptionWord(t, i, "*NOKEY") || isOptionWord(t, i, "*ALL"))) {
        letter = (t[i + 1] == 'N' || t[i + 1] == 'n') && s.index == 0 ? 'I' : 'H';
        ++s.options;
      } else if (in && isOptionWord(t, i, "*LOCK")) {
        letter = s.index == 0 ? 'I' : 'H';
        ++s.options;
      } else if (clearReset) {
        // The operands before this one were all option words exactly when options equals index. In
        // "CLEAR *NOKEY *ALL rec" the name comes at index 2 with two options and gets I. In "CLEAR
        // a b", a gets I, and b, at index 1 with no options, gets H.
        letter = s.index < op.operands ? (s.options == s.index ? 'I' : 'H') : '_';
      } else if (in) {
        letter = s.index < op.operands ? 'H' : '_';
      } else {
        letter = operandLetter(s, s.index);
      }
    }
    // Runs for the first character of an operand too, so an operand that opens with a quote or a
    // parenthesis is followed from the start.
    if (c == '\'') s.inLiteral = !s.inLiteral;
    else if (!s.inLiteral && c == '(') ++s.depth;
    else if (!s.inLiteral && c == ')' && s.depth > 0) --s.depth;
    // Blanks inside a literal or inside parentheses belong to the operand: "%subst(a : 1)" counts
    // as one. Only at depth 0 does a blank or ";" close it.
    if (!s.inLiteral && s.depth == 0 && (c == ' ' || c == ';')) {
      s.inOperand = false;
      ++s.index;
      if (c == ';') s.ended = true;
      continue;
    }
    put(i, letter);
  }
  // "//" starts a comment to the end of the line.
  if (i < t.size() && styles)
    for (std::size_t k = i; k < t.size() && k < styles->size(); ++k) (*styles)[k] = 'M';
  // A name ending in "..." keeps its operand on the next line; a literal
  // continued with "+" or "-" stays open; any other operand ends here.
  if (s.inOperand) {
    // Here i is the end of the text or the start of the comment, so a comment is never taken for
    // part of the operand.
    std::size_t end = std::min(i, t.size());
    while (end > 0 && t[end - 1] == ' ') --end;
    if (!s.inLiteral && end >= 3 && t.compare(end - 3, 3, "...") == 0) {
      s.continuedName = true;
      s.inOperand = false;
    } else if (!s.inLiteral && s.depth == 0) {
      // Reached only outside literals and parentheses. In the other case inOperand stays true, and
      // the next line goes on in the same operand from column 8, with its leading blanks styled as
      // part of it.
      s.inOperand = false;
      ++s.index;
    }
  }
}

// The result is always as long as asked for. A short line cuts the template, and columns beyond
// kWorkColumns keep '_'. Each template needs at least kWorkColumns characters, as that many may be
// copied.
std::string styleOf(const char* tmpl, std::size_t length) {
  std::string styles(length, '_');
  std::memcpy(styles.data(), tmpl, std::min<std::size_t>(length, kWorkColumns));
  return styles;
}

void setStyles(QuilletCONTEXT* context, tele* e, const std::string& styles) {
  EditSetStyle(context, e, static_cast<unsigned short>(styles.size()), styles.c_str());
}

// The lines of the statement that starts at `first` and ends at `last`, in order.
std::vector<tele*> linesBetween(QuilletCONTEXT* context, tele* first, tele* last) {
  // Both ends are included. If last is not at or below first, the list runs to the end of the
  // member.
  std::vector<tele*> out;
  for (tele* e = first; e; e = GOTONextLine(context, e)) {
    out.push_back(e);
    if (e == last) break;
  }
  return out;
}

// Walks the statement twice: first to count its operands, then to style them, because
// operandLetter cannot choose a letter before it knows how many operands there are. The state is
// carried from line to line, so the lines have to be complete and in order, and the list must not
// be empty.
void styleStatement(QuilletCONTEXT* context, const std::vector<tele*>& lines) {
  std::vector<std::string> texts;
  for (tele* e : lines) texts.push_back(lineText(context, e));
  OperandWalk counting;
  counting.row = FreeOpcodeAt(texts[0].c_str());
  // Without a known operation code there is no table row to walk by, so only the fixed columns and
  // the comments are styled.
  if (counting.row < 0) {
    for (tele* e : lines) HighlightFreeLine(context, e);
    return;
  }
  for (std::size_t k = 0; k < texts.size(); ++k) walkLine(texts[k], counting, nullptr, k == 0);
  OperandWalk s;
  s.row = counting.row;
  // At the end of the counting walk the index has moved past each finished operand, so it is their
  // number.
  s.operandCount = counting.index;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    std::string styles(texts[k].size(), '_');
    std::memcpy(styles.data(), "AABBBSS", std::min<std::size_t>(7, styles.size()));
    walkLine(texts[k], s, &styles, k == 0);
    setStyles(context, lines[k], styles);
  }
}

void styleLineAlone(QuilletCONTEXT* context, tele* e) {
  const std::string t = lineText(context, e);
  const LineLayout layout = ClassifyLineText(context, e, t.c_str());
  // Free-form lines must not go through HighlightLine here. It would call HighlightFreeCalc, which
  // can call this function again for the same line.
  if (layout == FreeCalc)
    HighlightFreeLine(context, e);
  else
    HighlightLine(context, e, layout, static_cast<unsigned short>(t.size()));
}

bool upperChar(std::string& text, std::size_t i) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  // A byte of a double-byte character is left alone, since folding it could turn it into a
  // different character.
  if (EditIsCharDBCS(c)) return false;
  text[i] = static_cast<char>(std::toupper(c));
  return true;
}

}  // namespace

// Collects the classes a line belongs to. Lines without a usable layout get only kEveryLine, and
// comment and SQL lines return before any column is looked at. For the rest, columns 81 to 100 and
// the operation code decide.
std::uint32_t LineClassBits(const char* text, LineLayout layout) {
  if (layout == UnknownLine || layout == CompileTimeData || layout == NoLayout) return kEveryLine;
  const std::string w = workArea(text, text ? std::strlen(text) : 0);
  std::uint32_t bits = kEveryLine;
  if (layout == CommentLine) return bits | kCommentBit;
  if (layout == SqlLine) return bits | variant.sqlBits;
  // Anything but blanks from column 81 on counts as a comment on the line.
  if (w.find_first_not_of(' ', 80) != std::string::npos) bits |= kCommentBit;
  if (layout == ProcedureSpec) bits |= variant.procedureBits;
  if (layout == CalcSpec || layout == CalcExtended) {
    const std::string code = fixedOpcode(w);
    for (const char* f : kFixedFlowWords)
      if (code == f) bits |= kFlowBit;
    if (code == "BEGSR  " || code == "ENDSR  ") bits |= kSubroutineBit;
    // A variant whose actionBits are zero has no such operations, and the two words then mean
    // nothing special.
    if (variant.actionBits && (code == "BEGACT " || code == "ENDACT ")) bits |= variant.actionBits;
  }
  if (layout == FreeCalc) {
    const std::string word = firstFreeWord(w);
    for (const char* f : kFreeFlowWords)
      if (word == f) bits |= kFlowBit;
    if (word == "BEGSR" || word == "ENDSR") bits |= kSubroutineBit;
    if (variant.actionBits && (word == "BEGACT" || word == "ENDACT")) bits |= variant.actionBits;
  }
  return bits;
}

// Styles one line by its layout and returns 0 in every case. Show lines are passed over, and a
// free-form line is handed on, which can restyle other lines as well.
int HighlightLine(QuilletCONTEXT* context, tele* element, LineLayout layout, unsigned short length) {
  if (!element || EditIsShowLine(element)) return 0;
  if (layout == CompilerDirective) {
    const std::string t = lineText(context, element);
    const std::uint16_t index = DirectiveIndex(t.c_str());
    // A line with an unknown directive word keeps the styles it had.
    if (index == kNoDirective) return 0;
    // The index selects the row directly, so kDirectiveTemplates has to stay in the order in which
    // DirectiveIndex numbers the words.
    setStyles(context, element, styleOf(kDirectiveTemplates[index], length));
    return 0;
  }
  if (layout == FreeCalc) {
    HighlightFreeCalc(context, element);
    return 0;
  }
  setStyles(context, element, styleOf(templateOf(layout), length));
  return 0;
}

// Styles a free-form line without looking at its operands, for lines that are not part of a
// complete statement. The first seven columns get the same letters as in the FreeCalc template.
void HighlightFreeLine(QuilletCONTEXT* context, tele* element) {
  const std::string t = lineText(context, element);
  std::string styles(t.size(), '_');
  std::memcpy(styles.data(), "AABBBSS", std::min<std::size_t>(7, styles.size()));
  const std::size_t comment = t.size() > 7 ? t.find("//", 7) : std::string::npos;
  if (comment != std::string::npos) std::fill(styles.begin() + static_cast<long>(comment), styles.end(), 'M');
  setStyles(context, element, styles);
}

const char* FreeOpcodeName(int row) { return row >= 0 && row < kFreeOpcodeCount ? kFreeOpcodes[row].word : ""; }

// Returns the table row of the operation code that begins the line, or -1. Columns 6 and 7 have to
// be blank and the first word from column 8 has to match in any case of letters. A null text
// counts as empty.
int FreeOpcodeAt(const char* text) {
  const std::size_t n = text ? std::strlen(text) : 0;
  if (n < 7 || text[5] != ' ' || text[6] != ' ') return -1;
  const std::string t(text, n);
  const std::size_t from = t.find_first_not_of(' ', 7);
  if (from == std::string::npos) return -1;
  for (int row = kFreeOpcodeCount - 1; row >= 0; --row) {
    const char* word = kFreeOpcodes[row].word;
    const std::size_t len = std::strlen(word);
    bool same = from + len <= n;
    for (std::size_t k = 0; same && k < len; ++k)
      same = std::toupper(static_cast<unsigned char>(t[from + k])) == word[k];
    if (!same) continue;
    std::size_t after = from + len;
    if (after < n && t[after] == '(') {
      const std::size_t close = t.find(')', after);
      // An extender without its closing parenthesis is not accepted, so walkLine can count on
      // finding one.
      if (close == std::string::npos) continue;
      after = close + 1;
    }
    // The whole word has to match, which keeps READ from being found in "READE file". After an
    // extender the same rule applies: "EVAL(H) x" is accepted, "EVAL(H)x" is not.
    if (endsWord(t, after)) return row;
  }
  return -1;
}

// Tells whether a ";" ends the statement on this line. In "a = 'x;y';" the first ";" is inside the
// literal and is passed over, and the last one counts. A ";" after "//" is part of the comment.
bool StatementEndsOnLine(const char* text) {
  const std::string t(text ? text : "");
  bool literal = false;
  for (std::size_t i = 7; i < t.size(); ++i) {
    if (t[i] == '\'') literal = !literal;
    if (literal) continue;
    if (t.compare(i, 2, "//") == 0) return false;
    if (t[i] == ';') return true;
  }
  return false;
}

// Walks up to the line with the operation code. It stops sooner below a line that ends a
// statement, below the directive that begins free form, or at the top of the member, so the line
// returned need not have an operation code. styleStatement allows for that.
tele* FreeStatementStart(QuilletCONTEXT* context, tele* element) {
  tele* current = element;
  while (FreeOpcodeAt(lineText(context, current).c_str()) < 0) {
    tele* previous = GOTOPreviousLine(context, current);
    if (!previous) break;
    const std::string t = lineText(context, previous);
    if (IsFreeDirective(t.c_str()) || StatementEndsOnLine(t.c_str())) break;
    current = previous;
  }
  return current;
}

// Finds the whole statement around the line and styles it as a unit, because the letter of an
// operand depends on all its lines. If no ";" is found before the next boundary, or a line down to
// this one has something in column 6 or 7, the lines are styled one by one.
void HighlightFreeCalc(QuilletCONTEXT* context, tele* element) {
  tele* first = FreeStatementStart(context, element);
  tele* end = nullptr;
  if (StatementEndsOnLine(lineText(context, element).c_str())) {
    end = element;
  } else {
    // An operation code on a later line means that this statement was never ended, and end stays
    // null.
    for (tele* e = GOTONextLine(context, element); e && !isBoundary(context, e); e = GOTONextLine(context, e))
      if (StatementEndsOnLine(lineText(context, e).c_str())) {
        end = e;
        break;
      }
  }
  bool plain = true;
  for (tele* e : linesBetween(context, first, element)) plain = plain && blank67(lineText(context, e));
  if (end && plain) {
    styleStatement(context, linesBetween(context, first, end));
    // A parse of a range reaches the lines below itself; styling them here
    // too would make it quadratic.
    if (!InRangeParse())
      for (tele* e = GOTONextLine(context, end); e && !isBoundary(context, e); e = GOTONextLine(context, e))
        styleLineAlone(context, e);
    return;
  }
  // Only the lines from the start of the statement to this one are styled; those below wait for
  // their own call.
  for (tele* e : linesBetween(context, first, element)) styleLineAlone(context, e);
}

// True for the first line of such a statement as well as for its continuation lines, so a caller
// need not know which of the two it has.
bool HasContinuationLines(LineLayout layout) {
  switch (layout) {
    case FileSpec: case FileKeywords: case DefinitionSpec: case DefinitionKeywords: case CalcExtended:
    case CalcExtendedContinuation: case OutputField: case OutputFieldContinuation: case FreeCalc: return true;
    default: return false;
  }
}

// Upper-cases the line in place and returns 1 if a literal is still open at its end. That value
// goes in as inLiteral for the next line, so a continued constant keeps its case. Up to `area` the
// text is folded, and before `fixed` quotes are not looked at.
std::uint16_t UpperCaseLine(std::string& text, LineLayout layout, std::uint16_t inLiteral) {
  std::size_t area = 80;
  switch (layout) {
    case CommentLine: area = 6; break;
    case CompileTimeData: area = CompileTimeDataMarkerLength(text.c_str()); break;
    case CompilerDirective: area = 7 + DirectiveLength(text.c_str()); break;
    case SqlLine: area = 6 + SqlStartLength(text.c_str()); break;
    // Without a comment find gives npos, and the minimum makes that the length of the text.
    case FreeCalc: area = std::min(text.find("//", 7), text.size()); break;
    default: break;
  }
  area = std::min(area, text.size());
  // The offset where the continued part of the line starts: 35 for the extended factor 2, 43 for
  // keywords, 52 for the constant or edit word. An open literal goes on only from there, so the
  // columns before it are folded even when inLiteral is 1.
  std::size_t fixed = 0;
  switch (layout) {
    case CalcExtended: case CalcExtendedContinuation: fixed = 35; break;
    case FileSpec: case FileKeywords: case DefinitionSpec: case DefinitionKeywords: fixed = 43; break;
    case OutputField: case OutputFieldContinuation: fixed = 52; break;
    default: break;
  }
  // A line shorter than the limit must not be indexed past its end.
  fixed = std::min(fixed, area);
  const bool record = layout == InputRecord || layout == InputRecordAndOr;
  // The compared characters of the three record identification codes.
  auto kept = [&](std::size_t i) { return record && (i == 29 || i == 37 || i == 45); };
  for (std::size_t i = 0; i < fixed; ++i)
    if (!kept(i)) upperChar(text, i);
  bool literal = inLiteral != 0;
  for (std::size_t i = fixed; i < area; ++i) {
    // The quote only switches the state. With "eval x = 'abc'" everything up to the first quote is
    // folded and abc stays as typed.
    if (text[i] == '\'') literal = !literal;
    else if (!literal && !kept(i)) upperChar(text, i);
  }
  return literal ? 1 : 0;
}

namespace {

void upperAndStore(QuilletCONTEXT* context, tele* e, LineLayout layout, std::uint16_t& literal) {
  const std::string before = lineText(context, e);
  std::string text = before;
  literal = UpperCaseLine(text, layout, literal);
  // The line is written only if something changed, so a line already in upper case is not edited.
  if (text != before) EditSetText(context, e, static_cast<unsigned short>(text.size()), text.c_str());
}

// Maps a continuation layout to the layout of the line it continues; every other layout is its own
// head. UpperCaseStatement uses this to see which lines belong together.
LineLayout headOf(LineLayout layout) {
  switch (layout) {
    case CalcExtendedContinuation: return CalcExtended;
    case DefinitionKeywords: return DefinitionSpec;
    case FileKeywords: return FileSpec;
    case OutputFieldContinuation: return OutputField;
    case ProcedureLongName: return ProcedureSpec;
    default: return layout;
  }
}

LineLayout classifyOnly(QuilletCONTEXT* context, tele* e) {
  const std::string t = lineText(context, e);
  return ClassifyLineText(context, e, t.c_str());
}

}  // namespace

// Upper-cases all the lines of the statement that contains the element, from its first line down,
// so that the open-literal state is right on each of them. Free-form statements end at ";", the
// others at the first line that is not a continuation.
void UpperCaseStatement(QuilletCONTEXT* context, tele* element, LineLayout layout) {
  std::uint16_t literal = 0;
  if (layout == FreeCalc) {
    // A show line (a format line the user inserted) ends the walk.
    for (tele* e = FreeStatementStart(context, element); e && !EditIsShowLine(e); e = e->next) {
      const LineLayout l = classifyOnly(context, e);
      if (l != CommentLine) upperAndStore(context, e, l, literal);
      // The line is read again after it was stored. Comment lines come through here as well.
      if (StatementEndsOnLine(lineText(context, e).c_str())) break;
    }
    return;
  }
  const LineLayout head = headOf(layout);
  // The head itself does not count, so a second head line starts a new statement and ends the walk
  // in either direction.
  auto continuation = [&](LineLayout l) { return l != head && headOf(l) == head; };
  tele* start = element;
  if (layout != head) {
    for (tele* e = GOTOPreviousLine(context, element); e; e = GOTOPreviousLine(context, e)) {
      const LineLayout l = classifyOnly(context, e);
      // Comment lines between the parts of a statement are stepped over without becoming its
      // start.
      if (l == CommentLine) continue;
      if (l == head) {
        start = e;
        break;
      }
      if (!continuation(l)) break;
      // If the head is never found, the topmost continuation line is used as the start.
      start = e;
    }
  }
  for (tele* e = start; e;) {
    const LineLayout l = classifyOnly(context, e);
    // Comment lines are neither changed nor allowed to alter the literal state, so a literal can
    // stay open across them.
    if (l != CommentLine) upperAndStore(context, e, l, literal);
    e = GOTONextLine(context, e);
    if (!e) break;
    const LineLayout next = classifyOnly(context, e);
    // For a layout without continuations this is true at the first line below that is not a
    // comment, so only the one line is changed.
    if (next != CommentLine && !continuation(next)) break;
  }
}

}  // namespace rpgparser
