#include "tunnel/shell/binary_streams.h"

namespace nt {

void use_binary_standard_streams() {}  // POSIX streams carry bytes as they are

}  // namespace nt
