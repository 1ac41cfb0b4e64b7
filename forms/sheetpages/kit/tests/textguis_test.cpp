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
#include "forms/sheetpages/kit/textguis.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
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

TEST_F(FixedKindGuiTest, AFileNameTakesAFieldReferenceFromItsFirstCharacter) {
  auto* edit = new kwTextControl(&canvas, 1, 1);
  auto* fieldCheck = new kwGeneralNameValidation(11, 0, nullptr);
  kwFileNameParameterGui gui(&component, edit, nullptr, new LettersAndDigits, fieldCheck, new kwUpperCaseConverter);
  struct Key { char c; long at; int accepted; } keys[] = {{'&', 0, 1}, {'&', 3, 0}, {'A', 0, 1}, {'-', 2, 0}};
  for (const Key& k : keys) EXPECT_EQ(gui.checkKey(k.c, k.at) == 0, k.accepted != 0) << k.c << k.at;
  edit->entry()->setText("&REFFLD");
  EXPECT_EQ(gui.validation(), fieldCheck);
  edit->entry()->setText("FLDREF");
  EXPECT_NE(gui.validation(), fieldCheck);
  edit->entry()->setText("");
  EXPECT_EQ(parameterText(gui.sourceValue()), "F");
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
    auto* gui = new kwFileNameParameterGui(&component, edit, nullptr, new LettersAndDigits,
                                           new kwGeneralNameValidation(11, 0, nullptr), new kwUpperCaseConverter);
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
