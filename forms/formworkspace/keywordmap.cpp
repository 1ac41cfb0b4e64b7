// The same keyword in the vocabulary of another file kind.
#include "forms/formworkspace/formworkspace.h"

#include <cstring>
#include <initializer_list>

namespace {

// The keyword names of one file kind in token order, from its first token.
struct Vocabulary {
  // Token number of names[0]; the name at index i belongs to token first + i.
  uint16_t first;
  const char* const* names;
  // Number of names, the closing UNKNOWN included, so the tokens covered run from first to first +
  // count - 1.
  size_t count;
};

// A name's place in the list is its token's distance from the first token, so the order must match
// the token numbering: a name added, dropped or moved on one side only shifts the meaning of those
// after it. UNKNOWN has to stay last, because MapKwdID falls back on the last entry.
const char* const kDisplayNames[] = {
    "ALARM", "ALIAS", "ALTHELP", "ALTNAME", "ALTPAGEDWN", "ALTPAGEUP", "ALWGPH", "ALWROL",
    "ASSUME", "AUTO", "BLANKS", "BLINK", "BLKFOLD", "CA01", "CA02", "CA03", "CA04", "CA05",
    "CA06", "CA07", "CA08", "CA09", "CA10", "CA11", "CA12", "CA13", "CA14", "CA15", "CA16",
    "CA17", "CA18", "CA19", "CA20", "CA21", "CA22", "CA23", "CA24", "CF01", "CF02", "CF03",
    "CF04", "CF05", "CF06", "CF07", "CF08", "CF09", "CF10", "CF11", "CF12", "CF13", "CF14",
    "CF15", "CF16", "CF17", "CF18", "CF19", "CF20", "CF21", "CF22", "CF23", "CF24", "CHANGE",
    "CHCACCEL", "CHCAVAIL", "CHCCTL", "CHCSLT", "CHCUNAVAIL", "CHECK", "CHGINPDFT", "CHKMSGID",
    "CHOICE", "CHRID", "CLEAR", "CLRL", "CMP", "CNTFLD", "COLOR", "COMP", "CSRINPONLY",
    "CSRLOC", "DATE", "DATFMT", "DATSEP", "DFT", "DFTVAL", "DLTCHK", "DLTEDT", "DSPATR",
    "DSPMOD", "DSPRL", "DSPSIZ", "DUP", "EDTCDE", "EDTMSK", "EDTWRD", "ENTFLDATR", "ERASE",
    "ERASEINP", "ERRMSG", "ERRMSGID", "ERRSFL", "FLDCSRPRG", "FLTFIXDEC", "FLTPCN", "FRCDTA",
    "GETRETAIN", "HELP", "HLPARA", "HLPBDY", "HLPCLR", "HLPCMDKEY", "HLPDOC", "HLPEXCLD",
    "HLPFULL", "HLPID", "HLPPNLGRP", "HLPRCD", "HLPRTN", "HLPSCHIDX", "HLPSEQ", "HLPSHELF",
    "HLPTITLE", "HOME", "IGCALTTYP", "IGCCNV", "INDARA", "INDTXT", "INVITE", "INZINP", "INZRCD",
    "KEEP", "LOCK", "LOGINP", "LOGOUT", "LOWER", "MAPVAL", "MDTOFF", "MLTCHCFLD", "MNUBAR",
    "MNUBARCHC", "MNUBARDSP", "MNUBARSEP", "MNUBARSW", "MNUCNL", "MOUBTN", "MSGALARM", "MSGCON",
    "MSGID", "MSGLOC", "NOCCSID", "OPENPRT", "OVERLAY", "OVRATR", "OVRDTA", "PAGEDOWN",
    "PAGEUP", "PASSRCD", "PRINT", "PROTECT", "PSHBTNCHC", "PSHBTNFLD", "PULLDOWN", "PUTOVR",
    "PUTRETAIN", "RANGE", "REF", "REFFLD", "RETCMDKEY", "RETKEY", "RETLCKSTS", "RMVWDW",
    "ROLLDOWN", "ROLLUP", "RTNCSRLOC", "RTNDTA", "SETOF", "SETOFF", "SFL", "SFLCHCCTL",
    "SFLCLR", "SFLCSRPRG", "SFLCSRRRN", "SFLCTL", "SFLDLT", "SFLDROP", "SFLDSP", "SFLDSPCTL",
    "SFLEND", "SFLENTER", "SFLFOLD", "SFLINZ", "SFLLIN", "SFLMLTCHC", "SFLMODE", "SFLMSG",
    "SFLMSGID", "SFLMSGKEY", "SFLMSGRCD", "SFLNXTCHG", "SFLPAG", "SFLPGMQ", "SFLRCDNBR",
    "SFLRNA", "SFLROLVAL", "SFLRTNSEL", "SFLSCROLL", "SFLSIZ", "SFLSNGCHC", "SLNO", "SNGCHCFLD",
    "SYSNAME", "TEXT", "TIME", "TIMFMT", "TIMSEP", "UNLOCK", "USER", "USRDFN", "USRDSPMGT",
    "USRRSTDSP", "VALNUM", "VALUES", "VLDCMDKEY", "WDWBORDER", "WDWTITLE", "WINDOW", "WRDWRAP",
    "UNKNOWN",
};
// Spelling alone ties a keyword to its counterpart in another list. ALIAS is at index 0 here and
// at index 1 in the display list, so the display token TK_ALARM + 1 becomes TK_PRTF_ALIAS + 0 for
// a printer file.
const char* const kPrinterNames[] = {
    "ALIAS", "BARCODE", "BLKFOLD", "BOX", "CDEFNT", "CHRID", "CHRSIZ", "COLOR", "CPI", "CVTDTA",
    "DATE", "DATFMT", "DATSEP", "DFNCHR", "DFNLIN", "DFT", "DLTEDT", "DRAWER", "EDTCDE",
    "EDTWRD", "ENDPAGE", "FLTFIXDEC", "FLTPCN", "FNTCHRSET", "FONT", "GDF", "HIGHLIGHT",
    "IGCALTTYP", "IGCANKCNV", "IGCCDEFNT", "IGCCHRRTT", "INDARA", "INDTXT", "LINE", "LPI",
    "MAPVAL", "MSGCON", "OVERLAY", "PAGNBR", "PAGRTT", "PAGSEG", "POSITION", "PRTQLTY", "REF",
    "REFFLD", "SKIPA", "SKIPB", "SPACEA", "SPACEB", "TEXT", "TIME", "TIMFMT", "TIMSEP",
    "TRNSPY", "TXTRTT", "UNDERLINE", "UNKNOWN",
};
// DATE is in the display and printer lists but not here, so for a physical file it becomes
// TK_PF_ABSVAL + 36, the UNKNOWN entry of these 37 names.
const char* const kPhysicalNames[] = {
    "ABSVAL", "ALIAS", "ALTSEQ", "ALWNULL", "CCSID", "CHECK", "CHKMSGID", "CMP", "COLHDG",
    "COMP", "DATFMT", "DATSEP", "DESCEND", "DFT", "DIGIT", "EDTCDE", "EDTWRD", "FCFO", "FIFO",
    "FLTPCN", "FORMAT", "LIFO", "NOALTSEQ", "RANGE", "REF", "REFFLD", "REFSHIFT", "SIGNED",
    "TEXT", "TIMFMT", "TIMSEP", "UNIQUE", "UNSIGNED", "VALUES", "VARLEN", "ZONE", "UNKNOWN",
};
// Close to the physical list but not interchangeable with it: CHECK is at index 4 here and at 5
// there, and ALL is found in this list alone.
const char* const kLogicalNames[] = {
    "ABSVAL", "ALIAS", "ALL", "ALTSEQ", "CHECK", "CHKMSGID", "CMP", "COLHDG", "COMP", "CONCAT",
    "DATFMT", "DATSEP", "DESCEND", "DIGIT", "DYNSLT", "EDTCDE", "EDTWRD", "FCFO", "FIFO",
    "FLTPCN", "FORMAT", "JDFTVAL", "JDUPSEQ", "JFILE", "JFLD", "JOIN", "JREF", "LIFO",
    "NOALTSEQ", "PFILE", "RANGE", "REFACCPTH", "REFSHIFT", "RENAME", "SIGNED", "SST", "TEXT",
    "TIMFMT", "TIMSEP", "TRNTBL", "UNIQUE", "UNSIGNED", "VALUES", "VARLEN", "ZONE", "UNKNOWN",
};

// Taking the array by reference lets N be deduced from it, so the count follows the list when
// names are added; a plain pointer would lose the length.
template <size_t N>
constexpr Vocabulary vocabulary(uint16_t first, const char* const (&names)[N]) {
  return Vocabulary{first, names, N};
}

// Each first token must be the one for the first name of its list, or every lookup in that
// vocabulary is off by the difference.
const Vocabulary kDisplay = vocabulary(TK_ALARM, kDisplayNames);
const Vocabulary kPrinter = vocabulary(TK_PRTF_ALIAS, kPrinterNames);
const Vocabulary kPhysical = vocabulary(TK_PF_ABSVAL, kPhysicalNames);
const Vocabulary kLogical = vocabulary(TK_LF_ABSVAL, kLogicalNames);

// Finds the vocabulary whose token range holds the token, or null when none does. The end is
// exclusive: first + count already lies outside. The ranges must not overlap, since the first
// match in this order wins.
const Vocabulary* vocabularyOfToken(unsigned token) {
  for (const Vocabulary* v : {&kDisplay, &kPrinter, &kPhysical, &kLogical})
    if (token >= v->first && token < v->first + v->count) return v;
  return nullptr;
}

// Null for any other kind makes MapKwdID hand the token back unchanged.
const Vocabulary* vocabularyOfKind(DDS_TYPES kind) {
  switch (kind) {
    case DDS_DSPF: return &kDisplay;
    case DDS_PRTF: return &kPrinter;
    case DDS_PF: return &kPhysical;
    case DDS_LF: return &kLogical;
    default: return nullptr;
  }
}

}  // namespace

extern "C" {

// Goes from token to name in the token's own vocabulary, then from that name to a token in the
// vocabulary of the file's kind. A token already of that kind finds its own name again and comes
// back as it was.
unsigned short MapKwdID(ND_File* file, tokens token) {
  const Vocabulary* from = vocabularyOfToken(token);
  const Vocabulary* to = vocabularyOfKind(NodeFileKind(file));
  // Values, markers and the kinds without a vocabulary of their own keep the token.
  if (!from || !to) return static_cast<unsigned short>(token);
  // The index is in range because vocabularyOfToken picked this vocabulary by the same bounds.
  const char* name = from->names[token - from->first];
  // An exact, case-sensitive search from the start of the list. UNKNOWN is matched by name like
  // any other entry, so one kind's UNKNOWN turns into the other's here, without the fallback
  // below.
  for (size_t i = 0; i < to->count; ++i)
    if (std::strcmp(to->names[i], name) == 0) return static_cast<unsigned short>(to->first + i);
  // A keyword the file kind does not know: its UNKNOWN keyword, the last of it.
  return static_cast<unsigned short>(to->first + to->count - 1);
}

}  // extern "C"
