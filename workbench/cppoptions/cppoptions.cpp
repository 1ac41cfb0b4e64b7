// The option notebooks of the C and C++ create commands (CRTCMOD, CRTBNDC,
// CRTCPPMOD, CRTBNDCPP): their pages, controls and the entry the program
// generator calls.
#include "workbench/cppoptions/cppoptions.h"

#include <deque>
#include <initializer_list>
#include <string>

#include "platform/classlib/gui/iapp.h"
#include "workbench/cppoptions/controls.h"

namespace {

// One help id serves the four notebooks, since each row of profiles() carries it.
constexpr unsigned long kHelpId = 8960;

// Page ids; the builder is chosen by page id, the variant within it too.
constexpr unsigned long kCModObject = 6566, kCPgmObject = 6565, kCppModObject = 6577,
                        kCppPgmObject = 6576;
// The option pages have an id per command because each command has its own check list; optionDesc
// picks the list by these ids.
constexpr unsigned long kCModOption = 6567, kCPgmOption = 6569, kCppModOption = 6578,
                        kCppPgmOption = 6580;
constexpr unsigned long kCModCode = 6568, kCPgmCode = 6570, kCppModCode = 6579,
                        kCppPgmCode = 6581;
// The listing pages are split by module and program, not by language. isCpp therefore has to leave
// these two ids out, although they lie above 6576.
constexpr unsigned long kModListing = 6587, kPgmListing = 6588;
// From here on a page has one id per language, so the module and the program command of a language
// share it. Their builders cannot tell the two commands apart by the page id.
constexpr unsigned long kCDebug = 6571, kCppDebug = 6583;
constexpr unsigned long kCCheckout = 6572, kCppCheckout = 6584;
constexpr unsigned long kCPerformance = 6573, kCppPerformance = 6585;
constexpr unsigned long kCLanguage = 6575, kCppLanguage = 6586;

// The rows are built on the first call and live until the program ends, so a pointer to a row
// stays valid while its notebook is shown. The second and third fields agree with the flag byte
// and bit that open the command: CRTBNDC has 1 and 0x20, and the flags 00 20 00 00 open it in the
// tests.
const std::vector<CommandProfile>& profiles() {
  // Each row lists eight pages. The first three page ids belong to one command, the listing id is
  // shared by the two module or the two program commands, and the last four by the two commands of
  // a language. A new page id also needs a case in builderFor, which returns null for ids it does
  // not know.
  static const std::vector<CommandProfile> rows = {
      {"CRTCMOD", 1, 0x10, 8805, 6558, ISize(440, 460), kHelpId, "ZOLCMOD.IDM",
       {{kCModObject, 8781}, {kCModOption, 8809}, {kCModCode, 8810}, {kModListing, 8912},
        {kCDebug, 8909}, {kCCheckout, 8910}, {kCPerformance, 8911}, {kCLanguage, 8782}}},
      {"CRTBNDC", 1, 0x20, 8806, 6559, ISize(440, 400), kHelpId, "ZOLCBND.IDM",
       {{kCPgmObject, 8780}, {kCPgmOption, 8809}, {kCPgmCode, 8810}, {kPgmListing, 8912},
        {kCDebug, 8909}, {kCCheckout, 8910}, {kCPerformance, 8911}, {kCLanguage, 8782}}},
      {"CRTCPPMOD", 3, 0x04, 8807, 6560, ISize(440, 380), kHelpId, "ZOLCPMOD.IDM",
       {{kCppModObject, 8781}, {kCppModOption, 8809}, {kCppModCode, 8810}, {kModListing, 8912},
        {kCppDebug, 8909}, {kCppCheckout, 8910}, {kCppPerformance, 8911}, {kCppLanguage, 8782}}},
      {"CRTBNDCPP", 3, 0x08, 8808, 6561, ISize(440, 400), kHelpId, "ZOLCPBND.IDM",
       {{kCppPgmObject, 8780}, {kCppPgmOption, 8809}, {kCppPgmCode, 8810}, {kPgmListing, 8912},
        {kCppDebug, 8909}, {kCppCheckout, 8910}, {kCppPerformance, 8911}, {kCppLanguage, 8782}}},
  };
  return rows;
}

// ---- value lists -------------------------------------------------------------

using List = const char* const[80];
// Each list is an array of 80 pointers, and the entries after the given strings are null: here two
// strings and 78 null pointers.
List kCObjects = {"*SRCMBR", "*CMDDFT"};
// The C++ commands do not offer "*CMDDFT" for the object name, so the name descriptors below exist
// once for C and once for C++.
List kCppObjects = {"*SRCMBR"};
List kObjectLibraries = {"*CURLIB", "*SRCLIB"};
List kTexts = {"*CMDDFT", "*SRCMBRTXT", "*BLANK", "*USRDEF"};
List kAuthorities = {"*LIBCRTAUT", "*ALL", "*CHANGE", "*EXCLUDE", "*USE", "*CMDDFT"};
List kReleases = {"*CURRENT", "*PRV", "*CMDDFT"};
List kOptimize = {"*CMDDFT", "10", "20", "30", "40"};
List kEnums = {"*CMDDFT", "1", "2", "4", "*INT", "*SMALL"};
// "*INHERIT" is offered for modules only, which is why STGMDL needs two lists and two descriptors.
List kModuleModels = {"*CMDDFT", "*SNGLVL", "*TERASPACE", "*INHERIT"};
List kProgramModels = {"*CMDDFT", "*SNGLVL", "*TERASPACE"};
List kUserProfiles = {"*USER", "*OWNER", "*CMDDFT"};
List kTeraspace = {"*CMDDFT", "*NO", "*YES"};
List kInterfaces = {"*CMDDFT", "*NOTSIFC", "*TSIFC"};
List kTemplateDirs = {"*CMDDFT", "*NONE"};
List kDefaultOnly = {"*CMDDFT"};
List kTemplateChecks = {"*CMDDFT", "*NO", "*WARN", "*ERROR"};
List kTitles = {"*CMDDFT", "*BLANK"};
// A combo box holds one text, so the pairs of the two choices are written out as entries of their
// own: three comment choices alone, two line choices alone, and the mixed ones joined by a blank.
List kPreprocessorOptions = {"*CMDDFT", "*NONE", "*DFT", "*RMVCOMMENT", "*NORMVCOMMENT",
                             "*GENLINE", "*NOGENLINE", "*RMVCOMMENT *GENLINE",
                             "*RMVCOMMENT *NOGENLINE", "*NORMVCOMMENT *GENLINE",
                             "*NORMVCOMMENT *NOGENLINE"};
List kEmptyOnly = {""};
List kOutputLibraries = {"", "*CURLIB"};
List kOutputMembers = {"*CMDDFT", "*MODULE"};
List kOutputStreamFiles = {"*CMDDFT", "*SRCSTMF"};
List kDebugViews = {"*CMDDFT", "*STMT", "*SOURCE", "*LIST", "*ALL", "*NONE"};
List kFlags = {"*CMDDFT", "*CMDDFT", "0", "10", "20", "30"};
List kMessageCounts = {"*CMDDFT", "*NOMAX"};
List kSeverities = {"*CMDDFT", "0", "10", "20", "30"};
List kPerformance = {"*CMDDFT", "*PEP", "*ENTRYEXIT *NOLEAF", "*ENTRYEXIT *ALLPRC",
                     "*FULL *NOLEAF", "*FULL *ALLPRC"};
List kThresholds = {"*CMDDFT", "*NOLIMIT", "250"};
List kLimits = {"*CMDDFT", "*NOLIMIT", "2000"};
List kReports = {"*CMDDFT", "*NO", "*YES"};
List kCLanguageLevels = {"*CMDDFT", "*EXTENDED", "*ANSI"};
List kCppLanguageLevels = {"*CMDDFT", "*EXTENDED", "*LEGACY", "*ANSI"};
List kIfsOptions = {"*CMDDFT", "*NOIFSIO", "*IFSIO", "*IFS64IO"};
List kSignalOptions = {"*CMDDFT", "*ASYNCSIGNAL", "*NOASYNCSIGNAL"};
List kLocales = {"*CMDDFT", "*CLD", "*LOCALE", "*LOCALEUSC2"};
List kDataModels = {"*CMDDFT", "*P128", "*LLP64"};
List kPacking = {"*CMDDFT", "1", "2", "4", "8", "16", "*NATURAL"};
List kNone = {"*CMDDFT", "*NONE"};
List kCcsids = {"*CMDDFT", "*SOURCE", "JOB", "*HEX"};
List kRtti = {"*CMDDFT", "*NORTTI", "*RTTICAST", "*RTTITYPE", "*RTTIALL"};
List kCheckouts = {"*CMDDFT", "*NONE", "*USAGE", "*ALL"};

// ---- descriptor records ------------------------------------------------------

const MRWTWOLABELCOMBOBOX_DESC kCModuleDesc = {6649, "MODULE", 8747, 10, kCObjects, 6166, 10, kObjectLibraries, 1};
// Controls are created from the addresses of these records. They stand at namespace scope, and so
// last until the program ends, instead of on the stack of a page builder that returns before the
// notebook is shown.
const MRWTWOLABELCOMBOBOX_DESC kCProgramDesc = {6589, "PGM", 8746, 10, kCObjects, 6166, 10, kObjectLibraries, 1};
const MRWTWOLABELCOMBOBOX_DESC kCppModuleDesc = {6649, "MODULE", 8747, 10, kCppObjects, 6166, 10, kObjectLibraries, 1};
const MRWTWOLABELCOMBOBOX_DESC kCppProgramDesc = {6589, "PGM", 8746, 10, kCppObjects, 6166, 10, kObjectLibraries, 1};
const MRWCHECKBOX_DESC kSrcStmfDesc = {7220, "SRCSTMF", 8817};
const MRWMULTILINEEDIT_DESC kTextDesc = {181, "TEXT", 6162, kTexts, 50};
const MRWLABEL3STATECHECKBOX_DESC kModReplaceDesc = {361, "REPLACE", 6181, "*YES", "*NO"};
const MRWLABEL3STATECHECKBOX_DESC kPgmReplaceDesc = {6619, "REPLACE", 8751, "*YES", "*NO"};

const MRWLABELCOMBOBOX_DESC kAutDesc = {421, "AUT", 6183, 10, kAuthorities};
const MRWLABELCOMBOBOX_DESC kTgtRlsDesc = {6859, "TGTRLS", 8763, 10, kReleases};
const MRWLABELCOMBOBOX_DESC kOptimizeDesc = {6919, "OPTIMIZE", 8766, 10, kOptimize};
const MRWLABELCOMBOBOX_DESC kEnumDesc = {7280, "ENUM", 8893, 10, kEnums};
const MRWLABELCOMBOBOX_DESC kModStgMdlDesc = {8570, "STGMDL", 8927, 10, kModuleModels};
// The module and the program record share the keyword and differ in help id and value list.
// codeGenerationPage adds one of the two, so a notebook has a single STGMDL control.
const MRWLABELCOMBOBOX_DESC kPgmStgMdlDesc = {8210, "STGMDL", 8927, 10, kProgramModels};
const MRWLABELCOMBOBOX_DESC kUsrPrfDesc = {6769, "USRPRF", 8761, 10, kUserProfiles};
const MRWLABEL3STATECHECKBOX_DESC kModCrtOptDesc = {7340, "MODCRTOPT", 8875, "*KEEPILDTA", "*NOKEEPILDTA"};
const MRWLABEL3STATECHECKBOX_DESC kDtfCharDesc = {7310, "DTFCHAR", 8891, "*SIGNED", "*UNSIGNED"};
const MRWLABEL3STATECHECKBOX_DESC kPrfDtaDesc = {7400, "PRFDTA", 8818, "*COL", "*NOCOL"};
// The fields after the keyword are the number of check items, the items, a mark for "no boxes",
// the number of boxes less one, and the boxes. Here there are no items, and the 1 stands for two
// boxes.
const MRWNLABEL3STATECHECKBOX_DESC kTeraspaceDesc = {
    7640, "TERASPACE", 0, {}, 0, 1, {{8885, 10, kTeraspace}, {8886, 10, kInterfaces}}};
const MRWNLABEL3STATECHECKBOX_DESC kTemplateDesc = {
    8540, "TEMPLATE", 0, {}, 0, 2,
    {{8942, 50, kTemplateDirs}, {8943, 10, kDefaultOnly}, {8944, 10, kTemplateChecks}}};

// One check item comes with three boxes, counted as 2. The tests number the boxes from 1 but the
// items from 0, so box 1 is the first one listed here.
const MRWNLABEL3STATECHECKBOX_DESC kOutputDesc = {
    8150, "OUTPUT", 1, {{8755, "*PRINT", "*NONE"}}, 0, 2,
    {{8755, 20, kDefaultOnly}, {8888, 80, kTitles}, {8889, 80, kTitles}}};
// The length 24 is that of the longest entry, "*NORMVCOMMENT *NOGENLINE": 13 characters, a blank
// and 10 more.
const MRWLABELCOMBOBOX_DESC kPpGenOptDesc = {8420, "PPGENOPT", 8932, 24, kPreprocessorOptions};
const MRWTWOLABELCOMBOBOX_DESC kPpSrcFileDesc = {8450, "PPSRCFILE", 8933, 10, kEmptyOnly, 6166, 10, kOutputLibraries, 0};
const MRWLABELCOMBOBOX_DESC kPpSrcMbrDesc = {8480, "PPSRCMBR", 8935, 10, kOutputMembers};
const MRWLABELCOMBOBOX_DESC kPpSrcStmfDesc = {8510, "PPSRCSTMF", 8936, 10, kOutputStreamFiles};

const MRWLABELCOMBOBOX_DESC kDbgViewDesc = {6979, "DBGVIEW", 8772, 7, kDebugViews};
const MRWLABELCOMBOBOX_DESC kFlagDesc = {7610, "FLAG", 8843, 8, kFlags};
const MRWNLABEL3STATECHECKBOX_DESC kMsgLmtDesc = {
    7580, "MSGLMT", 0, {}, 0, 1, {{8840, 8, kMessageCounts}, {8842, 8, kSeverities}}};

const MRWLABELCOMBOBOX_DESC kEnbPfrColDesc = {7009, "ENBPFRCOL", 8773, 14, kPerformance};
// Two items and no boxes. The 1 after the items has to say so, because the 0 behind it would
// otherwise mean one box.
const MRWNLABEL3STATECHECKBOX_DESC kPfrOptDesc = {
    7970, "PFROPT", 2, {{8837, "*SETFPCA", "*NOSETFPCA"}, {8838, "*STRDONLY", "*NOSTRDONLY"}},
    1, 0, {}};
const MRWNLABEL3STATECHECKBOX_DESC kInlineDesc = {
    8120, "INLINE", 2, {{8812, "*ON", "*OFF"}, {8844, "*AUTO", "*NOAUTO"}}, 0, 2,
    {{8845, 8, kThresholds}, {8846, 8, kLimits}, {8847, 8, kReports}}};

const MRWLABELCOMBOBOX_DESC kCLangLvlDesc = {8060, "LANGLVL", 8873, 10, kCLanguageLevels};
const MRWLABELCOMBOBOX_DESC kCppLangLvlDesc = {7490, "LANGLVL", 8873, 10, kCppLanguageLevels};
// The C commands get two boxes under this keyword, the C++ commands a plain combo box with the
// first list only. Callers that look the control up by keyword therefore meet a different control
// type in each language.
const MRWNLABEL3STATECHECKBOX_DESC kCSysIfcOptDesc = {
    7430, "SYSIFCOPT", 0, {}, 0, 1, {{8903, 10, kIfsOptions}, {8903, 10, kSignalOptions}}};
const MRWLABELCOMBOBOX_DESC kCppSysIfcOptDesc = {7460, "SYSIFCOPT", 8903, 10, kIfsOptions};
const MRWLABELCOMBOBOX_DESC kLocaleTypeDesc = {8030, "LOCALETYPE", 8878, 10, kLocales};
const MRWLABELCOMBOBOX_DESC kDtaMdlDesc = {8240, "DTAMDL", 8928, 10, kDataModels};
const MRWLABELCOMBOBOX_DESC kPackStructDesc = {8270, "PACKSTRUCT", 8929, 10, kPacking};
const MRWLABELCOMBOBOX_DESC kCsOptDesc = {8300, "CSOPT", 8930, 10, kNone};
const MRWLABELCOMBOBOX_DESC kLicOptDesc = {8330, "LICOPT", 8931, 10, kNone};
const MRWLABELCOMBOBOX_DESC kTgtCcsidDesc = {8360, "TGTCCSID", 8937, 10, kCcsids};
const MRWCOMBOLISTBOX_DESC kIncDirDesc = {7700, "INCDIR", 8895, 50, kNone, 1};
const MRWCOMBOLISTBOX_DESC kDefineDesc = {7670, "DEFINE", 8839, 50, kNone, 1};
const MRWLABELCOMBOBOX_DESC kMakeDepDesc = {7550, "MAKEDEP", 8892, 50, kNone};

// A check list whose items' values when not selected are the same words with
// "NO" after the asterisk ("*FULL" / "*NOFULL"), with up to three boxes.
struct Item {
  uint32_t label;
  // The text must begin with an asterisk, because checkList cuts the first character off before it
  // builds the "*NO" form.
  const char* value;
};
struct Box {
  uint32_t label;
  uint32_t maxLength;
  MrwValueList values;
};

// Copies the items and boxes into a zeroed record and derives the counts from the lists, so the
// counts cannot drift from the contents. The keyword and the selected values are stored as
// pointers and must be literals or otherwise last as long as the record.
MRWNLABEL3STATECHECKBOX_DESC checkList(uint32_t help, const char* keyword,
                                       std::initializer_list<Item> items,
                                       std::initializer_list<Box> boxes) {
  // A deque leaves its elements where they are when it grows at the end. The records keep pointers
  // into these strings, and a vector would move the strings on growth and leave those pointers
  // dangling.
  static std::deque<std::string> words;  // the "*NO..." values, kept for good
  MRWNLABEL3STATECHECKBOX_DESC d{};
  d.helpId = help;
  d.keyword = keyword;
  for (const Item& item : items) {
    // value + 1 skips the asterisk: "*XREF" becomes "XREF" and then "*NOXREF".
    words.push_back("*NO" + std::string(item.value + 1));
    d.items[d.itemCount++] = {item.label, item.value, words.back().c_str()};
  }
  // The box count is stored less one, so none and one box would both read 0; this mark tells them
  // apart.
  d.noComboBox = boxes.size() == 0;
  d.comboBoxesLessOne = boxes.size() ? uint8_t(boxes.size() - 1) : 0;
  int b = 0;
  for (const Box& box : boxes) d.comboBoxes[b++] = {box.label, box.maxLength, box.values};
  return d;
}

// The four lists are built together on the first call and kept, so the returned reference can be
// handed to a control by address. The position of an item in its list is also its index for the
// control, so inserting an item shifts the indexes after it.
const MRWNLABEL3STATECHECKBOX_DESC& optionDesc(unsigned long pageId) {
  static const MRWNLABEL3STATECHECKBOX_DESC cModule = checkList(
      7850, "OPTION",
      {{8830, "*FULL"}, {8822, "*GEN"}, {8823, "*LOGMSG"}, {8824, "*PPONLY"}, {8820, "*AGR"},
       {8821, "*EXPMAC"}, {8759, "*SECLVL"}, {8826, "*SHOWSKP"}, {8835, "*XREF"},
       {8916, "*DIGRAPH"}, {8917, "*INCDIRFIRST"}, {8919, "*STDINC"}, {8920, "*STDLOGMSG"},
       {8828, "*STRUCREF"}, {8921, "*SYSINCPATH"}, {8836, "*XREFREF"}, {8825, "*SHOWINC"},
       {8825, "*SHOWUSR"}, {8825, "*SHOWSRC"}, {8825, "*SHOWSYS"}, {8819, "*EVENTF"}},
      {});
  // The items are those of the module list without "*PPONLY", in another order, so an item index
  // of one list does not carry over to the other.
  static const MRWNLABEL3STATECHECKBOX_DESC cProgram = checkList(
      7880, "OPTION",
      {{8830, "*FULL"}, {8823, "*LOGMSG"}, {8820, "*AGR"}, {8821, "*EXPMAC"}, {8826, "*SHOWSKP"},
       {8835, "*XREF"}, {8916, "*DIGRAPH"}, {8822, "*GEN"}, {8917, "*INCDIRFIRST"},
       {8919, "*STDINC"}, {8920, "*STDLOGMSG"}, {8828, "*STRUCREF"}, {8921, "*SYSINCPATH"},
       {8836, "*XREFREF"}, {8759, "*SECLVL"}, {8825, "*SHOWINC"}, {8825, "*SHOWUSR"},
       {8825, "*SHOWSRC"}, {8825, "*SHOWSYS"}, {8819, "*EVENTF"}},
      {});
  // The C++ lists add one box for the run-time type values, which the C lists do not have.
  static const MRWNLABEL3STATECHECKBOX_DESC cppModule = checkList(
      7790, "OPTION",
      {{8907, "*FULL"}, {8829, "*BITSIGN"}, {8822, "*GEN"}, {8831, "*LONGLONG"},
       {8834, "*DFTINCPATH"}, {8820, "*AGR"}, {8828, "*STRUCREF"}, {8821, "*EXPMAC"},
       {8835, "*XREF"}, {8836, "*XREFREF"}, {8917, "*INCDIRFIRST"}, {8823, "*LOGMSG"},
       {8919, "*STDINC"}, {8920, "*STDLOGMSG"}, {8921, "*SYSINCPATH"}, {8825, "*SHOWINC"},
       {8825, "*SHOWUSR"}, {8825, "*SHOWSRC"}, {8825, "*SHOWSYS"}, {8819, "*EVENTF"}},
      {{8832, 10, kRtti}});
  // "*GEN" and "*DFTINCPATH" appear in the C++ module list but not here.
  static const MRWNLABEL3STATECHECKBOX_DESC cppProgram = checkList(
      7820, "OPTION",
      {{8907, "*FULL"}, {8829, "*BITSIGN"}, {8831, "*LONGLONG"}, {8820, "*AGR"},
       {8828, "*STRUCREF"}, {8821, "*EXPMAC"}, {8835, "*XREF"}, {8836, "*XREFREF"},
       {8917, "*INCDIRFIRST"}, {8823, "*LOGMSG"}, {8919, "*STDINC"}, {8920, "*STDLOGMSG"},
       {8921, "*SYSINCPATH"}, {8825, "*SHOWINC"}, {8825, "*SHOWUSR"}, {8825, "*SHOWSRC"},
       {8825, "*SHOWSYS"}, {8819, "*EVENTF"}},
      {{8832, 10, kRtti}});
  switch (pageId) {
    case kCModOption: return cModule;
    case kCPgmOption: return cProgram;
    case kCppModOption: return cppModule;
    // Any id other than the first three gets the bound C++ list. builderFor calls this for the
    // four option pages only, so in practice that is kCppPgmOption.
    default: return cppProgram;
  }
}

// Both lists start with different items, so an index has a meaning only together with the
// language: item 5 is "*PARM" for C and "*COPY" for C++. The box takes the general level, and the
// items refine it.
const MRWNLABEL3STATECHECKBOX_DESC& checkoutDesc(bool forCpp) {
  static const MRWNLABEL3STATECHECKBOX_DESC c = checkList(
      7940, "CHECKOUT",
      {{8849, "*ENUM"}, {8850, "*EXTERN"}, {8851, "*GENERAL"}, {8852, "*GOTO"}, {8853, "*INIT"},
       {8854, "*PARM"}, {8855, "*PORT"}, {8856, "*PPCHECK"}, {8857, "*PPTRACE"}, {8860, "*COND"},
       {8861, "*CONST"}, {8864, "*EFFECT"}, {8867, "*REACH"}, {8869, "*TRUNC"},
       {8871, "*UNUSED"}},
      {{8902, 10, kCheckouts}});
  static const MRWNLABEL3STATECHECKBOX_DESC cpp = checkList(
      7910, "CHECKOUT",
      {{8858, "*CLASS"}, {8859, "*CMP"}, {8860, "*COND"}, {8861, "*CONST"}, {8862, "*CNV"},
       {8863, "*COPY"}, {8864, "*EFFECT"}, {8849, "*ENUM"}, {8850, "*EXTERN"},
       {8851, "*GENERAL"}, {8866, "*LANG"}, {8854, "*PARM"}, {8855, "*PORT"},
       {8856, "*PPCHECK"}, {8857, "*PPTRACE"}, {8867, "*REACH"}, {8868, "*TEMP"},
       {8869, "*TRUNC"}, {8870, "*UNDEF"}, {8871, "*UNUSED"}, {8872, "*VFT"}},
      {{8902, 10, kCheckouts}});
  return forCpp ? cpp : c;
}

// ---- page builders -----------------------------------------------------------

bool isCpp(unsigned long pageId) { return pageId >= 6576 && pageId != 6587 && pageId != 6588; }

// Adds the same four controls for the four commands and picks the name and replace records by page
// id. The name record depends on both language and object kind, the replace record on the object
// kind only.
void objectPage(OptionPage& page) {
  const unsigned long id = page.pageId();
  const bool module = id == kCModObject || id == kCppModObject;
  const MRWTWOLABELCOMBOBOX_DESC* name =
      id == kCModObject ? &kCModuleDesc : id == kCPgmObject ? &kCProgramDesc
                                        : id == kCppModObject ? &kCppModuleDesc : &kCppProgramDesc;
  page.add<CppObjectNameCombo>(name);
  page.add<StreamFileCheck>(&kSrcStmfDesc);
  page.add<MrwMultiLineEdit>(&kTextDesc);
  page.add<MrwLabel3StateCheckBox>(module ? &kModReplaceDesc : &kPgmReplaceDesc);
  // The last two numbers are the first and last control of the group, counted from 0 in the order
  // of the add calls.
  page.group(0, 0, 3);
}

// The order of the add calls fixes the control indexes that the group calls below use. A control
// added in the middle moves those ranges.
void codeGenerationPage(OptionPage& page) {
  const unsigned long id = page.pageId();
  const bool module = id == kCModCode || id == kCppModCode;
  page.add<MrwLabelComboBox>(&kAutDesc);
  page.add<MrwLabelComboBox>(&kTgtRlsDesc);
  page.add<MrwLabelComboBox>(&kOptimizeDesc);
  page.add<MrwLabelComboBox>(&kEnumDesc);
  page.add<MrwLabelComboBox>(module ? &kModStgMdlDesc : &kPgmStgMdlDesc);
  // Exactly one control is added on either path, so the controls after it have the same index for
  // modules and programs.
  if (module)
    page.add<MrwLabel3StateCheckBox>(&kModCrtOptDesc);
  else
    page.add<MrwLabelComboBox>(&kUsrPrfDesc);
  page.add<MrwLabel3StateCheckBox>(&kDtfCharDesc);
  page.add<MrwLabel3StateCheckBox>(&kPrfDtaDesc);
  page.add<TeraspaceControl>(&kTeraspaceDesc, 0);
  // TEMPLATE comes last, as control 9, so leaving it out for C does not move any other index.
  if (isCpp(id)) page.add<MrwNLabel3StateCheckBox>(&kTemplateDesc, 0);
  // Group boxes once every control of the page exists.
  page.group(8913, 0, 7);
  // TERASPACE is control 8, after the eight controls 0 to 7 of the first group.
  page.group(8904, 8, 8);
  if (isCpp(id)) page.group(8941, 9, 9);
}

void listingPage(OptionPage& page) {
  page.add<ListingOutputControl>(&kOutputDesc, 0);
  // A program has no preprocessor output controls, so its page ends with the output group. For a
  // module they follow as controls 1 to 4.
  if (page.pageId() != kModListing) {
    page.group(8755, 0, 0);
    return;
  }
  page.add<MrwLabelComboBox>(&kPpGenOptDesc);
  page.add<SourceFileNameCombo>(&kPpSrcFileDesc);
  page.add<MrwLabelComboBox>(&kPpSrcMbrDesc);
  page.add<MrwLabelComboBox>(&kPpSrcStmfDesc);
  page.group(8755, 0, 0);
  page.group(8906, 1, 4);
}

void languagePage(OptionPage& page) {
  const bool cpp = isCpp(page.pageId());
  page.add<MrwLabelComboBox>(cpp ? &kCppLangLvlDesc : &kCLangLvlDesc);
  // Both branches add two controls, in opposite order, so LOCALETYPE is control 1 for C++ and 2
  // for C. The total stays at eleven, which the single group 0 to 10 relies on.
  if (cpp) {
    page.add<MrwLabelComboBox>(&kLocaleTypeDesc);
    page.add<MrwLabelComboBox>(&kCppSysIfcOptDesc);
  } else {
    page.add<MrwNLabel3StateCheckBox>(&kCSysIfcOptDesc, 0);
    page.add<MrwLabelComboBox>(&kLocaleTypeDesc);
  }
  page.add<MrwLabelComboBox>(&kDtaMdlDesc);
  page.add<MrwLabelComboBox>(&kPackStructDesc);
  page.add<MrwLabelComboBox>(&kCsOptDesc);
  page.add<MrwLabelComboBox>(&kLicOptDesc);
  page.add<MrwLabelComboBox>(&kTgtCcsidDesc);
  page.add<IncludeDirectoryList>(&kIncDirDesc);
  page.add<MrwComboListBox>(&kDefineDesc);
  page.add<MrwLabelComboBox>(&kMakeDepDesc);
  page.group(8903, 0, 10);
}

// Maps a page id to the function that fills the page. The notebook gets this function itself, and
// the chosen builder reads the page id again to pick the variant, so pages that differ slightly
// can share a builder.
PageBuilder builderFor(unsigned long pageId) {
  switch (pageId) {
    case kCModObject: case kCPgmObject: case kCppModObject: case kCppPgmObject:
      return objectPage;
    case kCModOption: case kCPgmOption: case kCppModOption: case kCppPgmOption:
      // A lambda without captures is enough here, because the variant comes from the page it is
      // given.
      return [](OptionPage& p) {
        p.add<MrwNLabel3StateCheckBox>(&optionDesc(p.pageId()), 0);
        p.group(8900, 0, 0);
      };
    case kCModCode: case kCPgmCode: case kCppModCode: case kCppPgmCode:
      return codeGenerationPage;
    case kModListing: case kPgmListing:
      return listingPage;
    case kCDebug: case kCppDebug:
      return [](OptionPage& p) {
        p.add<MrwLabelComboBox>(&kDbgViewDesc);
        p.add<MrwLabelComboBox>(&kFlagDesc);
        p.add<MessageLimitControl>(&kMsgLmtDesc, 0);
        // Three groups of one control each, in the order of the add calls.
        p.group(0, 0, 0);
        p.group(8843, 1, 1);
        p.group(8840, 2, 2);
      };
    case kCCheckout: case kCppCheckout:
      return [](OptionPage& p) {
        // The comparison suffices because this case is reached by the two checkout ids only; what
        // is not the C++ page is the C page.
        p.add<CheckoutControl>(&checkoutDesc(p.pageId() == kCppCheckout), 0);
        p.group(8902, 0, 0);
      };
    case kCPerformance: case kCppPerformance:
      return [](OptionPage& p) {
        p.add<MrwLabelComboBox>(&kEnbPfrColDesc);
        p.add<MrwNLabel3StateCheckBox>(&kPfrOptDesc, 0);
        p.add<InlineControl>(&kInlineDesc, 0);
        p.group(0, 0, 0);
        p.group(8899, 1, 1);
        p.group(8901, 2, 2);
      };
    case kCLanguage: case kCppLanguage:
      return languagePage;
    default:
      // Null tells the caller that no builder exists for the id.
      return nullptr;
  }
}

// The library object is created on first use and kept, so the address given to the notebook stays
// valid after the entry returns.
IResourceLibrary& optionResourceLibrary() {
  static IResourceLibrary library(kOptionTexts);
  return library;
}

}  // namespace

// C linkage keeps the plain name, by which the tests look the entry up. The two unnamed parameters
// after owner and flags are ignored.
extern "C" void MrwEntryPoint(IWindow* owner, IString&, IString& command,
                              const unsigned char* flags, unsigned long, IRectangle& rect,
                              IString& first, IString& second) {
  const int mode = notebookMode(flags);
  IApplication::current().setUserResourceLibrary(kOptionTexts);
  // When no row matches the flags, the entry returns before it builds a notebook and both texts
  // stay as the caller passed them. When several rows match, the earlier one wins in the tests:
  // CRTCMOD over CRTCPPMOD.
  const CommandProfile* profile = selectProfile(profiles(), flags);
  if (!profile) return;
  // The notebook is a local object that works with the caller's command text, which lives on in
  // the caller's string until this function returns.
  OptionNotebook notebook(*profile, owner, command.c_str(), &optionResourceLibrary(), builderFor);
  // The texts go in as the options to start from and come back edited after OK; Cancel leaves them
  // unchanged.
  notebook.showNotebook(first, second, rect, mode);
}
