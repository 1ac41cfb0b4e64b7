// The password substitute of the host servers' sign-on over TCP/IP: the
// workstation and the host exchange 8-byte seeds, and the workstation sends a
// DES-based substitute of the password instead of the password; a password
// change sends the old password's substitute and protected forms of both.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include "platform/win/exports.h"

class PLAT_EXPORT PasswordSubstitute {
public:
  using Block = std::array<unsigned char, 8>;
  static constexpr std::size_t kFieldSize = 10;

  // The fields are 10 bytes each: EBCDIC, upper-cased, blank-padded (0x40).
  // They are not copied and must outlive the object.
  PasswordSubstitute(const unsigned char* userId, const unsigned char* password);
  PasswordSubstitute(const unsigned char* userId, const unsigned char* oldPassword,
                     const unsigned char* newPassword);
  ~PasswordSubstitute();
  PasswordSubstitute(const PasswordSubstitute&) = delete;
  PasswordSubstitute& operator=(const PasswordSubstitute&) = delete;

  // Makes the 8-byte client seed (from the system's random source).
  const unsigned char* clientSeed();
  // The seed the host answered with; not copied.
  void setServerSeed(const unsigned char* seed) { serverSeed_ = seed; }
  // For a caller that must use a seed of its own (and for tests).
  void setClientSeed(const Block& seed) { clientSeed_ = seed; }

  const unsigned char* substitute();
  void computeChangeValues();
  const unsigned char* oldSubstitute() const { return oldSubstitute_.data(); }
  const unsigned char* protectedOldPassword() const { return protectedOld_.data(); }
  const unsigned char* protectedNewPassword() const { return protectedNew_.data(); }

  // Single-block DES encryption of `data` under `key` (parity bits ignored).
  static Block des(const Block& key, const Block& data);
  // The DES key made from a user ID and a password.
  static Block token(const unsigned char* userId, const unsigned char* password);
  // The substitute steps with a given token and sequence number.
  Block substituteWith(const Block& token, std::uint64_t sequence) const;

private:
  const unsigned char* userId_;
  const unsigned char* password_;
  const unsigned char* newPassword_ = nullptr;
  const unsigned char* serverSeed_ = nullptr;
  Block clientSeed_{};
  Block substitute_{};
  Block oldSubstitute_{};
  Block protectedOld_{};
  Block protectedNew_{};
};

// One of the 8-byte values above as the bytes of a request field.
inline std::string substituteBlock(const unsigned char* bytes) {
  return std::string(reinterpret_cast<const char*>(bytes), 8);
}
