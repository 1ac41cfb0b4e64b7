/*
 * Compiles script text into a ResourceSet by reading a block keyword, finding its row in a table
 * and letting that row's handler consume the rest of the block. All handlers pull tokens from one
 * lexer and store results through the ScriptContext, which also rejects duplicates and reads named
 * files. An error throws out of the loop, so a caller never gets a partial set.
 */
#include "platform/win/resourcescript.h"

#include "platform/win/filedata.h"
#include "platform/win/paths.h"
#include "platform/win/resourcetemplates.h"

namespace plat {

namespace {

// One handler per block kind; the keyword has been read already.
using BlockHandler = void (*)(ScriptContext& context, int line);

void parseStringTable(ScriptContext& context, int) {
  ScriptLexer& lex = context.lexer();
  lex.expectPunct('{');
  while (!lex.accept('}')) {
    // At the end of the text accept stays false; without this test expectId would complain about a
    // missing id instead of the brace.
    if (lex.atEnd()) lex.failHere("missing \"}\" at the end of STRINGTABLE");
    // Taken before the id is consumed, so a duplicate is reported at its own entry and not at the
    // keyword.
    const int line = lex.peek().line;
    const std::uint32_t id = lex.expectId("a string id");
    context.add(ResourceType::String, id, lex.expectString("the text of the string"), line);
  }
}

// BITMAP id "file", ICON id "file": the file's bytes.
template <ResourceType type>
void parseFileResource(ScriptContext& context, int line) {
  ScriptLexer& lex = context.lexer();
  const std::uint32_t id = lex.expectId("a resource id");
  // The file name may stand on a later line than the keyword: a missing file is reported here, a
  // duplicate id at the keyword.
  const int fileLine = lex.peek().line;
  const std::string file = lex.expectString("a file name");
  context.add(type, id, context.readFile(file, fileLine), line);
}

struct Block {
  const char* keyword;
  BlockHandler handler;
};

const Block kBlocks[] = {
    {"STRINGTABLE", parseStringTable},
    {"BITMAP", parseFileResource<ResourceType::Bitmap>},
    {"ICON", parseFileResource<ResourceType::Icon>},
    {"DIALOG", parseDialogBlock},
    {"MENU", parseMenuBlock},
    {"ACCELERATORS", parseAcceleratorsBlock},
    {"HELPTABLE", parseHelpTableBlock},
};

std::string blockKeywords() {
  std::string list = "a block keyword (";
  for (const Block& b : kBlocks) list += std::string(&b == kBlocks ? "" : ", ") + b.keyword;
  return list + ")";
}

}  // namespace

void ScriptContext::add(ResourceType type, std::uint32_t id, std::string payload, int line) {
  const ResourceKey key{type, id};
  if (const auto it = definedAt_.find(key); it != definedAt_.end()) {
    // fail throws, so the two inserts below run only for a new key and definedAt_ keeps the line
    // of the first definition.
    lexer_.fail(line, resourceTypeName(type) + " id " + std::to_string(id) +
                          " is defined twice (first at line " + std::to_string(it->second) + ")");
  }
  definedAt_.emplace(key, line);
  resources_.emplace(key, std::move(payload));
}

std::string ScriptContext::readFile(const std::string& name, int line) const {
  const std::filesystem::path asked = toLinuxPath(name);
  // The name may hold directories: "pictures\logo.bmp" is searched as logo.bmp in
  // baseDir_/pictures. An absolute path replaces baseDir_ when joined.
  const std::filesystem::path dir = (baseDir_ / asked).parent_path();
  const auto found = findFileNoCase(dir, asked.filename().string());
  if (!found) lexer_.fail(line, "cannot read \"" + name + "\": no such file");
  // Recorded before the read, so the list also names a file whose reading then fails.
  if (filesRead_) filesRead_->push_back(*found);
  try {
    return readFileBytes(*found);
  } catch (const Error& e) {
    // Turns a plain read error into a ScriptError that carries the script line.
    lexer_.fail(line, e.what());
  }
}

ResourceSet compileResourceScript(std::string_view source, const std::string& fileName,
                                  const std::filesystem::path& baseDir,
                                  std::vector<std::filesystem::path>* filesRead) {
  ScriptLexer lex(source, fileName);
  ScriptContext context(lex, baseDir, filesRead);
  while (!lex.atEnd()) {
    const int line = lex.peek().line;
    const std::string keyword = lex.expectWord(blockKeywords().c_str());
    const Block* block = nullptr;
    for (const Block& b : kBlocks) {
      if (equalsNoCase(keyword, b.keyword)) block = &b;
    }
    if (!block) lex.fail(line, "unknown block \"" + keyword + "\"");
    block->handler(context, line);
  }
  return context.take();
}

ResourceSet compileResourceScript(const std::filesystem::path& script,
                                  std::vector<std::filesystem::path>* filesRead) {
  if (filesRead) filesRead->push_back(script);
  // The lexer keeps only a view of the source; the temporary holding the bytes lives until this
  // call returns, which is long enough.
  return compileResourceScript(readFileBytes(script), script.string(), script.parent_path(), filesRead);
}

}  // namespace plat
