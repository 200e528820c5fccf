#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace nt {

// Converts UTF-8 text into the single-byte code page the printer speaks
// (and back, for showing a receipt on screen). One object per code page;
// not shared between threads.
class CodePage {
public:
    explicit CodePage(std::string name = "CP1252");
    ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    // Characters the code page lacks, and bytes that are not UTF-8, become '?'.
    std::string from_utf8(std::string_view utf8) const;

    // For text that came from outside (a print request): additionally every
    // control character other than CR, LF and TAB becomes '?', so an ESC or
    // GS inside a customer name never reaches the printer as a command. The
    // controls are the C0 ones and DEL, and the C1 ones (0x80 to 0x9F) of a
    // code page that has them, as the ISO 8859 ones do; where a code page
    // prints characters there (CP1252, CP437) they stay.
    std::string from_outside(std::string_view utf8) const;

    // Single-byte text back to UTF-8 (for display).
    std::string to_utf8(std::string_view bytes) const;

private:
    // Marks the bytes from_outside neutralises; run once the tables are built.
    void mark_controls();

    struct Tables;  // the system's conversion state for this code page
    std::string name_;
    std::unique_ptr<Tables> tables_;
    std::array<bool, 256> control_{};
};

}  // namespace nt
