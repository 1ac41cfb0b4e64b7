// What the designer's main program plugs into the design editors when it
// starts: its receivers of the editors' messages and commands, the merge of
// a design, a glass's pop-up menu, the paste of a part file, the close of a
// design window and the drop rule of database references. One set for the
// process (user-interface thread only); each is null until plugged in.
#pragma once

#include "gui/partcanvas/editormessages.h"
#include "gui/partcanvas/glass/dropsupport.h"
#include "gui/partcanvas/idesedit.h"

struct EditorHooks {
  MainWindowReceiver mainWindow = nullptr;
  MainWindowCommandReceiver mainWindowCommand = nullptr;
  MainWindowEventSender mainWindowEvent = nullptr;
  MergeRequestReceiver mergeRequest = nullptr;
  IDesedit::PopupHandler popup = nullptr;
  IDesedit::PartFilePaster partFilePaster = nullptr;
  IDesedit::CloseReceiver close = nullptr;
  IDesedit::EditorsReceiver editorsChanged = nullptr;
  GlassDropSupport::ReferenceRule databaseReferenceRule = nullptr;
};

EditorHooks& editorHooks();
