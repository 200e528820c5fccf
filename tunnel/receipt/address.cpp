/*
 * Cuts a store address into at most 16 slots, either at line feeds or every 34 bytes, and writes
 * store header lines to the receipt buffer. Both splitters empty that buffer, so they must run
 * before anything that is meant to stay in it is added.
 */
#include "tunnel/receipt/address.h"

#include "tunnel/receipt/job_error.h"
#include "tunnel/receipt/layout.h"

namespace nt {
namespace {

// The bound is tested before the write, so a 17th piece throws while the first 16 are already in
// their slots.
void store_slot(AddressSlots& slots, size_t& next, std::string piece) {
    if (next >= slots.size()) throw JobError("store address has more than 16 lines");
    slots[next++] = std::move(piece);
}

}  // namespace

void pecah_array_dengan_counter(std::string_view s, int /*n*/, ReceiptBuffer& buffer, AddressSlots& alamat_baris) {
    buffer.clear();
    alamat_baris.fill(std::string());
    size_t next = 0;
    std::string line;
    bool started = false;  // a character other than leading blanks was seen in this line
    for (char c : s) {
        if (c == '\n') {
            store_slot(alamat_baris, next, std::move(line));
            line.clear();
            started = false;
            continue;
        }
        if (!started && c == ' ') continue;
        started = true;
        if (c != '\r') line.push_back(c);
    }
    // The last line has no line feed to store it. "A\nB" fills two slots and "A\n" one, while the
    // empty line inside "A\n\nB" keeps a slot of its own.
    if (started) store_slot(alamat_baris, next, std::move(line));
}

void pecah_array_alamat_toko(std::string_view s, ReceiptBuffer& buffer, AddressSlots& alamat_potong) {
    buffer.clear();
    alamat_potong.fill(std::string());
    size_t next = 0;
    std::string piece;
    for (char c : s) {
        // The piece is empty again after each cut, so blanks at the start of a later piece are
        // dropped as well and do not count towards the 34.
        if (piece.empty() && c == ' ') continue;
        piece.push_back(c);
        if (piece.size() == 34) {
            store_slot(alamat_potong, next, std::move(piece));
            piece.clear();
        }
    }
    if (!piece.empty()) store_slot(alamat_potong, next, std::move(piece));
}

void cetaknamatokomem1(ReceiptBuffer& buffer, const StoreInfo& store) {
    buffer.add(store.nama_toko);
    if (!store.npwp2.empty()) buffer.add(store.npwp2);
    buffer.add(store.alamat_toko);
    buffer.add(store.nama_kota);
}

void buatheadercustom(ReceiptBuffer& buffer, std::string_view a, std::string_view b, std::string_view c,
                      std::string_view d) {
    for (int i = 0; i < 6; ++i) buffer.add("");
    for (std::string_view right : {b, c, d}) buffer.add(B(25) + std::string(a) + B(25) + std::string(right));
    buffer.add("");
    buffer.add("");
}

}  // namespace nt
