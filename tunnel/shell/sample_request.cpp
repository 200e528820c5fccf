/*
 * Supplies a fixed request: a prefix up to "=>", then a JSON object whose numbers and flags are
 * written as strings. The amounts agree, with one item at 10000, a subtotal, grandtotal and bayar
 * of 10000 and a kembali of 0, so change them together.
 */
#include "tunnel/shell/sample_request.h"

namespace nt {

std::string sample_print_request() {
    return R"(CETAK_NOTA#CONTOH###=>{
  "transaksi": "cetaknota", "kode": "CONTOH-0001", "nama_toko": "TOKO CONTOH",
  "alamat_toko": "Jl. Contoh 1", "nama_kota": "JAKARTA", "tanggal": "2024-01-02", "tgljt": "",
  "nama_pelanggan": "UMUM", "alamat_pelanggan": "", "nama_spg": "", "operator": "KASIR",
  "trx_vcr": "False", "footer": "TERIMA KASIH", "member": "False", "jt": "0", "ket_npwp": "",
  "npwp": "", "npwp2": "", "npwp3": "", "nonppkp": "",
  "item": [["0001", "BARANG CONTOH", "PCS", "1", "10000", "0", "0", "10000", "", "9000", "1", "", ""]],
  "disc_persen": "0", "disc_rupiah": "0", "tax_rupiah": "0", "subtotal": "10000", "grandtotal": "10000",
  "bayar": "10000", "totaldpp": "0", "totalsetelahongkir": "10000", "mp_via1": "0", "mp_via2": "0",
  "dp": "0", "totalpiutang": "0", "totalsemua": "10000", "ongkoskirim": "0", "card_rupiah": "0",
  "jumlah_bayar_kontribusi": "0", "kembali": "0", "pembulatan": "0", "multi_pay": "False",
  "bayarkontribusianggota": "False"
})";
}

}  // namespace nt
