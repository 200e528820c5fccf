// Till receipt "STANDART (Template 1)" (32 columns), its alias "STANDART",
// and the 40-column twin "STANDART (Template 9)".
#include "tunnel/receipt/layout.h"
#include "tunnel/receipt/number_format.h"
#include "tunnel/receipt/template_table.h"
#include "tunnel/receipt/template_terms.h"

namespace nt {
namespace {

// Column widths of the two sizes of the layout.
struct Widths {
    int line;         // 32 / 40
    int tanggal;      // R() of the date on the "NO" line
    int spg;          // L() of the "SPG" field
    int opr;          // L() of the "OPR" line (41 on the wide one)
    int qty;          // L() of qty + satuan
    int amount;       // R() of price, line amount and discount
    int disc_label;   // L() of "DISC."
    int label;        // R() of footer labels
    int kontribusi;   // R() of the contribution amount
    bool savings;     // the savings account lines
};

// The values are positional, in the field order of Widths, and depend on each other. An item line
// takes 2 + qty + 1 + amount + 3 + amount: 2 + 6 + 1 + 10 + 3 + 10 = 32 here and 2 + 10 + 1 + 12 +
// 3 + 12 = 40 on the wide size. Changing amount therefore also means changing qty and disc_label.
constexpr Widths kNarrow{32, 10, 15, 32, 6, 10, 5, 11, 12, true};
constexpr Widths kWide{40, 18, 23, 41, 10, 12, 9, 19, 20, false};

// The widths are a template argument, not a parameter, so each size becomes a plain function with
// the signature the table expects, and the size is settled at registration.
template <const Widths& W>
void header(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    cetaknamatokomem1(s.buffer, job.store);
    s.buffer.add("NO : " + L(17, job.kode) + R(W.tanggal, job.tanggal));
    if (!job.tgljt.empty()) s.buffer.add(job.tgljt);
    if (!job.nama_pelanggan.empty()) {
        s.buffer.add(L(W.line, "Cust. " + job.nama_pelanggan));
        s.buffer.add(L(W.line, job.alamat_pelanggan));
    }
    s.buffer.add(L(W.spg, "SPG : " + job.nama_spg) + R(17, time_of_day(job, rg)));
    s.buffer.add(L(W.opr, "OPR : " + job.operator_));
    // Both voucher lines hang on the flag alone, so a remaining balance of zero is still printed
    // for a voucher sale.
    if (job.trx_vcr) {
        s.buffer.add("Pembayaran via voucher");
        s.buffer.add("Sisa Saldo Voucher : " + format_mask(job.sisa_saldo_voucher, "#,###.##", rg));
    }
    s.buffer.add(rule(W.line));
}

template <const Widths& W>
void item(RenderState& s, const PrintJob& job, const PrintJobItem& it) {
    const Regional& rg = s.rg;
    s.buffer.add(L(W.line, it.nama_barang));
    s.buffer.add(B(2) + L(W.qty, it.qty + it.satuan) + B(1) + RN(W.amount, it.harga, rg) + B(3) +
                 RN(W.amount, line_amount(it, rg), rg));
    if (add_row_saving(s, it))
        s.buffer.add(" **" + L(W.disc_label, "DISC.") + B(1) + B(W.amount) + B(3) +
                     discount_field(W.amount, job, it, rg));
}

template <const Widths& W>
void footer(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    auto amount = [&](const std::string& text, const char* key) { return footer_key_amount(text, rg, key); };
    s.buffer.add(rule(W.line));
    if (is_positive(job.jumlah_bayar_kontribusi, rg))
        s.buffer.add(L(20, "Kontribusi         : ") +
                     RN(W.kontribusi, amount(job.jumlah_bayar_kontribusi, "jumlah_bayar_kontribusi"), rg));
    add_subtotal_lines(s, job, "Subtotal: ", "Disc.   : ", "PPN.    : ",
                       [](std::string_view label, const std::string& a, const Regional& r) {
                           return B(6) + B(3) + R(W.label, label) + RN(12, a, r);
                       });
    if (is_nonzero(job.card_rupiah, rg))
        s.buffer.add(B(6) + B(3) + R(W.label, "Card.   : ") + RN(12, amount(job.card_rupiah, "card_rupiah"), rg));
    if (job.pembulatan > Amount())
        s.buffer.add(B(6) + B(3) + R(11, "Pemb.   : ") + RN(12, format_general(job.pembulatan, rg), rg));
    s.buffer.add("ITEM :" + RN(3, format_general(s.total_qty, rg), rg) + R(W.label, "Total   : ") +
                 RN(12, amount(job.grandtotal, "grandtotal"), rg));
    s.buffer.add("@ITEM:" + RN(3, format_whole(s.jumlah_baris), rg) + R(W.label, "Bayar   : ") +
                 RN(12, footer_amount(job.bayar_amount, rg), rg));
    s.buffer.add(B(1) + B(8) + R(W.label, "Kembali : ") + RN(12, footer_amount(job.kembali, rg), rg));
    s.buffer.add(rule(W.line));
    if (W.savings && job.jum_tambah_tab_pelanggan > Amount()) {
        s.buffer.add("Saldo Awal(Tabungan) : " + RN(8, footer_amount(job.jum_awal_tab_pelanggan, rg), rg));
        s.buffer.add("Tambahan(Tabungan)   : " + RN(8, footer_amount(job.jum_tambah_tab_pelanggan, rg), rg));
        s.buffer.add("Saldo Akhir(Tabungan): " + RN(8, footer_amount(job.jum_akhir_tab_pelanggan, rg), rg));
        s.buffer.add(rule(32));
    }
    if (job.member) s.buffer.add("Member : " + job.nama_pelanggan);
    s.buffer.add(job.footer);
    for (int i = 0; i < 5; ++i) s.buffer.add("");
}

}  // namespace

void add_standard_template1_family(TemplateTable& table) {
    // One layout value serves two names, so a change to kNarrow or to the functions shows on both
    // "STANDART" and "STANDART (Template 1)".
    const TemplateLayout narrow{header<kNarrow>, item<kNarrow>, footer<kNarrow>};
    table["STANDART (Template 1)"] = narrow;
    table["STANDART"] = narrow;
    table["STANDART (Template 9)"] = TemplateLayout{header<kWide>, item<kWide>, footer<kWide>};
}

}  // namespace nt
