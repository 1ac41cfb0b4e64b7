#include "base/text.h"
#include "base/toolbase.h"

#include <string>

using namespace toolbase;

namespace {

struct Association {
  const char* key;
  const char* value;
};

// Default language profiles of the editor by source type.
const Association kSourceTypes[] = {
    {"RPG", "RPG400"},     {"SQLRPG", "RPG400"},     {"RPT", "RPG400"},
    {"RPG36", "RPG400"},   {"RPG38", "RPG400"},      {"RPGLE", "RPGLE400"},
    {"SQLRPGLE", "RPGLE400"}, {"CBL", "CBL400"},     {"SQLCBL", "CBL400"},
    {"CICSCBL", "CBL400"}, {"CICSSQLCBL", "CBL400"}, {"CBLLE", "CBLLE400"},
    {"SQLCBLLE", "CBLLE400"}, {"CICSCBLLE", "CBLLE400"}, {"CL", "CL400"},
    {"CLLE", "CLLE400"},   {"CLP", "CLP400"},        {"CMD", "CMD400"},
    {"C", "C400"},         {"CLE", "C400"},          {"H", "C400"},
    {"SQLC", "C400"},      {"CICSC", "C400"},        {"DSPF", "DSPF400"},
    {"MNUDDS", "DSPF400"}, {"PRTF", "PRTF400"},      {"PF", "PF400"},
    {"LF", "LF400"},       {"ICFF", "ICFF400"},      {"IPF", "IPF"},
    {"JAVA", "JAVA"},      {"REXX", "LX"},           {"TOLQA", "TOLQA400"},
    {"WPJ", "DFT"},        {"WAC", "DFT"},           {"TXT", "DFT"},
    {"BND", "DFT"},        {"*NONE", "DFT"},         {"BAS", "BAS"},
    {"PLI", "PLI"},
};

// Default source types of local file names.
const Association kLocalPatterns[] = {
    {"*.RPG", "RPG"},     {"*.SRG", "SQLRPG"},   {"*.RPT", "RPT"},      {"*.IRP", "RPGLE"},
    {"*.SIR", "SQLRPGLE"}, {"*.CBL", "CBL"},     {"*.SCB", "SQLCBL"},   {"*.ICB", "CBLLE"},
    {"*.CPY", "CBLLE"},   {"*.SIC", "SQLCBLLE"}, {"*.CL", "CL"},        {"*.ICL", "CLLE"},
    {"*.CLP", "CLP"},     {"*.DSP", "DSPF"},     {"*.DSPF", "DSPF"},    {"*.DSPF400", "DSPF"},
    {"*.PRT", "PRTF"},    {"*.PRTF", "PRTF"},    {"*.PRTF400", "PRTF"}, {"*.PF", "PF"},
    {"*.PF4", "PF"},      {"*.PF400", "PF"},     {"*.LF", "LF"},        {"*.LF4", "LF"},
    {"*.LF400", "LF"},    {"*.ICF", "ICFF"},     {"*.ICFF", "ICFF"},    {"*.ICFF400", "ICFF"},
    {"*.C", "C"},         {"*.CPP", "C"},        {"*.CXX", "C"},        {"*.SQC", "C"},
    {"*.H", "C"},         {"*.HPP", "C"},        {"*.HXX", "C"},        {"*.INL", "C"},
    {"*.IPP", "C"},       {"*.RC", "C"},         {"*.DOC", "IPF"},      {"*.SCR", "IPF"},
    {"*.GML", "IPF"},     {"*.IPF", "IPF"},      {"*.IPM", "IPF"},      {"*.WZF", "IPF"},
    {"*.JAV", "JAVA"},    {"*.JAVA", "JAVA"},    {"*.CMD", "REXX"},     {"*.LX", "REXX"},
    {"*.LXL", "REXX"},    {"*.LXU", "REXX"},     {"*.LXS", "REXX"},     {"*.WZN", "TOLQA"},
    {"*.TOLQA", "TOLQA"}, {"*.WPJ", "WPJ"},      {"*.WAC", "WAC"},
    // The extensions sources carry on this workstation: a member's type as
    // its extension. ".DDS" names no type: physical, logical, printer and
    // display files all carry it.
    {"*.RPGLE", "RPGLE"}, {"*.SQLRPGLE", "SQLRPGLE"}, {"*.MNUDDS", "MNUDDS"},
};

// Default source types of host members, library/file(member).
const Association kCendrixPatterns[] = {
    {"*/QRPGSRC(*)", "RPG"},    {"*/QRPGLESRC(*)", "RPGLE"}, {"*/QCBLSRC(*)", "CBL"},
    {"*/QLBLSRC(*)", "CBL"},    {"*/QCBLLESRC(*)", "CBLLE"}, {"*/QCLSRC(*)", "CL"},
    {"*/QCLLESRC(*)", "CLLE"},  {"*/QCLPSRC(*)", "CLP"},     {"*/QSRVSRC(*)", "CLP"},
    {"*/QCMDSRC(*)", "CMD"},    {"*/QCSRC(*)", "C"},         {"*/QCLESRC(*)", "CLE"},
    {"*/H(*)", "H"},            {"*/QDDSSRC(*)", "DSPF"},    {"*/QREXSRC(*)", "REXX"},
};

// Default source types of change-management parts.
const Association kPlxPatterns[] = {
    {"*/*/RPGSRC/*", "RPG"},     {"*/*/RPGINC/*", "RPG"},     {"*/*/RPGLESRC/*", "RPGLE"},
    {"*/*/RPGLEINC/*", "RPGLE"}, {"*/*/CBLSRC/*", "CBL"},     {"*/*/CBLINC/*", "CBL"},
    {"*/*/CBLLESRC/*", "CBLLE"}, {"*/*/CBLLEINC/*", "CBLLE"}, {"*/*/CLSRC/*", "CL"},
    {"*/*/CLLESRC/*", "CLLE"},   {"*/*/CLPSRC/*", "CLP"},     {"*/*/BLDOPT/*", "CLP"},
    {"*/*/CMDSRC/*", "CMD"},     {"*/*/CSRC/*", "C"},         {"*/*/CINC/*", "C"},
    {"*/*/DDSSRC/*", "DSPF"},
};

struct Upgrade {
  const char* application;
  const char* key;
  const char* value;
};

const Upgrade kV4R2[] = {
    {"SOURCE_TYPE_ASSOC", "JAVA", "JAVATARSIN"},
    {"SOURCE_TYPE_ASSOC", "PNLGRP", "UIM400"},
    {"CENDRIX_PATTERN_ASSOC", "*/QPNLGRPSRC(*)", "PNLGRP"},
    {"PLX_PATTERN_ASSOC", "*/*/PNLGRPSRC/*", "PNLGRP"},
    {"LOCAL_PATTERN_ASSOC", "*.UIM", "PNLGRP"},
};

const Upgrade kV4R5[] = {
    {"LOCAL_PATTERN_ASSOC", "*.TXT", "TXT"},
    {"SOURCE_TYPE_ASSOC", "HTML", "HTML400"},
    {"LOCAL_PATTERN_ASSOC", "*.HTM", "HTML"},
    {"LOCAL_PATTERN_ASSOC", "*.HTML", "HTML"},
    {"LOCAL_PATTERN_ASSOC", "*.JSP", "HTML"},
    {"LOCAL_PATTERN_ASSOC", "*.XML", "HTML"},
    {"SOURCE_TYPE_ASSOC", "CPPLE", "C400"},
    {"SOURCE_TYPE_ASSOC", "SQLCPPLE", "C400"},
    {"LOCAL_PATTERN_ASSOC", "*.CPP", "CPPLE"},
    {"LOCAL_PATTERN_ASSOC", "*.CXX", "CPPLE"},
    {"LOCAL_PATTERN_ASSOC", "*.HPP", "CPPLE"},
    {"LOCAL_PATTERN_ASSOC", "*.HXX", "CPPLE"},
    {"LOCAL_PATTERN_ASSOC", "*.IPP", "CPPLE"},
    {"CENDRIX_PATTERN_ASSOC", "*/QCPPSRC(*)", "CPPLE"},
};

// "*.LIB\*.FILE\*.MBR" (either separator): library/file(member), or empty.
std::string memberOfIfsPath(const std::string& name) {
  const std::string path = withBackslashes(name);
  if (!matchesPattern(path, "*.LIB\\*.FILE\\*.MBR")) return std::string();
  std::string library, file, member;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t end = path.find('\\', pos);
    if (end == std::string::npos) end = path.size();
    const std::string word = path.substr(pos, end - pos);
    if (matchesPattern(word, "*.LIB")) library = word.substr(0, word.size() - 4);
    if (matchesPattern(word, "*.FILE")) file = word.substr(0, word.size() - 5);
    if (matchesPattern(word, "*.MBR")) member = word.substr(0, word.size() - 4);
    pos = end + 1;
  }
  return library + "/" + file + "(" + member + ")";
}

}  // namespace

int MerrowProfile::createDefaultAssociations() {
  try {
    for (const char* appl : {applSourceTypeAssoc, applLocalPatternAssoc, applCendrixPatternAssoc,
                             applPLXPatternAssoc})
      if (containsApplication(appl)) deleteElementWithApplication(appl);
    for (const Association& a : kSourceTypes)
      addOrReplaceElementWithKey(a.key, a.value, applSourceTypeAssoc);
    for (const Association& a : kLocalPatterns)
      addOrReplaceElementWithKey(a.key, a.value, applLocalPatternAssoc);
    for (const Association& a : kCendrixPatterns)
      addOrReplaceElementWithKey(a.key, a.value, applCendrixPatternAssoc);
    for (const Association& a : kPlxPatterns)
      addOrReplaceElementWithKey(a.key, a.value, applPLXPatternAssoc);
    UtilSetEnv("ASSOCIATIONS", "V3R2M0");
    return 1;
  } catch (const IException&) {
    return 0;
  }
}

int MerrowProfile::createV4R2Associations() {
  for (const Upgrade& u : kV4R2) addOrReplaceElementWithKey(u.key, u.value, u.application);
  return 1;
}

int MerrowProfile::createV4R5Associations() {
  for (const Upgrade& u : kV4R5) addOrReplaceElementWithKey(u.key, u.value, u.application);
  return 1;
}

IString MerrowProfile::lookupPattern(const char* application, const IString& name, bool localKeys) {
  const std::string text = str(name);
  for (const IString& key : keysOf(application)) {
    const std::string pattern = localKeys ? withBackslashes(str(key)) : str(key);
    if (matchesPattern(text, pattern)) return elementWithKey(key.c_str(), application);
  }
  return IString();
}

IString MerrowProfile::getSourceTypeForFilePattern(const IString& name) {
  std::string n = upper(str(name));
  // A leading server name in angle brackets is not part of the name.
  if (!n.empty() && n[0] == '<') {
    const std::size_t close = n.find('>');
    if (close != std::string::npos) n.erase(0, close + 1);
  }
  if (matchesPattern(n, "*?/*/*/*") && n[0] != '/')
    return lookupPattern(applPLXPatternAssoc, istr(n), false);
  if (matchesPattern(n, "*/*(*)")) return lookupPattern(applCendrixPatternAssoc, istr(n), false);
  const std::string member = memberOfIfsPath(n);
  if (!member.empty()) return lookupPattern(applCendrixPatternAssoc, istr(member), false);
  return lookupPattern(applLocalPatternAssoc, istr(withBackslashes(n)), true);
}

IString MerrowProfile::getLangProfileForSourceType(const IString& sourceType) {
  const std::string wanted = upper(str(sourceType));
  for (const IString& key : keysOf(applSourceTypeAssoc))
    if (upper(str(key)) == wanted) return elementWithKey(key.c_str(), applSourceTypeAssoc);
  return IString();
}

IString MerrowProfile::getSourceTypesFromProfile() {
  std::string list;
  for (const IString& key : keysOf(applSourceTypeAssoc)) {
    list += strip(str(key));
    list += '\0';
  }
  return istr(list);
}
