// The converter takes the national-language service only when the last
// server protocol set is SNA. Loading happens once per process, so each case
// runs in a child process of its own.
#include "comm/recordlink/link/converter.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/messagetext.h"
#include "comm/recordlink/link/protocolmanager.h"
#include "comm/recordlink/tests/itemtest.h"
#include "platform/testsupport/buildpath.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace rltest;

namespace {

class NationalLanguageService : public LogFixture {
protected:
  // What a converter made after the protocols were set says of itself.
  std::string observed(const std::vector<const char*>& protocols) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
      close(out[0]);
      setenv("LD_LIBRARY_PATH", NL_SERVICE_DIR, 1);
      for (const char* protocol : protocols) DdmGlobal::protocolMgr().setNetworkProtocol("HOST", protocol);
      std::string said;
      DdmCodePageConverter converter;
      said += converter.usesNationalLanguage() ? "service" : "platform";
      said += " " + std::to_string(converter.workstationCodePage());
      for (U4 to : {932u, 9999u, 9998u, 9997u}) {
        std::string text = "abc";
        try {
          converter.convert(text, 290, to);
          said += " | " + text;
        } catch (const IException& e) {
          said += " | " + std::string(e.text());
        }
      }
      if (write(out[1], said.data(), said.size()) < 0) _exit(2);
      _exit(0);
    }
    close(out[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, std::size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return said;
  }
};

TEST_F(NationalLanguageService, ConvertsOnlyWhenTheLastProtocolSetIsSna) {
  EXPECT_EQ(observed({"*SNA"}),
            "service 1250 | abc+"
            " | The conversion from code page 290 to 9999 is not supported. See Lintrova Message HKQNL0101."
            " | Conversion table for converting from code page 290 to 9998 was not found."
            " See Lintrova Message HKQNL0103."
            " | " + recordMessage(kMsgConversionFailed, {"3", "5"}));
  EXPECT_NE(logText().find("the service's own text"), std::string::npos) << logText();
  // An invalid protocol leaves the last valid one; TCP/IP never loads it.
  for (const auto& protocols : {std::vector<const char*>{}, {"*SNA", "*TCP"}, {"*TCP", "*LU62"}}) {
    const std::string said = observed(protocols);
    EXPECT_EQ(said.substr(0, said.find(' ')), "platform") << said;
    EXPECT_EQ(said.find(" | abc+"), std::string::npos) << said;
  }
}

}  // namespace
