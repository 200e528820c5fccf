#include "tunnel/receipt/job_reader.h"

#include <charconv>
#include <limits>

#include "tunnel/receipt/job_error.h"
#include "tunnel/receipt/layout.h"
#include "tunnel/receipt/number_format.h"
#include "tunnel/receipt/template_names.h"

namespace nt {
namespace {

using json = nlohmann::json;

// Changes ASCII letters alone, so code page bytes above 127 pass through whatever the locale.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The plain decimal text of a JSON number, "." as decimal point.
std::string number_text(const json& v) {
    // is_number_integer is true for unsigned values too; they are read separately because those
    // above the signed maximum would not fit int64_t.
    if (v.is_number_integer()) return v.is_number_unsigned() ? std::to_string(v.get<uint64_t>())
                                                              : std::to_string(v.get<int64_t>());
    char buf[64];
    // to_chars writes the shortest text that reads back as the same double, with "." in any
    // locale. It may use an exponent, as in "1e+20", which Amount::parse accepts.
    auto res = std::to_chars(buf, buf + sizeof buf, v.get<double>());
    return std::string(buf, res.ptr);
}

// A whole JSON number as an Amount without going through its text; empty
// for a fraction or a number too large for that, so the text's reading decides.
std::optional<Amount> whole_amount(const json& v) {
    // The largest whole number whose scaled value still fits 64 bits, 922337203685477; the
    // multiplications below rely on it.
    constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / Amount::kScale;
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(kLimit)) return std::nullopt;
        return Amount::from_raw(static_cast<int64_t>(u) * Amount::kScale);
    }
    if (!v.is_number_integer()) return std::nullopt;
    const int64_t i = v.get<int64_t>();
    if (i > kLimit || i < -kLimit) return std::nullopt;
    return Amount::from_raw(i * Amount::kScale);
}

// s with every `from` replaced by `to`, in one pass: replacing in place
// moves the rest of the text each time, which a long text full of escapes
// turns into time that grows with the square of its length.
std::string replaced(std::string_view s, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    for (size_t hit; (hit = s.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
        out.append(s.substr(pos, hit - pos));
        out.append(to);
    }
    out.append(s.substr(pos));
    return out;
}

// The shortest text of an Amount: no grouping, no trailing zeros.
std::string shortest_text(Amount v, char decimal_separator) {
    Regional plain;
    plain.decimal_separator = decimal_separator;
    return format_mask(v, "0.####", plain);
}

// A cell's value goes through its shortest text, read back as a Money text.
// With a decimal separator that cannot be mistaken for part of a number the
// text reads back as the same value, so the text is only made for the others.
Amount through_shortest_text(Amount value, const Regional& rg) {
    constexpr std::string_view kAmbiguous = "0123456789+-@";
    if (kAmbiguous.find(rg.decimal_separator) == std::string_view::npos) return value;
    // If the text does not read back as a number, the value goes on unchanged.
    return Amount::parse(bersihkan_angka(shortest_text(value, rg.decimal_separator), rg), rg).value_or(value);
}

constexpr const char* kColumnNames[13] = {"kode_barang",    "nama_barang",     "satuan",    "qty",     "harga",
                                          "diskon_persen",  "diskon_rupiah",   "subtotal_item",
                                          "keterangan_item", "harga_beli",     "konversi",  "merek",
                                          "jenis_diskon"};

// Needs job.jt to be filled. A jt other than the five listed leaves cara_bayar empty, and each one
// but "0" gets the credit title.
void derive_payment_terms(PrintJob& job, const Regional& rg) {
    const std::string jt = bersihkan_angka(job.jt, rg);
    job.tunai = jt == "0";
    job.judul_faktur = job.tunai ? "FAKTUR PENJUALAN CASH" : "FAKTUR PENJUALAN KREDIT";
    if (job.tunai) job.cara_bayar = "Cash";
    else if (jt == "7") job.cara_bayar = "1 Minggu";
    else if (jt == "14") job.cara_bayar = "2 Minggu";
    else if (jt == "21") job.cara_bayar = "3 Minggu";
    else if (jt == "30") job.cara_bayar = "1 Bulan";
    else job.cara_bayar.clear();
}

}  // namespace

JobReader::JobReader(const json& document, const Regional& rg, const CodePage& code_page)
    : doc_(document), rg_(rg), cp_(code_page) {}

// Returns a pointer into the document, valid as long as the document is not changed. Null stands
// for both a missing key and a JSON null, so callers need one test for the two.
const json* JobReader::find(std::string_view key) const {
    auto it = doc_.find(key);
    if (it == doc_.end() || it->is_null()) return nullptr;
    return &*it;
}

// Gives nothing for lists and objects; callers decide whether that is an error. Strings pass the
// control character filter, and a number such as 1.5 gets the regional separator, so it looks like
// typed text.
std::optional<std::string> JobReader::to_text(const json& v) const {
    if (v.is_string()) return cp_.from_outside(v.get_ref<const std::string&>());
    if (v.is_number()) {
        std::string t = number_text(v);
        for (char& c : t)
            if (c == '.') c = rg_.decimal_separator;
        return t;
    }
    if (v.is_boolean()) return std::string(v.get<bool>() ? "True" : "False");
    return std::nullopt;
}

std::string JobReader::display(const json& v) const {
    if (v.is_string()) return "\"" + short_part(v.get_ref<const std::string&>()) + "\"";
    return short_part(v.dump(-1, ' ', false, json::error_handler_t::replace));
}

void JobReader::note_if_doubtful(std::string field, const json& value, std::string_view text, Amount reading) const {
    if (!value.is_string() || !grouping_out_of_place(text, rg_)) return;
    doubtful_.push_back({std::move(field), short_part(value.get_ref<const std::string&>()), reading});
}

void JobReader::look_at_amount_text(std::string_view key) const {
    const json* v = find(key);
    if (!v || !v->is_string()) return;
    const std::string t = *to_text(*v);
    if (auto value = Amount::parse(bersihkan_angka(t, rg_), rg_)) note_if_doubtful(key_name(key), *v, t, *value);
}

std::optional<std::string> JobReader::text(std::string_view key) const {
    const json* v = find(key);
    return v ? to_text(*v) : std::nullopt;
}

std::optional<std::string> JobReader::name(std::string_view key) const {
    const json* v = find(key);
    // A string comes back byte for byte, with no code page conversion and no '?' put in; other
    // types take the same way as text.
    if (v && v->is_string()) return v->get<std::string>();
    return v ? to_text(*v) : std::nullopt;
}

// The fallback also covers a list or an object under the key. An empty string counts as present
// and is returned as it is.
std::string JobReader::optional_text(std::string_view key, std::string_view fallback) const {
    auto t = text(key);
    return t ? *t : std::string(fallback);
}

std::string JobReader::required_text(std::string_view key) const {
    const json* v = find(key);
    // Missing and wrongly typed values are told apart so that the message can show the value it
    // refuses.
    if (!v) throw JobError(key_name(key) + " is missing");
    auto t = to_text(*v);
    if (!t) throw JobError(key_name(key) + ": " + display(*v) + " is not a text");
    return *t;
}

// Accepts a JSON true or the text "true" in any case. Anything else, the number 1 included, is
// false without an error.
bool JobReader::optional_flag(std::string_view key) const {
    const json* v = find(key);
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    auto t = to_text(*v);
    return t && upper(*t) == "TRUE";
}

bool JobReader::required_flag(std::string_view key) const {
    const json* v = find(key);
    if (v && v->is_boolean()) return v->get<bool>();
    // Reached for a missing key as well, where required_text throws. A text other than "true" in
    // any case is false, not an error.
    return upper(required_text(key)) == "TRUE";
}

std::string JobReader::required_money(std::string_view key) const {
    const std::string t = required_text(key);
    auto value = Amount::parse(bersihkan_angka(t, rg_), rg_);
    if (!value) throw JobError(key_name(key) + ": " + display(*find(key)) + " is not a number");
    note_if_doubtful(key_name(key), *find(key), t, *value);
    return money_text(*value);
}

// Missing or unreadable values become zero. Text is parsed as it stands, without the cleaning by
// bersihkan_angka that the normalised reading below adds.
Amount JobReader::optional_amount(std::string_view key) const {
    const json* v = find(key);
    if (!v) return Amount();
    // A JSON number is read from its own "." text, so the regional separator plays no part.
    if (v->is_number()) return Amount::parse(number_text(*v), '.').value_or(Amount());
    auto t = to_text(*v);
    return t ? Amount::parse(*t, rg_).value_or(Amount()) : Amount();
}

Amount JobReader::optional_normalised_amount(std::string_view key) const {
    const json* v = find(key);
    if (!v) return Amount();
    if (v->is_number()) return Amount::parse(number_text(*v), '.').value_or(Amount());
    auto t = to_text(*v);
    if (!t) return Amount();
    auto value = Amount::parse(bersihkan_angka(*t, rg_), rg_);
    if (value) note_if_doubtful(key_name(key), *v, *t, *value);
    return value.value_or(Amount());
}

std::string JobReader::money_text(Amount value) const { return format_mask(value, "#,###.##", rg_); }

// Returns a reference into the document, not a copy; an empty list is accepted.
const json& JobReader::items() const {
    const json* v = find("item");
    if (!v) throw JobError(key_name("item") + " is missing");
    if (!v->is_array()) throw JobError(key_name("item") + " is not a list of rows");
    return *v;
}

PrintJobItem JobReader::read_row(const json& row, int number) const {
    // Built only for a message: most rows never fail.
    auto where = [&] { return "item row " + std::to_string(number); };
    if (!row.is_array()) throw JobError(where() + " is not a list of 13 values");
    if (row.size() < 13)
        throw JobError(where() + " has " + std::to_string(row.size()) + " values, needs 13");
    auto cell_name = [&](size_t col) {
        return where() + ", column " + std::to_string(col) + " (\"" + kColumnNames[col] + "\")";
    };
    auto text_cell = [&](size_t col) -> std::string {
        const json& v = row[col];
        if (v.is_null()) return {};
        auto t = to_text(v);
        if (!t) throw JobError(cell_name(col) + ": " + display(v) + " is not a text");
        return *t;
    };
    // A numeric cell: a JSON number, or a text that reads with "." or the
    // regional decimal separator.
    auto number_cell = [&](size_t col) -> Amount {
        const json& v = row[col];
        std::optional<Amount> value;
        if (v.is_number()) {
            value = whole_amount(v);
            if (!value) value = Amount::parse(number_text(v), '.');
        } else if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            value = Amount::parse(s, '.');
            if (!value) value = Amount::parse(s, rg_);
        }
        if (!value) throw JobError(cell_name(col) + ": " + display(v) + " is not a number");
        return through_shortest_text(*value, rg_);
    };

    PrintJobItem item;
    item.nomor = std::to_string(number);
    item.kode_barang = text_cell(0);
    item.nama_barang = text_cell(1);
    item.satuan = text_cell(2);
    item.qty_value = number_cell(3);
    item.qty = money_text(item.qty_value);
    item.harga_value = number_cell(4);
    item.harga = money_text(item.harga_value);
    {
        const std::string persen = text_cell(5);
        auto value = Amount::parse(bersihkan_angka(persen, rg_), rg_);
        if (!value) throw JobError(cell_name(5) + ": " + display(row[5]) + " is not a number");
        note_if_doubtful(cell_name(5), row[5], persen, *value);
        item.diskon_persen = money_text(*value);
    }
    item.diskon_rupiah = money_text(number_cell(6));
    item.subtotal_item = money_text(number_cell(7));
    item.keterangan_item = text_cell(8);
    item.harga_beli = money_text(number_cell(9));
    item.konversi = money_text(number_cell(10));
    item.merek = text_cell(11);
    item.jenis_diskon = text_cell(12);
    return item;
}

std::string process_store_address(std::string a) {
    a = replaced(a, "\\r\\n", "\r\n");
    a = replaced(a, "\\n", "\n");
    a = replaced(a, "\\r", "\r");
    if (a.find("\r\n") != std::string::npos) return a;
    if (a.find('\n') != std::string::npos) return replaced(a, "\n", "\r\n");
    if (a.find('\r') != std::string::npos) return replaced(a, "\r", "\r\n");
    return a;
}

// Returns false for another kind of transaction, with nothing but transaksi filled in. After that,
// the first required key that is missing or not a text throws and leaves the job partly filled.
bool read_job_head(const JobReader& r, PrintJob& job, const std::vector<std::string>& installed_printers) {
    job.transaksi = r.required_text("transaksi");
    if (job.transaksi != "cetaknota") return false;
    job.jenis_nota = r.optional_text("jenis_nota", kTemplateNames[0]);
    // The spooler's names are UTF-8, as the login listed them: not the printer's code page.
    auto printer = r.name("list_printer");
    // The key wins even when it is empty; without it the first installed printer is taken, or an
    // empty name if there are none.
    job.list_printer = printer ? *printer : (installed_printers.empty() ? "" : installed_printers.front());
    job.kode = r.optional_text("kode");
    job.store.nama_toko = r.optional_text("nama_toko");
    job.store.alamat_toko = r.optional_text("alamat_toko");
    job.store.nama_kota = r.optional_text("nama_kota");
    job.tanggal = r.optional_text("tanggal");
    job.tgljt = r.optional_text("tgljt");
    job.nama_pelanggan = r.required_text("nama_pelanggan");
    job.alamat_pelanggan = r.optional_text("alamat_pelanggan");
    job.telp_pelanggan = r.optional_text("telp_pelanggan");
    job.kode_pelanggan = r.optional_text("kode_pelanggan");
    job.kota_pelanggan = r.optional_text("kota_pelanggan");
    job.nama_spg = r.optional_text("nama_spg");
    job.operator_ = r.optional_text("operator");
    job.trx_vcr = r.optional_flag("trx_vcr");
    job.sisa_saldo_voucher = r.optional_normalised_amount("sisa_saldo_voucher");
    job.novisa = r.optional_text("novisa");
    job.pelangganvisa = r.optional_text("pelangganvisa");
    job.nama_sales = r.optional_text("nama_sales");
    job.kode_sales = r.optional_text("kode_sales");
    job.keterangan = r.optional_text("keterangan");
    job.cagen = r.optional_text("cagen");
    job.jenis = r.optional_text("jenis", "PENJUALAN TOKO");
    job.footer = r.optional_text("footer");
    job.footer_faktur = r.optional_text("footer_faktur");
    job.footer_faktur2 = r.optional_text("footer_faktur2");
    job.jumlah_point_member = r.optional_text("jumlah_point_member", "0");
    // From here on the keys have no default, so a document must carry them even when their text is
    // empty.
    job.member = r.required_flag("member");
    job.jt = r.required_text("jt");
    job.ket_npwp = r.required_text("ket_npwp");
    job.npwp = r.required_text("npwp");
    job.store.npwp2 = r.required_text("npwp2");
    job.npwp3 = r.required_text("npwp3");
    job.nonppkp = r.required_text("nonppkp");
    // Comes after jt has been read, since the title and the payment term derive from it.
    derive_payment_terms(job, r.regional());
    return true;
}

void read_job_tail(const JobReader& r, PrintJob& job) {
    job.disc_persen = r.required_text("disc_persen");
    job.disc_rupiah = r.required_money("disc_rupiah");
    job.tax_rupiah = r.required_money("tax_rupiah");
    job.subtotal = r.required_money("subtotal");
    job.grandtotal = r.required_money("grandtotal");
    job.bayar = r.required_money("bayar");
    job.bayar_amount = r.optional_amount("bayar");
    // Texts the footers read as amounts, through the same normaliser.
    auto amount_text = [&r](const char* key) {
        std::string t = r.required_text(key);
        r.look_at_amount_text(key);
        return t;
    };
    job.totaldpp = amount_text("totaldpp");
    job.totalsetelahongkir = amount_text("totalsetelahongkir");
    job.mp_via1 = amount_text("mp_via1");
    job.mp_via2 = amount_text("mp_via2");
    job.dp = amount_text("dp");
    job.totalpiutang = amount_text("totalpiutang");
    job.totalsemua = amount_text("totalsemua");
    job.ongkoskirim = amount_text("ongkoskirim");
    job.jasakirim = r.optional_text("jasakirim");
    job.card_rupiah = amount_text("card_rupiah");
    job.nama_pelanggan = r.required_text("nama_pelanggan");
    job.jumlah_bayar_kontribusi = amount_text("jumlah_bayar_kontribusi");
    job.kembali = r.optional_amount("kembali");
    job.pembulatan = r.optional_amount("pembulatan");
    job.jum_tambah_tab_pelanggan = r.optional_amount("jum_tambah_tab_pelanggan");
    job.jum_awal_tab_pelanggan = r.optional_amount("jum_awal_tab_pelanggan");
    job.jum_akhir_tab_pelanggan = r.optional_amount("jum_akhir_tab_pelanggan");
    job.multi_pay = r.required_flag("multi_pay");
    job.bayarkontribusianggota = r.required_flag("bayarkontribusianggota");
}

}  // namespace nt
