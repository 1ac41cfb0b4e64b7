// The properties of a field row against the stand-in host over the server
// path: what the dialog shows is what the file's description says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/gui/iheadless.h"
#include "standins/host/tests/servedhost.h"
#include "workbench/listdialogs/listdialogs.h"

namespace {

// The fixture registers under this name and each dialog is opened with it, so both sides have to
// keep using the one constant.
constexpr const char* kServer = "PROPHOST";

// A physical file with a field of each kind the dialog tells apart.
const char* const kInvoiceSource =
    "     A          R INVREC\n"
    "     A            AMOUNT         9P 2       TEXT('Amount due')\n"
    "     A                                      COLHDG('Invoice' 'amount')\n"
    "     A                                      EDTCDE(J $)\n"
    "     A                                      RANGE(1 999)\n"
    "     A                                      ALIAS(AMOUNT_DUE)\n"
    "     A            CUSNO          7S 0       EDTWRD('   0   ')\n"
    "     A                                      COMP(GT 0)\n"
    "     A            RATE           8F 4       FLTPCN(*DOUBLE)\n"
    "     A            CODE           4H         CHECK(AB)\n"
    "     A            NAME          30          TEXT('Customer''s name')\n"
    "     A            DUE             L\n";

class FieldPropertiesOnHost : public hosttest::ServedHostTest {
protected:
  FieldPropertiesOnHost() : ServedHostTest(kServer, "properties-host") {}
  // The base class sets up first, then the source goes in as member INVOICE of APPLIB/QDDSSRC,
  // with attribute PF. The test's dialogs name the same file as APPLIB/INVOICE.
  void SetUp() override {
    ServedHostTest::SetUp();
    library_.putMemberText("APPLIB", "QDDSSRC", "INVOICE", "PF", kInvoiceSource);
  }
};

// A control that doesn't exist yields "(none)" instead of an empty string, so the many cases that
// expect "" still fail when the control is missing.
std::string shown(PropertiesDialog& dialog, unsigned long id) {
  IWindow* window = dialog.windowWithId(id);
  return window ? std::string(window->text().c_str()) : std::string("(none)");
}

TEST_F(FieldPropertiesOnHost, EachValueOfTheFieldsDescriptionIsShown) {
  struct Case {
    const char *field, *type, *length, *text, *alias, *heading1, *heading2, *editing;
    std::vector<std::string> keywords;
  };
  // Values are expected in display form: 9P 2 becomes "9.2", 7S 0 drops its zero decimals to "7",
  // and the date has length 10 although its source line gives none. The doubled quote in NAME's
  // text becomes a single one. Keywords with a control of their own, such as TEXT or ALIAS, stay
  // out of the keyword list, and FLTPCN(*DOUBLE) shows up just in the type.
  const Case cases[] = {
      {"AMOUNT", "Packed decimal", "9.2", "Amount due", "AMOUNT_DUE", "Invoice", "amount", "EDTCDE(J $)",
       {"RANGE(1 999)"}},
      {"CUSNO", "Zoned decimal", "7", "", "", "", "", "EDTWRD(   0   )", {"COMP(GT 0)"}},
      {"RATE", "Float double", "8.4", "", "", "", "", "", {}},
      {"CODE", "Hex", "4", "", "", "", "", "", {"CHECK(AB)"}},
      {"NAME", "Alphabetic", "30", "Customer's name", "", "", "", "", {}},
      {"DUE", "Date", "10", "", "", "", "", "", {}},
  };
  // Declared outside the loop so that the owner outlives each dialog opened on it.
  ListWindow owner(200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const std::string spec = std::string("APPLIB/INVOICE/INVREC/") + c.field;
    PropertiesDialog dialog(&owner, nullptr, nullptr, kindField, c.field, "APPLIB/INVOICE/INVREC", spec.c_str(),
                            kServer, "");
    EXPECT_EQ(shown(dialog, 3615), c.type);
    EXPECT_EQ(shown(dialog, 3663), c.length);
    EXPECT_EQ(shown(dialog, 3619), c.text);
    EXPECT_EQ(shown(dialog, 3661), c.alias);
    EXPECT_EQ(shown(dialog, 3665), c.heading1);
    EXPECT_EQ(shown(dialog, 3666), c.heading2);
    // No COLHDG in the source has a third part, so this heading stays empty for each field.
    EXPECT_EQ(shown(dialog, 3667), "");
    EXPECT_EQ(shown(dialog, 3669), c.editing);
    // The cast gives null both for a missing control and for one that is no list box. The
    // assertion then leaves the whole test, so later fields go unchecked.
    auto* keywords = dynamic_cast<IListBox*>(dialog.windowWithId(3671));
    ASSERT_NE(keywords, nullptr);
    std::vector<std::string> listed;
    for (unsigned i = 0; i < keywords->count(); ++i) listed.emplace_back(keywords->itemText(i).c_str());
    // Comparing whole vectors also catches an extra keyword or a changed order.
    EXPECT_EQ(listed, c.keywords);
  }
}

}  // namespace
