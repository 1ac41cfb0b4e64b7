// The road of a generated application of two components with a component
// reference: the staged stand-in program started under its first
// component's name in a fresh account and driven through the UI script
// player. The first component's reference stands for an entry field of the
// second and listens to the second's button: before the second is open the
// reference finds nothing; once a subroutine opened it, the button's press
// reaches the reference as NOTIFY, whose subroutine reads and writes the
// second component's field through it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testsupport/pictures.h"
#include "runtime/apprun/tests/stagedapp.h"

namespace fs = std::filesystem;
using testsupport::expectLooks;
using testsupport::Look;

namespace {

std::string hex(const std::string& text) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) out += std::string{digits[c >> 4], digits[c & 15]};
  return out.empty() ? "00" : out;
}

// A push button's two lines: its type's, then its record.
std::string button(const char* name, const char* window, int id, int left, const char* label, const char* subroutine) {
  return "KAPESPushButton x " + std::to_string(id) + " 1 0\n" + name + " " + window + " " + std::to_string(id) +
         " 0 0 " + std::to_string(left) +
         " 60 80 30 0 1 1 1 0 1 0 %&&% 0 %&" + label + "&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 " + subroutine + " -1\n";
}

// The reference's words: ORDERS' AMOUNT TEXT, listening to OKBTN's PRESS.
std::string referenceWords() {
  return hex("orders") + " " + hex("orders") + " " + hex("ordwin") + " " + hex("amount") + " " + hex("text") + " " +
         hex("") + " " + hex("ordwin") + " " + hex("okbtn") + " " + hex("press");
}

const char* const kDoneAction =
    "     C     DONE          BEGACT\n"
    "     C                   SETON                                        LR\n"
    "     C                   ENDACT\n";

// HOST: a window with three buttons and the reference to ORDERS' field.
std::string hostDefinitions() {
  return std::string("ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
                     "KAPESFrameWindow x 1 0 4 2 3 4 5\n"
                     "MAIN MAIN 1 0 0 10 10 300 160 0 1 1 %&Host&% 1 0\n") +
         button("READ", "MAIN", 2, 10, "Read", "READIT") +
         button("OPEN", "MAIN", 3, 100, "Open", "OPENIT") +
         button("DONE", "MAIN", 4, 190, "Done", "DONE") + "KAPESVComponentReference x 5 1 0\n" +
         "REF MAIN 5 1 196709 " + referenceWords() + " 250 20 0 1 NOTIFY 2 NOTIFIED -1\n";
}

// ORDERS: a window with an entry field and a button.
std::string ordersDefinitions() {
  return std::string("ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
                     "KAPESFrameWindow x 1 0 2 2 3\n"
                     "ORDWIN ORDWIN 1 0 0 340 10 300 160 0 1 1 %&Orders&% 1 0\n"
                     "KAPESEntryField x 2 1 0\n"
                     "AMOUNT ORDWIN 2 0 0 10 96 200 24 0 1 1 1 0 1 0 %&&% 0 %&&% 1 %&&% 0 0 0 0 0 0 0 1 20 0 0 "
                     "%&&% 0 %&&% %&&% %&&% %&&% 0 0 %&&% %&&% %&&% 0 20 0 0\n") +
         button("OKBTN", "ORDWIN", 3, 10, "OK", "PRESSED");
}

const char* const kHostActions =
    "     D Value           S            256A\n"
    "     C     READIT        BEGACT\n"
    "     C     'REF'         GETATR    'ATTRVALUE'   Value\n"
    "     C                   ENDACT\n"
    "     C     OPENIT        BEGACT\n"
    "     C                   CALL      'ORDERS'\n"
    "     C                   ENDACT\n"
    "     C     NOTIFIED      BEGACT\n"
    "     C     '*EVENT'      GETATR    'SRCWINNAME'  Value\n"
    "     C     '*EVENT'      GETATR    'SRCPARTNAME' Value\n"
    "     C     '*EVENT'      GETATR    'SRCEVTNAME'  Value\n"
    "     C     'REF'         GETATR    'ATTRTYPE'    Value\n"
    "     C     'REF'         GETATR    'ATTRVALUE'   Value\n"
    "     C     'REF'         SETATR    'ATTRVALUE'   '99.00'\n"
    "     C     'REF'         SETATR    'REFPART'     'nowhere'\n"
    "     C     'REF'         GETATR    'ATTRVALUE'   Value\n"
    "     C     'REF'         SETATR    'REFPART'     'amount'\n"
    "     C                   ENDACT\n"
    "     C     DONE          BEGACT\n"
    "     C                   SETON                                        LR\n"
    "     C                   ENDACT\n";

const char* const kOrdersActions =
    "     D Value           S            256A\n"
    "     C     PRESSED       BEGACT\n"
    "     C     'AMOUNT'      GETATR    'TEXT'        Value\n"
    "     C                   ENDACT\n";

}  // namespace

TEST(ComponentReferenceRoad, APressInOneComponentReachesTheOthersReference) {
  apprun::testing::StagedApplication app("HOST", hostDefinitions(), kHostActions);
  app.addComponent("ORDERS", ordersDefinitions(), kOrdersActions);
  const fs::path shot = app.work() / "orders.png";
  const auto r = app.run("click Read\n"
                         "click Open\n"
                         "expect Orders\n"
                         "click AT 5 5 IN AMOUNT\n"
                         "type 12.50\n"
                         "click OK\n"
                         "shot " + shot.string() + "\n"
                         "click Done\n"
                         "wait 2000\n");
  EXPECT_EQ(r.status, 0) << r.err;
  apprun::testing::expectInOutput(
      r, {// ORDERS is not open yet.
          "EVENT READ PRESS\n'REF' GETATR 'ATTRVALUE' Value: 24\n",
          "EVENT OKBTN PRESS\nEVENT REF NOTIFY\nVALUE EVENT SRCWINNAME 'ORDWIN'\nVALUE EVENT SRCPARTNAME 'OKBTN'\n"
          "VALUE EVENT SRCEVTNAME 'PRESS'\nVALUE REF ATTRTYPE '3'\nVALUE REF ATTRVALUE '12.50'\n",
          // A part ORDERS does not have.
          "'REF' GETATR 'ATTRVALUE' Value: 22\n",
          // The button's own subroutine runs after its listeners.
          "VALUE AMOUNT TEXT '99.00'\n"});
  // The amount the subroutine set, selected, and nothing after it; the
  // button's text; nothing below the button.
  expectLooks(shot, {{12, 23, 40, 12, Look::blue}, {60, 23, 140, 12, Look::noInk}, {20, 60, 40, 12, Look::ink},
                     {20, 90, 280, 50, Look::noInk}},
              300, 146);
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-componentref.png");
}

// The non-visual parts stand where their records place them and show as
// their records say: a DDE client of each major version and a component
// reference answer their record's place and show.
TEST(ComponentReferenceRoad, NonVisualPartsKeepTheirRecordsPlaceAndShow) {
  const std::string definitions =
      std::string("ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
                  "KAPESFrameWindow x 1 0 5 2 3 4 5 6\n"
                  "MAIN MAIN 1 0 0 10 10 300 200 0 1 1 %&Host&% 1 0\n"
                  "KAPESDDEClient x 2 1 0\n"
                  "OLDDDE MAIN 2 0 0 10 20 1 %&ORDERS.exe&% %&ORDERS|ORDERS&% %&&% 0\n"
                  "KAPESDDEClient x 3 1 0\n"
                  "NEWDDE MAIN 3 0 393216 60 40 1 %&ORDERS.exe&% %&ORDERS|ORDERS&% %&&% 0\n"
                  "KAPESVComponentReference x 4 1 0\n") +
      "REF MAIN 4 1 196709 " + referenceWords() + " 120 30 1 0\n" +
      button("READ", "MAIN", 5, 10, "Read", "READIT") +
      button("DONE", "MAIN", 6, 190, "Done", "DONE");
  std::string actions = "     D Value           S            256A\n     C     READIT        BEGACT\n";
  for (const char* part : {"'OLDDDE'  ", "'NEWDDE'  ", "'REF'     "})
    for (const char* attribute : {"'LEFT'   ", "'TOP'    ", "'BOTTOM' ", "'VISIBLE'"})
      actions += std::string("     C     ") + part + "    GETATR    " + attribute + "     Value\n";
  actions += std::string("     C                   ENDACT\n") + kDoneAction;
  apprun::testing::StagedApplication app("HOST", definitions, actions.c_str());
  const auto r = app.run("click Read\nclick Done\nwait 2000\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // A record before major version 6 counts its point from the window's
  // height; the reference has no TOP of its own.
  apprun::testing::expectInOutput(
      r, {"VALUE OLDDDE LEFT '10'\nVALUE OLDDDE TOP '166'\nVALUE OLDDDE BOTTOM '198'\nVALUE OLDDDE VISIBLE '1'\n"
          "VALUE NEWDDE LEFT '60'\nVALUE NEWDDE TOP '40'\nVALUE NEWDDE BOTTOM '72'\nVALUE NEWDDE VISIBLE '1'\n"
          "VALUE REF LEFT '120'\n",
          "VALUE REF BOTTOM '62'\nVALUE REF VISIBLE '1'\n"});
}

// A reference whose record ends before its list does (its count names more
// entries than it holds) still opens with its window and answers.
TEST(ComponentReferenceRoad, AReferenceWhoseListEndsEarlyStillOpens) {
  const std::string definitions =
      std::string("ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
                  "KAPESFrameWindow x 1 0 3 2 3 4\n"
                  "MAIN MAIN 1 0 0 10 10 300 200 0 1 1 %&Host&% 1 0\n"
                  "KAPESVComponentReference x 2 1 0\n") +
      "REF MAIN 2 1 196709 " + referenceWords() + " 120 30 1 3 NOTIFY 2 NOTIFIED -1\n" +
      button("READ", "MAIN", 3, 10, "Read", "READIT") +
      button("DONE", "MAIN", 4, 190, "Done", "DONE");
  const std::string actions = std::string("     D Value           S            256A\n"
                                          "     C     READIT        BEGACT\n"
                                          "     C     'REF'         GETATR    'LEFT'        Value\n"
                                          "     C     'REF'         GETATR    'REFPART'     Value\n"
                                          "     C                   ENDACT\n") +
                              kDoneAction;
  apprun::testing::StagedApplication app("HOST", definitions, actions);
  const auto r = app.run("click Read\nclick Done\nwait 2000\n");
  EXPECT_EQ(r.status, 0) << r.err;
  apprun::testing::expectInOutput(r, {"VALUE REF LEFT '120'\nVALUE REF REFPART 'AMOUNT'\n"});
}
