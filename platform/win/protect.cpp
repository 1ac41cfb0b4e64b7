/*
 * Keeps secrets unreadable without the user's key file and masks them in texts that are to be
 * written. userSecretKey makes or reads that key and caches it for the process. sealSecret and
 * openSecret derive a cipher key from it for each context and add a tag that shows changes, while
 * protectBytes only XORs data with a hash stream and detects nothing. maskedSecrets uses no key:
 * it scans a connection text for items whose names isSecretKey accepts and replaces their values.
 */
#include "platform/win/protect.h"

#include "platform/win/dirs.h"
#include "platform/win/error.h"

#include <nettle/chacha-poly1305.h>
#include <nettle/hmac.h>
#include <nettle/memops.h>
#include <nettle/sha2.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <sys/random.h>
#include <thread>
#include <unistd.h>

namespace plat {
namespace {

constexpr std::size_t kKeySize = 32;
constexpr const char* kKeyFile = "secrets.key";
// The offsets in a sealed text come from our constants while nettle reads and writes by its own
// sizes, so the two must agree.
static_assert(kSealNonceSize == CHACHA_POLY1305_NONCE_SIZE && kSealTagSize == CHACHA_POLY1305_DIGEST_SIZE);

const uint8_t* bytesOf(std::string_view text) { return reinterpret_cast<const uint8_t*>(text.data()); }

// A cipher keyed for one context: the key is an HMAC of the context under the
// user's key, so a secret sealed for one use does not open for another.
void startCipher(chacha_poly1305_ctx& cipher, std::string_view context, const uint8_t* nonce) {
  const std::string userKey = userSecretKey();
  hmac_sha256_ctx mac;
  hmac_sha256_set_key(&mac, userKey.size(), bytesOf(userKey));
  static constexpr std::string_view kPurpose = "sealed secret";
  // The + 1 takes in the literal's terminating zero, 14 bytes in all, which marks where the
  // purpose ends and the context begins.
  hmac_sha256_update(&mac, kPurpose.size() + 1, reinterpret_cast<const uint8_t*>(kPurpose.data()));
  hmac_sha256_update(&mac, context.size(), bytesOf(context));
  uint8_t key[SHA256_DIGEST_SIZE];
  hmac_sha256_digest(&mac, sizeof key, key);
  chacha_poly1305_set_key(&cipher, key);
  chacha_poly1305_set_nonce(&cipher, nonce);
  // The context goes in as associated data: not encrypted, but covered by the tag. It must come
  // before any text is encrypted or decrypted.
  chacha_poly1305_update(&cipher, context.size(), bytesOf(context));
  std::fill(std::begin(key), std::end(key), uint8_t{0});
}

}  // namespace

std::string userSecretKey() {
  static std::mutex lock;
  static std::string key;
  // Held through the file work too, so threads that ask at the same time get one key and the file
  // is made once.
  const std::lock_guard<std::mutex> hold(lock);
  if (!key.empty()) return key;
  const std::string path = (configDir() / kKeyFile).string();
  // Create-if-absent: of two processes only one writes the key.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd >= 0) {
    std::string fresh(kKeySize, '\0');
    const bool made = ::getrandom(fresh.data(), kKeySize, 0) == ssize_t(kKeySize) &&
                      ::write(fd, fresh.data(), kKeySize) == ssize_t(kKeySize);
    ::close(fd);
    // A half-written file must go: it would make every later O_EXCL open fail while never yielding
    // a whole key.
    if (!made) {
      ::unlink(path.c_str());
      throw Error("the key " + path + " cannot be made");
    }
  }
  // The process that made the file reads it back here as well. A missing or short file is tried
  // again, 100 times 5 ms apart, so about half a second passes before the error.
  for (int attempt = 0; attempt < 100; ++attempt) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    std::string read(kKeySize, '\0');
    const ssize_t n = fd >= 0 ? ::read(fd, read.data(), kKeySize) : -1;
    if (fd >= 0) ::close(fd);
    if (n == ssize_t(kKeySize)) return key = read;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // its maker is still writing it
  }
  throw Error("the key " + path + " cannot be read");
}

std::string sealSecret(std::string_view context, std::string_view secret) {
  // Nonce, encrypted secret, tag: a secret of 5 bytes gives 12 + 5 + 16 = 33 bytes, with the tag
  // at offset 17.
  std::string out(kSealNonceSize + secret.size() + kSealTagSize, '\0');
  auto* bytes = reinterpret_cast<uint8_t*>(out.data());
  // The cipher key is the same for each seal under one context, so every seal needs a new nonce.
  // It is written first because startCipher reads it from the output.
  if (::getrandom(bytes, kSealNonceSize, 0) != ssize_t(kSealNonceSize)) throw Error("no random nonce can be had");
  chacha_poly1305_ctx cipher;
  startCipher(cipher, context, bytes);
  chacha_poly1305_encrypt(&cipher, secret.size(), bytes + kSealNonceSize, bytesOf(secret));
  chacha_poly1305_digest(&cipher, kSealTagSize, bytes + kSealNonceSize + secret.size());
  return out;
}

std::optional<std::string> openSecret(std::string_view context, std::string_view sealed) {
  // Keeps the subtraction below from wrapping. Exactly 28 bytes is a sealed empty secret.
  if (sealed.size() < kSealOverhead) return std::nullopt;
  const std::size_t size = sealed.size() - kSealOverhead;
  const uint8_t* bytes = bytesOf(sealed);
  chacha_poly1305_ctx cipher;
  startCipher(cipher, context, bytes);
  std::string secret(size, '\0');
  chacha_poly1305_decrypt(&cipher, size, reinterpret_cast<uint8_t*>(secret.data()), bytes + kSealNonceSize);
  uint8_t tag[kSealTagSize];
  chacha_poly1305_digest(&cipher, sizeof tag, tag);
  // The tag can be computed only after decryption, so the text is held back until it matches.
  // nettle_memeql_sec takes the same time wherever the bytes differ.
  if (!nettle_memeql_sec(tag, bytes + kSealNonceSize + size, sizeof tag)) {
    std::fill(secret.begin(), secret.end(), '\0');
    return std::nullopt;
  }
  return secret;
}

void protectBytes(std::string_view context, unsigned char* data, std::size_t size) {
  const std::string key = userSecretKey();
  // A copy, because the hash below reads the terminating zero too and a string_view does not
  // promise one.
  const std::string name(context);
  unsigned char stream[SHA256_DIGEST_SIZE];
  // Each round hashes key, context and counter into 32 bytes of stream: 70 bytes of data use
  // counters 0, 1 and 2, the last for 6 bytes. The stream starts anew with each call, so undoing
  // needs the same context and the same starting byte.
  for (std::size_t at = 0, counter = 0; at < size; ++counter) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, key.size(), reinterpret_cast<const uint8_t*>(key.data()));
    sha256_update(&ctx, name.size() + 1, reinterpret_cast<const uint8_t*>(name.c_str()));
    const unsigned char count[4] = {static_cast<unsigned char>(counter), static_cast<unsigned char>(counter >> 8),
                                    0, 0};
    sha256_update(&ctx, sizeof count, count);
    sha256_digest(&ctx, sizeof stream, stream);
    for (std::size_t i = 0; i < sizeof stream && at < size; ++i, ++at) data[at] ^= stream[i];
  }
}

namespace {

// The secret keys, and the keys that end in one of them.
constexpr std::string_view kSecretKeys[] = {"PWD", "PASSWORD", "PASSWD"};
// The part attributes whose values are connection texts.
constexpr std::string_view kConnectionAttributes[] = {"CONNECTSTR"};

bool isKeyCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

bool isSecretKey(std::string_view key) {
  while (!key.empty() && key.front() == ' ') key.remove_prefix(1);
  while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
  std::string upper(key);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Compares the end of the key only: "newpwd" matches through PWD, "PWDX" does not.
  return std::any_of(std::begin(kSecretKeys), std::end(kSecretKeys), [&](std::string_view secret) {
    return upper.size() >= secret.size() && upper.compare(upper.size() - secret.size(), secret.size(), secret) == 0;
  });
}

std::string maskedSecrets(std::string_view text, std::string_view attribute) {
  const auto sameName = [&](std::string_view name) {
    return name.size() == attribute.size() && std::equal(name.begin(), name.end(), attribute.begin(), [](char a, char b) {
             return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
           });
  };
  if (!text.empty() && std::any_of(std::begin(kConnectionAttributes), std::end(kConnectionAttributes), sameName))
    return "{****}";
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  // Each round copies up to and including the next '=', then masks or moves on. "UID=a;PWD=x
  // y;DB=b" becomes "UID=a;PWD={****};DB=b".
  while (at < text.size()) {
    const std::size_t eq = text.find('=', at);
    if (eq == std::string_view::npos) break;
    // The key before the '=': word characters and blanks, after the start
    // or a character that is neither.
    std::size_t keyStart = eq;
    while (keyStart > at && (isKeyCharacter(text[keyStart - 1]) || text[keyStart - 1] == ' ')) --keyStart;
    const std::string_view key = text.substr(keyStart, eq - keyStart);
    out.append(text.substr(at, eq + 1 - at));
    at = eq + 1;
    // The scan goes on right behind the '=', inside the value, so a secret item nested there is
    // found: "A=PWD=x" becomes "A=PWD={****}".
    if (key.find_first_not_of(' ') == std::string_view::npos || !isSecretKey(key)) continue;
    std::size_t end = at;
    while (end < text.size() && text[end] == ' ') ++end;
    out.append(text.substr(at, end - at));
    if (end < text.size() && text[end] == '{') {
      // Steps over "}}" as a pair and stops at a single '}': in "{a}}b};" that is the one before
      // the ';'. Without a closing brace everything up to the end of the text is masked.
      for (++end; end < text.size(); ++end) {
        if (text[end] != '}') continue;
        if (end + 1 < text.size() && text[end + 1] == '}') ++end;
        else break;
      }
      if (end < text.size()) ++end;  // the closing brace
    } else {
      end = std::min(text.find(';', at), text.size());
    }
    out.append("{****}");
    at = end;
  }
  out.append(text.substr(std::min(at, text.size())));
  return out;
}

}  // namespace plat
