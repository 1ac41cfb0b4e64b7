     HDFTACTGRP(*NO)
      * Résumé des écritures – année fiscale
     DTotal            S             13P 2 INZ(0)
     DTitle            S             30A   INZ('Écritures de l''année')
     C                   DSPLY                   Title
     C                   SETON                                        LR
