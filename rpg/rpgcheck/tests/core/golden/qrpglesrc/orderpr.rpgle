      * Prototypes of the order service
     DOrderTotal       PR            11P 2
     D  orderNo                       7P 0 CONST
