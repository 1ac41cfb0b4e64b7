// The five prompter pages of CRTSRCPF: one page class whose control builder
// and parameters depend on the page id.
#include <initializer_list>

#include "comm/hostquery/prompter/prompter.h"
#include "comm/hostquery/prompttexts.h"

namespace {

// Static value lists feed descriptor records, and the page constructor turns the records of one
// page id into controls. Later setPageParameters splits a command's parameter string and puts the
// values that belong to the page into those controls. Position alone ties the two halves together:
// the order of the add calls gives each control the index that setPageParameters uses to reach it.
// An added, removed or moved control therefore needs both switches changed together. The helpers
// in between turn the words of a value into the arguments of the controls' setters.
const char* const kMbrValues[] = {"*CMDDFT", "*NONE", "*FILE", nullptr};
const char* const kSrcpfExpDateValues[] = {"*CMDDFT", "*NONE", nullptr};
// Shared by MAXMBRS and SIZE, so an entry added here shows up in both rows. As in the other lists,
// the first entry is the command default and the closing null pointer is the only end mark;
// without it a reader of the list runs past the array.
const char* const kNoMaxValues[] = {"*CMDDFT", "*NOMAX", nullptr};
const char* const kAccPthSizValues[] = {"*CMDDFT", "*MAX4GB", "*MAX1TB", nullptr};
const char* const kAccPthValues[] = {"*CMDDFT", "*ARRIVAL", "*KEYED", nullptr};
const char* const kMaintValues[] = {"*CMDDFT", "*IMMED", "*DLY", "*REBLD", nullptr};
const char* const kRecoverValues[] = {"*CMDDFT", "*NO", "*AFTIPL", "*IPL", nullptr};
const char* const kUnitValues[] = {"*CMDDFT", "*ANY", nullptr};
const char* const kWaitFileValues[] = {"*CMDDFT", "*IMMED", "*CLS", nullptr};
const char* const kWaitRcdValues[] = {"*CMDDFT", "*NOMAX", "*IMMED", nullptr};
const char* const kSystemValues[] = {"*CMDDFT", "*LCL", "*RMT", "*FILETYPE", nullptr};
// Shared by FRCRATIO and DLTPCT; a special value meant for just one of them needs a list of its
// own.
const char* const kNoneValues[] = {"*CMDDFT", "*NONE", nullptr};
// Texts, not numbers, because special values and identifiers stand in one list. setPageParameters
// hands the typed word over as text too, without leadingNumber.
const char* const kCcsidValues[] = {
    "*CMDDFT", "*JOB", "*HEX", "37",   "256",  "273",  "277",  "278",  "280",  "284",  "285",
    "290",     "297",  "420",  "423",  "424",  "500",  "833",  "836",  "838",  "870",  "871",
    "875",     "880",  "930",  "933",  "935",  "937",  "939",  "1025", "1026", "1027", "1097",
    "1112",    "1122", "5026", "5035", "8612", "9030", "28709", "65535", nullptr};

// Page 7165: the file.
const MRWNUMSPINCHECKBOX_DESC kRcdLenDesc = {7174, "RCDLEN", prompttext::kCrtsrcpfRecordLength, 6, 13, 32766, 0};
const MRWLABEL3STATECHECKBOX_DESC kIgcDtaDesc = {prompttext::kDbcsData, "IGCDTA", prompttext::kDbcsDataLabel, "*YES", "*NO"};
// Page 7166: members and size.
const MRWLABELCOMBOBOX_DESC kSrcpfMbrDesc = {7175, "MBR", prompttext::kCrtsrcpfMember, 10, kMbrValues};
const MRWLABELCOMBOBOX_DESC kSrcpfExpDateDesc = {7176, "EXPDATE", prompttext::kCrtsrcpfExpirationDate, 10,
                                                 kSrcpfExpDateValues};
// After the value list come the digits of the field, then the lowest and highest number: five
// digits, 1 to 32767. The special values are not part of that range; they are chosen by the other
// radio button.
const MRWNUMTEXTSPINBUTTONS_DESC kMaxMbrsDesc = {
    7177, "MAXMBRS", prompttext::kCrtsrcpfMaximumMembers, kNoMaxValues, 5, 1, 32767, 0};
// Three numbers in one parameter: records, increment and number of increments. The last two may be
// 0, so a typed 0 differs from an omitted word. leadingNumber caps an overflowing number at
// 2147483647, one above the record limit here, so a capped value still falls outside the range.
const SizeParmDesc kSizeDesc = {7183,
                                "SIZE",
                                prompttext::kCrtsrcpfRecords,
                                kNoMaxValues,
                                10,
                                1,
                                2147483646,
                                prompttext::kCrtsrcpfIncrement,
                                5,
                                0,
                                32767.0L,
                                prompttext::kCrtsrcpfNumberIncrements,
                                5,
                                0,
                                32767.0L};
// Page 7167: access path.
const MRWLABELCOMBOBOX_DESC kAccPthSizDesc = {7178, "ACCPTHSIZ", prompttext::kCrtsrcpfAccessPathSize, 7,
                                              kAccPthSizValues};
// The length 8 is that of the longest entry, "*ARRIVAL"; a longer special value needs a larger
// length as well.
const MRWLABELCOMBOBOX_DESC kAccPthDesc = {7179, "ACCPTH", prompttext::kCrtsrcpfAccessPath2, 8, kAccPthValues};
const MRWLABELCOMBOBOX_DESC kMaintDesc = {7180, "MAINT", prompttext::kCrtsrcpfMaintenance, 7, kMaintValues};
const MRWLABELCOMBOBOX_DESC kRecoverDesc = {7181, "RECOVER", prompttext::kCrtsrcpfRecovery, 7, kRecoverValues};
// The check box has three states: the two words cover selected and not selected, and the third
// leaves the parameter at the command's default.
const MRWLABEL3STATECHECKBOX_DESC kFrcAccPthDesc = {7182, "FRCACCPTH", prompttext::kCrtsrcpfForceKeyedAccessPath,
                                                    "*YES", "*NO"};
// Page 7168: storage.
const MRWLABEL3STATECHECKBOX_DESC kAllocateDesc = {7184, "ALLOCATE", prompttext::kCrtsrcpfAllocateStorage, "*YES",
                                                   "*NO"};
const MRWLABEL3STATECHECKBOX_DESC kContigDesc = {7185, "CONTIG", prompttext::kCrtsrcpfContiguousStorage, "*YES", "*NO"};
const MRWNUMTEXTSPINBUTTONS_DESC kUnitDesc = {
    7186, "UNIT", prompttext::kCrtsrcpfPreferredStorageUnit, kUnitValues, 3, 1, 255, 0};
// Page 7169: sharing and more.
const MRWNUMTEXTSPINBUTTONS_DESC kWaitFileDesc = {
    7189, "WAITFILE", prompttext::kCrtsrcpfMaximumFileWaitTime, kWaitFileValues, 5, 1, 32767, 0};
const MRWNUMTEXTSPINBUTTONS_DESC kWaitRcdDesc = {
    7190, "WAITRCD", prompttext::kCrtsrcpfMaximumRecordWaitTime, kWaitRcdValues, 5, 1, 32767, 0};
const MRWLABELCOMBOBOX_DESC kSystemDesc = {7187, "SYSTEM", prompttext::kCrtsrcpfSystem, 8, kSystemValues};
const MRWNUMTEXTSPINBUTTONS_DESC kFrcRatioDesc = {
    7188, "FRCRATIO", prompttext::kCrtsrcpfRecordsToForceWrite, kNoneValues, 5, 1, 32767, 0};
// Three digits let 100 be typed, but also 101 to 999, so the range 1 to 100 has to be given
// separately.
const MRWNUMTEXTSPINBUTTONS_DESC kDltPctDesc = {
    7191, "DLTPCT", prompttext::kCrtsrcpfMaximumPercentDeleted, kNoneValues, 3, 1, 100, 0};
const MRWLABEL3STATECHECKBOX_DESC kSrcpfShareDesc = {7192, "SHARE", prompttext::kCrtsrcpfShareOpenDataPath, "*YES",
                                                     "*NO"};
const MRWLABELCOMBOBOX_DESC kCcsidDesc = {7195, "CCSID", prompttext::kCrtsrcpfCodedCharacterSetID, 11, kCcsidValues};
const MRWLABEL3STATECHECKBOX_DESC kAlwUpdDesc = {7193, "ALWUPD", prompttext::kCrtsrcpfAllowUpdate, "*YES", "*NO"};
const MRWLABEL3STATECHECKBOX_DESC kAlwDltDesc = {7194, "ALWDLT", prompttext::kCrtsrcpfAllowDelete, "*YES", "*NO"};

// The cast is unchecked: the control must have been added as a PromptLabel3StateCheckBox, or the
// behaviour is undefined. The words here must stay equal to those in the descriptor records.
void setYesNo(UIparm* control, const IString& word) {
  setYesNo(static_cast<PromptLabel3StateCheckBox*>(control), word, "*YES", "*NO");
}

// A special value the row lists, or a number.
void setNumberOrSpecial(UIparm* control, const IString& word,
                        std::initializer_list<const char*> specials) {
  // Unchecked as well, so the index a caller passes to at() must belong to a control added as
  // PromptNumTextSpinButtons.
  auto* spin = static_cast<PromptNumTextSpinButtons*>(control);
  // Works on a copy because upperCase changes the string it is called on; it lets "*nomax" match
  // "*NOMAX".
  const IString upper = IString(word).upperCase();
  for (const char* special : specials)
    if (upper == special) {
      // The last two arguments choose the radio button: 1, 0 selects the special value and the
      // number 0 is just a filler.
      spin->setValue(upper, 0, 1, 0);
      return;
    }
  // Here 0, 1 selects the number. MAXMBRS(25) matches no special value and ends as
  // setValue("*CMDDFT", 25, 0, 1).
  spin->setValue(kCommandDefault, leadingNumber(word), 0, 1);
}

}  // namespace

// The records are handed over by address; they have static storage, so the pointers stay valid
// however long the controls live. An unknown page id adds no controls but still runs the two
// closing calls.
CrtSrcPfPage::CrtSrcPfPage(unsigned long pageId, IWindow* parent, MrwNotebook* notebook,
                           unsigned long tabTextId, const IFont& font)
    : PromptPage(pageId, parent, notebook, tabTextId, font) {
  switch (pageId) {
    case 7165:
      add<PromptTwoLabelComboBox>(&kFileDesc);
      add<PromptNumSpinCheckBox>(&kRcdLenDesc);
      add<PromptLabel3StateCheckBox>(&kIgcDtaDesc);
      add<PromptMultiLineEdit>(&kTextDesc);
      // The numbers are the first and last control index, both included: 0 to 3 frames all four
      // controls added above.
      group(prompttext::kCrtsrcpfSourceFile, 0, 3);
      break;
    case 7166:
      add<PromptLabelComboBox>(&kSrcpfMbrDesc);
      add<PromptLabelComboBox>(&kSrcpfExpDateDesc);
      add<PromptNumTextSpinButtons>(&kMaxMbrsDesc);
      add<PromptSizeParm>(&kSizeDesc);
      groupNoBox(0, 2);
      // First and last are equal, so the box holds the size control alone, while the three before
      // it stand without one.
      group(prompttext::kCrtsrcpfMemberSize, 3, 3);
      break;
    case 7167:
      add<PromptChoiceComboBox>(&kAccPthSizDesc);
      add<PromptChoiceComboBox>(&kAccPthDesc);
      add<PromptChoiceComboBox>(&kMaintDesc);
      add<PromptChoiceComboBox>(&kRecoverDesc);
      add<PromptLabel3StateCheckBox>(&kFrcAccPthDesc);
      groupNoBox(0, 4);
      break;
    case 7168:
      add<PromptLabel3StateCheckBox>(&kAllocateDesc);
      add<PromptLabel3StateCheckBox>(&kContigDesc);
      add<PromptNumTextSpinButtons>(&kUnitDesc);
      groupNoBox(0, 2);
      break;
    case 7169:
      add<PromptNumTextSpinButtons>(&kWaitFileDesc);
      add<PromptNumTextSpinButtons>(&kWaitRcdDesc);
      add<PromptChoiceComboBox>(&kSystemDesc);
      add<PromptNumTextSpinButtons>(&kFrcRatioDesc);
      add<PromptNumTextSpinButtons>(&kDltPctDesc);
      add<PromptLabel3StateCheckBox>(&kSrcpfShareDesc);
      add<PromptLabelComboBox>(&kCcsidDesc);
      add<PromptLabel3StateCheckBox>(&kAlwUpdDesc);
      add<PromptLabel3StateCheckBox>(&kAlwDltDesc);
      add<PromptLabelComboBox>(&kAutDesc);
      group(prompttext::kCrtsrcpfWaiting, 0, 1);
      // Continues right after the box around 0 and 1 and runs to the tenth control; a control
      // added at the end needs a larger last index.
      groupNoBox(2, 9);
      break;
    default:
      break;
  }
  finishControls();
  initPageNotebook();
}

// pageId must be the id the page was built with, since the indices and casts in each case fit only
// that page's controls. The string may hold parameters of other pages: a callback returns false
// for a keyword it doesn't handle. PromptParm has already upper-cased the keywords, so plain
// comparisons are enough.
void CrtSrcPfPage::setPageParameters(IString parms, unsigned long pageId) {
  switch (pageId) {
    case 7165:
      distribute(parms, [&](const PromptParm& p, int n) {
        // n is the place of a positional parameter, counted from 1, and 0 for one with a keyword.
        // In "MYLIB/SRC 92" the first is the file, its slash already turned into a blank by
        // PromptParm, and the second the record length 92.
        if (n == 1) setQualified(controlAt<PromptTwoLabelComboBox>(0), p);
        if (n == 2) controlAt<PromptNumSpinCheckBox>(1)->setValue(0, leadingNumber(p.valueWord(1)));
        if (n) return false;
        if (p.keyword == "FILE")
          setQualified(controlAt<PromptTwoLabelComboBox>(0), p);
        else if (p.keyword == "RCDLEN")
          controlAt<PromptNumSpinCheckBox>(1)->setValue(0, leadingNumber(p.valueWord(1)));
        else if (p.keyword == "IGCDTA")
          setYesNo(at(2), upperWord(p, 1));
        else if (p.keyword == "TEXT")
          controlAt<PromptMultiLineEdit>(3)->setValue("*USRDEF", p.value);
        else
          return false;
        return true;
      });
      break;
    case 7166:
      distribute(parms, [&](const PromptParm& p, int n) {
        // Positional values are accepted on page 7165 alone; the other pages read keywords only.
        if (n) return false;
        if (p.keyword == "MBR") {
          controlAt<PromptLabelComboBox>(0)->setValue(p.valueWord(1));
        } else if (p.keyword == "EXPDATE") {
          // PromptParm leaves slashes alone for this keyword, so a date such as 12/31/99 is still
          // one word here and is taken whole.
          controlAt<PromptLabelComboBox>(1)->setValue(p.valueWord(1));
        } else if (p.keyword == "MAXMBRS") {
          setNumberOrSpecial(at(2), p.valueWord(1), {"*NOMAX"});
        } else if (p.keyword == "SIZE") {
          auto* size = controlAt<PromptSizeParm>(3);
          // The word count tells an omitted number from a typed 0. SIZE(500 0) passes 500 with its
          // flag, then 1, 0 for the increment and 0, 0 for the third number; SIZE(500) passes 0, 0
          // for both.
          const unsigned words = p.valueWords();
          if (upperWord(p, 1) == "*NOMAX")
            size->setValue(1, "*NOMAX", 0, 0, 0, 0, 0, 0);
          else
            size->setValue(0, kCommandDefault, 1, leadingNumber(p.valueWord(1)), words > 1,
                           words > 1 ? leadingNumber(p.valueWord(2)) : 0, words > 2,
                           words > 2 ? leadingNumber(p.valueWord(3)) : 0);
        } else {
          return false;
        }
        return true;
      });
      break;
    case 7167:
      distribute(parms, [&](const PromptParm& p, int n) {
        if (n) return false;
        // The position in this array is also the control index, so it must follow the add order of
        // page 7167. FRCACCPTH, at index 4, is left out because it is a check box and needs
        // setYesNo.
        static const char* const kChoices[] = {"ACCPTHSIZ", "ACCPTH", "MAINT", "RECOVER"};
        for (int i = 0; i < 4; ++i)
          if (p.keyword == kChoices[i]) {
            controlAt<PromptChoiceComboBox>(i)->setValue(upperWord(p, 1));
            return true;
          }
        if (p.keyword != "FRCACCPTH") return false;
        setYesNo(at(4), upperWord(p, 1));
        return true;
      });
      break;
    case 7168:
      distribute(parms, [&](const PromptParm& p, int n) {
        if (n) return false;
        if (p.keyword == "ALLOCATE")
          setYesNo(at(0), upperWord(p, 1));
        else if (p.keyword == "CONTIG")
          setYesNo(at(1), upperWord(p, 1));
        else if (p.keyword == "UNIT")
          setNumberOrSpecial(at(2), p.valueWord(1), {"*ANY"});
        else
          return false;
        return true;
      });
      break;
    case 7169:
      distribute(parms, [&](const PromptParm& p, int n) {
        if (n) return false;
        // The special values listed below repeat those of the row's value list, without "*CMDDFT".
        // One added to a list but not here would be read as a number.
        const IString& k = p.keyword;
        if (k == "WAITFILE")
          setNumberOrSpecial(at(0), p.valueWord(1), {"*IMMED", "*CLS"});
        else if (k == "WAITRCD")
          setNumberOrSpecial(at(1), p.valueWord(1), {"*IMMED", "*NOMAX"});
        else if (k == "SYSTEM")
          controlAt<PromptChoiceComboBox>(2)->setValue(upperWord(p, 1));
        else if (k == "FRCRATIO")
          setNumberOrSpecial(at(3), p.valueWord(1), {"*NONE"});
        else if (k == "DLTPCT")
          setNumberOrSpecial(at(4), p.valueWord(1), {"*NONE"});
        else if (k == "SHARE")
          setYesNo(at(5), upperWord(p, 1));
        else if (k == "CCSID")
          controlAt<PromptLabelComboBox>(6)->setValue(p.valueWord(1));
        else if (k == "ALWUPD")
          setYesNo(at(7), upperWord(p, 1));
        else if (k == "ALWDLT")
          setYesNo(at(8), upperWord(p, 1));
        else if (k == "AUT")
          controlAt<PromptLabelComboBox>(9)->setValue(p.valueWord(1));
        else
          return false;
        return true;
      });
      break;
    default:
      break;
  }
}
