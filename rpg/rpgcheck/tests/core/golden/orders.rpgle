     H DFTACTGRP(*NO) ACTGRP(*CALLER)
     FORDHDR    IF   E           K DISK
     FORDRPT    O    F  132        PRINTER OFLIND(*INOF)
      /COPY QRPGLESRC,ORDERPR
     DOrder            DS
     D  number                        7P 0
     D  amount                       11P 2
     DRegions          S             10A   DIM(3) CTDATA PERRCD(1)
     C                   EVAL      Order.amount = OrderTotal(Order.number)
     C     Order.amount  COMP      1000                               50
     C                   EVAL      *INLR = *ON
     POrderTotal       B
     DOrderTotal       PI            11P 2
     D  orderNo                       7P 0 CONST
     C                   RETURN    orderNo * 2
     POrderTotal       E
**CTDATA Regions
NORTH
SOUTH
WEST
