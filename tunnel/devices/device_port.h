#pragma once
#include <string>

namespace nt {

// The system's name of serial port n (COMn) and parallel port n (LPTn), n from 1.
std::string serial_port_device(unsigned long n);
std::string parallel_port_device(unsigned long n);

}  // namespace nt
