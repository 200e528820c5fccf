#include "machinetag/machine_tag.h"

namespace nt {
namespace {

const std::vector<std::string> kMachineIdFiles = {"/etc/machine-id", "/var/lib/dbus/machine-id"};

}  // namespace

std::optional<std::string> system_machine_id() { return read_machine_id(kMachineIdFiles); }

std::string system_machine_id_source() { return kMachineIdFiles[0] + " or " + kMachineIdFiles[1]; }

}  // namespace nt
