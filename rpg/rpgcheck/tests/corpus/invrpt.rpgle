     H DFTACTGRP(*NO) ACTGRP(*CALLER) DATEDIT(*MDY)
      * Inventory valuation report: items from a program-described file,
      * a heading on every page, one detail line per item, totals at the end.
     FITEMIN    IF   F   80        DISK
     FINVRPT    O    F  132        PRINTER OFLIND(*INOF)
     DItemRec          DS            80
     D  ItemNo                 1      6
     D  ItemDesc               7     36
     D  OnHand                37     43  0
     D  UnitCost              44     52  2
     DValue            S             11P 2
     DTotalValue       S             13P 2 INZ(0)
     DItemCount        S              7P 0 INZ(0)
     C                   EXCEPT    HEADING
     C                   READ      ITEMIN        ItemRec                  90
     C                   DOW       NOT *IN90
     C                   EVAL      Value = OnHand * UnitCost
     C                   EVAL      TotalValue = TotalValue + Value
     C                   EVAL      ItemCount = ItemCount + 1
     C   OF              EXCEPT    HEADING
     C   OF              SETOFF                                           OF
     C                   EXCEPT    DETAIL
     C                   READ      ITEMIN        ItemRec                  90
     C                   ENDDO
     C     ItemCount     COMP      0                                      50
     C                   EXCEPT    TOTALS
     C                   SETON                                            LR
     OINVRPT    E            HEADING        2  3
     O                                            8 'Run date'
     O                       UDATE         Y     17
     O                                           70 'Inventory valuation'
     O                                          120 'Page'
     O                       PAGE          Z    126
     O          E            HEADING        2
     O                                            6 'Item'
     O                                           40 'Description'
     O                                           60 'On hand'
     O                                           80 'Value'
     O          E            DETAIL         1
     O                       ItemNo               6
     O                       ItemDesc            40
     O                       OnHand        2     60
     O                       Value               80 '   ,   ,   .  0-'
     O          E            TOTALS      1  1
     O                                           40 'Items valued:'
     O                       ItemCount     Z     50
     O                                           60 'Total value'
     O                       TotalValue    1     80
     O          E   N50      TOTALS         2
     O                                           30 '*** End of report ***'
