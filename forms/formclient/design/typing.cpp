/*
 * Edits a text whose double-byte runs stand between marker bytes. putText may first call removeAt,
 * which removeCharacter also uses, and then moves the insertion point or wraps the new text by the
 * classes of the bytes on both sides. Caret indices count from 1, so string offsets are one less.
 */
#include "forms/formclient/design/typing.h"

#include "forms/formclient/design/textclass.h"

namespace typing {

namespace {
constexpr char kOut = 0x1E, kIn = 0x1F;

bool onMarker(const std::string& s, int r) {
  const int c = textclass::at(s, r);
  return c == textclass::shiftOut || c == textclass::shiftIn;
}

void removeAt(std::string& s, int& r) {
  using namespace textclass;
  if (r < 1 || r > static_cast<int>(s.size())) return;
  if (onMarker(s, r)) ++r;
  if (at(s, r) == trailByte) --r;
  const int here = at(s, r);
  if (r > static_cast<int>(s.size())) return;
  auto erase = [&](int from, int n) { s.erase(static_cast<size_t>(from - 1), static_cast<size_t>(n)); };
  if (here == leadByte) {
    // In A, shift-out, one double-byte character, shift-in, B, a caret at 2 has moved to 3 by now;
    // bytes 2 to 5 go and the caret returns to 2, on B.
    if (at(s, r - 1) == shiftOut && at(s, r + 2) == shiftIn) {
      erase(r - 1, 4);
      --r;
    } else {
      erase(r, 2);
    }
  } else if (at(s, r - 1) == shiftIn && at(s, r + 1) == shiftOut) {
    erase(r - 1, 3);
    --r;
  } else {
    erase(r, 1);
  }
  if (onMarker(s, r)) ++r;
}
}  // namespace

void putText(Edit& edit, const std::string& t, bool doubleByte, bool overwrite, bool adjust) {
  using namespace textclass;
  std::string& s = edit.text;
  int r = std::max(1, std::min(edit.index, static_cast<int>(s.size()) + 1));
  if (overwrite) removeAt(s, r);
  std::string put = t;
  if (adjust) {
    if (at(s, r) == trailByte) --r;
    const int c = at(s, r), p = at(s, r - 1);
    if (doubleByte) {
      // Just after a run the insertion backs up before the shift-in, so that run grows; the caret
      // steps over the marker at the end.
      if (p == shiftIn) --r;
      else if (c == shiftOut) ++r;
      else if (p == singleByte && c == singleByte) put = std::string(1, kOut) + t + kIn;
    } else {
      if (p == shiftOut) --r;
      else if (c == shiftIn) ++r;
      else if (p == trailByte && c == leadByte) put = std::string(1, kIn) + t + kOut;
    }
  }
  s.insert(static_cast<size_t>(r - 1), put);
  r += static_cast<int>(put.size());
  if (onMarker(s, r)) ++r;
  edit.index = r;
}

void removeCharacter(Edit& edit) { removeAt(edit.text, edit.index); }

bool isOneCharacter(const std::string& text) {
  return text.size() == 1 || (text.size() == 4 && text[0] == kOut && text[3] == kIn);
}

int LeadByte::take(std::string& key, bool beginsDoubleByte) {
  // Tested first, so a second byte that could itself begin a character still completes the pair.
  if (pending()) {
    key.insert(key.begin(), lead);
    lead = ' ';
    return 1;
  }
  if (beginsDoubleByte && key.size() == 1) {
    lead = key[0];
    return 0;
  }
  return 1;
}

Fit fitInFront(int caretColumn, int textCells, int nextFirst, int nextLast, int columns) {
  int end = caretColumn - 1;
  bool pushes = false;
  // A field that starts left of the caret does not count. With caret 10, 5 cells and a field at 20
  // to 30, the end is 30 + 5 = 35.
  if (nextLast > 0 && nextFirst >= caretColumn) {
    end = nextLast;
    pushes = true;
  }
  return {end + textCells <= columns, pushes};
}

}  // namespace typing
