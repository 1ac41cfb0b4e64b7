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
#include "gui/partmodel/parts/pwindow.h"
#include "gui/partmodel/persistent.h"
#include "gui/partmodel/ormel.h"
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
      } catch (...) {
        unreadable += part.className + " ";
      }
    }
    // The records of these types do not match the part library's reading
    // yet (the application's parts of these types cannot be made).
    EXPECT_EQ(unreadable, "KAPESEntryField KAPESMessageSubfile KAPESNotebook KAPESNotebookPageCanvas ");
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
    parts.makeNewMessageRef_E(3, "Saved &% done\\nnow");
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
  EXPECT_EQ(definitions.messageReferences[0].text, "Saved & % done\\nnow");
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
