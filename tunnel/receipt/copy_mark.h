#pragma once
#include <string>
#include <string_view>

namespace nt {

// A receipt printed again carries one line at its top that says it is a
// copy ("SALINAN"), centred the way the templates centre a title.
struct MarkedCopy {
    std::string job;
    // False when the copy is the same bytes: no mark was asked for, or the
    // job is not one the station framed (a job the image library made).
    bool marked = false;
};

// `mark` (in the printer's code page) centred with blanks in `width` columns.
std::string copy_mark_line(std::string_view mark, int width);

// The job's bytes with the mark as its first line, after the bytes that
// initialise the printer (ESC @, and an ESC t that picks the code page):
// centred by the template's width, or by the widest line of the receipt
// for a template without one. An empty mark leaves the job as it was.
MarkedCopy marked_copy(std::string_view job, std::string_view template_name, std::string_view mark);

}  // namespace nt
