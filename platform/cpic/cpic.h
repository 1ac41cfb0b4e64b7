/* CPI-C, the Common Programming Interface for Communications: the calls,
   types and values of the conversation interface as programs of the tool set
   and the stand-in host use it. Conversations are mapped conversations of
   sync level none; records of at most 32,767 bytes per call. */
#ifndef PLATFORM_CPIC_CPIC_H
#define PLATFORM_CPIC_CPIC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CM_ENTRY extern __attribute__((visibility("default"))) void

typedef int32_t CM_INT32;
typedef CM_INT32 CM_RETURN_CODE;
typedef CM_INT32 CM_DATA_RECEIVED_TYPE;
typedef CM_INT32 CM_STATUS_RECEIVED;
typedef CM_INT32 CM_REQUEST_TO_SEND_RECEIVED;
typedef CM_INT32 CM_SEND_TYPE;
typedef CM_INT32 CM_DEALLOCATE_TYPE;
typedef CM_INT32 CM_CONVERSATION_STATE;

/* A conversation identifier: 8 bytes, opaque to the program. */
#define CM_CID_SIZE 8
/* Longest record a single Send_Data or Receive moves. */
#define CM_MAX_DATA_LENGTH 32767
/* Longest symbolic destination, transaction program and partner LU names. */
#define CM_SDN_SIZE 8
#define CM_TPN_SIZE 64
#define CM_PLN_SIZE 17

/* return_code */
#define CM_OK 0
#define CM_ALLOCATE_FAILURE_NO_RETRY 1
#define CM_ALLOCATE_FAILURE_RETRY 2
#define CM_CONVERSATION_TYPE_MISMATCH 3
#define CM_PIP_NOT_SPECIFIED_CORRECTLY 5
#define CM_SECURITY_NOT_VALID 6
#define CM_SYNC_LVL_NOT_SUPPORTED_LU 7
#define CM_SYNC_LVL_NOT_SUPPORTED_PGM 8
#define CM_TPN_NOT_RECOGNIZED 9
#define CM_TP_NOT_AVAILABLE_NO_RETRY 10
#define CM_TP_NOT_AVAILABLE_RETRY 11
#define CM_DEALLOCATED_ABEND 17
#define CM_DEALLOCATED_NORMAL 18
#define CM_PARAMETER_ERROR 19
#define CM_PRODUCT_SPECIFIC_ERROR 20
#define CM_PROGRAM_ERROR_NO_TRUNC 21
#define CM_PROGRAM_ERROR_PURGING 22
#define CM_PROGRAM_ERROR_TRUNC 23
#define CM_PROGRAM_PARAMETER_CHECK 24
#define CM_PROGRAM_STATE_CHECK 25
#define CM_RESOURCE_FAILURE_NO_RETRY 26
#define CM_RESOURCE_FAILURE_RETRY 27
#define CM_UNSUCCESSFUL 28
#define CM_DEALLOCATED_ABEND_SVC 30
#define CM_DEALLOCATED_ABEND_TIMER 31
#define CM_SVC_ERROR_NO_TRUNC 32
#define CM_SVC_ERROR_PURGING 33
#define CM_SVC_ERROR_TRUNC 34
#define CM_OPERATION_INCOMPLETE 35
#define CM_SYSTEM_EVENT 36
#define CM_OPERATION_NOT_ACCEPTED 37

/* data_received */
#define CM_NO_DATA_RECEIVED 0
#define CM_DATA_RECEIVED 1
#define CM_COMPLETE_DATA_RECEIVED 2
#define CM_INCOMPLETE_DATA_RECEIVED 3

/* status_received */
#define CM_NO_STATUS_RECEIVED 0
#define CM_SEND_RECEIVED 1
#define CM_CONFIRM_RECEIVED 2
#define CM_CONFIRM_SEND_RECEIVED 3
#define CM_CONFIRM_DEALLOC_RECEIVED 4

/* request_to_send_received */
#define CM_REQ_TO_SEND_NOT_RECEIVED 0
#define CM_REQ_TO_SEND_RECEIVED 1

/* send_type */
#define CM_BUFFER_DATA 0
#define CM_SEND_AND_FLUSH 1
#define CM_SEND_AND_CONFIRM 2
#define CM_SEND_AND_PREP_TO_RECEIVE 3
#define CM_SEND_AND_DEALLOCATE 4

/* deallocate_type */
#define CM_DEALLOCATE_SYNC_LEVEL 0
#define CM_DEALLOCATE_FLUSH 1
#define CM_DEALLOCATE_CONFIRM 2
#define CM_DEALLOCATE_ABEND 3

/* conversation_state */
#define CM_INITIALIZE_STATE 2
#define CM_SEND_STATE 3
#define CM_RECEIVE_STATE 4
#define CM_SEND_PENDING_STATE 5
#define CM_CONFIRM_STATE 6
#define CM_CONFIRM_SEND_STATE 7
#define CM_CONFIRM_DEALLOCATE_STATE 8

/* Accept_Conversation: takes the conversation that a partner allocated to
   this program (the program was started for it). */
CM_ENTRY CMACCP(unsigned char* conversation_ID, CM_RETURN_CODE* return_code);
/* Initialize_Conversation: a new conversation in Initialize state. The
   symbolic destination (8 characters, blank-padded, or blank) names the
   transaction program of the same name. */
CM_ENTRY CMINIT(unsigned char* conversation_ID, const unsigned char* sym_dest_name,
                CM_RETURN_CODE* return_code);
/* Set_TP_Name: the partner program to allocate (1 to 64 characters). */
CM_ENTRY CMSTPN(const unsigned char* conversation_ID, const unsigned char* TP_name,
                const CM_INT32* TP_name_length, CM_RETURN_CODE* return_code);
/* conversation_security_type */
#define CM_SECURITY_NONE 0
#define CM_SECURITY_PROGRAM 2
/* Longest security user ID and password. */
#define CM_SECURITY_TEXT_SIZE 10

/* Set_Conversation_Security_Type (before Allocate). */
CM_ENTRY CMSCST(const unsigned char* conversation_ID, const CM_INT32* security_type,
                CM_RETURN_CODE* return_code);
/* Set_Conversation_Security_User_ID and _Password (program security only). */
CM_ENTRY CMSCSU(const unsigned char* conversation_ID, const unsigned char* user_ID,
                const CM_INT32* user_ID_length, CM_RETURN_CODE* return_code);
CM_ENTRY CMSCSP(const unsigned char* conversation_ID, const unsigned char* password,
                const CM_INT32* password_length, CM_RETURN_CODE* return_code);
/* Allocate: starts the partner program; the conversation enters Send state. */
CM_ENTRY CMALLC(const unsigned char* conversation_ID, CM_RETURN_CODE* return_code);
/* Extract_Partner_LU_Name: up to 17 characters, not NUL-terminated. */
CM_ENTRY CMEPLN(const unsigned char* conversation_ID, unsigned char* partner_LU_name,
                CM_INT32* partner_LU_name_length, CM_RETURN_CODE* return_code);
/* Extract_Conversation_State. */
CM_ENTRY CMECS(const unsigned char* conversation_ID, CM_CONVERSATION_STATE* conversation_state,
               CM_RETURN_CODE* return_code);
/* Set_Send_Type: how the following Send_Data calls send. */
CM_ENTRY CMSST(const unsigned char* conversation_ID, const CM_SEND_TYPE* send_type,
               CM_RETURN_CODE* return_code);
/* Send_Data: one record of 0 to 32,767 bytes. */
CM_ENTRY CMSEND(const unsigned char* conversation_ID, const unsigned char* buffer,
                const CM_INT32* send_length, CM_REQUEST_TO_SEND_RECEIVED* request_to_send_received,
                CM_RETURN_CODE* return_code);
/* Receive (and wait): at most requested_length (0 to 32,767) bytes of the
   next record, and the partner's status. In Send state the conversation
   first turns to Receive state, giving the partner the turn. */
CM_ENTRY CMRCV(const unsigned char* conversation_ID, unsigned char* buffer,
               const CM_INT32* requested_length, CM_DATA_RECEIVED_TYPE* data_received,
               CM_INT32* received_length, CM_STATUS_RECEIVED* status_received,
               CM_REQUEST_TO_SEND_RECEIVED* request_to_send_received,
               CM_RETURN_CODE* return_code);
/* Set_Deallocate_Type. */
CM_ENTRY CMSDT(const unsigned char* conversation_ID, const CM_DEALLOCATE_TYPE* deallocate_type,
               CM_RETURN_CODE* return_code);
/* Deallocate: ends the conversation. */
CM_ENTRY CMDEAL(const unsigned char* conversation_ID, CM_RETURN_CODE* return_code);

#ifdef __cplusplus
}
#endif

#endif
