// The prompt pages by layout: their field descriptors (read by the layout
// table) and their classes.
#pragma once

#include "rpg/rpgparser/prompt.h"
#include "rpg/rpgparser/promptids.h"

namespace rpgparser {

// Comment and whole lines.
extern const PromptField kCommentLineFields[1];
extern const PromptField kWholeLineFields[1];
// Control and file lines; the GUI build's file line has fewer fields.
extern const PromptField kControlSpecFields[2];
extern const PromptField kFileSpecFields[15];
extern const PromptField kGuiFileSpecFields[10];
extern const PromptField kFileKeywordsFields[2];
// Definition lines.
extern const PromptField kDefinitionSpecFields[10];
extern const PromptField kDefinitionKeywordsFields[2];
extern const PromptField kDefinitionLongNameFields[2];
// Input lines.
extern const PromptField kInputRecordFields[18];
extern const PromptField kGuiInputRecordFields[16];
extern const PromptField kInputRecordAndOrFields[15];
extern const PromptField kInputFieldFields[14];
extern const PromptField kGuiInputFieldFields[12];
extern const PromptField kInputExternalRecordFields[3];
extern const PromptField kInputExternalFieldFields[8];
extern const PromptField kGuiInputExternalFieldFields[6];
// Output lines.
extern const PromptField kOutputRecordFields[10];
extern const PromptField kGuiOutputRecordFields[9];
extern const PromptField kOutputRecordAndOrFields[4];
extern const PromptField kOutputFieldFields[8];
extern const PromptField kOutputFieldContinuationFields[2];
extern const PromptField kOutputRecordAddDelFields[6];
// Calculation lines.
extern const PromptField kCalcSpecFields[12];
extern const PromptField kCalcExtendedFields[6];
extern const PromptField kCalcExtendedContinuationFields[2];
extern const PromptField kFreeBeginFields[2];
extern const PromptField kFreeCalcFields[1];
extern const PromptField kFreeEndFields[2];
// Procedure lines.
extern const PromptField kProcedureSpecFields[4];
extern const PromptField kProcedureLongNameFields[2];

constexpr unsigned long kCommentLinePage = rpid::commentLine::kPage, kWholeLinePage = rpid::wholeLine::kPage;
constexpr unsigned long kControlSpecPage = rpid::controlSpec::kPage, kFileSpecPage = rpid::fileSpec::kPage,
                        kFileKeywordsPage = rpid::fileKeywords::kPage;
constexpr unsigned long kDefinitionSpecPage = rpid::definitionSpec::kPage,
                        kDefinitionKeywordsPage = rpid::definitionKeywords::kPage,
                        kDefinitionLongNamePage = rpid::definitionLongName::kPage;
constexpr unsigned long kProcedureSpecPage = rpid::procedureSpec::kPage,
                        kProcedureLongNamePage = rpid::procedureLongName::kPage;
constexpr unsigned long kInputRecordPage = rpid::inputRecord::kPage,
                        kInputRecordAndOrPage = rpid::inputRecordAndOr::kPage,
                        kInputFieldPage = rpid::inputField::kPage,
                        kInputExternalRecordPage = rpid::inputExternalRecord::kPage,
                        kInputExternalFieldPage = rpid::inputExternalField::kPage;
constexpr unsigned long kOutputRecordPage = rpid::outputRecord::kPage,
                        kOutputRecordAndOrPage = rpid::outputRecordAndOr::kPage,
                        kOutputFieldPage = rpid::outputField::kPage,
                        kOutputFieldContinuationPage = rpid::outputFieldContinuation::kPage,
                        kOutputRecordAddDelPage = rpid::outputRecordAddDel::kPage;
constexpr unsigned long kIndicatorLabel = rpid::kIndicatorLabel;
constexpr unsigned long kCalcSpecPage = rpid::calcSpec::kPage, kCalcExtendedPage = rpid::calcExtended::kPage;
constexpr unsigned long kCalcExtendedContinuationPage = rpid::calcExtendedContinuation::kPage,
                        kFreeBeginPage = rpid::freeBegin::kPage, kFreeCalcPage = rpid::freeCalc::kPage,
                        kFreeEndPage = rpid::freeEnd::kPage;

// A page of entry fields only, one per descriptor of its layout row: each
// shows its columns of the line; storing blanks columns 7-100 first, so no
// column outside the fields keeps text. With a continuation layout, Next is
// disabled unless the following line continues this one.
class FieldPage : public PromptPage {
public:
  ~FieldPage() override = default;
  void storeFields() override;
  // The entry field of a control id (null: none on this page).
  IEntryField* field(unsigned long controlId) const;
  IPushButton* nextButton() const { return next_; }
  IComboBox* opcodeBox() const { return opcodeBox_; }

protected:
  // How Next is tested: the following line's layout must be the row's
  // continuation; none (Next stays as the template has it); the following
  // line must not end the free-form block; or, for a row without a
  // continuation, the following line must be of the prompted line's own
  // layout (any other would be prompted as its own row's continuation).
  enum class NextTest { byLayout, none, beforeEndFree, sameLayout };
  // commentId: the comment field (columns 81-100), whose limit is 20 (0: none).
  FieldPage(unsigned long dialogId, IWindow* owner, PromptArea* area, unsigned long commentId,
            NextTest nextTest = NextTest::byLayout);
  // false: columns that no field covers keep what the user has there.
  bool blankUncovered_ = true;

private:
  void testNext(NextTest how);
  static constexpr std::size_t kOpcodeOffset = 25, kOpcodeLength = 10;  // columns 26-35
  std::vector<std::pair<IWindow*, const PromptField*>> fields_;
  IPushButton* next_ = nullptr;
  IComboBox* opcodeBox_ = nullptr;
};

class ControlSpecPage : public FieldPage {
public:
  ControlSpecPage(IWindow* owner, PromptArea* area);
};
class FileSpecPage : public FieldPage {
public:
  FileSpecPage(IWindow* owner, PromptArea* area);
};
class FileKeywordsPage : public FieldPage {
public:
  FileKeywordsPage(IWindow* owner, PromptArea* area);
};
class DefinitionSpecPage : public FieldPage {
public:
  DefinitionSpecPage(IWindow* owner, PromptArea* area);
};
class DefinitionKeywordsPage : public FieldPage {
public:
  DefinitionKeywordsPage(IWindow* owner, PromptArea* area);
};
class DefinitionLongNamePage : public FieldPage {
public:
  DefinitionLongNamePage(IWindow* owner, PromptArea* area);
};
class InputRecordPage : public FieldPage {
public:
  InputRecordPage(IWindow* owner, PromptArea* area);
};
class InputRecordAndOrPage : public FieldPage {
public:
  InputRecordAndOrPage(IWindow* owner, PromptArea* area);
};
class InputFieldPage : public FieldPage {
public:
  InputFieldPage(IWindow* owner, PromptArea* area);
};
class InputExternalRecordPage : public FieldPage {
public:
  InputExternalRecordPage(IWindow* owner, PromptArea* area);
};
class InputExternalFieldPage : public FieldPage {
public:
  InputExternalFieldPage(IWindow* owner, PromptArea* area);
};
// An output page: the indicator field (0: none) and the label 15993 are
// shown in the fixed-pitch font.
class OutputPage : public FieldPage {
protected:
  OutputPage(unsigned long dialogId, IWindow* owner, PromptArea* area, unsigned long commentId,
             unsigned long indicatorId);
};
class OutputRecordPage : public OutputPage {
public:
  OutputRecordPage(IWindow* owner, PromptArea* area);
};
class OutputRecordAndOrPage : public OutputPage {
public:
  OutputRecordAndOrPage(IWindow* owner, PromptArea* area);
};
class OutputFieldPage : public OutputPage {
public:
  OutputFieldPage(IWindow* owner, PromptArea* area);
};
class OutputFieldContinuationPage : public OutputPage {
public:
  OutputFieldContinuationPage(IWindow* owner, PromptArea* area);
};
class OutputRecordAddDelPage : public OutputPage {
public:
  OutputRecordAddDelPage(IWindow* owner, PromptArea* area);
};
// A fixed-form calculation: the operation code is chosen from a list, and
// Help shows the panel of the operation code (with the focus on a push
// button, the page's own panel).
class CalcPage : public FieldPage {
public:
  bool command(unsigned long id) override;

protected:
  CalcPage(unsigned long dialogId, IWindow* owner, PromptArea* area, NextTest nextTest, unsigned firstOpcode,
           unsigned lastOpcode, unsigned helpPanel);

private:
  unsigned helpPanel_;
};
class CalcSpecPage : public CalcPage {
public:
  CalcSpecPage(IWindow* owner, PromptArea* area);
};
class CalcExtendedPage : public CalcPage {
public:
  CalcExtendedPage(IWindow* owner, PromptArea* area);
};
class CalcExtendedContinuationPage : public FieldPage {
public:
  CalcExtendedContinuationPage(IWindow* owner, PromptArea* area);
};
class FreeBeginPage : public FieldPage {
public:
  FreeBeginPage(IWindow* owner, PromptArea* area);
};
// A free-form statement; Help shows the panel of its operation.
class FreeCalcPage : public FieldPage {
public:
  FreeCalcPage(IWindow* owner, PromptArea* area);
  bool command(unsigned long id) override;
};
class FreeEndPage : public FieldPage {
public:
  FreeEndPage(IWindow* owner, PromptArea* area);
};
class ProcedureSpecPage : public FieldPage {
public:
  ProcedureSpecPage(IWindow* owner, PromptArea* area);
};
class ProcedureLongNamePage : public FieldPage {
public:
  ProcedureLongNamePage(IWindow* owner, PromptArea* area);
};

// Columns 7-100 of a comment or blank line.
class CommentLinePage : public PromptPage {
public:
  CommentLinePage(IWindow* owner, PromptArea* area);
  ~CommentLinePage() override = default;
  void storeFields() override;
  IEntryField* field() const { return field_; }

private:
  IEntryField* field_ = nullptr;
};

// The whole line: directives, SQL and compile-time data.
class WholeLinePage : public PromptPage {
public:
  WholeLinePage(IWindow* owner, PromptArea* area);
  ~WholeLinePage() override = default;
  void storeFields() override;
  IEntryField* field() const { return field_; }

private:
  IEntryField* field_ = nullptr;
};

}  // namespace rpgparser
