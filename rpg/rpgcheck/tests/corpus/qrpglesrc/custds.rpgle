      * Customer record layout shared by the customer programs
     DCustomer_t       DS                  QUALIFIED TEMPLATE
     D  id                            7P 0
     D  name                         40A
     D  city                         30A
     D  balance                      11P 2
     D  lastOrder                      D   DATFMT(*ISO)
