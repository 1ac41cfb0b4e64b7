// The stand-in of a component's language library: loaded under the
// component's name, it reads the component's program (fixed-form RPG, see
// program.h) from COMPONENT.act beside the executable part definitions and
// runs its action subroutines through the run time's C interface:
//
//   'PART' SETATR 'ATTRIBUTE' VALUE      EVAL %SETATR('WINDOW':'PART':'ATTRIBUTE') = EXPRESSION
//   'PART' GETATR 'ATTRIBUTE' FIELD      %GETATR('WINDOW':'PART':'ATTRIBUTE') in an expression
//   '*EVENT' GETATR 'ATTRIBUTE' FIELD    an attribute of the event that runs the subroutine
//   'ROOT' SETATR/GETATR 'ATTRIBUTE'     the run time's own attributes (mouse pointer, screen
//                                        size, shared data block) when no part is named ROOT
//   MESSAGE DSPLY [*EXT] [FIELD]         a message box ("*MSGnnnn" names a box of the
//                                        component), its answer into FIELD; with *EXT the
//                                        message goes to the application log
//   CALL 'COMPONENT'                     opens another component as its own instance
//   KEY CHAIN FILE FIELD                 the record of the host file the F specification names
//   CALLP SELBOX(FILE:PROMPT:NUMBER:ITEM...)  the selection box
//   SETON LR, EVAL *INLR = *ON           the application ends when the subroutine has run
//   RETURN                               the subroutine ends and its component closes
//   EXSR, IF/ELSE/ENDIF, DOW/DOU/ENDDO, SELECT/WHEN/OTHER/ENDSL, LEAVE, ITER, LEAVESR
//
// What a GETATR or %GETATR reads is printed and logged ("VALUE PART
// ATTRIBUTE 'value'"); a MSGDATA set on *COMPONENT is the insert of the
// message boxes that follow. A statement whose run-time call fails, or whose
// expression cannot be worked out, prints itself and the code or the reason,
// and the subroutine goes on.
//
// A program without windows starts at its initialization subroutine *INZSR,
// which the run time's stub program has run (KapeLanguageRunProgram).
//
// CHAIN takes one record of a host database file through the record-access
// library, from the server GUILANG_SERVER names (127.0.0.1 when unset).
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "comm/recordlink/api/recordfile.h"
#include "comm/recordlink/link/ddmconnection.h"
#include "comm/recordlink/recordlink.h"
#include "platform/codepage/codepage.h"
#include "platform/win/paths.h"
#include "platform/win/protect.h"
#include "runtime/apprun/vuvrt.h"
#include "standins/guilang/program.h"

namespace {

using guilang::Expr;
using guilang::ExprPtr;
using guilang::FieldDef;
using guilang::Statement;
using guilang::Subroutine;

constexpr std::int32_t kCloseComponent = 2;
constexpr std::int32_t kEndApplication = 3;
constexpr long kLongestLoop = 1000000;  // a loop that runs longer ends with a message
constexpr int kDeepestCall = 64;        // EXSR within EXSR

// A value of an expression: a number (with the decimals it carries), a text
// or an indicator ("1" or "0").
struct Value {
  enum Kind { Number, Text, Indicator } kind = Text;
  long double number = 0;
  int decimals = 0;
  std::string text;
  bool field = false;  // the value of a character field, blank-padded to its length
};

Value numberValue(long double n, int decimals) { return {Value::Number, n, decimals, {}}; }
Value textValue(std::string t) { return {Value::Text, 0, 0, std::move(t)}; }
Value indicatorValue(bool on) { return {Value::Indicator, 0, 0, on ? "1" : "0"}; }

// What ends a statement that cannot run: the reason printed after it.
struct RunError {
  std::string reason;
};

std::string numberText(long double n, int decimals) {
  char text[80];
  std::snprintf(text, sizeof text, "%.*Lf", decimals, n);
  std::string out = text;
  if (out.rfind("-0", 0) == 0 && std::strtold(text, nullptr) == 0) out.erase(0, 1);
  return out;
}

std::string asText(const Value& v) { return v.kind == Value::Number ? numberText(v.number, v.decimals) : v.text; }

long double asNumber(const Value& v) {
  if (v.kind == Value::Number) return v.number;
  const std::string t = guilang::trimmedText(v.text);
  char* end = nullptr;
  const long double n = std::strtold(t.c_str(), &end);
  if (t.empty() || *end) throw RunError{"a number is wanted, not " + t};
  return n;
}

// One component's program: its subroutines and its fields' values.
struct Unit {
  VUVRT_COMPONENT_HANDLE component = nullptr;
  guilang::Program program;
  std::map<std::string, Value> values;
  std::string insert;  // the MSGDATA of the message boxes
  bool hasInsert = false;
};
std::vector<std::unique_ptr<Unit>> units;  // every component the library serves, the latest last

// What the running subroutine works on.
Unit* unit = nullptr;
VUVRT_COMPONENT_HANDLE component = nullptr;
std::string eventWindow;       // the window of the part whose event runs the subroutine
void* currentEvent = nullptr;  // the event that runs the subroutine
bool lastRecord = false;       // *INLR

// The definitions lie beside the program as started.
std::string actionFile(const std::string& name) {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string program;
  std::getline(in, program, '\0');
  const std::string dir = plat::directoryOf(program);
  if (const auto found = plat::findFileNoCase(dir.empty() ? "." : dir, name + ".act")) return found->string();
  return {};
}

// A line on standard output and in the application log. Every text of the
// program's in it (a statement, a value, a logged text) comes masked, so a
// connection text's secrets are written nowhere.
void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  VuvRtWriteToLog(line.c_str());
}

// ---- fields ------------------------------------------------------------------------

Value initialValue(const FieldDef& f) {
  if (f.type == 'N') return indicatorValue(false);
  if (f.type == 'A') return textValue(std::string(static_cast<std::size_t>(f.length), ' '));
  return numberValue(0, f.decimals);
}

long double largest(const FieldDef& f) {
  if (f.type == 'I') {
    switch (f.length) {
      case 3: return 127;
      case 5: return 32767;
      case 10: return 2147483647.0L;
      default: return 9223372036854775807.0L;
    }
  }
  return std::pow(10.0L, f.length - f.decimals) - std::pow(10.0L, -f.decimals);
}

// The value as the field keeps it: a text blank-padded or cut to its
// length, a number cut to its decimals (as RPG assigns, without rounding).
Value fitted(const FieldDef& f, const Value& v) {
  if (f.type == 'A') {
    std::string t = asText(v);
    t.resize(static_cast<std::size_t>(f.length), ' ');
    return textValue(t);
  }
  if (f.type == 'N') {
    const std::string t = asText(v);
    if (t != "1" && t != "0") throw RunError{"an indicator takes *ON or *OFF, not '" + t + "'"};
    return indicatorValue(t == "1");
  }
  const long double scale = std::pow(10.0L, f.decimals);
  const long double n = std::trunc(asNumber(v) * scale) / scale;
  if (std::fabs(n) > largest(f) || (f.type == 'I' && n < -largest(f) - 1))
    throw RunError{"the value " + numberText(n, f.decimals) + " does not fit the field " + f.name};
  return numberValue(n, f.decimals);
}

void assign(const std::string& name, const Value& v) {
  const FieldDef* f = unit->program.field(name);
  if (!f) throw RunError{name + " is not a field of the program"};
  unit->values[name] = fitted(*f, v);
}

Value fieldValue(const std::string& name) {
  const auto it = unit->values.find(name);
  if (it == unit->values.end()) throw RunError{name + " is not a field of the program"};
  Value v = it->second;
  v.field = v.kind == Value::Text;
  return v;
}

// ---- parts ---------------------------------------------------------------------------

// The part name under which a program reaches the run time's own attributes
// (the mouse pointer, the screen size, the shared data block): the name of
// the root part, which no look-up by name answers.
constexpr const char* kSystemPart = "ROOT";

// Where an attribute is set and read: a part of the component, or (no
// object) the run time's system attributes.
struct AttributeOwner {
  VUVRT_OBJECT_HANDLE object = nullptr;

  // A name the system attributes do not hold is taken as a text, so that
  // the run time answers it as a name it does not serve.
  VUV_ATTR_TYPE type(const std::string& attribute) const {
    VUV_ATTR_TYPE type = VUV_STRING;
    const std::int32_t rc = object ? VuvRtQueryObjectAttributeType(object, attribute.c_str(), &type)
                                   : VuvRtQuerySystemAttributeType(attribute.c_str(), &type);
    if (rc) throw RunError{std::to_string(rc)};
    return type == VUV_NONE && !object ? VUV_STRING : type;
  }
  std::int32_t set(const std::string& attribute, VUV_ATTR_TYPE type, const void* value) const {
    return object ? VuvRtSetObjectAttributeValue(object, attribute.c_str(), type, value)
                  : VuvRtSetSystemAttributeValue(attribute.c_str(), type, value);
  }
  std::int32_t query(const std::string& attribute, VUV_ATTR_TYPE type, void* value) const {
    return object ? VuvRtQueryObjectAttributeValue(object, attribute.c_str(), type, value)
                  : VuvRtQuerySystemAttributeValue(attribute.c_str(), type, value);
  }
};

// A part of the window (the event's window when none is named), else a
// window of that name; "ROOT", when the component has no part of that
// name, stands for the system attributes.
AttributeOwner ownerNamed(const std::string& window, const std::string& name) {
  VUVRT_OBJECT_HANDLE object = nullptr;
  const std::string in = window.empty() ? eventWindow : window;
  std::int32_t rc = VuvRtQueryObjectHandleFromName(component, in.c_str(), name.c_str(), &object);
  if (rc == VUVRT_RC_OBJECT_NOT_FOUND && window.empty())
    rc = VuvRtQueryObjectHandleFromName(component, nullptr, name.c_str(), &object);
  if (rc == VUVRT_RC_OBJECT_NOT_FOUND && name == kSystemPart) return {};
  if (rc) throw RunError{std::to_string(rc)};
  return {object};
}

void setAttribute(const std::string& window, const std::string& part, const std::string& attribute,
                  const Value& value) {
  const AttributeOwner owner = ownerNamed(window, part);
  const VUV_ATTR_TYPE type = owner.type(attribute);
  std::int32_t rc;
  if (type == VUV_STRING) {
    std::string text = asText(value);
    if (value.field) text.erase(text.find_last_not_of(' ') + 1);  // a field's padding is not the attribute's
    rc = owner.set(attribute, type, text.c_str());
    if (rc == 0 && part == "*COMPONENT" && attribute == "MSGDATA") {
      unit->insert = text;
      unit->hasInsert = true;
    }
  } else {
    const auto number = static_cast<std::int32_t>(asNumber(value));
    rc = owner.set(attribute, type, &number);
  }
  if (rc) throw RunError{std::to_string(rc)};
}

Value getAttribute(const std::string& window, const std::string& part, const std::string& attribute) {
  const AttributeOwner owner = ownerNamed(window, part);
  const VUV_ATTR_TYPE type = owner.type(attribute);
  Value value;
  std::int32_t rc;
  if (type == VUV_STRING) {
    const char* text = nullptr;
    rc = owner.query(attribute, type, &text);
    value = textValue(rc == 0 && text ? text : "");
  } else if (type == VUV_ULONG) {
    std::uint32_t number = 0;
    rc = owner.query(attribute, type, &number);
    value = numberValue(number, 0);
  } else {
    std::int32_t number = 0;
    rc = owner.query(attribute, type, &number);
    value = numberValue(number, 0);
  }
  if (rc) throw RunError{std::to_string(rc)};
  say("VALUE " + part + " " + attribute + " '" + plat::maskedSecrets(asText(value), attribute) + "'");
  return value;
}

// An attribute of the event that runs the subroutine ("DATA" of a drop,
// "EVENTNAME", a key's "CHARACTER"): a text of the event, else a signed or
// an unsigned number of it.
Value eventAttribute(const std::string& attribute) {
  const char* text = nullptr;
  const std::int32_t rc = VuvRtQueryEventAttributeValue(currentEvent, attribute.c_str(), VUV_STRING, &text);
  Value value;
  std::int32_t number = 0;
  std::uint32_t unsignedNumber = 0;
  if (rc == 0) value = textValue(text ? text : "");
  else if (VuvRtQueryEventAttributeValue(currentEvent, attribute.c_str(), VUV_LONG, &number) == 0)
    value = numberValue(number, 0);
  else if (VuvRtQueryEventAttributeValue(currentEvent, attribute.c_str(), VUV_ULONG, &unsignedNumber) == 0)
    value = numberValue(unsignedNumber, 0);
  else
    throw RunError{std::to_string(rc)};
  say("VALUE EVENT " + attribute + " '" + plat::maskedSecrets(asText(value)) + "'");
  return value;
}

// ---- expressions ---------------------------------------------------------------------

Value evaluate(const ExprPtr& e);

std::string textOf(const ExprPtr& e) { return asText(evaluate(e)); }

int comparison(const Value& a, const Value& b) {
  if (a.kind == Value::Number && b.kind == Value::Number) return a.number < b.number ? -1 : a.number > b.number;
  if ((a.kind == Value::Number) != (b.kind == Value::Number))
    throw RunError{"a number is compared with a text"};
  // Texts compare as if the shorter had blanks after it.
  std::string x = a.text, y = b.text;
  const std::size_t n = std::max(x.size(), y.size());
  x.resize(n, ' ');
  y.resize(n, ' ');
  return x.compare(y) < 0 ? -1 : x.compare(y) > 0;
}

bool truth(const Value& v) {
  if (v.kind != Value::Indicator) throw RunError{"a condition is not true or false"};
  return v.text == "1";
}

Value selectionBox(const std::vector<ExprPtr>& operands) {
  const std::string file = textOf(operands[0]);
  const auto prompt = static_cast<std::uint32_t>(asNumber(evaluate(operands[1])));
  const auto number = static_cast<std::uint32_t>(asNumber(evaluate(operands[2])));
  std::vector<std::uint32_t> items;
  for (std::size_t i = 3; i < operands.size(); ++i)
    items.push_back(static_cast<std::uint32_t>(asNumber(evaluate(operands[i]))));
  std::int32_t chosen = -1;
  if (const std::int32_t rc = VuvRtProcessSystemSelectionBox(file.c_str(), prompt, number, component,
                                                             static_cast<std::uint32_t>(items.size()), items.data(),
                                                             &chosen, 0, nullptr))
    throw RunError{std::to_string(rc)};
  say("CHOSEN " + std::to_string(chosen));
  return numberValue(chosen, 0);
}

Value builtin(const Expr& e) {
  const std::string& f = e.text;
  const auto& o = e.operands;
  if (f == "%GETATR") return getAttribute(textOf(o[0]), textOf(o[1]), textOf(o[2]));
  if (f == guilang::kSelectionBox) return selectionBox(o);
  if (f == "%SETATR") throw RunError{"%SETATR stands on the left of an EVAL"};
  const Value a = evaluate(o[0]);
  if (f == "%CHAR") {
    std::string t = asText(a);
    if (a.kind == Value::Number && t.rfind("0.", 0) == 0) t.erase(0, 1);
    if (a.kind == Value::Number && t.rfind("-0.", 0) == 0) t.erase(1, 1);
    return textValue(t);
  }
  if (f == "%TRIM" || f == "%TRIML" || f == "%TRIMR") {
    std::string t = asText(a);
    if (f != "%TRIML") t.erase(t.find_last_not_of(' ') + 1);
    if (f != "%TRIMR") t.erase(0, std::min(t.size(), t.find_first_not_of(' ')));
    return textValue(t);
  }
  if (f == "%LEN") return numberValue(static_cast<long double>(asText(a).size()), 0);
  if (f == "%INT") return numberValue(std::trunc(asNumber(a)), 0);
  if (f == "%ABS") return numberValue(std::fabs(asNumber(a)), a.decimals);
  if (f == "%EDITC") {
    // Edit code X: the digits of the number with its zeros, no sign, as
    // long as the field it names, or as many as it has.
    if (textOf(o[1]) != "X") throw RunError{"%EDITC takes the edit code 'X'"};
    const long double n = std::fabs(asNumber(a));
    std::string digits = numberText(std::trunc(n * std::pow(10.0L, a.decimals)), 0);
    const FieldDef* def = o[0]->kind == Expr::Field ? unit->program.field(o[0]->text) : nullptr;
    if (def && def->type != 'A' && digits.size() < static_cast<std::size_t>(def->length))
      digits.insert(0, static_cast<std::size_t>(def->length) - digits.size(), '0');
    return textValue(digits);
  }
  if (f == "%SUBST") {
    const std::string t = asText(a);
    const long start = static_cast<long>(asNumber(evaluate(o[1])));
    if (start < 1 || static_cast<std::size_t>(start) > t.size() + 1) throw RunError{"%SUBST starts outside the text"};
    std::size_t length = t.size() - static_cast<std::size_t>(start - 1);
    if (o.size() > 2) {
      const long n = static_cast<long>(asNumber(evaluate(o[2])));
      if (n < 0 || static_cast<std::size_t>(n) > length) throw RunError{"%SUBST ends outside the text"};
      length = static_cast<std::size_t>(n);
    }
    return textValue(t.substr(static_cast<std::size_t>(start - 1), length));
  }
  const long double x = std::trunc(asNumber(a)), y = std::trunc(asNumber(evaluate(o[1])));
  if (y == 0) throw RunError{"a division by zero"};
  if (f == "%DIV") return numberValue(std::trunc(x / y), 0);
  return numberValue(std::fmod(x, y), 0);  // %REM
}

Value evaluate(const ExprPtr& e) {
  switch (e->kind) {
    case Expr::Number: {
      const std::size_t point = e->text.find('.');
      return numberValue(std::strtold(e->text.c_str(), nullptr),
                         point == std::string::npos ? 0 : static_cast<int>(e->text.size() - point - 1));
    }
    case Expr::Text:
      return textValue(e->text);
    case Expr::Special:
      if (e->text == "*ON" || e->text == "*OFF") return indicatorValue(e->text == "*ON");
      if (e->text == "*INLR") return indicatorValue(lastRecord);
      if (e->text.rfind("*ZERO", 0) == 0) return numberValue(0, 0);
      return textValue("");  // *BLANK, *BLANKS: compared and assigned as blanks
    case Expr::Field:
      return fieldValue(e->text);
    case Expr::Call:
      return builtin(*e);
    case Expr::Unary: {
      const Value v = evaluate(e->operands[0]);
      if (e->text == "NOT") return indicatorValue(!truth(v));
      return numberValue(-asNumber(v), v.decimals);
    }
    case Expr::Binary:
      break;
  }
  const std::string& op = e->text;
  if (op == "AND") return indicatorValue(truth(evaluate(e->operands[0])) && truth(evaluate(e->operands[1])));
  if (op == "OR") return indicatorValue(truth(evaluate(e->operands[0])) || truth(evaluate(e->operands[1])));
  const Value a = evaluate(e->operands[0]), b = evaluate(e->operands[1]);
  if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
    const int c = comparison(a, b);
    return indicatorValue(op == "=" ? c == 0 : op == "<>" ? c != 0 : op == "<" ? c < 0 : op == ">" ? c > 0
                                                                    : op == "<=" ? c <= 0 : c >= 0);
  }
  if (op == "+" && a.kind != Value::Number && b.kind != Value::Number) return textValue(a.text + b.text);
  if (a.kind != Value::Number || b.kind != Value::Number) throw RunError{"'" + op + "' takes numbers"};
  if (op == "+") return numberValue(a.number + b.number, std::max(a.decimals, b.decimals));
  if (op == "-") return numberValue(a.number - b.number, std::max(a.decimals, b.decimals));
  if (op == "*") return numberValue(a.number * b.number, std::min(a.decimals + b.decimals, 31));
  if (b.number == 0) throw RunError{"a division by zero"};
  return numberValue(a.number / b.number, 10);
}

// ---- host records --------------------------------------------------------------------

// The control block of an input open of LIB/FILE: the library's 32 bytes of
// fields, then the host part (file and library in host text).
constexpr std::size_t kControlBlockSize = 120;
constexpr std::size_t kNameLength = 10;

std::string hostName(const std::string& name) {
  return codepage::toHost((name + std::string(kNameLength, ' ')).substr(0, kNameLength));
}

// The first record of LIB/FILE whose key is KEY, without the blanks that
// pad it.
std::string readRecord(const std::string& hostFile, const std::string& keyText) {
  const std::size_t slash = hostFile.find('/');
  const char* configured = std::getenv("GUILANG_SERVER");
  const std::string server = configured && *configured ? configured : "127.0.0.1";
  HVNC_Set_Server_Protocol(server.c_str(), "*TCP");
  std::vector<unsigned char> block(kControlBlockSize, 0);
  const std::string file = hostName(hostFile.substr(slash + 1));
  const std::string library = hostName(hostFile.substr(0, slash));
  std::memcpy(block.data() + ufcb::kHostPart, file.data(), kNameLength);
  std::memcpy(block.data() + ufcb::kHostPart + kNameLength, library.data(), kNameLength);
  block[ufcb::kDirection] = 0x20;
  if (const int rc = HVNR_Open(block.data(), static_cast<std::uint16_t>(block.size()), server.c_str()))
    throw RunError{"(open) " + std::to_string(rc)};
  std::string key = codepage::toHost(keyText);
  const int rc = HVNR_Getk(block.data(), nullptr, reinterpret_cast<unsigned char*>(key.data()),
                           static_cast<std::uint16_t>(key.size()));
  std::string record;
  if (rc == 0) {
    const unsigned char* feedback = static_cast<unsigned char*>(fieldPointer(loadField(block.data() + ufcb::kOpenFeedback)));
    const unsigned char* input = static_cast<unsigned char*>(fieldPointer(loadField(block.data() + ufcb::kInputSide)));
    // The record length of the open feedback (bytes 44-45, host order).
    const std::size_t length = feedback ? static_cast<std::size_t>(feedback[44] << 8 | feedback[45]) : 0;
    if (input && length) record = codepage::fromHost(std::string(reinterpret_cast<const char*>(input), length));
  }
  HVNR_Close(block.data());
  if (rc) throw RunError{std::to_string(rc)};
  while (!record.empty() && record.back() == ' ') record.pop_back();
  return record;
}

// ---- statements ----------------------------------------------------------------------

enum class Flow { Next, Leave, Iter, LeaveSubroutine, Return };

Flow runRange(const Subroutine& sub, std::size_t from, std::size_t to, int depth);

// The whole subroutine; one whose structures nest deeper than the language
// runs is told and not run (its reading told it too).
Flow runSubroutine(const Subroutine& sub, int depth) {
  if (sub.nesting > guilang::kDeepestNesting) {
    say(sub.name + ": structures nest " + std::to_string(sub.nesting) + " deep, at most " +
        std::to_string(guilang::kDeepestNesting) + " run; the subroutine is not run");
    return Flow::Next;
  }
  return runRange(sub, 0, sub.statements.size(), depth);
}

// The statement as it is printed: a SETATR's value masked as the value of
// its attribute, every other text of it masked where it holds a secret.
std::string shown(const Statement& s) {
  if (s.opcode == "SETATR")
    return s.factor1 + " SETATR " + s.factor2 + " " +
           plat::maskedSecrets(s.result, s.factor2.size() > 2 ? s.factor2.substr(1, s.factor2.size() - 2) : "");
  return plat::maskedSecrets(s.text);
}

bool condition(const Statement& s) { return truth(evaluate(s.expression)); }

void display(const Statement& s) {
  std::string message = textOf(s.operand1);
  message.erase(message.find_last_not_of(' ') + 1);
  if (guilang::upperText(s.factor2) == "*EXT") return say(plat::maskedSecrets(message));
  std::uint32_t answer = 0;
  const char* inserts[] = {unit->insert.c_str()};
  // "*MSGnnnn" names the component's message box nnnn.
  const std::string reference = guilang::upperText(guilang::trimmedText(message));
  std::uint32_t box = 0;
  if (reference.size() > 4 && reference.size() <= 8 && reference.rfind("*MSG", 0) == 0 &&
      reference.find_first_not_of("0123456789", 4) == std::string::npos)
    box = static_cast<std::uint32_t>(std::stoul(reference.substr(4)));
  if (const std::int32_t rc = VuvRtProcessMessageBox(component, box, box ? nullptr : message.c_str(), 0, 0, &answer,
                                                     unit->hasInsert ? 1 : 0, unit->hasInsert ? inserts : nullptr))
    throw RunError{std::to_string(rc)};
  say("ANSWER " + std::to_string(answer));
  if (s.operandResult) assign(s.operandResult->text, numberValue(answer, 0));
}

void evalStatement(const Statement& s) {
  const Value v = evaluate(s.expression);
  const Expr& t = *s.target;
  if (t.kind == Expr::Special) {
    if (t.text != "*INLR") throw RunError{t.text + " cannot be set"};
    const std::string text = asText(v);
    if (v.kind != Value::Indicator) throw RunError{"*INLR takes *ON or *OFF"};
    lastRecord = text == "1";
  } else if (t.kind == Expr::Call) {
    setAttribute(textOf(t.operands[0]), textOf(t.operands[1]), textOf(t.operands[2]), v);
  } else {
    assign(t.text, v);
  }
}

// Runs one statement that is not a structure; the flow after it.
Flow runSimple(const Statement& s, int depth) {
  const std::string& op = s.opcode;
  if (op == "EVAL") {
    evalStatement(s);
  } else if (op == "SETATR") {
    setAttribute({}, textOf(s.operand1), textOf(s.operand2), evaluate(s.operandResult));
  } else if (op == "GETATR") {
    const std::string part = textOf(s.operand1), attribute = textOf(s.operand2);
    const Value v = part == "*EVENT" ? eventAttribute(attribute) : getAttribute({}, part, attribute);
    assign(s.operandResult->text, v);
  } else if (op == "DSPLY") {
    display(s);
  } else if (op == "CALLP") {
    evaluate(s.expression);
  } else if (op == "CALL") {
    const std::string name = textOf(s.operand2);
    VUVRT_COMPONENT_HANDLE opened = nullptr;
    const VUVRT_COMPONENT_HANDLE opener = component;
    Unit* const openerUnit = unit;
    const bool openerLast = lastRecord;
    const std::int32_t rc = VuvRtOpenComponent(opener, name.c_str(), name.c_str(), &opened, nullptr, 0);
    component = opener;
    unit = openerUnit;
    lastRecord = openerLast;
    if (rc) throw RunError{std::to_string(rc)};
  } else if (op == "CHAIN") {
    const guilang::FileDef* file = unit->program.file(guilang::upperText(s.factor2));
    if (!file) throw RunError{s.factor2 + " is not a file of the program"};
    assign(s.operandResult->text, textValue(readRecord(file->hostFile, textOf(s.operand1))));
  } else if (op == "SETON" || op == "SETOFF") {
    lastRecord = op == "SETON";
  } else if (op == "EXSR") {
    const Subroutine* called = unit->program.subroutine(guilang::upperText(s.factor2), true);
    if (!called) throw RunError{"no subroutine " + s.factor2};
    if (depth >= kDeepestCall) throw RunError{"subroutines call one another too deep"};
    const Flow f = runSubroutine(*called, depth + 1);
    if (f == Flow::Return) return f;
  } else if (op == "RETURN") {
    return Flow::Return;
  } else if (op == "LEAVE") {
    return Flow::Leave;
  } else if (op == "ITER") {
    return Flow::Iter;
  } else if (op == "LEAVESR") {
    return Flow::LeaveSubroutine;
  } else {
    throw RunError{"not a statement of the language"};
  }
  return Flow::Next;
}

// A loop's body run while (DOW) or until (DOU) its condition holds; the flow
// after it.
Flow runLoop(const Subroutine& sub, std::size_t at, int depth) {
  const Statement& s = sub.statements[at];
  const bool until = s.opcode == "DOU";
  for (long runs = 0;; ++runs) {
    if (runs == kLongestLoop) {
      say(shown(s) + ": ended after " + std::to_string(kLongestLoop) + " runs");
      return Flow::Next;
    }
    if (!until && !condition(s)) return Flow::Next;
    const Flow f = runRange(sub, at + 1, s.end, depth);
    if (f == Flow::Leave) return Flow::Next;
    if (f == Flow::LeaveSubroutine || f == Flow::Return) return f;
    if (until && condition(s)) return Flow::Next;
  }
}

Flow runStructure(const Subroutine& sub, std::size_t at, int depth) {
  const auto& list = sub.statements;
  const Statement& s = list[at];
  if (s.opcode == "IF") {
    if (condition(s)) return runRange(sub, at + 1, s.partner, depth);
    if (s.partner < list.size() && list[s.partner].opcode == "ELSE") return runRange(sub, s.partner + 1, s.end, depth);
    return Flow::Next;
  }
  if (s.opcode == "SELECT") {
    for (std::size_t k = s.partner; k < s.end && k < list.size();) {
      const Statement& w = list[k];
      if (w.opcode == "OTHER" || (w.opcode == "WHEN" && condition(w))) return runRange(sub, k + 1, w.partner, depth);
      if (w.partner <= k) break;
      k = w.partner;
    }
    return Flow::Next;
  }
  return runLoop(sub, at, depth);
}

Flow runRange(const Subroutine& sub, std::size_t from, std::size_t to, int depth) {
  const auto& list = sub.statements;
  for (std::size_t i = from; i < to && i < list.size(); ++i) {
    const Statement& s = list[i];
    const bool structure = s.opcode == "IF" || s.opcode == "SELECT" || s.opcode == "DOW" || s.opcode == "DOU";
    if (!structure && (s.opcode == "ENDIF" || s.opcode == "ENDDO" || s.opcode == "ENDSL" || s.opcode == "END" ||
                       s.opcode == "ELSE" || s.opcode == "WHEN" || s.opcode == "OTHER"))
      continue;
    Flow f = Flow::Next;
    try {
      f = structure ? runStructure(sub, i, depth) : runSimple(s, depth);
    } catch (const RunError& e) {
      say(shown(s) + ": " + plat::maskedSecrets(e.reason));
    }
    if (structure) i = std::max(i, s.end);
    if (f != Flow::Next) return f;
  }
  return Flow::Next;
}

void readProgram(Unit& u, const std::string& file) {
  std::ifstream in(file);
  std::vector<guilang::Fault> faults;  // the compiler told them; a hand-made file tells them here
  u.program = guilang::readProgram(in, faults);
  for (const guilang::Fault& f : faults)
    if (!f.warning) std::fprintf(stderr, "guilang: %s line %ld: %s %s\n", file.c_str(), f.line, f.id, f.text.c_str());
  for (const FieldDef& f : u.program.fields) {
    Value v = initialValue(f);
    if (!f.init.empty()) {
      std::string fault;
      const ExprPtr init = guilang::readOperand(f.init, fault);
      Unit* const before = unit;
      unit = &u;
      try {
        if (init) v = fitted(f, evaluate(init));
      } catch (const RunError& e) {
        std::fprintf(stderr, "guilang: %s line %ld: %s\n", file.c_str(), f.line, e.reason.c_str());
      }
      unit = before;
    }
    u.values[f.name] = v;
  }
}

}  // namespace

extern "C" {

PLAT_EXPORT std::int32_t KapeLanguageQueryVersion(std::int32_t* first, std::int32_t* version) {
  *first = 0;
  *version = 0;
  return 1;  // no version of its own: the run time skips the check
}

PLAT_EXPORT std::int32_t KapeLanguageInitializeComponent(const char* name, const char*, void* handle, void*,
                                                         std::uint32_t, std::int32_t) {
  // A component opened again reads its program afresh.
  for (auto it = units.begin(); it != units.end();)
    it = (*it)->component == handle ? units.erase(it) : std::next(it);
  auto u = std::make_unique<Unit>();
  u->component = handle;
  const std::string file = actionFile(name);
  if (!file.empty()) readProgram(*u, file);
  units.push_back(std::move(u));
  return 0;
}

PLAT_EXPORT std::int32_t KapeLanguageComponentInitialized(const char*, const char*, void*) { return 0; }

PLAT_EXPORT std::int32_t KapeLanguageComponentTerminationRequested() { return 0; }

PLAT_EXPORT std::int32_t KapeLanguageProcessComponentActionSubroutine(std::int32_t, const char* name, void* part,
                                                                      void* event) {
  // The component that read the subroutine last (a component opened later
  // serves its own names first).
  const std::string wanted = guilang::upperText(name ? name : "");
  Unit* owner = nullptr;
  const Subroutine* sub = nullptr;
  for (auto it = units.rbegin(); it != units.rend() && !sub; ++it)
    if ((sub = (*it)->program.subroutine(wanted, false))) owner = it->get();
  if (!sub) return 1;
  // A subroutine that opens a component runs on after that component's
  // own subroutines ran: what it names stays its own.
  Unit* const beforeUnit = unit;
  const VUVRT_COMPONENT_HANDLE before = component;
  void* const beforeEvent = currentEvent;
  const std::string beforeWindow = eventWindow;
  const bool beforeLast = lastRecord;
  unit = owner;
  component = owner->component;
  currentEvent = event;
  lastRecord = false;
  const char* window = nullptr;
  eventWindow = VuvRtQueryObjectAttributeValue(part, "PARENTNAME", VUV_STRING, &window) == 0 ? window : "";
  const Flow f = runSubroutine(*sub, 0);
  const std::int32_t answer = lastRecord ? kEndApplication : f == Flow::Return ? kCloseComponent : 1;
  unit = beforeUnit;
  component = before;
  currentEvent = beforeEvent;
  eventWindow = beforeWindow;
  lastRecord = beforeLast;
  return answer;
}

// The start of a program without windows (a non-GUI application's, which
// the run time's stub program runs): its initialization subroutine *INZSR,
// run once its component is open. `data` holds the component's handle.
// 0 when it ran (3 when it set *INLR), 1 when the program has none.
PLAT_EXPORT std::int32_t KapeLanguageRunProgram(void* data, std::uint32_t length) {
  if (!data || length < sizeof(void*)) return 1;
  void* const handle = *static_cast<void**>(data);
  Unit* owner = nullptr;
  for (auto it = units.rbegin(); it != units.rend() && !owner; ++it)
    if ((*it)->component == handle) owner = it->get();
  const Subroutine* sub = owner ? owner->program.subroutine("*INZSR", true) : nullptr;
  if (!sub) return 1;
  unit = owner;
  component = handle;
  currentEvent = nullptr;
  eventWindow.clear();
  lastRecord = false;
  runSubroutine(*sub, 0);
  const std::int32_t answer = lastRecord ? kEndApplication : 0;
  unit = nullptr;
  component = nullptr;
  lastRecord = false;
  return answer;
}

PLAT_EXPORT std::int32_t KapeLanguageClosingComponentObjects(std::int32_t) { return 0; }
// The host connections of CHAIN end with the component, while the record
// library's conversation library is still loaded.
PLAT_EXPORT std::int32_t KapeLanguageTerminatingComponent(std::int32_t) {
  DdmGlobal::connMgr().deleteAllConnections();
  return 0;
}

}  // extern "C"
