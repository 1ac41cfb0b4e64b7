// The entry fields with the host's keyboard rules: the regional symbols, edit words, field attributes and
// keys, the host field and the entry field, and the program's fields. What the part control
// library's other files may use.
#pragma once

#include "gui/controlkit/fields/regional.h"
#include "gui/controlkit/fields/editword.h"
#include "gui/controlkit/fields/fieldattrs.h"
#include "gui/controlkit/fields/keyboardhandler.h"
#include "gui/controlkit/fields/hostfield.h"
#include "gui/controlkit/fields/entryfield.h"
#include "gui/controlkit/fields/programfields.h"
