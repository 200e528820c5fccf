// The local clock of date_format.h, from the system's local time.
#include "tunnel/receipt/date_format.h"

#include <windows.h>

namespace nt {

LocalTime LocalTime::now() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return LocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

}  // namespace nt
