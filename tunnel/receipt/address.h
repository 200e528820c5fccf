#pragma once
#include <array>
#include <string>
#include <string_view>

#include "tunnel/receipt/receipt_buffer.h"

namespace nt {

using AddressSlots = std::array<std::string, 16>;

// The store fields every store header prints.
struct StoreInfo {
    std::string nama_toko;
    std::string npwp2;
    std::string alamat_toko;  // processed: lines separated by CR LF
    std::string nama_kota;
};

// The line splitters. Each empties the buffer and all 16 slots first, and
// throws JobError after storing 16 pieces when there are more.
void pecah_array_dengan_counter(std::string_view s, int n, ReceiptBuffer& buffer, AddressSlots& alamat_baris);
inline void pecah_array(std::string_view s, ReceiptBuffer& buffer, AddressSlots& alamat_baris) {
    pecah_array_dengan_counter(s, 35, buffer, alamat_baris);
}
void pecah_array_alamat_toko(std::string_view s, ReceiptBuffer& buffer, AddressSlots& alamat_potong);

// Store name, "npwp2" when not empty, address, city: a line each.
void cetaknamatokomem1(ReceiptBuffer& buffer, const StoreInfo& store);
// Six empty lines, three lines "25 blanks + a + 25 blanks + b|c|d", two empty lines.
void buatheadercustom(ReceiptBuffer& buffer, std::string_view a, std::string_view b, std::string_view c,
                      std::string_view d);

}  // namespace nt
