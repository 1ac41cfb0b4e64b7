// A per-test configuration and run-time directory with a table of the test
// transaction programs, and a thin C++ face of the CPI-C calls.
#pragma once

#include "platform/cpic/cpic.h"
#include "platform/cpic/standin.h"
#include "platform/testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace cpictest {

// The table is written as the configuration's appctp.conf.
class TempEnvironment : public testsupport::UserDirs {
public:
  explicit TempEnvironment(const std::string& table) : UserDirs("cpic") {
    std::filesystem::create_directory(configDir());
    std::filesystem::create_directory(runtimeDir());
    std::ofstream(configDir() / "appctp.conf") << table;
  }
};

struct Received {
  CM_RETURN_CODE rc = -1;
  CM_DATA_RECEIVED_TYPE dataReceived = -1;
  CM_STATUS_RECEIVED status = -1;
  std::string data;
};

class Conversation {
public:
  CM_RETURN_CODE allocate(const std::string& tp) {
    CM_RETURN_CODE rc;
    CMINIT(id, reinterpret_cast<const unsigned char*>("        "), &rc);
    if (rc != CM_OK) return rc;
    const CM_INT32 n = static_cast<CM_INT32>(tp.size());
    CMSTPN(id, reinterpret_cast<const unsigned char*>(tp.data()), &n, &rc);
    if (rc != CM_OK) return rc;
    CMALLC(id, &rc);
    return rc;
  }
  CM_RETURN_CODE send(const std::string& data, CM_SEND_TYPE type = CM_BUFFER_DATA) {
    CM_RETURN_CODE rc;
    CMSST(id, &type, &rc);
    if (rc != CM_OK) return rc;
    const CM_INT32 n = static_cast<CM_INT32>(data.size());
    CM_REQUEST_TO_SEND_RECEIVED rts;
    CMSEND(id, reinterpret_cast<const unsigned char*>(data.data()), &n, &rts, &rc);
    return rc;
  }
  Received receive(CM_INT32 requested = CM_MAX_DATA_LENGTH) {
    Received r;
    std::string buffer(static_cast<size_t>(requested), '\0');
    CM_INT32 length = 0;
    CM_REQUEST_TO_SEND_RECEIVED rts;
    CMRCV(id, reinterpret_cast<unsigned char*>(buffer.data()), &requested, &r.dataReceived, &length,
          &r.status, &rts, &r.rc);
    r.data = buffer.substr(0, static_cast<size_t>(length));
    return r;
  }
  CM_CONVERSATION_STATE state() {
    CM_CONVERSATION_STATE s = -1;
    CM_RETURN_CODE rc;
    CMECS(id, &s, &rc);
    return rc == CM_OK ? s : -rc;
  }
  CM_RETURN_CODE deallocate(CM_DEALLOCATE_TYPE type = CM_DEALLOCATE_FLUSH) {
    CM_RETURN_CODE rc;
    CMSDT(id, &type, &rc);
    if (rc != CM_OK) return rc;
    CMDEAL(id, &rc);
    return rc;
  }

  unsigned char id[CM_CID_SIZE] = {};
};

}  // namespace cpictest
