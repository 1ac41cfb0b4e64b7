// A program of the tests that ends with a record connection open:
// recordexit SERVER PROTOCOL USER PASSWORD FILE [LASTUSER] opens FILE of
// APPLIB for input on the server, signed on with that user ID and password
// (the current sign-on, as a sign-on prompt leaves it), reads one record,
// names LASTUSER the last user when given and returns from main, 0 when
// the read worked, the connection still open.
#include "comm/recordlink/api/recordfile.h"
#include "comm/recordlink/recordlink.h"
#include "platform/codepage/codepage.h"

#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 6) return 2;
  const char* server = argv[1];
  if (HVNC_Set_Server_Protocol(server, argv[2]) != 0) return 2;
  SecurityManager& logon = DdmGlobal::securMgr();
  logon.setCurrUid(argv[3]);
  logon.setCurrPwd(server, argv[4]);
  std::vector<unsigned char> control(120, 0);
  // The control block's names are host text (CCSID 37).
  const std::string name = codepage::toHost((std::string(argv[5]) + "          ").substr(0, 10), 37);
  const std::string library = codepage::toHost("APPLIB    ", 37);
  std::memcpy(control.data() + 32, name.data(), 10);
  std::memcpy(control.data() + 42, library.data(), 10);
  control[ufcb::kDirection] = 0x20;
  if (HVNR_Open(control.data(), static_cast<U2>(control.size()), server) != 0) return 3;
  const int read = HVNR_Get(control.data(), nullptr, nullptr, 0);
  if (argc > 6) logon.setLastUser(argv[6]);
  return read == 0 ? 0 : 1;
}
