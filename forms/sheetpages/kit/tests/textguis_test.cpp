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

// The component gets a null keyword node, so these tests have no source to look at; they judge
// what a GUI would write by the parameter that sourceValue() returns.
struct FixedKindGuiTest : ::testing::Test {
  // Declared before the canvas, which takes the frame's address. Members are destroyed in reverse
  // order, so the canvas goes while its frame still exists.
  IFrameWindow frame{IString("kit"), 0x15f0};
  IMultiCellCanvas canvas{0x15f1, &frame, &frame};
  // A component whose own kind (14) the fixing GUIs overrule.
  kwStringComponent component{nullptr, static_cast<par_type>(14)};
};

// Each name GUI builds its entry on the page with the label first; a text
// that is empty or refused is written as the default, through the same
// converters.
TEST_F(FixedKindGuiTest, EachNameGuiBuildsItsEntryAndWritesItsDefaultForAnEmptyOrRefusedText) {
  struct Row {
    // A factory rather than a ready GUI, because the label has to exist first and each row needs
    // its own. The lambdas reach the fixture's component and canvas through their capture.
    std::function<kwTextParameterGui*(kwWidget* label)> make;
    const void* identity;
    int kind;  // 14: the component's own
    // The entry's limit in characters. The 11 of file and library names leaves room for the "&" in
    // front of a ten-character name.
    int length;
    // With true as the last argument the field GUI hides the "&" and puts it back on writing:
    // "&ORDERS" is shown as "ORDERS", and "total" is written as "&TOTAL". With false the "&" is
    // part of the shown text and none is added.
    const char* shown;    // the parameter "&ORDERS" as the entry shows it
    const char* typed;
    // The default takes the place of an empty or refused text and passes the same "&" step: "@"
    // becomes "&@" in the second row. The hyphen makes "det-ail" refused, so "@" is written, while
    // "detail" is only put in upper case. The library's default is itself empty.
    const char* written;
  } rows[] = {
      {[&](kwWidget* l) { return new kwFieldNameParameterGui(&component, l, &canvas, 2, 3, 1, 1, true); },
       kwFieldNameParameterGui::kwFieldNameParameterGuikwFieldNameParameterGui, 68, 10, "ORDERS", "total", "&TOTAL"},
      {[&](kwWidget* l) { return new kwFieldNameParameterGui(&component, l, &canvas, 2, 3, 1, 1, true); },
       kwFieldNameParameterGui::kwFieldNameParameterGuikwFieldNameParameterGui, 68, 10, "ORDERS", "", "&@"},
      {[&](kwWidget* l) { return new kwFieldNameParameterGui(&component, l, &canvas, 2, 3, 1, 1, false); },
       kwFieldNameParameterGui::kwFieldNameParameterGuikwFieldNameParameterGui, 68, 10, "&ORDERS", "total", "TOTAL"},
      {[&](kwWidget* l) { return new kwRecordNameParameterGui(&component, l, &canvas, 2, 3, 1, 1, false); },
       kwRecordNameParameterGui::kwRecordNameParameterGuikwRecordNameParameterGui, 34, 10, "&ORDERS", "det-ail", "@"},
      {[&](kwWidget* l) { return new kwRecordNameParameterGui(&component, l, &canvas, 2, 3, 1, 1, false); },
       kwRecordNameParameterGui::kwRecordNameParameterGuikwRecordNameParameterGui, 34, 10, "&ORDERS", "detail", "DETAIL"},
      {[&](kwWidget* l) { return new kwMessageIdParameterGui(&component, l, &canvas, 2, 3, 1, 1); },
       kwMessageIdParameterGui::kwMessageIdParameterGuikwMessageIdParameterGui, 19, 7, "&ORDERS", "", "M"},
      {[&](kwWidget* l) { return new kwMessageIdParameterGui(&component, l, &canvas, 2, 3, 1, 1); },
       kwMessageIdParameterGui::kwMessageIdParameterGuikwMessageIdParameterGui, 19, 7, "&ORDERS", "usr0a01", "USR0A01"},
      {[&](kwWidget* l) { return new kwFileNameParameterGui(&component, l, &canvas, 2, 3, 1, 1); },
       kwFileNameParameterGui::kwFileNameParameterGuikwFileNameParameterGui, 14, 11, "&ORDERS", "", "F"},
      {[&](kwWidget* l) { return new kwFileNameParameterGui(&component, l, &canvas, 2, 3, 1, 1); },
       kwFileNameParameterGui::kwFileNameParameterGuikwFileNameParameterGui, 14, 11, "&ORDERS", "prcmsgf", "PRCMSGF"},
      {[&](kwWidget* l) { return new kwLibraryNameParameterGui(&component, l, &canvas, 2, 3, 1, 1, 1); },
       kwLibraryNameParameterGui::kwLibraryNameParameterGuikwLibraryNameParameterGui, 14, 11, "&ORDERS", "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.written);
    auto* label = new kwStaticText(IString("Name:"), &canvas, 1, 3);
    std::unique_ptr<kwTextParameterGui> gui(r.make(label));
    EXPECT_EQ(gui->isA(r.identity), 1);
    // The field GUI's identity must be answered by the field GUIs alone; a GUI that said 1 to any
    // identity would pass the check before this one.
    EXPECT_EQ(gui->isA(kwFieldNameParameterGui::kwFieldNameParameterGuikwFieldNameParameterGui),
              r.identity == kwFieldNameParameterGui::kwFieldNameParameterGuikwFieldNameParameterGui ? 1 : 0);
    // The label comes first and the entry second. This is an ASSERT because both items are indexed
    // next; a failure ends the whole test, not just this row.
    ASSERT_EQ(gui->items().size(), 2u);
    EXPECT_EQ(gui->items()[0], label);
    auto* entry = dynamic_cast<kwTextControl*>(gui->items()[1]);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(static_cast<kwWidget*>(entry), gui->widget());
    gui->place();
    EXPECT_EQ(entry->maxCharacters(), r.length);
    // The shown width is not the limit: an entry that takes 11 characters is still 10 wide, and
    // only the message id's entry is narrower, at 7.
    EXPECT_EQ(entry->shownWidth(), r.length == 7 ? 7 : 10);
    EXPECT_EQ(gui->parameterKind(), r.kind);
    ND_Parm shown{};
    setParameterValueText(&shown, "&ORDERS");
    gui->showValue(&shown);
    EXPECT_STREQ(entry->valueAsText().c_str(), r.shown);
    // The parameter itself lives on the stack, so only the value set into it is released, after
    // the entry has been compared.
    kwReleaseValue(&shown);
    entry->entry()->setText(r.typed);
    // The value is built from what the entry holds now, so the text has to be set first. Its type
    // must be the kind the GUI fixes, not just its text right.
    ND_Parm* v = gui->sourceValue();
    EXPECT_EQ(parameterText(v), r.written);
    EXPECT_EQ(v->parmType, r.kind);
  }
  // A kind-6 text is written as given, quoted.
  auto* edit = new kwTextControl(&canvas, 1, 1);
  // The component's kind 14 gives way to 6 here as well. Unlike the name GUIs, this one keeps the
  // case of "Orders".
  kwKind6TextParameterGui text(&component, edit, nullptr, nullptr, new kwQuoteConverter(1));
  text.place();
  EXPECT_EQ(text.parameterKind(), 6);
  edit->entry()->setText("Orders");
  EXPECT_EQ(parameterText(text.sourceValue()), "'Orders'");
}

TEST_F(FixedKindGuiTest, FileAndLibraryNamesTakeAFieldReferenceFromItsFirstCharacter) {
  kwFileNameParameterGui file(&component, nullptr, &canvas, 1, 1, 1, 1);
  kwLibraryNameParameterGui library(&component, nullptr, &canvas, 1, 2, 1, 1, 1);
  auto* fileEdit = static_cast<kwTextControl*>(file.widget());
  auto* libraryEdit = static_cast<kwTextControl*>(library.widget());
  file.place();
  library.place();
  // Positions count from 0 and checkKey() answers 0 for an accepted key. An "&" may only open the
  // name, so it passes at 0 and fails at 3.
  struct Key { char c; long at; bool accepted; } keys[] = {{'&', 0, true}, {'&', 3, false}, {'A', 0, true}, {'-', 2, false}};
  for (kwObjectNameParameterGui* gui : {static_cast<kwObjectNameParameterGui*>(&file), static_cast<kwObjectNameParameterGui*>(&library)})
    for (const Key& k : keys) EXPECT_EQ(gui->checkKey(k.c, k.at) == 0, k.accepted) << k.c << k.at;

  // The message a refused text gets, and what is written for each text.
  struct Row { kwObjectNameParameterGui* gui; kwTextControl* edit; const char* typed; unsigned long code; const char* written; };
  // A star may open a library name, as in "*LIBL", but not follow the "&", where the first
  // character of a field name is expected.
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
    // The check gets the typed text itself, not the entry's. "&ABCDEFGHIJK" has 12 characters and
    // is too long here, yet the entry has cut it to 11, which is a valid name, so the next line
    // finds "&ABCDEFGHIJ" and not the default "F".
    EXPECT_EQ(r.gui->validation()->validate(IString(r.typed)), r.code) << r.typed;
    EXPECT_EQ(parameterText(r.gui->sourceValue()), r.written) << r.typed;
  }
}

TEST_F(FixedKindGuiTest, AFileFieldNameIsAFieldOrAFileAsThePageAsks) {
  auto* fieldEdit = new kwTextControl(&canvas, 1, 1);
  auto* fileEdit = new kwTextControl(&canvas, 1, 2);
  // The last argument chooses the role: true writes a field reference and adds the "&" ("msgf"
  // gives "&MSGF"), false writes a plain file name with the default "F".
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
  // The default is the text that gets written, so "*DS4" comes out although "*DS3" is in the
  // entry.
  gui.setDefaultValue("*DS4");
  edit->entry()->setText("*DS3");
  EXPECT_EQ(parameterText(gui.sourceValue()), "*DS4");
}

class FileNameGuiKeywordTest : public DesignTest {};

TEST_F(FileNameGuiKeywordTest, AFileNameGuiWritesTheReferenceFile) {
  loadCorpus("pf/ORDDTL.dds", kPhysical);
  IFrameWindow frame(IString("kit"), 0x15f2);
  IMultiCellCanvas canvas(0x15f3, &frame, &frame);
  // Declared outside the inner block so that it outlives the component bound to it. The block ends
  // before the design is loaded anew, so no component is left on the old keyword.
  KeywordNode ref(keyword(file, static_cast<tokens>(TK_PF_REF)));
  {
    kwStringComponent component(&ref, kwPosition{1});
    auto* gui = new kwFileNameParameterGui(&component, nullptr, &canvas, 1, 1, 1, 1);
    auto* edit = static_cast<kwTextControl*>(gui->widget());
    component.setGui(gui);
    component.place();
    component.load(nullptr);
    EXPECT_STREQ(edit->valueAsText().c_str(), "FLDREF");
    edit->entry()->setText("itemref");
    component.commitGui(0, gui);
    EXPECT_NE(linesWith(source(), "REF(ITEMREF)"), "") << source();
    edit->entry()->setText("item-ref");  // refused: the keyword keeps its file
    component.commitGui(1, gui);
    // For a refused text sourceValue() yields the default "F", so finding ITEMREF again shows that
    // the commit did not write that default over the name.
    EXPECT_NE(linesWith(source(), "REF(ITEMREF)"), "") << source();
  }
  // The regenerated source is copied first, since loading replaces the design it comes from; it is
  // then read back as a physical file.
  const std::string written = source();
  loadText(written, kPhysical);
}

}  // namespace
