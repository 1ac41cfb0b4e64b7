      * API error structure
     DApiError         DS                  QUALIFIED
     D  bytesProv                    10I 0 INZ(%SIZE(ApiError))
     D  bytesAvail                   10I 0 INZ(0)
     D  msgId                         7A
     D  reserved                      1A
     D  msgData                     256A
