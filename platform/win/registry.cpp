// File format, one line each:
//   # comment                      (also blank lines)
//   [SOFTWARE\Maker\Product]       a key; the values below belong to it
//   "Name" = string "text"         text with \\ \" \n \r \t and \xHH escapes
//   "Count" = number 42            32-bit unsigned, decimal
//   "Blob" = binary 0a ff 00       bytes in hex
//   @ = string "text"              the key's default (unnamed) value
#include "platform/win/registry.h"

#include "platform/win/dirs.h"
#include "platform/win/error.h"
#include "platform/win/filedata.h"
#include "platform/win/install.h"
#include "platform/win/lockfile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <sys/stat.h>

namespace plat {
namespace {

struct NamedValue {
  std::string name;
  RegValue value;
};

struct KeyEntry {
  std::string path;
  std::vector<NamedValue> values;
};

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return lower(x) == lower(y); });
}

// "\a\b\" -> "a\b"; an empty name inside the path is refused.
std::string normalizePath(const std::string& path) {
  std::size_t first = path.find_first_not_of('\\');
  if (first == std::string::npos) return std::string();
  std::size_t last = path.find_last_not_of('\\');
  std::string p = path.substr(first, last - first + 1);
  if (p.find("\\\\") != std::string::npos) throw Error("registry key path \"" + path + "\" has an empty name");
  if (p.find_first_of("\r\n") != std::string::npos)
    throw Error("registry key path \"" + path + "\" has a line end");
  return p;
}

std::string parentOf(const std::string& path) {
  const std::size_t cut = path.rfind('\\');
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// registry/<root><extension> in the configuration directory; the folder is
// made when missing only for a writer (`make`): reading a store that is not
// there leaves the user's folders as they were.
// How a text of an installed tree's store names the tree's folder, which
// may be copied or moved after it was staged.
constexpr const char* kInstallDirToken = "%INSTALLDIR%";

std::string registryFile(RegRoot root, const char* extension, bool make) {
  const auto dir = (make ? configDir() : configDirName()) / "registry";
  std::error_code ec;
  if (make) std::filesystem::create_directories(dir, ec);
  return (dir / ((root == RegRoot::LocalMachine ? "local-machine" : "current-user") +
                 std::string(extension)))
      .string();
}

// Writes of this process, for the stores' stamps.
std::atomic<std::uint64_t> writesSoFar{0};

// The registry of one root as it is in its file.
class Hive {
public:
  explicit Hive(RegRoot root) : file_(registryFile(root, ".reg", false)), root_(root) { load(); }
  // The machine store of an installed tree, its texts with every
  // kInstallDirToken written as `tree`, the tree's folder; without `tree`
  // as the file holds it (to be changed and saved).
  Hive(std::string file, const std::string* tree) : file_(std::move(file)), shared_(true) {
    load();
    if (!tree) return;
    for (KeyEntry& k : keys_)
      for (NamedValue& v : k.values)
        if (auto* text = std::get_if<std::string>(&v.value))
          for (std::size_t at = text->find(kInstallDirToken); at != std::string::npos;
               at = text->find(kInstallDirToken, at + tree->size()))
            text->replace(at, std::string_view(kInstallDirToken).size(), *tree);
  }

  KeyEntry* find(const std::string& path) {
    for (KeyEntry& k : keys_)
      if (sameName(k.path, path)) return &k;
    return nullptr;
  }

  // Finds or adds the key and every key above it.
  KeyEntry& ensure(const std::string& path) {
    if (KeyEntry* k = find(path)) return *k;
    if (!path.empty()) ensure(parentOf(path));
    // The name of the new key as written, below its parent as stored.
    const std::string parent = path.empty() ? std::string() : find(parentOf(path))->path;
    const std::size_t cut = path.rfind('\\');
    const std::string leaf = cut == std::string::npos ? path : path.substr(cut + 1);
    keys_.push_back(KeyEntry{parent.empty() ? leaf : parent + "\\" + leaf, {}});
    return keys_.back();
  }

  std::vector<std::string> children(const std::string& path) const {
    std::vector<std::string> names;
    for (const KeyEntry& k : keys_) {
      if (k.path.empty() || !sameName(parentOf(k.path), path)) continue;
      names.push_back(k.path.substr(path.empty() ? 0 : path.size() + 1));
    }
    return names;
  }

  void erase(const KeyEntry* key) {
    keys_.erase(std::remove_if(keys_.begin(), keys_.end(),
                               [key](const KeyEntry& k) { return &k == key; }),
                keys_.end());
  }

  void save() const;

  const std::string& file() const { return file_; }

private:
  void load();
  [[noreturn]] void fail(int line, const std::string& what) const {
    throw Error(file_ + ":" + std::to_string(line) + ": " + what);
  }
  std::string parseQuoted(const std::string& text, std::size_t& pos, int line) const;
  void parseValue(const std::string& text, int line, KeyEntry& key) const;

  std::string file_;
  RegRoot root_ = RegRoot::CurrentUser;
  std::vector<KeyEntry> keys_;
  bool shared_ = false;  // an installed tree's store: keeps its mode, written only by deletions
};

std::string quote(std::string_view s) {
  static const char hex[] = "0123456789abcdef";
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out += "\\x";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Hive::parseQuoted(const std::string& text, std::size_t& pos, int line) const {
  if (pos >= text.size() || text[pos] != '"') fail(line, "expected a quoted text");
  std::string out;
  for (++pos; pos < text.size(); ++pos) {
    char c = text[pos];
    if (c == '"') {
      ++pos;
      return out;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++pos >= text.size()) break;
    switch (text[pos]) {
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'x': {
        const int hi = pos + 1 < text.size() ? hexDigit(text[pos + 1]) : -1;
        const int lo = pos + 2 < text.size() ? hexDigit(text[pos + 2]) : -1;
        if (hi < 0 || lo < 0) fail(line, "bad \\x escape");
        out += static_cast<char>(hi * 16 + lo);
        pos += 2;
        break;
      }
      default:
        fail(line, std::string("unknown escape \\") + text[pos]);
    }
  }
  fail(line, "unterminated quoted text");
}

void Hive::parseValue(const std::string& text, int line, KeyEntry& key) const {
  std::size_t pos = 0;
  std::string name;
  if (text[0] == '@') {
    pos = 1;
  } else {
    name = parseQuoted(text, pos, line);
  }
  auto skipBlanks = [&] {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  };
  skipBlanks();
  if (pos >= text.size() || text[pos] != '=') fail(line, "expected \"=\" after the value name");
  ++pos;
  skipBlanks();
  const std::size_t typeEnd = text.find_first_of(" \t", pos);
  const std::string type = text.substr(pos, typeEnd == std::string::npos ? std::string::npos : typeEnd - pos);
  pos = typeEnd == std::string::npos ? text.size() : typeEnd;
  skipBlanks();
  RegValue value;
  if (type == "string") {
    value = parseQuoted(text, pos, line);
  } else if (type == "number") {
    std::uint32_t n = 0;
    const char* begin = text.data() + pos;
    const char* end = text.data() + text.size();
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t')) --end;
    const auto [ptr, ec] = std::from_chars(begin, end, n);
    if (ec != std::errc() || ptr != end || begin == end) fail(line, "bad number");
    value = n;
    pos = text.size();
  } else if (type == "binary") {
    std::vector<std::uint8_t> bytes;
    for (;;) {
      skipBlanks();
      if (pos >= text.size()) break;
      const int hi = hexDigit(text[pos]);
      const int lo = pos + 1 < text.size() ? hexDigit(text[pos + 1]) : -1;
      if (hi < 0 || lo < 0 || (pos + 2 < text.size() && text[pos + 2] != ' ' && text[pos + 2] != '\t'))
        fail(line, "bad byte in binary value");
      bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
      pos += 2;
    }
    value = std::move(bytes);
  } else {
    fail(line, "unknown value type \"" + type + "\"");
  }
  skipBlanks();
  if (pos != text.size()) fail(line, "unexpected text after the value");
  for (const NamedValue& v : key.values)
    if (sameName(v.name, name)) fail(line, "value " + quote(name) + " given twice");
  key.values.push_back(NamedValue{name, std::move(value)});
}

void Hive::load() {
  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    if (errno == ENOENT || !std::filesystem::exists(file_)) return;
    throwSystemError("cannot read " + file_, errno);
  }
  std::string text;
  int line = 0;
  KeyEntry* current = nullptr;
  // Keys by their lower-cased paths, so that a file of many keys loads in
  // one pass (a process may load it for every value it reads).
  std::unordered_map<std::string, std::size_t> index;
  std::unordered_set<std::string> declared;
  const auto lowered = [](std::string s) {
    for (char& c : s) c = lower(c);
    return s;
  };
  // ensure() of a file being read: the key and every key above it.
  const auto place = [&](const auto& self, const std::string& path) -> std::size_t {
    std::string low = lowered(path);
    if (const auto found = index.find(low); found != index.end()) return found->second;
    std::string stored = path;
    if (!path.empty()) {
      const std::string& parent = keys_[self(self, parentOf(path))].path;
      const std::size_t cut = path.rfind('\\');
      const std::string leaf = cut == std::string::npos ? path : path.substr(cut + 1);
      stored = parent.empty() ? leaf : parent + "\\" + leaf;
    }
    keys_.push_back(KeyEntry{std::move(stored), {}});
    index.emplace(std::move(low), keys_.size() - 1);
    return keys_.size() - 1;
  };
  while (std::getline(in, text)) {
    ++line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos || text[first] == '#') continue;
    text = text.substr(first);
    if (text[0] == '[') {
      const std::size_t close = text.find_last_not_of(" \t");
      if (text[close] != ']') fail(line, "key line without \"]\"");
      std::string path;
      try {
        path = normalizePath(text.substr(1, close - 1));
      } catch (const Error& e) {
        fail(line, e.what());
      }
      // A key may come after its subkeys, which made it already; only a
      // second line for the same key is wrong.
      if (!declared.insert(lowered(path)).second) fail(line, "key [" + path + "] given twice");
      current = &keys_[place(place, path)];
    } else if (text[0] == '"' || text[0] == '@') {
      if (!current) fail(line, "value before the first key");
      parseValue(text, line, *current);
    } else {
      fail(line, "neither a key nor a value");
    }
  }
  if (in.bad()) throwSystemError("cannot read " + file_, errno);
}

void Hive::save() const {
  std::ostringstream out;
  out << (shared_ ? "# registry of an installed tree of the tool set; keys in [], one value a line\n"
                  : "# registry of this user's tool set; keys in [], one value a line\n");
  for (const KeyEntry& k : keys_) {
    if (k.path.empty() && k.values.empty()) continue;
    out << '[' << k.path << "]\n";
    for (const NamedValue& v : k.values) {
      out << (v.name.empty() ? std::string("@") : quote(v.name)) << " = ";
      if (const auto* s = std::get_if<std::string>(&v.value)) {
        out << "string " << quote(*s);
      } else if (const auto* n = std::get_if<std::uint32_t>(&v.value)) {
        out << "number " << *n;
      } else {
        out << "binary";
        static const char hex[] = "0123456789abcdef";
        for (std::uint8_t b : std::get<std::vector<std::uint8_t>>(v.value))
          out << ' ' << hex[b >> 4] << hex[b & 15];
      }
      out << '\n';
    }
  }
  const std::string data = out.str();
  // Replaced whole, the user's alone (plat::ReplacingFile); a tree's store
  // keeps its mode.
  if (!shared_) registryFile(root_, ".reg", true);
  ReplacingFile file(file_);
  if (!file.isOpen() || (!shared_ && !file.setMode(0600)) || std::fwrite(data.data(), 1, data.size(), file.stream()) != data.size() ||
      !file.commit())
    throwSystemError("cannot write " + file_, file.error() != 0 ? file.error() : errno);
  ++writesSoFar;
}

// Holds the root's lock file for one read-change-write.
class WriteLock : public LockFile {
public:
  explicit WriteLock(RegRoot root) : LockFile(registryFile(root, ".lock", true)) {}
};

// The key an installation of the product writes: while the user's own
// machine root has none, the root also shows the store of the installed tree
// the programs run from.
constexpr const char* kInstallationKey = "SOFTWARE\\Vantrel\\Ostrin Client Server for Tarsin\\Install";

// The installed tree's machine store: $OSTRIN_MACHINE_STORE (empty: none),
// else registry/local-machine.reg of the install tree, when it is there.
std::optional<std::string> machineStoreFile() {
  if (const char* named = std::getenv("OSTRIN_MACHINE_STORE")) {
    if (!*named) return std::nullopt;
    return std::string(named);
  }
  std::error_code ec;
  const std::filesystem::path file = installDir() / "registry" / "local-machine.reg";
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  return file.string();
}

// A root as the programs see it: the user's file, and for the machine root
// without an installation of the user's own, the installed tree's store
// beneath it (a key or value of the user's hides the tree's).
class RootView {
public:
  explicit RootView(RegRoot root) : user(root) {
    if (root != RegRoot::LocalMachine || user.find(kInstallationKey)) return;
    if (const auto file = machineStoreFile()) {
      const std::string folder = std::filesystem::path(*file).parent_path().parent_path().string();
      tree = std::make_unique<Hive>(*file, &folder);
    }
  }
  const KeyEntry* find(const std::string& path) {
    if (const KeyEntry* k = user.find(path)) return k;
    return tree ? tree->find(path) : nullptr;
  }
  const NamedValue* value(const std::string& path, const std::string& name) {
    for (Hive* hive : hives())
      if (const KeyEntry* k = hive->find(path))
        for (const NamedValue& v : k->values)
          if (sameName(v.name, name)) return &v;
    return nullptr;
  }
  // Names of subkeys or values in both, the user's first, each once.
  template <class Names>
  std::vector<std::string> merged(Names names) {
    std::vector<std::string> out;
    for (Hive* hive : hives())
      for (const std::string& n : names(*hive))
        if (std::none_of(out.begin(), out.end(), [&](const std::string& o) { return sameName(o, n); }))
          out.push_back(n);
    return out;
  }
  std::vector<Hive*> hives() {
    std::vector<Hive*> all{&user};
    if (tree) all.push_back(tree.get());
    return all;
  }
  Hive user;
  std::unique_ptr<Hive> tree;
};

// The lock file of the installed tree's store, held for one read-change-write.
std::string treeLockFile(const Hive& tree) {
  return (std::filesystem::path(tree.file()).parent_path() / "local-machine.lock").string();
}

KeyEntry& existingKey(Hive& hive, const std::string& path) {
  KeyEntry* key = hive.find(path);
  if (!key) throw Error("registry key [" + path + "] no longer exists");
  return *key;
}

}  // namespace

std::optional<RegKey> RegKey::open(RegRoot root, const std::string& path) {
  const std::string p = normalizePath(path);
  RootView view(root);
  if (p.empty()) return RegKey(root, p);
  const KeyEntry* key = view.find(p);
  if (!key) return std::nullopt;
  return RegKey(root, key->path);
}

RegKey RegKey::create(RegRoot root, const std::string& path) {
  const std::string p = normalizePath(path);
  WriteLock lock(root);
  RootView view(root);
  if (p.empty()) return RegKey(root, p);
  if (const KeyEntry* key = view.find(p)) return RegKey(root, key->path);
  const std::string stored = view.user.ensure(p).path;
  view.user.save();
  return RegKey(root, stored);
}

RegDeleteResult RegKey::deleteKey(RegRoot root, const std::string& path) {
  const std::string p = normalizePath(path);
  if (p.empty()) throw Error("the registry root cannot be deleted");
  WriteLock lock(root);
  RootView view(root);
  const KeyEntry* key = view.find(p);
  if (!key) return RegDeleteResult::NotFound;
  if (!view.merged([&](Hive& h) { return h.children(p); }).empty()) return RegDeleteResult::HasSubkeys;
  // Gone from the tree's store as well, or it would show again.
  std::unique_ptr<LockFile> treeLock;
  for (Hive* hive : view.hives()) {
    const KeyEntry* here = hive->find(p);
    if (!here) continue;
    if (hive != &view.user) {
      treeLock = std::make_unique<LockFile>(treeLockFile(*hive));
      Hive fresh(hive->file(), nullptr);
      if (const KeyEntry* stored = fresh.find(p)) {
        fresh.erase(stored);
        fresh.save();
      }
      continue;
    }
    hive->erase(here);
    hive->save();
  }
  return RegDeleteResult::Deleted;
}

std::optional<RegValue> RegKey::queryValue(const std::string& name) const {
  RootView view(root_);
  if (const NamedValue* v = view.value(path_, name)) return v->value;
  return std::nullopt;
}

std::optional<std::string> RegKey::queryString(const std::string& name) const {
  auto v = queryValue(name);
  if (!v || !std::holds_alternative<std::string>(*v)) return std::nullopt;
  return std::get<std::string>(*v);
}

std::optional<std::uint32_t> RegKey::queryNumber(const std::string& name) const {
  auto v = queryValue(name);
  if (!v || !std::holds_alternative<std::uint32_t>(*v)) return std::nullopt;
  return std::get<std::uint32_t>(*v);
}

void RegKey::setValue(const std::string& name, const RegValue& value) {
  WriteLock lock(root_);
  RootView view(root_);
  if (!path_.empty() && !view.find(path_)) existingKey(view.user, path_);  // deleted meanwhile
  Hive& hive = view.user;
  KeyEntry& key = hive.ensure(path_);
  auto it = std::find_if(key.values.begin(), key.values.end(),
                         [&](const NamedValue& v) { return sameName(v.name, name); });
  if (it != key.values.end()) {
    if (it->value == value) return;  // the store already holds it: nothing to write
    it->value = value;
  } else {
    key.values.push_back(NamedValue{name, value});
  }
  hive.save();
}

bool RegKey::deleteValue(const std::string& name) {
  WriteLock lock(root_);
  Hive hive(root_);
  KeyEntry* key = hive.find(path_);
  if (!key) return false;
  auto it = std::find_if(key->values.begin(), key->values.end(),
                         [&](const NamedValue& v) { return sameName(v.name, name); });
  if (it == key->values.end()) return false;
  key->values.erase(it);
  hive.save();
  return true;
}

std::vector<std::string> RegKey::subkeys() const {
  RootView view(root_);
  return view.merged([&](Hive& h) { return h.children(path_); });
}

std::vector<std::string> RegKey::valueNames() const {
  RootView view(root_);
  return view.merged([&](Hive& h) {
    std::vector<std::string> names;
    if (const KeyEntry* key = h.find(path_))
      for (const NamedValue& v : key->values) names.push_back(v.name);
    return names;
  });
}

std::uint64_t storeWrites() { return writesSoFar.load(); }

RegStamp storeStamp(RegRoot root) {
  RegStamp stamp;
  stamp.writes = writesSoFar.load();
  struct stat st {};
  if (::stat(registryFile(root, ".reg", false).c_str(), &st) == 0) {
    // Mixed into one word: a change of any part changes it.
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint64_t part : {std::uint64_t(st.st_mtim.tv_sec), std::uint64_t(st.st_mtim.tv_nsec),
                               std::uint64_t(st.st_size), std::uint64_t(st.st_ino)})
      h = (h ^ part) * 1099511628211ull;
    stamp.file = h ? h : 1;
  }
  return stamp;
}

}  // namespace plat
