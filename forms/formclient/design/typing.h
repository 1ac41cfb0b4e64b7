// The typing rules of a design area's in-place edit over a text in the
// designer's form, where a run of double-byte characters stands between a
// shift-out (0x1E) and a shift-in (0x1F) marker: what a key puts into the
// text at the caret, in insert or overwrite mode, how the markers follow,
// and whether a new constant typed in front of a field still fits.
#pragma once

#include <string>

#include "platform/win/exports.h"

namespace typing {

// An edit: its text and the caret index into it, counted from 1.
struct Edit {
  std::string text;
  int index = 1;
};

// Puts a key's text t at the caret. Overwriting first removes the
// character at the caret (a double-byte character alone in its run with
// both markers; a single-byte character between two runs with the markers
// around it, joining the runs). With adjust on, a double-byte t goes
// inside the run it touches or is enclosed in markers, a single-byte t
// outside the run it touches or, between two double-byte characters,
// enclosed in a shift-in and shift-out (the run closed and reopened). The
// caret goes past what was put in and over a marker it then stands on.
PLAT_TEST_EXPORT void putText(Edit& edit, const std::string& t, bool doubleByte, bool overwrite, bool adjust = true);

// Removes the character at the caret as overwriting does (a double-byte
// character alone in its run with both markers; a single-byte character
// between two runs with the markers around it); the caret stays on what
// follows.
PLAT_TEST_EXPORT void removeCharacter(Edit& edit);
// A text of one character: one byte, or one double-byte character in its
// markers.
PLAT_TEST_EXPORT bool isOneCharacter(const std::string& text);

// A key's byte that begins a double-byte character waits for the next
// key; the next key's text comes with it in front.
class PLAT_TEST_EXPORT LeadByte {
 public:
  // 1 when the key is complete (in key, the pending byte put in front);
  // 0 when it was kept to wait for the next.
  int take(std::string& key, bool beginsDoubleByte);
  bool pending() const { return lead != ' '; }

 private:
  char lead = ' ';  // the blank: none
};

// The fit rule of a new constant typed in insert mode: the text typed so
// far at caretColumn (its length in cells), and the next field or constant
// on the caret's row (its first column, and its last, 0 for none). The
// field is pushed right by what is typed in front of it; the key fits when
// the text and what it pushes stay within the row of `columns`.
struct Fit {
  bool fits;
  bool pushes;  // the limit was the next field's end
};
PLAT_TEST_EXPORT Fit fitInFront(int caretColumn, int textCells, int nextFirst, int nextLast, int columns);

}  // namespace typing
