# The editor's profile. Which plug-in serves a language profile (the value
# of the source-type associations), the command word that reaches it, and
# the command it is sent once a document is open; which library an
# extension's command word reaches, and through which entry.
#
#   language  PROFILE   LIBRARY       WORD    [commands after open, separated by ";"]
#   extension WORD      LIBRARY       ENTRY   [typed]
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

extension MERROW    hostmenus     LScompCall
extension MISC      miscdialogs   LScompCall
extension LIST      errorlist     QuilletEntry
extension RPGPV,RPGOD,RPGCS,RPGCA rpgcheck LScompCall typed
