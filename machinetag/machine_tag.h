#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nt {

// The application key the machine id is hashed with. Changing it changes
// every station's identity (and so its pairing), hence the fixed default.
inline constexpr std::string_view kDefaultMachineTagKey = "norvane_tunnel station identity 1";

// The system's own machine id (Linux: /etc/machine-id or D-Bus's copy;
// Windows: the registry's MachineGuid); nothing when it has none.
std::optional<std::string> system_machine_id();
// Where system_machine_id() looks, for a message that it found nothing.
std::string system_machine_id_source();

// The machine id of the first file that holds one, without blanks and line ends.
std::optional<std::string> read_machine_id(const std::vector<std::string>& files);

// The identifier the tunnel server sees: HMAC-SHA256 of the machine id
// under the key, first 16 bytes as 32 upper-case hex digits. The machine
// id itself never leaves the machine.
std::string machine_tag(std::string_view machine_id, std::string_view key);

}  // namespace nt
