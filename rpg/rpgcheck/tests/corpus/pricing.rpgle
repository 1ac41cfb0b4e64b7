     H DATFMT(*ISO) TIMFMT(*ISO) DFTACTGRP(*NO)
      * Order pricing: structures, overlays, arrays and prototypes
     DMAX_ITEMS        C                   CONST(20)
     DVAT_RATE         C                   19.00
     DCOMPANY          C                   'Lindqvist Trading'
     DItem_t           DS                  QUALIFIED TEMPLATE
     D  Sku                          12A
     D  Qty                           7P 0
     D  Price                         9P 2
     D  Shipped                        D
     DItems            DS                  LIKEDS(Item_t) DIM(MAX_ITEMS)
     DItemCount        S              5I 0 INZ(0)
     DHeader           DS
     D  OrderNo                1      8S 0
     D  Customer               9     18A
     D  Region                        2A   OVERLAY(Customer)
     D  Branch                        3A   OVERLAY(Customer:3)
     D  Placed                19     28D
     D  Flags                 29     31A
     D  Rush                           N   OVERLAY(Flags)
     D  Gift                           N   OVERLAY(Flags:*NEXT)
     DPgm             SDS
     D  PgmName            *PROC
     D  PgmStatus        *STATUS
     DRegions          S              2A   DIM(4) CTDATA PERRCD(4)
     DRegionNames      S             15A   DIM(4) ALT(Regions)
     DDiscounts        S              5P 3 DIM(4) CTDATA PERRCD(1)
     DBuffer           S            256A
     DBufPtr           S               *   INZ(%ADDR(Buffer))
     DLine             S             80A   BASED(BufPtr)
     DLabel            S             30C   CCSID(13488)
     DStamp            S               Z   INZ(*SYS)
     DCounter          S             10U 0 INZ(4294967295)
     DTotal            S                   LIKE(ItemCount)
     DLineTotal        PR            11P 2
     D  Item                               LIKEDS(Item_t) CONST
     D  Rate                          5P 2 VALUE OPTIONS(*NOPASS)
     DLog              PR                  EXTPGM('ORDLOG')
     D  Text                         80A   CONST OPTIONS(*VARSIZE)
      /FREE
       ItemCount = 1;
       Items(1).Sku = 'A-100';
       Items(1).Qty = 3;
       Items(1).Price = 9.95;
       Total = ItemCount;
       Log('Priced ' + %char(LineTotal(Items(1))));
       *inlr = *on;
      /END-FREE
     PLineTotal        B
     DLineTotal        PI            11P 2
     D  Item                               LIKEDS(Item_t) CONST
     D  Rate                          5P 2 VALUE OPTIONS(*NOPASS)
     DPct              S              5P 2 INZ(VAT_RATE)
      /FREE
       if %parms >= 2;
         Pct = Rate;
       endif;
       return Item.Qty * Item.Price * (1 + Pct / 100);
      /END-FREE
     PLineTotal        E
**CTDATA Regions
NOSOWEEA
**CTDATA Discounts
00500
01000
01500
02000
