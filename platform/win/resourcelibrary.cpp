/*
 * Turns a library name into a .res file name, locates that file and keeps its parsed resources for
 * lookup by type and number. The probe function and the constructor build the file name the same
 * way, so both search for the same file. The constructor either ends with a loaded set or throws,
 * so the lookups need no check for a missing set.
 */
#include "platform/win/resourcelibrary.h"

#include "platform/win/error.h"
#include "platform/win/install.h"
#include "platform/win/paths.h"

namespace plat {

namespace {

// "ZOLUTLRC", "zolutlrc.dll", "dir\\ZOLUTLRC.res" -> "ZOLUTLRC.res" with its path.
std::string resourceFileName(std::string_view name) {
  std::string base = toLinuxPath(name);
  const std::string ext = extensionOf(base);
  // Another extension stays part of the name: "a.b" becomes "a.b.res".
  if (equalsNoCase(ext, ".dll") || equalsNoCase(ext, ".res")) base = withoutExtension(base);
  return fileNameOf(base).empty() ? "" : base + ".res";
}

}  // namespace

std::optional<std::filesystem::path> findResourceLibrary(std::string_view name) {
  const std::string file = resourceFileName(name);
  if (file.empty()) return std::nullopt;
  return findDataFile(file);
}

ResourceLibrary::ResourceLibrary(std::string_view name) : name_(name) {
  const std::string file = resourceFileName(name);
  if (file.empty()) throw Error("cannot load resource library \"" + name_ + "\": no name given");
  const auto found = findDataFile(file);
  if (!found) {
    const std::string dir = directoryOf(file);
    // A name with a directory reports that directory; a bare name reports the two default places.
    throw Error("cannot load resource library \"" + name_ + "\": no file " + fileNameOf(file) + " in " +
                (dir.empty() ? installDir(InstallDir::Res).string() + " or " + programDir().string() : dir));
  }
  file_ = *found;
  resources_ = std::make_shared<const ResourceSet>(readResourceFile(file_));
}

const std::string* ResourceLibrary::find(ResourceType type, std::uint64_t id) const {
  // Without this test the cast would wrap, and 0x100000065 would return resource 0x65.
  if (id > UINT32_MAX) return nullptr;
  const auto it = resources_->find({type, static_cast<std::uint32_t>(id)});
  // The pointer leads into the shared set, so it is valid only while some copy of this object
  // holds that set.
  return it == resources_->end() ? nullptr : &it->second;
}

const std::string& ResourceLibrary::resource(ResourceType type, std::uint64_t id) const {
  if (const std::string* payload = find(type, id)) return *payload;
  const std::string what = type == ResourceType::String ? "string" : resourceTypeName(type) + " resource";
  throw Error(what + " " + std::to_string(id) + " not found in resource library \"" + name_ + "\"");
}

std::string ResourceLibrary::loadString(std::uint64_t id) const {
  return resource(ResourceType::String, id);
}

}  // namespace plat
