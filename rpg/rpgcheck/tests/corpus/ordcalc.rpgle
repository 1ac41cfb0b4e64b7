     H NOMAIN
      * Order calculations: exported procedures and parameters with names
      * longer than the name columns, continued with "..." onto the
      * definition's own line.
      /COPY QCPYSRC,CONSTS
     D CalculateOrderTotal...
     D                 PR            11P 2
     D  orderLines                         LIKEDS(OrderLine_t)
     D                                     DIM(MAX_LINES) CONST
     D  numberOfLines                10I 0 VALUE
     D ApplyCustomer...
     D   Discount...
     D                 PR            11P 2
     D  grossAmount                  11P 2 CONST
     D  discountPercentage...
     D                                5P 2 CONST
     D DiscountLimits  DS                  QUALIFIED
     D  maximumDiscountPercent...
     D                                5P 2 INZ(25)
     D  minimumOrderAmount...
     D                               11P 2 INZ(100)
     P CalculateOrderTotal...
     P                 B                   EXPORT
     D CalculateOrderTotal...
     D                 PI            11P 2
     D  orderLines                         LIKEDS(OrderLine_t)
     D                                     DIM(MAX_LINES) CONST
     D  numberOfLines                10I 0 VALUE
     D lineIndex       S             10I 0
     D runningTotal    S             11P 2 INZ(0)
      /FREE
        for lineIndex = 1 to numberOfLines;
          runningTotal += orderLines(lineIndex).qty
                        * orderLines(lineIndex).price;
        endfor;
        return runningTotal;
      /END-FREE
     P CalculateOrderTotal...
     P                 E
     P ApplyCustomerDiscount...
     P                 B                   EXPORT
     D                 PI            11P 2
     D  grossAmount                  11P 2 CONST
     D  discountPercentage...
     D                                5P 2 CONST
     D percentage      S              5P 2
      /FREE
        percentage = discountPercentage;
        if percentage > DiscountLimits.maximumDiscountPercent;
          percentage = DiscountLimits.maximumDiscountPercent;
        endif;
        if grossAmount < DiscountLimits.minimumOrderAmount;
          return grossAmount;
        endif;
        return grossAmount - grossAmount * percentage / 100;
      /END-FREE
     P                 E
