     H DFTACTGRP(*NO) ACTGRP(*CALLER) DATEDIT(*MDY)
      * Shipping notes: one note per shipment with the ship date edited as
      * a date, weights and charges edited by edit words and edit codes,
      * the package weights of the shipment as an array, and a short
      * summary line repeated across the page with *PLACE.
     FSHIPIN    IF   F   60        DISK
     FSHIPNOTE  O    F  132        PRINTER OFLIND(*INOF)
     DShipRec          DS            60
     D  ShipNo                 1      7  0
     D  ShipDate               8     13  0
     D  Dest                  14     38
     D  Weight                39     45  2
     D  Charge                46     54  2
     DPkgWeight        S              5P 1 DIM(4)
     DShipped          S               D
     DNotes            S              7P 0 INZ(0)
     DTotCharge        S             11P 2 INZ(0)
     DDateText         S              8A
     DHeadText         S             20A
      /FREE
        HeadText = 'Shipping note';
        except Heading;
        read ShipIn ShipRec;
        dow not %eof(ShipIn);
          DateText = %editc(ShipDate : 'Y');
          Shipped = %date(ShipDate : *MDY);
          PkgWeight(1) = Weight / 2;
          PkgWeight(2) = Weight - PkgWeight(1);
          Notes += 1;
          TotCharge += Charge;
          if *inof;
            except Heading;
            *inof = *off;
          endif;
          except Note;
          read ShipIn ShipRec;
        enddo;
        except Summary;
        *inlr = *on;
      /END-FREE
     OSHIPNOTE  E            Heading        2  3
     O                       HeadText            20
     O                       UDATE         Y     +5
     O                                          120 'Page'
     O                       PAGE          Z    126
     OSHIPNOTE  E            Note           1
     O                       ShipNo        Z      8
     O                       DateText            +2
     O                       Shipped             +2D*ISO
     O                       Dest                +2
     O                       Weight              +2 '    0.  '
     O                       Charge        J     +2
     O                       PkgWeight     1     +2
     OSHIPNOTE  E            Summary        1
     O                                           10 'Notes'
     O                       Notes         1     20
     O                       *PLACE              40
     O                       TotCharge     2    +10
