#pragma once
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

    const std::string& name() const { return name_; }

    // Characters the code page lacks, and bytes that are not UTF-8, become '?'.
    std::string from_utf8(std::string_view utf8) const;

    // For text that came from outside (a print request): additionally every
    // control character other than CR, LF and TAB becomes '?', so an ESC or
    // GS inside a customer name never reaches the printer as a command.
    std::string from_outside(std::string_view utf8) const;

    // Single-byte text back to UTF-8 (for display).
    std::string to_utf8(std::string_view bytes) const;

private:
    std::string name_;
    void* to_cp_;    // iconv_t UTF-8 -> code page
    void* from_cp_;  // iconv_t code page -> UTF-8
    // The code page writes the 128 ASCII characters as themselves, so plain
    // ASCII text (nearly every text of a receipt) needs no conversion.
    bool ascii_as_is_ = false;
};

}  // namespace nt
