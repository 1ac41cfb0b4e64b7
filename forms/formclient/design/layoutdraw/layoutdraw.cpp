// The design page's state for the model, under the names the model binds:
// each entry answers for the design model of the page shown last.
#include "forms/formclient/design/room.h"
#include "platform/win/exports.h"

extern "C" {

PLAT_EXPORT int ignoreConditioning__11DesignModelFv() { return DesignModel::ignoreConditioning(); }
PLAT_EXPORT unsigned displaySize__11DesignModelFv() { return DesignModel::displaySize(); }
PLAT_EXPORT ND_Group* group__11DesignModelFv() { return DesignModel::group(); }
PLAT_EXPORT ND_RecLst* pCurrentRls__11DesignModelFv() { return DesignModel::pCurrentRls(); }

}  // extern "C"
