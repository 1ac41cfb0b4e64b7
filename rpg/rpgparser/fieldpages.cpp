// Pages of fixed-column lines: one entry field per field of the layout. The
// control and file pages are built here; the other layouts' pages use the
// same base.
#include <cctype>
#include <cstring>

#include "rpg/rpgparser/pages.h"

namespace rpgparser {

// {control id, length, offset (column - 1), alignment (2: right), text kind}
const PromptField kControlSpecFields[2] = {{15201, 74, 6, 1, 1}, {15202, 20, 80, 1, 2}};
const PromptField kFileSpecFields[15] = {
    {15301, 10, 6, 1, 1},  {15302, 1, 16, 1, 1}, {15303, 1, 17, 1, 1}, {15304, 1, 18, 1, 1},
    {15305, 1, 19, 1, 1},  {15306, 1, 20, 1, 1}, {15307, 1, 21, 1, 1}, {15308, 5, 22, 2, 1},
    {15309, 1, 27, 1, 1},  {15300, 5, 28, 2, 1},  // the key length field carries the dialog's id
    {15311, 1, 33, 1, 1},  {15312, 1, 34, 1, 1}, {15313, 7, 35, 1, 1}, {15314, 37, 43, 1, 1},
    {15315, 20, 80, 1, 2},
};
const PromptField kGuiFileSpecFields[10] = {
    {15301, 10, 6, 1, 1}, {15302, 1, 16, 1, 1}, {15303, 1, 17, 1, 1}, {15305, 1, 19, 1, 1},
    {15307, 1, 21, 1, 1}, {15308, 5, 22, 2, 1}, {15311, 1, 33, 1, 1}, {15313, 7, 35, 1, 1},
    {15314, 37, 43, 1, 1}, {15315, 20, 80, 1, 2},
};
const PromptField kFileKeywordsFields[2] = {{15321, 37, 43, 1, 1}, {15315, 20, 80, 1, 2}};
const PromptField kDefinitionSpecFields[10] = {
    {15401, 15, 6, 1, 1}, {15402, 1, 21, 1, 1}, {15403, 1, 22, 1, 1}, {15404, 2, 23, 1, 1},
    {15405, 7, 25, 2, 1}, {15406, 7, 32, 2, 1}, {15407, 1, 39, 1, 1}, {15408, 2, 40, 2, 1},
    {15409, 37, 43, 1, 2}, {15410, 20, 80, 1, 2},
};
const PromptField kDefinitionKeywordsFields[2] = {{15421, 37, 43, 1, 2}, {15410, 20, 80, 1, 2}};
const PromptField kDefinitionLongNameFields[2] = {{15431, 74, 6, 1, 1}, {15410, 20, 80, 1, 2}};
const PromptField kProcedureSpecFields[4] = {
    {15851, 15, 6, 1, 1}, {15852, 1, 23, 1, 1}, {15853, 37, 43, 1, 1}, {15854, 20, 80, 1, 2}};
const PromptField kProcedureLongNameFields[2] = {{15876, 74, 6, 1, 1}, {15854, 20, 80, 1, 2}};
// Input lines; the GUI build's record, field and external field lines lack two fields each.
const PromptField kInputRecordFields[18] = {
    {15501, 10, 6, 1, 1},
    {15502, 2, 16, 1, 1},
    {15503, 1, 18, 1, 1},
    {15504, 1, 19, 1, 1},
    {15505, 2, 20, 1, 1},
    {15506, 5, 22, 2, 1},
    {15507, 1, 27, 1, 1},
    {15508, 1, 28, 1, 1},
    {15509, 1, 29, 1, 1},
    {15510, 5, 30, 2, 1},
    {15511, 1, 35, 1, 1},
    {15512, 1, 36, 1, 1},
    {15513, 1, 37, 1, 1},
    {15514, 5, 38, 2, 1},
    {15515, 1, 43, 1, 1},
    {15516, 1, 44, 1, 1},
    {15517, 1, 45, 1, 1},
    {15518, 20, 80, 1, 2},
};
const PromptField kGuiInputRecordFields[16] = {
    {15501, 10, 6, 1, 1},
    {15502, 2, 16, 1, 1},
    {15505, 2, 20, 1, 1},
    {15506, 5, 22, 2, 1},
    {15507, 1, 27, 1, 1},
    {15508, 1, 28, 1, 1},
    {15509, 1, 29, 1, 1},
    {15510, 5, 30, 2, 1},
    {15511, 1, 35, 1, 1},
    {15512, 1, 36, 1, 1},
    {15513, 1, 37, 1, 1},
    {15514, 5, 38, 2, 1},
    {15515, 1, 43, 1, 1},
    {15516, 1, 44, 1, 1},
    {15517, 1, 45, 1, 1},
    {15518, 20, 80, 1, 2},
};
const PromptField kInputRecordAndOrFields[15] = {
    {15521, 3, 15, 1, 1},
    {15505, 2, 20, 1, 1},
    {15506, 5, 22, 2, 1},
    {15507, 1, 27, 1, 1},
    {15508, 1, 28, 1, 1},
    {15509, 1, 29, 1, 1},
    {15510, 5, 30, 2, 1},
    {15511, 1, 35, 1, 1},
    {15512, 1, 36, 1, 1},
    {15513, 1, 37, 1, 1},
    {15514, 5, 38, 2, 1},
    {15515, 1, 43, 1, 1},
    {15516, 1, 44, 1, 1},
    {15517, 1, 45, 1, 1},
    {15518, 20, 80, 1, 2},
};
const PromptField kInputFieldFields[14] = {
    {15531, 4, 30, 1, 1},
    {15532, 1, 34, 1, 1},
    {15533, 1, 35, 1, 1},
    {15534, 5, 36, 2, 1},
    {15535, 5, 41, 2, 1},
    {15536, 2, 46, 2, 1},
    {15537, 14, 48, 1, 1},
    {15538, 2, 62, 1, 1},
    {15539, 2, 64, 1, 1},
    {15540, 2, 66, 1, 1},
    {15541, 2, 68, 1, 1},
    {15542, 2, 70, 1, 1},
    {15543, 2, 72, 1, 1},
    {15544, 20, 80, 1, 2},
};
const PromptField kGuiInputFieldFields[12] = {
    {15531, 4, 30, 1, 1},
    {15532, 1, 34, 1, 1},
    {15533, 1, 35, 1, 1},
    {15534, 5, 36, 2, 1},
    {15535, 5, 41, 2, 1},
    {15536, 2, 46, 2, 1},
    {15537, 14, 48, 1, 1},
    {15540, 2, 66, 1, 1},
    {15541, 2, 68, 1, 1},
    {15542, 2, 70, 1, 1},
    {15543, 2, 72, 1, 1},
    {15544, 20, 80, 1, 2},
};
const PromptField kInputExternalRecordFields[3] = {
    {15551, 10, 6, 1, 1},
    {15552, 2, 20, 1, 1},
    {15518, 20, 80, 1, 2},
};
const PromptField kInputExternalFieldFields[8] = {
    {15561, 10, 20, 1, 1},
    {15562, 14, 48, 1, 1},
    {15563, 2, 62, 1, 1},
    {15564, 2, 64, 1, 1},
    {15565, 2, 68, 1, 1},
    {15566, 2, 70, 1, 1},
    {15567, 2, 72, 1, 1},
    {15544, 20, 80, 1, 2},
};
const PromptField kGuiInputExternalFieldFields[6] = {
    {15561, 10, 20, 1, 1},
    {15562, 14, 48, 1, 1},
    {15565, 2, 68, 1, 1},
    {15566, 2, 70, 1, 1},
    {15567, 2, 72, 1, 1},
    {15544, 20, 80, 1, 2},
};
// Calculation lines (the free-form statement runs from column 8 to 100).
const PromptField kCalcSpecFields[12] = {
    {15601, 2, 6, 1, 1},   {15602, 3, 8, 1, 1},   {15603, 14, 11, 1, 2}, {15604, 10, 25, 3, 1},
    {15605, 14, 35, 1, 2}, {15606, 14, 49, 1, 1}, {15607, 5, 63, 2, 1},  {15608, 2, 68, 2, 1},
    {15609, 2, 70, 1, 1},  {15600, 2, 72, 1, 1},  // the low indicator carries the dialog's id
    {15611, 2, 74, 1, 1},  {15612, 20, 80, 1, 2},
};
const PromptField kCalcExtendedFields[6] = {{15601, 2, 6, 1, 1},   {15602, 3, 8, 1, 1}, {15603, 14, 11, 1, 2},
                                            {15604, 10, 25, 1, 1}, {15621, 45, 35, 1, 2}, {15612, 20, 80, 1, 2}};
const PromptField kCalcExtendedContinuationFields[2] = {{15631, 45, 35, 1, 2}, {15612, 20, 80, 1, 2}};
const PromptField kFreeBeginFields[2] = {{15641, 74, 6, 1, 1}, {15642, 20, 80, 1, 2}};
const PromptField kFreeCalcFields[1] = {{15651, 93, 7, 1, 2}};
const PromptField kFreeEndFields[2] = {{15661, 74, 6, 1, 1}, {15662, 20, 80, 1, 2}};
// Output lines; the GUI build's record line has no fetch-overflow field.
const PromptField kOutputRecordFields[10] = {
    {15701, 10, 6, 1, 1},
    {15702, 1, 16, 1, 1},
    {15703, 1, 17, 1, 1},
    {15704, 9, 20, 1, 1},
    {15707, 10, 29, 1, 1},
    {15708, 3, 39, 2, 1},
    {15709, 3, 42, 2, 1},
    {15710, 3, 45, 2, 1},
    {15711, 3, 48, 2, 1},
    {15712, 20, 80, 1, 2},
};
const PromptField kGuiOutputRecordFields[9] = {
    {15701, 10, 6, 1, 1},
    {15702, 1, 16, 1, 1},
    {15704, 9, 20, 1, 1},
    {15707, 10, 29, 1, 1},
    {15708, 3, 39, 2, 1},
    {15709, 3, 42, 2, 1},
    {15710, 3, 45, 2, 1},
    {15711, 3, 48, 2, 1},
    {15712, 20, 80, 1, 2},
};
const PromptField kOutputRecordAndOrFields[4] = {
    {15721, 3, 15, 1, 1},
    {15704, 9, 20, 1, 1},
    {15707, 10, 29, 1, 1},
    {15712, 20, 80, 1, 2},
};
const PromptField kOutputFieldFields[8] = {
    {15731, 9, 20, 1, 1},
    {15734, 14, 29, 1, 1},
    {15735, 1, 43, 1, 1},
    {15736, 1, 44, 1, 1},
    {15737, 5, 46, 2, 1},
    {15738, 1, 51, 1, 1},
    {15739, 28, 52, 1, 2},
    {15740, 20, 80, 1, 2},
};
const PromptField kOutputFieldContinuationFields[2] = {
    {15751, 28, 52, 1, 2},
    {15740, 20, 80, 1, 2},
};
const PromptField kOutputRecordAddDelFields[6] = {
    {15761, 10, 6, 1, 1},
    {15762, 1, 16, 1, 1},
    {15763, 3, 17, 1, 1},
    {15764, 9, 20, 1, 1},
    {15767, 10, 29, 1, 1},
    {15768, 20, 80, 1, 2},
};

namespace {

// Help asked with the focus on one of the page's push buttons.
bool buttonHasFocus(const IFrameWindow& page) {
  for (unsigned long button : {kPromptOk, kPromptHelp, kPromptCancel, kPromptSelectLayout, kPromptNext})
    if (IWindow* w = page.windowWithId(button); w && w->hasFocus()) return true;
  return false;
}

}  // namespace

FieldPage::FieldPage(unsigned long dialogId, IWindow* owner, PromptArea* area, unsigned long commentId,
                     NextTest nextTest)
    : PromptPage(dialogId, owner, area) {
  const PromptLayout& row = *area->layout;
  for (std::uint16_t i = 0; i < row.fieldCount && row.fields; ++i) {
    const PromptField& d = row.fields[i];
    IWindow* control = windowWithId(d.controlId);
    if (auto* entry = dynamic_cast<IEntryField*>(control)) {
      loadField(entry, d);
    } else if (auto* box = dynamic_cast<IComboBox*>(control)) {
      loadField(box, d);
      opcodeBox_ = box;
    } else {
      ITHROW(IAccessError("the page's template lacks a field", d.controlId));
    }
    fields_.emplace_back(control, &d);
  }
  // Fields the page of this build does not use are not shown, nor their
  // labels (the template numbers a field's label 50 above the field, 60 above
  // for the field that carries the dialog's own id).
  for (unsigned long id = dialogId; id < dialogId + 50; ++id)
    if (auto* entry = dynamic_cast<IEntryField*>(windowWithId(id)); entry && !field(id)) {
      entry->hide();
      if (auto* label = dynamic_cast<IStaticText*>(windowWithId(id + (id == dialogId ? 60 : 50)))) label->hide();
    }
  if (IEntryField* comment = field(commentId)) comment->setLimit(20);
  if (row.continuation != 0 && nextTest != NextTest::none) {
    next_ = dynamic_cast<IPushButton*>(windowWithId(kPromptNext));
    testNext(nextTest);
  }
  if (!fields_.empty()) gotFocus(fields_.front().first);
  setPromptFont(this);
}

IEntryField* FieldPage::field(unsigned long controlId) const {
  for (const auto& [control, d] : fields_)
    if (d->controlId == controlId) return dynamic_cast<IEntryField*>(control);
  return nullptr;
}

void FieldPage::storeFields() {
  // The operation code's columns stay as they were while the box still
  // shows their first word (its extender and spacing are kept).
  char saved[kOpcodeLength];
  std::memcpy(saved, session().line + kOpcodeOffset, kOpcodeLength);
  std::string word(saved, kOpcodeLength);
  word = word.substr(0, word.find(' '));
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (blankUncovered_) std::memset(session().line + 6, ' ', 94);
  for (const auto& [control, d] : fields_) {
    if (auto* entry = dynamic_cast<IEntryField*>(control)) {
      storeField(entry, *d);
    } else if (auto* box = dynamic_cast<IComboBox*>(control)) {
      if (box->text().str() == word)
        std::memcpy(session().line + d->offset, saved, kOpcodeLength);
      else
        storeField(box, *d);
    }
  }
}

void FieldPage::testNext(NextTest how) {
  PromptLine* record = session().lineRecord;
  if (!next_ || !record) return;
  // A new line about to be added may always be continued.
  if (record->insert && !record->multiLine) return;
  const std::uint16_t continuation = promptArea().layout->continuation;
  if (continuation == 0) return;
  tele* following = GOTONextLine(session().context, record->element);
  if (!following) {
    next_->disable();
    return;
  }
  const std::string text = lineText(session().context, following);
  if (how == NextTest::beforeEndFree) {
    // Only the text is looked at: " /END-FREE" from column 6, in any case.
    std::string at = text.size() >= 15 ? text.substr(5, 10) : std::string();
    for (char& c : at) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (at == " /END-FREE") next_->disable();
    return;
  }
  if (ClassifyLineText(session().context, following, text.c_str()) != continuation) next_->disable();
}

ControlSpecPage::ControlSpecPage(IWindow* owner, PromptArea* area) : FieldPage(kControlSpecPage, owner, area, 15202) {}
FileSpecPage::FileSpecPage(IWindow* owner, PromptArea* area) : FieldPage(kFileSpecPage, owner, area, 15315) {}
FileKeywordsPage::FileKeywordsPage(IWindow* owner, PromptArea* area)
    : FieldPage(kFileKeywordsPage, owner, area, 15315) {}

DefinitionSpecPage::DefinitionSpecPage(IWindow* owner, PromptArea* area)
    : FieldPage(kDefinitionSpecPage, owner, area, 15410) {}
DefinitionKeywordsPage::DefinitionKeywordsPage(IWindow* owner, PromptArea* area)
    : FieldPage(kDefinitionKeywordsPage, owner, area, 15410) {}
DefinitionLongNamePage::DefinitionLongNamePage(IWindow* owner, PromptArea* area)
    : FieldPage(kDefinitionLongNamePage, owner, area, 15410) {}

// The procedure line keeps the text of the columns between its fields (the
// user's own text there is not thrown away by a prompt).
ProcedureSpecPage::ProcedureSpecPage(IWindow* owner, PromptArea* area)
    : FieldPage(kProcedureSpecPage, owner, area, 15854) {
  blankUncovered_ = false;
}
ProcedureLongNamePage::ProcedureLongNamePage(IWindow* owner, PromptArea* area)
    : FieldPage(kProcedureLongNamePage, owner, area, 15854) {}

InputRecordPage::InputRecordPage(IWindow* owner, PromptArea* area) : FieldPage(kInputRecordPage, owner, area, 15518) {}
InputRecordAndOrPage::InputRecordAndOrPage(IWindow* owner, PromptArea* area)
    : FieldPage(kInputRecordAndOrPage, owner, area, 15518) {}
InputFieldPage::InputFieldPage(IWindow* owner, PromptArea* area) : FieldPage(kInputFieldPage, owner, area, 15544) {}
InputExternalRecordPage::InputExternalRecordPage(IWindow* owner, PromptArea* area)
    : FieldPage(kInputExternalRecordPage, owner, area, 15518) {}
InputExternalFieldPage::InputExternalFieldPage(IWindow* owner, PromptArea* area)
    : FieldPage(kInputExternalFieldPage, owner, area, 15544) {}

OutputPage::OutputPage(unsigned long dialogId, IWindow* owner, PromptArea* area, unsigned long commentId,
                       unsigned long indicatorId)
    : FieldPage(dialogId, owner, area, commentId) {
  if (indicatorId == 0) return;
  // The indicators line up in a fixed-pitch font, as does their label.
  setFixedPitchFont(field(indicatorId), font().pointSize());
  setFixedPitchFont(windowWithId(kIndicatorLabel), font().pointSize());
}

OutputRecordPage::OutputRecordPage(IWindow* owner, PromptArea* area)
    : OutputPage(kOutputRecordPage, owner, area, 15712, 15704) {}
OutputRecordAndOrPage::OutputRecordAndOrPage(IWindow* owner, PromptArea* area)
    : OutputPage(kOutputRecordAndOrPage, owner, area, 15712, 15704) {}
OutputFieldPage::OutputFieldPage(IWindow* owner, PromptArea* area)
    : OutputPage(kOutputFieldPage, owner, area, 15740, 15731) {}
OutputFieldContinuationPage::OutputFieldContinuationPage(IWindow* owner, PromptArea* area)
    : OutputPage(kOutputFieldContinuationPage, owner, area, 15740, 0) {}
OutputRecordAddDelPage::OutputRecordAddDelPage(IWindow* owner, PromptArea* area)
    : OutputPage(kOutputRecordAddDelPage, owner, area, 15768, 15764) {}

CalcExtendedContinuationPage::CalcExtendedContinuationPage(IWindow* owner, PromptArea* area)
    : FieldPage(kCalcExtendedContinuationPage, owner, area, 15612) {}
FreeBeginPage::FreeBeginPage(IWindow* owner, PromptArea* area)
    : FieldPage(kFreeBeginPage, owner, area, 15642, NextTest::none) {}
FreeEndPage::FreeEndPage(IWindow* owner, PromptArea* area) : FieldPage(kFreeEndPage, owner, area, 15662) {}

FreeCalcPage::FreeCalcPage(IWindow* owner, PromptArea* area)
    : FieldPage(kFreeCalcPage, owner, area, 0, NextTest::beforeEndFree) {
  // Help comes to the page, which knows the statement's operation.
  if (auto* help = dynamic_cast<IPushButton*>(windowWithId(kPromptHelp))) help->setHelpButton(false);
}

bool FreeCalcPage::command(unsigned long id) {
  if (id != kPromptHelp) return PromptPage::command(id);
  if (buttonHasFocus(*this)) {
    showHelpPanel(promptContext, variant.calcPageHelpPanel ? variant.calcPageHelpPanel : 11003);
    return true;
  }
  // The operation of the line in the member, not of the field.
  const std::string text = lineText(promptContext, session().lineRecord ? session().lineRecord->element : nullptr);
  std::string word = FreeOpcodeName(FreeOpcodeAt(text.c_str()));
  if (word.size() < 7) word.resize(7, ' ');
  showKeywordHelp(promptContext, word.c_str(), FreeCalc);
  return true;
}

CalcPage::CalcPage(unsigned long dialogId, IWindow* owner, PromptArea* area, NextTest nextTest, unsigned firstOpcode,
                   unsigned lastOpcode, unsigned helpPanel)
    : FieldPage(dialogId, owner, area, 15612, nextTest), helpPanel_(helpPanel) {
  // Help comes to the page, which knows the operation code.
  if (auto* help = dynamic_cast<IPushButton*>(windowWithId(kPromptHelp))) help->setHelpButton(false);
  if (!opcodeBox() || !promptResources()) return;
  const IString shown = opcodeBox()->text();
  for (unsigned id = firstOpcode; id <= lastOpcode; ++id) {
    try {
      opcodeBox()->addAsLast(promptResources()->loadString(id));
    } catch (const IException&) {
      // A list without that text still serves.
    }
  }
  opcodeBox()->setText(shown);
}

bool CalcPage::command(unsigned long id) {
  if (id != kPromptHelp) return PromptPage::command(id);
  if (buttonHasFocus(*this)) {
    showHelpPanel(promptContext, variant.calcPageHelpPanel ? variant.calcPageHelpPanel : helpPanel_);
    return true;
  }
  showKeywordHelp(promptContext, opcodeBox() ? opcodeBox()->text().str().c_str() : "", CalcSpec);
  return true;
}

CalcSpecPage::CalcSpecPage(IWindow* owner, PromptArea* area)
    : CalcPage(kCalcSpecPage, owner, area, NextTest::none, variant.opcodeStrings[0], variant.opcodeStrings[1], 11002) {}
CalcExtendedPage::CalcExtendedPage(IWindow* owner, PromptArea* area)
    : CalcPage(kCalcExtendedPage, owner, area, NextTest::byLayout, variant.opcodeStrings[2], variant.opcodeStrings[3],
               11003) {}

}  // namespace rpgparser
