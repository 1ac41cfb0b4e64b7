// The option notebooks of the CL create commands (CRTCLPGM, CRTBNDCL,
// CRTCLMOD): their pages, controls and the entry the program generator
// calls.
#include "workbench/cloptions/cloptions.h"

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/iexception.h"
#include "workbench/optionnotebook/optionnotebook.h"

namespace {

constexpr const char* kSourceName = "cloptions";
constexpr unsigned long kSourceLine = 291;
constexpr unsigned long kHelpId = 8955;
constexpr const char* kHelpFile = "cloptions.IDM";
// Zero-based place of *SRCDBG among the items of kPgmOptionDesc; moving or inserting items there
// means changing this too.
constexpr int kSourceDebugItem = 4;

// Page ids, each with its builder.
constexpr unsigned long kProgramPage = 6559, kModulePage = 6560, kPgmOptionsPage = 6561,
                        kModOptionsPage = 6562, kBndOptionsPage = 6563, kLanguagePage = 6564;

// The two values after the command name are the flag byte and the bit in it that select the row.
// The page list fixes the order of the pages, and builderFor() must know each id; CRTCLPGM and
// CRTBNDCL share kProgramPage. The rows are built on the first call and stay put, so pointers into
// them remain valid.
const std::vector<CommandProfile>& profiles() {
  static const std::vector<CommandProfile> rows = {
      {"CRTCLPGM", 1, 0x08, 8745, 6555, ISize(440, 460), kHelpId, kHelpFile,
       {{kProgramPage, 8780}, {kPgmOptionsPage, 6159}, {kLanguagePage, 6160}}},
      {"CRTBNDCL", 0, 0x04, 8743, 6557, ISize(440, 400), kHelpId, kHelpFile,
       {{kProgramPage, 8780}, {kBndOptionsPage, 6159}, {kLanguagePage, 6160}}},
      {"CRTCLMOD", 0, 0x08, 8744, 6556, ISize(440, 380), kHelpId, kHelpFile,
       {{kModulePage, 8781}, {kModOptionsPage, 6159}, {kLanguagePage, 6160}}},
  };
  return rows;
}

// ---- value lists and descriptor records ------------------------------------

const char* const kPgmObjects[80] = {"*SRCMBR", "*CMDDFT"};
// These arrays have 80 places, and the language fills those after the listed values with null
// pointers.
const char* const kPgmLibraries[80] = {"*CMDDFT", "*SRCLIB", "*CURLIB"};
const char* const kModLibraries[80] = {"*CURLIB", "*SRCLIB"};
const char* const kTexts[80] = {"*CMDDFT", "*SRCMBRTXT", "*BLANK", "*USRDEF"};
const char* const kUserProfiles[80] = {"*USER", "*OWNER", "*CMDDFT"};
const char* const kLogs[80] = {"*CMDDFT", "*YES", "*NO", "*JOB"};
const char* const kReleases[80] = {"*CURRENT", "*PRV", "*CMDDFT"};
const char* const kAuthorities[80] = {"*LIBCRTAUT", "*ALL", "*CHANGE", "*EXCLUDE", "*USE", "*CMDDFT"};
const char* const kOptimize[80] = {"*CMDDFT", "10", "20", "30", "40"};
const char* const kDebugViews[80] = {"*CMDDFT", "*STMT", "*SOURCE", "*LIST", "*ALL", "*NONE"};
const char* const kPerformance[80] = {"*CMDDFT", "*PEP", "*ENTRYEXIT *NOLEAF", "*ENTRYEXIT *ALLPRC",
                                      "*FULL *NOLEAF", "*FULL *ALLPRC"};
const char* const kActivationGroups[80] = {"*CMDDFT", "QILE", "*NEW", "*CALLER"};
const char* const kLanguages[80] = {"*JOB", "*CMDDFT"};
const char* const kSortTables[80] = {"*JOB", "*LANGIDSHR", "*LANGIDUNQ", "*HEX", "*CMDDFT"};
const char* const kSortLibraries[80] = {"*CMDDFT", "*CURLIB", "*LIBL"};

const MRWTWOLABELCOMBOBOX_DESC kPgmDesc = {6589, "PGM", 8746, 10, kPgmObjects, 6166, 10, kPgmLibraries, 1};
const MRWTWOLABELCOMBOBOX_DESC kModuleDesc = {6649, "MODULE", 8747, 10, kPgmObjects, 6166, 10, kModLibraries, 1};
const MRWMULTILINEEDIT_DESC kTextDesc = {181, "TEXT", 6162, kTexts, 50};
const MRWLABEL3STATECHECKBOX_DESC kReplaceDesc = {6619, "REPLACE", 8751, "*YES", "*NO"};

// The number after the keyword counts the item rows below it, so the two change together. *SRCDBG
// has to stay the fifth row, index 4, for kSourceDebugItem.
const MRWNLABEL3STATECHECKBOX_DESC kPgmOptionDesc = {
    6739, "OPTION", 5,
    {{8756, "*SRC", "*NOSRC"}, {8759, "*SECLVL", "*NOSECLVL"}, {8757, "*XREF", "*NOXREF"},
     {8758, "*GEN", "*NOGEN"}, {8748, "*SRCDBG ", "*NOSRCDBG "}},
    1, 0, {}};
const MRWNLABEL3STATECHECKBOX_DESC kGenOptDesc = {
    6799, "GENOPT", 3,
    {{8775, "*LIST", "*NOLIST"}, {8776, "*XREF", "*NOXREF"}, {8777, "*PATCH", "*NOPATCH"}},
    1, 0, {}};
const MRWNLABEL3STATECHECKBOX_DESC kModOptionDesc = {
    6709, "OPTION", 4,
    {{8759, "*SECLVL", "*NOSECLVL"}, {8757, "*XREF", "*NOXREF"}, {8758, "*GEN", "*NOGEN"},
     {8758, "*EVENTF", "*NOEVENTF"}},
    1, 0, {}};
const MRWNLABEL3STATECHECKBOX_DESC kBndOptionDesc = {
    6679, "OPTION", 3,
    {{8759, "*SECLVL", "*NOSECLVL"}, {8757, "*XREF", "*NOXREF"}, {8758, "*EVENTF", "*NOEVENTF"}},
    1, 0, {}};
const MRWLABELCOMBOBOX_DESC kUsrPrfDesc = {6769, "USRPRF", 8761, 10, kUserProfiles};
const MRWLABELCOMBOBOX_DESC kLogDesc = {6829, "LOG", 8762, 7, kLogs};
const MRWLABELCOMBOBOX_DESC kTgtRlsDesc = {6859, "TGTRLS", 8763, 10, kReleases};
const MRWLABELCOMBOBOX_DESC kAutDesc = {421, "AUT", 6183, 10, kAuthorities};
const MRWLABEL3STATECHECKBOX_DESC kAlwRtvSrcDesc = {6889, "ALWRTVSRC", 8765, "*YES", "*NO"};
const MRWLABELCOMBOBOX_DESC kOptimizeDesc = {6919, "OPTIMIZE", 8766, 10, kOptimize};
const MRWLABELCOMBOBOX_DESC kDbgViewDesc = {6979, "DBGVIEW", 8772, 7, kDebugViews};
const MRWLABELCOMBOBOX_DESC kEnbPfrColDesc = {7009, "ENBPFRCOL", 8773, 14, kPerformance};
const MRWLABEL3STATECHECKBOX_DESC kOutputDesc = {6949, "OUTPUT", 8771, "*PRINT", "*NONE"};
const MRWLABEL3STATECHECKBOX_DESC kDftActGrpDesc = {7039, "DFTACTGRP", 8778, "*YES", "*NO"};
const MRWLABELCOMBOBOX_DESC kActGrpDesc = {7069, "ACTGRP", 8779, 10, kActivationGroups};
const MRWLABELCOMBOBOX_DESC kLangIdDesc = {721, "LANGID", 6193, 10, kLanguages};
const MRWTWOLABELCOMBOBOX_DESC kSrtSeqDesc = {691, "SRTSEQ", 6192, 10, kSortTables, 6166, 10, kSortLibraries, 0};

// ---- control subclasses ----------------------------------------------------

// OPTION of CRTCLPGM: the source-debug item on by default, always written.
class ProgramOptionControl : public MrwNLabel3StateCheckBox {
public:
  using MrwNLabel3StateCheckBox::MrwNLabel3StateCheckBox;
  // Puts the items in their default state first and then overrules the one for source debugging;
  // in the reverse order the loop would reset it.
  void setDefault() override {
    for (int i = 0; i < itemCount(); ++i) {
      if (isEventf(itemSelectedValue(i))) {
        setItemState(i, MrwLabel3StateCheckBox::selected);
        setItemValueText(i, "*EVENTF");
      } else {
        setItemState(i, MrwLabel3StateCheckBox::commandDefault);
      }
    }
    if (itemCount() > kSourceDebugItem) {
      setItemState(kSourceDebugItem, MrwLabel3StateCheckBox::selected);
      setItemValueText(kSourceDebugItem, "*SRCDBG");
    }
  }
  // Never at default, so a notebook confirmed without a change still yields OPTION(*SRCDBG).
  int isDefault() override { return 0; }
};

// DFTACTGRP: ACTGRP is used only while the default group is not wanted.
class DefaultGroupCheck : public MrwLabel3StateCheckBox {
public:
  using MrwLabel3StateCheckBox::MrwLabel3StateCheckBox;
  // Anything but *NO disables ACTGRP, an empty or default value included; the trimming keeps
  // blanks around the word from deciding.
  int dependentsDisabled() override { return trimmedCopy(valueText()) != "*NO"; }
};

ObjectNameCombo* objectName(OptionPage& page, const MRWTWOLABELCOMBOBOX_DESC* desc) {
  return page.add<ObjectNameCombo>(desc, kSourceName, kSourceLine);
}

// Page shared by programs and modules, which differ only in the name control. The last two
// arguments of group() are the first and last control in order of adding, from 0: here all three.
void objectPage(OptionPage& page, const MRWTWOLABELCOMBOBOX_DESC* name) {
  objectName(page, name);
  page.add<MrwMultiLineEdit>(&kTextDesc);
  page.add<MrwLabel3StateCheckBox>(&kReplaceDesc);
  page.group(0, 0, 2);
}

// LOG, TGTRLS, AUT, OPTIMIZE, DBGVIEW, ENBPFRCOL, OUTPUT of the ILE commands.
void moduleOptions(OptionPage& page) {
  // Adds seven controls. The callers add OPTION first, so these take places 1 to 7, and the
  // group() ranges after each call depend on that count: a control added here shifts both.
  page.add<MrwLabelComboBox>(&kLogDesc);
  page.add<MrwLabelComboBox>(&kTgtRlsDesc);
  page.add<MrwLabelComboBox>(&kAutDesc);
  page.add<MrwLabelComboBox>(&kOptimizeDesc);
  page.add<MrwLabelComboBox>(&kDbgViewDesc);
  page.add<MrwLabelComboBox>(&kEnbPfrColDesc);
  page.add<MrwLabel3StateCheckBox>(&kOutputDesc);
}

// Maps a page id from profiles() to the function that fills that page. The notebook is handed this
// function, and an unknown id yields a null builder.
PageBuilder builderFor(unsigned long pageId) {
  switch (pageId) {
    case kProgramPage: return [](OptionPage& p) { objectPage(p, &kPgmDesc); };
    case kModulePage: return [](OptionPage& p) { objectPage(p, &kModuleDesc); };
    case kPgmOptionsPage:
      return [](OptionPage& p) {
        p.add<ProgramOptionControl>(&kPgmOptionDesc, 0);
        p.add<MrwNLabel3StateCheckBox>(&kGenOptDesc, 0);
        p.add<MrwLabelComboBox>(&kUsrPrfDesc);
        p.add<MrwLabelComboBox>(&kLogDesc);
        p.add<MrwLabelComboBox>(&kTgtRlsDesc);
        p.add<MrwLabelComboBox>(&kAutDesc);
        p.add<MrwLabel3StateCheckBox>(&kAlwRtvSrcDesc);
        // Seven controls in three groups: OPTION alone at 0, GENOPT alone at 1, and USRPRF to
        // ALWRTVSRC at 2 to 6.
        p.group(8755, 0, 0);
        p.group(8774, 1, 1);
        p.group(6177, 2, 6);
      };
    case kModOptionsPage:
      return [](OptionPage& p) {
        p.add<MrwNLabel3StateCheckBox>(&kModOptionDesc, 0);
        moduleOptions(p);
        p.group(8755, 0, 0);
        p.group(0, 1, 7);
      };
    case kBndOptionsPage:
      return [](OptionPage& p) {
        p.add<MrwNLabel3StateCheckBox>(&kBndOptionDesc, 0);
        moduleOptions(p);
        auto* dftActGrp = p.add<DefaultGroupCheck>(&kDftActGrpDesc);
        auto* actGrp = p.add<MrwLabelComboBox>(&kActGrpDesc);
        // Makes ACTGRP depend on DFTACTGRP, whose dependentsDisabled() decides whether it can be
        // used. It needs both pointers, so it comes after the two add() calls.
        dftActGrp->addDepUIparm(actGrp);
        p.group(8755, 0, 0);
        // OPTION at 0, seven controls from moduleOptions() and the two for the activation group
        // make 9 the last place.
        p.group(0, 1, 9);
      };
    case kLanguagePage:
      return [](OptionPage& p) {
        p.add<MrwLabelComboBox>(&kLangIdDesc);
        p.add<MrwTwoLabelComboBox>(&kSrtSeqDesc);
        p.group(0, 0, 1);
      };
    default: return nullptr;
  }
}

// Created on the first call and kept from then on, so the pointer handed to the notebook outlives
// it.
IResourceLibrary& optionResourceLibrary() {
  static IResourceLibrary library(kOptionTexts);
  return library;
}

}  // namespace

// Control runs from the flags to a profile to the notebook; showNotebook() takes the option texts
// in `first` and `second` and leaves the edited ones there. The two unnamed strings and the number
// play no part, so the flags alone choose the command.
extern "C" void MrwEntryPoint(IWindow* owner, IString&, IString&, const unsigned char* flags,
                              unsigned long, IRectangle& rect, IString& first, IString& second) {
  const int mode = notebookMode(flags);
  // Comes before the profile is looked up, so the resource library is set even when no command bit
  // is on and the function returns early, with `first` and `second` untouched.
  IApplication::current().setUserResourceLibrary(kOptionTexts);
  const CommandProfile* profile = selectProfile(profiles(), flags);
  if (!profile) return;
  OptionNotebook notebook(*profile, owner, profile->command, &optionResourceLibrary(), builderFor);
  notebook.showNotebook(first, second, rect, mode);
}
