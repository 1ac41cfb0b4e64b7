// The registry: keys and values under two roots, the machine's and the
// user's, kept as text files in the configuration directory
// (registry/local-machine.reg and registry/current-user.reg). Key paths use
// "\" between names; key and value names match without regard to case and
// keep the case they were written with. Every change re-reads the file under
// a lock and replaces it whole, so two processes writing at once lose
// nothing. A file that cannot be read throws plat::Error naming the file and
// line, and is never written over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>
#include "platform/win/exports.h"

namespace plat {

enum class RegRoot { LocalMachine, CurrentUser };

// A value: text, a 32-bit number or bytes. The default (unnamed) value of a
// key has the name "".
using RegValue = std::variant<std::string, std::uint32_t, std::vector<std::uint8_t>>;

enum class RegDeleteResult { Deleted, NotFound, HasSubkeys };

class PLAT_EXPORT RegKey {
public:
  // The key, or nothing when it does not exist.
  static std::optional<RegKey> open(RegRoot root, const std::string& path);
  // The key, made with any missing keys above it.
  static RegKey create(RegRoot root, const std::string& path);
  // Deletes a key that has no subkeys, with its values.
  static RegDeleteResult deleteKey(RegRoot root, const std::string& path);

  RegRoot root() const { return root_; }
  // The path as it is written in the registry.
  const std::string& path() const { return path_; }

  std::optional<RegValue> queryValue(const std::string& name) const;
  std::optional<std::string> queryString(const std::string& name) const;
  std::optional<std::uint32_t> queryNumber(const std::string& name) const;
  // Adds or replaces the value. Throws plat::Error when the key has been
  // deleted meanwhile.
  void setValue(const std::string& name, const RegValue& value);
  // False when there was no such value.
  bool deleteValue(const std::string& name);
  // Names of the direct subkeys and of the values, in registry order.
  std::vector<std::string> subkeys() const;
  std::vector<std::string> valueNames() const;

private:
  RegKey(RegRoot root, std::string path) : root_(root), path_(std::move(path)) {}
  RegRoot root_;
  std::string path_;
};

// A stamp of a root's store: it changes when this process writes the store
// and, for another process's write, when the store's file changes (its
// change time, size or identity). Cheap enough to ask often; equal stamps
// mean the store read before is still what a read would give.
struct RegStamp {
  std::uint64_t writes = 0;  // this process's writes of any store
  std::uint64_t file = 0;    // the file's change time, size and identity, 0 when there is none
  bool operator==(const RegStamp&) const = default;
};
PLAT_EXPORT RegStamp storeStamp(RegRoot root);
// The writes part of the stamps alone, with no look at a file.
PLAT_EXPORT std::uint64_t storeWrites();

}  // namespace plat
