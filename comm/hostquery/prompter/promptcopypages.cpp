// The prompter pages of CPYLIB and CPYSRCF.
#include "comm/hostquery/prompter/prompter.h"
#include "comm/hostquery/prompttexts.h"

namespace {

// Builds the tab pages on which CPYLIB and CPYSRCF are prompted and fills them from a command
// string. Constant records describe each control; a page's constructor picks a builder by page id,
// and the builder adds controls in a fixed order. That order matters later: setPageParameters
// reaches controls by index, through an unchecked cast. PromptPage::distribute splits the string
// and hands each parameter to the page's lambda, with a position for positional values and 0 for
// keywords.
const char* const kCopyNone[] = {nullptr};
// The descriptors carry no length for these lists, so each one ends with nullptr.
const char* const kCopyLibraryValues[] = {"*CMDDFT", "*CURLIB", "*LIBL", nullptr};
const char* const kToFileValues[] = {"*CMDDFT", "*PRINT", nullptr};
const char* const kFromMbrValues[] = {"*FIRST", "*ALL", nullptr};
const char* const kToMbrValues[] = {"*CMDDFT", "*FROMMBR", "*FIRST", nullptr};

const MRWENTRYFIELD_DESC kCopyFromLibDesc = {7373, "FROMLIB", prompttext::kCpylibExistingLibrary, 10, 0};
const MRWENTRYFIELD_DESC kCopyToLibDesc = {7374, "TOLIB", prompttext::kCpylibNewLibrary, 10, 0};
const MRWLABEL3STATECHECKBOX_DESC kCrtLibDesc = {6673, "CRTLIB", prompttext::kCreateLibrary, "*YES", "*NO"};

const MRWTWOLABELCOMBOBOX_DESC kFromFileDesc = {
    7273, "FROMFILE", prompttext::kCpysrcfFile, 10, kCopyNone, prompttext::kLibrary, 10, kCopyLibraryValues, 0};
const MRWLABELCOMBOBOX_DESC kFromMbrDesc = {7275, "FROMMBR", prompttext::kCpysrcfMember, 10, kFromMbrValues};
const MRWTWOLABELCOMBOBOX_DESC kToFileDesc = {
    7274, "TOFILE", prompttext::kCpysrcfToFile, 10, kToFileValues, prompttext::kLibrary, 10, kCopyLibraryValues, 0};
const MRWLABELCOMBOBOX_DESC kToMbrDesc = {7276, "TOMBR", prompttext::kCpysrcfToMember, 10, kToMbrValues};

const MRWLABEL3STATECHECKBOX_DESC kMbrOptDesc = {7278, "MBROPT", prompttext::kCpysrcfReplaceMembers, "*REPLACE",
                                                 "*ADD"};
// The order of the option values is the order of the flags that setPageParameters passes: 0 is
// *SEQNBR, 1 is *DATE.
const OptionsParmDesc kSrcOptDesc = {7279,
                                     "SRCOPT",
                                     prompttext::kCpysrcfSourceOptions,
                                     "*SAME",
                                     "*USRDEF",
                                     2,
                                     {"*SEQNBR", "*DATE", nullptr, nullptr, nullptr, nullptr}};
const MRWTWOENTRYFIELD_DESC kSrcSeqDesc = {
    7277, "SRCSEQ", prompttext::kCpysrcfStartingValue, 8, prompttext::kCpysrcfIncrement, 8};

}  // namespace

// ---- CPYLIB ---------------------------------------------------------------------------

CpyLibPage::CpyLibPage(unsigned long pageId, IWindow* parent, MrwNotebook* notebook,
                       unsigned long tabTextId, const IFont& font)
    : PromptPage(pageId, parent, notebook, tabTextId, font) {
  // Another id leaves the page without controls, which is why setPageParameters tests the same id
  // before it indexes any.
  if (pageId == 7365) buildControls(font);
  initPageNotebook();
}

// The font argument goes unused because add() takes the page's own font_. Indexes follow the
// calls: 0 FROMLIB, 1 TOLIB, 2 CRTLIB.
void CpyLibPage::buildControls(const IFont&) {
  // Both libraries start empty, and a reset keeps them so.
  add<PromptEntryField>(&kCopyFromLibDesc)->setValue(IString());
  add<PromptEntryField>(&kCopyToLibDesc)->setValue(IString());
  add<PromptLabel3StateCheckBox>(&kCrtLibDesc);
  group(prompttext::kLibrary, 0, 2);
  finishControls();
}

// Positional values are taken whole from p.text, keyword values as the first word. For "A B
// CRTLIB(*no)", A goes to control 0, B to control 1, and the upper-cased *NO sets the check box.
void CpyLibPage::setPageParameters(IString parms, unsigned long pageId) {
  if (pageId != 7365) return;
  distribute(parms, [&](const PromptParm& p, int n) {
    if (n == 1) controlAt<PromptEntryField>(0)->setValue(p.text);
    if (n == 2) controlAt<PromptEntryField>(1)->setValue(p.text);
    // Positional parameters stop here. The answer counts only for keywords, where true makes
    // distribute ignore later positional values.
    if (n) return false;
    if (p.keyword == "FROMLIB")
      controlAt<PromptEntryField>(0)->setValue(p.valueWord(1));
    else if (p.keyword == "TOLIB")
      controlAt<PromptEntryField>(1)->setValue(p.valueWord(1));
    else if (p.keyword == "CRTLIB")
      setYesNo(controlAt<PromptLabel3StateCheckBox>(2), upperWord(p, 1), "*YES", "*NO");
    else
      return false;
    return true;
  });
}

// ---- CPYSRCF --------------------------------------------------------------------------

CpySrcfPage::CpySrcfPage(unsigned long pageId, IWindow* parent, MrwNotebook* notebook,
                         unsigned long tabTextId, const IFont& font)
    : PromptPage(pageId, parent, notebook, tabTextId, font) {
  if (pageId == 7265) buildFilesPage(font);
  if (pageId == 7266) buildOptionsPage(font);
  initPageNotebook();
}

// Each member box follows its file box, so the indexes are 0 FROMFILE, 1 FROMMBR, 2 TOFILE, 3
// TOMBR; the groups below depend on this.
void CpySrcfPage::buildFilesPage(const IFont&) {
  add<PromptTwoLabelComboBox>(&kFromFileDesc);
  add<PromptLabelComboBox>(&kFromMbrDesc);
  add<PromptTwoLabelComboBox>(&kToFileDesc);
  add<PromptLabelComboBox>(&kToMbrDesc);
  group(prompttext::kCrtdupobjCopy, 0, 1);
  group(prompttext::kCrtdupobjCopyTo, 2, 3);
  finishControls();
}

void CpySrcfPage::buildOptionsPage(const IFont&) {
  add<PromptLabel3StateCheckBox>(&kMbrOptDesc);
  add<PromptOptionsParm>(&kSrcOptDesc);
  add<PromptTwoEntryField>(&kSrcSeqDesc);
  groupNoBox(0, 1);
  group(prompttext::kCpysrcfSourceSequenceNumbering, 2, 2);
  finishControls();
}

void CpySrcfPage::setPageParameters(IString parms, unsigned long pageId) {
  if (pageId == 7265) {
    // Command order differs from control order: positions 1 to 4 fill controls 0, 2, 1 and 3. With
    // "L1/F1 L2/F2 *ALL TOMBR(M)", F1 in L1 goes to control 0, F2 in L2 to control 2, *ALL to
    // control 1 and M to control 3.
    distribute(parms, [&](const PromptParm& p, int n) {
      if (n == 1) setQualified(controlAt<PromptTwoLabelComboBox>(0), p);
      if (n == 2) setQualified(controlAt<PromptTwoLabelComboBox>(2), p);
      if (n == 3) controlAt<PromptLabelComboBox>(1)->setValue(p.valueWord(1));
      if (n == 4) controlAt<PromptLabelComboBox>(3)->setValue(p.valueWord(1));
      if (n) return false;
      if (p.keyword == "FROMFILE")
        setQualified(controlAt<PromptTwoLabelComboBox>(0), p);
      else if (p.keyword == "TOFILE")
        setQualified(controlAt<PromptTwoLabelComboBox>(2), p);
      else if (p.keyword == "FROMMBR")
        controlAt<PromptLabelComboBox>(1)->setValue(p.valueWord(1));
      else if (p.keyword == "TOMBR")
        controlAt<PromptLabelComboBox>(3)->setValue(p.valueWord(1));
      else
        return false;
      return true;
    });
  } else if (pageId == 7266) {
    distribute(parms, [&](const PromptParm& p, int n) {
      if (n) return false;  // no positional parameters here
      if (p.keyword == "MBROPT") {
        setYesNo(controlAt<PromptLabel3StateCheckBox>(0), upperWord(p, 1), "*REPLACE", "*ADD");
      } else if (p.keyword == "SRCOPT") {
        auto* options = controlAt<PromptOptionsParm>(1);
        const IString first = upperWord(p, 1), second = upperWord(p, 2);
        // *SAME counts only as the first word and needs no flags, since state 0 checks the default
        // box.
        if (first == "*SAME") {
          options->setValue(0, "*SAME", nullptr);
        } else {
          // Sized like the descriptor's six option slots. SRCOPT(*DATE) gives {0, 1, 0, 0, 0, 0};
          // the two words may come in either order, and an unknown word sets nothing.
          int flags[6] = {};
          flags[0] = first == "*SEQNBR" || second == "*SEQNBR";
          flags[1] = first == "*DATE" || second == "*DATE";
          options->setValue(1, "*USRDEF", flags);
        }
      } else if (p.keyword == "SRCSEQ") {
        // SRCSEQ(5) has one word, so the increment gets kCommandDefault instead of an empty word.
        controlAt<PromptTwoEntryField>(2)->setValue(
            p.valueWord(1), p.valueWords() > 1 ? p.valueWord(2) : IString(kCommandDefault));
      } else {
        return false;
      }
      return true;
    });
  }
}
