// The field pages of database files in the properties window, headless: a
// reference field's name with its alias, its key and null-value switches,
// its own default value, and the groups its type shows; each change made as
// a user makes it, checked in the model and the regenerated source, which
// verifies again.
//
// Behaviour of a field's pages on a status board whose lines take their
// attributes from program fields or values: the buttons of the
// display-attribute page follow what is chosen, and a program field renamed
// takes the keywords that name it along.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "forms/formmodel/keynode.h"
#include "forms/formmodel/namedfield.h"
#include "forms/sheetpages/kit/lists.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/nodepages/datetimebasics.h"
#include "forms/sheetpages/nodepages/keyfield.h"
#include "forms/sheetpages/nodepages/qualifiedswitch.h"
#include "forms/sheetpages/nodepages/recordbasics.h"
#include "forms/sheetpages/paramguis/dbbrowser.h"
#include "forms/sheetpages/paramguis/fieldguis.h"
#include "forms/sheetpages/paramguis/nodetext.h"
#include "forms/sheetpages/props/ccsidcanvas.h"
#include "forms/sheetpages/props/fieldswitches.h"
#include "forms/sheetpages/props/keywordswitch.h"
#include "forms/sheetpages/props/mapvalues.h"
#include "forms/sheetpages/props/pagetexts.h"
#include "forms/sheetpages/props/tests/propsfixture.h"
#include "forms/sheetpages/props/textguicanvas.h"
#include "platform/testsupport/testsupport.h"

namespace {

class FieldPagesTest : public DesignerWindowTest {
 protected:
  void showField(const char* recordName, const char* fieldName) {
    showWindow(reinterpret_cast<anynode*>(field(recordName, fieldName)), 0);
    pump();
  }
  // The field's lines of the source, from its name to the next field's.
  std::string fieldLines(const std::string& name, const std::string& next) {
    const std::string text = source();
    const size_t at = text.find("  " + name + " ");
    if (at == std::string::npos) return std::string();
    return text.substr(at, next.empty() ? std::string::npos : text.find("  " + next + " ", at) - at);
  }
  // The source written so far loads and verifies again.
  void expectReloads(uint8_t kind) {
    const std::string written = source();
    closeWindow();
    client.reset();
    ASSERT_NE(loadText(written, kind), nullptr) << written;
  }
  static void type(kwTextControl* field, const char* text) {
    field->entry()->setText(IString(text));
    leave(*field->entry());
  }
  // The notebook shows the page.
  bool hasTab(unsigned long id) {
    const Ids shown = tabs();
    return std::find(shown.begin(), shown.end(), id) != shown.end();
  }
  void keep(const std::string& name) {
    pump();
    picture(window(), name);
  }
  // The notebook of a subfile whose control record goes on with `control`
  // (its keywords and fields); its subfile size page.
  SubfileSizePage* showSubfileSizes(const std::string& control) {
    openText("     A                                      DSPSIZ(24 80 *DS3)\n"
             "     A          R SFL                       SFL\n"
             "     A            ITEM          10A  O  5  2\n"
             "     A          R CTL                       SFLCTL(SFL)\n" + control,
             kDisplay);
    showWindow(reinterpret_cast<anynode*>(record("SFL")), 0);
    pump();
    return page<SubfileSizePage>(pageid::subfileControl);
  }
};

// A database reference field's first page: the name with the alias, the
// key and null switches; no usage and no place.
TEST_F(FieldPagesTest, APhysicalReferenceFieldGetsItsAliasKeyAndNullSwitches) {
  open("pf/ORDDTL.dds", kPhysical);  // ODITEM R REFFLD(ITEMNO); keys ODORD, ODLINE
  showField("ORDDREC", "ODITEM");
  auto* reference = page<ReferenceBasicsPage>(pageid::reference);
  ASSERT_NE(reference, nullptr);
  EXPECT_NE(dynamic_cast<DatabaseReferencePage*>(reference), nullptr);
  EXPECT_EQ(reference->usageButtons(), nullptr);
  EXPECT_EQ(reference->positionGroup(), nullptr);
  FieldNameGroup* names = reference->nameAliasGroup();
  FieldSwitches* switches = reference->switches();
  ASSERT_NE(names, nullptr);
  ASSERT_NE(switches, nullptr);
  EXPECT_EQ(names->nameField()->entry()->text().str(), "ODITEM");
  EXPECT_FALSE(switches->keyBox()->isSelected());
  EXPECT_FALSE(switches->nullBox()->isSelected());
  keep("props-reference-pf.png");

  // An alias typed is written as ALIAS; one not a name is refused.
  type(names->aliasField(), "item_number");
  EXPECT_NE(fieldLines("ODITEM", "ODQTY").find("ALIAS(ITEM_NUMBER)"), std::string::npos) << source();
  type(names->aliasField(), "9LIVES");
  EXPECT_NE(fieldLines("ODITEM", "ODQTY").find("ALIAS(ITEM_NUMBER)"), std::string::npos) << source();
  EXPECT_GT(window().infoText().length(), 0u);
  // The name is still the field's.
  type(names->nameField(), "oditm");
  EXPECT_NE(source().find("ODITM"), std::string::npos) << source();

  // A key: the field comes after the record's other keys; switched off and
  // on again it is the same key, in the same place.
  switches->keyBox()->box()->click();
  pump();
  EXPECT_NE(source().find("K ODITM"), std::string::npos) << source();
  ND_Key* made = FieldNode(field("ORDDREC", "ODITM")).key();
  ASSERT_NE(made, nullptr);
  switches->keyBox()->box()->click();
  pump();
  EXPECT_EQ(source().find("K ODITM"), std::string::npos) << source();
  switches->keyBox()->box()->click();
  pump();
  EXPECT_EQ(FieldNode(field("ORDDREC", "ODITM")).key(), made);
  EXPECT_NE(source().find("K ODITM"), std::string::npos) << source();

  // Null values allowed.
  switches->nullBox()->box()->click();
  pump();
  EXPECT_NE(fieldLines("ODITM", "ODQTY").find("ALWNULL"), std::string::npos) << source();
  // An emptied alias takes the keyword away.
  type(names->aliasField(), "");
  EXPECT_EQ(fieldLines("ODITM", "ODQTY").find("ALIAS"), std::string::npos) << source();
  expectReloads(kPhysical);
}

// A printed reference field has no usage, and its place spans the page.
TEST_F(FieldPagesTest, APrintedReferenceFieldHasNoUsage) {
  open("prtf/PAYSTUB.dds", kPrinter);
  ND_Field* found = nullptr;
  for (void* r = QryFirst(DDSModel::filePtr(), NT_RECORD); r && !found; r = QryNxt(r))
    for (void* f = QryFirst(r, NT_FIELD); f && !found; f = QryNxt(f))
      if (FieldNode(static_cast<ND_Field*>(f)).isDBReferenceField() ||
          FieldNode(static_cast<ND_Field*>(f)).isSourceReferenceField())
        found = static_cast<ND_Field*>(f);
  ASSERT_NE(found, nullptr);
  showWindow(reinterpret_cast<anynode*>(found), 0);
  pump();
  auto* reference = page<ReferenceBasicsPage>(pageid::reference);
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(reference->usageButtons(), nullptr);
  EXPECT_NE(reference->positionGroup(), nullptr);
  EXPECT_EQ(reference->nameAliasGroup(), nullptr);
  // The file names no page size: the printer's 66 by 132 holds the field.
  FieldPositionGroup* where = reference->positionGroup();
  EXPECT_EQ(where->columnOf(0)->value(), static_cast<long>(FieldNode(found).column(0)));
  EXPECT_GT(where->columnOf(0)->value(), 1);
  // Its record is spaced after the one before: the field has no line, and
  // that is no error.
  EXPECT_NE(where->rowOf(0)->backgroundColor().asRGBLong(), IColor(IColor::blue).asRGBLong());
  keep("props-reference-prtf.png");
}


// The first page of a display and of a printer field: the name above its
// entry, the type with its choice list on the right, the usage (display
// files) under its label, then the length, the place and the text, in
// their rows; the page's help is the kind's.
TEST_F(FieldPagesTest, TheBasicsPageOfADisplayAndAPrinterFieldStandsInItsCells) {
  for (const bool printer : {false, true}) {
    SCOPED_TRACE(printer);
    closeWindow();
    client.reset();
    if (printer) open("prtf/PAYSTUB.dds", kPrinter);
    else open("dspf/WIDEINQ.dds", kDisplay);
    showField(printer ? "STUBHDR" : "WIDESCR", printer ? "EMPNAM" : "WITEM");
    auto* general = page<BasicsFieldPage>(pageid::namedField);
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->helpId(), 28055u);
    IStaticText* nameLabel = nullptr;
    for (IWindow* child : general->children())
      if (auto* text = dynamic_cast<IStaticText*>(child); text && text->text() == pageText(10310)) nameLabel = text;
    ASSERT_NE(nameLabel, nullptr);
    const IRectangle label = nameLabel->rect(), name = general->nameEntry().rect();
    EXPECT_LE(label.maxY(), name.minY()) << "the name's label above it";
    EXPECT_EQ(label.minX(), name.minX());
    FieldTypeButtons& types = general->typeButtons();
    ASSERT_NE(types.dataTypesLabel(), nullptr);
    ASSERT_NE(types.dataTypes(), nullptr);
    EXPECT_EQ(types.dataTypes()->parent(), general) << "the choice list is the page's";
    const IRectangle type = types.rect(), kinds = types.dataTypesLabel()->rect(), choices = types.dataTypes()->rect();
    EXPECT_GE(type.minX(), name.maxX()) << "the type right of the name";
    EXPECT_LE(type.minY(), name.minY());
    EXPECT_GE(kinds.minY(), type.maxY());
    EXPECT_GE(choices.minY(), kinds.maxY());
    EXPECT_EQ(choices.minX(), type.minX());
    const IRectangle length = general->lengthGroup().rect(), place = general->positionGroup().rect();
    const IRectangle text = general->descriptionGroup()->rect();
    if (printer) {
      EXPECT_EQ(general->usageText(), nullptr);
      EXPECT_FALSE(general->usageButtons().isVisible());
      EXPECT_GE(length.minY(), name.maxY());
      EXPECT_GE(place.minY(), std::max(length.maxY(), choices.maxY())) << "the place below the length";
      EXPECT_EQ(place.minX(), length.minX());
    } else {
      ASSERT_NE(general->usageText(), nullptr);
      EXPECT_EQ(general->usageText()->text(), IString("Usage:"));
      EXPECT_EQ(general->usageText()->id(), 449u);
      const IRectangle usageLabel = general->usageText()->rect(), usage = general->usageButtons().rect();
      EXPECT_GE(usageLabel.minY(), name.maxY());
      EXPECT_LE(usageLabel.maxY(), usage.minY());
      EXPECT_GE(length.minY(), usage.maxY());
      EXPECT_GE(place.minX(), length.maxX()) << "the place beside the length";
      EXPECT_EQ(place.minY(), length.minY());
    }
    EXPECT_EQ(length.minX(), name.minX());
    EXPECT_GE(text.minY(), std::max(length.maxY(), place.maxY()));
    keep(printer ? "props-basics-printer.png" : "props-basics-display.png");
  }
  closeWindow();
  client.reset();
  open("pf/ORDHDR.dds", kPhysical);
  showField("ORDHREC", "OHORD");
  auto* physical = page<BasicsFieldPage>(pageid::namedField);
  ASSERT_NE(physical, nullptr);
  EXPECT_EQ(physical->helpId(), 28236u);
}

// A field's place on its first page: each spin takes as many digits as its
// longer bound has; a logical file's field has no place group at all.
TEST_F(FieldPagesTest, ThePlaceGroupFitsTheFilesKind) {
  const char* const logical =
      "     A          R CUSTR                     PFILE(CUSTMAST)\n"
      "     A            CUSNAM        30A\n";
  struct Case {
    const char* design;  // a corpus file, or the lines of one
    uint8_t kind;
    const char *record, *field;
    unsigned long limits[4];  // first row and column, second row and column; 0: no spin
    bool printer;
  } const cases[] = {
      {"dspf/WIDEINQ.dds", kDisplay, "WIDESCR", "WITEM", {2, 3, 2, 2}, false},
      {"prtf/PAYSTUB.dds", kPrinter, "STUBHDR", "EMPNAM", {2, 3, 0, 0}, true},
      {logical, 3, "CUSTR", "CUSNAM", {0, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.design);
    closeWindow();
    client.reset();
    if (std::string(c.design).find('\n') == std::string::npos)
      open(c.design, c.kind);
    else
      openText(c.design, c.kind);
    showField(c.record, c.field);
    auto* general = page<BasicsFieldPage>(pageid::namedField);
    ASSERT_NE(general, nullptr);
    if (c.kind == 3) {
      // Neither a place nor a usage, nor their labels: the type, the
      // length and the description only, none of them shown.
      EXPECT_EQ(general->placeGroup(), nullptr);
      EXPECT_EQ(general->usageGroup(), nullptr);
      EXPECT_EQ(general->usageText(), nullptr);
      EXPECT_EQ(general->typeButtons().dataTypesLabel(), nullptr);
      EXPECT_EQ(general->typeButtons().dataTypes(), nullptr);
      EXPECT_NE(general->descriptionGroup(), nullptr);
      EXPECT_FALSE(general->lengthGroup().isVisible());
      EXPECT_EQ(general->helpId(), 28055u);
      continue;
    }
    FieldPositionGroup& place = general->positionGroup();
    for (unsigned short order = 0; order < 2; ++order) {
      const auto size = static_cast<unsigned short>(order == 0 ? place.isWide() : 1 - place.isWide());
      ISpinButton* row = place.rowOf(size);
      ISpinButton* column = place.columnOf(size);
      EXPECT_EQ(row ? row->limit() : 0ul, c.limits[2 * order]) << "size order " << order;
      EXPECT_EQ(column ? column->limit() : 0ul, c.limits[2 * order + 1]) << "size order " << order;
    }
    EXPECT_EQ(place.absolute() != nullptr, c.printer);
    EXPECT_EQ(place.relative() != nullptr, c.printer);
    EXPECT_EQ(place.spacing() != nullptr, c.printer);
  }
}

// A database reference field's shift switch on its definition page follows
// a REFSHIFT added or taken away elsewhere.
TEST_F(FieldPagesTest, APhysicalReferenceFieldsShiftFollowsChangesMadeElsewhere) {
  open("pf/ORDDTL.dds", kPhysical);
  showField("ORDDREC", "ODITEM");
  auto* definition = page<ReferenceDefinitionPage>(pageid::referenceDefinition);
  ASSERT_NE(definition, nullptr);
  ASSERT_NE(definition->typeButtons(), nullptr);
  ICheckBox* switched = definition->typeButtons()->referenceShiftSwitch();
  IComboBox* shifts = definition->typeButtons()->referenceShifts();
  ASSERT_NE(switched, nullptr);
  ASSERT_NE(shifts, nullptr);
  auto chosen = [shifts] {
    const unsigned long at = shifts->selection();
    return at == IBaseListControl::notFound ? std::string("(none)") : shifts->itemText(at).str();
  };
  EXPECT_FALSE(switched->isSelected());
  NamedField(field("ORDDREC", "ODITEM")).createKeyword(TK_PF_REFSHIFT, TK_PF_VAL_W, 0, nullptr);
  pump();
  EXPECT_NE(fieldLines("ODITEM", "ODQTY").find("REFSHIFT(W)"), std::string::npos) << source();
  EXPECT_TRUE(switched->isSelected());
  EXPECT_TRUE(shifts->isEnabled());
  EXPECT_EQ(chosen(), "W");
  NamedField(field("ORDDREC", "ODITEM")).deleteKeywords(TK_PF_REFSHIFT);
  pump();
  EXPECT_FALSE(switched->isSelected());
  EXPECT_FALSE(shifts->isEnabled());
}

// A database reference field's own default value on its definition page:
// switched on it holds a placeholder text; a typed text replaces it; the
// date, time and timestamp kinds are offered with all seven.
TEST_F(FieldPagesTest, APhysicalReferenceFieldTakesItsOwnDefault) {
  open("pf/ORDDTL.dds", kPhysical);
  showField("ORDDREC", "ODITEM");
  auto* definition = page<ReferenceDefinitionPage>(pageid::referenceDefinition);
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->helpId(), 28255u);
  DefaultValueGroup* defaults = definition->defaultValueGroup();
  ASSERT_NE(defaults, nullptr);
  EXPECT_FALSE(defaults->box()->isSelected());
  EXPECT_NE(defaults->gui()->button(kwDFT_ParameterGui::timestampButton), nullptr);
  defaults->box()->box()->click();
  pump();
  EXPECT_NE(fieldLines("ODITEM", "ODQTY").find("DFT('?')"), std::string::npos) << source();
  type(defaults->valueField(), "AB-1");
  EXPECT_NE(fieldLines("ODITEM", "ODQTY").find("DFT('AB-1')"), std::string::npos) << source();
  // A character reference: the length group, not a format.
  ASSERT_NE(definition->lengthGroup(), nullptr);
  EXPECT_TRUE(definition->lengthGroup()->isVisible());
  EXPECT_FALSE(definition->dateFormat().isVisible());
  EXPECT_FALSE(definition->timeFormat().isVisible());
  keep("props-referencedefinition-dft.png");
  const std::string written = source();
  defaults->box()->box()->click();
  pump();
  EXPECT_EQ(fieldLines("ODITEM", "ODQTY").find("DFT"), std::string::npos) << source();
  // Switched on again: the value typed before comes back.
  defaults->box()->box()->click();
  pump();
  EXPECT_NE(fieldLines("ODITEM", "ODQTY").find("DFT('AB-1')"), std::string::npos) << source();
  expectReloads(kPhysical);
}

// The definition page of a reference field edits the field's own
// description: typed, it is the field's TEXT; changed elsewhere, the page
// follows. It sits below the drop switches, and above a physical field's
// CCSID.
TEST_F(FieldPagesTest, AReferenceFieldsDefinitionPageEditsItsDescription) {
  struct Case {
    const char* what;
    const char* source;
    uint8_t kind;
    const char* record;
    const char* field;
    const char* next;
    const char* picture;
  } cases[] = {
      {"display file",
       "     A          R REC1\n"
       "     A            FLD1          10A  B  5  2\n"
       "     A            FLD2      R        B  7  2REFFLD(FLD1 *SRC)\n"
       "     A            FLD3           5A  B  9  2\n",
       kDisplay, "REC1", "FLD2", "FLD3", "props-referencedefinition-description.png"},
      {"physical file", nullptr, kPhysical, "ORDDREC", "ODITEM", "ODQTY", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.source) openText(c.source, c.kind);
    else open("pf/ORDDTL.dds", c.kind);
    showField(c.record, c.field);
    auto* definition = page<ReferenceDefinitionPage>(pageid::referenceDefinition);
    ASSERT_NE(definition, nullptr);
    ASSERT_NE(definition->descriptionGroup(), nullptr);
    pngTextGui* gui = definition->descriptionGroup()->gui();
    type(gui->textControl(), "Shipped quantity");
    EXPECT_NE(fieldLines(c.field, c.next).find("TEXT('Shipped quantity')"), std::string::npos) << source();
    IString other("Quantity on order");
    FieldNode(field(c.record, c.field)).setDescription(other, 1);
    pump();
    EXPECT_STREQ(gui->textControl()->valueAsText().c_str(), "Quantity on order");
    const long at = definition->descriptionGroup()->position().y();
    if (definition->dropEditing()) {
      EXPECT_GT(at, definition->dropEditing()->parent()->position().y());
    }
    if (definition->ccsidCanvas()) {
      EXPECT_LT(at, definition->ccsidCanvas()->position().y());
    }
    if (c.picture) keep(c.picture);
    expectReloads(c.kind);
  }
}

// A date reference field shows its format group alone.
TEST_F(FieldPagesTest, ADateReferenceFieldShowsItsFormatInPlaceOfTheLength) {
  openText("     A          R REC\n"
           "     A            WHEN            L         DATFMT(*ISO)\n"
           "     A            SHIPPED   R               REFFLD(WHEN)\n",
           kPhysical);
  showField("REC", "SHIPPED");
  auto* definition = page<ReferenceDefinitionPage>(pageid::referenceDefinition);
  ASSERT_NE(definition, nullptr);
  EXPECT_TRUE(definition->dateFormat().isVisible());
  EXPECT_FALSE(definition->timeFormat().isVisible());
  EXPECT_FALSE(definition->lengthGroup()->isVisible());
  // A date carries no CCSID: none is offered.
  ASSERT_NE(definition->ccsidCanvas(), nullptr);
  EXPECT_FALSE(definition->ccsidCanvas()->box().isEnabled());
  keep("props-referencedefinition-date.png");
  // The group names its kind; switched on it writes the format it shows
  // (the referenced field's *ISO, which takes no separator); *JOB chosen,
  // a separator of a blank can be had; the format switched off takes the
  // separator with it.
  FormatCanvas& dates = definition->dateFormat();
  EXPECT_EQ(dates.formatSwitch().text().str(), "Date format");
  EXPECT_FALSE(dates.formatSwitch().isSelected());
  EXPECT_FALSE(dates.formatList().isEnabled());  // chosen only while switched on
  EXPECT_FALSE(dates.separatorSwitch().isEnabled());
  dates.formatSwitch().click();
  pump();
  EXPECT_NE(fieldLines("SHIPPED", "").find("DATFMT(*ISO)"), std::string::npos) << source();
  EXPECT_FALSE(dates.separatorSwitch().isEnabled());
  // A referenced field's date takes a separator in *MDY, *DMY, *YMD and
  // *JUL only (not in *JOB); *JUL takes one, and *MDY keeps it.
  struct Format {
    int item;
    const char* written;
    bool separated;
  };
  for (const Format& f : {Format{0, "DATFMT(*JOB)", false}, Format{5, "DATFMT(*ISO)", false},
                          Format{4, "DATFMT(*JUL)", true}}) {
    dates.formatList().select(f.item);
    pump();
    EXPECT_NE(fieldLines("SHIPPED", "").find(f.written), std::string::npos) << source();
    EXPECT_EQ(dates.separatorSwitch().isEnabled(), f.separated) << f.written;
  }
  ASSERT_TRUE(dates.separatorSwitch().isEnabled());
  dates.separatorSwitch().click();
  pump();
  EXPECT_NE(fieldLines("SHIPPED", "").find("DATSEP(' ')"), std::string::npos) << source();
  dates.formatList().select(1);  // *MDY
  pump();
  EXPECT_NE(fieldLines("SHIPPED", "").find("DATFMT(*MDY)"), std::string::npos) << source();
  EXPECT_NE(fieldLines("SHIPPED", "").find("DATSEP(' ')"), std::string::npos) << source();
  keep("props-referencedefinition-datesep.png");
  expectReloads(kPhysical);
  showField("REC", "SHIPPED");
  definition = page<ReferenceDefinitionPage>(pageid::referenceDefinition);
  ASSERT_NE(definition, nullptr);
  EXPECT_TRUE(definition->dateFormat().separatorSwitch().isSelected());
  definition->dateFormat().formatSwitch().click();
  pump();
  EXPECT_EQ(fieldLines("SHIPPED", "").find("DATFMT"), std::string::npos) << source();
  EXPECT_EQ(fieldLines("SHIPPED", "").find("DATSEP"), std::string::npos) << source();
  expectReloads(kPhysical);
}

// The named field page of a physical file: alias, key and null switches,
// CCSID, default value and description; no usage and no place.
TEST_F(FieldPagesTest, APhysicalFieldsFirstPageEditsItsDatabaseKeywords) {
  open("pf/ORDHDR.dds", kPhysical);
  showField("ORDHREC", "OHSTS");  // 1A VALUES(...) DFT('O')
  auto* general = page<BasicsFieldPage>(pageid::namedField);
  ASSERT_NE(general, nullptr);
  ASSERT_NE(general->nameAliasGroup(), nullptr);
  ASSERT_NE(general->defaultValueGroup(), nullptr);
  ASSERT_NE(general->ccsidCanvas(), nullptr);
  ASSERT_NE(general->descriptionGroup(), nullptr);
  DefaultValueGroup& defaults = *general->defaultValueGroup();
  EXPECT_TRUE(defaults.box()->isSelected());
  EXPECT_EQ(defaults.valueField()->entry()->text().str(), "O");
  EXPECT_EQ(defaults.gui()->kind(), PAR_CHAR_LITERAL);
  // The first four kinds only; *NULL needs ALWNULL.
  EXPECT_EQ(defaults.gui()->button(kwDFT_ParameterGui::dateButton), nullptr);
  EXPECT_FALSE(defaults.gui()->button(kwDFT_ParameterGui::tokenButton)->control()->isEnabled());
  keep("props-namedfield-pf.png");
  // Longer than the field: refused, the default stays.
  type(defaults.valueField(), "OPEN");
  EXPECT_NE(fieldLines("OHSTS", "").find("DFT('O')"), std::string::npos) << source();
  EXPECT_GT(window().infoText().length(), 0u);
  type(defaults.valueField(), "S");
  EXPECT_NE(fieldLines("OHSTS", "").find("DFT('S')"), std::string::npos) << source();
  // The description is the field's TEXT.
  type(general->descriptionGroup()->gui()->textControl(), "Order status");
  EXPECT_NE(fieldLines("OHSTS", "").find("TEXT('Order status')"), std::string::npos) << source();
  // Made a key, it follows the record's two keys, and its key field page
  // comes; not a key, the page goes.
  EXPECT_FALSE(hasTab(KeyFieldPage::pageId));
  general->switches()->keyBox()->box()->click();
  pump();
  EXPECT_NE(source().find("K OHSTS"), std::string::npos) << source();
  EXPECT_TRUE(hasTab(KeyFieldPage::pageId));
  general->switches()->keyBox()->box()->click();
  pump();
  EXPECT_FALSE(hasTab(KeyFieldPage::pageId));
  general->switches()->keyBox()->box()->click();
  pump();
  expectReloads(kPhysical);
}

// The kinds of a default by field, and what a loaded default shows: the
// *NULL token only with ALWNULL; a packed field's number; hexadecimal
// digits for a text field.
constexpr const char* kDefaults =
    "     A          R REC\n"
    "     A            NAME          20          ALWNULL\n"
    "     A                                      DFT(*NULL)\n"
    "     A            TOTAL          9P 2       DFT(0)\n"
    "     A            CODE           1          DFT('O')\n";

TEST_F(FieldPagesTest, ADefaultShowsItsKindAndWritesTheKindChosen) {
  openText(kDefaults, kPhysical);
  struct Case {
    const char* field;
    int kind;
    const char* shown;
    bool token;
  };
  const Case cases[] = {{"NAME", PAR_SPECIAL_VALUE, "*NULL", true},
                        {"TOTAL", 15, "0", false},
                        {"CODE", PAR_CHAR_LITERAL, "O", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    showField("REC", c.field);
    auto* general = page<BasicsFieldPage>(pageid::namedField);
    ASSERT_NE(general, nullptr);
    kwDFT_ParameterGui* gui = general->defaultValueGroup()->gui();
    EXPECT_EQ(gui->kind(), c.kind);
    EXPECT_EQ(general->defaultValueGroup()->valueField()->entry()->text().str(), c.shown);
    EXPECT_EQ(gui->button(kwDFT_ParameterGui::tokenButton)->control()->isEnabled(), c.token);
    if (c.kind == PAR_SPECIAL_VALUE) keep("props-namedfield-pf-null.png");
  }
  // A packed total takes a number of its length and decimal positions.
  showField("REC", "TOTAL");
  auto* general = page<BasicsFieldPage>(pageid::namedField);
  type(general->defaultValueGroup()->valueField(), "12.5");
  EXPECT_NE(fieldLines("TOTAL", "CODE").find("DFT(12.5)"), std::string::npos) << source();
  type(general->defaultValueGroup()->valueField(), "A1");
  EXPECT_NE(fieldLines("TOTAL", "CODE").find("DFT(12.5)"), std::string::npos) << source();
  // A longer code takes a longer default.
  showField("REC", "CODE");
  general = page<BasicsFieldPage>(pageid::namedField);
  type(general->defaultValueGroup()->valueField(), "ABC");
  EXPECT_NE(fieldLines("CODE", "").find("DFT('O')"), std::string::npos) << source();
  general->lengthGroup().length().spinTo(3);
  leave(general->lengthGroup().length());
  pump();
  type(general->defaultValueGroup()->valueField(), "ABC");
  EXPECT_NE(fieldLines("CODE", "").find("DFT('ABC')"), std::string::npos) << source();
  // The code as hexadecimal digits.
  showField("REC", "CODE");
  general = page<BasicsFieldPage>(pageid::namedField);
  kwDFT_ParameterGui* gui = general->defaultValueGroup()->gui();
  gui->button(kwDFT_ParameterGui::hexButton)->setLatched(1);
  pump();
  type(general->defaultValueGroup()->valueField(), "C1C2C3");
  EXPECT_NE(fieldLines("CODE", "").find("DFT(X'C1C2C3')"), std::string::npos) << source();
  // A name that takes null values defaults to them or to a text.
  showField("REC", "NAME");
  general = page<BasicsFieldPage>(pageid::namedField);
  gui = general->defaultValueGroup()->gui();
  gui->button(kwDFT_ParameterGui::textButton)->setLatched(1);
  pump();
  type(general->defaultValueGroup()->valueField(), "Nobody");
  EXPECT_NE(fieldLines("NAME", "TOTAL").find("DFT('Nobody')"), std::string::npos) << source();
  gui->button(kwDFT_ParameterGui::tokenButton)->setLatched(1);
  pump();
  EXPECT_NE(fieldLines("NAME", "TOTAL").find("DFT(*NULL)"), std::string::npos) << source();
  expectReloads(kPhysical);
}

// A typed default loses the blanks round it; a double-byte text of an open
// field gets its shift characters within the field's length.
TEST_F(FieldPagesTest, ATypedDefaultIsWrittenWhole) {
  openText("     A          R REC\n"
           "     A            CODE           5          DFT('O')\n"
           "     A            JNAME         10O         DFT('A')\n",
           kPhysical);
  showField("REC", "CODE");
  auto* general = page<BasicsFieldPage>(pageid::namedField);
  ASSERT_NE(general, nullptr);
  type(general->defaultValueGroup()->valueField(), " AB ");
  EXPECT_NE(fieldLines("CODE", "JNAME").find("DFT('AB')"), std::string::npos) << source();
  showField("REC", "JNAME");
  general = page<BasicsFieldPage>(pageid::namedField);
  type(general->defaultValueGroup()->valueField(), "\u3042\u3044");
  ND_Keyword* dft = FieldNode(field("REC", "JNAME")).findKeyword(static_cast<tokens>(TK_PF_DFT));
  ASSERT_NE(dft, nullptr);
  ASSERT_NE(dft->firstParm, nullptr);
  const std::string held(dft->firstParm->parmValue.text, dft->firstParm->parmTextLength);
  // The two characters between the shift characters, as the records hold them.
  ASSERT_EQ(held.size(), 8u);
  EXPECT_EQ(held.front(), DString::shiftOut);
  EXPECT_EQ(held.back(), DString::shiftIn);
}

// ALWNULL taken away takes a default of *NULL with it; given back, the
// same default comes back.
TEST_F(FieldPagesTest, ANullDefaultFollowsAlwnull) {
  openText(kDefaults, kPhysical);
  showField("REC", "NAME");  // ALWNULL DFT(*NULL)
  auto* general = page<BasicsFieldPage>(pageid::namedField);
  ASSERT_NE(general, nullptr);
  FieldSwitches* switches = general->switches();
  EXPECT_TRUE(switches->nullBox()->isSelected());
  switches->nullBox()->box()->click();
  EXPECT_TRUE(window().isEventWaiting(1084, 1084)) << "the page is asked to refresh";
  pump();
  EXPECT_EQ(fieldLines("NAME", "TOTAL").find("ALWNULL"), std::string::npos) << source();
  EXPECT_EQ(fieldLines("NAME", "TOTAL").find("DFT"), std::string::npos) << source();
  // The page shows the default going and coming with the switch.
  ASSERT_NE(general->defaultValueGroup(), nullptr);
  EXPECT_FALSE(general->defaultValueGroup()->box()->isSelected());
  const std::string without = source();
  switches->nullBox()->box()->click();
  pump();
  EXPECT_NE(fieldLines("NAME", "TOTAL").find("ALWNULL"), std::string::npos) << source();
  EXPECT_NE(fieldLines("NAME", "TOTAL").find("DFT(*NULL)"), std::string::npos) << source();
  EXPECT_TRUE(general->defaultValueGroup()->box()->isSelected());
  closeWindow();
  client.reset();
  ASSERT_NE(loadText(without, kPhysical), nullptr) << without;
}

// A display field whose type no longer allows editing loses its editing
// page, and gets it back with a numeric type.
TEST_F(FieldPagesTest, TheEditingPageFollowsTheFieldsType) {
  open("dspf/ACCTBAL.dds");
  showField("ACCTDTL", "CRDLIM");  // 9Y 0B EDTCDE(1)
  auto* general = page<BasicsFieldPage>(pageid::namedField);
  ASSERT_NE(general, nullptr);
  EXPECT_TRUE(hasTab(pageid::editing));
  ASSERT_NE(general->descriptionGroup(), nullptr);
  EXPECT_EQ(general->typeButtons().id(), 446u);
  general->typeButtons().button(3070)->click();  // character
  pump();
  EXPECT_FALSE(hasTab(pageid::editing));
  general->typeButtons().button(3071)->click();  // zoned
  pump();
  EXPECT_TRUE(hasTab(pageid::editing));
  keep("props-namedfield-description.png");
}

// The type buttons a field's file offers, latching picture buttons in rows:
// four below the label in display and printer files, seven and seven inside
// the frame in a physical file (its second row ending in date, time and
// timestamp), which a display file's reference definition page adds too;
// none in other file kinds. The field's type
// stays latched, also after a second click on it.
TEST_F(FieldPagesTest, TheTypeButtonsFollowTheFilesKind) {
  const Ids display = {3070, 3071, 3073, 3074}, dated = {3115, 3116, 3114};
  const Ids database = {3070, 3137, 3091, 3090, 3138, 3089, 3088}, doubleByte = {3135, 3087, 3086, 3136};
  auto with = [](Ids row, const Ids& more) {
    row.insert(row.end(), more.begin(), more.end());
    return row;
  };
  enum Holder { none, label, frame };
  struct Case {
    const char* design;  // lines, or a source of the corpus
    uint8_t kind;
    const char* record;
    const char* field;
    bool reference;
    std::vector<Ids> rows;  // left to right, top to bottom
    unsigned long latched;
    Holder holder;
  };
  const Case cases[] = {
      {"     A                                      DSPSIZ(24 80 *DS3)\n"
       "     A          R REC\n"
       "     A            NAME          10A  B  5 20\n"
       "     A            NAME2     R        B  6 20REFFLD(NAME)\n",
       kDisplay, "REC", "NAME", false, {display}, 3070, label},
      {"     A                                      DSPSIZ(24 80 *DS3)\n"
       "     A          R REC\n"
       "     A            NAME          10A  B  5 20\n"
       "     A            NAME2     R        B  6 20REFFLD(NAME)\n",
       kDisplay, "REC", "NAME2", true, {with(display, dated)}, 3070, label},
      {"prtf/CUSTLBL.dds", kPrinter, "LABEL", "ZIP1", false, {display}, 3071, label},
      {kDefaults, kPhysical, "REC", "TOTAL", false, {database, with(doubleByte, dated)}, 3090, frame},
      {"     A          R REC\n"
       "     A            TOTAL          9P 2\n"
       "     A            TOTAL2    R               REFFLD(TOTAL)\n",
       kPhysical, "REC", "TOTAL2", true, {database, with(doubleByte, dated)}, 3090, frame},
      {"     A          R CUSTR                     PFILE(CUSTMAST)\n"
       "     A            CUSNAM        30A\n",
       3, "CUSTR", "CUSNAM", false, {}, 0, none},  // a logical file
  };
  const Ids every = with(with(with(database, doubleByte), dated), {3071, 3073, 3074});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.design).substr(0, 60) + " " + c.field);
    closeWindow();
    client.reset();
    if (std::string(c.design).find('\n') == std::string::npos) open(c.design, c.kind);
    else openText(c.design, c.kind);
    showField(c.record, c.field);
    FieldTypeButtons* types = nullptr;
    if (c.reference) {
      auto* definition = page<ReferenceDefinitionPage>(pageid::referenceDefinition);
      ASSERT_NE(definition, nullptr);
      types = definition->typeButtons();
    } else {
      auto* general = page<BasicsFieldPage>(pageid::namedField);
      ASSERT_NE(general, nullptr);
      types = &general->typeButtons();
    }
    ASSERT_NE(types, nullptr);
    Ids offered;
    for (const Ids& row : c.rows) offered = with(offered, row);
    for (unsigned long id : every)
      EXPECT_EQ(types->button(id) != nullptr, std::count(offered.begin(), offered.end(), id) == 1) << id;
    long above = -1;
    if (c.holder == label) {
      ASSERT_NE(types->label(), nullptr);
      EXPECT_EQ(types->label()->text().str(), pageText(10236).str());
      above = types->label()->position().y();
    }
    EXPECT_EQ(types->label() != nullptr, c.holder == label);
    EXPECT_EQ(types->frame() != nullptr, c.holder == frame);
    if (types->frame()) {
      EXPECT_EQ(types->frame()->text().str(), pageText(10236).str());
    }
    for (const Ids& row : c.rows) {
      long left = -1;
      const long y = types->button(row.front())->position().y();
      EXPECT_GT(y, above) << row.front();
      for (unsigned long id : row) {
        ILatchButton* b = types->button(id);
        EXPECT_TRUE(b->hasPicture()) << id;
        EXPECT_EQ(b->isLatched(), id == c.latched) << id;
        EXPECT_EQ(b->position().y(), y) << id;
        EXPECT_GT(b->position().x(), left) << id;
        left = b->position().x();
      }
      above = y;
    }
    if (!c.latched) continue;
    types->button(c.latched)->click();
    pump();
    EXPECT_TRUE(types->button(c.latched)->isLatched());
  }
}

// Both button groups of a field's basics page tell the developer's trace
// when they end with the page.
TEST_F(FieldPagesTest, TheButtonGroupsEndsAreTraced) {
  openText("     A          R REC\n"
           "     A            NAME          10A  B  5 20\n",
           kDisplay);
  showField("REC", "NAME");
  ASSERT_NE(page<BasicsFieldPage>(pageid::namedField), nullptr);
  const testsupport::TempDir dir("buttontrace");
  const std::filesystem::path log = dir.path() / "trace.log";
  {
    const testsupport::ScopedEnv trace("OSTRIN_TRACE", log.string());
    closeWindow();
  }
  const std::string traced = testsupport::readFile(log);
  for (const char* scope : {"FieldUsageButtons::~FieldUsageButtons()", "FieldTypeButtons::~FieldTypeButtons()"})
    EXPECT_NE(traced.find(scope), std::string::npos) << scope << "\n" << traced;
}

// A database field's validity checks page follows its type: none for a
// floating-point field.
TEST_F(FieldPagesTest, ThePhysicalValidityPageFollowsTheFieldsType) {
  openText(kDefaults, kPhysical);
  showField("REC", "TOTAL");  // 9P 2
  auto* general = page<BasicsFieldPage>(pageid::namedField);
  ASSERT_NE(general, nullptr);
  EXPECT_TRUE(hasTab(pageid::validityChecking));
  general->typeButtons().button(3089)->click();  // floating point
  pump();
  EXPECT_FALSE(hasTab(pageid::validityChecking));
  general->typeButtons().button(3090)->click();  // packed
  pump();
  EXPECT_TRUE(hasTab(pageid::validityChecking));
}

// Removing the middle one of three keywords: a colour selects the one that
// followed it, a window title the one before it.
TEST_F(FieldPagesTest, ARemovedEntrySelectsItsNeighbour) {
  openText("     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A          R WIN                       WINDOW(5 10 8 40)\n"
           "     A  31                                  WDWTITLE((*TEXT 'One'))\n"
           "     A  32                                  WDWTITLE((*TEXT 'Two'))\n"
           "     A  33                                  WDWTITLE((*TEXT 'Three'))\n"
           "     A            F1            10A  O  2  2\n"
           "     A  31                                  COLOR(RED)\n"
           "     A  32                                  COLOR(BLU)\n"
           "     A  33                                  COLOR(WHT)\n",
           kDisplay);
  struct Case {
    anynode* node;
    unsigned long page;
    const char* selected;  // after the middle one went
  };
  const Case cases[] = {{reinterpret_cast<anynode*>(field("WIN", "F1")), pageid::colors, "WHT"},
                        {reinterpret_cast<anynode*>(record("WIN")), pageid::windowTitle, "One"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    showWindow(c.node, 0);
    pump();
    auto* list = page<KeywordListPage>(c.page);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->list().count(), 3u);
    list->list().select(1);
    pump();
    list->command(KeywordListPage::deleteId);
    pump();
    ASSERT_EQ(list->list().count(), 2u);
    EXPECT_NE(list->list().itemText(list->list().selection()).str().find(c.selected), std::string::npos);
  }
  expectReloads(kDisplay);
}

// The data-type choice list of display and printer fields: its items by
// type and file kind, and a choice written as the field's keyboard shift or
// precision.
TEST(FieldDataTypes, ItemsByTypeAndFileKind) {
  using Items = std::vector<unsigned long>;
  struct Case {
    unsigned type;
    DDS_TYPES kind;
    Items items;
  };
  const Case cases[] = {{FT_CHARACTER, DDS_DSPF, {0, 10316, 10315, 10317, 10320, 10321, 10322, 10323}},
                        {FT_CHARACTER, DDS_PRTF, {0, 10316}},
                        {FT_ZONED, DDS_DSPF, {0, 10317, 10318, 10319, 10320, 10321}},
                        {FT_ZONED, DDS_PRTF, {0, 10318}},
                        {FT_FLOAT_SINGLE, DDS_PRTF, {10324, 10325}},
                        {FT_FLOAT_DOUBLE, DDS_PF, {10324, 10325}},
                        {FT_DBCS_CAPABLE, DDS_DSPF, {10849, 10850, 10876, 10877}},
                        {FT_DBCS_CAPABLE, DDS_PRTF, {10876, 10877}},
                        {FT_CHARACTER, DDS_PF, {}},
                        {FT_PACKED, DDS_DSPF, {}}};
  for (const Case& c : cases)
    EXPECT_EQ(FieldTypeButtons::dataTypeItems(c.type, c.kind), c.items) << c.type << " " << c.kind;
}

TEST_F(FieldPagesTest, ADisplayFieldsKeyboardShiftIsChosenFromItsList) {
  open("dspf/ACCTBAL.dds");
  showField("ACCTDTL", "CRDLIM");  // 9Y 0B
  auto* general = page<BasicsFieldPage>(pageid::namedField);
  ASSERT_NE(general, nullptr);
  IComboBox* list = general->typeButtons().dataTypes();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 6u);
  EXPECT_EQ(list->itemText(list->selection()).str().substr(0, 1), "Y");
  list->select(list->locateText(pageText(10321)));  // D digits only
  pump();
  EXPECT_NE(linesWith(source(), "CRDLIM").find("9D 0B"), std::string::npos) << source();
  keep("props-namedfield-datatypes.png");
  // Floating point: the precision is the list's.
  general->typeButtons().button(3073)->click();
  pump();
  ASSERT_EQ(list->count(), 2u);
  list->select(1);  // double precision
  pump();
  EXPECT_NE(linesWith(source(), "CRDLIM").find("FLTPCN(*DOUBLE)"), std::string::npos) << source();
  expectReloads(kDisplay);
}

// A subfile page holds no more records than the subfile, and no more than
// fit the screen in the columns its lines leave; a line count fits the
// screen's width. A value beyond is refused with its limits, not written.
TEST_F(FieldPagesTest, TheSubfilePageSizeFitsTheSubfileAndTheScreen) {
  open("dspf/STOCKHZ.dds");  // SFLSIZ 200, SFLPAG 60, SFLLIN 4 on *DS3 and 2 on *DS4
  showWindow(reinterpret_cast<anynode*>(record("STKSFL")), 0);
  pump();
  auto* sizes = page<SubfileSizePage>(pageid::subfileControl);
  ASSERT_NE(sizes, nullptr);
  using P = SubfileSizePage;
  ND_Record* control = record("STKCTL");
  struct Case {
    unsigned long spin;
    long typed;
    long most;  // 0: taken
  };
  // The second-size switches name the other display size.
  EXPECT_STREQ(sizes->box(P::pageSecondBoxId).text().c_str(), "Own page size for 27 x 132");
  EXPECT_STREQ(sizes->box(P::linesSecondBoxId).text().c_str(), "Own value for 27 x 132");
  // The arrows stop where a page fills the subfile, and the lines the screen.
  EXPECT_EQ(sizes->spin(P::pageSizeId).upper(), 200);
  EXPECT_EQ(sizes->spin(P::linesId).upper(), 77);
  const Case cases[] = {{P::pageSizeId, 201, 200},  // more than the subfile holds
                        {P::pageSizeId, 100, 0},
                        {P::sizeId, 999, 0},
                        {P::pageSizeId, 385, 384},  // 80 / (4 + 1) columns of 24 rows
                        {P::linesId, 78, 77}};      // the 80 columns less the gaps
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string before = source();
    sizes->spin(c.spin).spinTo(c.typed);
    leave(sizes->spin(c.spin));
    if (c.most) {
      EXPECT_EQ(source(), before);
      EXPECT_NE(window().infoText().str().find(std::to_string(c.most)), std::string::npos) << window().infoText().str();
    } else {
      EXPECT_NE(source(), before);
    }
  }
  EXPECT_EQ(control->dszInfo[0], 100u);
  EXPECT_EQ(sizes->spin(P::pageSizeId).upper(), 384);  // the subfile of 999 holds more than the screen
  // The control record's own name and description.
  ASSERT_NE(sizes->recordNameGui(), nullptr);
  EXPECT_EQ(sizes->recordNameGui()->textControl()->entry()->text().str(), "STKCTL");
  type(sizes->recordNameGui()->textControl(), "stkhdr");
  EXPECT_NE(source().find("R STKHDR                    SFLCTL(STKSFL)"), std::string::npos) << source();
  type(sizes->descriptionGroup()->gui()->textControl(), "Stock codes");
  EXPECT_NE(linesWith(source(), "TEXT(").find("TEXT('Stock codes')"), std::string::npos) << source();
  keep("props-subfilecontrol-name.png");
  expectReloads(kDisplay);
}

// The subfile size as a program-to-system field: the list offers the
// record's five-digit zoned program fields only.
TEST_F(FieldPagesTest, TheSubfileSizeFieldListOffersFiveDigitProgramFields) {
  auto* sizes = showSubfileSizes("     A                                      SFLSIZ(&COUNT)\n"
                                   "     A                                      SFLPAG(0010)\n"
                                   "     A                                      SFLDSP\n"
                                   "     A            COUNT          5S 0P\n"
                                   "     A            ATTR           1A  P\n"
                                   "     A            TITLE         10A  O  1  2DSPATR(&ATTR)\n");
  ASSERT_NE(sizes, nullptr);
  std::vector<std::string> offered;
  for (unsigned long i = 0; i < sizes->fieldName().count(); ++i) offered.push_back(sizes->fieldName().itemText(i).str());
  EXPECT_EQ(offered, std::vector<std::string>{"COUNT"});
}

// With no size field named, the field list's box offers the first listed
// field, or a name for a new one when none is listed; only five-digit
// zoned (shift S) program fields are listed.
TEST_F(FieldPagesTest, TheSubfileSizeFieldBoxOffersAFirstName) {
  auto* sizes = showSubfileSizes("     A                                      SFLSIZ(0020)\n"
                                   "     A                                      SFLPAG(0010)\n"
                                   "     A                                      SFLDSP\n");
  ASSERT_NE(sizes, nullptr);
  EXPECT_EQ(sizes->fieldName().text().str(), "$NEW$FLD$");
  // Program fields come: a numeric-only one is not offered, a zoned one is.
  struct Step {
    char shift;
    const char* name;
    const char* shown;
  };
  for (const Step& step : {Step{'Y', "ROWSY", "$NEW$FLD$"}, Step{'S', "ROWS", "ROWS"}}) {
    FieldNode maker(nullptr);
    ND_Field* f = maker.createFieldNode(record("CTL"), FT_ZONED, 'P', step.shift, 5, 0);
    ASSERT_NE(f, nullptr);
    std::snprintf(f->fieldName, sizeof f->fieldName, "%s", step.name);
    sizes->refreshPage(1025, nullptr);  // refresh the whole page
    EXPECT_EQ(sizes->fieldName().text().str(), step.shown) << step.name;
  }
}

// The subfile size page follows every change of its record: a program
// field made and announced joins the size field list without a full
// refresh; the page names its own help panel.
TEST_F(FieldPagesTest, TheSubfileSizeFieldListFollowsAFieldMadeInTheRecord) {
  auto* sizes = showSubfileSizes("     A                                      SFLSIZ(0020)\n"
                                   "     A                                      SFLPAG(0010)\n"
                                   "     A                                      SFLDSP\n");
  ASSERT_NE(sizes, nullptr);
  EXPECT_EQ(sizes->helpId(), 28050u);
  EXPECT_EQ(sizes->fieldName().locateText(IString("ROWS")), IBaseListControl::notFound);
  FieldNode maker(nullptr);
  ND_Field* f = maker.createFieldNode(record("CTL"), FT_ZONED, 'P', 'S', 5, 0);
  ASSERT_NE(f, nullptr);
  std::snprintf(f->fieldName, sizeof f->fieldName, "%s", "ROWS");
  RecordNode(record("CTL")).notifyWithData(changeid::kFieldBack, f, 1);
  pump();
  EXPECT_NE(sizes->fieldName().locateText(IString("ROWS")), IBaseListControl::notFound);
  EXPECT_EQ(sizes->fieldName().text().str(), "ROWS");
}

// A size field name the page shows from the record is checked as a typed
// one: a name no field may have is named in the information area, a good
// one clears what was named before.
TEST_F(FieldPagesTest, TheSubfileSizeFieldNameFromTheRecordIsChecked) {
  auto* sizes = showSubfileSizes("     A                                      SFLSIZ(&COUNT)\n"
                                   "     A                                      SFLPAG(0010)\n"
                                   "     A                                      SFLDSP\n"
                                   "     A            COUNT          5S 0P\n");
  ASSERT_NE(sizes, nullptr);
  struct Case {
    const char* parameter;
    bool named;
  } const cases[] = {{"&1BAD", true}, {"&COUNT", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    ND_Keyword* size = RecordNode(record("CTL")).findKeyword(TK_SFLSIZ);
    ASSERT_NE(size, nullptr);
    KeywordNode keyword(size);
    keyword.stripParameters();
    keyword.createParameter(static_cast<par_type>(PAR_PROGRAM_FIELD), c.parameter, 0);
    RecordNode(record("CTL")).notifyWithData(changeid::kKeywordChanged, size, 1);
    pump();
    EXPECT_TRUE(sizes->fieldButton().isSelected());
    if (c.named)
      EXPECT_NE(window().infoText().str().find("1BAD"), std::string::npos) << window().infoText().str();
    else
      EXPECT_EQ(window().infoText().length(), 0u) << window().infoText().str();
  }
}

// A date field's default: *NULL while it takes null values, else a date
// of its format; a date in another format is refused. Its key switch makes
// the field a key.
TEST_F(FieldPagesTest, ADateFieldsDefaultIsADateOfItsFormat) {
  open("pf/ORDHDR.dds", kPhysical);
  showField("ORDHREC", "OHINVD");  // L DATFMT(*ISO) ALWNULL DFT(*NULL)
  auto* basics = page<DateTimeBasicsPage>(pageid::dateField);
  ASSERT_NE(basics, nullptr);
  DefaultValueGroup* defaults = basics->defaultValueGroup();
  ASSERT_NE(defaults, nullptr);
  kwDFT_ParameterGui* gui = defaults->gui();
  EXPECT_EQ(gui->kind(), PAR_SPECIAL_VALUE);
  EXPECT_TRUE(gui->button(kwDFT_ParameterGui::dateButton)->control()->isEnabled());
  EXPECT_FALSE(gui->button(kwDFT_ParameterGui::timeButton)->control()->isEnabled());
  EXPECT_FALSE(gui->button(kwDFT_ParameterGui::textButton)->control()->isEnabled());
  keep("props-datefield-default.png");
  // Switched to a date, the field's sample date is the default until one
  // is typed; a date of another format is refused.
  gui->button(kwDFT_ParameterGui::dateButton)->setLatched(1);
  pump();
  EXPECT_EQ(fieldLines("OHINVD", "OHTIME").find("DFT(*NULL)"), std::string::npos) << source();
  EXPECT_NE(fieldLines("OHINVD", "OHTIME").find("DFT('"), std::string::npos) << source();
  type(defaults->valueField(), "31.01.2026");
  EXPECT_GT(window().infoText().length(), 0u);
  EXPECT_EQ(fieldLines("OHINVD", "OHTIME").find("31.01.2026"), std::string::npos) << source();
  type(defaults->valueField(), "2026-01-31");
  EXPECT_NE(fieldLines("OHINVD", "OHTIME").find("DFT('2026-01-31')"), std::string::npos) << source();
  // Delete in the date empties a digit's place and keeps the separators
  // where they are.
  IEntryField& date = *defaults->valueField()->entry();
  date.setCursorPosition(5);
  date.sendEvent(IMessageId::keyDown, static_cast<unsigned long>(IKeyboardEvent::deleteKey), 0);
  EXPECT_EQ(date.text().str(), "2026- 1-31");
  EXPECT_EQ(date.cursorPosition(), 5u);
  type(defaults->valueField(), "2026-01-31");
  EXPECT_NE(fieldLines("OHINVD", "OHTIME").find("DFT('2026-01-31')"), std::string::npos) << source();
  // A key: the key field page comes.
  ASSERT_NE(basics->keyBox(), nullptr);
  EXPECT_TRUE(basics->keyBox()->isEnabled());
  basics->keyBox()->click();
  pump();
  EXPECT_NE(source().find("K OHINVD"), std::string::npos) << source();
  EXPECT_TRUE(hasTab(KeyFieldPage::pageId));
  expectReloads(kPhysical);
}

// A date reference field of a display file switches MAPVAL on its
// definition page: the keyword comes with the pair *CUR *CUR and its page,
// and goes with them; a character reference has no such switch to show.
TEST_F(FieldPagesTest, ADateReferenceSwitchesItsMappedValuesOnItsDefinitionPage) {
  openText("     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A          R DATES\n"
           "     A            FROMDT          L  B  3 20DATFMT(*ISO)\n"
           "     A            TODT      R        B  4 20REFFLD(FROMDT)\n"
           "     A            NAME          10A  B  5 20\n"
           "     A            NAME2     R        B  6 20REFFLD(NAME)\n",
           kDisplay);
  showField("DATES", "TODT");
  auto* definition = page<ReferenceDefinitionPage>(pageid::referenceDefinition);
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->helpId(), 28064u);
  ASSERT_NE(definition->mapValuesBox(), nullptr);
  EXPECT_TRUE(definition->mapValuesBox()->control()->isVisible());
  EXPECT_FALSE(definition->mapValuesBox()->isSelected());
  // A reference may have a date, time or timestamp type of its own.
  ASSERT_NE(definition->typeButtons()->button(3115), nullptr);
  EXPECT_TRUE(definition->typeButtons()->button(3115)->isLatched());
  EXPECT_FALSE(hasTab(pageid::mapValues));
  definition->mapValuesBox()->box()->click();
  pump();
  EXPECT_NE(fieldLines("TODT", "NAME").find("MAPVAL((*CUR *CUR))"), std::string::npos) << source();
  EXPECT_TRUE(hasTab(pageid::mapValues));
  keep("props-referencedefinition-mapval.png");
  const std::string with = source();
  definition->mapValuesBox()->box()->click();
  pump();
  EXPECT_EQ(fieldLines("TODT", "NAME").find("MAPVAL"), std::string::npos) << source();
  EXPECT_FALSE(hasTab(pageid::mapValues));
  closeWindow();
  client.reset();
  ASSERT_NE(loadText(with, kDisplay), nullptr) << with;
  openFrame();
  showField("DATES", "NAME2");
  definition = page<ReferenceDefinitionPage>(pageid::referenceDefinition);
  ASSERT_NE(definition, nullptr);
  EXPECT_FALSE(definition->mapValuesBox()->control()->isVisible());
  keep("props-referencedefinition-nomapval.png");
  // The type changed elsewhere (the design page's tool bar): the page shows
  // the date's format group, its type and the MAPVAL switch.
  ASSERT_FALSE(definition->dateFormat().isVisible());
  NamedField(field("DATES", "NAME2")).setFieldType(FT_DATE, 1);
  pump();
  EXPECT_TRUE(definition->dateFormat().isVisible());
  EXPECT_TRUE(definition->typeButtons()->button(3115)->isLatched());
  EXPECT_TRUE(definition->mapValuesBox()->control()->isVisible());
}

// A display field's date default switched on starts as a date of the
// field's format, so the source verifies; a typed one replaces it.
// The date page of a display file has no default group and its usage
// buttons; a database date's default starts as a date of its format.
TEST_F(FieldPagesTest, ADisplayDatePageHasItsUsageButtonsAndNoDefault) {
  openText("     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A          R FICHE\n"
           "     A            DERCDE          L  I 10 24DATFMT(*EUR)\n",
           kDisplay);
  showField("FICHE", "DERCDE");
  auto* shown = page<DateTimeBasicsPage>(pageid::dateField);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->defaultValueGroup(), nullptr);
  ASSERT_NE(shown->usageButtons(), nullptr);
  EXPECT_EQ(shown->usageButtons()->id(), 450u);
}

TEST_F(FieldPagesTest, ADatabaseDateDefaultStartsAsADateOfItsFormat) {
  openText("     A          R FICHE\n"
           "     A            DERCDE          L         DATFMT(*EUR)\n",
           kPhysical);
  showField("FICHE", "DERCDE");
  auto* basics = page<DateTimeBasicsPage>(pageid::dateField);
  ASSERT_NE(basics, nullptr);
  EXPECT_EQ(basics->usageButtons(), nullptr);
  DefaultValueGroup* defaults = basics->defaultValueGroup();
  ASSERT_NE(defaults, nullptr);
  // The value stands on the switch's row, after the buttons.
  const IWindow& value = *defaults->valueField()->control();
  const IWindow& toggle = *defaults->box()->box();
  EXPECT_LT(std::abs(value.position().y() - toggle.position().y()), toggle.size().height());
  EXPECT_GT(value.position().x(), toggle.position().x());
  EXPECT_FALSE(defaults->box()->isSelected());
  defaults->box()->box()->click();
  pump();
  EXPECT_NE(fieldLines("DERCDE", "").find("'01.01.0001'"), std::string::npos) << source();
  type(defaults->valueField(), "24.12.2026");
  EXPECT_NE(fieldLines("DERCDE", "").find("'24.12.2026'"), std::string::npos) << source();
  expectReloads(kPhysical);
}

// A database date's null default is set aside while its format takes a
// separator and comes back when it takes none; the page shows the sample
// above the name.
TEST_F(FieldPagesTest, ANullDefaultFollowsTheDateFormatsSeparator) {
  openText("     A          R FICHE\n"
           "     A            DERCDE          L         DATFMT(*ISO) ALWNULL DFT(*NULL)\n",
           kPhysical);
  showField("FICHE", "DERCDE");
  auto* basics = page<DateTimeBasicsPage>(pageid::dateField);
  ASSERT_NE(basics, nullptr);
  EXPECT_LT(basics->sampleEntry().position().y(), basics->nameAliasGroup().position().y());
  ASSERT_NE(basics->formatCanvas(), nullptr);
  FormatCanvas& formats = *basics->formatCanvas();
  auto choose = [&](const char* format) {
    const unsigned long at = formats.formatList().locateText(IString(format));
    ASSERT_NE(at, IBaseListControl::notFound) << format;
    formats.formatList().select(at);
    pump();
  };
  choose("*JUL");
  EXPECT_NE(fieldLines("DERCDE", "").find("DATFMT(*JUL)"), std::string::npos) << source();
  EXPECT_EQ(fieldLines("DERCDE", "").find("DFT(*NULL)"), std::string::npos) << source();
  choose("*USA");
  EXPECT_NE(fieldLines("DERCDE", "").find("DFT(*NULL)"), std::string::npos) << source();
  expectReloads(kPhysical);
}

// The pattern a date or time value is checked against follows the field's
// own format and separator in display and database files alike.
TEST_F(FieldPagesTest, DateAndTimeValuesFollowTheFieldsFormat) {
  struct Case {
    uint8_t kind;
    const char* source;
    const char* field;
    const char* pattern;
  };
  const Case cases[] = {
      {kDisplay, "     A            D1              L  I  2  2DATFMT(*EUR)\n", "D1", "dd.MM.yyyy"},
      {kDisplay,
       "     A            D1              L  I  2  2DATFMT(*MDY)\n"
       "     A                                      DATSEP('-')\n",
       "D1", "MM-dd-yy"},
      {kDisplay, "     A            D1              L  I  2  2\n", "D1", "yyyy-MM-dd"},
      {kDisplay, "     A            T1              T  I  2  2TIMFMT(*USA)\n", "T1", "hh:ii AM"},
      {kPhysical, "     A            D1              L         DATFMT(*DMY)\n", "D1", "dd/MM/yy"},
      {kPhysical,
       "     A            T1              T         TIMFMT(*HMS)\n"
       "     A                                      TIMSEP('.')\n",
       "T1", "hh.ii.ss"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const std::string head = c.kind == kDisplay ? "     A                                      DSPSIZ(24 80 *DS3)\n" : "";
    ASSERT_NE(loadText(head + "     A          R REC\n" + c.source, c.kind), nullptr);
    FieldNode node(field("REC", c.field));
    EXPECT_EQ(mappedValueFormat(node), c.pattern);
  }
}

}  // namespace

namespace {

// The buttons of a field's display-attribute page follow what is chosen: a
// program field must be named and may not set the attributes twice; values
// the field's keywords hold already add nothing, a selected keyword whose
// attributes are not all chosen can be changed.
class AttributeButtonsTest : public DesignerWindowTest {
 protected:
  DisplayAttributesPage* openAttributes(const char* recordName, const char* name) {
    showWindow(reinterpret_cast<anynode*>(field(recordName, name)), 0);
    pump();
    return page<DisplayAttributesPage>(pageid::displayAttributes);
  }
  static bool enabled(DisplayAttributesPage* page, unsigned long id) { return page->button(id).isEnabled(); }
  static void name(DisplayAttributesPage* page, const char* text) {
    page->attributeField().setText(IString(text));
    page->updateControlStates();
  }
};

TEST_F(AttributeButtonsTest, AProgramFieldIsNamedOnceAndValuesAddOnlyWhatIsNew) {
  open("dspf/STATUSB.dds");  // L1STS DSPATR(&L1ATR), L3STS 81 DSPATR(BL)
  DisplayAttributesPage* page = openAttributes("BOARD", "L1STS");
  ASSERT_NE(page, nullptr);
  page->byField().click();
  pump();
  name(page, "");
  EXPECT_NE(window().infoText().str(), "");  // a name is required
  EXPECT_FALSE(enabled(page, DisplayAttributesPage::addId));
  EXPECT_FALSE(enabled(page, DisplayAttributesPage::changeId));
  name(page, "l1atr");  // sets the attributes already
  EXPECT_EQ(window().infoText().str(), "");
  EXPECT_FALSE(enabled(page, DisplayAttributesPage::addId));
  name(page, "1ATR");  // no field's name
  EXPECT_NE(window().infoText().str(), "");
  EXPECT_FALSE(enabled(page, DisplayAttributesPage::addId));
  name(page, "L2STS");  // another field's name, not offered
  EXPECT_NE(window().infoText().str(), "");
  EXPECT_FALSE(enabled(page, DisplayAttributesPage::addId));
  name(page, "NEWATR");
  EXPECT_EQ(window().infoText().str(), "");
  EXPECT_TRUE(enabled(page, DisplayAttributesPage::addId));

  page = openAttributes("BOARD", "L3STS");
  ASSERT_NE(page, nullptr);
  page->byValue().click();
  pump();
  // The boxes set to what the field's DSPATR holds: nothing to add.
  auto chooseHeld = [page] {
    for (unsigned bit = 1; bit <= 0x8000; bit <<= 1)
      if (auto* box = page->displayGroup().box(static_cast<unsigned short>(bit));
          box && ((page->attributeBits() ^ page->allAttributeBits()) & bit))
        box->click();
    pump();
  };
  chooseHeld();
  ASSERT_NE(page->allAttributeBits(), 0u);
  EXPECT_FALSE(enabled(page, DisplayAttributesPage::addId));
  EXPECT_FALSE(enabled(page, DisplayAttributesPage::changeId));
  // An attribute no keyword holds yet: added, or the selected keyword
  // changed to it.
  page->list().select(0);
  pump();
  chooseHeld();
  EXPECT_FALSE(enabled(page, DisplayAttributesPage::changeId));
  unsigned short other = 1;
  while (other && (!page->displayGroup().box(other) || (other & page->allAttributeBits())))
    other = static_cast<unsigned short>(other << 1);
  ASSERT_NE(other, 0u);
  page->displayGroup().box(other)->click();
  pump();
  EXPECT_TRUE(enabled(page, DisplayAttributesPage::addId));
  EXPECT_TRUE(enabled(page, DisplayAttributesPage::changeId));
}

// Two keywords, HI and RI, the HI one selected: the choice changes it only
// when it leaves out HI or brings a bit neither keyword has.
TEST_F(AttributeButtonsTest, ChangeNeedsABitTheSelectedKeywordLosesOrOneNoKeywordHas) {
  openText(
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC1\n"
      "     A            FLD1          10A  B  2  2DSPATR(HI)\n"
      "     A                                      DSPATR(RI)\n");
  DisplayAttributesPage* page = openAttributes("REC1", "FLD1");
  ASSERT_NE(page, nullptr);
  page->byValue().click();
  pump();
  constexpr unsigned short kBL = 0x0002, kHI = 0x0004, kRI = 0x0010;
  struct Case {
    unsigned short chosen;
    bool add, change;
  } const cases[] = {
      {kHI, false, false},            // the selected keyword's own bits
      {kHI | kRI, false, false},      // the other keyword's bit beside them
      {kRI, false, true},             // HI left out
      {kHI | kBL, true, true},        // a bit no keyword has
      {0, false, false},              // nothing chosen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    page->list().select(0);
    pump();
    for (unsigned short bit : {kBL, kHI, kRI})
      if (((page->attributeBits() ^ c.chosen) & bit) != 0) page->displayGroup().box(bit)->click();
    pump();
    ASSERT_EQ(page->attributeBits(), c.chosen);
    EXPECT_EQ(enabled(page, DisplayAttributesPage::addId), c.add);
    EXPECT_EQ(enabled(page, DisplayAttributesPage::changeId), c.change);
  }
}

// The colour page: a colour the field has not enables Add, and Change as
// soon as the list holds a keyword, selected or not; Change without a
// selection gives the first keyword the colour. The colour it has already
// enables neither.
TEST_F(AttributeButtonsTest, ChangeFollowsTheListNotItsSelection) {
  open("dspf/ORDHDR.dds");  // REQBY 43 COLOR(YLW)
  showWindow(reinterpret_cast<anynode*>(field("HEADER", "REQBY")), 0);
  pump();
  window().notebook().turnToPage(pageid::colors);
  pump();
  auto* page = this->page<FieldColorPage>(pageid::colors);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->list().count(), 1u);
  page->list().deselectAll();
  page->latch(1);  // BLU
  page->updateControlStates();
  EXPECT_TRUE(page->button(FieldColorPage::addId).isEnabled());
  EXPECT_TRUE(page->button(FieldColorPage::changeId).isEnabled());
  page->button(FieldColorPage::changeId).click();
  pump();
  ASSERT_EQ(page->list().count(), 1u);
  EXPECT_NE(page->list().itemText(0).str().find("COLOR(BLU)"), std::string::npos) << page->list().itemText(0).str();
  page->updateControlStates();  // BLU is the field's now
  EXPECT_FALSE(page->button(FieldColorPage::addId).isEnabled());
  EXPECT_FALSE(page->button(FieldColorPage::changeId).isEnabled());
}

// The attributes page's fly-over help switches its attribute buttons' texts
// with its own; the focus it takes goes to the field radio button while
// that is chosen.
TEST_F(AttributeButtonsTest, TheAttributeButtonsFollowThePagesFlyOverHelpAndFocus) {
  open("dspf/ORDHDR.dds");
  DisplayAttributesPage* page = openAttributes("HEADER", "CUSTNO");
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->fieldGroup(), nullptr);
  for (const int on : {0, 1}) {
    page->enableFlyOverHelp(on);
    EXPECT_EQ(page->displayGroup().isFlyOverHelpOn(), on);
    EXPECT_EQ(page->fieldGroup()->isFlyOverHelpOn(), on);
    EXPECT_EQ(page->flyOverHelp().isEnabled(), on);
  }
  page->byField().click();
  pump();
  page->takeFocus();
  pump();
  EXPECT_TRUE(page->byField().hasFocus());
  page->byValue().click();
  pump();
  page->takeFocus();
  pump();
  EXPECT_FALSE(page->byField().hasFocus());
}

// The box offers the record's one-character program fields only; a name it
// does not offer is written all the same, offered from then on and
// reported.
TEST_F(AttributeButtonsTest, AnUnofferedProgramFieldIsWrittenAndReported) {
  openText(
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC\n"
      "     A            STS           10A  O  2  2DSPATR(&A1)\n"
      "     A            A1             1A  P\n"
      "     A            A2             1A  P\n"
      "     A            OTH           10A  O  3  2DSPATR(&A2)\n"
      "     A            INP            5Y 0I  4  2RANGE(1 999)\n"
      "     A                                      CHKMSGID(ABC0001 MSGF &MSGDTA)\n"
      "     A            MSGDTA        10A  P\n");
  DisplayAttributesPage* page = openAttributes("REC", "STS");
  ASSERT_NE(page, nullptr);
  IComboBox& box = page->attributeField();
  std::vector<std::string> offered;
  for (unsigned long i = 0; i < box.count(); ++i) offered.push_back(box.itemText(i).str());
  EXPECT_EQ(offered, (std::vector<std::string>{"A1", "A2"}));

  page->byField().click();
  pump();
  name(page, "a3");
  ASSERT_TRUE(enabled(page, DisplayAttributesPage::addId));
  // The lines of STS up to the next field.
  auto statusLines = [this] {
    const std::string text = source();
    const size_t from = text.find(" STS ");
    return from == std::string::npos ? std::string() : text.substr(from, text.find(" A1 ", from) - from);
  };
  page->button(DisplayAttributesPage::addId).click();
  pump();
  EXPECT_NE(statusLines().find("DSPATR(&A3)"), std::string::npos) << source();
  EXPECT_NE(box.locateText(IString("A3")), IBaseListControl::notFound);
  const std::string said = window().infoText().str();
  EXPECT_NE(said.find("no program-to-system field A3"), std::string::npos) << said;
  // An offered name says nothing.
  page->list().select(0);
  pump();
  name(page, "A2");
  page->button(DisplayAttributesPage::changeId).click();
  pump();
  EXPECT_NE(statusLines().find("DSPATR(&A2)"), std::string::npos) << source();
  EXPECT_EQ(window().infoText().str(), "");
}

}  // namespace

namespace {

// A continued field's width lies between 1 and one less than its length,
// at most the screen's width; the width set is written.
// The usage buttons' fly-over help is switched with the page's.
TEST_F(AttributeButtonsTest, TheUsageButtonsFollowThePagesFlyOverHelp) {
  openText(
      "     A          R REC\n"
      "     A            NOTE          10A  B  2  2\n");
  showWindow(reinterpret_cast<anynode*>(field("REC", "NOTE")), 0);
  pump();
  auto* general = page<BasicsFieldPage>(pageid::namedField);
  ASSERT_NE(general, nullptr);
  ASSERT_NE(general->usageGroup(), nullptr);
  FieldUsageButtons& usages = *general->usageGroup();
  for (const int on : {0, 1, 0}) {
    SCOPED_TRACE(on);
    general->enableFlyOverHelp(on);
    EXPECT_EQ(general->flyOverHelp().isEnabled(), on);
    EXPECT_EQ(usages.isFlyOverHelpOn(), on);
    for (const char usage : {'I', 'O', 'B'}) EXPECT_EQ(usages.flyText(usage).length() > 0, on != 0) << usage;
  }
}

// A double-byte length stays even: an arrow's step onto an odd value goes
// one further the same way; an odd length typed goes up one when left by
// the focus or by Enter.
TEST_F(AttributeButtonsTest, ADoubleByteLengthStaysEven) {
  openText(
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC\n"
      "     A            FLD1          10J  B  3  2\n");
  const struct {
    long typed;
    bool enter;
    long shown;
  } cases[] = {{7, false, 8}, {13, true, 14}, {11, false, 12}, {9, false, 10}, {6, true, 6}, {7, false, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    showWindow(reinterpret_cast<anynode*>(field("REC", "FLD1")), 0);
    pump();
    auto* general = page<BasicsFieldPage>(pageid::namedField);
    ASSERT_NE(general, nullptr);
    ISpinButton& length = general->lengthGroup().length();
    const long before = length.value();
    length.spinTo(c.typed);
    // A step of one from the value shown is an arrow's: it goes on at once.
    if (c.typed == before + 1 || c.typed == before - 1) {
      EXPECT_EQ(length.value(), c.shown);
    }
    if (c.enter)
      pressEnter(length);
    else
      leave(length);
    pump();
    EXPECT_EQ(length.value(), c.shown);
    EXPECT_EQ(long(NamedField(field("REC", "FLD1")).length()), c.shown);
  }
}

TEST_F(AttributeButtonsTest, AContinuedFieldsWidthFollowsItsLength) {
  openText(
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC\n"
      "     A            NOTE          40A  B  2  2\n"
      "     A            LONG         200A  B  8  2\n");
  const struct {
    const char* field;
    long highest, width;
  } cases[] = {{"NOTE", 39, 20}, {"LONG", 80, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    showWindow(reinterpret_cast<anynode*>(field("REC", c.field)), 0);
    pump();
    auto* general = page<BasicsFieldPage>(pageid::namedField);
    ASSERT_NE(general, nullptr);
    FieldLengthGroup& lengths = general->lengthGroup();
    ASSERT_NE(lengths.continued(), nullptr);
    lengths.continued()->click();
    pump();
    EXPECT_EQ(lengths.width()->lower(), 1);
    EXPECT_EQ(lengths.width()->upper(), c.highest);
    const long first = long(NamedField(field("REC", c.field)).CNTFLD());
    EXPECT_TRUE(first >= 1 && first <= c.highest) << first;
    lengths.width()->spinTo(c.width);
    leave(*lengths.width());
    pump();
    EXPECT_EQ(long(NamedField(field("REC", c.field)).CNTFLD()), c.width);
  }
  // An output field may not be continued: its CNTFLD goes, and comes back
  // with the usage that allows it.
  auto* general = page<BasicsFieldPage>(pageid::namedField);
  ASSERT_NE(general, nullptr);
  FieldLengthGroup& lengths = general->lengthGroup();
  // The frame and the labels of length, decimals and width have their own ids.
  EXPECT_NE(dynamic_cast<IGroupBox*>(lengths.windowWithId(491)), nullptr);
  for (unsigned long id : {496ul, 497ul, 498ul})
    EXPECT_NE(dynamic_cast<IStaticText*>(lengths.windowWithId(id)), nullptr) << id;
  IWindow* widthLabel = lengths.windowWithId(498);
  ASSERT_NE(widthLabel, nullptr);
  {
    // Inside the frame: length and decimals side by side, each heading
    // above its spin; the continued box under them, then the width label
    // with the width spin under the decimals.
    auto at = [](IWindow& w) { return w.position(); };
    IWindow& frame = *lengths.windowWithId(491);
    const IPoint lengthHead = at(*lengths.windowWithId(496)), decimalsHead = at(*lengths.windowWithId(497));
    EXPECT_EQ(decimalsHead.y(), lengthHead.y());
    EXPECT_GT(decimalsHead.x(), lengthHead.x());
    EXPECT_GT(at(lengths.length()).y(), lengthHead.y());
    EXPECT_EQ(at(lengths.length()).x(), lengthHead.x());
    EXPECT_EQ(at(lengths.decimals()).y(), at(lengths.length()).y());
    EXPECT_EQ(at(lengths.decimals()).x(), decimalsHead.x());
    EXPECT_GT(at(*lengths.continued()).y(), at(lengths.length()).y());
    EXPECT_GT(at(*widthLabel).y(), at(*lengths.continued()).y());
    EXPECT_EQ(at(*lengths.width()).x(), decimalsHead.x());
    EXPECT_GT(lengthHead.x(), at(frame).x());
    EXPECT_LT(at(*lengths.width()).y() + long(lengths.width()->size().height()),
              at(frame).y() + long(frame.size().height()));
    EXPECT_LT(at(*lengths.width()).x() + long(lengths.width()->size().width()),
              at(frame).x() + long(frame.size().width()));
    picture(window(), "props-namedfield-length-dspf.png");
  }
  FieldNode(field("REC", "LONG")).setUsage('O');
  pump();
  EXPECT_EQ(NamedField(field("REC", "LONG")).CNTFLD(), 0u);
  EXPECT_FALSE(lengths.continued()->isEnabled());
  EXPECT_FALSE(lengths.width()->isEnabled());
  EXPECT_FALSE(widthLabel->isEnabled());
  FieldNode(field("REC", "LONG")).setUsage('B');
  pump();
  EXPECT_EQ(NamedField(field("REC", "LONG")).CNTFLD(), 60u);
  EXPECT_TRUE(lengths.continued()->isEnabled());
  EXPECT_TRUE(lengths.continued()->isSelected());
  EXPECT_TRUE(lengths.width()->isEnabled());
  EXPECT_TRUE(widthLabel->isEnabled());
  // Not continued: the width and its label go grey together.
  lengths.continued()->click();
  pump();
  EXPECT_FALSE(lengths.width()->isEnabled());
  EXPECT_FALSE(widthLabel->isEnabled());
  lengths.continued()->click();
  pump();
  EXPECT_TRUE(widthLabel->isEnabled());
  const std::string written = source();
  EXPECT_NE(linesWith(written, "NOTE").find("CNTFLD(20)"), std::string::npos) << written;
  EXPECT_NE(linesWith(written, "LONG").find("CNTFLD(60)"), std::string::npos) << written;
  closeWindow();
  client.reset();
  loadText(written, kDisplay);  // verifies with no error
}

}  // namespace

namespace {

class FieldRenameTest : public DesignerWindowTest {
 protected:
  void rename(const char* recordName, const char* from, const char* to) {
    showWindow(reinterpret_cast<anynode*>(field(recordName, from)), 0);
    pump();
    auto* named = page<BasicsFieldPage>(pageid::namedField);
    ASSERT_NE(named, nullptr);
    named->nameEntry().setText(IString(to));
    leave(named->nameEntry());
    pump();
  }
};

TEST_F(FieldRenameTest, TheAttributeFieldsNewNameReachesItsKeyword) {
  open("dspf/STATUSB.dds");  // L1STS DSPATR(&L1ATR), L2STS DSPATR(&L2ATR)
  rename("BOARD", "L1ATR", "L1COLR");
  std::string written = source();
  EXPECT_NE(linesWith(written, "L1STS").find("DSPATR(&L1COLR)"), std::string::npos) << written;
  EXPECT_NE(linesWith(written, "L2STS").find("DSPATR(&L2ATR)"), std::string::npos) << written;
  // A field of another usage names nothing.
  rename("BOARD", "L2STS", "L2STAT");
  written = source();
  EXPECT_NE(linesWith(written, "L2STAT").find("DSPATR(&L2ATR)"), std::string::npos) << written;
  closeWindow();
  client.reset();
  loadText(written, kDisplay);  // verifies again
  EXPECT_NE(field("BOARD", "L1COLR"), nullptr);
}

}  // namespace

namespace {

// A database record that takes FORMAT shares another file's format: its
// own fields and keys are hidden and it takes the file's name; without
// FORMAT they come back, except a field the user had deleted before.
TEST_F(FieldPagesTest, FormatHidesTheRecordsFieldsAndKeysAndTheirReturnIsExact) {
  open("pf/TRANLOG.dds", kPhysical);  // TRANREC: six fields, keys TRAMT and TRSEQ
  ND_Record* tranrec = record("TRANREC");
  ASSERT_NE(tranrec, nullptr);
  // The user deleted TRTEXT before.
  AnyNode(reinterpret_cast<anynode*>(field("TRANREC", "TRTEXT"))).logicallyDelete(tranrec, 1);
  showWindow(reinterpret_cast<anynode*>(tranrec), 0);
  pump();
  auto* basics = page<BasicsRecordPage>(pageid::recordBasics);
  ASSERT_NE(basics, nullptr);
  struct Counter : AnynodeObserver {
    std::vector<MNotifier::ChangeId> seen;
    void update() override {}
    int update(MNotifier::ChangeId id, MNotifier::MNotificationData*) override {
      seen.push_back(id);
      return 0;
    }
    int count(MNotifier::ChangeId id) const { return static_cast<int>(std::count(seen.begin(), seen.end(), id)); }
  } counter;
  RecordNode watched(tranrec, &counter);

  RecordNode node(tranrec);
  ND_Keyword* format = node.createKeyword(TK_PF_FORMAT, 0, nullptr, 1);
  ASSERT_NE(format, nullptr);
  KeywordNode(format).replaceParameter("ARCHLIB/TRANARC", PAR_QUALIFIED_NAME, 1);
  pump();
  EXPECT_STREQ(tranrec->recName, "TRANARC");
  EXPECT_EQ(QryFirst(tranrec, NT_FIELD), nullptr);
  EXPECT_EQ(counter.count(changeid::kFieldDeleted), 5);
  EXPECT_EQ(counter.count(changeid::kKeyDeleted), 2);
  EXPECT_TRUE(basics->nameGui()->isEnabled());  // no host server configured
  std::string written = source();
  EXPECT_NE(written.find("R TRANARC"), std::string::npos) << written;
  EXPECT_NE(written.find("FORMAT(ARCHLIB/TRANARC)"), std::string::npos) << written;
  EXPECT_EQ(written.find("TRSEQ"), std::string::npos) << written;

  counter.seen.clear();
  RecordNode(tranrec).deleteKeywords(TK_PF_FORMAT);
  pump();
  EXPECT_STREQ(tranrec->recName, "TRANREC");
  EXPECT_EQ(counter.count(changeid::kFieldBack), 5);
  EXPECT_EQ(counter.count(changeid::kKeyBack), 2);
  EXPECT_EQ(field("TRANREC", "TRTEXT"), nullptr);  // deleted before, stays deleted
  ASSERT_NE(field("TRANREC", "TRSEQ"), nullptr);
  written = source();
  EXPECT_EQ(written.find("FORMAT"), std::string::npos) << written;
  EXPECT_NE(written.find("K TRSEQ"), std::string::npos) << written;
  EXPECT_NE(written.find("K TRAMT"), std::string::npos) << written;
  EXPECT_EQ(written.find("TRTEXT"), std::string::npos) << written;
  expectReloads(kPhysical);
}

}  // namespace

namespace {

// FORMAT switched on the record's page and its file typed: the record
// shares that file's format; switched off, the record is its own again.
TEST_F(FieldPagesTest, TheRecordPageNamesTheFileWhoseFormatTheRecordShares) {
  open("pf/TRANLOG.dds", kPhysical);
  ND_Record* tranrec = record("TRANREC");
  showWindow(reinterpret_cast<anynode*>(tranrec), 0);
  pump();
  auto* basics = page<BasicsRecordPage>(pageid::recordBasics);
  ASSERT_NE(basics, nullptr);
  ASSERT_NE(basics->formatGroup(), nullptr);
  QualifiedNameSwitch& format = basics->formatGroup()->group();
  auto* box = static_cast<kwCheckBox*>(format.selector()->selectorWidget());
  EXPECT_FALSE(box->box()->isSelected());
  EXPECT_FALSE(format.nameField()->isEnabled());
  keep("props-physicalrecord.png");
  box->box()->click();
  pump();
  EXPECT_TRUE(format.nameField()->isEnabled());
  // The browse dialog opens over the properties window.
  IWindow* dialogOwner = nullptr;
  dbBrowser::setHostServices({[] { return 1u; }, [&dialogOwner](int, IWindow* owner) {
                                dialogOwner = owner;
                                return IString();
                              }});
  format.browser()->setEnabled(1);
  static_cast<IPushButton*>(format.browser()->items()[0]->control())->click();
  dbBrowser::setHostServices({});
  EXPECT_EQ(dialogOwner, &window());
  format.nameField()->entry()->setText("tranarc");
  format.component()->guis()[1]->changed(format.nameField(), 1);
  format.libraryField()->entry()->setText("archlib");
  format.component()->guis()[0]->changed(format.libraryField(), 1);
  pump();
  std::string written = source();
  EXPECT_NE(written.find("R TRANARC"), std::string::npos) << written;
  EXPECT_NE(written.find("FORMAT(ARCHLIB/TRANARC)"), std::string::npos) << written;
  EXPECT_EQ(written.find("TRSEQ"), std::string::npos) << written;
  box->box()->click();
  pump();
  written = source();
  EXPECT_EQ(written.find("FORMAT"), std::string::npos) << written;
  EXPECT_NE(written.find("R TRANREC"), std::string::npos) << written;
  EXPECT_NE(written.find("K TRSEQ"), std::string::npos) << written;
  expectReloads(kPhysical);
}

}  // namespace
