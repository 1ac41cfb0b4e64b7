// The three entries. The RPG checker (rpglinecheck's code, built in) finds
// and checks the statement, reading every %SETATR and %GETATR call and
// every *MSGnnnn message reference as a name; a statement of this language's own operation codes gets this
// checker's findings in place of its answer, and the calls of an extended
// factor 2 statement are checked here after it.
#include <new>
#include <string_view>
#include <vector>

#include "rpg/rpglinecheck/checkcore.h"
#include "standins/guirpglinecheck/actions.h"
#include "standins/guirpglinecheck/attributes.h"
#include "standins/guirpglinecheck/columns.h"
#include "standins/guirpglinecheck/guirpglinecheck.h"
#include "platform/win/exports.h"

PLAT_ORDINAL_TABLE({1, "ile_sc_open"}, {2, "ile_sc_check"}, {3, "ile_sc_close"})

namespace {

struct Handle {
  void* shared;           // the RPG checker's handle
  void* messageLibrary;   // the caller's, kept for its lifetime
};

void store(guirpg::CheckResult* result, tele* line, const guirpg::Finding& f) {
  const std::uint16_t n = result->message_count;
  if (n < guirpg::kCapacity) {
    guirpg::CheckMessage& m = result->messages[n];
    m.line = line;
    m.start = f.start;
    m.length = f.length;
    m.number = f.number;
    m.value_count = 0;
    for (char*& v : m.values) v = nullptr;
    m.text[0] = 0;
  }
  if (result->message_count < 0xFFFF) ++result->message_count;
}

bool textOf(QuilletCONTEXT* document, tele* line, std::string_view* text) {
  unsigned short length = 0;
  char* chars = nullptr;
  if (EditQueryText(document, line, &length, &chars) != 0 || !chars) return false;
  *text = std::string_view(chars, length);
  return true;
}

// An EVAL or EVALR statement, whose target its extended factor 2 begins with.
bool isEval(std::string_view line) {
  bool extender = false;
  const std::string_view word = guirpg::columns::opcodeWord(line, &extender);
  return guirpg::columns::sameWord(word, "EVAL") || guirpg::columns::sameWord(word, "EVALR");
}

int codeOf(const guirpg::CheckResult* result) {
  if (result->message_count == 0) return guirpg::kCheckClean;
  return result->message_count <= guirpg::kCapacity ? guirpg::kCheckMessages : guirpg::kCheckOverflow;
}

// What the RPG checker reads of a line: this language's words as names.
void maskLanguage(char* columns, int count, QuilletCONTEXT* document, tele* line) {
  guirpg::maskAttributeCalls(columns, count, document, line);
  guirpg::maskMessageReference(columns, count);
}

int checkStatement(guirpg::CheckResult* result, Handle* handle, QuilletCONTEXT* document, tele* line,
                   unsigned char single_line_flag) {
  rlc::set_text_filter(maskLanguage);
  const int code = rlc::check_document(reinterpret_cast<check_result*>(result), handle->shared, document, line,
                                       single_line_flag, "LOCAL");
  tele* main = result->main_line;
  if (code >= guirpg::kCheckEditorFailed || !main) return code;
  std::string_view image;
  if (!textOf(document, main, &image)) return code;
  const guirpg::ActionCode action = guirpg::actionCodeOf(image);
  const guirpg::AttributeCode attribute = guirpg::attributeCodeOf(image);
  if (action != guirpg::ActionCode::None || attribute != guirpg::AttributeCode::None) {
    // One line, checked here alone.
    result->message_count = 0;
    result->capacity = guirpg::kCapacity;
    result->last_statement_line = main;
    const auto findings = action != guirpg::ActionCode::None ? guirpg::checkActionLine(image, action)
                                                             : guirpg::checkAttributeLine(image, attribute);
    for (const guirpg::Finding& f : findings) store(result, main, f);
    return codeOf(result);
  }
  if (!guirpg::columns::isCalculation(image)) return code;
  std::vector<tele*> elements;
  std::vector<std::string_view> lines;
  for (tele* at = main; at; at = at->next) {
    if (at != main && EditIsShowLine(at)) continue;  // message lines between
    std::string_view text;
    if (!textOf(document, at, &text)) break;
    elements.push_back(at);
    lines.push_back(text);
    if (at == result->last_statement_line) break;
  }
  for (const guirpg::LineFinding& f : guirpg::checkAttributeCalls(lines, isEval(image)))
    store(result, elements[f.line], f.finding);
  return codeOf(result);
}

}  // namespace

extern "C" {
__attribute__((visibility("default"))) void* ile_sc_open(void* message_library);
__attribute__((visibility("default"))) int ile_sc_check(guirpg::CheckResult* result, void* handle,
                                                        QuilletCONTEXT* document, tele* line,
                                                        unsigned char single_line_flag);
__attribute__((visibility("default"))) void ile_sc_close(void* handle);
}

extern "C" void* ile_sc_open(void* message_library) {
  void* shared = rlc::open_checker("LOCAL");
  if (!shared) return nullptr;
  Handle* handle = new (std::nothrow) Handle{shared, message_library};
  if (!handle) rlc::close_checker(shared);
  return handle;
}

extern "C" int ile_sc_check(guirpg::CheckResult* result, void* handle, QuilletCONTEXT* document, tele* line,
                            unsigned char single_line_flag) {
  if (!result || !handle || !line) return guirpg::kCheckEditorFailed;
  try {
    return checkStatement(result, static_cast<Handle*>(handle), document, line, single_line_flag);
  } catch (...) {
    return guirpg::kCheckNoStorage;
  }
}

extern "C" void ile_sc_close(void* handle) {
  if (!handle) return;
  Handle* h = static_cast<Handle*>(handle);
  rlc::close_checker(h->shared);
  delete h;
}
