// A per-test configuration and run-time directory with a table of the test
// transaction programs, and a thin C++ face of the CPI-C calls.
#pragma once

#include "platform/cpic/cpic.h"
#include "platform/cpic/standin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace cpictest {

class TempEnvironment {
public:
  explicit TempEnvironment(const std::string& table) {
    char pattern[] = "/tmp/cpicXXXXXX";
    dir_ = ::mkdtemp(pattern);
    std::filesystem::create_directory(dir_ / "config");
    std::filesystem::create_directory(dir_ / "run");
    ::setenv("OSTRIN_CONFIG_DIR", (dir_ / "config").c_str(), 1);
    ::setenv("OSTRIN_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
    std::ofstream(dir_ / "config" / "appctp.conf") << table;
  }
  ~TempEnvironment() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& dir() const { return dir_; }

private:
  std::filesystem::path dir_;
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
