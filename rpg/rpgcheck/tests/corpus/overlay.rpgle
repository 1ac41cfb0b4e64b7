     HDFTACTGRP(*NO)
     DPhone            DS
     D  Full                         10A
     D  Area                          3A   OVERLAY(Full)
     D  Exchange                      3A   OVERLAY(Full:4)
     D  Line                          4A   OVERLAY(Full:*NEXT)
     DAddress          DS                  INZ
     D  Street                 1     30A
     D  City                  31     50A
     D  Zip                   51     55S 0
      /FREE
       Full = '5551234567';
       dsply ('(' + Area + ') ' + Exchange + '-' + Line);
       *inlr = *on;
      /END-FREE
