// Dialogs: message boxes (and the boxes' side of their answerer), help
// windows, the file, font and colour dialogs, and the printers with their
// print dialog.
#pragma once

#include "platform/classlib/gui/dialogs/icolordlg.h"
#include "platform/classlib/gui/dialogs/ifiledlg.h"
#include "platform/classlib/gui/dialogs/ifontdlg.h"
#include "platform/classlib/gui/dialogs/ihelpwin.h"
#include "platform/classlib/gui/dialogs/imsgbox.h"
#include "platform/classlib/gui/dialogs/iprintdlg.h"
#include "platform/classlib/gui/dialogs/messageboxanswer.h"
