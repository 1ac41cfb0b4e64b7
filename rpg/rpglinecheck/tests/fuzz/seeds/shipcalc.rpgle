     H DFTACTGRP(*NO) ACTGRP(*CALLER) OPTION(*SRCSTMT)
      * Shipping charges for the lines of one order: weights, zones, rates
     D ShipLine_t      DS                  QUALIFIED TEMPLATE
     D  Item                         10A
     D  Qty                           5P 0
     D  Weight                        7P 3
     D  Charge                        9P 2
     D Line            DS                  LIKEDS(ShipLine_t) DIM(20)
     D Zones           S              3A   DIM(5) CTDATA PERRCD(5)
     D Rates           S              5P 2 DIM(5) ALT(Zones)
     D Zone            S              3A
     D Count           S              3P 0
     D Ix              S              3P 0
     D Total           S             11P 2
     D Heavy           S              7P 3 INZ(50)
     C     *ENTRY        PLIST
     C                   PARM                    Zone
     C                   PARM                    Count
     C                   Z-ADD     0             Total
     C                   Z-ADD     1             Ix
     C     Zone          LOOKUP    Zones(Ix)                              10
     C     *IN10         CABEQ     *OFF          Done
     C                   DO        Count         Ix
     C                   EVAL(H)   Line(Ix).Charge = Line(Ix).Weight *
     C                                           Rates(Ix)
     C                   IF        Line(Ix).Weight > Heavy
     C                   EVAL      Line(Ix).Charge = Line(Ix).Charge
     C                                           + 5
     C                   ENDIF
     C                   EVAL      Total = Total + Line(Ix).Charge
     C                   ADD(H)    Heavy         Total
     C                   ENDDO
     C     Done          TAG
      /FREE
       for Ix = 1 to Count;
         if Line(Ix).Qty = 0;
           Line(Ix).Charge = 0;
         endif;
       endfor;
       eval(h) Total = Total * 1.08;
       *inlr = *on;
      /END-FREE
**CTDATA Zones
N0100500S0200750E0300900W0401100C0501500
