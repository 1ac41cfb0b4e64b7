// Valid display files that use what the file, help, placement, buffer and
// double-byte rules check: two display sizes with second locations and
// relative positions, per-size subfile pages and message lines, help panel
// groups and help records, CHECK(RL) with a separate indicator area, and a
// double-byte window with the conversion prompt. Real files like these
// compile cleanly, so the rules must draw no error from them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dds/ddsverify/tests/verifyrun.h"

namespace {

const std::vector<std::pair<const char*, const char*>> kValidFiles = {
    {"twosizes", R"(     A                                      DSPSIZ(24 80 *DS3 27 132 *DS4)
     A                                      CA03(03 'Exit')
     A                                      CF05(05 'Refresh')
     A                                      PRINT
     A          R CUSTHDR
     A                                      OVERLAY
     A                                  1  2'Customer maintenance'
     A                                      DSPATR(HI)
     A  *DS4                            1 50
     A                                  1 70DATE
     A                                      EDTCDE(Y)
     A  *DS4                            1120
     A                                  3  2'Customer number:'
     A            CUSNO          7Y 0B  3 20
     A  40                                  ERRMSG('Customer not found' 40)
     A                                  4  2'Name:'
     A            CUSNAM        30A  B  4 20
     A                                  5  2'City:'
     A            CITY          20A  B  5 20
     A            STATE          2A  B   + 2
     A            ZIP            9A  B   + 1
     A                                 23  2'F3=Exit   F5=Refresh'
     A                                      COLOR(BLU)
     A  *DS4                           26  2
)"},
    {"helpdoc", R"(     A                                      HELP
     A                                      HLPPNLGRP(ORDHLP ORDPNL)
     A                                      HLPTITLE('Order entry')
     A                                      CA03(03 'Exit')
     A          R ORDHDR
     A          H                           HLPPNLGRP(ORDNUM ORDPNL)
     A                                      HLPARA(3 2 3 40)
     A          H                           HLPPNLGRP(CUSTNO ORDPNL)
     A                                      HLPARA(*FLD CUSNO)
     A                                  1 30'Order Entry'
     A                                  3  2'Order number:'
     A            ORDNO          7Y 0B  3 20
     A                                  4  2'Customer:'
     A            CUSNO          7Y 0B  4 20
     A                                 23  2'F1=Help  F3=Exit'
)"},
    {"dbcswin", R"(     A                                      DSPSIZ(24 80 *DS3)
     A                                      CA03(03 'Exit')
     A                                      CA12(12 'Cancel')
     A                                      IGCCNV(CF06 24)
     A          R NAMWIN                    WINDOW(5 10 8 50)
     A                                      WDWBORDER((*COLOR BLU))
     A                                  1  2'Japanese name'
     A            KNAME         20O  B  2  2
     A            KANA          20J  B  3  2
     A            NOTE          10G  B  4  2
     A                                  7  2'F3=Exit  F12=Cancel'
     A          R DUMMY                     ASSUME
     A                                  1  2' '
)"},
    {"sflsizes", R"(     A                                      DSPSIZ(24 80 *DS3 27 132 *DS4)
     A                                      MSGLOC(24)
     A  *DS4                                MSGLOC(27)
     A                                      ALTPAGEDWN(CF08)
     A                                      ALTPAGEUP(CF07)
     A                                      CA03(03 'Exit')
     A          R ITEMSFL                   SFL
     A            ITEMNO         7A  O  6  2
     A            ITEMDS        30A  O  6 12
     A          R ITEMCTL                   SFLCTL(ITEMSFL)
     A                                      SFLSIZ(50)
     A                                      SFLPAG(15)
     A  *DS4                                SFLPAG(18)
     A                                      SFLDSP
     A                                      SFLDSPCTL
     A                                      OVERLAY
     A                                  1  2'Items'
     A                                  5  2'Number'
     A                                  5 12'Description'
     A          R CODESFL                   SFL
     A            CODE           4A  O  4  2
     A          R CODECTL                   SFLCTL(CODESFL)
     A                                      SFLSIZ(60)
     A                                      SFLPAG(30)
     A                                      SFLLIN(3)
     A                                      SFLDSP
     A                                      OVERLAY
     A                                  2  2'Codes'
)"},
    {"helprcd", R"(     A                                      HELP
     A                                      HLPRCD(GENHLP)
     A                                      CA03(03 'Exit')
     A          R INQ
     A          H                           HLPRCD(NUMHLP)
     A                                      HLPARA(3 2 3 30)
     A          H                           HLPRCD(NAMHLP)
     A                                      HLPARA(*FLD NAME)
     A                                  1  2'Inquiry'
     A            NUM            5Y 0B  3 20
     A            NAME          20A  O  4 20
     A          R GENHLP
     A                                  1  2'General help'
     A          R NUMHLP
     A                                  1  2'Number help'
     A          R NAMHLP
     A                                  1  2'Name help'
)"},
    {"rlfile", R"(     A                                      CHECK(RL)
     A                                      INDARA
     A                                      CA03(03 'Exit')
     A                                      PASSRCD(MAIN)
     A          R MAIN
     A                                  1  2'Main'
     A            ARNAME        20A  B  3  2
     A  50                                  DSPATR(RI)
     A            ARNOTE        30A  B  4 50
     A                                      INDTXT(50 'Error on name')
)"},
};

using ValidSources = DdsVerifyRun;

// Unlike the tests that place one keyword and call one rule, this one sends whole sources through
// the verifier, so rules meet the records and keywords as parsed. That matters for references that
// point forward: HLPRCD(NUMHLP) and PASSRCD(MAIN) name records defined further down, and
// HLPARA(*FLD NAME) names a field that comes after the help specification. A rule that looked no
// further than the current line would report them.
TEST_F(ValidSources, DrawNoErrorFromTheRules) {
  // The table drives the loop, so a further sample needs no more than another pair. A new sample
  // should keep to constructs that are valid together, since one finding of severity 20 or above
  // fails the test.
  for (const auto& [name, source] : kValidFiles) {
    // The label goes into the failure output, because a finding by itself does not tell which of
    // the sources it came from.
    SCOPED_TRACE(name);
    // The source is verified as a whole before its findings are read. In sflsizes, for example,
    // two subfile pairs stand in one file, and SFLPAG is 15 on the first display size and 18 on
    // the second, both below SFLSIZ(50), so the size and page checks have two sets of figures to
    // accept.
    verify(source);
    // The bound is 20, so findings of lower severity are allowed and an empty list passes as well.
    // EXPECT lets the loop go on after a failure, and the finding is streamed into the message, so
    // one run shows all offending findings of a source and not just the first.
    for (const DdsFinding& f : findings()) EXPECT_LT(f.severity, 20) << f;
  }
}

}  // namespace
