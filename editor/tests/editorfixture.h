// The editor of the test process, emptied before and after each test, with
// a settings store of its own and an editor profile that serves the
// language profile RPGLE400 (source type RPGLE) with the test plug-in.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "platform/testsupport/testsupport.h"

class EditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    editor::Editor::instance().closeAll();
    const auto profile = dirs.path() / "merrowedit.profile";
    std::ofstream(profile) << "language RPGLE400 " << EDITTESTPLUGIN_DIR << "/edittestplugin TESTLEX A\n"
                           << "language CL400 " << EDITTESTPLUGIN_DIR << "/nosuchplugin NOLEX\n"
                           << "extension LIST " << EDITTESTPLUGIN_DIR << "/edittestplugin QuilletEntry\n"
                           << "extension MISSING " << EDITTESTPLUGIN_DIR << "/nosuchplugin LScompCall\n"
                           << "extension VFYA,VFYB " << EDITTESTPLUGIN_DIR << "/edittestplugin LScompCall typed\n";
    ed().setProfileFile(profile);
  }
  void TearDown() override { ed().closeAll(); }

  static editor::Editor& ed() { return editor::Editor::instance(); }

  // A document of these lines; a source type picks its plug-in.
  editor::View* open(const std::vector<std::string>& lines, const std::string& type = "",
                     const std::string& name = "/tmp/doc.txt") {
    return ed().open(name, lines, type);
  }

  // Every element of the chain in order: text lines as they are, show lines
  // as "S:" and their text.
  static std::vector<std::string> chain(const editor::View* v) {
    std::vector<std::string> out;
    for (tele* e = v->doc->rec.head.next; e; e = e->next) {
      const auto* l = static_cast<const editor::Line*>(e);
      out.push_back((l->show ? "S:" : "") + l->text);
    }
    return out;
  }
  static std::vector<std::string> texts(const editor::View* v) {
    std::vector<std::string> out;
    for (const editor::Line* l : v->doc->textLines()) out.push_back(l->text);
    return out;
  }

  testsupport::UserDirs dirs{"editor"};
};
