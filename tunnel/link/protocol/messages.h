#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace nt {

// The tunnel's text vocabulary.
namespace msg {
inline constexpr std::string_view kGreeting = "SUKSES#KONEKSI";
inline constexpr std::string_view kNoReconnect = "JANGAN_KONEK_LAGI";
inline constexpr std::string_view kPong = "PONG";
inline constexpr std::string_view kPing = "PING";
inline constexpr std::string_view kPrintAck = "CETAK_NOTA_SUKSES";
inline constexpr std::string_view kExit = "EXIT";
inline constexpr std::string_view kExitOk = "EXIT_OKE";
inline constexpr std::string_view kPairing = "KODE_OTO#";
inline constexpr std::string_view kLinked = "LINKED#";
inline constexpr std::string_view kPrint = "CETAK_NOTA#";
inline constexpr std::string_view kDocumentMarker = "###=>";
}  // namespace msg

// "LOGIN#" station "#P#" printers "#JN#" templates, lists joined with ";"
// (empty entries at the front of a list leave no separator).
std::string build_login_message(std::string_view station_id, const std::vector<std::string>& printers,
                                const std::vector<std::string>& templates);

// Whether a printer's name can stand in the login's list: one holding its
// separator ";" or the field separator "#" would reach the server as other
// names, or break the fields after it.
bool fits_login_list(std::string_view name);

// What the receive side does with a text, on the text exactly as received.
enum class LinkText { Greeting, NoReconnect, Pong, ToInbox };
LinkText classify_link_text(std::string_view text);

// What the dispatcher does with an Inbox text.
enum class InboxText { Pairing, Exit, Linked, PrintRequest, Ignored };
InboxText classify_inbox_text(std::string_view text);

// Everything after the first "#" of the whole text ("" when there is none).
std::string extract_field(std::string_view text);

// Everything after the first "###=>"; without the marker, the text from its
// fifth character on.
std::string extract_print_document(std::string_view text);
// A print request's own name: the text between "CETAK_NOTA#" and "###=>"
// ("" when it has none).
std::string extract_request_id(std::string_view text);

}  // namespace nt
