// A program of the tests that uses the host and ends: signonexit SERVER USER
// PASSWORD [shutdown] runs one host command on the server over TCP/IP with
// that user ID and password, shuts the server's connection down itself when
// asked, and returns from main with the command's code.
#include "comm/recordlink/recordlink.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const char* server = argv[1];
  if (HVNC_Set_Server_Protocol(server, "*TCP") != 0) return 2;
  if (HVNC_Set_UserID_and_Password(server, argv[2], argv[3]) != 0) return 2;
  const int rc = HVNC_Run_Host_Cmd(server, "SNDMSG MSG(BYE) TOUSR(QSYSOPR)", nullptr);
  if (argc > 4 && std::strcmp(argv[4], "shutdown") == 0) HVNC_Shutdown_Server_TCP(server);
  std::printf("rc %d\n", rc);
  return rc;
}
