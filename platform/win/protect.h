// Protected memory: secrets kept in a block that other processes of the user
// map are held there only mixed with a key that lives outside the block (a
// file of the configuration folder only the user may read, made on first use
// from the system's random source). A file left behind by a crash then shows
// no secret in the clear.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include "platform/win/exports.h"

namespace plat {

// Mixes `size` bytes in place with a key stream made from the user's key and
// `context` (a server name, a setting's name); the same call undoes it.
// Throws plat::Error when the key cannot be made or read.
PLAT_EXPORT void protectBytes(std::string_view context, unsigned char* data, std::size_t size);

// Seals a secret for keeping in a file: a random nonce, the secret
// encrypted with a key made from the user's key and `context`, and an
// authentication tag over both and the context (ChaCha20-Poly1305). The
// result is binary, kSealOverhead bytes longer than the secret. Throws
// plat::Error when the user's key cannot be made or read.
PLAT_EXPORT std::string sealSecret(std::string_view context, std::string_view secret);
// The secret of a sealed text, or nothing when the text is too short, was
// damaged or altered, or was sealed under another context or user's key.
// Throws plat::Error when the user's key cannot be read.
PLAT_EXPORT std::optional<std::string> openSecret(std::string_view context, std::string_view sealed);
inline constexpr std::size_t kSealNonceSize = 12;
inline constexpr std::size_t kSealTagSize = 16;
inline constexpr std::size_t kSealOverhead = kSealNonceSize + kSealTagSize;

// The user's key (32 bytes).
std::string userSecretKey();

// Whether an item of a connection text with this key ("PWD" of "PWD=x";
// blanks around it, any case) holds a secret: PWD, PASSWORD, PASSWD and
// every key that ends in one of them (NEWPWD, SSLPASSWORD).
PLAT_EXPORT bool isSecretKey(std::string_view key);

// `text` as it may be written: the value of every secret item of a
// connection text in it (a key that `isSecretKey`, '=' and the value up to
// the next ';' or the end; a value in braces up to its closing brace, "}}"
// standing for a brace) written as "{****}". Masking a masked text keeps it.
// `attribute`, when given, is the part attribute whose value the text is:
// the value of a connection attribute (the database part's CONNECTSTR,
// any case) is written as "{****}" whole, an empty one as it is.
PLAT_EXPORT std::string maskedSecrets(std::string_view text, std::string_view attribute = {});

}  // namespace plat
