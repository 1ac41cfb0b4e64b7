     HDFTACTGRP(*NO)
      /COPY QCPYSRC,CONSTS
     DLines            DS                  LIKEDS(OrderLine_t) DIM(MAX_LINES)
     DCount            S              5I 0 INZ(0)
     DTotal            S             11P 2
     DOrder            DS                  QUALIFIED
     D  id                            7P 0
     D  lines                              LIKEDS(OrderLine_t) DIM(MAX_LINES)
     DBatch            DS                  QUALIFIED DIM(5)
     D  id                            7P 0
     D  lines                              LIKEDS(OrderLine_t) DIM(MAX_LINES)
     DLINE_SIZE        C                   %SIZE(OrderLine_t)
     DTITLE_LEN        C                   %LEN('ORDER TOTAL')
     Db                S              5I 0
     Dj                S              5I 0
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
       Order.lines(1) = Lines(1);
       for b = 1 to %elem(Batch);
         Batch(b).id = b;
         for j = 1 to %elem(Order.lines);
           Batch(b).lines(j).qty = Order.lines(j).qty;
         endfor;
       endfor;
       Count = LINE_SIZE + TITLE_LEN;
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
