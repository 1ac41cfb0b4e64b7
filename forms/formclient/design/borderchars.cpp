/*
 * Finds, reads and edits the keywords that hold the characters of window borders and menu bar
 * separators, and maps a screen cell to its place in a border. Lookups go through the file-local
 * helpers, which skip dropped keywords and accept null, so a missing keyword falls through to a
 * default. An edit changes the literal already there, adds one to an existing keyword, or has
 * createBorderKeyword make the keyword. The index from borderCharacterIndex is the one
 * setBorderCharacter takes.
 */
#include "forms/formclient/design/borderchars.h"

#include <cstring>

#include "forms/formclient/design/graphics.h"
#include "forms/formmodel/changeids.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/formworkspace/formworkspace.h"

namespace {

// The token is mapped for the current file before comparing, because nodes carry the mapped id.
// Dropped keywords stay in the chain and must be passed over.
ND_Keyword* liveKeyword(ND_Keyword* chain, tokens token) {
  const unsigned short mapped = MapKwdID(DDSModel::filePtr(), token);
  for (ND_Keyword* k = chain; k; k = k->next)
    if (k->token == mapped && !(k->nodeFlags & ND_DROPPED)) return k;
  return nullptr;
}

// Text parameters are ruled out before parmValue is read as a token. A null keyword gives null, so
// the result of liveKeyword can be passed straight in.
ND_Parm* tokenParameter(ND_Keyword* keyword, tokens token) {
  for (ND_Parm* p = keyword ? keyword->firstParm : nullptr; p; p = p->next)
    if (!QryParmIsText(p) && p->parmValue.token == token) return p;
  return nullptr;
}

// Between apostrophes, each of its own doubled.
std::string quotedChars(const std::string& text) {
  // For example, a'b becomes 'a''b'.
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// The keyword's values changed: its watchers and its owner's are told.
void announce(KeywordNode& node, ND_Keyword* keyword) {
  node.notifyWithData(changeid::kKeywordChanged, keyword, 1);
  node.notifyParent();
}

bool isMenuBar(ND_Record* record) { return record && QryRecType(record) == REC_MNUBAR; }

}  // namespace

// A chain without a live MNUBAR also answers 1: the separator is there unless it is switched off.
int menuBarHasSeparator(ND_Keyword* chain) {
  return tokenParameter(liveKeyword(chain, TK_MNUBAR), TK_STAR_NOSEPARATOR) ? 0 : 1;
}

ND_Field* firstMenuField(ND_Record* menuBar) {
  auto* first = menuBar ? static_cast<ND_Field*>(QryFirst(menuBar, NT_FIELD)) : nullptr;
  for (void* f = first; f; f = QryNxt(f))
    if (liveKeyword(static_cast<ND_Field*>(f)->fieldKeywords, TK_MNUBARCHC)) return static_cast<ND_Field*>(f);
  return first;
}

char menuBarSeparatorCharacter(ND_Record* menuBar, short* color) {
  ND_Field* field = firstMenuField(menuBar);
  ND_Keyword* separator = field ? liveKeyword(field->fieldKeywords, TK_MNUBARSEP) : nullptr;
  if (!separator) return borderchars::kDefaultSeparator;
  _wdw_bdr_ look;
  KeywordNode(separator).windowBorderInfo(look);
  // The colour is handed over even when the keyword has no *CHAR value and the default character
  // is returned.
  if (color && look.color > 0) *color = look.color;
  return tokenParameter(separator, TK_STAR_CHAR) && look.chars[0] ? look.chars[0] : borderchars::kDefaultSeparator;
}

int setBorderCharacter(ND_Record* record, int index, char c) {
  const bool menuBar = isMenuBar(record);
  if (!record || (!menuBar && !QryIsWdwRec(record) && !QryIsPullDownRec(record))) return 0;
  // The unsigned cast keeps characters from 0x80 up from counting as negative and being refused as
  // control characters.
  if (static_cast<unsigned char>(c) < 0x20 || (!menuBar && (index < 0 || index > 7))) return 0;
  ND_Field* field = menuBar ? firstMenuField(record) : nullptr;
  if (menuBar && !field) return 0;
  ND_Keyword* keyword =
      menuBar ? liveKeyword(field->fieldKeywords, TK_MNUBARSEP) : liveKeyword(record->recKeywords, TK_WDWBORDER);
  ND_Parm* characters = tokenParameter(keyword, TK_STAR_CHAR);
  if (keyword && characters && characters->subParms && QryParmIsText(characters->subParms)) {
    _wdw_bdr_ look;
    KeywordNode node(keyword);
    node.windowBorderInfo(look);
    // All eight characters are read back because the literal is replaced whole; the fixed length
    // also keeps every index from 0 to 7 inside the string.
    std::string chars = menuBar ? std::string(1, look.chars[0]) : std::string(look.chars, 8);
    chars[menuBar ? 0 : size_t(index)] = c;
    node.replaceParameter(characters->subParms, quotedChars(chars).c_str(), 1);
    return 1;
  }
  // With no characters to keep, the rest of the border comes from the default: index 1 with '*'
  // gives ".*.:::.:".
  std::string chars = menuBar ? std::string(1, c) : std::string(borderchars::kDefaultBorder);
  if (!menuBar) chars[size_t(index)] = c;
  if (keyword) {
    // A border keyword of colours or attributes alone takes the characters
    // as one more value.
    KeywordNode node(keyword);
    // A *CHAR value without a text is filled in rather than joined by a second one.
    ND_Parm* parent = characters ? characters : node.createParameter(TK_STAR_CHAR, 0, 0);
    node.createSubParameter(parent, static_cast<par_type>(PAR_CHAR_LITERAL), quotedChars(chars).c_str(), 0);
    announce(node, keyword);
    return 1;
  }
  return createBorderKeyword(record, TK_STAR_CHAR, static_cast<par_type>(PAR_CHAR_LITERAL), quotedChars(chars)) ? 1 : 0;
}

ND_Keyword* createBorderKeyword(ND_Record* record, tokens parameter, par_type subKind, const std::string& text) {
  ND_Keyword* made = nullptr;
  if (isMenuBar(record)) {
    ND_Field* field = firstMenuField(record);
    if (!field) return nullptr;
    made = FieldNode(field).createKeyword(TK_MNUBARSEP, 0, nullptr, 0);
  } else {
    made = RecordNode(record).createKeyword(TK_WDWBORDER, 0, nullptr, 0);
  }
  KeywordNode node(made);
  node.createSubParameter(node.createParameter(parameter, 0, 0), subKind, text.c_str(), 0);
  announce(node, made);
  return made;
}

// Corners are settled with the top and bottom rows, so the side tests see only the rows between.
// For a ring with top 2, left 5, bottom 6, right 20, cell (2,5) gives 0, (6,12) gives 6, (4,20)
// gives 4 and the inner cell (4,10) gives -1.
int borderCharacterIndex(const RECTRC& ring, int row, int col) {
  if (row < ring.top || row > ring.bottom || col < ring.left || col > ring.right) return -1;
  const bool top = row == ring.top, bottom = row == ring.bottom, left = col == ring.left, right = col == ring.right;
  if (top) return left ? 0 : right ? 2 : 1;
  if (bottom) return left ? 5 : right ? 7 : 6;
  if (left) return 3;
  if (right) return 4;
  return -1;
}

int borderCharacterIndex(const DesignGraphic& border, int row, int col) {
  if (!border.covers(row, col)) return -1;
  // The ring's edges are inclusive, hence the minus one: row 3 with height 4 ends at row 6.
  const RECTRC ring{static_cast<int16_t>(border.row), static_cast<int16_t>(border.col),
                    static_cast<int16_t>(border.row + border.height - 1),
                    static_cast<int16_t>(border.col + border.length - 1)};
  return borderCharacterIndex(ring, row, col);
}
