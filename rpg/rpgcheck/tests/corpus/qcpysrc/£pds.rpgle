      * Program status data structure shared by the batch programs
     D PgmStatus      SDS
     D  PgmName          *PROC
     D  PgmStatusCode    *STATUS
     D  JobName              244    253
     D  JobUser              254    263
     D  JobNumber            264    269S 0
