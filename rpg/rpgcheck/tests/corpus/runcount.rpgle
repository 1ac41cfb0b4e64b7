     H NOMAIN
      * Run counters: the count is exported to the programs bound to this
      * module, which add to it through BumpCount
     DRunCount         S             10I 0 EXPORT INZ(0)
     DBumpCount        PR            10I 0
     D  Step                         10I 0 VALUE
     PBumpCount        B                   EXPORT
     DBumpCount        PI            10I 0
     D  Step                         10I 0 VALUE
      /FREE
       RunCount = RunCount + Step;
       return RunCount;
      /END-FREE
     PBumpCount        E
