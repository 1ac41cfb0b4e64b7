// The program source of a designed application as the stand-in language
// reads it: fixed-form RPG. Shared by the language library, which runs it,
// and its compiler, which checks it.
//
//   D specifications: stand-alone fields (S in column 24): name 7-21,
//     length 33-39, type 40 (A character, P packed, S zoned, I integer,
//     N indicator; blank: P with decimals, else A), decimals 41-42,
//     keywords 44-80 (INZ).
//   F specifications: a file (name 7-16) read by CHAIN, its host file in
//     the keyword EXTFILE('LIB/FILE').
//   C specifications: factor 1 12-25, operation code 26-35, factor 2
//     36-49, result field 50-63; EVAL, IF, DOW, DOU and WHEN take the
//     extended factor 2 (36-80), which goes on in the following C lines
//     that hold only it; resulting indicators 71-76 (SETON, SETOFF).
//   A "*" in column 7, or a line whose first character is "*", is a comment.
//
// Action subroutines are BEGACT (part in factor 1, event in factor 2,
// window in the result field; the name is the three joined by "+", empty
// ones at the end left out) ... ENDACT, user subroutines BEGSR NAME ...
// ENDSR.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <istream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace guilang {

inline std::string upperText(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

inline std::string trimmedText(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Columns FIRST..LAST (1-based) of a line, trimmed.
inline std::string columnText(const std::string& line, std::size_t first, std::size_t last) {
  if (line.size() < first) return {};
  return trimmedText(line.substr(first - 1, last - first + 1));
}

// ---- expressions -------------------------------------------------------------

struct Expr {
  enum Kind { Number, Text, Special, Field, Unary, Binary, Call } kind = Number;
  std::string text;  // the number's or text's characters, a special word, a field, an operator, a function
  std::vector<std::shared_ptr<const Expr>> operands;
  std::size_t depth = 1;  // 1 + the deepest operand's
};
using ExprPtr = std::shared_ptr<const Expr>;

// How deep an expression nests at most: parentheses, operators, NOT, signs
// and calls each a level. Reading, checking and running it go down its
// levels, so the bound keeps that within the program's stack.
inline constexpr std::size_t kDeepestExpression = 1000;

// The built-in functions the language runs and how many operands each takes
// (most: -1, any number from the least).
struct Builtin {
  const char* name;
  int least;
  int most;
};
inline constexpr Builtin kBuiltins[] = {
    {"%GETATR", 3, 3}, {"%SETATR", 3, 3}, {"%CHAR", 1, 1}, {"%TRIM", 1, 1}, {"%TRIML", 1, 1},
    {"%TRIMR", 1, 1},  {"%LEN", 1, 1},    {"%INT", 1, 1},  {"%EDITC", 2, 2}, {"%ABS", 1, 1},
    {"%SUBST", 2, 3},  {"%REM", 2, 2},    {"%DIV", 2, 2}};

// The selection box of the run time, called as a procedure:
// SELBOX(message file : prompt number : number : item number ...).
inline constexpr const char* kSelectionBox = "SELBOX";

inline const Builtin* builtinNamed(const std::string& name) {
  for (const Builtin& b : kBuiltins)
    if (name == b.name) return &b;
  return nullptr;
}

// The special words of expressions.
inline bool specialWord(const std::string& word) {
  static const std::set<std::string> words = {"*ON",    "*OFF",  "*BLANK", "*BLANKS", "*ZERO",
                                              "*ZEROS", "*INLR", "*IN(LR)"};
  return words.count(word) > 0;
}

// Reads an expression; `fault` gets what is wrong, empty when it read.
class ExprReader {
public:
  explicit ExprReader(const std::string& text) : s_(text) {}

  ExprPtr whole(std::string& fault) {
    ExprPtr e = orExpr();
    skip();
    if (fault_.empty() && at_ < s_.size()) fault_ = "unexpected '" + s_.substr(at_, 10) + "'";
    fault = fault_;
    return fault_.empty() ? e : nullptr;
  }

  // An assignment "TARGET = EXPRESSION": the target (a field, *INLR or
  // %SETATR(...)) and the value.
  bool assignment(ExprPtr& target, ExprPtr& value, std::string& fault) {
    target = primary();
    skip();
    if (fault_.empty() && (!target || (target->kind != Expr::Field && target->kind != Expr::Special &&
                                       !(target->kind == Expr::Call && target->text == "%SETATR"))))
      fault_ = "the left side is not a field, *INLR or %SETATR";
    if (fault_.empty() && !take("=")) fault_ = "'=' expected";
    if (fault_.empty()) value = orExpr();
    skip();
    if (fault_.empty() && at_ < s_.size()) fault_ = "unexpected '" + s_.substr(at_, 10) + "'";
    fault = fault_;
    return fault_.empty();
  }

private:
  const std::string& s_;
  std::size_t at_ = 0;
  std::string fault_;
  std::size_t reading_ = 0;  // the levels being read now

  // One level more of the reading, refused past the deepest an expression
  // nests.
  class Level {
  public:
    explicit Level(ExprReader& r) : r_(r) {
      if (++r_.reading_ > kDeepestExpression) r_.tooDeep();
    }
    ~Level() { --r_.reading_; }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

  private:
    ExprReader& r_;
  };
  void tooDeep() {
    if (fault_.empty()) fault_ = "the expression nests deeper than " + std::to_string(kDeepestExpression) + " levels";
  }

  void skip() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t')) ++at_;
  }
  static bool nameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '#' || c == '$' || c == '@';
  }
  // The word at the cursor (letters of a name), upper-cased, not taken.
  std::string peekWord() const {
    std::size_t end = at_;
    while (end < s_.size() && nameChar(s_[end])) ++end;
    return upperText(s_.substr(at_, end - at_));
  }
  bool takeWord(const char* word) {
    skip();
    const std::string w = peekWord();
    if (w != word) return false;
    at_ += w.size();
    return true;
  }
  bool take(const char* op) {
    skip();
    const std::string o(op);
    if (s_.compare(at_, o.size(), o) != 0) return false;
    // "<" is not "<=" or "<>", ">" is not ">=", "*" is not "**".
    if ((o == "<" || o == ">") && at_ + 1 < s_.size() && (s_[at_ + 1] == '=' || s_[at_ + 1] == '>')) return false;
    at_ += o.size();
    return true;
  }
  ExprPtr node(Expr::Kind kind, std::string text, std::vector<ExprPtr> operands = {}) {
    auto e = std::make_shared<Expr>();
    e->kind = kind;
    e->text = std::move(text);
    e->operands = std::move(operands);
    for (const ExprPtr& o : e->operands)
      if (o) e->depth = std::max(e->depth, o->depth + 1);
    if (e->depth > kDeepestExpression) tooDeep();
    return e;
  }

  ExprPtr orExpr() {
    ExprPtr left = andExpr();
    while (fault_.empty() && takeWord("OR")) left = node(Expr::Binary, "OR", {left, andExpr()});
    return left;
  }
  ExprPtr andExpr() {
    ExprPtr left = notExpr();
    while (fault_.empty() && takeWord("AND")) left = node(Expr::Binary, "AND", {left, notExpr()});
    return left;
  }
  ExprPtr notExpr() {
    if (takeWord("NOT")) {
      const Level level(*this);
      return fault_.empty() ? node(Expr::Unary, "NOT", {notExpr()}) : nullptr;
    }
    return comparison();
  }
  ExprPtr comparison() {
    ExprPtr left = sum();
    for (const char* op : {"<>", "<=", ">=", "=", "<", ">"})
      if (fault_.empty() && take(op)) return node(Expr::Binary, op, {left, sum()});
    return left;
  }
  ExprPtr sum() {
    ExprPtr left = product();
    while (fault_.empty()) {
      if (take("+")) left = node(Expr::Binary, "+", {left, product()});
      else if (take("-")) left = node(Expr::Binary, "-", {left, product()});
      else break;
    }
    return left;
  }
  ExprPtr product() {
    ExprPtr left = unary();
    while (fault_.empty()) {
      skip();
      if (s_.compare(at_, 2, "**") == 0) {
        fault_ = "'**' is not in the language";
        break;
      }
      if (take("*")) left = node(Expr::Binary, "*", {left, unary()});
      else if (take("/")) left = node(Expr::Binary, "/", {left, unary()});
      else break;
    }
    return left;
  }
  ExprPtr unary() {
    const bool minus = take("-");
    if (minus || take("+")) {
      const Level level(*this);
      if (!fault_.empty()) return nullptr;
      return minus ? node(Expr::Unary, "-", {unary()}) : unary();
    }
    return primary();
  }
  ExprPtr primary() {
    skip();
    if (!fault_.empty()) return nullptr;
    if (at_ >= s_.size()) {
      fault_ = "an operand is missing";
      return nullptr;
    }
    const char c = s_[at_];
    if (c == '(') {
      ++at_;
      const Level level(*this);
      if (!fault_.empty()) return nullptr;
      ExprPtr inner = orExpr();
      if (fault_.empty() && !take(")")) fault_ = "')' expected";
      return inner;
    }
    if (c == '\'') return textLiteral();
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
      std::size_t end = at_;
      bool point = false;
      while (end < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[end])) || (s_[end] == '.' && !point))) {
        point = point || s_[end] == '.';
        ++end;
      }
      const std::string digits = s_.substr(at_, end - at_);
      at_ = end;
      if (digits == "." || digits.size() > 31) fault_ = "not a number: " + digits;
      return node(Expr::Number, digits);
    }
    if (c == '*') {
      ++at_;
      std::string word = "*" + peekWord();
      at_ += word.size() - 1;
      if (word == "*IN" && take("(")) {
        skip();
        const std::string inside = peekWord();
        at_ += inside.size();
        if (!take(")")) fault_ = "')' expected";
        word = "*IN(" + inside + ")";
      }
      if (!specialWord(word)) fault_ = "the special word " + word + " is not in the language";
      return node(Expr::Special, word == "*IN(LR)" ? "*INLR" : word);
    }
    if (c == '%') {
      ++at_;
      const std::string name = "%" + peekWord();
      at_ += name.size() - 1;
      const Builtin* b = builtinNamed(name);
      if (!b) {
        fault_ = "the built-in function " + name + " is not in the language";
        return nullptr;
      }
      return call(name, b->least, b->most);
    }
    if (nameChar(c)) {
      const std::string name = peekWord();
      at_ += name.size();
      skip();
      if (at_ < s_.size() && s_[at_] == '(') {
        if (name != kSelectionBox) {
          fault_ = "the procedure " + name + " is not one the language runs";
          return nullptr;
        }
        return call(name, 4, 1000);
      }
      return node(Expr::Field, name);
    }
    fault_ = std::string("unexpected '") + c + "'";
    return nullptr;
  }
  ExprPtr textLiteral() {
    std::string text;
    std::size_t end = at_ + 1;
    for (;; ++end) {
      if (end >= s_.size()) {
        fault_ = "a literal without its closing quote";
        return nullptr;
      }
      if (s_[end] != '\'') {
        text += s_[end];
      } else if (end + 1 < s_.size() && s_[end + 1] == '\'') {
        text += '\'';
        ++end;
      } else {
        break;
      }
    }
    at_ = end + 1;
    return node(Expr::Text, text);
  }
  ExprPtr call(const std::string& name, int least, int most) {
    if (!take("(")) {
      fault_ = "'(' expected after " + name;
      return nullptr;
    }
    const Level level(*this);
    if (!fault_.empty()) return nullptr;
    std::vector<ExprPtr> args;
    if (!take(")")) {
      do {
        args.push_back(orExpr());
      } while (fault_.empty() && take(":"));
      if (fault_.empty() && !take(")")) fault_ = "')' expected";
    }
    const int n = static_cast<int>(args.size());
    if (fault_.empty() && (n < least || n > most))
      fault_ = name + " takes " + std::to_string(least) + (most == least ? "" : " or more") + " operands";
    return node(Expr::Call, name, std::move(args));
  }
};

// An operand of a fixed factor: a literal, a number, a special word, *MSGnnnn
// or a field.
inline ExprPtr readOperand(const std::string& text, std::string& fault) {
  if (upperText(text).rfind("*MSG", 0) == 0) {
    auto e = std::make_shared<Expr>();
    e->kind = Expr::Text;
    e->text = upperText(text);
    return e;
  }
  ExprReader reader(text);
  ExprPtr e = reader.whole(fault);
  if (e && e->kind != Expr::Text && e->kind != Expr::Number && e->kind != Expr::Special && e->kind != Expr::Field &&
      !(e->kind == Expr::Unary && e->text == "-" && e->operands[0]->kind == Expr::Number)) {
    fault = "not a literal or a field: " + text;
    return nullptr;
  }
  return e;
}

// ---- the program --------------------------------------------------------------

// A stand-alone field of the definition specifications.
struct FieldDef {
  std::string name;
  char type = 'A';  // A, P, S, I or N
  int length = 1;   // characters, or digits of a number
  int decimals = 0;
  std::string init;  // the INZ operand, empty when none
  long line = 0;
};

// A file of the file specifications: its host file.
struct FileDef {
  std::string name;
  std::string hostFile;  // LIB/FILE
  long line = 0;
};

// One calculation.
struct Statement {
  long line = 0;
  std::string factor1, opcode, factor2, result;  // trimmed; the operation code upper-cased, no extender
  std::string extended;                          // the extended factor 2 of EVAL, IF, DOW, DOU, WHEN
  std::string indicators;                        // the resulting indicators (columns 71-76)
  std::string extender;                          // the operation extender, "(H)"
  std::string conditioning;                      // the level and conditioning indicators (columns 7-11)
  std::string text;                              // as written: its fields, blank-separated
  ExprPtr expression;                            // the condition, or the value of EVAL
  ExprPtr target;                                // the left side of EVAL
  ExprPtr operand1, operand2, operandResult;     // the fixed factors read as operands, where taken
  std::size_t partner = 0;                       // IF: its ELSE or ENDIF; ELSE, WHEN, OTHER: the next; loops: ENDDO
  std::size_t end = 0;                           // IF, DOW, DOU, SELECT, WHEN, OTHER, ELSE: the index of the end
};

// How deep the structures (IF, DOW, DOU, SELECT) of one subroutine nest at
// most: the language runs a structure inside the one around it, so the
// depth, times the subroutines that call one another, is what the run
// needs of its stack.
inline constexpr std::size_t kDeepestNesting = 100;

struct Subroutine {
  std::string name;
  long line = 0;
  bool user = false;  // BEGSR; BEGACT is an action subroutine
  std::vector<Statement> statements;
  std::size_t nesting = 0;  // how deep its structures nest; beyond kDeepestNesting it is not run
};

struct Fault {
  long line;
  const char* id;
  std::string text;
  bool warning = false;
};

struct Program {
  std::vector<FieldDef> fields;
  std::vector<FileDef> files;
  std::vector<Subroutine> subroutines;

  const FieldDef* field(const std::string& name) const {
    for (const FieldDef& f : fields)
      if (f.name == name) return &f;
    return nullptr;
  }
  const FileDef* file(const std::string& name) const {
    for (const FileDef& f : files)
      if (f.name == name) return &f;
    return nullptr;
  }
  const Subroutine* subroutine(const std::string& name, bool user) const {
    for (const Subroutine& s : subroutines)
      if (s.user == user && s.name == name) return &s;
    return nullptr;
  }
};

// The name of an action subroutine: part, event and window joined by "+",
// empty ones at the end left out.
inline std::string actionName(const std::string& part, const std::string& event, const std::string& window) {
  std::string name = upperText(part) + "+" + upperText(event) + "+" + upperText(window);
  while (!name.empty() && name.back() == '+') name.pop_back();
  return name;
}

// The operation codes the language runs, and which take the extended
// factor 2.
struct Operation {
  const char* code;
  bool extended;
};
inline constexpr Operation kOperations[] = {
    {"BEGACT", false}, {"ENDACT", false}, {"BEGSR", false}, {"ENDSR", false},  {"EXSR", false},
    {"SETATR", false}, {"GETATR", false}, {"EVAL", true},   {"IF", true},      {"ELSE", false},
    {"ENDIF", false},  {"END", false},    {"DOW", true},    {"DOU", true},     {"ENDDO", false},
    {"SELECT", false}, {"WHEN", true},    {"OTHER", false}, {"ENDSL", false},  {"DSPLY", false},
    {"CALL", false},   {"CALLP", true},   {"CHAIN", false}, {"SETON", false},  {"SETOFF", false},
    {"RETURN", false}, {"LEAVE", false},  {"ITER", false},  {"LEAVESR", false}};

inline const Operation* operationNamed(const std::string& code) {
  for (const Operation& o : kOperations)
    if (code == o.code) return &o;
  return nullptr;
}

// The words the retired statement language began its lines with.
inline bool retiredWord(const std::string& word) {
  static const std::set<std::string> words = {"BEGSR", "ENDSR", "SET",   "GET",  "GETALL",   "MSGBOX",
                                              "MSGNO", "READ",  "CHOOSE", "LOG", "CLOSE",    "END",
                                              "OPEN",  "DO",    "ENDDO", "GETEVENT"};
  return words.count(word) > 0;
}

// A line of the retired language that happens to hold a specification
// letter in column 6 ("GET CITY TEXT", "SET CITY ..."): its first word a
// word of that language, begun before column 6.
inline bool retiredLine(const std::string& trimmed) {
  const std::string first = upperText(trimmed.substr(0, trimmed.find(' ')));
  return retiredWord(first) && first.size() >= 3 && trimmed.size() > first.size() && trimmed[first.size()] == ' ';
}

inline const char* kRetiredForm =
    "the stand-in's statement language is retired: the program source is fixed-form RPG, calculation "
    "specifications with C in column 6, factor 1 in columns 12-25, the operation code in 26-35, factor 2 in "
    "36-49 and the result field in 50-63 (PART BEGACT EVENT WINDOW ... ENDACT, 'PART' SETATR 'ATTRIBUTE' VALUE, "
    "'PART' GETATR 'ATTRIBUTE' FIELD)";

namespace detail {

inline void readDefinition(const std::string& line, long number, Program& program, std::vector<Fault>& faults) {
  FieldDef f;
  f.line = number;
  f.name = upperText(columnText(line, 7, 21));
  const std::string kind = upperText(columnText(line, 24, 25));
  if (f.name.empty() || kind != "S") {
    faults.push_back({number, "GUI0016", "only stand-alone fields (S in column 24) are read: " + trimmedText(line)});
    return;
  }
  const std::string length = columnText(line, 33, 39), decimals = columnText(line, 41, 42);
  const std::string type = upperText(columnText(line, 40, 40));
  const std::string keywords = columnText(line, 44, 80);
  char* end = nullptr;
  const long n = std::strtol(length.c_str(), &end, 10);
  if (length.empty() || *end || n < 1 || n > 65535) {
    faults.push_back({number, "GUI0016", "the field " + f.name + " needs its length in columns 33-39"});
    return;
  }
  f.length = static_cast<int>(n);
  if (!decimals.empty()) f.decimals = std::atoi(decimals.c_str());
  f.type = type.empty() ? (decimals.empty() ? 'A' : 'P') : type[0];
  const std::string types = "APSIN";
  if (types.find(f.type) == std::string::npos) {
    faults.push_back({number, "GUI0016", std::string("the data type ") + f.type + " of " + f.name +
                                             " is not one the language takes (A, P, S, I, N)"});
    return;
  }
  if ((f.type == 'P' || f.type == 'S') && (f.length > 31 || f.decimals > f.length)) {
    faults.push_back({number, "GUI0016", "the number " + f.name + " takes 1 to 31 digits, decimals among them"});
    return;
  }
  if (f.type == 'I') {
    if (f.length != 3 && f.length != 5 && f.length != 10 && f.length != 20) {
      faults.push_back({number, "GUI0016", "an integer is 3, 5, 10 or 20 digits long: " + f.name});
      return;
    }
    f.decimals = 0;
  }
  if ((f.type == 'A' || f.type == 'N') && !decimals.empty()) {
    faults.push_back({number, "GUI0016", "the field " + f.name + " takes no decimals"});
    return;
  }
  if (f.type == 'N') f.length = 1;
  const std::string upperKeywords = upperText(keywords);
  if (!keywords.empty()) {
    if (upperKeywords.rfind("INZ(", 0) != 0 || keywords.back() != ')') {
      faults.push_back({number, "GUI0016", "the keywords of a field the language takes: INZ(value): " + keywords});
      return;
    }
    f.init = trimmedText(keywords.substr(4, keywords.size() - 5));
    std::string fault;
    if (!readOperand(f.init, fault) || !fault.empty()) {
      faults.push_back({number, "GUI0016", "INZ needs a literal: " + f.init});
      return;
    }
  }
  if (program.field(f.name)) {
    faults.push_back({number, "GUI0016", "a second field " + f.name});
    return;
  }
  program.fields.push_back(f);
}

inline void readFile(const std::string& line, long number, Program& program, std::vector<Fault>& faults) {
  FileDef f;
  f.line = number;
  f.name = upperText(columnText(line, 7, 16));
  const std::string keywords = columnText(line, 44, 80);
  const std::string upperKeywords = upperText(keywords);
  const std::size_t at = upperKeywords.find("EXTFILE('");
  const std::size_t close = at == std::string::npos ? at : keywords.find("')", at + 9);
  if (f.name.empty() || close == std::string::npos) {
    faults.push_back({number, "GUI0016", "a file names its host file in EXTFILE('LIB/FILE'): " + trimmedText(line)});
    return;
  }
  f.hostFile = upperText(keywords.substr(at + 9, close - at - 9));
  if (f.hostFile.find('/') == std::string::npos) {
    faults.push_back({number, "GUI0016", "EXTFILE names the library and the file: LIB/FILE"});
    return;
  }
  program.files.push_back(f);
}

// The calculation of a C line; the extended factor 2 continues on the
// following lines holding only it (columns 7-35 blank).
inline Statement calculation(const std::string& line, long number) {
  Statement s;
  s.line = number;
  s.factor1 = columnText(line, 12, 25);
  std::string code = upperText(columnText(line, 26, 35));
  const std::size_t paren = code.find('(');
  if (paren != std::string::npos) {
    s.extender = code.substr(paren);
    code = trimmedText(code.substr(0, paren));
  }
  s.opcode = code;
  s.conditioning = columnText(line, 7, 11);
  const Operation* op = operationNamed(code);
  if (op && op->extended) {
    s.extended = columnText(line, 36, 80);
  } else {
    s.factor2 = columnText(line, 36, 49);
    s.result = columnText(line, 50, 63);
    s.indicators = upperText(columnText(line, 71, 76));
  }
  return s;
}

// A BEGACT line whose part is longer than factor 1, so that what follows
// it stands further right: read by its words (part, BEGACT, event, window).
inline bool shiftedAction(const std::string& line, Statement& s) {
  std::vector<std::string> w;
  for (std::size_t at = 6; (at = line.find_first_not_of(' ', at)) != std::string::npos;) {
    const std::size_t end = line.find(' ', at);
    w.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end;
  }
  if (w.size() < 2 || w.size() > 4 || upperText(w[1]) != "BEGACT" || w[0].size() <= 14) return false;
  w.resize(4);
  s.factor1 = w[0];
  s.opcode = "BEGACT";
  s.factor2 = w[2];
  s.result = w[3];
  return true;
}

inline void describe(Statement& s) {
  s.text.clear();
  for (const std::string* part : {&s.factor1, &s.opcode, &s.factor2, &s.result, &s.extended, &s.indicators})
    if (!part->empty()) s.text += (s.text.empty() ? "" : " ") + *part;
}

// Reads the operands of a statement into expressions.
inline void readOperands(Statement& s, std::vector<Fault>& faults) {
  std::string fault;
  const std::string& op = s.opcode;
  auto operand = [&](const std::string& text, ExprPtr& into) {
    if (text.empty() || !fault.empty()) return;
    into = readOperand(text, fault);
  };
  if (op == "EVAL") {
    ExprReader reader(s.extended);
    reader.assignment(s.target, s.expression, fault);
  } else if (op == "IF" || op == "DOW" || op == "DOU" || op == "WHEN") {
    if (s.extended.empty()) fault = op + " needs a condition";
    else s.expression = ExprReader(s.extended).whole(fault);
  } else if (op == "CALLP") {
    s.expression = ExprReader(s.extended).whole(fault);
    if (fault.empty() && (!s.expression || s.expression->kind != Expr::Call || s.expression->text != kSelectionBox))
      fault = std::string("CALLP calls ") + kSelectionBox + "(FILE : PROMPT : NUMBER : ITEM ...)";
  } else if (op == "SETATR" || op == "GETATR") {
    if (s.factor1.size() < 3 || s.factor1.front() != '\'' || s.factor1.back() != '\'')
      fault = op + " names the part in factor 1 in quotes";
    else if (s.factor2.size() < 3 || s.factor2.front() != '\'' || s.factor2.back() != '\'')
      fault = op + " names the attribute in factor 2 in quotes";
    else if (s.result.empty())
      fault = op == "SETATR" ? "SETATR takes the value in the result field" : "GETATR takes its field in the result field";
    operand(s.factor1, s.operand1);
    operand(s.factor2, s.operand2);
    operand(s.result, s.operandResult);
    if (fault.empty() && op == "GETATR" && s.operandResult->kind != Expr::Field)
      fault = "GETATR reads into a field: " + s.result;
  } else if (op == "DSPLY") {
    if (s.factor1.empty()) fault = "DSPLY shows the message in factor 1";
    operand(s.factor1, s.operand1);
    if (fault.empty() && !s.factor2.empty() && upperText(s.factor2) != "*EXT")
      fault = "DSPLY writes to the log with *EXT in factor 2, or shows a message box without it";
    operand(s.result, s.operandResult);
    if (fault.empty() && s.operandResult && s.operandResult->kind != Expr::Field)
      fault = "DSPLY puts the answer into a field: " + s.result;
  } else if (op == "CALL") {
    operand(s.factor2, s.operand2);
    if (fault.empty() && (!s.operand2 || s.operand2->kind != Expr::Text))
      fault = "CALL names the component in factor 2 in quotes";
  } else if (op == "CHAIN") {
    if (s.factor1.empty() || s.factor2.empty() || s.result.empty())
      fault = "CHAIN takes the key in factor 1, the file in factor 2 and its field in the result field";
    operand(s.factor1, s.operand1);
    operand(s.result, s.operandResult);
    if (fault.empty() && s.operandResult->kind != Expr::Field) fault = "CHAIN reads into a field: " + s.result;
  } else if (op == "SETON" || op == "SETOFF") {
    if (s.indicators != "LR" || !s.factor1.empty() || !s.factor2.empty() || !s.result.empty())
      fault = op + " sets the indicator LR (in columns 71-72) only";
  } else if (op == "EXSR") {
    if (s.factor2.empty()) fault = "EXSR names the subroutine in factor 2";
  }
  if (!fault.empty()) faults.push_back({s.line, "GUI0015", fault + ": " + s.text});
  // What the language does not run is said, never left out silently.
  if (!s.extender.empty())
    faults.push_back({s.line, "GUI0006", "the operation extender " + s.extender + " is not in the language: " + s.text});
  if (!s.conditioning.empty())
    faults.push_back({s.line, "GUI0006", "level and conditioning indicators (columns 7-11) are not in the language: " +
                                             s.conditioning});
  if (!s.indicators.empty() && op != "SETON" && op != "SETOFF")
    faults.push_back({s.line, "GUI0006", "resulting indicators (columns 71-76) are not in the language: " +
                                             s.indicators});
}

// Pairs the statements of a block: IF with ELSE and ENDIF, loops with
// ENDDO, SELECT with WHEN, OTHER and ENDSL. Each statement is looked at
// once, however deep the structures nest.
inline void structure(Subroutine& sub, std::vector<Fault>& faults) {
  struct Open {
    std::size_t at;
    std::string code;
    std::size_t last;                   // the last ELSE, WHEN or OTHER
    std::vector<std::size_t> branches;  // ELSE, WHEN and OTHER that take its end
  };
  std::vector<Open> open;
  std::size_t loops = 0;  // open DOW and DOU
  const std::size_t count = sub.statements.size();
  // The structure's end goes to it and to its branches: its own ELSE, WHEN
  // and OTHER, and one that stands outside its structure inside this one.
  auto close = [&](const Open& o, std::size_t end) {
    sub.statements[o.last].partner = end;
    sub.statements[o.at].end = end;
    for (std::size_t k : o.branches) sub.statements[k].end = end;
  };
  for (std::size_t i = 0; i < count; ++i) {
    Statement& s = sub.statements[i];
    const std::string& c = s.opcode;
    const bool loop = c == "DOW" || c == "DOU";
    if (c == "IF" || loop || c == "SELECT") {
      open.push_back({i, c, i, {}});
      loops += loop ? 1 : 0;
      if (open.size() == kDeepestNesting + 1)
        faults.push_back({s.line, "GUI0018",
                          c + " nests " + std::to_string(open.size()) + " structures deep in the subroutine " +
                              sub.name + "; they nest at most " + std::to_string(kDeepestNesting) +
                              " deep, and the subroutine is not run"});
      sub.nesting = std::max(sub.nesting, open.size());
      continue;
    }
    const bool end = c == "ENDIF" || c == "ENDDO" || c == "ENDSL" || c == "END";
    if (c == "ELSE" || c == "WHEN" || c == "OTHER") {
      const std::string want = c == "ELSE" ? "IF" : "SELECT";
      if (!open.empty()) open.back().branches.push_back(i);
      if (open.empty() || open.back().code != want) {
        faults.push_back({s.line, "GUI0007", c + " outside " + (c == "ELSE" ? "an IF" : "a SELECT")});
        continue;
      }
      sub.statements[open.back().last].partner = i;
      open.back().last = i;
      continue;
    }
    if (!end) {
      if ((c == "LEAVE" || c == "ITER") && loops == 0)
        faults.push_back({s.line, "GUI0007", c + " outside a DOW or DOU loop"});
      continue;
    }
    const std::string want = c == "ENDIF" ? "IF" : c == "ENDSL" ? "SELECT" : c == "ENDDO" ? "DO" : "";
    if (open.empty() || (!want.empty() && (want == "DO" ? open.back().code.rfind("DO", 0) != 0
                                                        : open.back().code != want))) {
      faults.push_back({s.line, "GUI0007", c + " without " + (want.empty() ? "an IF, a loop or a SELECT"
                                                                          : want == "DO" ? "a DOW or DOU"
                                                                                         : "a" + std::string(want == "IF" ? "n " : " ") + want)});
      continue;
    }
    close(open.back(), i);
    loops -= open.back().code.rfind("DO", 0) == 0 ? 1 : 0;
    open.pop_back();
  }
  // One without its end runs to the end of the block.
  for (const Open& o : open) {
    faults.push_back({sub.statements[o.at].line, "GUI0008", o.code + " of the subroutine " + sub.name + " has no end"});
    close(o, count);
  }
}

}  // namespace detail

// Reads a program source. Faults are told with their lines; a fault's
// statement is left out of its subroutine, so a run never meets it.
inline Program readProgram(std::istream& in, std::vector<Fault>& faults) {
  Program program;
  std::string line;
  long number = 0;
  Subroutine* open = nullptr;
  std::size_t expression = 0;  // 1 + the pending statement whose extended factor 2 may go on, 0 none
  std::vector<std::pair<Statement, bool>> pending;  // statements of the open block, and whether they read
  auto closeBlock = [&]() {
    if (!open) return;
    for (auto& [s, good] : pending) {
      detail::describe(s);
      std::vector<Fault> own;
      detail::readOperands(s, own);
      faults.insert(faults.end(), own.begin(), own.end());
      if (good && own.empty()) open->statements.push_back(std::move(s));
    }
    pending.clear();
    detail::structure(*open, faults);
    open = nullptr;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (char& c : line)
      if (c == '\t') c = ' ';
    const std::string trimmed = trimmedText(line);
    if (trimmed.empty() || trimmed[0] == '*' || (line.size() > 6 && (line[6] == '*' || line[6] == '/'))) continue;
    const char type = line.size() > 5 ? static_cast<char>(std::toupper(static_cast<unsigned char>(line[5]))) : ' ';
    const std::string first = upperText(trimmed.substr(0, trimmed.find(' ')));
    if (std::string("HFDCPIO").find(type) == std::string::npos || type == ' ' || retiredLine(trimmed)) {
      if (retiredWord(first)) faults.push_back({number, "GUI0009", kRetiredForm});
      else faults.push_back({number, "GUI0006", "not a specification of a fixed-form RPG source: " + trimmed});
      expression = 0;
      continue;
    }
    if (type != 'C') expression = 0;
    if (type == 'H') continue;
    if (type == 'D' || type == 'F') {
      if (open) {
        faults.push_back({number, "GUI0004", "the subroutine " + open->name + " has no end before this line"});
        closeBlock();
      }
      if (type == 'D') detail::readDefinition(line, number, program, faults);
      else detail::readFile(line, number, program, faults);
      continue;
    }
    if (type != 'C') {
      faults.push_back({number, "GUI0006", std::string("the specification ") + type +
                                               " is not one the stand-in reads (H, F, D and C are)"});
      continue;
    }
    // A line holding only a continued extended factor 2.
    if (expression && columnText(line, 7, 35).empty() && !columnText(line, 36, 80).empty()) {
      pending[expression - 1].first.extended += " " + columnText(line, 36, 80);
      continue;
    }
    Statement s = detail::calculation(line, number);
    expression = 0;
    if (!operationNamed(s.opcode) && detail::shiftedAction(line, s)) {
      faults.push_back({number, "GUI0023", "the part " + s.factor1 +
                                               " is longer than factor 1 (columns 12-25): the line is read by its "
                                               "words; a part name of at most 10 characters keeps the columns",
                        true});
    }
    if (s.opcode.empty()) {
      faults.push_back({number, "GUI0006", "a calculation without an operation code: " + trimmed});
      continue;
    }
    if (s.opcode == "BEGACT" || s.opcode == "BEGSR") {
      if (open) {
        faults.push_back({number, "GUI0002", s.opcode + " inside the subroutine " + open->name});
        closeBlock();
      }
      const bool user = s.opcode == "BEGSR";
      const std::string name = user ? upperText(s.factor1) : actionName(s.factor1, s.factor2, s.result);
      if (name.empty() || (user && name.find(' ') != std::string::npos)) {
        faults.push_back({number, "GUI0001", user ? "BEGSR needs the subroutine's name in factor 1"
                                                  : "BEGACT needs the part in factor 1"});
        continue;
      }
      program.subroutines.push_back({name, number, user, {}});
      open = &program.subroutines.back();
      continue;
    }
    if (s.opcode == "ENDACT" || s.opcode == "ENDSR") {
      if (!open) {
        faults.push_back({number, "GUI0003", s.opcode + " without " + (s.opcode == "ENDSR" ? "BEGSR" : "BEGACT")});
      } else if (open->user != (s.opcode == "ENDSR")) {
        faults.push_back({number, "GUI0003", s.opcode + " ends " + (open->user ? "a BEGSR" : "a BEGACT") +
                                                 " subroutine, which " + (open->user ? "ENDSR" : "ENDACT") + " ends"});
        closeBlock();
      } else {
        closeBlock();
      }
      continue;
    }
    const Operation* op = operationNamed(s.opcode);
    if (!open) {
      detail::describe(s);
      faults.push_back({number, "GUI0022", "a calculation outside an action or user subroutine is not run: " + s.text,
                        true});
      continue;
    }
    if (!op) {
      detail::describe(s);
      faults.push_back({number, "GUI0006", "the operation code " + s.opcode +
                                               " is not in the language of the stand-in: " + s.text});
      pending.push_back({s, false});
      continue;
    }
    pending.push_back({s, true});
    if (op->extended) expression = pending.size();
  }
  if (open) {
    faults.push_back({open->line, "GUI0004", "the subroutine " + open->name + " has no end"});
    closeBlock();
  }
  return program;
}

}  // namespace guilang
