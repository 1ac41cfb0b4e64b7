     HDFTACTGRP(*NO)
     FCONFIG    IF   E           K DISK
     DSetting          S             50A
     DReady            S               N
     C                   IF        Ready
     C                   DSPLY                   Setting
     C                   ENDIF
     C                   SETON                                        LR
     C     *INZSR        BEGSR
     C                   READ      CONFIG                                 90
     C                   EVAL      Ready = NOT *IN90
     C                   ENDSR
