     HDFTACTGRP(*NO)
      * Prüfung der Überweisungsbeträge – Straße, café, naïve
     DAmount           S             11P 2 INZ(1234.50)
     DLabel            S             20A   INZ('Größe')
      /FREE
       // Ausgabe: Betrag für die Übersicht
       dsply Label;
       *inlr = *on;
      /END-FREE
