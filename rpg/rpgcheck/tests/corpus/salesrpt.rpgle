     HDFTACTGRP(*NO) ACTGRP(*NEW) DATEDIT(*YMD)
     FSALESHST  IF   E           K DISK
     FSALESPRT  O    E             PRINTER OFLIND(Overflow)
     DOverflow         S               N   INZ(*ON)
     DTotal            S             13P 2 INZ(*ZERO)
     DToday            S               D   INZ(*SYS)
     DFromDate         S               D
      /FREE
       FromDate = Today - %days(30);
       setll FromDate SALESHST;
       read SALESHST;
       dow not %eof(SALESHST);
         if Overflow;
           write HEADING;
           Overflow = *off;
         endif;
         Total += SHAMT;
         write DETAIL;
         read SALESHST;
       enddo;
       write TOTALS;
       *inlr = *on;
      /END-FREE
