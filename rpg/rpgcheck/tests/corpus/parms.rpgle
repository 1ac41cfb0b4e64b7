     HDFTACTGRP(*NO)
     DInCode           S             10A
     DInQty            S              5P 0
     DOutMsg           S             50A
     DMain             PR                  EXTPGM('PARMS')
     D  code                         10A
     D  qty                           5P 0
     D  msg                          50A
     DMain             PI
     D  code                         10A
     D  qty                           5P 0
     D  msg                          50A
      /FREE
       msg = %trim(code) + ': ' + %char(qty);
       *inlr = *on;
      /END-FREE
