#pragma once
#include <string>

#include "tunnel/receipt/address.h"
#include "tunnel/receipt/amount.h"
#include "tunnel/receipt/receipt_buffer.h"
#include "tunnel/receipt/regional.h"

namespace nt {

// What the renderers of one job write to and accumulate.
struct RenderState {
    const Regional& rg;
    ReceiptBuffer buffer;
    AddressSlots alamat_baris;
    AddressSlots alamat_potong;
    // Sums over the item rows.
    int jumlah_baris = 0;
    Amount total_qty;
    Amount total_bruto;
    Amount total_hemat;
};

}  // namespace nt
