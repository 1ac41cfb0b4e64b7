// The road of a generated application with a component reference: the
// staged stand-in program started under its component's name in a fresh
// account and driven through the UI script player. The reference stands
// for an entry field's text and listens to a button's PRESS: the press
// reaches the reference as NOTIFY, whose subroutine reads and writes the
// field through it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/apprun/tests/stagedapp.h"

namespace fs = std::filesystem;

namespace {

std::string hex(const std::string& text) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) out += std::string{digits[c >> 4], digits[c & 15]};
  return out.empty() ? "00" : out;
}

std::string referenceDefinitions() {
  return "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
         "KAPESFrameWindow x 1 0 4 2 3 4 5\n"
         "MAIN MAIN 1 0 0 10 10 360 200 0 1 1 %&Order&% 1 0\n"
         "KAPESEntryField x 2 1 0\n"
         "AMOUNT MAIN 2 0 0 10 160 200 24 0 1 1 1 0 1 0 %&&% 0 %&&% 1 %&&% 0 0 0 0 0 0 0 1 20 0 0 %&&% 0 %&&% "
         "%&&% %&&% %&&% 0 0 %&&% %&&% %&&% 0 20 0 0\n"
         "KAPESPushButton x 3 1 0\n"
         "OKBTN MAIN 3 0 0 10 60 80 30 0 1 1 1 0 1 0 %&&% 0 %&OK&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 PRESSED -1\n"
         "KAPESPushButton x 4 1 0\n"
         "DONE MAIN 4 0 0 100 60 80 30 0 1 1 1 0 1 0 %&&% 0 %&Done&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 DONE -1\n"
         "KAPESVComponentReference x 5 1 0\n"
         "REF MAIN 5 1 196709 " +
         hex("refs") + " " + hex("refs") + " " + hex("main") + " " + hex("amount") + " " + hex("text") + " " + hex("") +
         " " + hex("main") + " " + hex("okbtn") + " " + hex("press") + " 300 20 0 1 NOTIFY 2 NOTIFIED -1\n";
}

const char* const kReferenceActions =
    "BEGSR NOTIFIED\n"
    "GETEVENT SRCPARTNAME\n"
    "GETEVENT SRCEVTNAME\n"
    "GET REF ATTRTYPE\n"
    "GET REF ATTRVALUE\n"
    "SET REF ATTRVALUE '99.00'\n"
    "GET AMOUNT TEXT\n"
    "SET REF REFPART 'nowhere'\n"
    "GET REF ATTRVALUE\n"
    "SET REF REFPART 'amount'\n"
    "ENDSR\n"
    "BEGSR PRESSED\n"
    "GET AMOUNT TEXT\n"
    "ENDSR\n"
    "BEGSR DONE\n"
    "END\n"
    "ENDSR\n";

}  // namespace

TEST(ComponentReferenceRoad, APressReachesTheReferenceWhichReadsAndWritesTheField) {
  apprun::testing::StagedApplication app("REFS", referenceDefinitions(), kReferenceActions);
  const fs::path shot = app.work() / "reference.png";
  const auto r = app.run("click AT 5 5 IN AMOUNT\n"
                         "type 12.50\n"
                         "click OK\n"
                         "shot " + shot.string() + "\n"
                         "click Done\n"
                         "wait 2000\n");
  EXPECT_EQ(r.status, 0) << r.err;
  apprun::testing::expectInOutput(
      r, {"EVENT OKBTN PRESS\nEVENT REF NOTIFY\nVALUE EVENT SRCPARTNAME 'OKBTN'\nVALUE EVENT SRCEVTNAME 'PRESS'\n"
          "VALUE REF ATTRTYPE '3'\nVALUE REF ATTRVALUE '12.50'\nVALUE AMOUNT TEXT '99.00'\n",
          // A part the component does not have.
          "GET REF ATTRVALUE: 22\n",
          // The button's own subroutine runs after its listeners.
          "VALUE AMOUNT TEXT '99.00'\n"});
  EXPECT_GT(fs::file_size(shot), 1000u);
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-componentref.png");
}
