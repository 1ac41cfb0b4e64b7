#include "forms/formmodel/typedtext.h"

#include "forms/formmodel/designermessages.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/codepage/codepage.h"

namespace {

// The UTF-8 character at the 1-based character position of `text`.
std::string characterAt(const std::string& text, int position) {
  std::size_t i = 0;
  for (int n = 1; i < text.size(); ++n) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (n == position) return text.substr(i, length);
    i += length;
  }
  return std::string();
}

}  // namespace

bool typedTextForRecords(const char* typed, std::string& text) {
  const std::string given = typed ? typed : "";
  if (codepage::sameInUtf8(given, ND_SHIFT_OUT)) {
    text = given;
    return true;
  }
  codepage::WorkstationLine held = codepage::utf8ToWorkstation(given, false, ND_SHIFT_OUT, ND_SHIFT_IN);
  if (held.badCount > 0) {
    showDesignerMessage(msgid::kCharacterNotInCodePage, {characterAt(given, held.badColumn).c_str()});
    return false;
  }
  text = std::move(held.text);
  return true;
}
