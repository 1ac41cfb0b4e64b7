     H DFTACTGRP(*NO) ALTSEQ(*SRC) DATFMT(*ISO)
      * Holiday calendar and shipping surcharges: tables in the old unnamed
      * form, an ascending date array, a descending numeric table with its
      * alternating table, and an alternate collating sequence for codes.
     D Holiday         S               D   DIM(6) CTDATA PERRCD(3) ASCEND
     D TABWGT          S              5S 1 DIM(4) CTDATA PERRCD(2) DESCEND
     D TABCHG          S              7P 2 DIM(4) ALT(TABWGT)
     D Region          S              2A   DIM(5) CTDATA PERRCD(5) ASCEND
     D Today           S               D   INZ(*SYS)
     D Weight          S              5S 1 INZ(12.5)
     D Charge          S              7P 2
     D IsHoliday       S               N
     D i               S             10I 0
      /FREE
        IsHoliday = *OFF;
        for i = 1 to %elem(Holiday);
          if Holiday(i) = Today;
            IsHoliday = *ON;
            leave;
          endif;
        endfor;
        Charge = 0;
        for i = 1 to %elem(TABWGT);
          if Weight >= TABWGT(i);
            Charge = TABCHG(i);
            leave;
          endif;
        endfor;
        *inlr = *on;
      /END-FREE
** alternate collating sequence: lower case sorts with upper case
ALTSEQ    81C182C283C384C485C5
** holidays (three a record)
2026-01-012026-05-252026-07-03
2026-09-072026-11-262026-12-25
** weight limits and their charges, heaviest first
050000002500002000001250
001000000750000000000500
** region codes
ABabCDdEEF
