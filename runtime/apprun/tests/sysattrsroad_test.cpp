// The road of a generated application that uses the run time's own
// attributes: the staged stand-in program started under its component's
// name in a fresh account and driven through the UI script player. Its
// subroutine reads the screen size, sets the mouse pointer and writes and
// reads the shared data block, all on 'ROOT'.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testsupport/pictures.h"
#include "runtime/apprun/tests/stagedapp.h"

namespace fs = std::filesystem;

namespace {

const char* const kDefinitions =
    "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
    "KAPESFrameWindow x 1 0 2 2 3\n"
    "MAIN MAIN 1 0 0 10 10 300 160 0 1 1 %&System&% 1 0\n"
    "KAPESPushButton x 2 1 0\n"
    "USE MAIN 2 0 0 10 60 80 30 0 1 1 1 0 1 0 %&&% 0 %&Use&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 USEIT -1\n"
    "KAPESPushButton x 3 1 0\n"
    "DONE MAIN 3 0 0 100 60 80 30 0 1 1 1 0 1 0 %&&% 0 %&Done&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 DONE -1\n";

const char* const kActions =
    "     D Value           S            256A\n"
    "     D Number          S             10I 0\n"
    "     C     USEIT         BEGACT\n"
    "     C     'ROOT'        GETATR    'DSPWIDTH'    Number\n"
    "     C     'ROOT'        GETATR    'DSPHEIGHT'   Number\n"
    "     C     'ROOT'        SETATR    'MOUSEPOINTER'3\n"
    "     C     'ROOT'        SETATR    'MOUSEPOINTER'20\n"
    "     C     'ROOT'        SETATR    'SHDATANAME'  'sysattrsroad'\n"
    "     C     'ROOT'        GETATR    'SHDATALEN'   Number\n"
    "     C                   EVAL      %SETATR('ROOT':'ROOT':'SHDATA') =\n"
    "     C                               'hello world'\n"
    "     C     'ROOT'        SETATR    'SHDATAPOS'   7\n"
    "     C     'ROOT'        SETATR    'SHDATALEN'   5\n"
    "     C     'ROOT'        GETATR    'SHDATA'      Value\n"
    "     C     'ROOT'        GETATR    'SHDATAPOS'   Number\n"
    "     C     'ROOT'        SETATR    'SHDATAPOS'   1024\n"
    "     C     'ROOT'        SETATR    'DSPWIDTH'    5\n"
    "     C     'ROOT'        GETATR    'NOSUCH'      Value\n"
    "     C     '*COMPONENT'  GETATR    'DSPWIDTH'    Number\n"
    "     C     '*COMPONENT'  SETATR    'MSGFILE'     'extra.txm'\n"
    "     C     '*COMPONENT'  GETATR    'MSGFILE'     Value\n"
    "     C                   ENDACT\n"
    "     C     DONE          BEGACT\n"
    "     C                   SETON                                        LR\n"
    "     C                   ENDACT\n";

}  // namespace

TEST(SystemAttributesRoad, ASubroutineReachesThePointerScreenAndSharedBlockOnRoot) {
  apprun::testing::StagedApplication app("SYSAPP", kDefinitions, kActions);
  const fs::path shot = app.work() / "system.png";
  const auto r = app.run("click Use\nshot " + shot.string() + "\nclick Done\nwait 2000\n");
  EXPECT_EQ(r.status, 0) << r.err;
  apprun::testing::expectInOutput(
      r, {// The screen as the run time's own attributes give it, and as the
          // component part gives it.
          "EVENT USE PRESS\nVALUE ROOT DSPWIDTH '800'\nVALUE ROOT DSPHEIGHT '800'\n",
          // A pointer shape out of range; the valid one before it is set.
          "'ROOT' SETATR 'MOUSEPOINTER' 20: 16\n",
          // A block just opened reads its whole 1,024 bytes; the text written at
          // its start is read back from position 7.
          "VALUE ROOT SHDATALEN '1024'\nVALUE ROOT SHDATA 'world'\nVALUE ROOT SHDATAPOS '7'\n",
          // Past the block's end, a name that may only be read, a name that
          // is no system attribute.
          "'ROOT' SETATR 'SHDATAPOS' 1024: 5\n", "'ROOT' SETATR 'DSPWIDTH' 5: 5\n",
          "'ROOT' GETATR 'NOSUCH' Value: 5\n", "VALUE *COMPONENT DSPWIDTH '800'\n",
          // The component's further message file reads back as set.
          "VALUE *COMPONENT MSGFILE 'extra.txm'\n"});
  EXPECT_EQ(r.out.find("'MOUSEPOINTER' 3"), std::string::npos) << r.out;
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-sysattrs.png");
}
