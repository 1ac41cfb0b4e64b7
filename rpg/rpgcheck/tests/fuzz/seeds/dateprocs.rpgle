      * Prototypes of the date service procedures
      /IF DEFINED(DATEPROCS_COPIED)
      /EOF
      /ENDIF
      /DEFINE DATEPROCS_COPIED
     DDaysBetween      PR            10I 0
     D  fromDate                       D   CONST DATFMT(*ISO)
     D  toDate                         D   CONST DATFMT(*ISO)
     DAddMonths        PR              D   DATFMT(*ISO)
     D  baseDate                       D   CONST DATFMT(*ISO)
     D  months                       10I 0 VALUE
     DIsWeekend        PR              N
     D  aDate                          D   CONST DATFMT(*ISO)
