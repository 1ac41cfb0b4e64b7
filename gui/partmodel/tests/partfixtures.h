// Parts made by class name, a document that numbers action subroutines and
// keeps names and links, and a token reader of part-definition texts, for
// the part model's tests.
#pragma once

#include <QApplication>
#include <QPalette>
#include <QTabWidget>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/partmodel/objectstream.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/builder/room.h"
#include "gui/partmodel/parts/room.h"

namespace parttest {

inline ormel::Environment* env() { return ormel::ormelGetGlobalEnvironment(); }

// The application the live design-time controls need, made once.
inline void ensureApplication() {
  static int argc = 1;
  static char name[] = "partmodel_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

template <class T = PWindow>
T* makePart(const char* className) {
  ormel::OrmelClass* cls = findPartClass(env(), nullptr, className, 43000);
  return dynamic_cast<T*>(cls ? cls->ormelNew(env()) : nullptr);
}

// Frees a part (and its subtree) at the end of a scope.
struct PartDeleter {
  void operator()(PWindow* p) const { ormel::ormelFree(p, env()); }
};
template <class T = PWindow>
using PartPtr = std::unique_ptr<T, PartDeleter>;

// A part made, attached at the top and given its defaults and identifier.
template <class T = PWindow>
T* newPart(const char* className, unsigned long id, PWindow* parent = nullptr) {
  T* part = makePart<T>(className);
  part->_set_ul_ID(env(), id);
  part->makeIWindow(env(), parent, nullptr, false, true, parent != nullptr);
  return part;
}

// The part of a document the parts call by name.
class TestDocument : public ormel::OrmelObject {
public:
  std::vector<std::string> subroutines;
  std::vector<std::string> names;
  std::vector<std::string> links;
  int dirty = 0;
  long getActionSubroutineIndex(ormel::Environment*, const char* name) {
    for (std::size_t i = 0; i < subroutines.size(); ++i)
      if (subroutines[i] == name) return static_cast<long>(i + 1);
    return -1;
  }
  void addName(ormel::Environment*, const char* name) { names.emplace_back(name); }
  void removeName(ormel::Environment*, const char* name) {
    for (auto it = names.begin(); it != names.end(); ++it)
      if (*it == name) {
        names.erase(it);
        return;
      }
  }
  void addLink(ormel::Environment*, PWindow*, const char* event, const char* subroutine, long) {
    links.push_back(std::string(event) + "=" + subroutine);
  }
  void makeObjectDirty(ormel::Environment*) { ++dirty; }
};

TestDocument* newDocument();

// A window monitor that counts its refreshes and records the child changes
// it is told ("class/code " each).
struct RecordingMonitor : IWindowMonitor {
  int refreshed = 0;
  std::string childChanges;
  void nameChanged(PWindow*) override {}
  void textChanged(const IString&, const IString&) override {}
  void liveWindowBuilt(PWindow*, QWidget*) override {}
  void liveWindowGoing(PWindow*) override {}
  void settingsNotebookClosed() override {}
  void childChanged(PWindow* child, unsigned long code) override {
    childChanges += std::string(child->get_s_ClassName(env())) + "/" + std::to_string(code) + " ";
  }
  void refresh() override { ++refreshed; }
};
// Frees any object of the model at the end of a scope.
struct PartDeleterOf {
  void operator()(ormel::OrmelObject* o) const { ormel::ormelFree(o, env()); }
};
inline GUIDO* asGUIDO(TestDocument* d) { return reinterpret_cast<GUIDO*>(static_cast<ormel::OrmelObject*>(d)); }

// Tokens separated by blanks: "D", or "V" and the value.
class TokenReader : public PartDefinitionReader {
public:
  explicit TokenReader(const std::string& text) : in_(text) {}
  bool readDefinitionLong() override { return take([&](const std::string& v) { longValue = std::stol(v); }); }
  bool readDefinitionString() override { return take([&](const std::string& v) { textValue = v; }); }
  bool readDefinitionHex() override {
    return take([&](const std::string& v) { hexValue = std::stoul(v, nullptr, 16); });
  }
  bool readDefinitionChar() override { return take([&](const std::string& v) { charValue = v[0]; }); }
  void readDefinitionPlain() override { in_ >> textValue; }

private:
  template <class F>
  bool take(F store) {
    std::string token, value;
    in_ >> token;
    if (token == "D") return true;
    if (token != "V") ++badTokens;
    in_ >> value;
    store(value);
    return false;
  }
  std::istringstream in_;
};

// A part's binary stream as an earlier layout recorded it: the version word
// (written first) becomes `version`, and the part's own fields at the end
// (`ownFields`, which must be there) give way to `tail`.
inline std::string recordedAs(const std::string& current, const std::string& ownFields, unsigned long version,
                              const std::string& tail) {
  if (current.size() < ownFields.size() + 4 || current.compare(current.size() - ownFields.size(), ownFields.size(),
                                                               ownFields) != 0)
    return std::string();
  std::string s = current.substr(0, current.size() - ownFields.size()) + tail;
  for (std::size_t i = 0; i < 4; ++i) s[i] = static_cast<char>((version >> (8 * i)) & 0xFF);
  return s;
}

// A stream of the text form (ready for its text values) or the binary form.
inline std::unique_ptr<P1Stream> streamOf(StreamHost& host, bool text) {
  if (!text) return std::make_unique<P1Stream>(host);
  auto stream = std::make_unique<P2Stream>(host);
  stream->initASCII();
  return stream;
}

// A reader that takes every item as "D" and counts them: how many items
// an inherited reading of a part-definition text takes.
struct ItemCounter : PartDefinitionReader {
  bool readDefinitionLong() override { return ++n, true; }
  bool readDefinitionString() override { return ++n, true; }
  bool readDefinitionHex() override { return ++n, true; }
  bool readDefinitionChar() override { return ++n, true; }
  void readDefinitionPlain() override { ++n; }
  std::size_t n = 0;
};

// A new part of the class read from a binary stream's content.
template <class T>
PartPtr<T> readBinary(StreamHost& host, const char* className, const std::string& content) {
  P1Stream in(host);
  in.set_buffer(content.data(), static_cast<long>(content.size()));
  PartPtr<T> part(makePart<T>(className));
  part->ormelpActivatedBeforeRead(nullptr);
  part->internalize_from_stream(in);
  return part;
}

}  // namespace parttest
