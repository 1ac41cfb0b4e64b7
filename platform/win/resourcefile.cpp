#include "platform/win/resourcefile.h"

#include <cstring>

#include "platform/win/error.h"
#include "platform/win/filedata.h"

namespace plat {

namespace {

constexpr char kMagic[8] = {'O', 'S', 'T', 'R', 'E', 'S', 0, 1};
constexpr size_t kHeaderSize = 12;
constexpr size_t kEntrySize = 16;

void putU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

std::uint32_t getU32(std::string_view data, size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(data[at + i]);
  return v;
}

}  // namespace

std::string resourceTypeName(ResourceType type) {
  switch (type) {
    case ResourceType::String: return "STRINGTABLE";
    case ResourceType::Bitmap: return "BITMAP";
    case ResourceType::Menu: return "MENU";
    case ResourceType::Dialog: return "DIALOG";
    case ResourceType::Accelerators: return "ACCELERATORS";
    case ResourceType::HelpTable: return "HELPTABLE";
    case ResourceType::Icon: return "ICON";
  }
  return "TYPE" + std::to_string(static_cast<std::uint32_t>(type));
}

void writeResourceFile(const std::filesystem::path& file, const ResourceSet& resources) {
  std::string out(kMagic, sizeof kMagic);
  putU32(out, static_cast<std::uint32_t>(resources.size()));
  std::uint64_t offset = kHeaderSize + kEntrySize * resources.size();
  for (const auto& [key, payload] : resources) {
    if (offset + payload.size() > 0xFFFFFFFFull)
      throw Error("cannot write " + file.string() + ": resources larger than 4 GB");
    putU32(out, static_cast<std::uint32_t>(key.first));
    putU32(out, key.second);
    putU32(out, static_cast<std::uint32_t>(offset));
    putU32(out, static_cast<std::uint32_t>(payload.size()));
    offset += payload.size();
  }
  for (const auto& entry : resources) out += entry.second;

  replaceFile(file, out);
}

ResourceSet readResourceFile(const std::filesystem::path& file) {
  const std::string data = readFileBytes(file);
  const std::string name = file.string();

  if (data.size() < kHeaderSize || std::memcmp(data.data(), kMagic, 6) != 0)
    throw Error(name + ": not a resource library");
  if (data[6] != kMagic[6] || data[7] != kMagic[7])
    throw Error(name + ": resource library of an unknown format version");
  const std::uint32_t count = getU32(data, 8);
  if (count > (data.size() - kHeaderSize) / kEntrySize)
    throw Error(name + ": damaged resource library (entry table runs past the end at offset 8)");

  ResourceSet set;
  for (std::uint32_t i = 0; i < count; ++i) {
    const size_t at = kHeaderSize + kEntrySize * i;
    const std::uint32_t offset = getU32(data, at + 8);
    const std::uint32_t size = getU32(data, at + 12);
    if (offset > data.size() || size > data.size() - offset)
      throw Error(name + ": damaged resource library (entry at offset " + std::to_string(at) +
                  " points past the end)");
    const ResourceKey key{static_cast<ResourceType>(getU32(data, at)), getU32(data, at + 4)};
    if (!set.emplace(key, data.substr(offset, size)).second)
      throw Error(name + ": damaged resource library (duplicate entry at offset " + std::to_string(at) + ")");
  }
  return set;
}

}  // namespace plat
