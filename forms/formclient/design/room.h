// The design pages: what the other rooms of formclient may use.
#pragma once

#include "forms/formclient/design/convert.h"
#include "forms/formclient/design/designfont.h"
#include "forms/formclient/design/designmodel.h"
#include "forms/formclient/design/designpage.h"
#include "forms/formclient/design/designtools.h"
#include "forms/formclient/design/designviewers.h"
#include "forms/formclient/design/graphics.h"
#include "forms/formclient/design/indicatordialog.h"
#include "forms/formclient/design/layoutlines.h"
#include "forms/formclient/design/notices.h"
#include "forms/formclient/design/textclass.h"
