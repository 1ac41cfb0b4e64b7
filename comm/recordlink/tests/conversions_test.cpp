/*
 * Runs the exported HVNR conversion functions and the code page converter on small byte strings
 * and compares the result bytes, mostly in hex. Most calls rewrite the caller's buffer in place,
 * so the checks look at the return code and at what is left in the buffer. Code 7 stands for no
 * room for the NUL, 8 for an unsupported CCSID and 9 for a refused sign.
 */
#include "comm/recordlink/link/converter.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/recordlink.h"
#include "comm/recordlink/tests/itemtest.h"

#include <cstring>

using namespace rltest;

namespace {

class Conversions : public LogFixture {};

using NumberExport = int (*)(unsigned char*, int);

TEST_F(Conversions, ZonedAndPackedForms) {
  struct Case {
    const char* name;
    NumberExport convert;
    const char* in;
    const char* out;
    int rc;
  };
  // The last byte carries the sign. In zoned D3 the high half D is negative and gives 73, while
  // C3, F3 and A5 are positive and get zone 3. Packed fields keep the sign in the low half: to
  // ASCII F becomes C, to EBCDIC C becomes F, and D stays D both ways. So a positive packed field
  // converted twice in the same direction is refused with 9, its bytes unchanged.
  const Case cases[] = {
      {"zoned to ascii negative", HVNR_To_Zoned_Ascii, "F1 F2 D3", "31 32 73", 0},
      {"zoned to ascii positive C", HVNR_To_Zoned_Ascii, "F1 F2 C3", "31 32 33", 0},
      {"zoned to ascii positive F", HVNR_To_Zoned_Ascii, "F1 F2 F3", "31 32 33", 0},
      {"zoned to ascii sign A", HVNR_To_Zoned_Ascii, "A5", "35", 0},
      {"zoned to ascii sign B", HVNR_To_Zoned_Ascii, "B5", "75", 0},
      {"zoned to ascii bad sign", HVNR_To_Zoned_Ascii, "F1 F2 33", "31 32 33", 9},
      {"zoned to ebcdic negative", HVNR_To_Zoned_Ebcdic, "31 32 73", "F1 F2 D3", 0},
      {"zoned to ebcdic positive", HVNR_To_Zoned_Ebcdic, "31 32 33", "F1 F2 F3", 0},
      {"zoned to ebcdic zone 4", HVNR_To_Zoned_Ebcdic, "45", "D5", 0},
      {"zoned to ebcdic zone 9", HVNR_To_Zoned_Ebcdic, "95", "F5", 0},
      {"packed to ascii F", HVNR_To_Packed_Ascii, "12 3F", "12 3C", 0},
      {"packed to ascii D", HVNR_To_Packed_Ascii, "12 3D", "12 3D", 0},
      {"packed to ascii B", HVNR_To_Packed_Ascii, "12 3B", "12 3D", 0},
      {"packed to ascii E", HVNR_To_Packed_Ascii, "12 3E", "12 3C", 0},
      {"packed to ascii C refused", HVNR_To_Packed_Ascii, "12 3C", "12 3C", 9},
      {"packed to ebcdic C", HVNR_To_Packed_Ebcdic, "12 3C", "12 3F", 0},
      {"packed to ebcdic D", HVNR_To_Packed_Ebcdic, "12 3D", "12 3D", 0},
      {"packed to ebcdic A", HVNR_To_Packed_Ebcdic, "12 3A", "12 3F", 0},
      {"packed to ebcdic F refused", HVNR_To_Packed_Ebcdic, "12 3F", "12 3F", 9},
      {"packed to ebcdic digit refused", HVNR_To_Packed_Ebcdic, "12 35", "12 35", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The functions write into their argument, so each row works on its own writable copy. A
    // refusal can leave part of the work done: F1 F2 33 gives 9, yet its first two digits are
    // already 31 32.
    std::string field = unhex(c.in);
    EXPECT_EQ(c.convert(reinterpret_cast<unsigned char*>(field.data()), static_cast<int>(field.size())), c.rc);
    EXPECT_EQ(hex(field), c.out);
  }
  unsigned char untouched = 0x33;
  EXPECT_EQ(HVNR_To_Zoned_Ascii(&untouched, 0), 0);
  EXPECT_EQ(untouched, 0x33);
  EXPECT_NE(logText().find("X'33'"), std::string::npos);
}

TEST_F(Conversions, BlankPaddedFields) {
  // Length 10 leaves out the closing NUL; the padding blanks become 40 and come back as blanks.
  char field[11] = "ABC       ";
  EXPECT_EQ(HVNR_Convert_BPString_To_Ccsid(field, 10, 37), 0);
  EXPECT_EQ(hex(std::string(field, 10)), "C1 C2 C3 40 40 40 40 40 40 40");
  EXPECT_EQ(HVNR_Convert_BPString_From_Ccsid(field, 10, 37), 0);
  EXPECT_EQ(std::string(field, 10), "ABC       ");

  char guard[6] = {'A', 'B', 'C', 'D', 'E', 'Z'};
  EXPECT_EQ(HVNR_Convert_BPString_To_Ccsid(guard, 5, 37), 0);
  EXPECT_EQ(hex(std::string(guard, 6)), "C1 C2 C3 C4 C5 5A");  // the byte after the field is not touched

  char empty[4] = "ab";
  EXPECT_EQ(HVNR_Convert_BPString_To_Ccsid(empty, 0, 37), 0);
  EXPECT_STREQ(empty, "ab");
}

TEST_F(Conversions, NulTerminatedStringsNeedRoomForTheNul) {
  char text[8] = "HELLO";
  // Five letters need six bytes: size 5 gives 7 and leaves the text unconverted, size 6 converts
  // it.
  EXPECT_EQ(HVNR_Convert_String_To_Ccsid(text, 5, 37), 7);
  EXPECT_STREQ(text, "HELLO");
  EXPECT_EQ(HVNR_Convert_String_To_Ccsid(text, 6, 37), 0);
  EXPECT_EQ(hex(std::string(text, 6)), "C8 C5 D3 D3 D6 00");
  EXPECT_EQ(HVNR_Convert_String_From_Ccsid(text, 6, 37), 0);
  EXPECT_STREQ(text, "HELLO");

  char both[8] = "AB";
  // Starts at -1 so that the 2 below shows the call sets the length even when it refuses with 7.
  int length = -1;
  EXPECT_EQ(HVNR_Convert_String_From_Ccsid_To_Ccsid(both, 2, &length, 1252, 37), 7);
  EXPECT_EQ(length, 2);
  EXPECT_STREQ(both, "AB");
  EXPECT_EQ(HVNR_Convert_String_From_Ccsid_To_Ccsid(both, 3, &length, 1252, 37), 0);
  EXPECT_EQ(hex(std::string(both, 3)), "C1 C2 00");  // no NUL is written
}

TEST_F(Conversions, UnsupportedCcsidGives8) {
  char text[8] = "ABC";
  // Size 8 leaves room for the NUL, so the refusal is about the CCSID alone.
  EXPECT_EQ(HVNR_Convert_String_To_Ccsid(text, 8, 65000), 8);
  EXPECT_STREQ(text, "ABC");
  EXPECT_NE(logText().find("is not supported"), std::string::npos);
}

TEST_F(Conversions, DoubleByteAndGreekPairsConvertDirectly) {
  // Katakana host text (CCSID 290) to Shift-JIS (932) stays Katakana.
  DdmCodePageConverter& converter = DdmGlobal::converter();
  std::string katakana = unhex("81");  // half-width katakana A in CCSID 290
  converter.convert(katakana, 290, 932);
  EXPECT_EQ(hex(katakana), "B1");
  // Greek workstation text reaches the host page 500 as its substitution, not as a Latin letter.
  std::string alpha = unhex("E1");  // small alpha in 1253
  converter.convert(alpha, 1253, 500);
  EXPECT_EQ(hex(alpha), "3F");
  // Equal pages leave the text alone.
  std::string same = "\x01\xFF";
  converter.convert(same, 4242, 4242);
  EXPECT_EQ(same, "\x01\xFF");
}

TEST_F(Conversions, ByteOrder) {
  EXPECT_EQ(HVNR_Swap_U2_Bytes(0x1234), 0x3412);
  EXPECT_EQ(HVNR_Swap_U2_Bytes(0x0080), 0x8000);
  // 0x0080 swaps to 0x8000, which is -32768 as a signed 16-bit value.
  EXPECT_EQ(HVNR_Swap_S2_Bytes(0x0080), -32768);
  EXPECT_EQ(HVNR_Swap_U4_Bytes(0x01020304u), 0x04030201u);
  EXPECT_EQ(HVNR_Swap_S4_Bytes(0x000000FF), static_cast<int>(0xFF000000u));
  double value = 1.5;
  double swapped;
  EXPECT_EQ(HVNR_Swap_Float8_Bytes(&value, &swapped), 0);
  // Source and target are the same variable here, so the swap has to work in place; two swaps
  // bring back 1.5.
  EXPECT_EQ(HVNR_Swap_Float8_Bytes(&swapped, &swapped), 0);
  EXPECT_EQ(swapped, 1.5);
  U2 ccsid = 0;
  EXPECT_EQ(HVNR_Get_Workstation_Ccsid(&ccsid), 0);
  EXPECT_EQ(ccsid, 1252);
}

}  // namespace
