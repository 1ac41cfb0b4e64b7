// A test base that catches the messages the kit shows in the properties
// window's information area: their ids in order and the last one's inserts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/sheetpages/kit/gui.h"

class KitMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pngGui::setMessageSink([this](unsigned code, const std::vector<IString>& in) {
      shown.push_back(code);
      inserts.clear();
      for (const IString& s : in) inserts.emplace_back(s.c_str());
    });
  }
  void TearDown() override { pngGui::setMessageSink(nullptr); }
  std::vector<unsigned> shown;
  std::vector<std::string> inserts;
};
