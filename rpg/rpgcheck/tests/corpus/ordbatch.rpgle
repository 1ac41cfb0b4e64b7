     H DFTACTGRP(*NO) ACTGRP(*CALLER)
      * Order batches: arrays of qualified order structures whose line
      * arrays are LIKEDS subfields, dimensions taken from named constants
      * defined further down, element counts of indexed subfields.
      /COPY QCPYSRC,CONSTS
     D Order_t         DS                  QUALIFIED TEMPLATE
     D  id                            7P 0
     D  status                        1A
     D  lineCount                     5I 0
     D  lines                              LIKEDS(OrderLine_t)
     D                                     DIM(MAX_ORDER_LINES)
     D Batch           DS                  LIKEDS(Order_t) DIM(BATCH_SIZE)
     D Current         DS                  LIKEDS(Order_t)
     D Totals          DS                  QUALIFIED DIM(BATCH_SIZE)
     D  id                            7P 0
     D  amount                       11P 2
     D Shipped         S               N   DIM(BATCH_SIZE)
     D Slots           S              5I 0 DIM(%ELEM(Batch(1).lines))
     D o               S             10I 0
     D l               S             10I 0
     D Count           S             10I 0
     D Amount          S             11P 2
     D BATCH_SIZE      C                   25
     D MAX_ORDER_LINES...
     D                 C                   30
      /FREE
        Count = 0;
        for o = 1 to %elem(Batch);
          Batch(o).id = o;
          Batch(o).status = STATUS_OPEN;
          Batch(o).lineCount = %elem(Batch(o).lines);
          for l = 1 to %elem(Batch(o).lines);
            Batch(o).lines(l).item = 'PART';
            Batch(o).lines(l).qty = l;
            Batch(o).lines(l).price = 1.50;
          endfor;
        endfor;
        for o = 1 to %elem(Totals);
          Current = Batch(o);
          Amount = 0;
          for l = 1 to Current.lineCount;
            Amount += Current.lines(l).qty * Current.lines(l).price;
          endfor;
          Totals(o).id = Current.id;
          Totals(o).amount = Amount;
          Shipped(o) = Current.status = STATUS_CLOSED;
          Slots(%elem(Slots)) = %size(Batch(o).lines) / %size(OrderLine_t);
          Count += 1;
        endfor;
        *inlr = *on;
      /END-FREE
