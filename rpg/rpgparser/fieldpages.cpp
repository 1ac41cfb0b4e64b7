// Pages of fixed-column lines: one entry field per field of the layout. The
// control and file pages are built here; the other layouts' pages use the
// same base.
#include <cctype>
#include <cstring>

#include "rpg/rpgparser/pages.h"
#include "rpg/rpgparser/promptids.h"

namespace rpgparser {

// {control id, length, offset (column - 1), alignment (2: right), text kind}
const PromptField kControlSpecFields[2] = {{rpid::controlSpec::kKeywordsField, 74, 6, 1, 1},
                                           {rpid::controlSpec::kCommentsField, 20, 80, 1, 2}};
// Offsets are zero-based, so {10, 6} for the file name covers columns 7 to 16 and {5, 22} for the
// record length covers columns 23 to 27. FieldPage takes the rows in this order, gives the first
// row the first focus and keeps pointers to the rows, so a table has to outlive the pages built
// from it.
const PromptField kFileSpecFields[15] = {
    {rpid::fileSpec::kFileNameField, 10, 6, 1, 1},
    {rpid::fileSpec::kTypeField, 1, 16, 1, 1},
    {rpid::fileSpec::kDesignationField, 1, 17, 1, 1},
    {rpid::fileSpec::kEndFileField, 1, 18, 1, 1},
    {rpid::fileSpec::kAdditionField, 1, 19, 1, 1},
    {rpid::fileSpec::kSequenceField, 1, 20, 1, 1},
    {rpid::fileSpec::kFormatField, 1, 21, 1, 1},
    {rpid::fileSpec::kRecLengthField, 5, 22, 2, 1},
    {rpid::fileSpec::kLimitsField, 1, 27, 1, 1},
    {rpid::fileSpec::kKeyLengthField, 5, 28, 2, 1},  // the key length field carries the dialog's id
    {rpid::fileSpec::kAddrTypeField, 1, 33, 1, 1},
    {rpid::fileSpec::kOrganizationField, 1, 34, 1, 1},
    {rpid::fileSpec::kDeviceField, 7, 35, 1, 1},
    {rpid::fileSpec::kKeywordsField, 37, 43, 1, 1},
    {rpid::fileSpec::kCommentsField, 20, 80, 1, 2},
};
// Five rows of kFileSpecFields are left out, those at offsets 18, 20, 27, 28 and 34. FieldPage
// hides an entry field that has no row, and a store with blankUncovered_ set leaves its columns
// blank.
const PromptField kGuiFileSpecFields[10] = {
    {rpid::fileSpec::kFileNameField, 10, 6, 1, 1},    {rpid::fileSpec::kTypeField, 1, 16, 1, 1},
    {rpid::fileSpec::kDesignationField, 1, 17, 1, 1}, {rpid::fileSpec::kAdditionField, 1, 19, 1, 1},
    {rpid::fileSpec::kFormatField, 1, 21, 1, 1},      {rpid::fileSpec::kRecLengthField, 5, 22, 2, 1},
    {rpid::fileSpec::kAddrTypeField, 1, 33, 1, 1},    {rpid::fileSpec::kDeviceField, 7, 35, 1, 1},
    {rpid::fileSpec::kKeywordsField, 37, 43, 1, 1},   {rpid::fileKeywords::kCommentsField, 20, 80, 1, 2},
};
const PromptField kFileKeywordsFields[2] = {{rpid::fileKeywords::kKeywordsField, 37, 43, 1, 1},
                                            {rpid::fileKeywords::kCommentsField, 20, 80, 1, 2}};
// The rows join without a gap from offset 6 up to 42 (for example 25 + 7 = 32, where the length
// starts). Offset 42, column 43, has no row, so it is blanked when blankUncovered_ is set.
const PromptField kDefinitionSpecFields[10] = {
    {rpid::definitionSpec::kNameField, 15, 6, 1, 1},      {rpid::definitionSpec::kExtField, 1, 21, 1, 1},
    {rpid::definitionSpec::kDSTypeField, 1, 22, 1, 1},    {rpid::definitionSpec::kDefTypeField, 2, 23, 1, 1},
    {rpid::definitionSpec::kFromField, 7, 25, 2, 1},      {rpid::definitionSpec::kLengthField, 7, 32, 2, 1},
    {rpid::definitionSpec::kDataTypeField, 1, 39, 1, 1},  {rpid::definitionSpec::kDecimalsField, 2, 40, 2, 1},
    {rpid::definitionSpec::kKeywordsField, 37, 43, 1, 2}, {rpid::definitionKeywords::kCommentsField, 20, 80, 1, 2},
};
const PromptField kDefinitionKeywordsFields[2] = {{rpid::definitionKeywords::kKeywordsField, 37, 43, 1, 2},
                                                  {rpid::definitionKeywords::kCommentsField, 20, 80, 1, 2}};
// The name takes all 74 columns from 7 to 80 (6 + 74 = 80), ending just where the comments begin.
const PromptField kDefinitionLongNameFields[2] = {{rpid::definitionLongName::kNameField, 74, 6, 1, 1},
                                                  {rpid::definitionLongName::kCommentsField, 20, 80, 1, 2}};
// Columns 22 to 23 and 25 to 43 have no row. ProcedureSpecPage clears blankUncovered_ so that text
// there survives a store.
const PromptField kProcedureSpecFields[4] = {{rpid::procedureSpec::kNameField, 15, 6, 1, 1},
                                             {rpid::procedureSpec::kBeginEndField, 1, 23, 1, 1},
                                             {rpid::procedureSpec::kKeywordsField, 37, 43, 1, 1},
                                             {rpid::procedureSpec::kCommentsField, 20, 80, 1, 2}};
const PromptField kProcedureLongNameFields[2] = {{rpid::procedureLongName::kNameField, 74, 6, 1, 1},
                                                 {rpid::procedureLongName::kCommentsField, 20, 80, 1, 2}};
// Input lines; the GUI build's record, field and external field lines lack two fields each.
const PromptField kInputRecordFields[18] = {
    {rpid::inputRecord::kFileNameField, 10, 6, 1, 1}, {rpid::inputRecord::kSeqField, 2, 16, 1, 1},
    {rpid::inputRecord::kNumberField, 1, 18, 1, 1},   {rpid::inputRecord::kOptionField, 1, 19, 1, 1},
    {rpid::inputRecord::kRecIndField, 2, 20, 1, 1},   {rpid::inputRecord::kPos1Field, 5, 22, 2, 1},
    {rpid::inputRecord::kNot1Field, 1, 27, 1, 1},     {rpid::inputRecord::kPart1Field, 1, 28, 1, 1},
    {rpid::inputRecord::kChar1Field, 1, 29, 1, 1},    {rpid::inputRecord::kPos2Field, 5, 30, 2, 1},
    {rpid::inputRecord::kNot2Field, 1, 35, 1, 1},     {rpid::inputRecord::kPart2Field, 1, 36, 1, 1},
    {rpid::inputRecord::kChar2Field, 1, 37, 1, 1},    {rpid::inputRecord::kPos3Field, 5, 38, 2, 1},
    {rpid::inputRecord::kNot3Field, 1, 43, 1, 1},     {rpid::inputRecord::kPart3Field, 1, 44, 1, 1},
    {rpid::inputRecord::kChar3Field, 1, 45, 1, 1},    {rpid::inputRecord::kCommentsField, 20, 80, 1, 2},
};
// The rows at offsets 18 and 19 are left out. From the second part code on, the ids come from the
// and/or line while the offsets stay those of the record line. FieldPage finds each control by its
// id and throws when there is none, so ids and template have to agree.
const PromptField kGuiInputRecordFields[16] = {
    {rpid::inputRecord::kFileNameField, 10, 6, 1, 1},   {rpid::inputRecord::kSeqField, 2, 16, 1, 1},
    {rpid::inputRecord::kRecIndField, 2, 20, 1, 1},     {rpid::inputRecord::kPos1Field, 5, 22, 2, 1},
    {rpid::inputRecord::kNot1Field, 1, 27, 1, 1},       {rpid::inputRecord::kPart1Field, 1, 28, 1, 1},
    {rpid::inputRecord::kChar1Field, 1, 29, 1, 1},      {rpid::inputRecord::kPos2Field, 5, 30, 2, 1},
    {rpid::inputRecord::kNot2Field, 1, 35, 1, 1},       {rpid::inputRecordAndOr::kPart2Field, 1, 36, 1, 1},
    {rpid::inputRecordAndOr::kChar2Field, 1, 37, 1, 1}, {rpid::inputRecordAndOr::kPos3Field, 5, 38, 2, 1},
    {rpid::inputRecordAndOr::kNot3Field, 1, 43, 1, 1},  {rpid::inputRecordAndOr::kPart3Field, 1, 44, 1, 1},
    {rpid::inputRecordAndOr::kChar3Field, 1, 45, 1, 1}, {rpid::inputRecordAndOr::kCommentsField, 20, 80, 1, 2},
};
// The three identification codes are groups of four fields starting at offsets 22, 30 and 38,
// eight columns apart. Their compared characters therefore lie at 29, 37 and 45, the same
// positions that UpperCaseLine leaves in their own case.
const PromptField kInputRecordAndOrFields[15] = {
    {rpid::inputRecordAndOr::kAndOrField, 3, 15, 1, 1},     {rpid::inputRecordAndOr::kRecIndField, 2, 20, 1, 1},
    {rpid::inputRecordAndOr::kPos1Field, 5, 22, 2, 1},      {rpid::inputRecordAndOr::kNot1Field, 1, 27, 1, 1},
    {rpid::inputRecordAndOr::kPart1Field, 1, 28, 1, 1},     {rpid::inputRecordAndOr::kChar1Field, 1, 29, 1, 1},
    {rpid::inputRecordAndOr::kPos2Field, 5, 30, 2, 1},      {rpid::inputRecordAndOr::kNot2Field, 1, 35, 1, 1},
    {rpid::inputRecordAndOr::kPart2Field, 1, 36, 1, 1},     {rpid::inputRecordAndOr::kChar2Field, 1, 37, 1, 1},
    {rpid::inputRecordAndOr::kPos3Field, 5, 38, 2, 1},      {rpid::inputRecordAndOr::kNot3Field, 1, 43, 1, 1},
    {rpid::inputRecordAndOr::kPart3Field, 1, 44, 1, 1},     {rpid::inputRecordAndOr::kChar3Field, 1, 45, 1, 1},
    {rpid::inputRecordAndOr::kCommentsField, 20, 80, 1, 2},
};
// The rows run on without a gap from offset 30 to the end of the zero indicator at 74, so a
// changed length here also moves the offsets of the rows after it.
const PromptField kInputFieldFields[14] = {
    {rpid::inputField::kDataAttrField, 4, 30, 1, 1}, {rpid::inputField::kSepField, 1, 34, 1, 1},
    {rpid::inputField::kFormatField, 1, 35, 1, 1},   {rpid::inputField::kFromField, 5, 36, 2, 1},
    {rpid::inputField::kToField, 5, 41, 2, 1},       {rpid::inputField::kDecimalsField, 2, 46, 2, 1},
    {rpid::inputField::kFieldField, 14, 48, 1, 1},   {rpid::inputField::kLevelField, 2, 62, 1, 1},
    {rpid::inputField::kMatchField, 2, 64, 1, 1},    {rpid::inputField::kRecRelField, 2, 66, 1, 1},
    {rpid::inputField::kPlusField, 2, 68, 1, 1},     {rpid::inputField::kMinusField, 2, 70, 1, 1},
    {rpid::inputField::kZeroField, 2, 72, 1, 1},     {rpid::inputField::kCommentsField, 20, 80, 1, 2},
};
// The level and match rows are left out, so offsets 62 to 65 lie between the field name, which
// ends at 62, and the record relation at 66 with no row of their own.
const PromptField kGuiInputFieldFields[12] = {
    {rpid::inputField::kDataAttrField, 4, 30, 1, 1}, {rpid::inputField::kSepField, 1, 34, 1, 1},
    {rpid::inputField::kFormatField, 1, 35, 1, 1},   {rpid::inputField::kFromField, 5, 36, 2, 1},
    {rpid::inputField::kToField, 5, 41, 2, 1},       {rpid::inputField::kDecimalsField, 2, 46, 2, 1},
    {rpid::inputField::kFieldField, 14, 48, 1, 1},   {rpid::inputField::kRecRelField, 2, 66, 1, 1},
    {rpid::inputField::kPlusField, 2, 68, 1, 1},     {rpid::inputField::kMinusField, 2, 70, 1, 1},
    {rpid::inputField::kZeroField, 2, 72, 1, 1},     {rpid::inputExternalField::kCommentsField, 20, 80, 1, 2},
};
const PromptField kInputExternalRecordFields[3] = {
    {rpid::inputExternalRecord::kRecordField, 10, 6, 1, 1},
    {rpid::inputExternalRecord::kRecIndField, 2, 20, 1, 1},
    {rpid::inputExternalRecord::kCommentsField, 20, 80, 1, 2},
};
// Offsets 66 and 67, which hold the record relation on a program-described field line
// (kInputFieldFields), have no row here.
const PromptField kInputExternalFieldFields[8] = {
    {rpid::inputExternalField::kExtFieldField, 10, 20, 1, 1}, {rpid::inputExternalField::kFieldField, 14, 48, 1, 1},
    {rpid::inputExternalField::kLevelField, 2, 62, 1, 1},     {rpid::inputExternalField::kMatchField, 2, 64, 1, 1},
    {rpid::inputExternalField::kPlusField, 2, 68, 1, 1},      {rpid::inputExternalField::kMinusField, 2, 70, 1, 1},
    {rpid::inputExternalField::kZeroField, 2, 72, 1, 1},      {rpid::inputExternalField::kCommentsField, 20, 80, 1, 2},
};
const PromptField kGuiInputExternalFieldFields[6] = {
    {rpid::inputExternalField::kExtFieldField, 10, 20, 1, 1}, {rpid::inputExternalField::kFieldField, 14, 48, 1, 1},
    {rpid::inputExternalField::kPlusField, 2, 68, 1, 1},      {rpid::inputExternalField::kMinusField, 2, 70, 1, 1},
    {rpid::inputExternalField::kZeroField, 2, 72, 1, 1},      {rpid::inputExternalField::kCommentsField, 20, 80, 1, 2},
};
// Calculation lines (the free-form statement runs from column 8 to 100).
const PromptField kCalcSpecFields[12] = {
    {rpid::calcSpec::kLevelField, 2, 6, 1, 1},
    {rpid::calcSpec::kCondField, 3, 8, 1, 1},
    {rpid::calcSpec::kFactor1Field, 14, 11, 1, 2},
    {rpid::calcSpec::kOperationCombo, 10, 25, 3, 1},
    {rpid::calcSpec::kFactor2Field, 14, 35, 1, 2},
    {rpid::calcSpec::kResultField, 14, 49, 1, 1},
    {rpid::calcSpec::kLengthField, 5, 63, 2, 1},
    {rpid::calcSpec::kDecField, 2, 68, 2, 1},
    {rpid::calcSpec::kHighField, 2, 70, 1, 1},
    {rpid::calcSpec::kLowField, 2, 72, 1, 1},  // the low indicator carries the dialog's id
    {rpid::calcSpec::kEqualField, 2, 74, 1, 1},
    {rpid::calcExtended::kCommentsField, 20, 80, 1, 2},
};
// One operand field of 45 columns (35 + 45 = 80) takes the place of the separate fields from
// factor 2 to the equal indicator in kCalcSpecFields. The columns before it are divided as they
// are there.
const PromptField kCalcExtendedFields[6] = {{rpid::calcExtended::kLevelField, 2, 6, 1, 1},
                                            {rpid::calcExtended::kCondField, 3, 8, 1, 1},
                                            {rpid::calcExtended::kFactor1Field, 14, 11, 1, 2},
                                            {rpid::calcExtended::kOperationCombo, 10, 25, 1, 1},
                                            {rpid::calcExtended::kExtendedFactor2Field, 45, 35, 1, 2},
                                            {rpid::calcExtended::kCommentsField, 20, 80, 1, 2}};
// Only the operand columns 36 to 80 and the comments can be edited. Columns 7 to 35 have no row
// and become blank when the line is stored with blankUncovered_ set.
const PromptField kCalcExtendedContinuationFields[2] = {
    {rpid::calcExtendedContinuation::kExtendedFactor2ContinuedField, 45, 35, 1, 2},
    {rpid::calcExtendedContinuation::kCommentsField, 20, 80, 1, 2}};
const PromptField kFreeBeginFields[2] = {{rpid::freeBegin::kDirectiveField, 74, 6, 1, 1},
                                         {rpid::freeBegin::kCommentsField, 20, 80, 1, 2}};
// The statement runs through the comment columns as well (7 + 93 = 100), so there is no comments
// row. Column 7 is outside the field.
const PromptField kFreeCalcFields[1] = {{rpid::freeCalc::kStatementField, 93, 7, 1, 2}};
const PromptField kFreeEndFields[2] = {{rpid::freeEnd::kDirectiveField, 74, 6, 1, 1},
                                       {rpid::freeEnd::kCommentsField, 20, 80, 1, 2}};
// Output lines; the GUI build's record line has no fetch-overflow field.
const PromptField kOutputRecordFields[10] = {
    {rpid::outputRecord::kFileNameField, 10, 6, 1, 1},       {rpid::outputRecord::kTypeField, 1, 16, 1, 1},
    {rpid::outputRecord::kFetchField, 1, 17, 1, 1},          {rpid::outputRecord::kIndicatorsField, 9, 20, 1, 1},
    {rpid::outputRecord::kExceptionNameField, 10, 29, 1, 1}, {rpid::outputRecord::kSpaceBField, 3, 39, 2, 1},
    {rpid::outputRecord::kSpaceField, 3, 42, 2, 1},          {rpid::outputRecord::kSkipBField, 3, 45, 2, 1},
    {rpid::outputRecord::kSkipField, 3, 48, 2, 1},           {rpid::outputRecord::kCommentsField, 20, 80, 1, 2},
};
// The row at offset 17 is left out, and the offsets of the remaining rows are those of
// kOutputRecordFields.
const PromptField kGuiOutputRecordFields[9] = {
    {rpid::outputRecord::kFileNameField, 10, 6, 1, 1},       {rpid::outputRecord::kTypeField, 1, 16, 1, 1},
    {rpid::outputRecord::kIndicatorsField, 9, 20, 1, 1},     {rpid::outputRecord::kExceptionNameField, 10, 29, 1, 1},
    {rpid::outputRecord::kSpaceBField, 3, 39, 2, 1},         {rpid::outputRecord::kSpaceField, 3, 42, 2, 1},
    {rpid::outputRecord::kSkipBField, 3, 45, 2, 1},          {rpid::outputRecord::kSkipField, 3, 48, 2, 1},
    {rpid::outputRecordAndOr::kCommentsField, 20, 80, 1, 2},
};
const PromptField kOutputRecordAndOrFields[4] = {
    {rpid::outputRecordAndOr::kAndOrField, 3, 15, 1, 1},
    {rpid::outputRecordAndOr::kIndicatorsField, 9, 20, 1, 1},
    {rpid::outputRecordAndOr::kExceptionNameField, 10, 29, 1, 1},
    {rpid::outputRecordAndOr::kCommentsField, 20, 80, 1, 2},
};
// The constant or edit word fills columns 53 to 80 (52 + 28 = 80), the same columns its
// continuation line uses. Offset 45, between the blank-after column and the end position, has no
// row.
const PromptField kOutputFieldFields[8] = {
    {rpid::outputField::kIndicatorsField, 9, 20, 1, 1},
    {rpid::outputField::kFieldNameField, 14, 29, 1, 1},
    {rpid::outputField::kEditCodeField, 1, 43, 1, 1},
    {rpid::outputField::kBlankField, 1, 44, 1, 1},
    {rpid::outputField::kEndPosField, 5, 46, 2, 1},
    {rpid::outputField::kFormatField, 1, 51, 1, 1},
    {rpid::outputField::kConstantEditWordField, 28, 52, 1, 2},
    {rpid::outputFieldContinuation::kCommentsField, 20, 80, 1, 2},
};
const PromptField kOutputFieldContinuationFields[2] = {
    {rpid::outputFieldContinuation::kConstantEditWordContinuedField, 28, 52, 1, 2},
    {rpid::outputFieldContinuation::kCommentsField, 20, 80, 1, 2},
};
// The three columns from offset 17 hold one field here, where the plain record line has a single
// column at 17 and no row for 18 and 19.
const PromptField kOutputRecordAddDelFields[6] = {
    {rpid::outputRecordAddDel::kFileNameField, 10, 6, 1, 1},
    {rpid::outputRecordAddDel::kTypeField, 1, 16, 1, 1},
    {rpid::outputRecordAddDel::kAddDelField, 3, 17, 1, 1},
    {rpid::outputRecordAddDel::kIndicatorsField, 9, 20, 1, 1},
    {rpid::outputRecordAddDel::kExceptionNameField, 10, 29, 1, 1},
    {rpid::outputRecordAddDel::kCommentsField, 20, 80, 1, 2},
};

namespace {

// The page's push buttons, in the order Help asks them for the focus.
constexpr unsigned long kPageButtons[] = {kPromptOk, kPromptHelp, kPromptCancel, kPromptSelectLayout, kPromptNext};

// Help asked with the focus on one of the page's push buttons.
bool buttonHasFocus(const IFrameWindow& page) {
  // A button that the page does not have is passed over, so the same list serves pages with
  // different sets of buttons.
  for (unsigned long button : kPageButtons)
    if (IWindow* w = page.windowWithId(button); w && w->hasFocus()) return true;
  return false;
}

// Help comes to the page, which knows the operation: a click on a button
// leaves the focus in the field, so Help asks about that field's page.
void takeHelpToPage(IFrameWindow& page) {
  // The help style is turned off so that a click on Help arrives as an ordinary command, which is
  // where FreeCalcPage::command and CalcPage::command test for kPromptHelp.
  if (auto* help = dynamic_cast<IPushButton*>(page.windowWithId(kPromptHelp))) help->setHelpButton(false);
  // Once clicks no longer move the focus, buttonHasFocus is true only when the focus got to a
  // button in another way, such as by the Tab key. The two command methods rely on this to tell
  // help on the page from help on an operation.
  for (unsigned long button : kPageButtons)
    if (auto* b = dynamic_cast<IPushButton*>(page.windowWithId(button))) b->enableClickFocus(false);
}

}  // namespace

// Pairs each row of the area's layout with its control in the dialog template and loads the line's
// text into it, then hides unused entry fields, decides on Next, and sets focus and font. The
// pairs in fields_ are what field() and storeFields() work from later. Derived constructors run
// after all this, so they can rely on the loaded fields and override the font.
FieldPage::FieldPage(unsigned long dialogId, IWindow* owner, PromptArea* area, unsigned long commentId,
                     NextTest nextTest)
    : PromptPage(dialogId, owner, area) {
  const PromptLayout& row = *area->layout;
  // A layout with a null table or a count of zero gives a page without fields, and fields_ stays
  // empty.
  for (std::uint16_t i = 0; i < row.fieldCount && row.fields; ++i) {
    const PromptField& d = row.fields[i];
    IWindow* control = windowWithId(d.controlId);
    // The kind of control decides how it is loaded. A missing control is null, fails both casts
    // and so ends in the exception below, as does a control of any other kind.
    if (auto* entry = dynamic_cast<IEntryField*>(control)) {
      loadField(entry, d);
    } else if (auto* box = dynamic_cast<IComboBox*>(control)) {
      loadField(box, d);
      // Remembered for CalcPage, which fills the list and asks for help on the operation shown.
      // Among the tables here only the two calculation layouts with an operation code name a combo
      // box.
      opcodeBox_ = box;
    } else {
      ITHROW(IAccessError("the page's template lacks a field", d.controlId));
    }
    // The address is that of the table row, not of a copy, and the order of the table is kept for
    // the first focus and for storing.
    fields_.emplace_back(control, &d);
  }
  // Fields the page of this build does not use are not shown, nor their
  // labels (the template numbers a field's label 50 above the field, 60 above
  // for the field that carries the dialog's own id).
  for (unsigned long id = dialogId; id < dialogId + 50; ++id)
    if (auto* entry = dynamic_cast<IEntryField*>(windowWithId(id)); entry && !field(id)) {
      // Fifty ids from the dialog's own are looked at. For instance an entry field with id
      // dialogId + 7 and no row is hidden together with the text dialogId + 57, while the one with
      // id dialogId takes the text dialogId + 60 with it. Combo boxes are left alone.
      entry->hide();
      if (auto* label = dynamic_cast<IStaticText*>(windowWithId(id + (id == dialogId ? 60 : 50)))) label->hide();
    }
  // Twenty characters are the columns 81 to 100. When the layout has no entry field with this id,
  // field() gives null and no limit is set.
  if (IEntryField* comment = field(commentId)) comment->setLimit(20);
  // Next is looked up only when there is something to continue with: a continuation layout, or a
  // page whose next line may be of the same layout. NextTest::none overrides both.
  if ((row.continuation != 0 || nextTest == NextTest::sameLayout) && nextTest != NextTest::none) {
    next_ = dynamic_cast<IPushButton*>(windowWithId(kPromptNext));
    testNext(nextTest);
  }
  // An empty layout has no front element, hence the test.
  if (!fields_.empty()) firstFocus(fields_.front().first);
  setPromptFont(this);
}

// Returns null in two cases: the layout has no row with this id, or the row's control is not an
// entry field, as with the operation combo box. Callers have to allow for both.
IEntryField* FieldPage::field(unsigned long controlId) const {
  for (const auto& [control, d] : fields_)
    if (d->controlId == controlId) return dynamic_cast<IEntryField*>(control);
  return nullptr;
}

void FieldPage::storeFields() {
  // The operation code's columns stay as they were while the box still
  // shows their first word (its extender and spacing are kept).
  char saved[kOpcodeLength];
  // The copy has to be taken before the blanking below, which can wipe columns 7 to 100 and the
  // operation code with them.
  std::memcpy(saved, session().line + kOpcodeOffset, kOpcodeLength);
  std::string word(saved, kOpcodeLength);
  // Without a blank, find gives npos and the whole field is the word. A field that starts with a
  // blank gives an empty word, which matches an empty box, so such columns are written back
  // unchanged as well.
  word = word.substr(0, word.find(' '));
  // Only the word used for the comparison is upper-cased; the saved columns keep their case.
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Covers offsets 6 to 99 and leaves columns 1 to 6, with the specification letter, untouched. It
  // comes before the fields are stored, so what remains blank are the columns that no row covers.
  if (blankUncovered_) std::memset(session().line + 6, ' ', 94);
  for (const auto& [control, d] : fields_) {
    if (auto* entry = dynamic_cast<IEntryField*>(control)) {
      storeField(entry, *d);
    } else if (auto* box = dynamic_cast<IComboBox*>(control)) {
      // With "eval (h)  " on the line and EVAL in the box, the ten saved columns go back as they
      // were, "(h)" included. Any other text in the box, even the same word in lower case, goes
      // through storeField and replaces them.
      if (box->text().str() == word)
        std::memcpy(session().line + d->offset, saved, kOpcodeLength);
      else
        storeField(box, *d);
    }
  }
}

void FieldPage::testNext(NextTest how) {
  PromptLine* record = session().lineRecord;
  // next_ is null on pages that did not look for the button, and without a line record there is no
  // line to look below.
  if (!next_ || !record) return;
  // A new line about to be added may always be continued.
  if (record->insert && !record->multiLine) return;
  // For sameLayout the line below has to be of the layout of the prompted line itself; otherwise
  // it is the continuation named by the area's layout. A value of zero means there is nothing to
  // test for, and the button keeps its state.
  const std::uint16_t continuation =
      how == NextTest::sameLayout ? static_cast<std::uint16_t>(record->layout) : promptArea().layout->continuation;
  if (continuation == 0) return;
  tele* following = GOTONextLine(session().context, record->element);
  if (!following) {
    // An existing line at the end of the member has no line to go on to.
    next_->disable();
    return;
  }
  const std::string text = lineText(session().context, following);
  if (how == NextTest::beforeEndFree) {
    // Only the text is looked at: " /END-FREE" from column 6, in any case.
    std::string at = text.size() >= 15 ? text.substr(5, 10) : std::string();
    // The comparison string starts with a blank in column 6 and the slash in column 7. A line
    // below shorter than 15 characters gives an empty string and so leaves Next enabled, as does
    // any other text.
    for (char& c : at) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (at == " /END-FREE") next_->disable();
    return;
  }
  // Next stays enabled only if the line below really has the expected layout.
  if (ClassifyLineText(session().context, following, text.c_str()) != continuation) next_->disable();
}

// Control lines follow one another, so sameLayout makes Next depend on the line below being
// another one of the same layout. This works even if the layout names no continuation.
ControlSpecPage::ControlSpecPage(IWindow* owner, PromptArea* area)
    : FieldPage(kControlSpecPage, owner, area, rpid::controlSpec::kCommentsField, NextTest::sameLayout) {}
FileSpecPage::FileSpecPage(IWindow* owner, PromptArea* area)
    : FieldPage(kFileSpecPage, owner, area, rpid::fileSpec::kCommentsField) {}
FileKeywordsPage::FileKeywordsPage(IWindow* owner, PromptArea* area)
    : FieldPage(kFileKeywordsPage, owner, area, rpid::fileKeywords::kCommentsField) {}

DefinitionSpecPage::DefinitionSpecPage(IWindow* owner, PromptArea* area)
    : FieldPage(kDefinitionSpecPage, owner, area, rpid::definitionSpec::kCommentsField) {}
DefinitionKeywordsPage::DefinitionKeywordsPage(IWindow* owner, PromptArea* area)
    : FieldPage(kDefinitionKeywordsPage, owner, area, rpid::definitionKeywords::kCommentsField) {}
DefinitionLongNamePage::DefinitionLongNamePage(IWindow* owner, PromptArea* area)
    : FieldPage(kDefinitionLongNamePage, owner, area, rpid::definitionLongName::kCommentsField) {}

// The procedure line keeps the text of the columns between its fields (the
// user's own text there is not thrown away by a prompt).
ProcedureSpecPage::ProcedureSpecPage(IWindow* owner, PromptArea* area)
    : FieldPage(kProcedureSpecPage, owner, area, rpid::procedureSpec::kCommentsField) {
  // Read by storeFields, which runs later, so setting it after the base constructor is early
  // enough.
  blankUncovered_ = false;
}
ProcedureLongNamePage::ProcedureLongNamePage(IWindow* owner, PromptArea* area)
    : FieldPage(kProcedureLongNamePage, owner, area, rpid::procedureLongName::kCommentsField) {}

InputRecordPage::InputRecordPage(IWindow* owner, PromptArea* area)
    : FieldPage(kInputRecordPage, owner, area, rpid::inputRecord::kCommentsField) {}
InputRecordAndOrPage::InputRecordAndOrPage(IWindow* owner, PromptArea* area)
    : FieldPage(kInputRecordAndOrPage, owner, area, rpid::inputRecordAndOr::kCommentsField) {}
InputFieldPage::InputFieldPage(IWindow* owner, PromptArea* area)
    : FieldPage(kInputFieldPage, owner, area, rpid::inputField::kCommentsField) {}
InputExternalRecordPage::InputExternalRecordPage(IWindow* owner, PromptArea* area)
    : FieldPage(kInputExternalRecordPage, owner, area, rpid::inputExternalRecord::kCommentsField) {}
InputExternalFieldPage::InputExternalFieldPage(IWindow* owner, PromptArea* area)
    : FieldPage(kInputExternalFieldPage, owner, area, rpid::inputExternalField::kCommentsField) {}

// Common base of the output pages. An indicatorId of 0 stands for a page without indicator
// columns, as on the continuation of a constant, and leaves the page in the font set by FieldPage.
OutputPage::OutputPage(unsigned long dialogId, IWindow* owner, PromptArea* area, unsigned long commentId,
                       unsigned long indicatorId)
    : FieldPage(dialogId, owner, area, commentId) {
  if (indicatorId == 0) return;
  // The indicators line up in a fixed-pitch font, as does their label.
  setFixedPitchFont(field(indicatorId), font().pointSize());
  // Both calls come after FieldPage has set the font of the whole page, which would otherwise
  // replace the fixed-pitch one. The point size is taken from the page so that only the typeface
  // differs.
  setFixedPitchFont(windowWithId(kIndicatorLabel), font().pointSize());
}

OutputRecordPage::OutputRecordPage(IWindow* owner, PromptArea* area)
    : OutputPage(kOutputRecordPage, owner, area, rpid::outputRecord::kCommentsField,
                 rpid::outputRecord::kIndicatorsField) {}
OutputRecordAndOrPage::OutputRecordAndOrPage(IWindow* owner, PromptArea* area)
    : OutputPage(kOutputRecordAndOrPage, owner, area, rpid::outputRecordAndOr::kCommentsField,
                 rpid::outputRecordAndOr::kIndicatorsField) {}
OutputFieldPage::OutputFieldPage(IWindow* owner, PromptArea* area)
    : OutputPage(kOutputFieldPage, owner, area, rpid::outputField::kCommentsField,
                 rpid::outputField::kIndicatorsField) {}
OutputFieldContinuationPage::OutputFieldContinuationPage(IWindow* owner, PromptArea* area)
    : OutputPage(kOutputFieldContinuationPage, owner, area, rpid::outputFieldContinuation::kCommentsField, 0) {}
OutputRecordAddDelPage::OutputRecordAddDelPage(IWindow* owner, PromptArea* area)
    : OutputPage(kOutputRecordAddDelPage, owner, area, rpid::outputRecordAddDel::kCommentsField,
                 rpid::outputRecordAddDel::kIndicatorsField) {}

CalcExtendedContinuationPage::CalcExtendedContinuationPage(IWindow* owner, PromptArea* area)
    : FieldPage(kCalcExtendedContinuationPage, owner, area, rpid::calcExtendedContinuation::kCommentsField) {}
// NextTest::none keeps the base constructor from looking up or testing Next, whatever continuation
// the layout names.
FreeBeginPage::FreeBeginPage(IWindow* owner, PromptArea* area)
    : FieldPage(kFreeBeginPage, owner, area, rpid::freeBegin::kCommentsField, NextTest::none) {}
FreeEndPage::FreeEndPage(IWindow* owner, PromptArea* area)
    : FieldPage(kFreeEndPage, owner, area, rpid::freeEnd::kCommentsField) {}

// The comment id is 0 because the statement field runs to column 100 and must not be limited to 20
// characters. The next line may be any line except /END-FREE.
FreeCalcPage::FreeCalcPage(IWindow* owner, PromptArea* area)
    : FieldPage(kFreeCalcPage, owner, area, 0, NextTest::beforeEndFree) {
  takeHelpToPage(*this);
}

bool FreeCalcPage::command(unsigned long id) {
  if (id != kPromptHelp) return PromptPage::command(id);
  // With the focus on a button the question is about the page, so a panel is shown: the variant's
  // own if it has one, else 11003. Commands other than Help go to PromptPage.
  if (buttonHasFocus(*this)) {
    showHelpPanel(promptContext, variant.calcPageHelpPanel ? variant.calcPageHelpPanel : 11003);
    return true;
  }
  // The operation of the line in the member, not of the field.
  const std::string text = lineText(promptContext, session().lineRecord ? session().lineRecord->element : nullptr);
  // A line that does not begin with an operation code, such as the second line of a statement,
  // gives row -1 and an empty name, which becomes seven blanks below.
  std::string word = FreeOpcodeName(FreeOpcodeAt(text.c_str()));
  // Short names are padded to seven characters, "IF" to "IF     "; longer ones such as "ON-ERROR"
  // are passed on whole.
  if (word.size() < 7) word.resize(7, ' ');
  showKeywordHelp(promptContext, word.c_str(), FreeCalc);
  return true;
}

// Adds to FieldPage the list of operation codes, loaded from the string resources firstOpcode to
// lastOpcode inclusive, and help on the operation shown. The list follows the order of the string
// ids.
CalcPage::CalcPage(unsigned long dialogId, IWindow* owner, PromptArea* area, NextTest nextTest, unsigned firstOpcode,
                   unsigned lastOpcode, unsigned helpPanel)
    : FieldPage(dialogId, owner, area, rpid::calcSpec::kCommentsField, nextTest), helpPanel_(helpPanel) {
  takeHelpToPage(*this);
  if (!opcodeBox() || !promptResources()) return;
  // Read before the list is filled and set again afterwards, so that the box ends up with the
  // line's own operation code whatever adding entries does to its text. storeFields compares this
  // text with the line.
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
  // The fallback panel is the one given by the derived page, 11002 for the fixed form and 11003
  // for the extended form.
  if (buttonHasFocus(*this)) {
    showHelpPanel(promptContext, variant.calcPageHelpPanel ? variant.calcPageHelpPanel : helpPanel_);
    return true;
  }
  // Help follows what the box shows now, even if it is not yet stored, unlike FreeCalcPage, which
  // reads the line. The character pointer comes from a temporary string that lasts until the call
  // returns, so it must not be kept.
  showKeywordHelp(promptContext, opcodeBox() ? opcodeBox()->text().str().c_str() : "", CalcSpec);
  return true;
}

// The first pair of opcodeStrings bounds the list for this page and the second pair that for the
// extended form. Only the extended form tests for a continuation line.
CalcSpecPage::CalcSpecPage(IWindow* owner, PromptArea* area)
    : CalcPage(kCalcSpecPage, owner, area, NextTest::none, variant.opcodeStrings[0], variant.opcodeStrings[1], 11002) {}
CalcExtendedPage::CalcExtendedPage(IWindow* owner, PromptArea* area)
    : CalcPage(kCalcExtendedPage, owner, area, NextTest::byLayout, variant.opcodeStrings[2], variant.opcodeStrings[3],
               11003) {}

}  // namespace rpgparser
