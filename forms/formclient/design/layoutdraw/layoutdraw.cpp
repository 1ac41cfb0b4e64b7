// The design page's state for the model, under the names the model binds:
// each entry answers for the design model of the page shown last.
#include "forms/formclient/design/room.h"

extern "C" {

int ignoreConditioning__11DesignModelFv() { return DesignModel::ignoreConditioning(); }
unsigned displaySize__11DesignModelFv() { return DesignModel::displaySize(); }
ND_Group* group__11DesignModelFv() { return DesignModel::group(); }
ND_RecLst* pCurrentRls__11DesignModelFv() { return DesignModel::pCurrentRls(); }

}  // extern "C"
