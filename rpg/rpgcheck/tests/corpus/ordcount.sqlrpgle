      * Counts the open orders of a customer with embedded SQL in free
      * form, written the way the fixed-form C/EXEC SQL block is.
     H DFTACTGRP(*NO) ACTGRP(*CALLER)
     D CustNo          S              7P 0 INZ(1001)
     D OpenOrders      S             10I 0
     D Message         S             52A
      /FREE
        EXEC SQL SELECT COUNT(*) INTO :OpenOrders
                   FROM ORDERS
                  WHERE ORCUST = :CustNo AND ORSTAT = 'O';
        if OpenOrders > 0;
          Message = 'Customer has open orders: ' + %char(OpenOrders);
          dsply Message;
        endif;
        exec sql set option commit = *none;
        *inlr = *on;
      /END-FREE
