// The settings of the build for the RPG of GUI applications (source type
// "TOLQA400"): its own token file, help and exit word, no free-form blocks
// or layout codes, and the style rows of the entries its language lacks.
#include "rpg/rpglang/operations.h"
#include "rpg/rpgparser/pages.h"
#include "rpg/rpgparser/parserstate.h"

namespace rpgparser {

namespace {

// The string numbers of the operation-code lists in its resources.
constexpr rpglang::EditorLists kLists = rpglang::editor_lists(rpglang::reader::kGuiEditor);

const TemplateRow kGuiTemplateRows[] = {
    {FileSpec, "AABBBCHHHHHHHHHHFGSGSGJJJJJSSSSSSGFGGGGGGGSFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFMMMMMMMMMMMMMMMMMMMM"},
    {InputRecord, "AABBBCHHHHHHHHHHIISSDDJJJJJFGIKKKKKFGIJJJJJFGISSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSMMMMMMMMMMMMMMMMMMMM"},
    {InputField, "AABBBCSSSSSSSSSSSSSSSSSSSSSSSSFFFFGFJJJJJKKKKKJJHHHHHHHHHHHHHHSSSSDDEEDDEESSSSSSMMMMMMMMMMMMMMMMMMMM"},
    {InputExternalField,
     "AABBBCSSSSSSSSSSSSSSIIIIIIIIIISSSSSSSSSSSSSSSSSSHHHHHHHHHHHHHHSSSSSSEEDDEESSSSSSMMMMMMMMMMMMMMMMMMMM"},
    {OutputRecord, "AABBBCHHHHHHHHHHFSSSGDDGEEFDDHHHHHHHHHHJJJKKKJJJKKKSSSSSSSSSSSSSSSSSSSSSSSSSSSSSMMMMMMMMMMMMMMMMMMMM"},
};

const TemplateRow kGuiFormatLines[] = {
    {FileSpec, ".....FFilename++IT.A.FRlen+......A.Device+.Keywords+++++++++++++++++++++++++++++Comments++++++++++++"},
    {InputRecord, ".....IFilename++Sq..RiPos1+NCCPos2+NCCPos3+NCC..................................Comments++++++++++++"},
    {InputField, ".....I........................Fmt+SPFrom+To+++DcField+++++++++....FrPlMnZr......Comments++++++++++++"},
    {InputExternalField, ".....I..............Ext-field+..................Field+++++++++......PlMnZr......Comments++++++++++++"},
    {CalcSpec, ".....CSRN01Factor1+++++++Opcode(E)+Factor2+++++++Result++++++++Len++D+HiLoEq....Comments++++++++++++"},
    {CalcExtended, ".....CSRN01Factor1+++++++Opcode(E)+Extended-factor2+++++++++++++++++++++++++++++Comments++++++++++++"},
    {OutputRecord, ".....OName++++++D...N01N02N03Excnam++++B++A++Sb+Sa+.............................Comments++++++++++++"},
};

const TabRow kGuiTabRows[] = {
    {FileSpec, {7, 17, 18, 20, 22, 23, 34, 36, 44, 81, 100}},
    {InputRecord, {7, 17, 21, 23, 28, 29, 30, 31, 36, 37, 38, 39, 44, 45, 46, 81, 100}},
    {InputField, {31, 35, 36, 37, 42, 47, 49, 67, 69, 71, 73, 81, 100}},
    {InputExternalField, {21, 49, 69, 71, 73, 81, 100}},
    {OutputRecord, {7, 17, 21, 30, 40, 43, 46, 49, 81, 100}},
};

// The GUI pages that have fewer fields.
const PromptFieldCount kGuiPromptFieldCounts[] = {
    {FileSpec, 10, kGuiFileSpecFields},     {InputRecord, 16, kGuiInputRecordFields},
    {InputField, 12, kGuiInputFieldFields}, {InputExternalField, 6, kGuiInputExternalFieldFields},
    {OutputRecord, 9, kGuiOutputRecordFields},
};

}  // namespace

const Variant variant = {
    /* tokenFile */ "TOLQA400",
    /* elementChangeExit */ "ELEMENTCHANGEEXIT GUILEX Q",
    /* helpCommand */ "MERROW { 4 KAPEILSH.IDM ",
    /* messageHelpCommand */ "MERROW { 3 ZOLRNV40.IDM ",
    /* layoutCommands */ false,
    /* checkerAtOpen */ true,
    /* directiveCount */ 13,
    /* freeForm */ false,
    /* extendedOpcodesPlain */ true,
    /* keptClasses */ 0x01FFFFFFu,    // low 25 bits
    /* procedureBits */ 0x02000000u,  // bit 25
    /* sqlBits */ 0x04000000u,
    /* actionBits */ 0x08000000u,     // BEGACT and ENDACT
    /* checkerLibrary */ "guirpglinecheck",
    /* passSourceName */ false,
    /* messageFile */ nullptr,
    /* messageLibrary */ "KAPFNFE",
    /* messagePrefix */ "RNV",
    /* templateRows */ kGuiTemplateRows,
    /* templateRowCount */ static_cast<int>(sizeof kGuiTemplateRows / sizeof kGuiTemplateRows[0]),
    /* formatLineRows */ kGuiFormatLines,
    /* formatLineRowCount */ static_cast<int>(sizeof kGuiFormatLines / sizeof kGuiFormatLines[0]),
    /* tabRows */ kGuiTabRows,
    /* tabRowCount */ static_cast<int>(sizeof kGuiTabRows / sizeof kGuiTabRows[0]),
    /* promptResourcesLarge */ "KAPEILSR",
    /* promptResourcesSmall */ "KAPEIVGA",
    /* promptHelpFiles */ "KAPEILSH.IDM",
    /* promptFieldCounts */ kGuiPromptFieldCounts,
    /* promptFieldCountCount */ static_cast<int>(sizeof kGuiPromptFieldCounts / sizeof kGuiPromptFieldCounts[0]),
    /* promptGivenLayouts */ false,
    /* promptRenumbers */ false,
    /* promptMessageHelp */ "MERROW { 4 ZOLRNV40.IDM ",
    /* promptWindowHelp */ "MERROW { 4 ZOLEE400.IDM ",
    /* freeCalcChoice */ false,
    /* calcPageHelpPanel */ 25005,
    /* opcodeStrings */ {kLists.fixed_first, kLists.fixed_last, kLists.extended_first, kLists.extended_last},
};

}  // namespace rpgparser
