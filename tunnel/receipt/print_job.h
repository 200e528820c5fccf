#pragma once
#include <string>
#include <vector>

#include "tunnel/receipt/address.h"
#include "tunnel/receipt/amount.h"
#include "tunnel/receipt/date_format.h"

namespace nt {

// One item row as the renderers receive it. Text columns are in the
// printer's code page; numeric columns are Money texts ("#,###.##").
struct PrintJobItem {
    std::string nomor;  // row number, "1" for the first row
    std::string kode_barang;
    std::string nama_barang;
    std::string satuan;
    std::string qty;
    std::string harga;
    std::string diskon_persen;
    std::string diskon_rupiah;
    std::string subtotal_item;
    std::string keterangan_item;
    std::string harga_beli;
    std::string konversi;
    std::string merek;
    std::string jenis_diskon;
    // The values behind qty and harga, with all four decimals, for the sums.
    Amount qty_value;
    Amount harga_value;
};

// The fields of one print request. Texts are in the printer's code page;
// "Money" fields are Money texts; Amount fields are fixed-point values.
struct PrintJob {
    std::string transaksi;
    std::string jenis_nota;
    std::string list_printer;
    std::string kode;
    StoreInfo store;  // nama_toko, npwp2, processed alamat_toko, nama_kota
    std::string tanggal;
    std::string tgljt;
    std::string nama_pelanggan;
    std::string alamat_pelanggan;
    std::string telp_pelanggan;
    std::string kode_pelanggan;
    std::string kota_pelanggan;
    std::string nama_spg;
    std::string operator_;
    bool trx_vcr = false;
    Amount sisa_saldo_voucher;
    std::string novisa;
    std::string pelangganvisa;
    std::string nama_sales;
    std::string kode_sales;
    std::string keterangan;
    std::string cagen;
    std::string jenis;
    std::string footer;
    std::string footer_faktur;
    std::string footer_faktur2;
    std::string jumlah_point_member;
    bool member = false;
    std::string jt;
    std::string ket_npwp;
    std::string npwp;
    std::string npwp3;
    std::string nonppkp;

    std::string disc_persen;
    std::string disc_rupiah;  // Money
    std::string tax_rupiah;   // Money
    std::string subtotal;     // Money
    std::string grandtotal;   // Money
    std::string bayar;        // Money
    Amount bayar_amount;
    std::string totaldpp;
    std::string totalsetelahongkir;
    std::string mp_via1;
    std::string mp_via2;
    std::string dp;
    std::string totalpiutang;
    std::string totalsemua;
    std::string ongkoskirim;
    std::string jasakirim;
    std::string card_rupiah;
    std::string jumlah_bayar_kontribusi;
    Amount kembali;
    Amount pembulatan;
    Amount jum_tambah_tab_pelanggan;
    Amount jum_awal_tab_pelanggan;
    Amount jum_akhir_tab_pelanggan;
    bool multi_pay = false;
    bool bayarkontribusianggota = false;

    // Derived while reading.
    std::string cara_bayar;
    std::string judul_faktur;
    bool tunai = true;
    LocalTime waktu_cetak;
};

}  // namespace nt
