// The designer's module code, the first four characters of its program
// file's name in upper case, and the names built from it: its single
// instance lock, its shared blocks, its resource module and help
// libraries, and the variables of its variant ("KAPE" the RPG variant,
// any other code the COBOL variant).
#pragma once

#include <string>

#include "gui/kapedesign/base/modulecode.h"
#include "platform/classlib/istring.h"

// Of the running program (argument 0 of the application).
IString getModuleCode();
IString getBuilderKey();
IString getResourceModuleName();
IString getTraceVariableName();
IString getProductDirVariableName();
// The folder the designer keeps its own working copies under (autosave,
// merge backups): the product directory of the variant's variable, else
// the designer's folder in the user's data folder; "" when neither can be
// had.
IString getDesignerWorkDirectory();
// Its "Autosave" folder, the autosave directory no setting names (""
// when there is no such folder).
IString getDefaultAutosaveDirectory();
IString getHelpLibraryName();
IString getMessageHelpLibraryName();
// "SHAREMEM_" + builder key + "_BuilderId": the block commands reach the
// designer through.
IString getCommandBlockName();
// "SHAREMEM_" + builder key: the 4-byte block of the main window's handle.
IString getWindowHandleBlockName();
// The same + "_PROJECTNAME": the 260-byte block of the open project's file.
IString getProjectNameBlockName();
