// Transaction programs for the tests, started by the APPC support through
// tpstart. Built once against each provider.
#include "platform/cpic/cpic.h"
#include "platform/cpic/standin.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#define TP_ENTRY extern "C" __attribute__((visibility("default"))) int

namespace {

struct Received {
  CM_RETURN_CODE rc = CM_OK;
  std::vector<std::string> records;
};

// Receives records until the partner gives the turn (or the conversation ends).
Received receiveUntilTurn(const unsigned char* id) {
  Received r;
  std::string current;
  std::vector<unsigned char> buffer(CM_MAX_DATA_LENGTH);
  for (;;) {
    CM_INT32 requested = CM_MAX_DATA_LENGTH, dataReceived, length, status, rts;
    CMRCV(id, buffer.data(), &requested, &dataReceived, &length, &status, &rts, &r.rc);
    if (r.rc != CM_OK) return r;
    if (dataReceived != CM_NO_DATA_RECEIVED) {
      current.append(reinterpret_cast<char*>(buffer.data()), static_cast<size_t>(length));
      if (dataReceived == CM_COMPLETE_DATA_RECEIVED) {
        r.records.push_back(std::move(current));
        current.clear();
      }
    }
    if (status == CM_SEND_RECEIVED) return r;
  }
}

void writeResult(const char* file, const std::string& text) {
  const std::string temp = std::string(file) + ".tmp";
  std::ofstream(temp) << text;
  std::rename(temp.c_str(), file);
}

}  // namespace

// Echoes every record it receives once it has the turn, giving the turn back
// with the last one. Special records: "END" is echoed with send-and-deallocate
// and ends the program, "ABEND" deallocates abnormally, "DIE" ends the
// process without ending the conversation, "SLOW" waits a second first.
TP_ENTRY ECHOMAIN(int, char**) {
  unsigned char id[CM_CID_SIZE];
  CM_RETURN_CODE rc;
  CMACCP(id, &rc);
  if (rc != CM_OK) return 1;
  for (;;) {
    Received in = receiveUntilTurn(id);
    if (in.rc == CM_DEALLOCATED_NORMAL) return 0;
    if (in.rc != CM_OK) return 1;
    if (in.records.empty()) in.records.push_back("");
    for (size_t i = 0; i < in.records.size(); ++i) {
      const std::string& record = in.records[i];
      if (record == "DIE") ::_exit(9);
      if (record == "ABEND") {
        const CM_DEALLOCATE_TYPE abend = CM_DEALLOCATE_ABEND;
        CMSDT(id, &abend, &rc);
        CMDEAL(id, &rc);
        return 3;
      }
      if (record == "SLOW") std::this_thread::sleep_for(std::chrono::seconds(1));
      const bool last = i + 1 == in.records.size();
      const CM_SEND_TYPE type =
          !last ? CM_BUFFER_DATA : record == "END" ? CM_SEND_AND_DEALLOCATE : CM_SEND_AND_PREP_TO_RECEIVE;
      CMSST(id, &type, &rc);
      if (cpic::sendRecord(id, record) != CM_OK) return 1;
      if (last && record == "END") return 0;
    }
  }
}

// Answers one record describing what it was started with, then ends the
// conversation and the program with 7.
TP_ENTRY INFOMAIN(int argc, char** argv) {
  unsigned char id[CM_CID_SIZE];
  CM_RETURN_CODE rc;
  CMACCP(id, &rc);
  if (rc != CM_OK) return 1;
  unsigned char again[CM_CID_SIZE];
  CM_RETURN_CODE secondAccept;
  CMACCP(again, &secondAccept);
  unsigned char lu[CM_PLN_SIZE];
  CM_INT32 luLength = 0;
  CMEPLN(id, lu, &luLength, &rc);
  CM_CONVERSATION_STATE state = 0;
  CMECS(id, &state, &rc);
  std::string text = "tp=" + std::string(argv[0]) + " args=";
  for (int i = 1; i < argc; ++i) text += (i > 1 ? "," : "") + std::string(argv[i]);
  text += " lu=" + std::string(reinterpret_cast<char*>(lu), static_cast<size_t>(luLength));
  text += " state=" + std::to_string(state) + " second-accept=" + std::to_string(secondAccept);
  text += " pid=" + std::to_string(::getpid());
  if (receiveUntilTurn(id).rc != CM_OK) return 1;
  const CM_SEND_TYPE type = CM_SEND_AND_DEALLOCATE;
  CMSST(id, &type, &rc);
  const CM_INT32 length = static_cast<CM_INT32>(text.size());
  CM_REQUEST_TO_SEND_RECEIVED rts;
  CMSEND(id, reinterpret_cast<const unsigned char*>(text.data()), &length, &rts, &rc);
  return rc == CM_OK ? 7 : 1;
}

// Receives until the conversation fails and writes the return code that
// ended it to the file named by its argument.
TP_ENTRY WATCHMAIN(int argc, char** argv) {
  if (argc < 2) return 1;
  unsigned char id[CM_CID_SIZE];
  CM_RETURN_CODE rc;
  CMACCP(id, &rc);
  if (rc != CM_OK) return 1;
  Received in;
  do {
    in = receiveUntilTurn(id);
  } while (in.rc == CM_OK);
  writeResult(argv[1], std::to_string(in.rc));
  return 0;
}

// Ends without taking its conversation.
TP_ENTRY NOACCEPTMAIN(int, char**) { return 4; }
