// Help on the operation code (or first free-form word) of a calculation
// page: the word's token in the token table names its help panel.
#include <cctype>
#include <cstring>
#include <string>

#include "rpg/rpgparser/parserstate.h"

namespace rpgparser {

namespace {

constexpr unsigned kGeneralPanel = 12698;

}  // namespace

void showKeywordHelp(QuilletCONTEXT* context, const char* word, std::uint16_t layout) {
  // The word up to its first blank, at most 8 characters, upper case.
  std::string key;
  for (const char* c = word; c && *c && *c != ' ' && key.size() < 8; ++c)
    key += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  if (Lscb.handle == 0) {
    showHelpPanel(context, kGeneralPanel);
    return;
  }
  const long found = LookUpToken(key);
  std::uint32_t token = found < 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(found);
  if (layout == CalcSpec) {
    if (found < 0) token = labelToken(215);
    else if (IsLabelToken(token, 217)) token = labelToken(214);
  } else if (found < 0 || IsLabelToken(token, 217)) {
    token = labelToken(251);
  }
  if (token == 0) return;
  if (const unsigned panel = HelpPanelOfToken(token)) showHelpPanel(context, panel);
}

}  // namespace rpgparser
