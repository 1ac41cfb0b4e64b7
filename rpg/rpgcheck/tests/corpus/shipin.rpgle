     H DATFMT(*ISO)
     FSHIPIN    IP   F  100        DISK
     FQPRINT    O    F  132        PRINTER OFLIND(*INOF)
     D ShipTotal       S             11P 2 INZ(0)
     D NoteLen         S              5I 0
     ISHIPIN    NS  01    1 CH
     I                                  2    9  SHIPNO
     I                             P   10   14 2SHIPAMT
     I                             B   15   16 0SHIPQTY
     I                             I   17   20 0SHIPWGT
     I                        *ISO D   21   30  SHIPDATE
     I                        *VAR A   31   52  SHIPNOTE
     ISHIPIN    NS  02    1 CD
     I                                  2    9  SHIPNO
     I                             P   10   14 2SHIPAMT
     I                                 15   44  DLVNAME
     C   01              EVAL      ShipTotal = ShipTotal + SHIPAMT
     C   01              EVAL      NoteLen = %LEN(SHIPNOTE)
     C   01              MOVE      SHIPNO        LASTNO            8
     C   01              Z-ADD     SHIPQTY       QTYSAV            4 0
     C   01              EXCEPT    SHIPLN
     C   02              EXCEPT    DLVLN
     CLR                 EXCEPT    TOTALS
     OQPRINT    E            SHIPLN      1
     O                       SHIPNO              10
     O                       SHIPDATE            22
     O                       QTYSAV        1     30
     O                       SHIPWGT       1     45
     O                       SHIPAMT       1     60
     OQPRINT    E            DLVLN       1
     O                       LASTNO              10
     O                       DLVNAME             42
     O                       NoteLen       1     50
     OQPRINT    E            TOTALS      2
     O                                           20 'Shipped'
     O                       ShipTotal     1     40
