/*
 * Puts values into a design's file, through its setters or straight into the fields, and checks
 * what the query functions read back; the last test does the same for the marks that PreVfy and
 * PostVfy clear. Each test builds its own Tree and changes its nodes freely. The verify steps take
 * no file argument and work on the one given to AnyNode::setCurrentFile, so it must be set before
 * them.
 */
#include "forms/formmodel/anynode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formworkspace/tests/treefixture.h"

namespace {

using nodetest::Tree;

TEST(ModelFileQueries, KindFollowsSetFileType) {
  struct Case {
    int type;
    DDS_TYPES kind;
  };
  const Case cases[] = {{0, DDS_DSPF}, {6, DDS_PRTF}, {2, DDS_ICF}, {3, DDS_LF}, {9, DDS_PF}, {10, DDS_NONE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // A fresh Tree for each case keeps the kind set by the case before from passing for this one's
    // result.
    Tree t;
    SetFileType(t.file, static_cast<src_typ>(c.type));
    EXPECT_EQ(QryDDSType(t.file), c.kind);
  }
  EXPECT_EQ(QryDDSType(nullptr), DDS_NONE);
}

TEST(ModelFileQueries, FlagQueries) {
  Tree t;
  ND_File* f = t.file;
  EXPECT_EQ(QrySourceDropped(f), 0);
  EXPECT_EQ(QryGMOCmtsDropped(f), 0);
  EXPECT_EQ(QryIsAFPDS(f), 0);
  EXPECT_EQ(QryFilCmpErr(f), 0);
  f->fileFlagsA = FFA_SOURCE_DROPPED;
  f->fileFlagsB = FFB_GMO_CMTS_DROPPED | FFB_AFPDS;
  f->fileKind[1] = FK1_COMPILE_ERROR;
  EXPECT_EQ(QrySourceDropped(f), 1);
  EXPECT_EQ(QryGMOCmtsDropped(f), 1);
  EXPECT_EQ(QryIsAFPDS(f), 1);
  EXPECT_EQ(QryFilCmpErr(f), 1);
  f->expLst = 0x1234;
  f->listLevel = 20;
  f->nbrErr = 3;
  f->cacheOptions = 0x90;
  f->fromSys = 2;
  f->fileType = 4;
  EXPECT_EQ(QryExpLst(f), 0x1234);
  EXPECT_EQ(QryFilLstLvl(f), 20);
  EXPECT_EQ(QryNbrErr(f), 3);
  EXPECT_EQ(QryCacheOptions(f), 0x90u);
  EXPECT_EQ(QryFromSys(f), 2);
  EXPECT_EQ(QryFilType(f), 4);
  EXPECT_EQ(QryErrTable(f), nullptr);
}

TEST(ModelFileQueries, PrinterPropertiesAndPageWidth) {
  Tree t;
  PrtfProps in{};
  in.pageLength = 66;
  in.pageWidth = 132;
  in.deviceType = '3';
  in.unitFlag = 1;
  SetPrtfProps(t.file, &in);
  PrtfProps out{};
  QryPrtfProps(t.file, &out);
  // The comparison covers every byte, so members left at zero must come back as well.
  EXPECT_EQ(std::memcmp(&in, &out, sizeof(PrtfProps)), 0);
  static_assert(sizeof(PrtfProps) == 16, "copied whole as 16 bytes");
  struct Case {
    unsigned short width;
    unsigned short stored;
  };
  // Widths are held to 20 through 378, both ends included: 10 is raised to 20 and 400 cut to 378.
  for (const Case& c : {Case{10, 20}, Case{20, 20}, Case{132, 132}, Case{378, 378}, Case{400, 378}}) {
    SetPageWidth(t.file, c.width);
    EXPECT_EQ(QryPageWidth(t.file), c.stored) << c.width;
  }
}

}  // namespace

namespace {

// The re-verify steps work on the open design: marks of the last verify go
// before it, and a record mark that no field or keyword backs goes after it.
TEST(ModelVerifySteps, ClearMarksAroundAReverify) {
  Tree t;
  EXPECT_EQ(PreVfy(), 1);  // no open design: nothing to do
  AnyNode::setCurrentFile(t.file);
  t.recA->nodeFlags |= ND_IN_ERROR | ND_KEPT;
  t.recA->layoutFigures[0].firstLine = 3;
  t.fldB->nodeFlags |= ND_IN_ERROR;
  // Both overlap bits are the verify's and go; FCF_MSGID in the same field must survive.
  t.fldB->compFlags = FCF_OVERLAP | FCF_OVERLAP_REPORTED | FCF_MSGID;
  t.check->nodeFlags |= ND_IN_ERROR | ND_DROPPED;
  EXPECT_EQ(PreVfy(), 1);
  EXPECT_EQ(t.recA->nodeFlags & (ND_IN_ERROR | ND_KEPT), 0);
  EXPECT_EQ(t.recA->layoutFigures[0].firstLine, 0);
  EXPECT_EQ(t.fldB->nodeFlags & ND_IN_ERROR, 0);
  EXPECT_EQ(t.fldB->compFlags, FCF_MSGID);
  EXPECT_EQ(t.check->nodeFlags & ND_DROPPED, ND_DROPPED);  // only the verify's marks go

  // After the verify: a record mark backed by a field stays, a bare one goes.
  t.recA->nodeFlags |= ND_IN_ERROR;
  // This mark backs the one on recA; recB gets none, so its own mark is cleared.
  t.fldC->nodeFlags |= ND_IN_ERROR;
  t.recB->nodeFlags |= ND_IN_ERROR | ND_KEPT;
  EXPECT_EQ(PostVfy(), 1);
  EXPECT_NE(t.recA->nodeFlags & ND_IN_ERROR, 0);
  EXPECT_EQ(t.recB->nodeFlags & (ND_IN_ERROR | ND_KEPT), 0);
  // The current file outlives the test but the Tree does not, and the first PreVfy above counts on
  // finding none.
  AnyNode::setCurrentFile(nullptr);
}

}  // namespace
