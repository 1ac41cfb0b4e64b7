/*
 * Builds the designer's names from the module code, which is worked out anew from argument 0 on
 * each call, so that a renamed program file gets other names. For a code of KAPE the builder key
 * is "KAPEGUIB" and the command block "SHAREMEM_KAPEGUIB_BuilderId".
 */
#include "gui/kapedesign/base/names.h"

#include "gui/partmodel/designglobals.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/win/dirs.h"
#include "platform/win/error.h"

IString getModuleCode() { return kapedesign::moduleCodeOf(IApplication::current().argv(0).str()); }
IString getBuilderKey() { return getModuleCode() + "GUIB"; }
IString getResourceModuleName() { return getModuleCode() + "RC"; }

IString getTraceVariableName() {
  return kapedesign::isRpgVariant(getModuleCode().str()) ? "TOLQATRACE" : "VARNOTRACE";
}

IString getProductDirVariableName() { return kapedesign::productDirVariableOf(getModuleCode().str()); }

IString getDesignerWorkDirectory() {
  const std::string product = NylGlobal::getenv(getProductDirVariableName().c_str());
  // A variable that is set wins and is returned as it stands, without a check that the folder
  // exists.
  if (!product.empty()) return product;
  try {
    return (plat::dataDir() / "kapedesign").string();
  } catch (const plat::Error&) {
    return "";
  }
}

IString getDefaultAutosaveDirectory() {
  const IString dir = getDesignerWorkDirectory();
  // An empty folder stays empty; adding the suffix would name "/Autosave" at the root.
  return dir.empty() ? dir : dir + "/Autosave";
}

IString getHelpLibraryName() {
  const IString code = getModuleCode();
  return kapedesign::isRpgVariant(code.str()) ? code + "GUIB.IDM" : IString("QTZV1NYL.HLP");
}

IString getMessageHelpLibraryName() { return getModuleCode() + "MSG.IDM"; }
IString getCommandBlockName() { return "SHAREMEM_" + getBuilderKey() + "_BuilderId"; }
IString getWindowHandleBlockName() { return "SHAREMEM_" + getBuilderKey(); }
IString getProjectNameBlockName() { return getWindowHandleBlockName() + "_PROJECTNAME"; }
