// A design loaded from DDS source the way the designer loads one: a node
// space of the file's kind, filled by the DDS verifier, opened as the
// document's workspace and made the current file of the node classes.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "dds/ddsverify/ddsverify.h"
#include "forms/formmodel/anynode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/undostack.h"
#include "forms/formworkspace/formworkspace.h"
#include "forms/formworkspace/sourcerequests.h"
#include "platform/testsupport/testsupport.h"

// The lines of `text` that hold `what`.
inline std::string linesWith(const std::string& text, const std::string& what) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.find(what) != std::string::npos) out += line + "\n";
    start = end + 1;
  }
  return out;
}

// The source with each keyword continued by "-" joined into one line again.
inline std::string joinedContinuations(const std::string& text) {
  std::string joined;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "-\n") == 0) {
      i += 2;
      while (i < text.size() && (text[i] == ' ' || text[i] == 'A')) ++i;
      --i;
      continue;
    }
    joined += text[i];
  }
  return joined;
}


class DesignTest : public ::testing::Test {
 protected:
  // The options a test sets stay in the process: each test starts from the
  // defaults of its own fresh profile.
  DesignTest() { forgetDesignerSettings(); }
  void TearDown() override { close(); }

  // Loads a source of the regression corpus ("dspf/ORDSCRL.dds").
  ND_File* loadCorpus(const std::string& relative, uint8_t kind) {
    return loadPath(std::string(DDS_CORPUS) + "/" + relative, kind);
  }
  // Loads the given DDS lines.
  ND_File* loadText(const std::string& text, uint8_t kind) {
    const std::string path = (dir.path() / "src.dds").string();
    std::ofstream(path) << text;
    return loadPath(path, kind);
  }
  ND_File* loadPath(const std::string& path, uint8_t kind) {
    close();
    unsigned long rc = 0;
    char b1[256], b2[256];
    file = SP_Crt(2000000, &rc, b1, b2, 0, 0, nullptr);
    EXPECT_NE(file, nullptr);
    file->fileType = kind;
    SetFileType(file, static_cast<src_typ>(kind));
    // A local file, named as the designer names it.
    InitFileNd(file, const_cast<char*>(path.c_str()), const_cast<char*>("/S2"), nullptr, 0, 0, 0, 0);
    ddsFileInfo info;
    info.fileType = kind;
    info.sourceName = IString(path);
    info.listingName = IString((dir.path() / "src.lst").string());
    info.eventsName = IString((dir.path() / "src.evt").string());
    info.baseName = IString("src");
    EXPECT_EQ(lumoDDSVerifier(&info, file), 0);
    EXPECT_LT(info.highestSeverity, 20) << path;
    if (info.highestSeverity >= 20) {
      // The listing names the refused line and the message.
      std::ifstream listing(dir.path() / "src.lst");
      std::cerr << listing.rdbuf();
    }
    closeDDSVerifier();
    DDSModel::setWorkspacePtr(file->workspace);
    AnyNode::setCurrentFile(file);
    return file;
  }
  // Windows a fixture shows over the loaded nodes go before the nodes do.
  virtual void closeWindows() {}
  void close() {
    if (!file) return;
    closeWindows();
    CommonView::undoStack.removeAll();
    DDSModel::setWorkspacePtr(nullptr);
    AnyNode::setCurrentFile(nullptr);
    SP_Fre(file);
    file = nullptr;
  }

  ND_Record* record(const char* name) { return QryRcdPtr(file, name); }
  ND_Field* field(const char* recordName, const char* name) { return QryFldPtr(record(recordName), name); }
  // The names of the live records in file order, blank-separated.
  std::string recordNames() {
    std::string out;
    for (void* r = QryFirst(file, NT_RECORD); r; r = QryNxt(r))
      out += (out.empty() ? "" : " ") + std::string(static_cast<ND_Record*>(r)->recName);
    return out;
  }
  ND_Keyword* keyword(void* owner, tokens token) { return QryKwdForEdit(owner, token, 1, nullptr); }
  // The design written back as DDS source, as the designer saves it.
  std::string source() {
    std::FILE* out = std::tmpfile();
    EXPECT_EQ(GenSource(file, out, 1, 0, 0), 1);
    std::string text;
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    std::fclose(out);
    return text;
  }
  // The settings profile the node classes read lives here too.
  testsupport::UserDirs dir{"formmodel"};
  ND_File* file = nullptr;
};

// Records every change that reaches it.
struct ChangeLog : AnynodeObserver {
  std::vector<std::pair<unsigned, void*>> changes;
  int updates = 0;
  int update(MNotifier::ChangeId change, MNotifier::MNotificationData* data) override {
    changes.emplace_back(change, data ? data->data : nullptr);
    return 1;
  }
  void update() override { ++updates; }
  std::vector<unsigned> ids() const {
    std::vector<unsigned> out;
    for (const auto& c : changes) out.push_back(c.first);
    return out;
  }
};
