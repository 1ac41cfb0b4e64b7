// Resource scripts (NAME.rc): the readable source of a resource library,
// compiled by rescomp into res/NAME.res. Tokens as in scriptlexer.h; the
// script is a list of blocks, each led by its keyword:
//
//   STRINGTABLE {            # any number of these blocks
//     101 "E Unable to load the message file %1.DLL."
//     0x66 "a long text "
//          "continued"       # adjacent strings join
//   }
//   BITMAP 200 "pictures\logo.bmp"   # file beside the script, name matched without case
//   ICON   201 "app.ico"
//
// Each (type, id) may be defined once. Errors throw plat::ScriptError
// ("file:line: message").
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win/resourcefile.h"
#include "platform/win/scriptlexer.h"
#include "platform/win/exports.h"

namespace plat {

// filesRead, when given, gets every file the compile read: the script and
// the files it names.
PLAT_EXPORT ResourceSet compileResourceScript(const std::filesystem::path& script,
                                  std::vector<std::filesystem::path>* filesRead = nullptr);

// baseDir: where files named by the script (bitmaps, icons) are looked up.
PLAT_EXPORT ResourceSet compileResourceScript(std::string_view source, const std::string& fileName,
                                  const std::filesystem::path& baseDir,
                                  std::vector<std::filesystem::path>* filesRead = nullptr);

// For block handlers. A block kind is one function
//   void parseKind(ScriptContext& context, int keywordLine)
// called after its keyword was read, and one row of the block table in
// resourcescript.cpp; it reads its block through context.lexer() and adds
// its resources (the payload layout of its type is the handler's to define).
class ScriptContext {
public:
  ScriptContext(ScriptLexer& lexer, std::filesystem::path baseDir,
                std::vector<std::filesystem::path>* filesRead = nullptr)
      : lexer_(lexer), baseDir_(std::move(baseDir)), filesRead_(filesRead) {}

  ScriptLexer& lexer() { return lexer_; }
  const std::filesystem::path& baseDir() const { return baseDir_; }
  // Adds one resource; a second definition of (type, id) fails at line.
  void add(ResourceType type, std::uint32_t id, std::string payload, int line);
  // The contents of a file the script names (relative to the script).
  std::string readFile(const std::string& name, int line) const;
  ResourceSet take() { return std::move(resources_); }

private:
  ScriptLexer& lexer_;
  std::filesystem::path baseDir_;
  ResourceSet resources_;
  std::map<ResourceKey, int> definedAt_;
  std::vector<std::filesystem::path>* filesRead_;
};

}  // namespace plat
