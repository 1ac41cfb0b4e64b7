     H DFTACTGRP(*NO) ACTGRP(*CALLER)
      * Invoice totals: prototyped procedures with return values, FOR
      * loops over arrays, MONITOR groups with status codes, indicators
      * set from comparisons and string building in free form.
     D LineTotal       PR            11P 2
     D  qty                           7P 0 CONST
     D  price                         9P 2 CONST
     D  discount                      5P 3 CONST
     D RoundUp         PR            11P 0
     D  amount                       11P 2 CONST
     D Describe        PR            40A   VARYING
     D  count                        10I 0 VALUE
     D  total                        11P 2 CONST
     D LogLine         PR
     D  text                         80A   CONST VARYING
     D Qtys            S              7P 0 DIM(20)
     D Prices          S              9P 2 DIM(20)
     D Lines           S             10I 0 INZ(0)
     D I               S             10I 0
     D Total           S             11P 2 INZ(0)
     D Rounded         S             11P 0
     D Rate            S              5P 3 INZ(0.050)
     D Summary         S             40A   VARYING
     D Large           S               N
     D Failed          S               N
     D MaxLines        C                   20
     D Title           C                   'Invoice'
      /FREE
        Lines = 3;
        for I = 1 to Lines;
          Qtys(I) = I * 2;
          Prices(I) = 10.25 + I;
        endfor;
        for I = Lines downto 1 by 1;
          Total = Total + LineTotal(Qtys(I): Prices(I): Rate);
        endfor;
        monitor;
          Rounded = RoundUp(Total);
        on-error 102 : 103;
          Failed = *on;
        on-error *PROGRAM;
          Failed = *on;
        endmon;
        Large = Total > 1000 or Lines >= MaxLines;
        if not Large and not Failed;
          Summary = Title + ': ' + Describe(Lines: Total);
          LogLine(Summary);
        else;
          LogLine('Large invoice');
        endif;
        *inlr = *on;
      /END-FREE
     P LineTotal       B
     D LineTotal       PI            11P 2
     D  qty                           7P 0 CONST
     D  price                         9P 2 CONST
     D  discount                      5P 3 CONST
     D gross           S             11P 2
      /FREE
        gross = qty * price;
        return gross - gross * discount;
      /END-FREE
     P LineTotal       E
     P RoundUp         B
     D RoundUp         PI            11P 0
     D  amount                       11P 2 CONST
      /FREE
        return amount + 0.99;
      /END-FREE
     P RoundUp         E
     P Describe        B
     D Describe        PI            40A   VARYING
     D  count                        10I 0 VALUE
     D  total                        11P 2 CONST
      /FREE
        if count = 1;
          return 'one line';
        endif;
        return 'several lines';
      /END-FREE
     P Describe        E
     P LogLine         B
     D LogLine         PI
     D  text                         80A   CONST VARYING
     D shown           S             52A
      /FREE
        shown = text;
        dsply shown;
        return;
      /END-FREE
     P LogLine         E
