     H DFTACTGRP(*NO)
      * New price entries start from the defaults of the price list's
      * description; the structure is described by a file this program
      * does not open.
     D NewPrice      E DS                  EXTNAME(PRICELST) INZ(*EXTDFT)
     D                                     QUALIFIED
     D Work          E DS                  EXTNAME(PRICELST:PRICEREC)
     D                                     PREFIX(W_)
     D Total           S             11P 2
      /FREE
        reset NewPrice;
        NewPrice.PLITEM = 'WIDGET';
        W_PLQTY = NewPrice.PLQTY * 2;
        W_PLPRICE = 1.25;
        Total = W_PLQTY * W_PLPRICE;
        if NewPrice.PLCURR <> 'EUR';
          Total = 0;
        endif;
        *inlr = *on;
      /END-FREE
