/*
 * Takes one reading of the system's local time, dropping its milliseconds.
 */
#include <windows.h>

#include "tunnel/receipt/date_format.h"

namespace nt {

LocalTime LocalTime::now() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return LocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

}  // namespace nt
