      * Shared constants and templates
     DMAX_LINES        C                   CONST(99)
     DSTATUS_OPEN      C                   CONST('O')
     DSTATUS_CLOSED    C                   CONST('C')
     DOrderLine_t      DS                  QUALIFIED TEMPLATE
     D  item                         15A
     D  qty                           7P 0
     D  price                         9P 2
