// The two scrambled forms of a password in the logon file. The current form
// is a 137-byte record (time stamp, tick count and the password block mixed
// with both) mixed once more with the outer keys and written as hex; the
// older form substitutes each printable character through a table.
#include "comm/recordlink/recordlink.h"
#include "comm/recordlink/storedpasswords.h"

#include "platform/win/protect.h"
#include "platform/win/registry.h"

#include <sys/random.h>

#include <array>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>

namespace {

constexpr std::size_t kRecordSize = 137;
constexpr std::size_t kBlockOffset = 8;
constexpr std::size_t kBlockSize = 129;
constexpr std::size_t kOldFormLength = 10;
constexpr int kPrintables = 95;

// Where the installation may set its own outer keys (binary values of 7 and
// 8 bytes); every program that reads or writes logon files takes them from
// there, so they agree.
constexpr const char* kKeySetting = "SOFTWARE\\Vantrel\\Ostrin Client Server for Tarsin\\Record Access";
constexpr const char* kXorKeyValue = "LogonXorKey";
constexpr const char* kAddKeyValue = "LogonAddKey";
constexpr std::array<unsigned char, 7> kBuiltInXorKey = {0x5A, 0xC3, 0x17, 0x8E, 0x64, 0xB1, 0x2D};
constexpr std::array<unsigned char, 8> kBuiltInAddKey = {0x93, 0x2F, 0xD6, 0x41, 0x7C, 0xE8, 0x05, 0xBA};
// A sealed password: this mark, then the sealed bytes as upper-case hex. The
// mark holds a character that no scrambled text has, so the forms never mix.
constexpr std::string_view kSealedMark = "S1:";
// The sealed secret: the password block (password, zero byte, random filler),
// so that the text does not tell the password's length.
constexpr std::size_t kSealedBlockSize = 129;
// Under which context a location's password is sealed: a text moved to
// another entry does not open there.
std::string sealContext(const std::string& location) { return "logon file password\t" + location; }
// The name under which the user's key yields the user's outer keys.
constexpr const char* kUserKeyContext = "logon file outer keys";
// The last four bytes before the block's final byte carry a check of the
// password where the password leaves them free, so that a text of the
// built-in keys is never taken for one of the user's own.
constexpr std::size_t kCheckOffset = kBlockSize - 5;
constexpr std::size_t kCheckSize = 4;

struct OuterKeys {
  std::array<unsigned char, 7> xorKey;
  std::array<unsigned char, 8> addKey;
};

constexpr OuterKeys kBuiltInKeys = {kBuiltInXorKey, kBuiltInAddKey};

template <std::size_t N>
std::optional<std::array<unsigned char, N>> settingKey(const char* valueName) {
  try {
    if (const auto key = plat::RegKey::open(plat::RegRoot::LocalMachine, kKeySetting))
      if (const auto value = key->queryValue(valueName))
        if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&*value); bytes && bytes->size() == N) {
          std::array<unsigned char, N> out{};
          std::memcpy(out.data(), bytes->data(), N);
          return out;
        }
  } catch (const std::exception&) {
    // An unreadable settings store counts as no setting.
  }
  return std::nullopt;
}

// The keys a logon file is written with: the installation's setting where
// it names one (a value it leaves out stays built in); otherwise the user's
// own, made from the user's key file, so that the file read on another
// account or machine gives nothing. Without a usable key file, the built-in
// keys. `fallback` tells whether texts of the built-in keys are read too.
OuterKeys outerKeys(bool& fallback) {
  fallback = false;
  const auto xorSetting = settingKey<7>(kXorKeyValue);
  const auto addSetting = settingKey<8>(kAddKeyValue);
  if (xorSetting || addSetting)
    return {xorSetting.value_or(kBuiltInXorKey), addSetting.value_or(kBuiltInAddKey)};
  try {
    unsigned char bytes[15] = {};
    plat::protectBytes(kUserKeyContext, bytes, sizeof bytes);
    OuterKeys own{};
    std::memcpy(own.xorKey.data(), bytes, 7);
    std::memcpy(own.addKey.data(), bytes + 7, 8);
    fallback = true;
    return own;
  } catch (const std::exception&) {
    return kBuiltInKeys;
  }
}

// The older form's table: printable character k (code k + 32) becomes
// table[k] + 32; 37 is prime to 95, so every entry is taken once.
int oldScramble(int k) { return (k * 37 + 11) % kPrintables; }
int oldDescramble(int k) {
  for (int i = 0; i < kPrintables; ++i)
    if (oldScramble(i) == k) return i;
  return k;
}

std::string oldForm(const char* text, int (*table)(int)) {
  std::string out(text ? text : "");
  if (out.size() > kOldFormLength) out.resize(kOldFormLength);
  for (char& c : out) {
    const unsigned char code = static_cast<unsigned char>(c);
    if (code >= 32 && code <= 126) c = static_cast<char>(table(code - 32) + 32);
  }
  return out;
}

std::uint32_t tickCount() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// The check of a password of the given length (FNV-1a over its bytes).
std::array<unsigned char, kCheckSize> passwordCheck(const unsigned char* text, std::size_t length) {
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < length; ++i) hash = (hash ^ text[i]) * 16777619u;
  hash = (hash ^ static_cast<std::uint32_t>(length)) * 16777619u;
  return {static_cast<unsigned char>(hash >> 24), static_cast<unsigned char>(hash >> 16),
          static_cast<unsigned char>(hash >> 8), static_cast<unsigned char>(hash)};
}

}  // namespace

void SecurityManager::encode(const unsigned char* xorKey, const unsigned char* addKey, const unsigned char* in,
                             unsigned char* out, unsigned int n) {
  for (unsigned int i = 0; i < n; ++i) out[i] = static_cast<unsigned char>((in[i] + addKey[i % 8]) ^ xorKey[i % 7]);
}

void SecurityManager::decode(const unsigned char* xorKey, const unsigned char* addKey, const unsigned char* in,
                             unsigned char* out, unsigned int n) {
  for (unsigned int i = 0; i < n; ++i) out[i] = static_cast<unsigned char>((in[i] ^ xorKey[i % 7]) - addKey[i % 8]);
}

void SecurityManager::encodePassword(const char* password, unsigned char* out) {
  const std::uint32_t t = static_cast<std::uint32_t>(std::time(nullptr));
  const std::uint32_t c = tickCount();
  std::array<unsigned char, kBlockSize> block{};
  (void)::getrandom(block.data(), block.size(), 0);  // filler
  const std::size_t length = password ? std::min(std::strlen(password), kBlockSize - 1) : 0;
  if (length) std::memcpy(block.data(), password, length);
  block[length] = 0;
  if (length < kCheckOffset) {
    const auto check = passwordCheck(block.data(), length);
    std::memcpy(block.data() + kCheckOffset, check.data(), kCheckSize);
  }
  unsigned char xorKey[8], addKey[8];
  std::memcpy(xorKey, &t, 4);
  std::memcpy(xorKey + 4, &c, 4);
  std::memcpy(addKey, &c, 4);
  std::memcpy(addKey + 4, &t, 4);
  std::memcpy(out, &t, 4);
  std::memcpy(out + 4, &c, 4);
  encode(xorKey, addKey, block.data(), out + kBlockOffset, kBlockSize);
  bool fallback = false;
  const OuterKeys keys = outerKeys(fallback);
  encode(keys.xorKey.data(), keys.addKey.data(), out, out, kRecordSize);
}

namespace {

// How well a record decoded with a set of outer keys reads.
enum class Reading { None, Plausible, Sure };

// The password block of a record decoded with the given outer keys: None
// when it holds no plausible password (a control character other than a tab
// before its end), as the wrong keys mostly give; Sure when the password
// also matches the check beside it, or is too long to leave room for one
// (wrong keys seldom give 124 plausible characters). A block of 128
// characters without an end is a password cut to the record's room.
Reading decodeWith(const OuterKeys& keys, const unsigned char* record, std::array<unsigned char, kRecordSize>& plain) {
  SecurityManager::decode(keys.xorKey.data(), keys.addKey.data(), record, plain.data(), kRecordSize);
  unsigned char xorKey[8], addKey[8];
  std::memcpy(xorKey, plain.data(), 8);
  std::memcpy(addKey, plain.data() + 4, 4);
  std::memcpy(addKey + 4, plain.data(), 4);
  unsigned char* block = plain.data() + kBlockOffset;
  SecurityManager::decode(xorKey, addKey, block, block, kBlockSize);
  std::size_t length = 0;
  for (; length < kBlockSize - 1 && block[length] != 0; ++length)
    if ((block[length] < 32 && block[length] != '\t') || block[length] == 127) return Reading::None;
  if (length >= kCheckOffset) return Reading::Sure;
  const auto check = passwordCheck(block, length);
  return std::memcmp(block + kCheckOffset, check.data(), kCheckSize) == 0 ? Reading::Sure : Reading::Plausible;
}

}  // namespace

void SecurityManager::decodePassword(const unsigned char* record, char* out) {
  std::array<unsigned char, kRecordSize> plain{};
  bool fallback = false;
  const OuterKeys keys = outerKeys(fallback);
  // A text written before the user had keys of its own is under the built-in
  // ones: unless the user's keys read it surely, a plausible reading with the
  // built-in keys wins.
  if (decodeWith(keys, record, plain) != Reading::Sure && fallback) {
    std::array<unsigned char, kRecordSize> old{};
    if (decodeWith(kBuiltInKeys, record, old) != Reading::None) plain = old;
  }
  const unsigned char* block = plain.data() + kBlockOffset;
  // A block without its zero byte gives its first 128 characters.
  std::size_t length = 0;
  while (length < kBlockSize - 1 && block[length] != 0) ++length;
  std::memcpy(out, block, length);
  out[length] = '\0';
}

std::string SecurityManager::convertToStr(const unsigned char* bytes, int n) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (int i = 0; i < n; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

int SecurityManager::convertToIntFromHex(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return 0;
}

void SecurityManager::convertToHex(const std::string& text, unsigned char* out, int n) {
  auto at = [&](std::size_t i) { return i < text.size() ? text[i] : ' '; };
  for (int i = 0; i < n; ++i)
    out[i] = static_cast<unsigned char>(16 * convertToIntFromHex(at(2 * i)) + convertToIntFromHex(at(2 * i + 1)));
}

std::string SecurityManager::NewScramble(const char* password) {
  std::array<unsigned char, kRecordSize> record{};
  encodePassword(password, record.data());
  return convertToStr(record.data(), static_cast<int>(kRecordSize));
}

std::string SecurityManager::NewDescramble(const char* scrambled) {
  std::array<unsigned char, kRecordSize> record{};
  convertToHex(scrambled ? scrambled : "", record.data(), static_cast<int>(kRecordSize));
  char out[kBlockSize];
  decodePassword(record.data(), out);
  return out;
}

namespace recordlink {

std::string storedPasswordText(const std::string& password, const std::string& location) {
  // An installation's own outer keys are there so that every user reads the
  // same file: such a file keeps the scrambled form.
  if (settingKey<7>(kXorKeyValue) || settingKey<8>(kAddKeyValue)) return SecurityManager::NewScramble(password.c_str());
  std::string block(kSealedBlockSize, '\0');
  (void)::getrandom(block.data(), block.size(), 0);
  const std::size_t length = std::min(password.size(), kSealedBlockSize - 1);
  std::memcpy(block.data(), password.data(), length);
  block[length] = '\0';
  std::string sealed;
  try {
    sealed = plat::sealSecret(sealContext(location), block);
  } catch (const std::exception&) {
    // Without a usable key file the user has no key to seal with.
    std::fill(block.begin(), block.end(), '\0');
    return SecurityManager::NewScramble(password.c_str());
  }
  std::fill(block.begin(), block.end(), '\0');
  return std::string(kSealedMark) +
         SecurityManager::convertToStr(reinterpret_cast<const unsigned char*>(sealed.data()), static_cast<int>(sealed.size()));
}

std::optional<std::string> passwordOfStoredText(const std::string& text, const std::string& location) {
  if (text.empty()) return std::string(" ");
  if (text.compare(0, kSealedMark.size(), kSealedMark) != 0) {
    if (text.size() <= kOldFormLength) return SecurityManager::NylDescramble(text.c_str());
    // The scrambled record has its own length and digits; any other text
    // (a sealed text whose mark was altered, say) is no password.
    if (text.size() != 2 * kRecordSize || text.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
      return std::nullopt;
    return SecurityManager::NewDescramble(text.c_str());
  }
  const std::string digits = text.substr(kSealedMark.size());
  if (digits.size() != 2 * (kSealedBlockSize + plat::kSealOverhead) ||
      digits.find_first_not_of("0123456789ABCDEF") != std::string::npos)
    return std::nullopt;
  std::string sealed(digits.size() / 2, '\0');
  SecurityManager::convertToHex(digits, reinterpret_cast<unsigned char*>(sealed.data()), static_cast<int>(sealed.size()));
  std::optional<std::string> block;
  try {
    block = plat::openSecret(sealContext(location), sealed);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!block) return std::nullopt;
  std::string password(block->c_str(), strnlen(block->c_str(), kSealedBlockSize - 1));
  std::fill(block->begin(), block->end(), '\0');
  return password;
}

}  // namespace recordlink

std::string SecurityManager::NylScramble(const char* text) { return oldForm(text, oldScramble); }
std::string SecurityManager::NylDescramble(const char* scrambled) { return oldForm(scrambled, oldDescramble); }
