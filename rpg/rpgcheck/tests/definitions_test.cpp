// Definition statements through the real entry: the fixed columns, the
// statement types and their groups, the keywords each kind accepts, the
// attributes with their limits, LIKE with later and circular sources, and
// the layout of data structures.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace definitions_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

// A definition line: name, type (columns 24-25), From, To/Length, data
// type, decimals and keywords at their columns; empty texts stay blank.
std::string d(const std::string& name, const std::string& type, const std::string& from, const std::string& to,
              const std::string& data_type = "", const std::string& decimals = "",
              const std::string& keywords = "") {
  // Columns are counted from 1: the D stands in 6 and the name starts in 7. Two blanks before a
  // name move it to column 9, which is why messages about indented subfields expect column 9, as
  // in RNF7301@2:9.
  std::string line = cols({{6, "D"}, {7, name}});
  // Writes a text at a 1-based column or, when right_to is given, so that it ends there; the
  // column argument is then not used. For the length 10 and right_to 39 the start is 39 - 2 + 1 =
  // 38, index 37, so the digits take columns 38 and 39.
  auto put = [&line](int column, const std::string& text, int right_to = 0) {
    const std::size_t at = static_cast<std::size_t>(right_to ? right_to - static_cast<int>(text.size()) + 1 : column) - 1;
    // std::string::replace throws when its start lies beyond the end, and it would change the
    // line's length if fewer characters were left than it writes, so the line is first filled up
    // with blanks.
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
  };
  // SDS fills columns 23 to 25, while one or two letters start in 24. Messages about the type thus
  // expect column 23 for a program status structure and 24 for the other types.
  if (type.size() == 3) put(23, type);  // S or U in column 23, then DS
  else if (!type.empty()) put(24, type);
  if (!from.empty()) put(0, from, 32);
  if (!to.empty()) put(0, to, 39);
  if (!data_type.empty()) put(40, data_type);
  if (!decimals.empty()) put(0, decimals, 42);
  // Keywords start in column 44, so a position expected in a table can be counted from the text:
  // in INZ(1.5) the value follows four characters and stands in column 48; in EXPORT INZ(*SYS) it
  // stands in 55.
  if (!keywords.empty()) put(44, keywords);
  return line;
}

// One source and the messages it must give. Each entry of expected is a message id with the line
// and column it stands at, both counted from 1 within source; an empty list demands that the
// source gives no message.
struct definition_case {
  const char* name;
  lines source;
  briefs expected;
};

void run_cases(const definition_case* begin, const definition_case* end) {
  for (const definition_case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    // The two lists are compared whole and in order, so an additional message, a missing one or a
    // changed order fails the case just as a wrong position does.
    EXPECT_EQ(verify_lines(c->source).brief(), c->expected);
  }
}

// A bad column entry may draw follow-on messages, and the rows fix which ones. A packed field
// without length gets two messages at the length column and one at the name, because the field is
// then left without length or LIKE. A subfield at 12 to 14 in a structure of 10 is reported for
// its From, for its To and for its own end.
TEST(DefinitionColumns, TypesLengthsPositionsAndDecimals) {
  // The pointer row shows placement after an error: positions 2 to 17 are 16 bytes, but a pointer
  // must start at 1, 17 and so on. With them dropped it goes behind the 3-byte Code to 17 through
  // 32, which just fits the 32 bytes, so RNF7301 does not follow. For numeric subfields given by
  // positions the byte count decides: 1 to 4 makes a 10-digit integer, while 1 to 6 is no size a
  // binary field can have.
  const definition_case cases[] = {
      {"valid fields of every type",
       {d("Name", "S", "", "10", "A"), d("Amount", "S", "", "11", "P", "2"), d("Count", "S", "", "10", "I", "0"),
        d("Flag", "S", "", "", "N"), d("When", "S", "", "", "D"), d("Stamp", "S", "", "", "Z"),
        d("Ptr", "S", "", "", "*"), d("Ratio", "S", "", "8", "F")},
       {}},
      {"unknown data type", {d("Name", "S", "", "10", "X")}, {"RNF3302@1:40"}},
      {"numeric type without length", {d("Amount", "S", "", "", "P", "2")},
       {"RNF3310@1:33", "RNF3311@1:33", "RNF3438@1:7"}},
      {"neither length nor LIKE", {d("Name", "S", "", "")}, {"RNF3438@1:7"}},
      {"length zero", {d("Name", "S", "", "0", "A")}, {"RNF3402@1:33", "RNF3438@1:7"}},
      {"adjustment on a date type", {d("When", "S", "", "+3", "D")}, {"RNF3402@1:33"}},
      {"decimals on a character field", {d("Name", "S", "", "10", "A", "2")}, {"RNF3465@1:41"}},
      {"numeric subfield without decimals",
       {d("Rec", "DS", "", ""), d("  Amount", "", "1", "5", "S")}, {"RNF3466@2:41"}},
      {"To below From", {d("Rec", "DS", "", ""), d("  Part", "", "10", "5", "A")}, {"RNF3716@2:33"}},
      {"From beyond the stated length",
       {d("Rec", "DS", "", "10"), d("  Part", "", "12", "14", "A")},
       {"RNF3709@2:26", "RNF3713@2:33", "RNF7301@2:9"}},
      {"pointer subfield off a 16-byte boundary: its positions are dropped",
       {d("Rec", "DS", "", "32"), d("  Code", "", "", "3", "A"), d("  Ptr", "", "2", "17", "*")}, {"RNF3718@3:26"}},
      {"binary subfield of 6 bytes", {d("Rec", "DS", "", ""), d("  Num", "", "1", "6", "B", "0")},
       {"RNF3730@2:26"}},
      {"integer subfield of 4 bytes is 10 digits",
       {d("Rec", "DS", "", "4"), d("  Num", "", "1", "4", "I", "0")}, {}},
      {"special subfields of a program status structure",
       {d("Pgm", "SDS", "", ""), d("  Proc", "", "*PROC", ""), d("  Stat", "", "*STATUS", "")}, {}},
      {"a file-information word in a program status structure",
       {d("Pgm", "SDS", "", ""), d("  File", "", "*FILE", "")}, {"RNF3720@2:26"}},
      {"a special subfield in a plain structure",
       {d("Rec", "DS", "", ""), d("  Stat", "", "*STATUS", "")}, {"RNF3719@2:26"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// Limits are judged for the definition as a whole, so these messages stand at the name in column 7
// and not at the entry that breaks the limit. One message for each row also shows that the
// corrected attributes set off no second one.
TEST(DefinitionAttributes, LimitsAreReportedAndCorrected) {
  // The array row multiplies element length by dimension: 65,535 * 32,767 = 2,147,385,345 bytes,
  // far above 16,773,104 though both factors are acceptable alone. Accepted sizes are seen in
  // other tables here: integers of 3, 5, 10 and 20 digits, a float of 8 bytes.
  const definition_case cases[] = {
      {"integer of 4 digits", {d("Count", "S", "", "4", "I", "0")}, {"RNF0533@1:7"}},
      {"integer with decimals", {d("Count", "S", "", "10", "I", "2")}, {"RNF0534@1:7"}},
      {"packed of 31 digits", {d("Big", "S", "", "31", "P", "0")}, {"RNF0503@1:7"}},
      {"binary of 10 digits", {d("Big", "S", "", "10", "B", "0")}, {"RNF0504@1:7"}},
      {"decimals above the digits", {d("Amount", "S", "", "5", "P", "7")}, {"RNF0512@1:7"}},
      {"float of 6 bytes", {d("Ratio", "S", "", "6", "F")}, {"RNF3358@1:7"}},
      {"character of 70,000", {d("Text", "S", "", "70000", "A")}, {"RNF0501@1:7"}},
      {"date of a wrong length", {d("When", "S", "", "8", "D")}, {"RNF0525@1:7"}},
      {"an array of more than 16,773,104 bytes", {d("Big", "S", "", "65535", "A", "", "DIM(32767)")},
       {"RNF0376@1:7"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// A message that names neither the value nor the field is written with its
// own text, not with the text of the message after it.
TEST(DefinitionMessages, MessagesWithoutValuesKeepTheirOwnText) {
  const struct {
    const char* name;
    lines source;
    const char* id;
    const char* text;
  } cases[] = {
      {"decimals in an integer value", {d("Small", "S", "", "5", "I", "0", "INZ(1.5)")}, "RNF3458",
       "An integer field takes no decimal positions in its initial value."},
      {"more decimals than the field has", {d("Amount", "S", "", "5", "P", "0", "INZ(1.5)")}, "RNF3481",
       "The initial value has more decimal positions than the field."},
      {"a value too long names both", {d("Code", "S", "", "1", "A", "", "INZ('AB')")}, "RNF3431",
       "Initial value 'AB' is too long for CODE."},
      {"a name defined twice", {d("Code", "S", "", "1", "A"), d("Code", "S", "", "1", "A")}, "RNF3316",
       "The name is defined already."},
      {"a prototype with a field's name", {d("Code", "S", "", "1", "A"), d("Code", "PR", "", "")}, "RNF3316",
       "The name is defined already."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto messages = rpgtest::without_end_notes(rpgtest::parse_events(verify_lines(c.source).events));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].id, c.id);
    EXPECT_EQ(messages[0].text, c.text);
  }
}

// An initial value is judged against the type, digits and decimals of its definition, and the
// message stands at the value, not at the name. RNF3431 is for a value that does not fit, RNF3430
// for one the field cannot take at all, such as text in a packed field or *USER in fewer than 10
// characters, and RNF3458 and RNF3481 are for decimals the field cannot hold.
TEST(InitialValues, ValuesSuitTheirDefinitions) {
  // A 3-digit integer holds -128 to 127 and its unsigned form 0 to 255, so X'FF' (255) passes and
  // X'0100' (256) fails. With 20 digits 18446744073709551615, which is 2^64 - 1, fits the unsigned
  // field, while the same value written as sixteen F digits is too large for the signed one: a
  // hexadecimal literal counts as a positive number and not as a bit pattern. INZ(Big) is checked
  // once Big is read, yet its message goes back to the line of the field.
  const definition_case cases[] = {
      {"a small value in a 3-digit integer", {d("Small", "S", "", "3", "I", "0", "INZ(5)")}, {}},
      {"a value too large for a 3-digit integer", {d("Small", "S", "", "3", "I", "0", "INZ(1000)")},
       {"RNF3431@1:48"}},
      {"-128 fits a 3-digit integer, 128 does not",
       {d("A", "S", "", "3", "I", "0", "INZ(-128)"), d("B", "S", "", "3", "I", "0", "INZ(128)")}, {"RNF3431@2:48"}},
      {"a hexadecimal value as the integer of its value",
       {d("A", "S", "", "3", "U", "0", "INZ(X'FF')"), d("B", "S", "", "3", "U", "0", "INZ(X'0100')"),
        d("C", "S", "", "20", "U", "0", "INZ(18446744073709551615)"), d("D", "S", "", "20", "I", "0",
        "INZ(X'FFFFFFFFFFFFFFFF')")},
       {"RNF3431@2:48", "RNF3431@4:48"}},
      {"decimals in an integer value", {d("Small", "S", "", "5", "I", "0", "INZ(1.5)")}, {"RNF3458@1:48"}},
      {"more decimals than the field has", {d("Amount", "S", "", "5", "P", "0", "INZ(1.5)")}, {"RNF3481@1:48"}},
      {"a packed value with its decimals", {d("Amount", "S", "", "11", "P", "2", "INZ(-1234567.89)")}, {}},
      {"a text longer than its field", {d("Code", "S", "", "1", "A", "", "INZ('AB')")}, {"RNF3431@1:48"}},
      {"a text in a numeric field", {d("Amount", "S", "", "5", "P", "0", "INZ('AB')")}, {"RNF3430@1:48"}},
      {"an indicator of '1' and of *ON", {d("A", "S", "", "", "N", "", "INZ('1')"), d("B", "S", "", "", "N", "", "INZ(*ON)")},
       {}},
      {"an indicator of '2'", {d("A", "S", "", "", "N", "", "INZ('2')")}, {"RNF3430@1:48"}},
      {"*USER in 10 and in 9 characters",
       {d("A", "S", "", "10", "A", "", "INZ(*USER)"), d("B", "S", "", "9", "A", "", "INZ(*USER)")}, {"RNF3430@2:48"}},
      {"*SYS in an exported date", {d("When", "S", "", "", "D", "", "EXPORT INZ(*SYS)")}, {"RNF3433@1:55"}},
      {"*ZERO, *BLANKS and *HIVAL",
       {d("A", "S", "", "5", "P", "0", "INZ(*ZERO)"), d("B", "S", "", "5", "A", "", "INZ(*BLANKS)"),
        d("C", "S", "", "5", "S", "0", "INZ(*HIVAL)")},
       {}},
      {"*NULL in a numeric field", {d("A", "S", "", "5", "P", "0", "INZ(*NULL)")}, {"RNF3430@1:48"}},
      {"*EXTDFT on a program-described structure",
       {d("Rec", "DS", "", "", "", "", "INZ(*EXTDFT)"), d("  A", "", "", "5", "A")}, {"RNF3494@1:48", "RNF3525@1:48"}},
      {"*LIKEDS on a standalone field", {d("A", "S", "", "5", "A", "", "INZ(*LIKEDS)")}, {"RNF3504@1:48"}},
      {"*LIKEDS on a structure without LIKEDS",
       {d("Rec", "DS", "", "", "", "", "INZ(*LIKEDS)"), d("  A", "", "", "5", "A")}, {"RNF3505@1:48"}},
      {"a named constant defined later is checked then",
       {d("Small", "S", "", "3", "I", "0", "INZ(Big)"), d("Big", "C", "", "", "", "", "1000")}, {"RNF3431@1:48"}},
      {"a subfield's value", {d("Rec", "DS", "", ""), d("  A", "", "", "2", "A", "", "INZ('ABC')")}, {"RNF3431@2:48"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// Some rows prove an attribute by the room it takes, as no message shows a field's length
// directly. A copy of the field is put into a structure that is too short for the expected length,
// and RNF7301 on the copy shows that the length was taken over. Later tests use the same means.
TEST(DefinitionKeywords, ParametersAreChecked) {
  // Ptr is declared nowhere, so BASED makes it a pointer of 16 bytes, which cannot stand in a
  // structure of 10. A *MDY date has 8 characters, as in 12/31/99, and overflows a structure of 7.
  // The refused date formats differ by cause: *ISO. has a separator that ISO does not take, while
  // *CYMD and *ISO0 are refused with messages of their own.
  const definition_case cases[] = {
      {"BASED on a name declared nowhere makes it a pointer",
       {d("Chunk", "S", "", "10", "A", "", "BASED(Ptr)"), d("Rec", "DS", "", "10"),
        d("  Copy", "", "", "", "", "", "LIKE(Ptr)")},
       {"RNF7301@3:9"}},
      {"BASED on a character field", {d("Name", "S", "", "5", "A"), d("Chunk", "S", "", "10", "A", "", "BASED(Name)")},
       {"RNF3453@2:50"}},
      {"BASED on the field itself", {d("Chunk", "S", "", "", "*", "", "BASED(Chunk)")}, {"RNF3460@1:50"}},
      {"LIKE of the field itself", {d("Name", "S", "", "", "", "", "LIKE(Name)")}, {"RNF3459@1:49"}},
      {"a named constant of a field", {d("Name", "S", "", "5", "A"), d("Max", "C", "", "", "", "", "CONST(Name)")},
       {"RNF3904@2:50"}},
      {"date formats on a date field",
       {d("A", "S", "", "", "D", "", "DATFMT(*USA)"), d("B", "S", "", "", "D", "", "DATFMT(*ISO.)"),
        d("C", "S", "", "", "D", "", "DATFMT(*CYMD)"), d("E", "S", "", "", "D", "", "DATFMT(*ISO0)")},
       {"RNF0613@2:51", "RNF0617@3:51", "RNF0619@4:51"}},
      {"a time format that is a date format", {d("A", "S", "", "", "T", "", "TIMFMT(*MDY)")}, {"RNF0614@1:51"}},
      {"a date field takes the length of its format",
       {d("A", "S", "", "", "D", "", "DATFMT(*MDY)"), d("Rec", "DS", "", "7"), d("  Copy", "", "", "", "", "", "LIKE(A)")},
       {"RNF7301@3:9"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// Whether a definition with a blank type is valid depends on the definitions before it. A DS opens
// a group; a named constant leaves it open, a standalone field closes it, and a blank type after
// that gets RNF3703. Type X follows the same state: inside a structure it is taken as a subfield,
// elsewhere as a standalone field.
TEST(DefinitionStatements, TypesGroupsAndNames) {
  // The continued arrays compare bytes, not digits. Arr has 5 elements of 10, so positions 1 to 50
  // agree and 1 to 40 add RNF0510. Amt has 2 packed elements of 6 digits, 4 bytes each; positions
  // 1 to 8 also make 4 bytes each and agree, although 4 bytes could hold 7 digits, while 1 to 10
  // would make 5 bytes each. RNF3313 stands in these rows in any case, because the array is
  // defined again as a subfield.
  const definition_case cases[] = {
      {"type X inside a data structure is a subfield",
       {d("Rec", "DS", "", ""), d("  Part", "X", "", "5", "A")}, {"RNF3336@2:24"}},
      {"type X elsewhere is a standalone field", {d("Part", "X", "", "5", "A")}, {"RNF3304@1:24"}},
      {"blank type outside a group", {d("Part", "", "", "5", "A")}, {"RNF3703@1:24"}},
      {"a named constant does not close a data structure",
       {d("Rec", "DS", "", ""), d("  A", "", "", "5", "A"), d("Max", "C", "", "", "", "", "CONST(99)"),
        d("  B", "", "", "5", "A")},
       {}},
      {"a standalone field closes a data structure",
       {d("Rec", "DS", "", ""), d("  A", "", "", "5", "A"), d("Other", "S", "", "5", "A"),
        d("  B", "", "", "5", "A")},
       {"RNF3703@4:24"}},
      {"a named constant with its value alone", {d("Max", "C", "", "", "", "", "99")}, {}},
      {"a named constant without a value", {d("Max", "C", "", "", "", "", "")}, {"RNF3905@1:7"}},
      {"a named constant with a length", {d("Max", "C", "", "5", "", "", "CONST(99)")}, {"RNF3902@1:26"}},
      {"a second program status structure", {d("Pgm", "SDS", "", ""), d("  A", "", "", "5", "A"),
                                               d("Pgm2", "SDS", "", ""), d("  B", "", "", "5", "A")},
       {"RNF3511@3:23"}},
      {"a data structure without subfields or length", {d("Rec", "DS", "", ""), d("Other", "S", "", "5", "A")},
       {"RNF3530@1:7"}},
      {"a data structure of a stated length without subfields",
       {d("Rec", "DS", "", "10"), d("Other", "S", "", "5", "A")},
       {}},
      {"a name defined twice", {d("Name", "S", "", "5", "A"), d("Name", "S", "", "5", "A")}, {"RNF3316@2:7"}},
      {"a subfield defined twice", {d("Name", "S", "", "5", "A"), d("Rec", "DS", "", ""), d("  Name", "", "", "5", "A")},
       {"RNF3315@3:9"}},
      {"a standalone array continued as a subfield",
       {d("Arr", "S", "", "10", "A", "", "DIM(5)"), d("Rec", "DS", "", ""), d("  Arr", "", "1", "50")}, {"RNF3313@3:9"}},
      {"a continued array of other positions",
       {d("Arr", "S", "", "10", "A", "", "DIM(5)"), d("Rec", "DS", "", ""), d("  Arr", "", "1", "40")},
       {"RNF3313@3:9", "RNF0510@3:9"}},
      {"a packed array continued by positions: its elements' bytes agree, not their digits",
       {d("Amt", "S", "", "6", "P", "0", "DIM(2)"), d("Rec", "DS", "", ""), d("  Amt", "", "1", "8", "P", "0")},
       {"RNF3313@3:9"}},
      {"a packed array continued by positions of larger elements",
       {d("Amt", "S", "", "6", "P", "0", "DIM(2)"), d("Rec", "DS", "", ""), d("  Amt", "", "1", "10", "P", "0")},
       {"RNF3313@3:9", "RNF0510@3:9"}},
      {"subfields of a qualified structure keep their own names",
       {d("Name", "S", "", "5", "A"), d("Rec", "DS", "", "", "", "", "QUALIFIED"), d("  Name", "", "", "5", "A")},
       {}},
      {"a standalone field with From", {d("Name", "S", "1", "5", "A")}, {"RNF3602@1:26"}},
      {"a reserved name", {d("UDATE", "S", "", "6", "S", "0")}, {"RNF3314@1:7"}},
      {"a standalone field without a name", {d("", "S", "", "5", "A")}, {"RNF3303@1:7"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// A name taken by a definition of another kind is named as written, not by
// what it stands for: a named constant's literal is no name.
TEST(DefinitionStatements, ANameTakenByAnotherKindIsNamedAsWritten) {
  const auto run = verify_lines({d("K1", "C", "", "", "", "", "'A'"), d("K1", "DS", "", ""), d("  P", "", "", "5", "A")});
  EXPECT_NE(run.events.find("ERROR 0 1 1 2 2 7 2 8 RNF0516 E 30 54 K1 is defined already"), std::string::npos)
      << run.events;
  EXPECT_EQ(run.events.find("'A' is defined"), std::string::npos) << run.events;
}

// The same keyword may be right for one kind and refused for another, and the id tells the kind:
// RNF3601 for a standalone field, RNF3701 for a subfield, RNF3308 for a word that is no keyword at
// all. The message stands where the keyword starts, and a parameter's own fault where the
// parameter starts.
TEST(DefinitionKeywords, EachKindAcceptsItsOwnKeywords) {
  const definition_case cases[] = {
      {"OVERLAY on a standalone field", {d("Name", "S", "", "5", "A", "", "OVERLAY(X)")}, {"RNF3601@1:44"}},
      {"QUALIFIED on a subfield", {d("Rec", "DS", "", ""), d("  A", "", "", "5", "A", "", "QUALIFIED")},
       {"RNF3701@2:44"}},
      {"VALUE on a standalone field", {d("Name", "S", "", "5", "A", "", "VALUE")}, {"RNF3601@1:44"}},
      {"a word that is no keyword", {d("Name", "S", "", "5", "A", "", "NOSUCH")}, {"RNF3308@1:44"}},
      {"keywords of a prototype and its parameters",
       {d("SendMsg", "PR", "", "", "", "", "EXTPGM('SNDMSG')"), d("  Text", "", "", "80", "A", "", "CONST"),
        d("  Count", "", "", "5", "I", "0", "CONST OPTIONS(*NOPASS)")},
       {}},
      {"a wrong OPTIONS word", {d("Proc", "PR", "", ""), d("  Text", "", "", "80", "A", "", "OPTIONS(*NONE)")},
       {"RNF3744@2:52"}},
      // A parameter's keywords are a set of their own: INZ after OPTIONS is
      // no parameter keyword (the line checker, which cannot tell a
      // parameter from a subfield, gives the conflict with OPTIONS).
      {"INZ on a parameter after OPTIONS",
       {d("Proc", "PR", "", ""), d("  Text", "", "", "80", "A", "", "OPTIONS(*NOPASS) INZ('A')")},
       {"RNF3748@2:61"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// Keywords that may not stand on one definition: the keyword met later is
// refused with the message of the one given before it.
TEST(DefinitionKeywords, ConflictingPairsAreRefused) {
  const lines pointer = {d("Ptr", "S", "", "", "*")};
  auto after_pointer = [&pointer](const std::string& line) {
    lines out = pointer;
    out.push_back(line);
    return out;
  };
  // The order of keywords can matter: IMPORT NOOPT is refused, NOOPT IMPORT passes. Only accepted
  // keywords count as partners, so OCCURS, refused on a standalone field, leaves DIM alone. The
  // first partner in conflict ends the search, hence one conflict message for BASED after DIM,
  // PERRCD and CTDATA. A refused LIKEDS brings no subfields, so the structure is then reported as
  // empty too. RNF8043 in column 1 comes with an array that stays CTDATA, as these sources end
  // without data records for it.
  const definition_case cases[] = {
      {"INZ on a based field", after_pointer(d("Name", "S", "", "5", "A", "", "BASED(Ptr) INZ")), {"RNF3323@2:55"}},
      {"IMPORT and EXPORT", {d("Total", "S", "", "9", "P", "2", "EXPORT IMPORT")}, {"RNF3327@1:51"}},
      {"NOOPT after IMPORT", {d("Total", "S", "", "9", "P", "2", "IMPORT NOOPT")}, {"RNF3331@1:51"}},
      {"IMPORT after NOOPT passes", {d("Total", "S", "", "9", "P", "2", "NOOPT IMPORT")}, {}},
      {"a keyword refused for the kind is not a partner",
       {d("Total", "S", "", "9", "P", "2", "OCCURS(2) DIM(2)")}, {"RNF3601@1:44"}},
      {"LIKEDS refused on a QUALIFIED structure leaves it without subfields",
       {d("Base", "DS", "", ""), d("  Id", "", "", "5", "A", ""),
        d("Rec", "DS", "", "", "", "", "QUALIFIED OCCURS(2) LIKEDS(Base)")},
       {"RNF3373@3:64", "RNF3530@3:7"}},
      {"only the first conflicting partner is reported",
       after_pointer(d("Codes", "S", "", "3", "A", "", "DIM(5) PERRCD(5) CTDATA BASED(Ptr)")), {"RNF3349@2:68", "RNF8043@2:1"}},
      {"keywords that go together",
       {d("Rec", "DS", "", "", "", "", "QUALIFIED INZ"), d("  Id", "", "", "5", "A", ""),
        d("Recs", "DS", "", "", "", "", "LIKEDS(Rec) DIM(10) INZ"),
        d("Codes", "S", "", "3", "A", "", "DIM(5) ASCEND CTDATA PERRCD(5)")},
       {"RNF8043@4:1"}},
      {"arrays of structures in either keyword order",
       {d("Line", "DS", "", "", "", "", "QUALIFIED DIM(20)"), d("  Item", "", "", "15", "A", ""),
        d("Totals", "DS", "", "", "", "", "DIM(12) QUALIFIED ALIGN"), d("  Amt", "", "", "11", "P", "2")},
       {}},
      {"an array of structures still conflicts with OCCURS",
       {d("Line", "DS", "", "", "", "", "QUALIFIED DIM(20) OCCURS(3)"), d("  Item", "", "", "15", "A", "")},
       {"RNF3325@1:62"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(DefinitionKeywords, DataAreaNamesAndPrefixes) {
  // A structure without length and subfields draws RNF3530, so one subfield is added to keep that
  // message out of the rows.
  auto ds = [](const std::string& keywords) {
    return lines{d("Rec", "DS", "", "", "", "", keywords), d("  Id", "", "", "5", "A", "")};
  };
  // A data area is given by a plain name of up to 10 characters or by certain special words: *LDA
  // passes, even on a structure without a name, and *DATE does not. NEXTNUMBER1 has 11 characters.
  // A quoted name is refused although it holds the same letters as the accepted one.
  const definition_case cases[] = {
      {"a data-area name", ds("DTAARA(NEXTNBR)"), {}},
      {"the local data area", {d("", "DS", "", "", "", "", "DTAARA(*LDA)"), d("  Id", "", "", "5", "A", "")}, {}},
      {"another special word", ds("DTAARA(*DATE)"), {"RNF3343@1:51"}},
      {"a data-area name longer than 10", ds("DTAARA(NEXTNUMBER1)"), {"RNF3343@1:51"}},
      {"a literal for the data area", ds("DTAARA('NEXTNBR')"), {"RNF3343@1:51"}},
      {"a prefix on a program-described structure", ds("PREFIX('XY')"), {"RNF3529@1:44"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(Prototypes, ExternalProcedureLinkage) {
  auto pr = [](const std::string& keywords) { return lines{d("Proc", "PR", "", "", "", "", keywords)}; };
  // The first parameter decides how many may follow: none after a procedure name, one after *CL, a
  // class and a method after *JAVA. The message stands at the first parameter too many: in
  // EXTPROC(*CL:'PROC':'X') the parts start in 52, 56 and 63. *CONSTRUCTOR takes the method's
  // place, while another special word there is refused.
  const definition_case cases[] = {
      {"a procedure name", pr("EXTPROC('proc_name')"), {}},
      {"CL linkage and its name", pr("EXTPROC(*CL:'PROC')"), {}},
      {"C linkage with widening", pr("EXTPROC(*CWIDEN:'strlen')"), {}},
      {"a Java constructor", {d("Proc", "PR", "", "", "O", "", "EXTPROC(*JAVA:'j.S':*CONSTRUCTOR)")}, {}},
      {"a Java method", pr("EXTPROC(*JAVA:'java.lang.S':'length')"), {}},
      {"another special word", pr("EXTPROC(*DATE)"), {"RNF3825@1:52"}},
      {"a second parameter after a name", pr("EXTPROC('PROC':'X')"), {"RNF3821@1:59"}},
      {"a third parameter with C linkage", pr("EXTPROC(*CL:'PROC':'X')"), {"RNF3821@1:63"}},
      {"a Java class that is no literal", pr("EXTPROC(*JAVA:Cls:'m')"), {"RNF3820@1:58"}},
      {"a Java method given as a special word", pr("EXTPROC(*JAVA:'C':*DATE)"), {"RNF3746@1:62"}},
      {"a blank procedure name", pr("EXTPROC('')"), {"RNF0649@1:52"}},
      {"a blank procedure name after the linkage", pr("EXTPROC(*CL:'  ')"), {"RNF0649@1:56"}},
      {"a library before the procedure name", pr("EXTPROC('LIB/PROC')"), {"RNF0647@1:52"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// The module's own object name is the source file's name, when that is an
// object name at all.
TEST(Prototypes, TheMainPrototypeNamesTheModuleOfItsFile) {
  // One source is run under four file names, since the name alone decides the result. xyz.rpgle
  // gives the module XYZ and agrees with EXTPROC('XYZ'), OTHER.rpgle does not. A name with a
  // hyphen or with 12 characters, as LONGERTHAN10 has, is no object name, so there is no module
  // name to compare and the check stays silent.
  const lines source = {d("Entry", "PR", "", "", "", "", "EXTPROC('XYZ')"), d("Entry", "PI", "", ""),
                        rpgtest::kCalcLine};
  const struct {
    const char* file;
    briefs expected;
  } cases[] = {
      {"xyz.rpgle", {}},
      {"OTHER.rpgle", {"RNF3751@2:7"}},
      {"ART201-Work_with_article.rpgle", {}},
      {"LONGERTHAN10.rpgle", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    rpgtest::fixture_dir folder;
    folder.write(c.file, source);
    EXPECT_EQ(folder.verify(c.file).brief(), c.expected);
  }
}

// LIKE can only be settled when its source is known, so the first row puts the source behind the
// use: Copy becomes 5 bytes long after Later is read and then overflows the 3 bytes of Rec,
// reported on Copy's line. In a circle no source can settle; the message goes to the definition
// that closes it, the second one.
TEST(DefinitionLike, LaterSourcesCirclesAndAdjustments) {
  // An adjustment changes the length taken over: Text has 10, +5 makes Longer 15, and a copy of it
  // overflows a structure of 14. A date takes its length from its format, so there is nothing to
  // adjust and +5 is refused at the LIKE keyword.
  const definition_case cases[] = {
      {"LIKE a field defined later takes its length",
       {d("Rec", "DS", "", "3"), d("  Copy", "", "", "", "", "", "LIKE(Later)"), d("Later", "S", "", "5", "A")},
       {"RNF7301@2:9"}},
      {"two fields LIKE each other", {d("A", "S", "", "", "", "", "LIKE(B)"), d("B", "S", "", "", "", "", "LIKE(A)")},
       {"RNF0519@2:7"}},
      {"a length adjustment on a date source",
       {d("When", "S", "", "", "D"), d("Later", "S", "", "+5", "", "", "LIKE(When)")}, {"RNF3479@2:44"}},
      {"a length adjustment on a character source",
       {d("Text", "S", "", "10", "A"), d("Longer", "S", "", "+5", "", "", "LIKE(Text)"),
        d("Rec", "DS", "", "14"), d("  Copy", "", "", "", "", "", "LIKE(Longer)")},
       {"RNF7301@4:9"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// Subfields without positions go one after the other, and a pointer moves up to the next 16-byte
// boundary. After 3 bytes the next free position is 4, the pointer therefore starts at 17 and ends
// at 32: a structure of 17 is too short, one of 32 just fits. Character subfields add up without
// gaps, 5 + 8 = 13 against a length of 10.
TEST(DataStructureLayout, PlacementAlignmentAndOverlays) {
  // In Phone, Area takes 1 to 3, Exch 4 to 6, and *NEXT puts Line at 7 to 10, the end of Full. The
  // large positions guard against narrow integers: 2147483648 is 2^31, and 4294967297 is 2^32 + 1,
  // which cut to 32 bits would be 1 and look valid. Five digits without a type take 5 bytes as
  // zoned in a structure but 3 as packed standalone. Cust_t has 4 packed bytes and 40 characters,
  // so a copy of its 44 overflows 43.
  const definition_case cases[] = {
      {"a subfield beyond the stated length",
       {d("Rec", "DS", "", "10"), d("  A", "", "", "5", "A"), d("  B", "", "", "8", "A")}, {"RNF7301@3:9"}},
      {"a pointer after 3 bytes starts at 17",
       {d("Rec", "DS", "", "17"), d("  A", "", "", "3", "A"), d("  Ptr", "", "", "", "*")}, {"RNF7301@3:9"}},
      {"a pointer fits a structure of 32", {d("Rec", "DS", "", "32"), d("  A", "", "", "3", "A"), d("  Ptr", "", "", "", "*")},
       {}},
      {"overlays within their subfield",
       {d("Phone", "DS", "", ""), d("  Full", "", "", "10", "A"), d("  Area", "", "", "3", "A", "", "OVERLAY(Full)"),
        d("  Exch", "", "", "3", "A", "", "OVERLAY(Full:4)"), d("  Line", "", "", "4", "A", "", "OVERLAY(Full:*NEXT)")},
       {}},
      {"an overlay longer than its subfield",
       {d("Rec", "DS", "", ""), d("  Full", "", "", "10", "A"), d("  Part", "", "", "12", "A", "", "OVERLAY(Full)")},
       {"RNF7303@3:9"}},
      {"an overlay of a field outside the structure",
       {d("Other", "S", "", "5", "A"), d("Rec", "DS", "", ""), d("  Part", "", "", "3", "A", "", "OVERLAY(Other)")},
       {"RNF3467@3:52"}},
      {"an overlay position of 0",
       {d("Rec", "DS", "", ""), d("  Full", "", "", "10", "A"), d("  Part", "", "", "3", "A", "", "OVERLAY(Full:0)")},
       {"RNF3468@3:57"}},
      {"overlay positions of 2^31 and more stand beyond their subfield",
       {d("Rec", "DS", "", ""), d("  Whole", "", "", "20", "A"), d("  Near", "", "", "2", "A", "", "OVERLAY(Whole:25)"),
        d("  Mid", "", "", "2", "A", "", "OVERLAY(Whole:2147483648)"),
        d("  Far", "", "", "2", "A", "", "OVERLAY(Whole:4294967297)")},
       {"RNF7303@3:9", "RNF7303@4:9", "RNF7303@5:9"}},
      {"an overlay of the structure sets its length",
       {d("Info", "DS", "", "368"), d("  Key", "", "", "1", "A", "", "OVERLAY(Info:369)")}, {"RNF7301@2:9"}},
      {"a subfield LIKE a name the source never declares is not reported",
       {d("Rec", "DS", "", ""), d("  Cust", "", "", "", "", "", "LIKE(CUSNO)")}, {}},
      {"decimals without type: zoned in a structure",
       {d("Rec", "DS", "", "3"), d("  Num", "", "", "5", "", "0")}, {"RNF7301@2:9"}},
      {"decimals without type: packed standalone",
       {d("Num", "S", "", "5", "", "0"), d("Rec", "DS", "", "3"), d("  Copy", "", "", "", "", "", "LIKE(Num)")}, {}},
      {"LIKEDS copies the source's length",
       {d("Cust_t", "DS", "", "", "", "", "QUALIFIED"), d("  Id", "", "", "7", "P", "0"), d("  Name", "", "", "40", "A"),
        d("Cust", "DS", "", "", "", "", "LIKEDS(Cust_t)"), d("Rec", "DS", "", "43"),
        d("  Copy", "", "", "", "", "", "LIKE(Cust)")},
       {"RNF7301@6:9"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// An array over an array keeps its alignment only when the overlaid
// array's elements are a multiple of it apart; an array of structures in an
// ALIGN structure pads each element to its largest aligned subfield.
TEST(DataStructureLayout, ArraysOverArraysAndArraysOfStructures) {
  // N is a 4-byte integer and C one character, so the structure has 5 bytes on its own. Five is no
  // multiple of 4, which makes padding show up in the totals of the rows below.
  const lines pair_t = {d("Pair_t", "DS", "", "", "", "", "QUALIFIED"), d("  N", "", "", "10", "I", "0"),
                        d("  C", "", "", "1", "A")};
  auto with_pair = [&pair_t](std::initializer_list<std::string> rest) {
    lines all = pair_t;
    all.insert(all.end(), rest);
    return all;
  };
  // The distance between elements decides alignment: 6 is no multiple of 4 and 20 none of 16,
  // while 8 and 32 are. With DIM(1) there is no second element to go wrong, and Mid takes over the
  // 6-byte distance of Arr though it is 4 bytes itself. In Outer each 5-byte element grows to 8
  // with ALIGN, so two take 16 and X needs 17; without ALIGN 2 * 5 + 1 = 11 is enough, and a
  // single structure keeps its 5 bytes.
  const definition_case cases[] = {
      {"integers over 6-byte elements in an ALIGN structure",
       {d("Rec", "DS", "", "", "", "", "ALIGN"), d("  Arr", "", "", "6", "A", "", "DIM(4)"),
        d("  Num", "", "", "10", "I", "0", "OVERLAY(Arr)")},
       {"RNF0535@3:9"}},
      {"integers over 8-byte elements in an ALIGN structure",
       {d("Rec", "DS", "", "", "", "", "ALIGN"), d("  Arr", "", "", "8", "A", "", "DIM(4)"),
        d("  Num", "", "", "10", "I", "0", "OVERLAY(Arr)")},
       {}},
      {"integers over one 6-byte element",
       {d("Rec", "DS", "", "", "", "", "ALIGN"), d("  Arr", "", "", "6", "A", "", "DIM(1)"),
        d("  Num", "", "", "10", "I", "0", "OVERLAY(Arr)")},
       {}},
      {"integers over an overlay of 6-byte elements",
       {d("Rec", "DS", "", "", "", "", "ALIGN"), d("  Arr", "", "", "6", "A", "", "DIM(4)"),
        d("  Mid", "", "", "4", "A", "", "OVERLAY(Arr)"),
        d("  Num", "", "", "10", "I", "0", "OVERLAY(Mid)")},
       {"RNF0535@4:9"}},
      {"pointers over 20-byte elements",
       {d("Rec", "DS", "", ""), d("  Arr", "", "", "20", "A", "", "DIM(3)"),
        d("  Ptr", "", "", "", "*", "", "OVERLAY(Arr)")},
       {"RNF7433@3:9"}},
      {"pointers over 32-byte elements",
       {d("Rec", "DS", "", ""), d("  Arr", "", "", "32", "A", "", "DIM(3)"),
        d("  Ptr", "", "", "", "*", "", "OVERLAY(Arr)")},
       {}},
      {"structure elements padded to their integer: 16 bytes leave no room",
       with_pair({d("Outer", "DS", "", "16", "", "", "ALIGN QUALIFIED"), d("  Arr", "", "", "", "", "", "LIKEDS(Pair_t) DIM(2)"),
                  d("  X", "", "", "1", "A")}),
       {"RNF7301@6:9"}},
      {"structure elements padded: 8 bytes each",
       with_pair({d("Outer", "DS", "", "17", "", "", "ALIGN QUALIFIED"), d("  Arr", "", "", "", "", "", "LIKEDS(Pair_t) DIM(2)"),
                  d("  X", "", "", "1", "A")}),
       {}},
      {"structure elements without ALIGN keep their length",
       with_pair({d("Outer", "DS", "", "11", "", "", "QUALIFIED"), d("  Arr", "", "", "", "", "", "LIKEDS(Pair_t) DIM(2)"),
                  d("  X", "", "", "1", "A")}),
       {}},
      {"one structure in an ALIGN structure keeps its length",
       with_pair({d("Outer", "DS", "", "6", "", "", "ALIGN QUALIFIED"), d("  One", "", "", "", "", "", "LIKEDS(Pair_t)"),
                  d("  X", "", "", "1", "A")}),
       {}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// Array keywords depend on each other. CTDATA needs DIM, PERRCD needs an array that is loaded, and
// ALT needs a partner that is loaded and has the same number of elements. A keyword whose partner
// comes later waits for it: Names before Codes passes when Codes turns out to be a compile-time
// array and is refused at ALT's parameter when Codes is no array.
TEST(Arrays, KeywordsDimensionsAndTables) {
  // These rows hold the edges of the counts: DIM takes 32767 and refuses 0 and 40000, PERRCD and
  // OCCURS refuse 0. A count from a later constant is carried back to what depends on it: 300
  // occurrences of 65,000 bytes are 19,500,000 and exceed the storage limit of 16,773,104, and
  // DIM(Max) with 10 makes Arr 50 bytes, one more than Rec has. With DTAARA(*PDA) a structure
  // without length counts as 2,000 long, so positions 2001 and 2002 lie outside.
  const definition_case cases[] = {
      {"compile-time arrays with an alternating array",
       {d("Codes", "S", "", "3", "A", "", "DIM(5) CTDATA PERRCD(4)"), d("Names", "S", "", "20", "A", "", "DIM(5) ALT(Codes)")},
       {"RNF8043@1:1"}},
      {"CTDATA without DIM", {d("Codes", "S", "", "3", "A", "", "CTDATA")}, {"RNF3422@1:44"}},
      {"PERRCD on a run-time array", {d("Codes", "S", "", "3", "A", "", "DIM(5) PERRCD(5)")}, {"RNF3350@1:51"}},
      {"PERRCD of 0", {d("Codes", "S", "", "3", "A", "", "DIM(5) CTDATA PERRCD(0)")}, {"RNF3439@1:65", "RNF8043@1:1"}},
      {"DIM of 0 and of 40,000", {d("A", "S", "", "1", "A", "", "DIM(0)"), d("B", "S", "", "1", "A", "", "DIM(40000)")},
       {"RNF3452@1:48", "RNF3452@2:48"}},
      {"DIM of 32,767", {d("A", "S", "", "1", "A", "", "DIM(32767)")}, {}},
      {"ALT naming a run-time array",
       {d("Codes", "S", "", "3", "A", "", "DIM(5)"), d("Names", "S", "", "20", "A", "", "DIM(5) ALT(Codes)")},
       {"RNF3442@2:55"}},
      {"ALT with another dimension",
       {d("Codes", "S", "", "3", "A", "", "DIM(5) CTDATA"), d("Names", "S", "", "20", "A", "", "DIM(4) ALT(Codes)")},
       {"RNF3736@2:55", "RNF8043@1:1"}},
      {"ALT naming a compile-time array defined later",
       {d("Names", "S", "", "20", "A", "", "DIM(5) ALT(Codes)"), d("Codes", "S", "", "3", "A", "", "DIM(5) CTDATA")},
       {"RNF8043@2:1"}},
      {"ALT naming a field defined later that is no array",
       {d("Names", "S", "", "20", "A", "", "DIM(5) ALT(Codes)"), d("Codes", "S", "", "3", "A")}, {"RNF3442@1:55"}},
      {"a packed alternating array of a compile-time array",
       {d("Codes", "S", "", "3", "A", "", "DIM(5) CTDATA"), d("Amts", "S", "", "5", "P", "0", "DIM(5) ALT(Codes) EXTFMT(P)")},
       {"RNF3462@2:55", "RNF8043@1:1"}},
      {"a UCS-2 alternating array of a pre-run-time array without EXTFMT(C)",
       {rpgtest::program_file("CODEFILE", "IT", "80", "DISK"), d("Codes", "S", "", "3", "A", "", "DIM(5) FROMFILE(CODEFILE)"),
        d("Names", "S", "", "5", "C", "", "DIM(5) ALT(Codes)")},
       {"RNF3540@3:55"}},
      {"the program data area is 2,000 long without a length",
       {d("Pip", "DS", "", "", "", "", "DTAARA(*PDA)"), d("  Last", "", "1999", "2000"), d("  Over", "", "2001", "2002")},
       {"RNF3709@3:26", "RNF3713@3:33", "RNF7301@3:9"}},
      {"a based table", {d("Ptr", "S", "", "", "*"), d("TABX", "S", "", "3", "A", "", "DIM(5) BASED(Ptr)")},
       {"RNF3482@2:7"}},
      {"OCCURS of 0", {d("Rec", "DS", "", "", "", "", "OCCURS(0)"), d("  A", "", "", "5", "A")}, {"RNF3520@1:51"}},
      {"OCCURS from a named constant defined later",
       {d("Rec", "DS", "", "", "", "", "OCCURS(Count)"), d("  A", "", "", "5", "A"), d("Count", "C", "", "", "", "", "3")},
       {}},
      {"OCCURS from a named constant of 0 defined later",
       {d("Rec", "DS", "", "", "", "", "OCCURS(Count)"), d("  A", "", "", "5", "A"), d("Count", "C", "", "", "", "", "0")},
       {"RNF3520@1:51"}},
      {"a later OCCURS count reaches the storage limit",
       {d("Rec", "DS", "", "", "", "", "OCCURS(Count)"), d("  A", "", "1", "65000"), d("Count", "C", "", "", "", "", "300")},
       {"RNF0376@1:7"}},
      {"OCCURS naming a name never defined",
       {d("Rec", "DS", "", "", "", "", "OCCURS(Nowhere)"), d("  A", "", "", "5", "A")}, {"RNF3520@1:51"}},
      {"the same EXPORT name twice",
       {d("A", "S", "", "5", "A", "", "EXPORT('SHARED')"), d("B", "S", "", "5", "A", "", "EXPORT('SHARED')")},
       {"RNF3815@2:51"}},
      {"a dimension from a named constant defined later",
       {d("Rec", "DS", "", "49"), d("  Arr", "", "", "5", "A", "", "DIM(Max)"), d("Max", "C", "", "", "", "", "10")},
       {"RNF7301@2:9"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// What waits for a name defined later is checked when it is defined: PERRCD's
// count, IMPORT and EXPORT names, and ALTSEQ on a field whose type comes
// later; and the external formats each kind of array takes.
TEST(Arrays, LaterNamesAndExternalFormats) {
  const std::string later_perrcd = "DIM(4) PERRCD(N) CTDATA";
  // A refused name falls back to the field's own: Cn turns out to be numeric, so A is exported as
  // A and clashes with EXPORT('A'); the clash is reported at the name in column 7, as no literal
  // gave it. Names are compared by value, so LATE from a constant equals LATE from a literal, and
  // EXPORT and IMPORT share one set of names. RNF3439 is given both for a later 0 and for a
  // constant that does not come at all.
  const definition_case cases[] = {
      {"PERRCD from a named constant defined later",
       {d("Arr", "S", "", "3", "A", "", later_perrcd), d("N", "C", "", "", "", "", "2")}, {"RNF8043@1:1"}},
      {"PERRCD from a named constant of 0 defined later",
       {d("Arr", "S", "", "3", "A", "", later_perrcd), d("N", "C", "", "", "", "", "0")},
       {"RNF3439@1:58", "RNF8043@1:1"}},
      {"PERRCD from a later constant on a run-time array",
       {d("Arr", "S", "", "3", "A", "", "DIM(4) PERRCD(N)"), d("N", "C", "", "", "", "", "2")}, {"RNF3350@1:51"}},
      {"PERRCD naming a name never defined",
       {d("Arr", "S", "", "3", "A", "", later_perrcd)}, {"RNF3439@1:58", "RNF8043@1:1"}},
      {"one external name by a hexadecimal literal twice",
       {d("A", "S", "", "5", "A", "", "EXPORT(X'C1C2')"), d("B", "S", "", "5", "A", "", "IMPORT(X'C1C2')")},
       {"RNF3815@2:51"}},
      {"an EXPORT name from a named constant defined later",
       {d("A", "S", "", "5", "A", "", "EXPORT(Cn)"), d("B", "S", "", "5", "A", "", "EXPORT('LATE')"),
        d("Cn", "C", "", "", "", "", "'LATE'")},
       {"RNF3815@1:51"}},
      {"an EXPORT name from a numeric constant defined later: the field's own name",
       {d("A", "S", "", "5", "A", "", "EXPORT(Cn)"), d("B", "S", "", "5", "A", "", "EXPORT('A')"),
        d("Cn", "C", "", "", "", "", "5")},
       {"RNF3813@1:51", "RNF3815@1:7"}},
      {"ALTSEQ on a field whose type comes later",
       {d("Lg", "S", "", "", "", "", "LIKE(Later) ALTSEQ(*NONE)"), d("Later", "S", "", "5", "P", "0")},
       {"RNF3455@1:56"}},
      {"ALTSEQ on a character field whose type comes later",
       {d("Lg", "S", "", "", "", "", "LIKE(Later) ALTSEQ(*NONE)"), d("Later", "S", "", "5", "A")}, {}},
      {"a packed external format on a character compile-time array",
       {d("Names", "S", "", "10", "A", "", "DIM(5) CTDATA EXTFMT(P)")}, {"RNF3462@1:58", "RNF8043@1:1"}},
      {"a UCS-2 external format on a numeric compile-time array",
       {d("Amts", "S", "", "5", "S", "0", "DIM(5) CTDATA EXTFMT(C)")}, {"RNF3464@1:58", "RNF8043@1:1"}},
      {"an external format on a run-time array",
       {d("Run", "S", "", "5", "P", "0", "DIM(4) EXTFMT(F)")}, {"RNF3350@1:51"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// Structures that are arrays: a LIKEDS subfield with DIM inside a qualified
// structure, a data structure with DIM, and the uses free-form code makes of
// them, with a fault of each kind that still reports.
TEST(DataStructureArrays, LikedsSubfieldsAndDimensionedStructures) {
  // Free-form code is switched on and off by directives that start in column 7. The outermost
  // statements between them are indented by 8 blanks, so their first word is in column 9, and the
  // expected columns count from there.
  const std::string free = "      /FREE", end_free = "      /END-FREE";
  const lines line_t = {d("Line_t", "DS", "", "", "", "", "QUALIFIED TEMPLATE"), d("  Item", "", "", "7", "A"),
                        d("  Qty", "", "", "5", "P", "0")};
  auto with_template = [&line_t](std::initializer_list<std::string> rest) {
    lines all = line_t;
    all.insert(all.end(), rest);
    return all;
  };
  const definition_case cases[] = {
      {"LIKEDS DIM subfields of a structure and of an array of structures",
       with_template({d("Order", "DS", "", "", "", "", "QUALIFIED"), d("  Id", "", "", "7", "P", "0"),
                      d("  Lines", "", "", "", "", "", "LIKEDS(Line_t) DIM(10)"),
                      d("Orders", "DS", "", "", "", "", "QUALIFIED DIM(5)"),
                      d("  Lines", "", "", "", "", "", "LIKEDS(Line_t) DIM(10)"), d("I", "S", "", "10", "I", "0"),
                      d("J", "S", "", "10", "I", "0"), d("Total", "S", "", "9", "P", "0"), free,
                      "        FOR I = 1 TO %ELEM(Orders);", "          FOR J = 1 TO %ELEM(Order.Lines);",
                      "            Total += Orders(I).Lines(J).Qty + Order.Lines(J).Qty;",
                      "            Orders(I).Lines(J).Item = Order.Lines(J).Item;", "          ENDFOR;",
                      "        ENDFOR;", "        *INLR = *ON;", end_free}),
       {}},
      {"a LIKEDS subfield takes the source's length times its dimension",
       with_template({d("Order", "DS", "", "100", "", "", "QUALIFIED"),
                      d("  Lines", "", "", "", "", "", "LIKEDS(Line_t) DIM(10)"), d("  Id", "", "", "7", "P", "0")}),
       {"RNF7301@6:9"}},
      {"LIKEDS on a subfield naming a field",
       with_template({d("Fld", "S", "", "10", "A"), d("Order", "DS", "", "", "", "", "QUALIFIED"),
                      d("  Bad", "", "", "", "", "", "LIKEDS(Fld)")}),
       {"RNF3371@6:44"}},
      {"%ELEM and %SIZE of an array of structures",
       {d("Lines", "DS", "", "", "", "", "QUALIFIED DIM(20)"), d("  Item", "", "", "10", "A"),
        d("N", "S", "", "10", "I", "0"), free, "        N = %ELEM(Lines) + %SIZE(Lines:*ALL);",
        "        Lines(N).Item = 'A';", "        *INLR = *ON;", end_free},
       {}},
      {"%ELEM of a field that is no array",
       {d("N", "S", "", "10", "I", "0"), free, "        N = %ELEM(N);", "        *INLR = *ON;", end_free},
       {"RNF0331@3:19"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// A LIKEDS copy is the source over again: with INZ(*LIKEDS) its subfields
// start out with the source's initial values (so an exported copy refuses
// what an exported structure may not hold), and its arrays keep their
// sequence and ALTSEQ(*NONE) for LOOKUP.
TEST(DataStructureLikeds, CopiesTakeInitialValuesAndArrayFacts) {
  using rpgtest::calc;
  // The source's own INZ is valid here; only an exported structure may not hold an address or
  // *SYS. The rows can therefore tell whether the copy took the values over, since the message
  // arises on the copy alone.
  const lines pointer_source = {d("Target", "S", "", "10", "A"), d("Src", "DS", "", ""),
                                d("  Ptr", "", "", "", "*", "", "INZ(%ADDR(Target))")};
  const lines date_source = {d("Src", "DS", "", ""), d("  When", "", "", "", "D", "", "INZ(*SYS)")};
  auto with = [](const lines& head, std::initializer_list<std::string> rest) {
    lines all = head;
    all.insert(all.end(), rest);
    all.push_back(rpgtest::kCalcLine);
    return all;
  };
  const std::string altseq = cols({{6, "H"}, {7, "ALTSEQ(*SRC)"}});
  // The rows come in groups that differ in one fact. With INZ(*LIKEDS) the exported copy is
  // refused at the keyword's parameter in column 67, with a plain INZ or none it passes. In the
  // LOOKUP rows Copy.Arr has no keywords of its own, so a changed answer between the array with
  // ASCEND and the one without can only come from what the copy took from Src.
  const definition_case cases[] = {
      {"INZ(*LIKEDS) brings an address into an exported copy",
       with(pointer_source, {d("Copy", "DS", "", "", "", "", "EXPORT LIKEDS(Src) INZ(*LIKEDS)")}),
       {"RNF3737@4:67"}},
      {"a plain INZ leaves the copy's pointer at its default",
       with(pointer_source, {d("Copy", "DS", "", "", "", "", "EXPORT LIKEDS(Src) INZ")}), {}},
      {"INZ(*LIKEDS) brings *SYS into an exported copy",
       with(date_source, {d("Copy", "DS", "", "", "", "", "EXPORT LIKEDS(Src) INZ(*LIKEDS)")}), {"RNF3433@3:67"}},
      {"without INZ(*LIKEDS) the exported copy has no *SYS",
       with(date_source, {d("Copy", "DS", "", "", "", "", "EXPORT LIKEDS(Src)")}), {}},
      {"a copied array sequenced without the alternate sequence",
       {altseq, d("Src", "DS", "", "", "", "", "QUALIFIED"), d("  Arr", "", "", "10", "A", "", "DIM(5) ASCEND ALTSEQ(*NONE)"),
        d("Copy", "DS", "", "", "", "", "LIKEDS(Src)"), d("Key", "S", "", "10", "A"),
        calc("LOOKUP", "Key", "Copy.Arr", "", "", "", "  20"), rpgtest::kCalcLine},
       {"RNF5120@6:36", "RNF8047@7:1"}},  // the sequence itself has no records here
      {"high and low on a copy of an unsequenced array",
       {d("Src", "DS", "", "", "", "", "QUALIFIED"), d("  Arr", "", "", "10", "A", "", "DIM(5)"),
        d("Copy", "DS", "", "", "", "", "LIKEDS(Src)"), calc("LOOKUP", "'A'", "Copy.Arr", "", "", "", "20"),
        rpgtest::kCalcLine},
       {"RNF5058@4:71"}},
      {"high and low on a copy of a sequenced array",
       {d("Src", "DS", "", "", "", "", "QUALIFIED"), d("  Arr", "", "", "10", "A", "", "DIM(5) ASCEND"),
        d("Copy", "DS", "", "", "", "", "LIKEDS(Src)"), calc("LOOKUP", "'A'", "Copy.Arr", "", "", "", "20"),
        rpgtest::kCalcLine},
       {}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// The element of a structure array followed by a subfield ("Orders(I).Lines")
// names the subfield: %ELEM and %SIZE count it, whatever the index. A DIM
// whose named constant comes later takes its value once it is defined, for
// structures and LIKEDS subfields (also copied by a later LIKEDS). A
// qualified name naming no subfield of a known structure is not defined.
TEST(DataStructureArrays, IndexedSubfieldsLaterDimensionsAndUnknownSubfields) {
  const std::string free = "      /FREE", end_free = "      /END-FREE";
  const lines hdr_t = {d("Line_t", "DS", "", "", "", "", "QUALIFIED TEMPLATE"), d("  Qty", "", "", "5", "P", "0"),
                       d("Hdr_t", "DS", "", "", "", "", "QUALIFIED TEMPLATE"), d("  Id", "", "", "7", "P", "0"),
                       d("  Lines", "", "", "", "", "", "LIKEDS(Line_t) DIM(Max)")};
  auto with = [&hdr_t](std::initializer_list<std::string> rest) {
    lines all = hdr_t;
    all.insert(all.end(), rest);
    return all;
  };
  const std::string later_max = d("Max", "C", "", "", "", "", "40");
  const definition_case cases[] = {
      {"%ELEM and %SIZE of a subfield after an index; DIM(%ELEM(...)) of it",
       with({d("Orders", "DS", "", "", "", "", "LIKEDS(Hdr_t) DIM(10)"), d("Order", "DS", "", "", "", "", "LIKEDS(Hdr_t)"),
             d("I", "S", "", "5", "I", "0"), d("N", "S", "", "10", "I", "0"),
             d("Flags", "S", "", "1", "A", "", "DIM(%ELEM(Orders(1).Lines))"), later_max, free,
             "        I = 2;", "        N = %ELEM(Orders(I).Lines) + %SIZE(Orders(I + 1).Lines);",
             "        Orders(I).Lines(40).Qty = Order.Lines(40).Qty;", "        Flags(40) = 'Y';",
             "        Flags(41) = 'N';", "        *INLR = *ON;", end_free}),
       {"RNF0530@17:15"}},
      {"a structure array and a LIKEDS subfield dimensioned by a later constant",
       {d("Rows", "DS", "", "", "", "", "QUALIFIED DIM(Cnt)"), d("  Code", "", "", "3", "A"),
        d("Hdr", "DS", "", "", "", "", "QUALIFIED"), d("  Rows", "", "", "", "", "", "LIKEDS(Rows) DIM(Cnt)"),
        d("A1", "S", "", "1", "A", "", "DIM(%ELEM(Rows))"), d("A2", "S", "", "1", "A", "", "DIM(%ELEM(Hdr.Rows))"),
        d("Cnt", "C", "", "", "", "", "50"), free, "        A1(50) = A2(50);", "        *INLR = *ON;", end_free},
       {}},
      {"qualified names that name no subfield",
       with({d("Order", "DS", "", "", "", "", "LIKEDS(Hdr_t)"), d("Orders", "DS", "", "", "", "", "LIKEDS(Hdr_t) DIM(3)"),
             d("N", "S", "", "10", "I", "0"), later_max, free, "        Order.Lines(2).Nope = 1;",
             "        Order.Nope = 1;", "        Orders(1).Nope = Order.Nope;",
             "        N = %ELEM(Orders(1).Gone);", "        *INLR = *ON;", end_free}),
       {"RNF7030@11:24", "RNF7030@12:9", "RNF7503@12:9", "RNF7030@13:19", "RNF7030@14:19"}},
      {"qualified names under a subfield that is no structure",
       {d("Rec_t", "DS", "", "", "", "", "QUALIFIED TEMPLATE"), d("  Tags", "", "", "10", "A", "", "DIM(5)"),
        d("  Id", "", "", "7", "P", "0"), d("Recs", "DS", "", "", "", "", "LIKEDS(Rec_t) DIM(3)"),
        d("Rec", "DS", "", "", "", "", "LIKEDS(Rec_t)"), free, "        Recs(1).Tags(1).Nope = 'x';",
        "        Rec.Tags(2).Nope = 'y';", "        Rec.Id.Nope = 1;", "        Recs(2).Tags(1) = Rec.Tags(2);",
        "        *INLR = *ON;", end_free},
       {"RNF7030@7:25", "RNF7030@8:21", "RNF7030@9:9", "RNF7503@9:9"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// A keyword given twice, and a second word after a named constant's value
// (taken as its keyword again), are repeats.
TEST(DefinitionKeywords, RepeatedKeywordsAndStrayWordsAfterAConstant) {
  const definition_case cases[] = {
      {"constants with and without CONST", {d("Max", "C", "", "", "", "", "50"), d("Lim", "C", "", "", "", "", "CONST(5)"),
        d("Title", "C", "", "", "", "", "'Order total'")}, {}},
      {"a word after the value", {d("Max", "C", "", "", "", "", "50 junk")}, {"RNF3312@1:47"}},
      {"a word after CONST(...)", {d("Lim", "C", "", "", "", "", "CONST(5) extra")}, {"RNF3312@1:53"}},
      {"a keyword given twice", {d("N", "S", "", "5", "I", "0", "INZ(1) INZ(2)")}, {"RNF3312@1:51"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// A named constant may take the value of a built-in call with literal or name
// arguments; the whole call is its value.
TEST(DefinitionKeywords, ConstantsFromBuiltInCalls) {
  // A call may run on to a continuation line, as the one for Long does. An open call is reported
  // in column 54, right behind its last character, since %LEN('abc' fills 44 to 53. After a
  // complete call the keyword area goes on, and there DIM is refused as a keyword of a constant.
  // %SIZE(Name) passes where %TRIM(Name) fails because the size is fixed by the definition and the
  // content is not.
  const definition_case cases[] = {
      {"calls with literal and name arguments",
       {d("Arr", "S", "", "10", "A", "", "DIM(12)"), d("Cust", "DS", "", ""), d("  Name", "", "", "20", "A"),
        d("Len", "C", "", "", "", "", "%LEN('abcde')"), d("Size", "C", "", "", "", "", "%SIZE(Cust)"),
        d("Cnt", "C", "", "", "", "", "%ELEM(Arr)"), d("Part", "C", "", "", "", "", "%SUBST('abcdef':2:3)"),
        d("Pair", "C", "", "", "", "", "%LEN(%TRIM(' a '))"), d("Long", "C", "", "", "", "", "%LEN('abc':"),
        d("", "", "", "", "", "", "'x')")},
       {}},
      {"a call left open", {d("Len", "C", "", "", "", "", "%LEN('abc'")}, {"RNF0312@1:54"}},
      {"a keyword after the call", {d("Len", "C", "", "", "", "", "%LEN('abc') DIM(2)")}, {"RNF3901@1:56"}},
      // A call whose value is known only when the program runs is no
      // constant; its size is.
      {"calls whose value varies",
       {d("Name", "S", "", "10", "A"), d("Trimmed", "C", "", "", "", "", "%TRIM(Name)"),
        d("Where", "C", "", "", "", "", "CONST(%ADDR(Name))"), d("Wide", "C", "", "", "", "", "%SIZE(Name)")},
       {"RNF0314@2:44", "RNF0314@3:50"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(CcsidKeyword, SchemesSuitTheirTypes) {
  // RNF3818 is for a CCSID number that does not suit UCS-2, whether it belongs to single-byte data
  // or is 0, negative or of six digits; RNF3819 is for a field that turns out to be character by
  // LIKE. *DFT on a graphic field depends on the control line: with *GRAPH:300 it passes, with
  // *GRAPH:*IGNORE it does not. In the first of these two rows the type is known only after Name
  // is read.
  const definition_case cases[] = {
      {"a UCS-2 field of 13488", {d("Text", "S", "", "10", "C", "", "CCSID(13488)")}, {}},
      {"a UCS-2 field of a single-byte CCSID", {d("Text", "S", "", "10", "C", "", "CCSID(37)")}, {"RNF3818@1:50"}},
      {"six digits, zero and a negative number",
       {d("A", "S", "", "10", "C", "", "CCSID(123456)"), d("B", "S", "", "10", "C", "", "CCSID(0)"),
        d("C", "S", "", "10", "C", "", "CCSID(-5)")},
       {"RNF3818@1:50", "RNF3818@2:50", "RNF3818@3:50"}},
      {"a field LIKE a character field", {d("Name", "S", "", "10", "A"), d("Copy", "S", "", "", "", "", "LIKE(Name) CCSID(37)")},
       {"RNF3819@2:61"}},
      {"*DFT on a field LIKE a graphic field defined later",
       {cols({{6, "H"}, {7, "CCSID(*GRAPH:300)"}}), d("Copy", "S", "", "", "", "", "LIKE(Name) CCSID(*DFT)"),
        d("Name", "S", "", "10", "G")},
       {}},
      {"*DFT on a graphic field while graphic CCSIDs are ignored",
       {cols({{6, "H"}, {7, "CCSID(*GRAPH:*IGNORE)"}}), d("Name", "S", "", "10", "G", "", "CCSID(*DFT)")},
       {"RNF0566@2:50"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// Builds a procedure line: P in column 6, the name from 7 and, in column 24, B to begin or E to
// end the procedure. Definitions between such a pair are local to it.
std::string p_line(const std::string& name, const std::string& begin_end) {
  return cols({{6, "P"}, {7, name}, {24, begin_end}});
}

TEST(Prototypes, InterfacesAgreeWithTheirPrototypes) {
  const lines prototype = {d("Calc", "PR", "", "11", "P", "2"), d("  Qty", "", "", "5", "I", "0", "VALUE"),
                           d("  Price", "", "", "9", "P", "2", "CONST")};
  // The body goes between the begin and end lines, behind the prototype that its interface is
  // compared with. The surrounding lines and the RETURN are the same for all rows, so a message
  // can only come from the interface.
  auto with = [&prototype](const lines& body) {
    lines out = prototype;
    out.push_back(p_line("Calc", "B"));
    out.insert(out.end(), body.begin(), body.end());
    out.push_back(cols({{6, "C"}, {26, "RETURN"}, {36, "0"}}));  // a procedure with a return value returns one
    out.push_back(p_line("Calc", "E"));
    return out;
  };
  // The column tells which side has the surplus: VALUE missing on the interface is reported at the
  // parameter's column 7, a VALUE that the prototype lacks at the keyword in 44. Counting goes
  // both ways: a parameter too many is reported on its own line, one too few at the type of the
  // interface, since there is no line to point at. *VARSIZE on a numeric parameter gets two
  // messages, both at the OPTIONS keyword in column 50.
  const definition_case cases[] = {
      {"an interface that agrees",
       with({d("Calc", "PI", "", "11", "P", "2"), d("  Qty", "", "", "5", "I", "0", "VALUE"),
             d("  Price", "", "", "9", "P", "2", "CONST")}),
       {}},
      {"VALUE missing on the interface",
       with({d("Calc", "PI", "", "11", "P", "2"), d("  Qty", "", "", "5", "I", "0"),
             d("  Price", "", "", "9", "P", "2", "CONST")}),
       {"RNF3774@6:7"}},
      {"VALUE and CONST together: CONST may not stand with VALUE",
       with({d("Calc", "PI", "", "11", "P", "2"), d("  Qty", "", "", "5", "I", "0", "VALUE CONST"),
             d("  Price", "", "", "9", "P", "2", "CONST")}),
       {"RNF3740@6:50"}},
      {"CONST only on the interface",
       with({d("Calc", "PI", "", "11", "P", "2"), d("  Qty", "", "", "5", "I", "0", "VALUE"),
             d("  Price", "", "", "9", "P", "2", "VALUE")}),
       {"RNF3774@7:44", "RNF3907@7:7"}},
      {"a parameter of another type",
       with({d("Calc", "PI", "", "11", "P", "2"), d("  Qty", "", "", "10", "I", "0", "VALUE"),
             d("  Price", "", "", "9", "P", "2", "CONST")}),
       {"RNF3764@6:9"}},
      {"a return value of another length",
       with({d("Calc", "PI", "", "9", "P", "2"), d("  Qty", "", "", "5", "I", "0", "VALUE"),
             d("  Price", "", "", "9", "P", "2", "CONST")}),
       {"RNF3761@5:7"}},
      {"no return value on the interface",
       with({d("Calc", "PI", "", ""), d("  Qty", "", "", "5", "I", "0", "VALUE"),
             d("  Price", "", "", "9", "P", "2", "CONST")}),
       {"RNF3763@5:24"}},
      {"one parameter more",
       with({d("Calc", "PI", "", "11", "P", "2"), d("  Qty", "", "", "5", "I", "0", "VALUE"),
             d("  Price", "", "", "9", "P", "2", "CONST"), d("  Extra", "", "", "1", "A")}),
       {"RNF3766@8:7"}},
      {"one parameter fewer",
       with({d("Calc", "PI", "", "11", "P", "2"), d("  Qty", "", "", "5", "I", "0", "VALUE")}), {"RNF3765@5:24"}},
      {"an interface named after another procedure",
       with({d("Other", "PI", "", "11", "P", "2")}), {"RNF3767@5:7"}},
      {"*VARSIZE on a numeric interface parameter",
       with({d("Calc", "PI", "", "11", "P", "2"), d("  Qty", "", "", "5", "I", "0", "VALUE"),
             d("  Price", "", "", "9", "P", "2", "CONST OPTIONS(*VARSIZE)")}),
       {"RNF7543@7:50", "RNF3773@7:50"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// An interface without a return value takes no DIM or CCSID; a parameter
// whose prototype says NOOPT is NOOPT in the procedure too, so that it is
// not passed to a parameter without NOOPT.
TEST(Prototypes, InterfacesTakeWhatTheirPrototypesSay) {
  const lines source = {
      d("Log", "PR", "", ""), d("  Text", "", "", "10", "A", "", "NOOPT"),
      d("Show", "PR", "", ""), d("  Text", "", "", "10", "A"),
      p_line("Log", "B"),
      d("Log", "PI", "", "", "", "", "DIM(2)"), d("  Text", "", "", "10", "A"),
      cols({{6, "C"}, {26, "CALLP"}, {36, "Show(Text)"}}),
      p_line("Log", "E")};
  EXPECT_EQ(verify_lines(source).brief(), (briefs{"RNF3784@6:44", "RNF3908@7:7", "RNF5423@8:41"}));
}

TEST(Prototypes, ParametersAndNames) {
  const definition_case cases[] = {
      {"VALUE on a program prototype",
       {d("Pgm", "PR", "", "", "", "", "EXTPGM('PGM')"), d("  Code", "", "", "5", "A", "", "VALUE")},
       {"RNF3754@2:44"}},
      {"a return value on a program prototype", {d("Pgm", "PR", "", "5", "A", "", "EXTPGM('PGM')")}, {"RNF3755@1:44"}},
      // EXTPGM names the program by a character field or a literal holding
      // a valid object name; a numeric one, or a name defined later as a
      // number, is refused; the prototype then calls a procedure of its name.
      {"program names that EXTPGM takes",
       {d("Pgm1", "PR", "", "", "", "", "EXTPGM('MYLIB/PGM')"), d("Pgm2", "PR", "", "", "", "", "EXTPGM(Name)"),
        d("Name", "S", "", "10", "A")},
       {}},
      {"program names that EXTPGM refuses",
       {d("Pgm1", "PR", "", "", "", "", "EXTPGM(5)"), d("  Code", "", "", "5", "A", "", "VALUE"),
        d("Pgm2", "PR", "", "", "", "", "EXTPGM('A B')"), d("Pgm3", "PR", "", "", "", "", "EXTPGM(Num)"),
        d("Num", "S", "", "5", "P", "0")},
       {"RNF3747@1:51", "RNF3747@3:51", "RNF3747@4:51"}},
      {"options of parameters whose type is defined further down",
       {d("Proc", "PR", "", ""), d("  A", "", "", "", "", "", "LIKE(Num) OPTIONS(*VARSIZE)"),
        d("  B", "", "", "", "", "", "LIKE(Txt) CONST OPTIONS(*STRING)"),
        d("  C", "", "", "", "", "", "LIKE(Num) CONST OPTIONS(*RIGHTADJ)"),
        d("  D", "", "", "", "", "", "LIKE(Txt) CONST OPTIONS(*VARSIZE)"), d("Num", "S", "", "5", "P", "0"),
        d("Txt", "S", "", "10", "A")},
       // Each is judged when the definition it waits for is read.
       {"RNF7543@2:54", "RNF3796@4:60", "RNF3360@3:60"}},
      // EXTPROC names the procedure by a literal or a procedure pointer;
      // a number, or a field defined later as one, is refused by name.
      {"procedure names that EXTPROC refuses",
       {d("Proc1", "PR", "", "", "", "", "EXTPROC(5)"), d("Proc2", "PR", "", "", "", "", "EXTPROC(Num)"),
        d("Proc3", "PR", "", "", "", "", "EXTPROC(Ptr)"), d("Proc4", "PR", "", "", "", "", "EXTPROC(*CL:'PROC4')"),
        d("Num", "S", "", "5", "P", "0"), d("Ptr", "S", "", "", "*", "", "PROCPTR")},
       {"RNF3746@1:52", "RNF3746@2:52"}},
      {"an object return value or parameter without its class",
       {d("Make", "PR", "", "", "O"), d("  Obj", "", "", "", "O")}, {"RNF3951@1:40", "RNF3951@2:40"}},
      {"a parameter after *NOPASS without it",
       {d("Proc", "PR", "", ""), d("  A", "", "", "5", "A", "", "OPTIONS(*NOPASS)"), d("  B", "", "", "5", "A")},
       {"RNF3756@3:7"}},
      {"*STRING by reference", {d("Proc", "PR", "", ""), d("  A", "", "", "", "*", "", "OPTIONS(*STRING)")},
       {"RNF3359@2:44"}},
      {"options repeated, *VARSIZE by value, *STRING on character",
       {d("Proc", "PR", "", ""), d("  A", "", "", "5", "A", "", "OPTIONS(*NOPASS:*NOPASS)"),
        d("  B", "", "", "5", "A", "", "VALUE OPTIONS(*VARSIZE:*NOPASS)"),
        d("  C", "", "", "5", "A", "", "CONST OPTIONS(*NOPASS:*STRING)")},
       {"RNF3745@2:60", "RNF3753@3:50", "RNF3360@4:50"}},
      {"a prototype defined twice", {d("Proc", "PR", "", ""), d("Proc", "PR", "", "")}, {"RNF3316@2:7"}},
      {"a main interface without a prototype", {d("Main", "PI", "", ""), d("  A", "", "", "5", "A")}, {}},
      {"a main interface without a prototype returning a value", {d("Main", "PI", "", "5", "A")},
       {"RNF3752@1:33"}},
      // The main procedure's procedure prototype names the module (main.rpgle: MAIN).
      {"a main interface whose prototype names another procedure",
       {d("Other", "PR", "", "", "", "", "EXTPROC('XYZ')"), d("Other", "PI", "", "")}, {"RNF3751@2:7"}},
      {"a main interface whose prototype's own name is not the module's",
       {d("Other", "PR", "", ""), d("  A", "", "", "5", "A"), d("Other", "PI", "", ""), d("  A", "", "", "5", "A")},
       {"RNF3751@3:7"}},
      {"a main interface whose prototype names the module",
       {d("Entry", "PR", "", "", "", "", "EXTPROC('MAIN')"), d("Entry", "PI", "", "")}, {}},
      {"a main interface whose prototype names the module in lower case",
       {d("Entry", "PR", "", "", "", "", "EXTPROC('main')"), d("Entry", "PI", "", "")}, {"RNF3751@2:7"}},
      {"a main interface of a program prototype",
       {d("Entry", "PR", "", "", "", "", "EXTPGM('OTHERPGM')"), d("Entry", "PI", "", "")}, {}},
      {"a main interface with a VALUE parameter",
       {d("Main", "PR", "", ""), d("  A", "", "", "5", "A", "", "VALUE"), d("Main", "PI", "", ""),
        d("  A", "", "", "5", "A", "", "VALUE")},
       {"RNF3769@3:7"}},
      {"LIKE of a procedure takes its return value",
       {d("Calc", "PR", "", "11", "P", "2"), d("Rec", "DS", "", "5"), d("  Copy", "", "", "", "", "", "LIKE(Calc)")},
       {"RNF7301@3:9"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(DefinitionScopes, ProcedureLocalsAreTheirOwn) {
  const std::string p_begin = cols({{6, "P"}, {7, "Calc"}, {24, "B"}});
  const std::string p_end = cols({{6, "P"}, {7, "Calc"}, {24, "E"}});
  // Total has 5 digits globally and 7 digits with 2 decimals locally; the absence of RNF3316 shows
  // that the procedure's names are kept apart. A program status structure belongs to the main
  // source, so inside the procedure it is refused at SDS in column 23.
  const definition_case cases[] = {
      {"a local with a global's name",
       {d("Calc", "PR", "", "5", "P", "0"), d("  Value", "", "", "5", "P", "0", "CONST"),
        d("Total", "S", "", "5", "P", "0"), p_begin,
        d("Calc", "PI", "", "5", "P", "0"), d("  Value", "", "", "5", "P", "0", "CONST"),
        d("Total", "S", "", "7", "P", "2"), cols({{6, "C"}, {26, "RETURN"}, {36, "0"}}), p_end},
       {}},
      {"a program status structure inside a procedure",
       {d("Calc", "PR", "", ""), p_begin, d("Calc", "PI", "", ""), d("Pgm", "SDS", "", ""),
        d("  A", "", "", "5", "A"), p_end},
       {"RNF3759@4:23"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// What VARYING, STATIC and OVERLAY need of the definition's columns and scope.
TEST(DefinitionKeywords, VaryingStaticAndOverlayNeedTheirColumns) {
  const std::string p_begin = cols({{6, "P"}, {7, "Calc"}, {24, "B"}});
  const std::string p_end = cols({{6, "P"}, {7, "Calc"}, {24, "E"}});
  // VARYING needs a length, given as such or by positions, and a character or blank type. OVERLAY
  // and From/To positions both place a subfield, so they exclude each other. DIM together with
  // OVERLAY of an array is refused in either order, with a message of its own at the keyword met
  // second: DIM in column 59 after OVERLAY(Codes), or OVERLAY in 51 after DIM(5).
  const definition_case cases[] = {
      {"VARYING on a character field with a length", {d("Name", "S", "", "10", "A", "", "VARYING")}, {}},
      {"VARYING on a blank type with a length", {d("Name", "S", "", "10", "", "", "VARYING")}, {}},
      {"VARYING on a subfield with positions",
       {d("Rec", "DS", "", ""), d("  Name", "", "1", "12", "A", "", "VARYING")}, {}},
      {"VARYING without a length", {d("Name", "S", "", "", "A", "", "VARYING")}, {"RNF3365@1:44", "RNF3438@1:7"}},
      {"VARYING on a packed field", {d("Name", "S", "", "5", "P", "0", "VARYING")}, {"RNF3365@1:44"}},
      {"VARYING on an indicator", {d("Flag", "S", "", "1", "N", "", "VARYING")}, {"RNF3364@1:44"}},
      {"STATIC on a field of the main source", {d("Count", "S", "", "5", "P", "0", "STATIC")}, {"RNF3760@1:44"}},
      {"STATIC on a field of a subprocedure",
       {d("Calc", "PR", "", ""), p_begin, d("Calc", "PI", "", ""), d("Count", "S", "", "5", "P", "0", "STATIC"),
        p_end},
       {}},
      {"OVERLAY on a subfield with positions",
       {d("Rec", "DS", "", ""), d("  Whole", "", "", "10", "A"), d("  Part", "", "1", "5", "A", "", "OVERLAY(Whole)")},
       {"RNF3731@3:44"}},
      {"an array keyword after the OVERLAY of an array",
       {d("Rec", "DS", "", ""), d("  Codes", "", "", "3", "A", "", "DIM(5)"),
        d("  First", "", "", "1", "A", "", "OVERLAY(Codes) DIM(5)")},
       {"RNF3732@3:59"}},
      {"an array keyword before the OVERLAY of an array",
       {d("Rec", "DS", "", ""), d("  Codes", "", "", "3", "A", "", "DIM(5)"),
        d("  First", "", "", "1", "A", "", "DIM(5) OVERLAY(Codes)")},
       {"RNF3733@3:51"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// A keyword's scope and data class are checked the moment it is met, with
// its conflicts: a keyword they reject draws one message and takes no part in
// the conflicts of the keywords after it.
TEST(DefinitionKeywords, ARejectedKeywordTakesNoPartInLaterConflicts) {
  const std::string p_begin = cols({{6, "P"}, {7, "Calc"}, {24, "B"}});
  const std::string p_end = cols({{6, "P"}, {7, "Calc"}, {24, "E"}});
  // The first four rows carry a further keyword behind the rejected one, and the single message
  // shows that the rejected one was no longer a partner for it. With CTDATA rejected there is no
  // RNF8043 either. The last row is the counterpart: ASCEND passes, so DESCEND in column 58 still
  // meets it.
  const definition_case cases[] = {
      {"a data area inside a subprocedure, then OCCURS",
       {d("Calc", "PR", "", ""), p_begin, d("Calc", "PI", "", ""), d("Area", "DS", "", "", "", "", "DTAARA OCCURS(2)"),
        d("  A", "", "", "5", "A"), p_end},
       {"RNF3757@4:44"}},
      {"a pointer array loaded at compile time, then INZ",
       {d("Ptrs", "S", "", "", "*", "", "DIM(5) CTDATA INZ")}, {"RNF3470@1:51"}},
      {"STATIC in the main source, then a keyword it may not stand with",
       {d("Count", "S", "", "5", "P", "0", "STATIC DTAARA")}, {"RNF3760@1:44"}},
      {"a keyword the based structure refuses on its subfield, then ALTSEQ",
       {d("Ptr", "S", "", "", "*"), d("Rec", "DS", "", "", "", "", "BASED(Ptr)"),
        d("  Codes", "", "", "3", "A", "", "DIM(5) EXTFMT(A) ALTSEQ(*NONE)")},
       {"RNF3724@3:51"}},
      {"a conflict still stands between keywords that pass",
       {d("Codes", "S", "", "3", "A", "", "DIM(5) ASCEND DESCEND")}, {"RNF3322@1:58"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// The listing of a run: each definition's messages follow its own lines,
// also when its keyword area read the next statement ahead.
TEST(DefinitionListing, MessagesFollowTheirDefinition) {
  rpgtest::fixture_dir folder;
  // Count has 4 digits, which no integer has, and the value of Name has 11 characters for a field
  // of 10: two faults on neighbouring definitions, then Other without any. A message written too
  // late would slip below the next name.
  folder.write("main.rpgle", {d("Count", "S", "", "4", "I", "0"), d("Name", "S", "", "10", "A", "", "INZ('ABCDEFGHIJK')"),
                              d("Other", "S", "", "5", "A"), rpgtest::kCalcLine});
  rpgcheck::verify_options options;
  rpgcheck::set_default_options(options);
  options.output_listing = 1;
  options.listing_file[0] = '\0';
  std::strcpy(options.listing_dir, folder.path().string().c_str());
  folder.verify("main.rpgle", &options);
  std::istringstream in(testsupport::readFile(folder.path() / "main.LST"));
  std::vector<std::string> order;  // source lines and message ids, as listed
  for (std::string line; std::getline(in, line);) {
    if (line.find("SETON") != std::string::npos) break;  // the end of the definitions
    if (line.find("*RNF") != std::string::npos) order.push_back(line.substr(line.find("*RNF") + 1, 7));
    for (const char* name : {"DCount", "DName", "DOther"}) {
      if (line.find(name) != std::string::npos) order.push_back(name);
    }
  }
  // The keywords of Name go on until the next statement shows that they have ended, so DOther has
  // been read before RNF3431 is settled, yet must be listed after it.
  EXPECT_EQ(order, (std::vector<std::string>{"DCount", "RNF0533", "DName", "RNF3431", "DOther"}));
}

}  // namespace

namespace {

// A file statement: name, type and designation (columns 17-18), E or F in
// column 22, record length and device.
std::string file_line(const std::string& name, const std::string& type, const std::string& described = "F",
                      const std::string& device = "DISK") {
  std::string line = rpgtest::cols({{6, "F"}, {7, name}, {17, type}, {22, described}, {36, device}});
  // A program-described file needs its record length, here 80, in columns 25 to 27. An externally
  // described one takes its record from a description, so the columns stay blank.
  if (described == "F") line.replace(24, 3, " 80");
  return line;
}

TEST(DefinitionKeywords, FilesOfPreRunTimeArrays) {
  const std::string in = file_line("RATESIN", "IF");
  const std::string out = file_line("RATESOUT", "O");
  // DIM(10) PERRCD(10) and the blank behind it take 19 characters, so PERRCD starts in column 52,
  // FROMFILE in 63 and its file name in 72. These are the columns the rows expect.
  auto arr = [](const std::string& name, const std::string& keywords) {
    return d(name, "S", "", "5", "A", "", "DIM(10) PERRCD(10) " + keywords);
  };
  // A line without name and type continues the keywords of the array before it. The file name of
  // TOFILE starts in column 51 of this line, which has its own line number in the expected
  // messages.
  const std::string more = d("", "", "", "", "", "", "TOFILE(RATESOUT)");
  const definition_case cases[] = {
      {"an array read from one file and written to another", {in, out, arr("Rates", "FROMFILE(RATESIN)"), more}, {}},
      {"FROMFILE of a name that is no file", {in, arr("Rates", "FROMFILE(NOFILE)")},
       {"RNF3443@2:72", "RNF3350@2:52"}},
      {"FROMFILE of an output file", {out, arr("Rates", "FROMFILE(RATESOUT)")}, {"RNF3444@2:72", "RNF3350@2:52"}},
      {"two arrays from one file", {in, arr("Rates", "FROMFILE(RATESIN)"), arr("Codes", "FROMFILE(RATESIN)")},
       {"RNF3446@3:72", "RNF3350@3:52"}},
      {"TOFILE of an input file",
       {in, arr("Rates", "FROMFILE(RATESIN)"), d("", "", "", "", "", "", "TOFILE(RATESIN)")}, {"RNF3448@3:51"}},
      {"TOFILE of an externally described file",
       {in, file_line("RATESX", "O", "E"), arr("Rates", "FROMFILE(RATESIN)"),
        d("", "", "", "", "", "", "TOFILE(RATESX)")},
       {"RNF3487@4:51"}},
      {"two arrays to one file",
       {in, file_line("CODESIN", "IF"), out, arr("Rates", "FROMFILE(RATESIN)"), more, arr("Codes", "FROMFILE(CODESIN)"),
        more},
       {"RNF3446@7:51"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

}  // namespace

namespace {

// A record format of a physical file's description: a format line, then
// fields (name, length, type, decimals).
struct dds_field {
  // All parts are texts, as they are copied into columns; an empty length or empty decimals leave
  // their columns blank, as for the date field OPENED.
  std::string name, length, type, decimals;
};
// Builds the description of one record format: the format line with R in column 17, then one line
// for each field in the order given. The order matters, as it sets the positions of the generated
// subfields.
lines dds(const std::string& format, std::initializer_list<dds_field> fields) {
  lines out{rpgtest::cols({{6, "A"}, {17, "R"}, {19, format}})};
  for (const dds_field& f : fields) {
    std::string line = rpgtest::cols({{6, "A"}, {19, f.name}, {35, f.type}});
    // A line that ends at the type in column 35 is too short for decimals in 36 and 37, and
    // replace must not start beyond the end.
    if (line.size() < 37) line.resize(37, ' ');
    line.replace(34 - f.length.size(), f.length.size(), f.length);
    if (!f.decimals.empty()) line.replace(37 - f.decimals.size(), f.decimals.size(), f.decimals);
    out.push_back(line);
  }
  return out;
}

TEST(ExternalDataStructures, SubfieldsComeFromTheRecordFormat) {
  // The record lays out as CUSTNO 1 to 4 (7 packed digits), CUSTNAME 5 to 24, BALANCE 25 to 30 and
  // OPENED 31 to 40. With a stated length of 10 three of the four end beyond it, which is why that
  // row expects RNF7301 three times.
  const std::map<std::string, lines> members{
      {"CUSTMAST.pf", dds("CUSTREC", {{"CUSTNO", "7", "P", "0"}, {"CUSTNAME", "20", "A", ""},
                                      {"BALANCE", "11", "P", "2"}, {"OPENED", "", "L", ""}})}};
  const std::string file = file_line("CUSTMAST", "IF", "E");
  // The helper d has no argument for column 22, so the E that marks the structure as externally
  // described is set afterwards at index 21; the line is long enough because the type stands in
  // column 24.
  auto ext_ds = [](const std::string& name, const std::string& length, const std::string& keywords) {
    std::string line = d(name, "DS", "", length, "", "", keywords);
    line[21] = 'E';
    return line;
  };
  auto ext_sub = [](const std::string& name, const std::string& keywords) {
    std::string line = d(name, "", "", "", "", "", keywords);
    line[21] = 'E';
    return line;
  };
  const std::string calc = rpgtest::cols({{6, "C"}, {26, "EVAL"}, {36, "CUSTNAME = 'X'"}});
  struct ext_case {
    const char* name;
    lines source;
    briefs expected;
  };
  // PREFIX(X_:4) cuts four characters, so CUSTNAME becomes X_NAME: a standalone X_NAME then
  // clashes, while CUSTNAME is free again. With a count of 6 nothing is left of CUSTNO and OPENED,
  // hence RNF3810 twice at the structure. The prefix text starts in column 69 and, after 'XY' and
  // the colon, the count in 74. Counts of one digit without decimals pass, 10 and 1.5 are refused.
  const ext_case cases[] = {
      {"the fields become subfields", {file, ext_ds("Cust", "", "EXTNAME(CUSTMAST)"), calc}, {}},
      {"an external subfield whose name another structure took: no field looked up for it",
       {file, ext_ds("Cust", "", "EXTNAME(CUSTMAST)"), ext_ds("Copy", "", "EXTNAME(CUSTMAST) PREFIX(C_)"),
        [] {
          std::string line = d("CUSTNAME", "", "", "5");
          line[21] = 'E';
          return line;
        }(),
        calc},
       {"RNF3802@4:26", "RNF3315@4:7"}},
      {"a generated subfield is a defined name",
       {file, ext_ds("Cust", "", "EXTNAME(CUSTMAST)"), d("CUSTNAME", "S", "", "20", "A")}, {"RNF3316@3:7"}},
      {"a prefix that replaces leading characters",
       {file, ext_ds("Cust", "", "EXTNAME(CUSTMAST) PREFIX(X_:4)"), d("X_NAME", "S", "", "20", "A"),
        d("CUSTNAME", "S", "", "20", "A")},
       {"RNF3316@3:7"}},
      {"a prefix that replaces whole names (CUSTNO, OPENED)",
       {file, ext_ds("Cust", "", "EXTNAME(CUSTMAST) PREFIX(X_:6)")}, {"RNF3810@2:8", "RNF3810@2:8"}},
      {"a field renamed by an external subfield line",
       {file, ext_ds("Cust", "", "EXTNAME(CUSTMAST)"), ext_sub("Name", "EXTFLD(CUSTNAME)"),
        rpgtest::cols({{6, "C"}, {26, "EVAL"}, {36, "Name = 'X'"}})},
       {}},
      {"EXTFLD of a field the format does not have",
       {file, ext_ds("Cust", "", "EXTNAME(CUSTMAST)"), ext_sub("Name", "EXTFLD(NONAME)")}, {"RNF3803@3:51"}},
      {"a description that is not delivered", {file, ext_ds("Cust", "", "EXTNAME(NOFILE)")}, {"RNF3523@2:44"}},
      {"a structure shorter than the record",
       {file, ext_ds("Cust", "10", "EXTNAME(CUSTMAST)")},
       {"RNF7301@2:8", "RNF7301@2:8", "RNF7301@2:8"}},
      {"DIM on an external date field",
       {file, ext_ds("Cust", "", "EXTNAME(CUSTMAST)"), ext_sub("Opened", "EXTFLD(OPENED) DIM(2)")}, {"RNF3497@3:59"}},
      {"a length on an external subfield",
       {file, ext_ds("Cust", "", "EXTNAME(CUSTMAST)"),
        [&] {
          std::string line = ext_sub("Name", "EXTFLD(CUSTNAME)");
          line.replace(37, 2, "20");
          return line;
        }()},
       {"RNF3802@3:26"}},
      // The prefix text and its count (PREFIX at column 62).
      {"a prefix replacing leading characters", {file, ext_ds("Rec", "", "EXTNAME(CUSTMAST) PREFIX('XY':3)")}, {}},
      {"a prefix with one period", {file, ext_ds("Rec", "", "EXTNAME(CUSTMAST) PREFIX('REC.')")}, {"RNF3534@2:69"}},
      {"a qualified prefix", {file, ext_ds("Rec", "", "EXTNAME(CUSTMAST) PREFIX('R.X_')")}, {}},
      {"a prefix given as a name", {file, ext_ds("Rec", "", "EXTNAME(CUSTMAST) PREFIX(IN_)")}, {}},
      {"a prefix in lower case", {file, ext_ds("Rec", "", "EXTNAME(CUSTMAST) PREFIX('xy')")}, {"RNF3534@2:69"}},
      {"a prefix with two periods", {file, ext_ds("Rec", "", "EXTNAME(CUSTMAST) PREFIX('A.B.C')")}, {"RNF3534@2:69"}},
      {"ten characters to replace", {file, ext_ds("Rec", "", "EXTNAME(CUSTMAST) PREFIX('XY':10)")}, {"RNF3809@2:74"}},
      {"a count with decimals", {file, ext_ds("Rec", "", "EXTNAME(CUSTMAST) PREFIX('XY':1.5)")}, {"RNF3809@2:74"}},
  };
  for (const ext_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(verify_lines(c.source, members).brief(), c.expected);
  }
  // The text names the subfield, its positions and the structure's length.
  const auto shorter = verify_lines({file, ext_ds("Cust", "10", "EXTNAME(CUSTMAST)")}, members);
  // Without a message there would be nothing to index, so the test stops here in that case.
  // Positions 5 to 24 in the text follow from the 4 bytes of CUSTNO and the 20 characters of
  // CUSTNAME.
  ASSERT_FALSE(shorter.messages.empty());
  EXPECT_EQ(shorter.messages[0].text, "Subfield CUSTNAME from 5 to 24 ends beyond length 10 of CUST.");
}

}  // namespace

namespace {

// A field line of a description with a DFT keyword in the keyword columns.
std::string dds_default(const std::string& name, const std::string& length, const std::string& type,
                        const std::string& decimals, const std::string& value) {
  // DFT starts in column 45, so the line already reaches past column 37 and the two replacements
  // below need no widening, unlike in dds.
  std::string line = rpgtest::cols({{6, "A"}, {19, name}, {35, type}, {45, "DFT(" + value + ")"}});
  line.replace(34 - length.size(), length.size(), length);
  if (!decimals.empty()) line.replace(37 - decimals.size(), decimals.size(), decimals);
  return line;
}

// INZ(*EXTDFT): the subfields start with the description's defaults, which
// must suit and fit them; a description without defaults refuses it. A
// structure may take its subfields from a file the program does not open.
TEST(ExternalDataStructures, DefaultsOfTheDescription) {
  lines prices = {rpgtest::cols({{6, "A"}, {17, "R"}, {19, "PRICEREC"}}),
                  dds_default("PITEM", "15", "A", "", "'NONE'"), dds_default("PQTY", "5", "P", "0", "1"),
                  dds_default("PPRICE", "9", "P", "2", "0.50")};
  const lines no_defaults = dds("CUSTREC", {{"CUSTNO", "7", "P", "0"}, {"CUSTNAME", "20", "A", ""}});
  auto ext_ds = [](const std::string& keywords) {
    std::string line = d("Price", "DS", "", "", "", "", keywords);
    line[21] = 'E';
    return line;
  };
  struct ext_case {
    const char* name;
    std::vector<std::string> extra_fields;
    std::string keywords;
    briefs expected;
  };
  // Size and kind are told apart: 'TOO LONG' has 8 characters for 3 and 123 has three digits for
  // 2, both RNF3496, while '5' would fit but is quoted for a numeric field and gets RNF3498. The
  // last row has the same faulty default as the second but no INZ(*EXTDFT), which shows that
  // defaults are judged only when they are used.
  const ext_case cases[] = {
      {"defaults that suit their subfields, no file statement", {}, "EXTNAME(PRICES) INZ(*EXTDFT)", {}},
      {"a default longer than its field", {dds_default("PNOTE", "3", "A", "", "'TOO LONG'")},
       "EXTNAME(PRICES) INZ(*EXTDFT)", {"RNF3496@1:49"}},
      {"a number with more digits than its field", {dds_default("PCODE", "2", "P", "0", "123")},
       "EXTNAME(PRICES) INZ(*EXTDFT)", {"RNF3496@1:49"}},
      {"a quoted default of a numeric field", {dds_default("PRATE", "3", "P", "0", "'5'")},
       "EXTNAME(PRICES) INZ(*EXTDFT)", {"RNF3498@1:49"}},
      {"a description without defaults", {}, "EXTNAME(CUSTMAST) INZ(*EXTDFT)", {"RNF3499@1:66"}},
      {"the defaults left alone without INZ(*EXTDFT)", {dds_default("PNOTE", "3", "A", "", "'TOO LONG'")},
       "EXTNAME(PRICES)", {}},
  };
  for (const ext_case& c : cases) {
    SCOPED_TRACE(c.name);
    lines description = prices;
    description.insert(description.end(), c.extra_fields.begin(), c.extra_fields.end());
    const std::map<std::string, lines> members{{"PRICES.pf", description}, {"CUSTMAST.pf", no_defaults}};
    EXPECT_EQ(verify_lines({ext_ds(c.keywords), rpgtest::kCalcLine}, members).brief(), c.expected);
  }
}

}  // namespace

namespace {

// Prototypes of Java methods: the types Java has, primitives passed by
// VALUE, constructors returning an object of their class, and the hidden
// instance parameter of a method that is not STATIC.
TEST(Prototypes, JavaMethods) {
  const std::string method = d("Meth", "PR", "", "10", "I", "0", "EXTPROC(*JAVA:'j.S':'m')");
  auto parm = [](const std::string& length, const std::string& type, const std::string& decimals,
                 const std::string& keywords) { return d("", "", "", length, type, decimals, keywords); };
  // The rule for a parameter depends on its type: an integer has to come by VALUE, a string must
  // not, and a packed number is refused both as a parameter and as a return value. A constructor
  // returns an object of the class named in EXTPROC, so a missing return value and a CLASS of j.T
  // against j.S are two different faults. In the last row Count is the first parameter written in
  // the interface and agrees with the first one written in the prototype, as the instance is
  // written in neither.
  const definition_case cases[] = {
      {"primitives by VALUE, an object and a string by reference",
       {method, parm("10", "I", "0", "VALUE"), parm("1", "N", "", "VALUE"), parm("20", "A", "", "CONST"),
        parm("", "O", "", "CLASS(*JAVA:'java.lang.String')")},
       {}},
      {"a primitive without VALUE", {method, parm("5", "I", "0", "")}, {"RNF3964@2:7"}},
      {"a string by VALUE", {method, parm("20", "A", "", "VALUE")}, {"RNF3963@2:44"}},
      {"a packed parameter and a packed return value",
       {d("Meth", "PR", "", "9", "P", "2", "EXTPROC(*JAVA:'j.S':'m')"), parm("9", "P", "2", "VALUE")},
       {"RNF3967@1:7", "RNF3965@2:7"}},
      {"OPDESC on a Java method", {d("Meth", "PR", "", "", "", "", "EXTPROC(*JAVA:'j.S':'m') OPDESC")},
       {"RNF3829@1:69"}},
      {"a constructor without a return value", {d("New", "PR", "", "", "", "", "EXTPROC(*JAVA:'j.S':*CONSTRUCTOR)")},
       {"RNF3832@1:44"}},
      {"a constructor of another class",
       {d("New", "PR", "", "", "O", "", "EXTPROC(*JAVA:'j.S':*CONSTRUCTOR)"),
        d("", "", "", "", "", "", "CLASS(*JAVA:'j.T')")},
       {"RNF3833@1:7"}},
      {"the interface of an instance method starts at its second parameter",
       {d("Meth", "PR", "", "", "", "", "EXTPROC(*JAVA:'j.S':'m')"), parm("10", "I", "0", "VALUE"),
        rpgtest::cols({{6, "P"}, {7, "Meth"}, {24, "B"}, {44, "EXPORT"}}), d("", "PI", "", "", "", "", ""),
        d("Count", "", "", "10", "I", "0", "VALUE"), rpgtest::cols({{6, "P"}, {24, "E"}})},
       {}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

}  // namespace

namespace {

TEST(DefinitionKeywords, ClassExtfmtOverlayAndJavaOptions) {
  // An OVERLAY position must be known when it is read and be a whole number from 1: Pos comes
  // later and gets RNF3320, 2.0 and 0 get RNF3468. CLASS is checked part by part, the language
  // word in column 50 and the class name in 56. External names take a literal, a character
  // constant or a call with a fixed value: %TRIM('TOTAL ') gives TOTAL, while %TRIM(Name) depends
  // on what Name holds at run time and is refused.
  const definition_case cases[] = {
      {"an object of a Java class", {d("Str", "S", "", "", "O", "", "CLASS(*JAVA:'java.lang.String')")}, {}},
      {"CLASS without *JAVA", {d("Str", "S", "", "", "O", "", "CLASS(*LDA:'java.lang.String')")}, {"RNF3952@1:50"}},
      {"a class name that is no literal", {d("Str", "S", "", "", "O", "", "CLASS(*JAVA:Name)")}, {"RNF3953@1:56"}},
      {"EXTFMT letters",
       {file_line("RATESIN", "IF"), file_line("CODESIN", "IF"), d("Rates", "S", "", "5", "P", "2", "DIM(3) EXTFMT(S)"),
        d("", "", "", "", "", "", "FROMFILE(RATESIN)"), d("Codes", "S", "", "5", "P", "2", "DIM(3) EXTFMT(X)"),
        d("", "", "", "", "", "", "FROMFILE(CODESIN)")},
       {"RNF3450@5:58"}},
      {"OVERLAY at a position not yet defined",
       {d("Rec", "DS", "", ""), d("  Whole", "", "", "10", "A"),
        d("  Part", "", "", "3", "A", "", "OVERLAY(Whole:Pos)"),
        d("Pos", "C", "", "", "", "", "2")},
       {"RNF3320@3:58"}},
      {"EXPORT names: a literal, a constant, and a numeric literal",
       {d("ExtName", "C", "", "", "", "", "'TOTAL_AMT'"), d("Total", "S", "", "9", "P", "2", "EXPORT('TOTAL')"),
        d("Grand", "S", "", "9", "P", "2", "EXPORT(ExtName)"), d("Other", "S", "", "9", "P", "2", "IMPORT(5)")},
       {"RNF3814@4:51"}},
      // A built-in call stands for the name it gives when its value is
      // known; one whose value varies is no name.
      {"built-in calls as external and class names",
       {d("Name", "S", "", "10", "A"), d("Total", "S", "", "9", "P", "2", "EXPORT(%TRIM('TOTAL '))"),
        d("Taken", "S", "", "9", "P", "2", "IMPORT(%TRIM('TAKEN '))"), d("Str", "S", "", "", "O", "", "CLASS(*JAVA:%TRIM(' j.S'))"),
        d("Meth", "PR", "", "", "", "", "EXTPROC(*JAVA:%TRIM('j.S '):'m')")},
       {}},
      {"built-in calls whose value varies as external and class names",
       {d("Name", "S", "", "10", "A"), d("Total", "S", "", "9", "P", "2", "EXPORT(%TRIM(Name))"),
        d("Taken", "S", "", "9", "P", "2", "IMPORT(%TRIM(Name))"), d("Str", "S", "", "", "O", "", "CLASS(*JAVA:%TRIM(Name))"),
        d("Meth", "PR", "", "", "", "", "EXTPROC(*JAVA:%TRIM(Name):'m')")},
       {"RNF3813@2:51", "RNF3814@3:51", "RNF0314@4:56", "RNF0314@5:58"}},
      {"OVERLAY positions",
       {d("Rec", "DS", "", ""), d("  Whole", "", "", "10", "A"), d("  Two", "", "", "3", "A", "", "OVERLAY(Whole:2)"),
        d("  Dec", "", "", "3", "A", "", "OVERLAY(Whole:2.0)"), d("  Zero", "", "", "3", "A", "", "OVERLAY(Whole:0)")},
       {"RNF3468@4:58", "RNF3468@5:58"}},
      {"*OMIT and *NOPASS on a Java method's parameter",
       {d("Meth", "PR", "", "", "", "", "EXTPROC(*JAVA:'j.S':'m')"),
        d("", "", "", "10", "I", "0", "VALUE OPTIONS(*NOPASS)")},
       {"RNF3823@2:50"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

}  // namespace

namespace {

// A definition over three lines: each line is listed with its own messages
// (the data type of the first, the conflict found on the third).
TEST(DefinitionListing, HeldBackLinesCarryTheirOwnMessages) {
  rpgtest::fixture_dir folder;
  // Faults are placed on the first and the last of the three lines: data type X, and CTDATA, which
  // may not follow INZ. DIM(5) between them must be listed without a message, so a message filed
  // under the wrong held line shows at once.
  folder.write("main.rpgle", {d("Name", "S", "", "10", "X", "", "INZ('ABC')"), d("", "", "", "", "", "", "DIM(5)"),
                              d("", "", "", "", "", "", "CTDATA"), d("Other", "S", "", "5", "A"), rpgtest::kCalcLine});
  rpgcheck::verify_options options;
  rpgcheck::set_default_options(options);
  options.output_listing = 1;
  options.listing_file[0] = '\0';
  std::strcpy(options.listing_dir, folder.path().string().c_str());
  folder.verify("main.rpgle", &options);
  std::istringstream in(testsupport::readFile(folder.path() / "main.LST"));
  std::vector<std::string> order;  // source lines, marker lines and message ids, as listed
  for (std::string line; std::getline(in, line);) {
    if (line.find("SETON") != std::string::npos) break;
    if (line.find("*RNF") != std::string::npos) order.push_back(line.substr(line.find("*RNF") + 1, 7));
    // A marker line goes with a fault in the listing; it is recorded so that its place between
    // source line and message is tested too.
    if (line.find("======>") != std::string::npos) order.push_back("marker");
    for (const char* text : {"DName", "DIM(5)", "CTDATA", "DOther"}) {
      // A message may quote the keyword it is about, so lines with an id are left out of the
      // search for source texts.
      if (line.find(text) != std::string::npos && line.find("*RNF") == std::string::npos) order.push_back(text);
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"DName", "marker", "RNF3302", "DIM(5)", "CTDATA", "marker", "RNF3332",
                                             "DOther"}));
}

// A held line keeps five messages under it; a sixth and seventh are listed
// ahead of the held lines, and the events file still has all seven.
TEST(DefinitionListing, AHeldLineKeepsFiveMessages) {
  rpgtest::fixture_dir folder;
  // Seven words that are no keywords give seven times RNF3308 on one line, two more than a held
  // line keeps. The continuation line makes this a definition of two lines, the first of which is
  // held back.
  folder.write("main.rpgle", {d("N", "S", "", "5", "I", "0", "AA BB CC DD EE FF GG"), d("", "", "", "", "", "", "DIM(2)"),
                              rpgtest::kCalcLine});
  rpgcheck::verify_options options;
  rpgcheck::set_default_options(options);
  options.output_listing = 1;
  options.listing_file[0] = '\0';
  std::strcpy(options.listing_dir, folder.path().string().c_str());
  const auto outcome = folder.verify("main.rpgle", &options);
  EXPECT_EQ(outcome.brief().size(), 7u);
  std::istringstream in(testsupport::readFile(folder.path() / "main.LST"));
  std::vector<std::string> order;
  for (std::string line; std::getline(in, line);) {
    if (line.find("SETON") != std::string::npos) break;
    // Index 13 tells the two layouts apart: a message listed ahead of the held lines is blank
    // there, one placed under its line is not.
    if (line.find("*RNF3308") != std::string::npos) order.push_back(line.substr(13, 1) == " " ? "ahead" : "under");
    if (line.find("DIM(2)") != std::string::npos) order.push_back("DIM(2)");
    if (line.find(" AA BB") != std::string::npos) order.push_back("DN");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"ahead", "ahead", "DN", "under", "under", "under", "under", "under",
                                             "DIM(2)"}));
}

}  // namespace

namespace {

// The subfields of an externally described structure are listed under it
// as the definitions they stand for, long names over continuation lines; a
// name the prefix wholly replaces shows the prefix, a renamed field its own
// name, and a field CVTOPT made character its note under the keyword area.
TEST(ExternalDataStructures, GeneratedSubfieldsAreListed) {
  struct listing_case {
    const char* name;
    lines source;  // after the file statement
    std::vector<std::string> expected;
  };
  auto ext_ds = [](const std::string& keywords) {
    std::string line = d("Cust", "DS", "", "", "", "", keywords);
    line[21] = 'E';
    return line;
  };
  // The name field has 15 characters, columns 7 to 21, and a longer name keeps its last 15 on the
  // definition line while the rest goes ahead with three periods. CUSTOMER_REC_CUSTNO has 19, so
  // CUST goes ahead and OMER_REC_CUSTNO remains; CUSTOMER_REC_CUSTNAME has 21 and splits after
  // CUSTOM. In the second case the count of 6 leaves only X_ for CUSTNO and OPENED. DATFMT is
  // listed only where OPENED stays a date; made character, it shows as 10A with the note below it.
  const listing_case cases[] = {
      {"a long prefix",
       {ext_ds("EXTNAME(CUSTMAST)"), d("", "", "", "", "", "", "PREFIX(CUSTOMER_REC_)")},
       {
           "D CUST...",
           "D OMER_REC_CUSTNO                7P 0 EXTFLD (CUSTNO)",
           "D CUSTOM...",
           "D ER_REC_CUSTNAME               20A   EXTFLD (CUSTNAME)",
           "D CUST...",
           "D OMER_REC_OPENED               10D   EXTFLD (OPENED)",
           "D                                     DATFMT (*ISO-)",
       }},
      {"names the prefix wholly replaces, a renamed field, a date made character",
       {rpgtest::cols({{6, "H"}, {7, "CVTOPT(*DATETIME)"}}), ext_ds("EXTNAME(CUSTMAST) PREFIX(X_:6)"),
        [] {
          std::string line = d("Name", "", "", "", "", "", "EXTFLD(CUSTNAME)");
          line[21] = 'E';
          return line;
        }()},
       {
           "D X_                             7P 0 EXTFLD (CUSTNO)",
           "D NAME                          20A   EXTFLD (CUSTNAME)",
           "D X_                            10A   EXTFLD (OPENED)",
           "                                      The field is a date; its format follows DATFMT.",
       }},
  };
  for (const listing_case& c : cases) {
    SCOPED_TRACE(c.name);
    rpgtest::fixture_dir folder;
    folder.write("CUSTMAST.pf", dds("CUSTREC", {{"CUSTNO", "7", "P", "0"}, {"CUSTNAME", "20", "A", ""},
                                               {"OPENED", "", "L", ""}}));
    lines source = c.source;
    // A control statement must stay ahead of the file statement, so where column 6 holds H the
    // file goes in behind it, otherwise in front.
    const bool control = source.front()[5] == 'H';
    source.insert(source.begin() + (control ? 1 : 0), file_line("CUSTMAST", "IF", "E"));
    source.push_back(d("Other", "S", "", "5", "A"));
    source.push_back(rpgtest::kCalcLine);
    folder.write("main.rpgle", source);
    rpgcheck::verify_options options;
    rpgcheck::set_default_options(options);
    options.output_listing = 1;
    options.listing_file[0] = '\0';
    std::strcpy(options.listing_dir, folder.path().string().c_str());
    folder.verify("main.rpgle", &options);
    std::istringstream in(testsupport::readFile(folder.path() / "main.LST"));
    std::vector<std::string> generated;
    // The first 12 characters of the last source line's keywords mark where the generated lines
    // begin. They do not match those lines themselves, which have a blank after the keyword:
    // EXTFLD (CUSTNAME) against EXTFLD(CUSTN.
    const std::string last = c.source.back().substr(43, 12);
    bool inside = false, message = false;
    for (std::string line; std::getline(in, line);) {
      if (line.find("DOther") != std::string::npos || line.find("D Other") != std::string::npos) break;
      // Messages under a line, their continuation lines included.
      if (line.find("*RNF") != std::string::npos) message = true;
      // A message and its continuation lines, recognised by a text that starts at index 28, are
      // skipped; the first line that is neither ends the state and is looked at as a possible
      // generated line.
      if (message && (line.find("*RNF") != std::string::npos || line.find_first_not_of(' ') == 28)) continue;
      message = false;
      if (inside && line.size() > 8 && line.find("======>") == std::string::npos) {
        std::string shown = line.substr(8, line.find_last_not_of(' ') - 7);
        // A generated line is a numbered record: its statement number and
        // the generated mark before it, its source's sequence number after.
        if (line[7] == '=') {
          EXPECT_NE(line.find_first_of("0123456789"), 7u) << line;
          // Cuts the sequence number off the end: the last blank before it is found, then the last
          // character before that run of blanks, and the text is kept up to there.
          shown = shown.substr(0, shown.find_last_not_of(' ', shown.find_last_of(' ')) + 1);
        }
        generated.push_back(shown);
      }
      // Set at the end of the pass, so the marking source line itself is not collected.
      if (line.find(last) != std::string::npos) inside = true;
    }
    EXPECT_EQ(generated, c.expected);
  }
}

// A run that ends inside a definition (a long name waiting for its line, an
// open prototype, an open data structure) leaves nothing to the next run:
// its messages and notes, texts included, are those of the file alone.
TEST(DefinitionRuns, WhatARunLeavesOpenDoesNotReachTheNext) {
  const std::vector<std::string> next = {d("Name", "S", "", "5", "A"), d("Total", "S", "", "7", "P", "2")};
  // The list holds the text as well as id and place, because a left-over name could show in a text
  // alone. It takes all_messages, so the notes of the run are compared too.
  auto shown = [](const rpgtest::run_outcome& run) {
    std::vector<std::string> out;
    for (const rpgtest::event_message& m : run.all_messages)
      out.push_back(m.id + "@" + std::to_string(m.line) + ":" + std::to_string(m.start_column) + " " + m.text);
    return out;
  };
  const std::vector<std::string> alone = shown(verify_lines(next));
  // Two empty lists would agree whatever happened, so the baseline has to hold something.
  ASSERT_FALSE(alone.empty());
  struct Case {
    const char* name;
    std::vector<std::string> earlier;
  };
  // Each source stops with something pending: a name whose rest is to follow, or a prototype or
  // structure that could still take lines. The next source starts with a standalone field, whose
  // name or group would be the first to suffer if any of it survived.
  const Case cases[] = {
      {"a long name waiting for its line", {d("VeryLongNamePart...", "", "", "")}},
      {"an open prototype", {d("Proto", "PR", "", "5", "A"), d("Parm", "", "", "5", "A")}},
      {"an open data structure", {d("Ds", "DS", "", ""), d("Sub", "", "1", "5", "A")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Run only for what it might leave behind, so its own messages are dropped. The next source
    // has to be verified right after it in the same process, where such state would still exist.
    verify_lines(c.earlier);
    EXPECT_EQ(shown(verify_lines(next)), alone);
  }
}

}  // namespace

}  // namespace definitions_test
