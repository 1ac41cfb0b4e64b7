     HDFTACTGRP(*NO) BNDDIR('QC2LE')
     DSendDtaq         PR                  EXTPGM('QSNDDTAQ')
     D  queue                        10A   CONST
     D  library                      10A   CONST
     D  length                        5P 0 CONST
     D  data                        100A   CONST
     DMessage          S            100A   INZ('REFRESH')
      /FREE
       SendDtaq('WORKQ' : 'APPLIB' : %len(%trimr(Message)) : Message);
       *inlr = *on;
      /END-FREE
