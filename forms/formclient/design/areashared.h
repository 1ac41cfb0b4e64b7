// The includes and file-local helpers the design area's files share (keywords
// by display size, field colours and drawing styles, names of windows and
// menu bar choices, field samples, instance texts).
#pragma once

#include "forms/formclient/design/designpage.h"


#include <algorithm>
#include <cctype>
#include <cstring>
#include <tuple>

#include "forms/formclient/clipboard/room.h"
#include "forms/formclient/containers/room.h"
#include "forms/formclient/design/borderchars.h"
#include "forms/formclient/design/convert.h"
#include "forms/formclient/design/fieldstyle.h"
#include "forms/formclient/design/layoutlines.h"
#include "forms/formclient/design/textclass.h"
#include "forms/formclient/design/indicatordialog.h"
#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formclient/fieldlayout/kwdtbl.h"
#include "forms/formclient/fieldlayout/layoutcommon.h"
#include "forms/formmodel/clipboardnode.h"
#include "forms/formmodel/changeids.h"
#include "forms/formmodel/constants.h"
#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/helpnode.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/lumomenu.h"
#include "forms/formshell/lumowindow.h"
#include "forms/formshell/nodesettings.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/undostack.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/gui/imenu.h"

// An edit word and an unchanged edit mask follow a field whose length
// changes by `delta` characters at `position` to `newLength`, with
// `newDecimals` decimal positions; with `cutOwnMask` a mask of the
// user's own loses the cut characters too.
void adjustEditWord(ND_Field* field, short delta, unsigned newLength, unsigned newDecimals, short position,
                    bool cutOwnMask = false);

namespace {

// The row of an alignment that does not fit its window or screen.
constexpr unsigned kMsgRowDoesNotFit = 24351;

// The text a message constant shows, and the same made its text.
inline std::string messageText(const ND_Field* constant) {
  return constant->fieldText && constant->fieldText->text ? constant->fieldText->text : "";
}
inline void showMessageText(ND_Field* constant, const std::string& text) {
  for (ND_Fldtext* t = constant->fieldText; t; t = t->next) ChgTxtData(t, text.c_str());
  constant->dspLength = static_cast<int16_t>(text.size());
}

inline ND_Keyword* findKeyword(ND_Keyword* first, tokens token) { return designKeyword(first, token); }
// The keyword of the token in effect on the display size shown.
inline ND_Keyword* keywordForSize(ND_Keyword* first, tokens token, unsigned short size) {
  const unsigned short mapped = MapKwdID(DDSModel::filePtr(), token);
  for (ND_Keyword* k = first; k; k = k->next)
    if (k->token == mapped && !(k->nodeFlags & ND_DROPPED) &&
        (k->condKind != COND_DSPSIZ || k->condition.dsz == size || k->condition.dsz == 2))
      return k;
  return nullptr;
}
inline int numberOf(ND_Keyword* keyword) { return designNumber(keyword); }
// A text that goes on at the next row's start.

// The colour a field's keywords give under the record's named indicators:
// the first live COLOR whose condition holds; the default colour without
// one, and on a monochrome display, which shows no colours.
inline short fieldColour(ND_Keyword* keywords, GroupRecordNode& entry) {
  if (Settings::emulateMonochromeDisplay()) return designcolor::defaultColor;
  const unsigned short colorToken = MapKwdID(DDSModel::filePtr(), TK_COLOR);
  for (ND_Keyword* k = keywords; k; k = k->next) {
    // A keyword deleted (kept for its undo) no longer applies.
    if (k->token != colorToken || (k->nodeFlags & ND_DROPPED)) continue;
    if (entry.record() && entry.isKeywordConditionedOn(k) == 0) continue;
    const short code = KeywordNode(k).colorParm();
    if (code != designcolor::defaultColor) return code;
  }
  return designcolor::defaultColor;
}

// The colour and display attributes a field shows under the record's
// named indicators: every COLOR and DSPATR whose condition holds; a printed
// field's first HIGHLIGHT and first UNDERLINE, when their conditions hold,
// highlight and underline it.
inline void drawingStyle(ND_Field* field, GroupRecordNode& entry, short& color, unsigned short& attributes) {
  color = fieldColour(field->fieldKeywords, entry);
  attributes = 0;
  const bool printer = DDSModel::isPRTF();
  const unsigned short attrToken = MapKwdID(DDSModel::filePtr(), TK_DSPATR);
  const unsigned short highlightToken = printer ? MapKwdID(DDSModel::filePtr(), TK_PRTF_HIGHLIGHT) : 0;
  const unsigned short underlineToken = printer ? MapKwdID(DDSModel::filePtr(), TK_PRTF_UNDERLINE) : 0;
  bool highlightSeen = false, underlineSeen = false;
  for (ND_Keyword* k = field->fieldKeywords; k; k = k->next) {
    if (k->nodeFlags & ND_DROPPED) continue;
    const bool holds = !entry.record() || entry.isKeywordConditionedOn(k) != 0;
    if (printer && k->token == highlightToken && !highlightSeen) {
      highlightSeen = true;
      if (holds) attributes |= designattr::HI;
    } else if (printer && k->token == underlineToken && !underlineSeen) {
      underlineSeen = true;
      if (holds) attributes |= designattr::UL;
    } else if (k->token == attrToken && holds) {
      attributes |= KeywordNode(k).dspatrParm();
    }
  }
}

// The attributes a display file's input or both field shows by default:
// those of the CHGINPDFT in effect (the field's own, else its record's,
// else the file's), underline without one; a CHGINPDFT without values
// adds none.
inline unsigned short inputDefaultAttributes(ND_Field* field) {
  if (!DDSModel::isDSPF() || (field->fieldUse != 'I' && field->fieldUse != 'B')) return 0;
  const unsigned short token = MapKwdID(DDSModel::filePtr(), TK_CHGINPDFT);
  auto live = [token](ND_Keyword* chain) -> ND_Keyword* {
    for (ND_Keyword* k = chain; k; k = k->next)
      if (k->token == token && !(k->nodeFlags & ND_DROPPED)) return k;
    return nullptr;
  };
  ND_Keyword* inEffect = live(field->fieldKeywords);
  if (!inEffect && field->fieldRecord) inEffect = live(field->fieldRecord->recKeywords);
  if (!inEffect && DDSModel::filePtr()) inEffect = live(DDSModel::filePtr()->fileKeywords);
  if (!inEffect) return designattr::UL;
  static const std::pair<tokens, unsigned short> values[] = {
      {TK_VAL_HI, designattr::HI}, {TK_VAL_RI, designattr::RI}, {TK_VAL_CS, designattr::CS},
      {TK_VAL_BL, designattr::BL}, {TK_VAL_UL, designattr::UL}, {TK_VAL_FE, designattr::UL},
      {TK_VAL_LC, designattr::UL}, {TK_VAL_ME, designattr::UL}, {TK_VAL_MF, designattr::UL}};
  unsigned short bits = 0;
  for (ND_Parm* p = inEffect->firstParm; p; p = p->next)
    for (const auto& [value, bit] : values)
      if (!QryParmIsText(p) && p->parmValue.token == value) bits |= bit;
  return bits;
}

// What a field shows: a constant its text; a named field its own sample
// text when it has one, else a run of its usage's placeholder (I, O, B for
// characters; 3, 6, 9 for digits) as long as the field.
// A record name without its trailing blanks.
inline std::string trimmedName(const char* name, size_t size = ND_NAME_LEN) {
  std::string text(name, strnlen(name, size));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The name of the window a record is shown in: its own when it defines the
// window, else the record it names; a subfile's is its control record's.
inline std::string windowNameOf(ND_Record* record, unsigned short dsz) {
  RecordNode node(record);
  if (node.isSFL() && node.relatedSFLCTL()) record = node.relatedSFLCTL();
  if (QryIsWdwDef(DDSModel::filePtr(), record, dsz) & 1) return trimmedName(record->recName);
  _wdw_info_ window{};
  if (QryWdwInfo(record, &window, dsz)) {
    std::string named = trimmedName(window.refName, sizeof window.refName);
    if (!named.empty()) return named;
  }
  return trimmedName(record->recName);
}

// The text of a choice as the screen shows it: without its mnemonic
// marker and quotes.
inline std::string shownChoice(const ND_Parm* text) {
  std::string shown = text ? parameterText(text) : std::string();
  shown.erase(std::remove(shown.begin(), shown.end(), '>'), shown.end());
  shown.erase(std::remove(shown.begin(), shown.end(), '\''), shown.end());
  return shown;
}

// Walks a menu bar field's choices in their order: each one's text, the
// pull-down record it opens and its column offset from the field's start
// (the choices two blanks apart). Stops when the visitor answers true.
template <class Visit>
void forEachMenuBarChoice(ND_Field* field, Visit&& visit) {
  const unsigned short token = MapKwdID(DDSModel::filePtr(), TK_MNUBARCHC);
  int offset = 0;
  for (ND_Keyword* k = field->fieldKeywords; k; k = k->next) {
    if (k->token != token || (k->nodeFlags & ND_DROPPED)) continue;
    std::string text, record;
    for (const ND_Parm* p = k->firstParm; p; p = p->next) {
      if (p->parmType == PAR_REF_RECORD_NAME) record = parameterText(p);
      else if (p->parmTextLength > 0 && p->parmType != PAR_REF_RECORD_NAME) text = shownChoice(p);
    }
    if (visit(text, record, offset)) return;
    offset += static_cast<int>(text.size()) + 2;
  }
}

// A menu bar field shows its choices across its row.
inline std::string menuBarText(ND_Field* field) {
  std::string line;
  forEachMenuBarChoice(field, [&line](const std::string& text, const std::string&, int offset) {
    line.resize(static_cast<size_t>(offset), ' ');
    line += text;
    return false;
  });
  return line;
}

inline std::string sampleOf(FieldNode& node) {
  std::string text;
  if (QryRecType(static_cast<ND_Field*>(node)->fieldRecord) == REC_MNUBAR) {
    text = menuBarText(static_cast<ND_Field*>(node));
    if (!text.empty()) return text;
  }
  if (node.isUnnamedConstantField()) {
    // The DFT text, else the keyword that makes the constant (DATE, TIME,
    // PAGNBR ...).
    text = constantText(static_cast<ND_Field*>(node));
    if (!text.empty()) return text;
    auto* first = static_cast<ND_Keyword*>(QryFirst(node.pnode(), NT_KEYWORD));
    // A message constant covers the length its MSGCON gives: the host's
    // text when it has been given, else its keyword's name.
    if (const int length = MessageConstant(static_cast<ND_Field*>(node)).MSGCONKeyword().length(); length > 0) {
      text = messageText(static_cast<ND_Field*>(node));
      if (text.empty() && first) text = KeywordNode(first).name().str();
      text.resize(size_t(length), ' ');
      return text;
    }
    text = first ? KeywordNode(first).name().str() : std::string();
    return text.empty() ? std::string(" ") : text;
  }
  text = node.sampleText().str();
  if (text.find_first_not_of(' ') != std::string::npos) return text;
  const char usage = node.fieldUsage();
  const bool numeric = fieldkind::decimal(node.fieldType());
  const char fill = numeric ? (usage == 'I' ? '3' : usage == 'O' ? '6' : '9')
                            : (usage == 'I' ? 'I' : usage == 'O' ? 'O' : 'B');
  const unsigned length = std::max(1u, node.length());
  text.assign(length, fill);
  if (numeric && node.decimals() > 0 && node.decimals() < length)
    text.insert(length - node.decimals(), 1, DDSModel::queryDecimalSymbol() == ',' ? ',' : '.');
  return text;
}

// The field text an instance shows: its own, else the field's first.
inline ND_Fldtext* instanceText(ND_Field* field, int instance) {
  ND_Fldtext* text = field->fieldText;
  for (int i = 0; i < instance && text && text->next; ++i) text = text->next;
  return text;
}

}  // namespace
