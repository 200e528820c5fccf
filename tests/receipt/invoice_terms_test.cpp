// Terms the invoices share: the grand total in words, the payment term in
// days and the date it gives.
#include <gtest/gtest.h>

#include "job_fixture.h"
#include "tunnel/receipt/job_error.h"
#include "tunnel/receipt/templates/invoice_terms.h"

using namespace nt;

namespace {

PrintJob job_with(std::string grandtotal, std::string jt) {
    PrintJob job;
    job.grandtotal = std::move(grandtotal);
    job.jt = std::move(jt);
    job.waktu_cetak = LocalTime{2024, 6, 15, 10, 30, 5};
    return job;
}

TEST(InvoiceTerms, GrandTotalInWordsRoundsToWholeRupiah) {
    const Regional rg;
    EXPECT_EQ(amount_in_words(job_with("16,829.50", "0"), rg), "Enam Belas Ribu Delapan Ratus Tiga Puluh  Rupiah");
    EXPECT_EQ(amount_in_words(job_with("0.49", "0"), rg), " Rupiah");
    // Beyond the 32-bit range: " tiga miliar" and a blank for the zero rest.
    EXPECT_EQ(whole_grand_total(job_with("3,000,000,000.00", "0"), rg), 3'000'000'000);
    EXPECT_EQ(amount_in_words(job_with("3,000,000,000.00", "0"), rg), "Tiga Miliar  Rupiah");
    EXPECT_THROW(amount_in_words(job_with("12a", "0"), rg), JobError);
}

TEST(InvoiceTerms, DueDateCountsCalendarDays) {
    const Regional rg;
    struct Case {
        LocalTime from;
        std::string jt;
        LocalTime due;
    };
    const Case cases[] = {
        {{2024, 6, 15, 10, 30, 5}, "14", {2024, 6, 29, 10, 30, 5}},
        {{2024, 6, 15, 10, 30, 5}, "16", {2024, 7, 1, 10, 30, 5}},   // month boundary
        {{2024, 12, 25, 0, 0, 0}, "7", {2025, 1, 1, 0, 0, 0}},       // year boundary
        {{2024, 2, 28, 0, 0, 0}, "1", {2024, 2, 29, 0, 0, 0}},       // leap day
        {{2023, 2, 28, 0, 0, 0}, "1", {2023, 3, 1, 0, 0, 0}},        // no leap day
        {{2100, 2, 28, 0, 0, 0}, "1", {2100, 3, 1, 0, 0, 0}},        // century without one
        {{2024, 3, 1, 0, 0, 0}, "-1", {2024, 2, 29, 0, 0, 0}},
        {{2024, 6, 15, 0, 0, 0}, "1,000", {2027, 3, 12, 0, 0, 0}},   // grouping dropped
    };
    for (const Case& c : cases) {
        PrintJob job = job_with("0", c.jt);
        job.waktu_cetak = c.from;
        const LocalTime due = due_date(job, rg, true);
        EXPECT_EQ(format_datetime(due, "yyyy-mm-dd hh:nn:ss", rg), format_datetime(c.due, "yyyy-mm-dd hh:nn:ss", rg))
            << c.jt;
    }
}

TEST(InvoiceTerms, PaymentTermMustBeAWholeNumber) {
    const Regional rg;
    EXPECT_EQ(jt_days(job_with("0", ""), rg, true), 0);   // normalised: empty is zero days
    EXPECT_EQ(jt_days(job_with("0", " 30 "), rg, false), 30);
    for (const char* bad : {"", "1.5", "14x", "-", "two"}) {
        try {
            jt_days(job_with("0", bad), rg, false);
            ADD_FAILURE() << "\"" << bad << "\" was read as days";
        } catch (const JobError& e) {
            EXPECT_NE(std::string(e.what()).find("job key \"jt\""), std::string::npos) << e.what();
        }
    }
    // A date before year 1 or after 9999 is not printed.
    EXPECT_THROW(due_date(job_with("0", "99999999"), rg, true), JobError);
    EXPECT_THROW(due_date(job_with("0", "-99999999999999999999"), rg, true), JobError);
}

}  // namespace
