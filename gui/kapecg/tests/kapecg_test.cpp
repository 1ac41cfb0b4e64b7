// The executable part definitions written from a design with a part of
// every class: read back by the run time's reader and by the build-time
// validation, every part's record the part's attribute text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/controlkit/parttypes.h"
#include "gui/kapecg/kapecg.h"
#include "gui/partmodel/designfile.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/parts/attrtext.h"
#include "gui/partmodel/parts/formatwindows.h"
#include "gui/partmodel/parts/pwindow.h"
#include "gui/partmodel/parts/referenceparts.h"
#include "gui/partmodel/persistent.h"
#include "gui/partmodel/ormel.h"
#include "gui/partmodel/ormelmanager.h"
#include "platform/testsupport/buildpath.h"
#include "platform/testsupport/scriptrun.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/filedata.h"
#include "runtime/apprun/definitions.h"
#include "runtime/apprun/partfactory.h"
#include "runtime/partrun/partlibrary.h"
#include "runtime/appvalidate/vuvbt.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out.push_back(line);
  }
  return out;
}

TEST(CodeLibrary, DefinitionsOfEveryPartReadBackAtRunAndBuildTime) {
  testsupport::FreshAccount account("kapecg");
  fs::copy_file(fs::path(PARTMODEL_FIXTURES) / "everypart.def", account.work() / "everypart.def");
  const std::string designdoc = testsupport::buildPath("tests/designdoc");
  ASSERT_EQ(testsupport::runScript(account.start(designdoc, {"convert", "everypart.def", "EVERY.odf", "--binary"}), "").status, 0);
  const testsupport::ScriptRun attrtext = testsupport::runScript(account.start(designdoc, {"attrtext", "EVERY.odf"}), "");
  ASSERT_EQ(attrtext.status, 0) << attrtext.err;

  const fs::path duv = account.work() / "EVERY.DUV";
  {
    // The design file's windows, as its document lists them.
    const std::string image = plat::readFileBytes(account.work() / "EVERY.odf");
    OrmelStreamHost host;
    char type = 0;
    auto* root = dynamic_cast<ormel::OrmelObject*>(readDesignImage(host, designImageRootClass(image), image, type));
    ASSERT_NE(root, nullptr);
    ormel::Environment* ev = ormel::ormelGetGlobalEnvironment();
    std::vector<PWindow*> windows;
    if (auto* part = dynamic_cast<PWindow*>(root)) windows.push_back(part);
    ormel::OrmelObject* document = root;
    if (ormel::Method guido = ormel::ormelResolveByName(root, "_get_guido"))
      document = ormel::ormelCall<ormel::OrmelObject*>(guido, root, ev);
    if (ormel::Method next = windows.empty() ? ormel::ormelResolveByName(document, "getNextPWindow") : nullptr)
      for (bool more = false;; more = true) {
        auto* w = ormel::ormelCall<PWindow*>(next, document, ev, more);
        if (!w) break;
        windows.push_back(w);
      }
    ASSERT_EQ(windows.size(), 1u);
    plat::replaceFile(duv, kapecg::executableDefinitions(windows, ev, nullptr, nullptr));
    // Once more with a window name of one word, as a part's name is.
    windows.front()->_set_s_Name(ev, "EVERYPART");
    plat::replaceFile(account.work() / "EVERYPART.DUV", kapecg::executableDefinitions(windows, ev, nullptr, nullptr));
    ormel::ormelFree(root, ev);
    ormel::ormelExceptionFree(ev);
  }

  // The run time reads it, every part after its parent, each record the
  // part's attribute text.
  apprun::Definitions definitions;
  apprun::DefinitionsReader reader(definitions);
  ASSERT_EQ(reader.readHeader(duv.string()), 0);
  ASSERT_EQ(reader.readParts(), 0);
  std::vector<std::string> records;
  for (const auto& part : definitions.parts) records.push_back(part.record);
  EXPECT_EQ(records, lines(attrtext.out));
  ASSERT_EQ(records.size(), 43u);
  EXPECT_EQ(definitions.parts.front().parent, -1);
  // The part library restores every part's persistent part from its record.
  {
    apprun::Definitions named;
    apprun::DefinitionsReader namedReader(named);
    ASSERT_EQ(namedReader.readHeader((account.work() / "EVERYPART.DUV").string()), 0);
    ASSERT_EQ(namedReader.readParts(), 0);
    apprun::PartFactory factory({account.work(), testsupport::buildPath("stage/lib")});
    std::string unreadable;
    for (const auto& part : named.parts) {
      try {
        partrun::PControl* made = nullptr;
        ASSERT_EQ(factory.createPersistent(part.className, &made), 0) << part.className;
        std::unique_ptr<partrun::PControl> persistent(made);
        persistent->restore(part.record.c_str());
        EXPECT_EQ(persistent->namedValueCount(), 0u) << part.record;
      } catch (...) {
        unreadable += part.className + " ";
      }
    }
    // Every type's record is one the part library reads.
    EXPECT_EQ(unreadable, "");
  }

  // The build time reads it with every class registered with the part library.
  std::string table;
  for (const auto& type : controlkit::kPartTypes) table += std::string(type.className) + " partrun CPP\n";
  std::ofstream(account.work() / "kapnctrl.tbl") << table;
  const fs::path was = fs::current_path();
  fs::current_path(account.work());
  EXPECT_EQ(VuvBtInitialize("EVERY"), 0);
  int first = 0, second = 0;
  EXPECT_EQ(VuvBtQueryComponentVersion(&first, &second), 0);
  EXPECT_EQ(first, 300);
  VuvBtTerminate();
  fs::current_path(was);
}

}  // namespace

namespace {

// A document's message boxes, message references and linked parts go into
// the header; its windows' parts follow their parents.
TEST(CodeLibrary, ADocumentsHeaderHoldsItsMessagesAndLinkedParts) {
  testsupport::FreshAccount account("kapecg");
  fs::copy_file(fs::path(PARTCANVAS_FIXTURES) / "ORDERS.ODF", account.work() / "ORDERS.ODF");
  const fs::path duv = account.work() / "ORDERS.DUV";
  try {
    auto manager = std::make_unique<ODFManager>((account.work() / "ORDERS.ODF").string().c_str(), 0);
    GUIDOManager& parts = *manager->getGUIDOMgrObject();
    PWindow* ok = parts.getPWindowFromTopParentChildName_E("Orders", "OKButton");
    ASSERT_NE(ok, nullptr);
    parts.addLink_E(ok, "PRESS", "OKPRESS");
    parts.makeNewMessageBox_E(7, 0, 2, 1, 1, 0, "");
    // A text with the item's end mark, an "&" before an item escape and a line feed.
    parts.makeNewMessageRef_E(3, "Saved &% done &n\nnow");
    kapecg::writeExecutableDefinitions(parts, duv);
    EXPECT_EQ(generateExecutableDefinitions((account.work() / "AGAIN.DUV").string().c_str()), 0);
  } catch (const MgrException& e) {
    FAIL() << "design: " << e.errorNumber();
  }
  ormel::ormelExceptionFree(ormel::ormelGetGlobalEnvironment());
  EXPECT_EQ(generateExecutableDefinitions((account.work() / "NONE.DUV").string().c_str()), 1);

  apprun::Definitions definitions;
  apprun::DefinitionsReader reader(definitions);
  ASSERT_EQ(reader.readHeader(duv.string()), 0);
  ASSERT_EQ(reader.readParts(), 0);
  ASSERT_EQ(definitions.messageBoxes.size(), 1u);
  EXPECT_EQ(definitions.messageBoxes[0].boxId, 7u);
  EXPECT_EQ(definitions.messageBoxes[0].messageId, "MSG0007");
  ASSERT_EQ(definitions.messageReferences.size(), 1u);
  // It reads back as it was designed, on its one line.
  EXPECT_EQ(definitions.messageReferences[0].text, "Saved &% done &n\nnow");
  EXPECT_NE(testsupport::readFile(duv).find("MessageReference 1 3 23 %&Saved &#% done &#n&nnow&%\n"),
            std::string::npos);
  ASSERT_FALSE(definitions.parts.empty());
  std::string linkedId, linkedRecord;
  for (const auto& part : definitions.parts)
    if (part.name == "OKButton") {
      linkedId = std::to_string(part.id);
      linkedRecord = part.record;
    }
  EXPECT_EQ(definitions.actionLinkParts, linkedId);
  EXPECT_NE(linkedRecord.find("PRESS 0 OKPRESS"), std::string::npos) << linkedRecord;
  EXPECT_EQ(testsupport::readFile(duv), testsupport::readFile(account.work() / "AGAIN.DUV"));
}

}  // namespace

namespace {

ormel::Environment* cgEnv() { return ormel::ormelGetGlobalEnvironment(); }

// A part of the class, made without a live window, under `parent`.
template <class T = PWindow>
T* madePart(const char* className, unsigned long id, PWindow* parent) {
  ormel::OrmelClass* cls = findPartClass(cgEnv(), nullptr, className, 43000);
  T* part = dynamic_cast<T*>(cls ? cls->ormelNew(cgEnv()) : nullptr);
  if (!part) return nullptr;
  part->_set_ul_ID(cgEnv(), id);
  part->makeIWindow(cgEnv(), parent, nullptr, false, true, parent != nullptr);
  return part;
}

// The window "Orders" the parts of a test stand in.
PWindow* ordersFrame() {
  PWindow* frame = madePart("KAPESFrameWindow", 10, nullptr);
  if (frame) frame->_set_s_Name(cgEnv(), "Orders");
  return frame;
}

// The part's attribute text; the design it stands in is freed.
std::string recordOf(PWindow* part, PWindow* frame) {
  const std::string record(part->getAttributesAsString(cgEnv()));
  ormel::ormelFree(frame, cgEnv());
  ormel::ormelExceptionFree(cgEnv());
  return record;
}

// The persistent part the run time's part library restores from `record`;
// null when it cannot.
std::unique_ptr<partrun::PControl> restored(apprun::PartFactory& factory, const char* className,
                                            const std::string& record) {
  partrun::PControl* made = nullptr;
  if (factory.createPersistent(className, &made) != 0 || !made) return nullptr;
  std::unique_ptr<partrun::PControl> persistent(made);
  try {
    persistent->restore(record.c_str());
  } catch (...) {
    return nullptr;
  }
  return persistent;
}

// Every value of a designed entry field reaches the run time at its own
// place: a value read one item early or late shows in the next name.
TEST(CodeLibrary, AnEntryFieldsDesignedValuesReadBackAtRunTime) {
  testsupport::FreshAccount account("kapecg");
  ormel::Environment* ev = cgEnv();
  PWindow* frame = ordersFrame();
  ASSERT_NE(frame, nullptr);
  auto* field = madePart<PFormatEntryWindow>("KAPESEntryField", 11, frame);
  ASSERT_NE(field, nullptr);
  field->_set_s_Name(ev, "CustNo");
  field->_set_s_Text(ev, "Cust & no\n");
  field->_set_s_TooltipText(ev, "Number of the customer");
  field->_set_l_Left(ev, -4);
  field->_set_l_Bottom(ev, 12);
  field->_set_l_Width(ev, 90);
  field->_set_l_Height(ev, 22);
  field->_set_ul_Styles(ev, partstyle::kEntryAutoScroll | partstyle::kEntryReadOnly);
  field->_set_ul_TolqaStyles(ev, kFlagEnabled | kFlagVisible | 0x4000 | 0x20000000);
  field->_set_us_DataType(ev, 2);
  field->_set_us_DataLength(ev, 7);
  field->_set_us_DecimalPlaces(ev, 2);
  field->_set_us_Edit(ev, 1);
  field->_set_c_EditCode(ev, 'J');
  field->_set_us_EditCodeParm(ev, 3);
  field->_set_s_EditWord(ev, "0  .  ");
  field->_set_s_CurrencySymbol(ev, "EUR");
  field->_set_c_DecimalSymbol(ev, ',');
  field->_set_c_ThousandSeparator(ev, '.');
  field->_set_us_ValidityCheck(ev, 1);
  field->_set_us_CompareOp(ev, 4);
  field->setCheckText(ev, PFormatEntryWindow::kCompareValue, "10");
  field->setCheckText(ev, PFormatEntryWindow::kRangeMin, "1");
  field->setCheckText(ev, PFormatEntryWindow::kRangeMax, "99");
  field->_set_s_ValidationMessage(ev, "Out of range");
  const std::string record = recordOf(field, frame);
  apprun::PartFactory factory({account.work(), testsupport::buildPath("stage/lib")});
  const auto persistent = restored(factory, "KAPESEntryField", record);
  ASSERT_NE(persistent, nullptr) << record;
  const struct {
    const char* name;
    std::uint32_t value;
  } numbers[] = {{"ENABLED", 1},   {"VISIBLE", 1},    {"AUTOSCROLL", 1}, {"READONLY", 1},  {"DATATYPE", 2},
                 {"DATALENGTH", 7}, {"DECIMALS", 2},  {"EDIT", 1},       {"EDITPARM", 3},  {"VALIDCHECK", 1},
                 {"COMPAREOP", 4},  {"TEXTLIMIT", 7}, {"AUTOSELECT", 0}, {"CAPSLOCK", 1},  {"FIELDEXIT", 0},
                 {"MAJORVERS", 6}};
  for (const auto& n : numbers) EXPECT_EQ(persistent->queryULongAttribute(n.name, 0), n.value) << n.name << "\n" << record;
  EXPECT_EQ(persistent->queryLongAttribute("LEFT", 0), -4);
  EXPECT_EQ(persistent->queryLongAttribute("HEIGHT", 0), 22);
  const struct {
    const char* name;
    const char* value;
  } texts[] = {{"TEXT", "Cust & no\n"}, {"EDITCODE", "J"}, {"EDITWORD", "0  .  "}, {"CURRENCYSY", "EUR"},
               {"DECIMALSY", ","},     {"THOUSANDSY", "."}, {"COMPVAL", "10"},    {"RANGEMIN", "1"},
               {"RANGEMAX", "99"},     {"PARTNAME", "CustNo"}, {"PARENTNAME", "Orders"}};
  for (const auto& t : texts) EXPECT_STREQ(persistent->queryStringAttribute(t.name, 0), t.value) << t.name << "\n" << record;
  EXPECT_EQ(persistent->namedValueCount(), 0u);
}

// Texts that hold the item's marks and escapes reach the run time whole,
// the exchange client's linked items too, which the part model writes as
// one item.
TEST(CodeLibrary, TextsWithTheItemsMarksReadBackWhole) {
  testsupport::FreshAccount account("kapecg");
  ormel::Environment* ev = cgEnv();
  PWindow* frame = ordersFrame();
  ASSERT_NE(frame, nullptr);
  auto* client = madePart<KAPESDDEClient>("KAPESDDEClient", 12, frame);
  ASSERT_NE(client, nullptr);
  client->_set_s_Name(ev, "Dde1");
  client->_set_s_ApplicationName(ev, "%Sheet&%");
  client->_set_s_TopicName(ev, "A&#B&n");
  client->_set_s_DDEParentItemList(ev, "R1C1 F&%1 R2C2 &");
  const std::string record = recordOf(client, frame);
  apprun::PartFactory factory({account.work(), testsupport::buildPath("stage/lib")});
  const auto persistent = restored(factory, "KAPESDDEClient", record);
  ASSERT_NE(persistent, nullptr) << record;
  EXPECT_STREQ(persistent->queryStringAttribute("APPNAME", 0), "%Sheet&%") << record;
  EXPECT_STREQ(persistent->queryStringAttribute("TOPIC", 0), "A&#B&n") << record;
  EXPECT_STREQ(persistent->queryStringAttribute("DDEADDLINK", 0), "R1C1|F&%1 R2C2|&") << record;
  EXPECT_EQ(persistent->namedValueCount(), 0u) << record;
}

}  // namespace
