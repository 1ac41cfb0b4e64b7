#include "comm/recordlink/link/passwordsubstitute.h"

#include "platform/classlib/iexception.h"

#include <nettle/des.h>
#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace {

using Block = PasswordSubstitute::Block;

constexpr unsigned char kBlank = 0x40;
constexpr unsigned char kKeyMask = 0x55;

// The bytes of a field before its first blank, at most 10.
std::size_t fieldLength(const unsigned char* field) {
  std::size_t n = 0;
  while (n < PasswordSubstitute::kFieldSize && field[n] != kBlank) ++n;
  return n;
}

Block blanks() {
  Block b;
  b.fill(kBlank);
  return b;
}

Block exclusiveOr(Block a, const Block& b) {
  for (std::size_t i = 0; i < a.size(); ++i) a[i] ^= b[i];
  return a;
}

Block fromBytes(const unsigned char* bytes) {
  Block b;
  std::memcpy(b.data(), bytes, b.size());
  return b;
}

std::uint64_t toNumber(const Block& b) {
  std::uint64_t n = 0;
  for (unsigned char c : b) n = (n << 8) | c;
  return n;
}

Block fromNumber(std::uint64_t n) {
  Block b;
  for (int i = 7; i >= 0; --i, n >>= 8) b[static_cast<std::size_t>(i)] = static_cast<unsigned char>(n);
  return b;
}

// The key of up to 8 password bytes: blank-padded, mixed with 0x55 and
// shifted left by one bit as one 64-bit number.
Block passwordKey(const unsigned char* bytes, std::size_t count) {
  Block key = blanks();
  std::memcpy(key.data(), bytes, count);
  for (unsigned char& c : key) c ^= kKeyMask;
  return fromNumber(toNumber(key) << 1);
}

void wipe(Block& b) {
  volatile unsigned char* p = b.data();
  for (std::size_t i = 0; i < b.size(); ++i) p[i] = 0;
}

}  // namespace

PasswordSubstitute::PasswordSubstitute(const unsigned char* userId, const unsigned char* password)
    : userId_(userId), password_(password) {}

PasswordSubstitute::PasswordSubstitute(const unsigned char* userId, const unsigned char* oldPassword,
                                       const unsigned char* newPassword)
    : userId_(userId), password_(oldPassword), newPassword_(newPassword) {}

PasswordSubstitute::~PasswordSubstitute() {
  wipe(substitute_);
  wipe(oldSubstitute_);
  wipe(protectedOld_);
  wipe(protectedNew_);
}

// The seed is random, not the time of day: a time seed is predictable and
// two objects made in one second would share it. The host takes any eight
// bytes, since the seed travels with the request.
const unsigned char* PasswordSubstitute::clientSeed() {
  std::size_t filled = 0;
  while (filled < clientSeed_.size()) {
    const ssize_t n = ::getrandom(clientSeed_.data() + filled, clientSeed_.size() - filled, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      ITHROW(IAccessError("The system's random source cannot be read for the client seed."));
    }
    filled += static_cast<std::size_t>(n);
  }
  return clientSeed_.data();
}

Block PasswordSubstitute::des(const Block& key, const Block& data) {
  des_ctx context;
  // A weak key still sets up the schedule; the host uses it all the same.
  nettle_des_set_key(&context, key.data());
  Block out;
  nettle_des_encrypt(&context, out.size(), out.data(), data.data());
  std::memset(&context, 0, sizeof context);
  return out;
}

Block PasswordSubstitute::token(const unsigned char* userId, const unsigned char* password) {
  unsigned char user[kFieldSize];
  std::memset(user, kBlank, sizeof user);
  const std::size_t userLength = fieldLength(userId);
  std::memcpy(user, userId, userLength);
  if (userLength > 8) {
    for (int i = 0; i < 4; ++i) {
      user[i] ^= static_cast<unsigned char>((user[8] << (2 * i)) & 0xC0);
      user[4 + i] ^= static_cast<unsigned char>((user[9] << (2 * i)) & 0xC0);
    }
  }
  const Block data = fromBytes(user);
  const std::size_t passwordLength = fieldLength(password);
  if (passwordLength <= 8) return des(passwordKey(password, passwordLength), data);
  return exclusiveOr(des(passwordKey(password, 8), data), des(passwordKey(password + 8, passwordLength - 8), data));
}

Block PasswordSubstitute::substituteWith(const Block& token, std::uint64_t sequence) const {
  if (!serverSeed_) ITHROW(IInvalidRequest("The server seed is needed before a password substitute."));
  const Block s = fromNumber(sequence);
  const Block r = fromNumber(sequence + toNumber(fromBytes(serverSeed_)));
  Block e = des(token, r);
  e = des(token, exclusiveOr(e, clientSeed_));
  e = des(token, exclusiveOr(exclusiveOr(fromBytes(userId_), r), e));
  Block x = blanks();
  x[0] = userId_[8];
  x[1] = userId_[9];
  e = des(token, exclusiveOr(exclusiveOr(x, r), e));
  return des(token, exclusiveOr(s, e));
}

const unsigned char* PasswordSubstitute::substitute() {
  Block t = token(userId_, password_);
  substitute_ = substituteWith(t, 1);
  wipe(t);
  return substitute_.data();
}

void PasswordSubstitute::computeChangeValues() {
  if (!newPassword_) ITHROW(IInvalidRequest("A password change needs the new password."));
  std::uint64_t sequence = 1;
  Block t = token(userId_, password_);
  oldSubstitute_ = substituteWith(t, sequence);
  sequence = 2;
  protectedNew_ = exclusiveOr(substituteWith(t, sequence), fromBytes(newPassword_));
  if (fieldLength(newPassword_) > 8) ++sequence;
  t = token(userId_, newPassword_);
  ++sequence;
  protectedOld_ = exclusiveOr(substituteWith(t, sequence), fromBytes(password_));
  wipe(t);
}
