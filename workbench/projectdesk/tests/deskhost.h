// The stand-in host over the server path for the organizer's tests: the
// communication daemon (started on demand), the stand-in's sign-on and
// command servers and its host file system in a temporary folder, one
// server registered for them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/tests/daemonserver.h"
#include "comm/recordlink/recordlink.h"
#include "platform/testsupport/testsupport.h"
#include "standins/host/tests/servedhost.h"
#include "workbench/projectdesk/projectmodel.h"

class DeskHostTest : public hosttest::ServedHostTest {
protected:
  explicit DeskHostTest(const char* server) : ServedHostTest(server, "deskhost") {}
  void SetUp() override {
    ServedHostTest::SetUp();
    resetProjectOptions(context_.options);
  }

  ActionContext context_;
};
