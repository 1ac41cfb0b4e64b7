     HNOMAIN
      * Date service procedures
      /COPY QRPGLESRC,DATEPROCS
      /COPY QRPGLESRC,DATEPROCS
     PDaysBetween      B                   EXPORT
     DDaysBetween      PI            10I 0
     D  fromDate                       D   CONST DATFMT(*ISO)
     D  toDate                         D   CONST DATFMT(*ISO)
      /FREE
       return %diff(toDate : fromDate : *DAYS);
      /END-FREE
     PDaysBetween      E
      *
     PAddMonths        B                   EXPORT
     DAddMonths        PI              D   DATFMT(*ISO)
     D  baseDate                       D   CONST DATFMT(*ISO)
     D  months                       10I 0 VALUE
      /FREE
       return baseDate + %months(months);
      /END-FREE
     PAddMonths        E
      *
     PIsWeekend        B                   EXPORT
     DIsWeekend        PI              N
     D  aDate                          D   CONST DATFMT(*ISO)
     DdayNumber        S             10I 0
     DknownSunday      S               D   INZ(D'2023-01-01') DATFMT(*ISO)
      /FREE
       dayNumber = %rem(%diff(aDate : knownSunday : *DAYS) : 7);
       if dayNumber < 0;
         dayNumber += 7;
       endif;
       return dayNumber = 0 or dayNumber = 6;
      /END-FREE
     PIsWeekend        E
