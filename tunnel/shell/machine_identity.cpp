/*
 * Builds the station id from the fixed prefix and the output without its line breaks; spaces stay,
 * and empty output gives the prefix alone.
 */
#include "tunnel/shell/machine_identity.h"

namespace nt {

std::string station_id_from_output(const std::string& output) {
    std::string id = kStationIdPrefix;
    for (char c : output)
        if (c != '\n' && c != '\r') id.push_back(c);
    return id;
}

}  // namespace nt
