// The settings of the ILE RPG build (source type "RPGLE400").
#include "rpg/rpglang/operations.h"
#include "rpg/rpgparser/parserstate.h"

namespace rpgparser {

namespace {
// The string numbers of the operation-code lists in its resources.
constexpr rpglang::EditorLists kLists = rpglang::editor_lists(rpglang::reader::kEditor);
}  // namespace

const Variant variant = {
    /* tokenFile */ "RPGLE400",
    /* elementChangeExit */ "ELEMENTCHANGEEXIT RPGLEX Q",
    /* helpCommand */ "MERROW { 3 ZOLRILSH.IDM ",
    /* messageHelpCommand */ "MERROW { 4 ZOLRNF40.IDM ",
    /* layoutCommands */ true,
    /* checkerAtOpen */ false,
    /* directiveCount */ 16,
    /* freeForm */ true,
    /* extendedOpcodesPlain */ false,
    /* keptClasses */ 0x03FFFFFFu,    // low 26 bits
    /* procedureBits */ 0x14000000u,  // bits 28 and 26
    /* sqlBits */ 0x08000000u,
    /* actionBits */ 0,
    /* checkerLibrary */ "rpglinecheck",
    /* passSourceName */ true,
    /* messageFile */ "ZOLRILV1.MSG",
    /* messageLibrary */ nullptr,
    /* messagePrefix */ "RNF",
    /* templateRows */ nullptr,
    /* templateRowCount */ 0,
    /* formatLineRows */ nullptr,
    /* formatLineRowCount */ 0,
    /* tabRows */ nullptr,
    /* tabRowCount */ 0,
    /* promptResourcesLarge */ "ZOLRILSR",
    /* promptResourcesSmall */ "ZOLRIVGA",
    /* promptHelpFiles */ "ZOLRILSH.IDM ZOLEE400.IDM",
    /* promptFieldCounts */ nullptr,
    /* promptFieldCountCount */ 0,
    /* promptGivenLayouts */ true,
    /* promptRenumbers */ true,
    /* promptMessageHelp */ "MERROW { 3 ZOLRNF40.IDM ",
    /* promptWindowHelp */ "MERROW { 3 ZOLEE400.IDM ",
    /* freeCalcChoice */ true,
    /* calcPageHelpPanel */ 0,
    /* opcodeStrings */ {kLists.fixed_first, kLists.fixed_last, kLists.extended_first, kLists.extended_last},
};

}  // namespace rpgparser
