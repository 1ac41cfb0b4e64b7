      * String helper prototypes
     DCenter           PR           200A   VARYING
     D  text                        200A   CONST VARYING
     D  width                         5I 0 VALUE
     DUpperCase        PR           200A   VARYING
     D  text                        200A   CONST VARYING
