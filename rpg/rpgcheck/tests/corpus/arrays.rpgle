     HDFTACTGRP(*NO)
     DCodes            S              3A   DIM(5) CTDATA PERRCD(5)
     DRates            S              5P 3 DIM(5) CTDATA PERRCD(5)
     DAmounts          S              9P 2 DIM(12) INZ(0)
     DSum              S             11P 2
     DPos              S              5I 0
     DCode             S              3A   INZ('EUR')
      /FREE
       Pos = %lookup(Code : Codes);
       if Pos > 0;
         Amounts(1) = 100 * Rates(Pos);
       endif;
       sorta Amounts;
       Sum = %xfoot(Amounts);
       *inlr = *on;
      /END-FREE
**CTDATA Codes
EURUSDGBPCHFJPY
**CTDATA Rates
01000010870085500950000007
