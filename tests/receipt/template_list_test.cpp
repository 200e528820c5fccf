// Every template the station offers, and the two names it understands
// besides, renders a typical sale into a well-formed printer job, in both
// regional presets, for a cash sale and a credit sale with a due date.
#include <gtest/gtest.h>

#include <set>

#include "job_fixture.h"
#include "tunnel/receipt/raw_job.h"
#include "tunnel/receipt/template_names.h"

using namespace nt;
using namespace nt::test;

namespace {

// Offered names that have no layout: their receipt is the feed lines alone.
const std::set<std::string_view> kWithoutLayout = {
    "BIG", "FAKTUR (INK PRINTER)", "FAKTUR (INK PRINTER A4)", "FAKTUR (CONT. FORM 1/2 A4)", "PRINTER TINTA",
    "PRINTER TINTA2",
};

std::vector<std::string> every_name() {
    std::vector<std::string> names(kTemplateNames.begin(), kTemplateNames.end());
    names.emplace_back("STANDART");
    names.emplace_back("CUSTOM");
    return names;
}

nlohmann::json credit_sale(const std::string& name) {
    auto job = base_job(name);
    job["jt"] = "14";
    job["tgljt"] = "2024-06-29";
    job["member"] = "False";
    job["disc_rupiah"] = "1500";
    job["tax_rupiah"] = "6000";
    return job;
}

void expect_well_formed(const std::string& name, const nlohmann::json& job, const Regional& rg) {
    SCOPED_TRACE(name + " / " + job["jt"].get<std::string>() + " / decimal " + rg.decimal_separator);
    Context c;
    c.ctx.regional = rg;
    std::optional<RenderedJob> out;
    ASSERT_NO_THROW(out = render_job(job.dump(), c.ctx));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->template_name, name);
    EXPECT_EQ(out->lines.empty(), kWithoutLayout.count(name) == 1);
    for (const std::string& line : out->lines) EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;

    const std::string bytes = printer_output(out->lines, out->template_name);
    if (name == kLogoTemplate) {
        EXPECT_EQ(bytes, join_lines(out->lines));  // the image library takes the plain text
    } else {
        ASSERT_GE(bytes.size(), 5u);
        EXPECT_EQ(bytes.substr(0, 2), "\x1b\x40");
        EXPECT_EQ(bytes.substr(bytes.size() - 7), "\r\n\r\n\x1d\x56\x01");
    }
}

TEST(TemplateList, EveryNameRendersAWellFormedJob) {
    EXPECT_EQ(std::set<std::string>(kTemplateNames.begin(), kTemplateNames.end()).size(), kTemplateNames.size());
    for (const std::string& name : every_name()) {
        for (const Regional& rg : {Regional{}, indonesian_regional()}) {
            expect_well_formed(name, base_job(name), rg);
            expect_well_formed(name, credit_sale(name), rg);
        }
    }
}

}  // namespace
