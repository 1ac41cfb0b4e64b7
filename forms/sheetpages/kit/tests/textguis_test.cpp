// The small text GUIs: the kind each one fixes and the text it writes when
// nothing (or something refused) is typed, file names that take an "&"
// field reference, and a text that is always written as given; one of them
// over the reference keyword of a realistic physical file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/textguis.h"
#include "platform/classlib/gui/iframe.h"

namespace {

// A name check that takes letters and digits only.
struct LettersAndDigits : kwValidation {
  static constexpr unsigned long kRefused = 24568;
  int validateKeyPress(char c, long) override { return std::isalnum(static_cast<unsigned char>(c)) ? 0 : kRefused; }
  unsigned long validate(const IString& text) override {
    for (const char* p = text.c_str(); *p; ++p)
      if (!std::isalnum(static_cast<unsigned char>(*p))) return kRefused;
    return 0;
  }
};

struct FixedKindGuiTest : ::testing::Test {
  IFrameWindow frame{IString("kit"), 0x15f0};
  IMultiCellCanvas canvas{0x15f1, &frame, &frame};
  // A component whose own kind (14) the fixing GUIs overrule.
  kwStringComponent component{nullptr, static_cast<par_type>(14)};
};

TEST_F(FixedKindGuiTest, EachGuiFixesItsKindAndWritesItsDefaultForAnEmptyOrRefusedText) {
  struct Row {
    std::function<kwTextParameterGui*(kwTextControl*)> make;
    int kind;
    const char* typed;
    const char* written;
  } rows[] = {
      {[&](kwTextControl* e) { return new kwFieldNameParameterGui(&component, e, nullptr, new LettersAndDigits,
                                                                  new kwAmpersandConverter); },
       68, "", "&@"},
      {[&](kwTextControl* e) { return new kwRecordNameParameterGui(&component, e, nullptr, new LettersAndDigits,
                                                                   new kwUpperCaseConverter); },
       34, "det-ail", "@"},
      {[&](kwTextControl* e) { return new kwRecordNameParameterGui(&component, e, nullptr, new LettersAndDigits,
                                                                   new kwUpperCaseConverter); },
       34, "detail", "DETAIL"},
      {[&](kwTextControl* e) { return new kwMessageIdParameterGui(&component, e, nullptr, nullptr,
                                                                  new kwUpperCaseConverter); },
       19, "", "M"},
      {[&](kwTextControl* e) { return new kwKind6TextParameterGui(&component, e, nullptr, nullptr,
                                                                  new kwQuoteConverter(1)); },
       6, "Orders", "'Orders'"},
  };
  for (const Row& r : rows) {
    auto* edit = new kwTextControl(&canvas, 1, 1);
    std::unique_ptr<kwTextParameterGui> gui(r.make(edit));
    gui->place();
    EXPECT_EQ(gui->parameterKind(), r.kind) << r.written;
    edit->entry()->setText(r.typed);
    ND_Parm* v = gui->sourceValue();
    EXPECT_EQ(parameterText(v), r.written);
    EXPECT_EQ(v->parmType, r.kind);
  }
}

TEST_F(FixedKindGuiTest, FileAndLibraryNamesTakeAFieldReferenceFromItsFirstCharacter) {
  auto* fileEdit = new kwTextControl(&canvas, 1, 1);
  auto* libraryEdit = new kwTextControl(&canvas, 1, 2);
  kwFileNameParameterGui file(&component, fileEdit, nullptr);
  kwLibraryNameParameterGui library(&component, libraryEdit, nullptr, 1);
  struct Key { char c; long at; bool accepted; } keys[] = {{'&', 0, true}, {'&', 3, false}, {'A', 0, true}, {'-', 2, false}};
  for (kwObjectNameParameterGui* gui : {static_cast<kwObjectNameParameterGui*>(&file), static_cast<kwObjectNameParameterGui*>(&library)})
    for (const Key& k : keys) EXPECT_EQ(gui->checkKey(k.c, k.at) == 0, k.accepted) << k.c << k.at;

  // The message a refused text gets, and what is written for each text.
  struct Row { kwObjectNameParameterGui* gui; kwTextControl* edit; const char* typed; unsigned long code; const char* written; };
  const Row rows[] = {
      {&file, fileEdit, "&msgf", 0, "&MSGF"},
      {&file, fileEdit, "prcmsgf", 0, "PRCMSGF"},
      {&file, fileEdit, "&", vkmsg::kNameRequired, "F"},
      {&file, fileEdit, "&1MSGF", vkmsg::kNameFirstCharacter, "F"},
      {&file, fileEdit, "&MSG-F", vkmsg::kNameCharacter, "F"},
      {&file, fileEdit, "&ABCDEFGHIJK", vkmsg::kNameTooLong, "&ABCDEFGHIJ"},  // the entry keeps 11
      {&file, fileEdit, "PRC-MSGF", vkmsg::kNameCharacter, "F"},
      {&file, fileEdit, "", vkmsg::kNameRequired, "F"},
      {&library, libraryEdit, "*LIBL", 0, "*LIBL"},
      {&library, libraryEdit, "&lib", 0, "&LIB"},
      {&library, libraryEdit, "&*LIBL", vkmsg::kNameFirstCharacter, ""},
  };
  for (const Row& r : rows) {
    r.edit->entry()->setText(r.typed);
    EXPECT_EQ(r.gui->validation()->validate(IString(r.typed)), r.code) << r.typed;
    EXPECT_EQ(parameterText(r.gui->sourceValue()), r.written) << r.typed;
  }
}

TEST_F(FixedKindGuiTest, AFileFieldNameIsAFieldOrAFileAsThePageAsks) {
  auto* fieldEdit = new kwTextControl(&canvas, 1, 1);
  auto* fileEdit = new kwTextControl(&canvas, 1, 2);
  kwFileFieldNameParameterGui field(&component, fieldEdit, nullptr, true);
  kwFileFieldNameParameterGui file(&component, fileEdit, nullptr, false);
  fieldEdit->entry()->setText("msgf");
  fileEdit->entry()->setText("prcmsgf");
  EXPECT_EQ(parameterText(field.sourceValue()), "&MSGF");
  EXPECT_EQ(parameterText(file.sourceValue()), "PRCMSGF");
  fileEdit->entry()->setText("prc-msgf");
  EXPECT_EQ(parameterText(file.sourceValue()), "F");
  file.place();
  EXPECT_EQ(file.parameterKind(), 14);
}

TEST_F(FixedKindGuiTest, AFixedTextIsWrittenWhateverIsTyped) {
  auto* edit = new kwTextControl(&canvas, 1, 1);
  kwFixedTextParameterGui gui(&component, edit, nullptr, nullptr, nullptr);
  gui.setDefaultValue("*DS4");
  edit->entry()->setText("*DS3");
  EXPECT_EQ(parameterText(gui.sourceValue()), "*DS4");
}

class FileNameGuiKeywordTest : public DesignTest {};

TEST_F(FileNameGuiKeywordTest, AFileNameGuiWritesTheReferenceFile) {
  loadCorpus("pf/ORDDTL.dds", kPhysical);
  IFrameWindow frame(IString("kit"), 0x15f2);
  IMultiCellCanvas canvas(0x15f3, &frame, &frame);
  KeywordNode ref(keyword(file, static_cast<tokens>(TK_PF_REF)));
  {
    kwStringComponent component(&ref, kwPosition{1});
    auto* edit = new kwTextControl(&canvas, 1, 1);
    auto* gui = new kwFileNameParameterGui(&component, edit, nullptr);
    component.setGui(gui);
    component.place();
    component.load(nullptr);
    EXPECT_STREQ(edit->valueAsText().c_str(), "FLDREF");
    edit->entry()->setText("itemref");
    component.commitGui(0, gui);
    EXPECT_NE(linesWith(source(), "REF(ITEMREF)"), "") << source();
    edit->entry()->setText("item-ref");  // refused: the keyword keeps its file
    component.commitGui(1, gui);
    EXPECT_NE(linesWith(source(), "REF(ITEMREF)"), "") << source();
  }
  const std::string written = source();
  loadText(written, kPhysical);
}

}  // namespace
