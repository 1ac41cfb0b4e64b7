// Display attributes, colours and window title and border settings of a
// keyword: the bit sets and colour codes the design page draws with, turned
// into the tokens and sub-parameters the keyword stores, and back.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "forms/formmodel/keywordnode.h"
#include "forms/formworkspace/formworkspace.h"

namespace {

// Two tables drive the translation here: one pairs each attribute token with a bit, the other
// fixes the order in which the tokens are written. Setters follow the keyword: the attribute or
// colour keyword itself takes the values as plain parameters, while others get a *DSPATR or *COLOR
// parent with the values beneath it. Title and border are read through getSubparms, one walk over
// the parameter list that fills just the outputs it is given. Their writers strip the keyword and
// build it anew, so a caller must pass the complete settings.
struct AttributeBit {
  tokens token;
  unsigned short bit;
};
// One bit per DSPATR value; bit 8 has no attribute.
constexpr AttributeBit kAttributes[] = {{TK_VAL_UL, 1},   {TK_VAL_BL, 2},   {TK_VAL_HI, 4},   {TK_VAL_RI, 16},
                                        {TK_VAL_CS, 32},  {TK_VAL_ND, 64},  {TK_VAL_PR, 128}, {TK_VAL_PC, 256},
                                        {TK_VAL_SP, 512}, {TK_VAL_MDT, 1024}, {TK_VAL_OID, 2048}};
// The attributes a (*DSPATR ...) sub-parameter may hold: UL, BL, HI, RI, CS, ND.
constexpr unsigned short kSubparmAttributes = 119;
// The order in which set bits are written.
constexpr tokens kWriteOrder[] = {TK_VAL_BL, TK_VAL_CS, TK_VAL_HI, TK_VAL_ND,  TK_VAL_RI, TK_VAL_UL,
                                  TK_VAL_PC, TK_VAL_MDT, TK_VAL_OID, TK_VAL_PR, TK_VAL_SP};
// Tied to kSubparmAttributes: the first six entries have the bits 2, 32, 4, 64, 16 and 1, which
// add up to 119. Reordering kWriteOrder means checking this again.
constexpr size_t kSubparmWriteCount = 6;  // BL to UL

// Lies outside the codes mapColorToToken knows, so writing it back would give TK_INVALID.
constexpr short kNoColor = -3;
constexpr size_t kLongestTitle = 130;
// Used when no record is given or the record has no field of that name.
constexpr size_t kFieldTitleDefault = 10;

bool isToken(const ND_Parm* p) { return p && p->parmType == PAR_SPECIAL_VALUE && !QryParmIsText(p); }

// The text of a quoted literal without its quotes.
std::string unquoted(const ND_Parm* p) {
  if (!p || !QryParmIsText(p)) return std::string();
  // A stored length of zero falls back on the terminating null.
  std::string text(p->parmValue.text, p->parmTextLength ? p->parmTextLength : std::strlen(p->parmValue.text));
  if (text.size() < 2 || text.front() != '\'' || text.back() != '\'') return text;
  // Inside the apostrophes a doubled one stands for one.
  std::string value;
  // The closing apostrophe is left out by the loop bound, and the i + 2 test keeps it from being
  // taken as the second half of a pair. 'it''s' becomes it's.
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    value += text[i];
    if (text[i] == '\'' && text[i + 1] == '\'' && i + 2 < text.size()) ++i;
  }
  return value;
}

// Tokens outside the table map to 0 and so add nothing to the set.
unsigned short attributesOf(const ND_Parm* first) {
  unsigned short bits = 0;
  for (const ND_Parm* p = first; p; p = p->next)
    if (!QryParmIsText(p)) bits = static_cast<unsigned short>(bits | KeywordNode::mapDspAtr(static_cast<tokens>(p->parmValue.token)));
  return bits;
}

}  // namespace

unsigned short KeywordNode::mapDspAtr(tokens token) {
  for (const AttributeBit& a : kAttributes)
    if (a.token == token) return a.bit;
  return 0;
}

// Matches one single bit: a combined value such as 3 gives TK_INVALID, so callers must split a set
// first.
tokens KeywordNode::mapDspAtrToToken(unsigned short bit) {
  for (const AttributeBit& a : kAttributes)
    if (a.bit == bit) return a.token;
  return TK_INVALID;
}

short KeywordNode::mapTokenToColor(tokens token) {
  switch (token) {
    case TK_VAL_BLU: return 1;
    case TK_VAL_RED: return 2;
    case TK_VAL_PNK: return 3;
    case TK_VAL_GRN: return 4;
    case TK_VAL_TRQ: return 5;
    case TK_VAL_YLW: return 6;
    case TK_VAL_WHT:
    case TK_PRTF_VAL_BLK: return 7;
    case TK_PRTF_VAL_BRN: return 14;
    default: return kNoColor;
  }
}

// Code 7 depends on the file: white in a display file, black otherwise. Codes -1 and -2 name black
// and white whatever the file is, but mapTokenToColor reads both back as 7.
tokens KeywordNode::mapColorToToken(short code) {
  switch (code) {
    case 1: return TK_VAL_BLU;
    case 2: return TK_VAL_RED;
    case 3: return TK_VAL_PNK;
    case 4: return TK_VAL_GRN;
    case 5: return TK_VAL_TRQ;
    case 6: return TK_VAL_YLW;
    case 7: return FileRecordKind(designFile()) == DDS_DSPF ? TK_VAL_WHT : TK_PRTF_VAL_BLK;
    case 14: return TK_PRTF_VAL_BRN;
    case -1: return TK_PRTF_VAL_BLK;
    case -2: return TK_VAL_WHT;
    default: return TK_INVALID;
  }
}

unsigned short KeywordNode::dspatrParm() { return attributesOf(keyword->firstParm); }

int KeywordNode::setDspatrParm(unsigned short bits) {
  if (keyword->token == MapKwdID(designFile(), TK_DSPATR)) {
    // The old values go first, so the bits replace them; bits of 0 leave the keyword without
    // parameters.
    stripParameters();
    for (tokens t : kWriteOrder)
      if (bits & mapDspAtr(t)) createParameter(t, 0, 0);
    // With no bits set createParameter never runs, so this call is what reports the emptied
    // keyword.
    announceChange();
  } else if (bits & kSubparmAttributes) {
    // Added behind what is there; setDspatrSubParm replaces.
    ND_Parm* parent = createParameter(TK_STAR_DSPATR, 0, 0);
    // Stops after the values a sub-parameter may hold. Bits 129 write UL and leave out PR (128);
    // 128 alone does not get this far, so no empty parent is created.
    for (size_t i = 0; i < kSubparmWriteCount; ++i)
      if (bits & mapDspAtr(kWriteOrder[i])) createSubParameter(parent, kWriteOrder[i], 0);
  }
  setChanged();
  return 1;
}

unsigned short KeywordNode::dspatrSubParm() {
  ND_Parm* parent = findParameter(TK_STAR_DSPATR);
  return parent ? attributesOf(parent->subParms) : 0;
}

// Zero bits mean removal. Otherwise the old parent goes with its values before a new one is built,
// so bits that are no longer set do not linger.
void KeywordNode::setDspatrSubParm(unsigned short bits) {
  if (ND_Parm* old = findParameter(TK_STAR_DSPATR)) deleteParameter(old, 0);
  if (!bits) return;
  ND_Parm* parent = createParameter(TK_STAR_DSPATR, 0, 0);
  for (tokens t : kWriteOrder)
    if (bits & mapDspAtr(t)) createSubParameter(parent, t, 0);
  setChanged();
}

short KeywordNode::colorParm() {
  ND_Parm* first = keyword->firstParm;
  return first && !QryParmIsText(first) ? mapTokenToColor(static_cast<tokens>(first->parmValue.token)) : kNoColor;
}

void KeywordNode::setColorParm(short code) {
  const tokens token = mapColorToToken(code);
  if (keyword->token == MapKwdID(designFile(), TK_COLOR)) {
    // A keyword without parameters passes null here, and replaceParameter then creates the first
    // one.
    replaceParameter(keyword->firstParm, token, 1);
  } else {
    ND_Parm* parent = createParameter(TK_STAR_COLOR, 0, 0);
    createSubParameter(parent, token, 0);
  }
  setChanged();
}

tokens KeywordNode::colorSubParm() {
  ND_Parm* parent = findParameter(TK_STAR_COLOR);
  return parent && parent->subParms ? static_cast<tokens>(parent->subParms->parmValue.token) : TK_INVALID;
}

void KeywordNode::setColorSubParm(tokens token) {
  ND_Parm* parent = findParameter(TK_STAR_COLOR);
  if (parent && parent->subParms) {
    if (parent->subParms->parmValue.token != static_cast<uint16_t>(token)) {
      // The token fills just part of the value, so the whole value is cleared before it is stored.
      parent->subParms->parmValue.num32 = 0;
      parent->subParms->parmValue.token = static_cast<uint16_t>(token);
      // An edit in place bypasses createSubParameter, which would have told the owner itself.
      changeOwner();
      announceChange();
    }
  } else {
    if (!parent) parent = createParameter(TK_STAR_COLOR, 1, 0);
    createSubParameter(parent, token, 0);
  }
  setChanged();
}

// Every output may be null. The seen flags let a caller read several keywords in turn with the
// first one winning. The result is the last parameter that was taken, or null when none was.
ND_Parm* KeywordNode::getSubparms(short* color, unsigned short* attributes, char* border, char* text,
                                  char* fieldName, int* bottom, int* top, int* left, int* center, int* right,
                                  ND_Record* record, const SubparmSeen& seen) {
  // A value is taken unless its seen flag is given and already set.
  auto take = [](int* flag) {
    if (flag && *flag) return false;
    if (flag) *flag = 1;
    return true;
  };
  auto set = [](int* out, int value) {
    if (out) *out = value;
  };
  const bool separator = keyword->token == MapKwdID(designFile(), TK_MNUBARSEP);
  ND_Parm* last = nullptr;
  int alignmentSeen = 0, verticalSeen = 0;
  for (ND_Parm* p = keyword->firstParm; p; p = p->next) {
    if (!isToken(p)) continue;
    ND_Parm* sub = p->subParms;
    switch (p->parmValue.token) {
      case TK_STAR_CENTER:
      case TK_STAR_LEFT:
      case TK_STAR_RIGHT:
        // The continue belongs to the loop, not the switch, so a refused value also skips the
        // update of last.
        if (!take(seen.alignment)) continue;
        alignmentSeen = 1;
        set(center, p->parmValue.token == TK_STAR_CENTER);
        set(left, p->parmValue.token == TK_STAR_LEFT);
        set(right, p->parmValue.token == TK_STAR_RIGHT);
        break;
      case TK_STAR_TOP:
      case TK_STAR_BOTTOM:
        if (!take(seen.vertical)) continue;
        verticalSeen = 1;
        set(top, p->parmValue.token == TK_STAR_TOP);
        set(bottom, p->parmValue.token == TK_STAR_BOTTOM);
        break;
      case TK_STAR_COLOR:
        if (!take(seen.color)) continue;
        // A *COLOR without a usable value gives kNoColor, while a missing *COLOR leaves the output
        // untouched.
        if (color) *color = sub && !QryParmIsText(sub) ? mapTokenToColor(static_cast<tokens>(sub->parmValue.token)) : kNoColor;
        break;
      case TK_STAR_DSPATR:
        if (!take(seen.attributes)) continue;
        // Values are added to what the caller holds, so the caller must zero the set before the
        // first read.
        if (attributes) *attributes = static_cast<unsigned short>(*attributes | attributesOf(sub));
        break;
      case TK_STAR_CHAR: {
        // The buffer is tested before take, so a caller that wants no characters does not use up
        // the flag.
        if (!border || !take(seen.characters)) continue;
        const std::string chars = unquoted(sub);
        if (separator) {
          border[0] = chars.empty() ? ' ' : chars[0];
        } else {
          // Writes eight characters without a terminator: three given ones are followed by five
          // blanks.
          std::memset(border, ' ', 8);
          std::memcpy(border, chars.data(), std::min<size_t>(8, chars.size()));
        }
        break;
      }
      case TK_STAR_TEXT: {
        if (!take(seen.text)) continue;
        if (sub && sub->parmType == PAR_PROGRAM_FIELD && QryParmIsText(sub)) {
          std::string name(sub->parmValue.text, sub->parmTextLength);
          // The name is looked up and returned without its "&"; setWindowTitleInfo puts it back.
          if (!name.empty() && name[0] == '&') name.erase(0, 1);
          if (fieldName) std::snprintf(fieldName, 14, "%s", name.c_str());
          // The design page shows a program-supplied title as a run of "P"
          // as long as the field.
          size_t length = kFieldTitleDefault;
          // A field of length 0 gives an empty title, and one of length 200 is cut to 130 by the
          // next step.
          if (ND_Field* f = record ? QryFldPtr(record, name.c_str()) : nullptr) length = f->length > 0 ? static_cast<size_t>(f->length) : 0;
          length = std::min(length, kLongestTitle);
          if (text) {
            std::memset(text, 'P', length);
            text[length] = '\0';
          }
        } else if (text) {
          std::snprintf(text, 132, "%s", unquoted(sub).c_str());
        }
        break;
      }
      default: continue;
    }
    last = p;
  }
  // Without a flag from the caller the outputs keep what they held, so windowTitleInfo zeroes them
  // beforehand.
  if (seen.vertical && !verticalSeen) {
    set(top, 0);
    set(bottom, 0);
  }
  if (seen.alignment && !alignmentSeen) {
    set(left, 0);
    set(center, 0);
    set(right, 0);
  }
  return last;
}

void KeywordNode::windowTitleInfo(_wdw_ttl_& title, ND_Record* record) {
  title.color = 0;
  title.attributes = 0;
  title.text[0] = '\0';
  title.fieldName[0] = '\0';
  title.fromField = title.top = title.bottom = title.left = title.center = title.right = 0;
  getSubparms(&title.color, &title.attributes, nullptr, title.text, title.fieldName, &title.bottom, &title.top,
              &title.left, &title.center, &title.right, record, SubparmSeen{});
  // getSubparms fills the name just for a program field, so a name that is still empty means a
  // literal title or none.
  title.fromField = title.fieldName[0] ? 1 : 0;
}

namespace {
// The colour (1 BLU ... 7 WHT, 0 for none) and display attributes of a
// title or border.
// A text between apostrophes, each of its own doubled, so it stays one
// literal.
std::string quotedLiteral(const std::string& text) {
  std::string quoted = "'";
  // The reverse of unquoted: it's becomes 'it''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

void createLookParameters(KeywordNode& keyword, short color, unsigned short attributes) {
  // Skips 0, which stands for no colour, and also the negative kNoColor that a read may have left
  // in the structure.
  if (color > 0) {
    ND_Parm* parent = keyword.createParameter(TK_STAR_COLOR, 0, 0);
    keyword.createSubParameter(parent, KeywordNode::mapColorToToken(color), 0);
  }
  if (attributes) keyword.setDspatrSubParm(attributes);
}
}  // namespace

void KeywordNode::setWindowTitleInfo(const _wdw_ttl_& title) {
  stripParameters();
  if (title.fromField || title.text[0]) {
    ND_Parm* text = createParameter(TK_STAR_TEXT, 0, 0);
    if (title.fromField) {
      createSubParameter(text, static_cast<par_type>(PAR_PROGRAM_FIELD), (std::string("&") + title.fieldName).c_str(), 0);
    } else {
      createSubParameter(text, static_cast<par_type>(PAR_CHAR_LITERAL), quotedLiteral(title.text).c_str(), 0);
    }
  }
  createLookParameters(*this, title.color, title.attributes);
  // One alignment is written at most: centre wins over right, and right over left.
  if (title.left || title.center || title.right)
    createParameter(title.center ? TK_STAR_CENTER : title.right ? TK_STAR_RIGHT : TK_STAR_LEFT, 0, 0);
  if (title.top) createParameter(TK_STAR_TOP, 0, 0);
  if (title.bottom) createParameter(TK_STAR_BOTTOM, 0, 0);
}

void KeywordNode::setWindowBorderInfo(const _wdw_bdr_& border) {
  stripParameters();
  createLookParameters(*this, border.color, border.attributes);
  if (border.chars[0]) {
    ND_Parm* characters = createParameter(TK_STAR_CHAR, 0, 0);
    // All eight characters are taken without looking for a terminator, so the array must be filled
    // to the end, as getSubparms does with blanks.
    const std::string quoted = quotedLiteral(std::string(border.chars, 8));
    createSubParameter(characters, static_cast<par_type>(PAR_CHAR_LITERAL), quoted.c_str(), 0);
  }
}

void KeywordNode::windowBorderInfo(_wdw_bdr_& border) {
  border.color = 0;
  border.attributes = 0;
  // A null first character means no border characters, and setWindowBorderInfo then writes no
  // *CHAR.
  border.chars[0] = '\0';
  getSubparms(&border.color, &border.attributes, border.chars, nullptr, nullptr, nullptr, nullptr, nullptr,
              nullptr, nullptr, nullptr, SubparmSeen{});
}
