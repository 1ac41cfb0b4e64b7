      * Adjusts the stock of the warehouse bins: fixed-form calculations
      * with compound assignments, and a table sized by a named constant.
     H DFTACTGRP(*NO) ACTGRP(*CALLER)
     D BinCodes        C                   'A1A2A3B1B2B3C1C2C3D1D2D3'
     D Bins            C                   %LEN(BinCodes)
     D HalfBins        C                   %DIV(Bins : 2)
     D Stock           S              7P 0 DIM(Bins)
     D Moved           S              7P 0 DIM(HalfBins)
     D Total           S              9P 0
     D Count           S              5I 0
     D Bin             S              5I 0
     C                   FOR       Bin = 1 TO %ELEM(Stock)
     C                   EVAL      Stock(Bin) += 10
     C                   EVAL      Total += Stock(Bin)
     C                   IF        Bin <= HalfBins
     C                   EVAL      Moved(Bin) = Stock(Bin) - 5
     C                   EVAL      Count += 1
     C                   ENDIF
     C                   ENDFOR
     C                   EVAL      Stock(Bins) -= 1
     C                   EVAL      *INLR = *ON
