// The pages every part type's notebook may hold (colours, data type, DDE,
// font, format, notes, separator, styles, validation, values) and the
// controls and handlers they share. What the notebook and the pages of single
// part types may use.
#pragma once

#include "gui/kapenb/common/colourpage.h"
#include "gui/kapenb/common/datatypepage.h"
#include "gui/kapenb/common/ddepage.h"
#include "gui/kapenb/common/fontpage.h"
#include "gui/kapenb/common/formatpage.h"
#include "gui/kapenb/common/notespage.h"
#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/common/pagehandlers.h"
#include "gui/kapenb/common/separatorpage.h"
#include "gui/kapenb/common/stylespage.h"
#include "gui/kapenb/common/textcomponents.h"
#include "gui/kapenb/common/validationpage.h"
#include "gui/kapenb/common/valuespage.h"
