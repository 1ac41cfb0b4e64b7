/*
 * Converts text between the UTF-8 that is typed or shown and the workstation code page held in
 * records, where double-byte runs stand between shift-out and shift-in markers. Two functions
 * report a character the code page lacks and return false with their outputs untouched;
 * doubleByteRunsForRecords instead hands back its input silently. Text that already contains a
 * shift-out is taken as converted and not converted again.
 */
#include "forms/formmodel/typedtext.h"

#include "forms/formmodel/designermessages.h"
#include "forms/formworkspace/formworkspace.h"
#include "forms/formworkspace/sourceimage.h"
#include "platform/codepage/codepage.h"

namespace {

// The UTF-8 character at the 1-based character position of `text`.
std::string characterAt(const std::string& text, int position) {
  // The lead byte gives the length: in "aé" the second character starts at byte 1 with 0xC3, so
  // two bytes are returned. A position past the end gives an empty string.
  std::size_t i = 0;
  for (int n = 1; i < text.size(); ++n) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (n == position) return text.substr(i, length);
    i += length;
  }
  return std::string();
}

bool isMarker(char c) { return c == 0x0E || c == 0x0F || c == ND_SHIFT_OUT || c == ND_SHIFT_IN; }

}  // namespace

bool typedCharacterForRecords(const std::string& typed, std::string& key, bool& doubleByte) {
  const codepage::WorkstationLine held = codepage::utf8ToWorkstation(typed, true, ND_SHIFT_OUT, ND_SHIFT_IN);
  if (held.badCount > 0 || held.text.empty()) {
    showDesignerMessage(msgid::kCharacterNotInCodePage, {typed.c_str()});
    return false;
  }
  // One double-byte character is held as four bytes: shift-out, two data bytes, shift-in. The key
  // is the middle two.
  doubleByte = held.text.size() == 4 && held.text.front() == ND_SHIFT_OUT;
  key = doubleByte ? held.text.substr(1, 2) : held.text;
  return true;
}

std::string textForWindows(std::string_view held, bool markersAsBlanks) {
  bool markers = false;
  for (char c : held) markers = markers || isMarker(c);
  if (!markers && (codepage::sameInUtf8(held, ND_SHIFT_OUT) || wsimage::validUtf8(held))) return std::string(held);
  std::string out;
  // Start of the text not yet written out; plain() converts from here up to the marker just met.
  std::size_t from = 0;
  auto plain = [&](std::size_t end) {
    if (end > from) out += codepage::workstationToUtf8(held.substr(from, end - from), ND_SHIFT_OUT, ND_SHIFT_IN);
  };
  for (std::size_t i = 0; i < held.size(); ++i) {
    if (!isMarker(held[i])) continue;
    plain(i);
    // Only ND_SHIFT_OUT looks for a partner. Any other marker, or one left unclosed, is dropped or
    // becomes one blank, and the text after it is treated as plain.
    const std::size_t end = held[i] == ND_SHIFT_OUT ? held.find(ND_SHIFT_IN, i + 1) : std::string_view::npos;
    if (end == std::string_view::npos) {
      if (markersAsBlanks) out += ' ';
      from = i + 1;
      continue;
    }
    if (markersAsBlanks) out += ' ';
    out += codepage::workstationToUtf8(held.substr(i, end + 1 - i), ND_SHIFT_OUT, ND_SHIFT_IN);
    if (markersAsBlanks) out += ' ';
    from = end + 1;
    // The loop's own increment then steps past the closing shift-in.
    i = end;
  }
  plain(held.size());
  return out;
}

std::string doubleByteRunsForRecords(const std::string& shown) {
  if (codepage::sameInUtf8(shown, ND_SHIFT_OUT) || !wsimage::validUtf8(shown) ||
      shown.find(ND_SHIFT_OUT) != std::string::npos)
    return shown;
  codepage::WorkstationLine held = codepage::utf8ToWorkstation(shown, true, ND_SHIFT_OUT, ND_SHIFT_IN);
  // Without a double-byte run the UTF-8 is kept, even where the conversion succeeded.
  if (held.badCount > 0 || held.text.find(ND_SHIFT_OUT) == std::string::npos) return shown;
  return std::move(held.text);
}

bool typedTextForRecords(const char* typed, std::string& text) {
  const std::string given = typed ? typed : "";
  if (codepage::sameInUtf8(given, ND_SHIFT_OUT) || given.find(ND_SHIFT_OUT) != std::string::npos) {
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
