#include "platform/win/protect.h"

#include "platform/win/dirs.h"
#include "platform/win/error.h"

#include <nettle/sha2.h>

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

}  // namespace

std::string userSecretKey() {
  static std::mutex lock;
  static std::string key;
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
    if (!made) {
      ::unlink(path.c_str());
      throw Error("the key " + path + " cannot be made");
    }
  }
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

void protectBytes(std::string_view context, unsigned char* data, std::size_t size) {
  const std::string key = userSecretKey();
  const std::string name(context);
  unsigned char stream[SHA256_DIGEST_SIZE];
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

}  // namespace plat
