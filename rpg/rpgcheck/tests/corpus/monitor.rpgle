     HDFTACTGRP(*NO)
     FITEMMAST  UF   E           K DISK    USROPN
     DKey              S             15A   INZ('A100')
     DFailed           S               N   INZ(*OFF)
      /FREE
       monitor;
         open ITEMMAST;
         chain(e) Key ITEMMAST;
         if %error();
           Failed = *on;
         elseif %found(ITEMMAST);
           IMQTY -= 1;
           update ITEMREC;
         endif;
       on-error 1218;
         Failed = *on;
       on-error *ALL;
         dsply %char(%status());
       endmon;
       if %open(ITEMMAST);
         close ITEMMAST;
       endif;
       *inlr = *on;
      /END-FREE
