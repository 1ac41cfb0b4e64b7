// The texts of the record-access library's connection layer, recordtexts.rc.
// A test checks that they agree with the script and that the library's
// sources use no number of the script bare.
#pragma once

namespace recordtext {
inline constexpr unsigned long kHostConnection = 5653;  // "Host Connection"
inline constexpr unsigned long kHostNameNotResolved = 5664;  // "The host name %s cannot be resolved. Check th"
inline constexpr unsigned long kConnectionRefused = 5665;  // "The sign-on server of %s does not accept a connec"
inline constexpr unsigned long kSendFailed = 5666;  // "Sending to the sign-on server of %s failed."
inline constexpr unsigned long kReceiveFailed = 5667;  // "Receiving from the sign-on server of %s fa"
inline constexpr unsigned long kConnectionReset = 5668;  // "The connection to %s was reset."
inline constexpr unsigned long kConnectionTimedOut = 5669;  // "The connection to %s timed out."
inline constexpr unsigned long kNetworkUnreachable = 5670;  // "The network of %s cannot be reached."
inline constexpr unsigned long kHostUnreachable = 5671;  // "The host %s cannot be reached."
inline constexpr unsigned long kNoTcpIpSupport = 5672;  // "The TCP/IP support of this workstation"
inline constexpr unsigned long kCommunicationFailed = 5673;  // "Communication with the sign-on server of %s"
inline constexpr unsigned long kPasswordsDiffer = 5700;  // "The new password and its confirmatio"
inline constexpr unsigned long kPasswordExpired = 5701;  // "The password of user %s on host %s has expired. Do y"
inline constexpr unsigned long kPartnersNotListed = 5702;  // "The APPC partners of this workstatio"
inline constexpr unsigned long kCurrentPasswordWrong = 5899;  // "The current password is not correct."
}  // namespace recordtext
