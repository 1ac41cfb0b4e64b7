     HDFTACTGRP(*NO)
      /COPY QCPYSRC,CONSTS
     DLines            DS                  LIKEDS(OrderLine_t) DIM(MAX_LINES)
     DCount            S              5I 0 INZ(0)
     DTotal            S             11P 2
     DOrderTotal       PR            11P 2
     D  lines                              LIKEDS(OrderLine_t) DIM(MAX_LINES)
     D                                     CONST
     D  count                         5I 0 VALUE
      /FREE
       Count = 1;
       Lines(1).item = 'WIDGET';
       Lines(1).qty = 3;
       Lines(1).price = 9.95;
       Total = OrderTotal(Lines : Count);
       *inlr = *on;
      /END-FREE
     POrderTotal       B
     DOrderTotal       PI            11P 2
     D  lines                              LIKEDS(OrderLine_t) DIM(MAX_LINES)
     D                                     CONST
     D  count                         5I 0 VALUE
     Di                S              5I 0
     Dsum              S             11P 2 INZ(0)
      /FREE
       for i = 1 to count;
         sum += lines(i).qty * lines(i).price;
       endfor;
       return sum;
      /END-FREE
     POrderTotal       E
