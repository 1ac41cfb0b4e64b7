// The four switches of a document, editor variables read as numbers, the
// line movers that skip show lines and the host alias of the document.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "rpg/rpgparser/parserstate.h"

namespace rpgparser {

namespace {

struct Switch {
  std::int32_t FileStruct::*value;
  std::uint16_t FileStruct::*menuId;
  const char* variable;
  const char* menuVariable;
};
// In the order they are applied at open.
constexpr Switch kSyntax{&FileStruct::autoSyntaxCheck, &FileStruct::syntaxMenuId, "GLOBAL.RPG_AUTO_SYNTAX",
                         "GLOBAL.RPG_SYN_MENU_ID"};
constexpr Switch kToken{&FileStruct::tokenHighlight, &FileStruct::tokenMenuId, "GLOBAL.RPG_TOKEN_HILITE",
                        "GLOBAL.RPG_TOK_MENU_ID"};
constexpr Switch kUpper{&FileStruct::autoUpperCase, &FileStruct::upperMenuId, "GLOBAL.RPG_AUTO_UPPER",
                        "GLOBAL.RPG_UPPER_MENU_ID"};
constexpr Switch kRuler{&FileStruct::autoRulerRefresh, &FileStruct::rulerMenuId, "GLOBAL.RPG_AUTO_RULER",
                        "GLOBAL.RPG_RULER_MENU_ID"};

void setElementChangeExit(QuilletCONTEXT* context, bool on) {
  EditInvokeCommand(context, nullptr, "SET", on ? variant.elementChangeExit : "ELEMENTCHANGEEXIT");
}

int flip(QuilletCONTEXT* context, FileStruct* file, const Switch& s) {
  if (!file) return 1;
  const std::int32_t on = file->*s.value == 0 ? 1 : 0;
  file->*s.value = on;
  if (&s == &kToken) {
    if (on)
      TokenHighlightPart(context, GOTOTopLine(context), GOTOBottomLine(context), file);
    else
      EditResetStyles(context);
  } else if (&s == &kRuler) {
    setElementChangeExit(context, on != 0);
  }
  EditCheckMenuItem(context, file->*s.menuId, on);
  return lexsavset(context ? context->document : nullptr, s.variable, on ? "1" : "0");
}

}  // namespace

std::string queryParameter(QuilletCONTEXT* context, tele* element, const char* name) {
  chBuffer[0] = '\0';
  const char* value = EditQueryParameter(context, element, name, chBuffer);
  return value ? std::string(value) : std::string();
}

std::string lineText(QuilletCONTEXT* context, tele* element) {
  unsigned short length = 0;
  char* text = nullptr;
  if (!element || EditQueryText(context, element, &length, &text) != 0 || !text) return {};
  return std::string(text, length);
}

int setParameter(QuilletCONTEXT* context, tele* element, const std::string& what) {
  return EditInvokeCommand(context, element, "SET", what.c_str());
}

void showMessage(QuilletCONTEXT* context, tele* element, const char* text) {
  EditInvokeCommand(context, element, "MSG", text);
}

void applySettings(QuilletCONTEXT* context, FileStruct* file) {
  for (const Switch* s : {&kSyntax, &kToken, &kUpper, &kRuler}) {
    file->*s->value = QueryBooleanGlobalVar(context, const_cast<char*>(s->variable)) ? 1 : 0;
    file->*s->menuId = static_cast<std::uint16_t>(QueryIntegerGlobalVar(context, const_cast<char*>(s->menuVariable)));
    EditCheckMenuItem(context, file->*s->menuId, file->*s->value);
  }
  setElementChangeExit(context, file->autoRulerRefresh != 0);
}

}  // namespace rpgparser

using namespace rpgparser;

int ToggleTokenHighlight(QuilletCONTEXT* context, FileStruct* file) { return flip(context, file, kToken); }
int ToggleSyntaxCheck(QuilletCONTEXT* context, FileStruct* file) { return flip(context, file, kSyntax); }
int ToggleUpperCase(QuilletCONTEXT* context, FileStruct* file) { return flip(context, file, kUpper); }
int ToggleRulerRefresh(QuilletCONTEXT* context, FileStruct* file) { return flip(context, file, kRuler); }

int QueryIntegerGlobalVar(QuilletCONTEXT* context, char* name) {
  if (!name) return 0;
  const std::string value = queryParameter(context, nullptr, name);
  return value.empty() ? 0 : static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
}

bool QueryBooleanGlobalVar(QuilletCONTEXT* context, char* name) { return QueryIntegerGlobalVar(context, name) == 1; }

extern "C" tele* GOTONextLine(QuilletCONTEXT*, tele* element) {
  tele* e = element ? element->next : nullptr;
  while (e && EditIsShowLine(e)) e = e->next;
  return e;
}

tele* GOTOPreviousLine(QuilletCONTEXT* context, tele* element) {
  tele* e = element ? EditPreviousLine(context, element) : nullptr;
  while (e && EditIsShowLine(e)) e = EditPreviousLine(context, e);
  return e;
}

tele* GOTOTopLine(QuilletCONTEXT* context) {
  if (!context || !context->document) return nullptr;
  tele* first = context->document->head.next;
  return first && EditIsShowLine(first) ? GOTONextLine(context, first) : first;
}

tele* GOTOBottomLine(QuilletCONTEXT* context) {
  if (!context || !context->document) return nullptr;
  tele* last = context->document->last;
  return last && EditIsShowLine(last) ? GOTOPreviousLine(context, last) : last;
}

void getHostAlias(QuilletCONTEXT* context, char* buffer) {
  if (!buffer) return;
  std::strcpy(buffer, "LOCAL");
  const char* name = context && context->document && context->document->file ? context->document->file->name
                                                                              : nullptr;
  if (!name) return;
  const char* open = std::strchr(name, '<');
  if (!open) return;
  const char* end = std::strstr(open, "/PLX");
  if (!end) end = std::strchr(open, '>');
  if (!end) return;
  // An alias too long for the caller's buffer is cut to what fits.
  const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(end - open - 1), kHostAliasSize - 1);
  std::memcpy(buffer, open + 1, length);
  buffer[length] = '\0';
}
