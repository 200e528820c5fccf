#pragma once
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
    // GS inside a customer name never reaches the printer as a command.
    std::string from_outside(std::string_view utf8) const;

    // Single-byte text back to UTF-8 (for display).
    std::string to_utf8(std::string_view bytes) const;

private:
    struct Tables;  // the system's conversion state for this code page
    std::string name_;
    std::unique_ptr<Tables> tables_;
};

}  // namespace nt
