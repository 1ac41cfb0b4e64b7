     HDFTACTGRP(*NO) DATFMT(*USA) TIMFMT(*HMS)
     DStart            S               Z
     DFinish           S               Z
     DElapsed          S             15P 0
     DDay              S               D   INZ(D'02/29/2024')
     DNoon             S               T   INZ(T'12:00:00')
      /FREE
       Start = %timestamp();
       Finish = Start + %hours(2) + %minutes(30);
       Elapsed = %diff(Finish : Start : *SECONDS);
       *inlr = *on;
      /END-FREE
