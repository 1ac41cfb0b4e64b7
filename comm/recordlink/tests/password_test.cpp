#include "comm/recordlink/link/passwordsubstitute.h"
#include "comm/recordlink/tests/itemtest.h"

#include <cstring>

using namespace rltest;
using Block = PasswordSubstitute::Block;

namespace {

Block block(const std::string& hexText) {
  const std::string bytes = unhex(hexText);
  Block b;
  std::memcpy(b.data(), bytes.data(), b.size());
  return b;
}

std::string hexOf(const unsigned char* bytes, std::size_t n = 8) {
  return hex(std::string(reinterpret_cast<const char*>(bytes), n));
}

// A 10-byte EBCDIC field, blank-padded; only upper-case letters and digits.
std::string field(const std::string& text) {
  std::string out(10, '\x40');
  for (std::size_t i = 0; i < text.size() && i < 10; ++i) {
    const char c = text[i];
    unsigned char e;
    if (c >= 'A' && c <= 'I') e = 0xC1 + (c - 'A');
    else if (c >= 'J' && c <= 'R') e = 0xD1 + (c - 'J');
    else if (c >= 'S' && c <= 'Z') e = 0xE2 + (c - 'S');
    else if (c >= '0' && c <= '9') e = 0xF0 + (c - '0');
    else e = 0x40;
    out[i] = static_cast<char>(e);
  }
  return out;
}

const unsigned char* u(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

TEST(PasswordSubstitute, DesMatchesPublishedVectors) {
  struct Case {
    const char* key;
    const char* plain;
    const char* cipher;
  };
  const Case cases[] = {
      {"01 23 45 67 89 AB CD EF", "4E 6F 77 20 69 73 20 74", "3F A4 0E 8A 98 4D 48 15"},
      {"13 34 57 79 9B BC DF F1", "01 23 45 67 89 AB CD EF", "85 E8 13 54 0F 0A B4 05"},
      {"01 01 01 01 01 01 01 01", "00 00 00 00 00 00 00 00", "8C A6 4D E9 C1 B1 23 A7"},  // a weak key
      {"00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00", "8C A6 4D E9 C1 B1 23 A7"},  // parity ignored
      {"80 01 01 01 01 01 01 01", "00 00 00 00 00 00 00 00", "95 A8 D7 28 13 DA A9 4D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const Block out = PasswordSubstitute::des(block(c.key), block(c.plain));
    EXPECT_EQ(hexOf(out.data()), c.cipher);
  }
}

TEST(PasswordSubstitute, TokenKeys) {
  const std::string user = field("USERA");
  const Block userBlock = block(hex(user.substr(0, 8)));
  // An empty password gives the key of eight bytes 0x2A.
  const std::string empty = field("");
  EXPECT_EQ(PasswordSubstitute::token(u(user), u(empty)), PasswordSubstitute::des(block("2A 2A 2A 2A 2A 2A 2A 2A"), userBlock));

  // Bytes after the first blank take no part.
  std::string trailing = field("ABC");
  trailing[4] = static_cast<char>(0xC4);
  EXPECT_EQ(PasswordSubstitute::token(u(user), u(trailing)), PasswordSubstitute::token(u(user), u(field("ABC"))));

  // Nine or ten characters: two keys, their results combined.
  const std::string nine = field("PASSWORD9");
  const Block first = PasswordSubstitute::token(u(user), u(field("PASSWORD")));
  const Block second = PasswordSubstitute::token(u(user), u(field("9")));
  Block combined;
  for (int i = 0; i < 8; ++i) combined[i] = first[i] ^ second[i];
  EXPECT_EQ(PasswordSubstitute::token(u(user), u(nine)), combined);
}

TEST(PasswordSubstitute, LongUserIdsAreFolded) {
  // With an empty password the key is eight bytes 0x2A, so the token shows
  // the block the user ID becomes.
  const std::string empty = field("");
  const Block key = block("2A 2A 2A 2A 2A 2A 2A 2A");
  auto folded = [](std::string user) {
    const unsigned char ninth = static_cast<unsigned char>(user[8]), tenth = static_cast<unsigned char>(user[9]);
    for (int k = 0; k < 4; ++k) {
      user[k] = static_cast<char>(user[k] ^ ((ninth << (2 * k)) & 0xC0));
      user[4 + k] = static_cast<char>(user[4 + k] ^ ((tenth << (2 * k)) & 0xC0));
    }
    return block(hex(user.substr(0, 8)));
  };
  struct Case {
    const char* user;
    bool folds;
  };
  const Case cases[] = {{"ABCDEFGH", false}, {"ABCDEFGHI", true}, {"ABCDEFGHIJ", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    const std::string user = field(c.user);
    const Block expected = PasswordSubstitute::des(key, c.folds ? folded(user) : block(hex(user.substr(0, 8))));
    EXPECT_EQ(PasswordSubstitute::token(u(user), u(empty)), expected);
  }
  EXPECT_NE(PasswordSubstitute::token(u(field("ABCDEFGHI")), u(empty)),
            PasswordSubstitute::token(u(field("ABCDEFGH")), u(empty)));
}

TEST(PasswordSubstitute, SubstituteFollowsItsSteps) {
  const std::string user = field("USERA");
  const std::string password = field("SECRET");
  const Block server = block("01 02 03 04 05 06 07 FF");
  const Block client = block("00 00 00 00 11 22 33 44");
  PasswordSubstitute calc(u(user), u(password));
  calc.setClientSeed(client);
  calc.setServerSeed(server.data());

  const Block t = PasswordSubstitute::token(u(user), u(password));
  // R = 1 + server seed carries into the byte before the last.
  const Block r = block("01 02 03 04 05 06 08 00");
  auto x = [](Block a, const Block& b) {
    for (int i = 0; i < 8; ++i) a[i] ^= b[i];
    return a;
  };
  Block e = PasswordSubstitute::des(t, r);
  e = PasswordSubstitute::des(t, x(e, client));
  e = PasswordSubstitute::des(t, x(x(block(hex(user.substr(0, 8))), r), e));
  Block tail = block("40 40 40 40 40 40 40 40");
  tail[0] = static_cast<unsigned char>(user[8]);
  tail[1] = static_cast<unsigned char>(user[9]);
  e = PasswordSubstitute::des(t, x(x(tail, r), e));
  const Block expected = PasswordSubstitute::des(t, x(block("00 00 00 00 00 00 00 01"), e));
  EXPECT_EQ(hexOf(calc.substitute()), hexOf(expected.data()));
}

TEST(PasswordSubstitute, ChangeValuesUseGrowingSequenceNumbers) {
  const std::string user = field("USERA");
  const std::string oldPassword = field("OLDPW");
  const Block server = block("10 20 30 40 50 60 70 80");
  for (const std::string& newText : {std::string("NEWPW"), std::string("NEWPASSWD9")}) {
    SCOPED_TRACE(newText);
    const std::string newPassword = field(newText);
    PasswordSubstitute change(u(user), u(oldPassword), u(newPassword));
    change.clientSeed();
    change.setServerSeed(server.data());
    change.computeChangeValues();

    const Block oldToken = PasswordSubstitute::token(u(user), u(oldPassword));
    const Block newToken = PasswordSubstitute::token(u(user), u(newPassword));
    EXPECT_EQ(hexOf(change.oldSubstitute()), hexOf(change.substituteWith(oldToken, 1).data()));
    Block protectedNew = change.substituteWith(oldToken, 2);
    for (int i = 0; i < 8; ++i) protectedNew[i] ^= static_cast<unsigned char>(newPassword[i]);
    EXPECT_EQ(hexOf(change.protectedNewPassword()), hexOf(protectedNew.data()));
    Block protectedOld = change.substituteWith(newToken, newText.size() > 8 ? 4 : 3);
    for (int i = 0; i < 8; ++i) protectedOld[i] ^= static_cast<unsigned char>(oldPassword[i]);
    EXPECT_EQ(hexOf(change.protectedOldPassword()), hexOf(protectedOld.data()));
  }
}

TEST(PasswordSubstitute, ClientSeedsComeFromTheRandomSource) {
  const std::string user = field("USERA");
  PasswordSubstitute a(u(user), u(user));
  PasswordSubstitute b(u(user), u(user));
  // Two seeds made in the same second differ.
  EXPECT_NE(hexOf(a.clientSeed()), hexOf(b.clientSeed()));
}

}  // namespace
