# The editor's profile. Which plug-in serves a language profile (the value
# of the source-type associations), the command word that reaches it, and
# the command it is sent once a document is open; which library an
# extension's command word reaches, and through which entry.
#
#   language  PROFILE   LIBRARY       WORD    [commands after open, separated by ";"]
#   extension WORD      LIBRARY       ENTRY   [typed]
#   global    VARIABLE  VALUE         (the value of a variable nobody set or kept)
#   style     PROFILE[,PROFILE...]  LETTERS  LOOK
#   switch    LETTER    VARIABLE[,VARIABLE...]  TEXT
#   classes   PROFILE[,PROFILE...]  NAME...
#
# A style line gives the look of the plug-in's style letters in documents
# of those language profiles: a colour, or colour/background, colour names
# or #rrggbb, then "bold" or "italic"; "plain" is the neutral style. The
# editor variable "STYLE.<letter>" overrides it.
#
# A switch line makes a checkable item of the Parser menu: it sends the
# current document's plug-in its word and the letter, and the variables hold
# the item's id, by which the plug-ins set its check mark in their views.
#
# Several words (WORD,WORD...) may reach one extension. A "typed" extension
# is given the command as typed, word included, and keeps an instance for
# each view (opened on first use, closed with the view).

language  DSPF400   ddsparser     ZOLSLX  1;A
language  PRTF400   ddsparser     ZOLSLX  1;A
language  PF400     ddsparser     ZOLSLX  1;A
language  LF400     ddsparser     ZOLSLX  1;A
language  ICFF400   ddsparser     ZOLSLX  1;A
language  RPGLE400  rpgparser     RPGLEX  A
language  TOLQA400  guirpgparser  GUILEX  A

# The line classes of the RPG plug-ins, which mark lines by bit alone: the
# names from the top bit down (every line, flow, comment, subroutine or
# procedure, action, SQL, procedure). The DDS plug-in declares its own.
classes   RPGLE400  SPACE FLOW COMMENT SUBROUTINE SQL PROCEDURE
classes   TOLQA400  SPACE FLOW COMMENT SUBROUTINE ACTION SQL PROCEDURE

extension MERROW    hostmenus     LScompCall
extension MISC      miscdialogs   LScompCall
extension LIST      errorlist     QuilletEntry
extension RPGPV,RPGOD,RPGCS,RPGCA rpgcheck LScompCall typed

# The plug-ins' switches until the user changes them (the plug-ins keep the
# user's choice): colours on, and RPG statements checked as they change.
global GLOBAL.DDS_TOKEN_HILITE  1
global GLOBAL.RPG_TOKEN_HILITE  1
global GLOBAL.RPG_AUTO_SYNTAX   1

# The plug-ins' switches on the Parser menu: colours, statements checked as
# they change, names in upper case and the ruler following the cursor.
switch Z  GLOBAL.RPG_TOK_MENU_ID,GLOBAL.DDS_TOKEN_MENU_ID     Token highlighting
switch C  GLOBAL.RPG_SYN_MENU_ID,GLOBAL.DDS_SYNTAX_MENU_ID    Automatic syntax check
switch U  GLOBAL.RPG_UPPER_MENU_ID,GLOBAL.DDS_UPPER_MENU_ID   Automatic upper case
switch R  GLOBAL.RPG_RULER_MENU_ID,GLOBAL.DDS_RULER_MENU_ID   Ruler follows the cursor

# A document the host menus opened (it carries their record) tells them when
# it closes, so that they unlock its member and drop its working copy.
global DOCCLOSEEXIT  MERROW C
# Its plain SAVE (File > Save, the Save button) goes through them too, so that
# a member is written back to the host and not only to its working copy.
global DOCSAVE  MERROW S
# The host menus store the editor settings they carry when the editor ends.
global EDITOREXIT  MERROW Q

# DDS: sequence number, form type, conditioning (and/or, "not", indicator
# numbers), name types, names, reference, length, type, decimals, usage,
# location, the keyword areas of file, record, field and help lines, and
# "?" for the columns a check found at fault. C also marks comments.
style DSPF400,PRTF400,PF400,LF400,ICFF400  A      #8a8a8a
style DSPF400,PRTF400,PF400,LF400,ICFF400  B      #1f4eb4 bold
style DSPF400,PRTF400,PF400,LF400,ICFF400  C      #3d7a3d italic
style DSPF400,PRTF400,PF400,LF400,ICFF400  D      #b01030
style DSPF400,PRTF400,PF400,LF400,ICFF400  E      #a33b00
style DSPF400,PRTF400,PF400,LF400,ICFF400  FGHIJ  #1f4eb4 bold
style DSPF400,PRTF400,PF400,LF400,ICFF400  K      #0b3d91 bold
style DSPF400,PRTF400,PF400,LF400,ICFF400  L      #202020 bold
style DSPF400,PRTF400,PF400,LF400,ICFF400  MN     #6a1b9a
style DSPF400,PRTF400,PF400,LF400,ICFF400  PRT    #007080
style DSPF400,PRTF400,PF400,LF400,ICFF400  QS     #a33b00
style DSPF400,PRTF400,PF400,LF400,ICFF400  UV     #1b7f3b
style DSPF400,PRTF400,PF400,LF400,ICFF400  W      #803090
style DSPF400,PRTF400,PF400,LF400,ICFF400  X      #0b5394
style DSPF400,PRTF400,PF400,LF400,ICFF400  Y      #303030
style DSPF400,PRTF400,PF400,LF400,ICFF400  Z      #1b7f3b
style DSPF400,PRTF400,PF400,LF400,ICFF400  ?      #ffffff/#c02020

# RPG: sequence number, specification type and free-form operation code,
# pairs that alternate between adjacent fields (indicators, one-column
# entries and keywords, names, numbers), the fixed-form operation code,
# comments, directives, compile-time data, blank columns and SQL.
style RPGLE400,TOLQA400  AB  #8a8a8a
style RPGLE400,TOLQA400  C   #1f4eb4 bold
style RPGLE400,TOLQA400  D   #a33b00
style RPGLE400,TOLQA400  E   #c05a00
style RPGLE400,TOLQA400  F   #007080
style RPGLE400,TOLQA400  G   #5a6e00
style RPGLE400,TOLQA400  H   #202020
style RPGLE400,TOLQA400  I   #0b5394
style RPGLE400,TOLQA400  J   #a33b00
style RPGLE400,TOLQA400  K   #7a4a00
style RPGLE400,TOLQA400  L   #1f4eb4 bold
style RPGLE400,TOLQA400  M   #3d7a3d italic
style RPGLE400,TOLQA400  P   #803090 bold
style RPGLE400,TOLQA400  Q   #803090
style RPGLE400,TOLQA400  R   #505050/#f2f2e6
style RPGLE400,TOLQA400  S   plain
style RPGLE400,TOLQA400  X   #006d6d
extension KAPEMAC   kapeca        LScompCall
