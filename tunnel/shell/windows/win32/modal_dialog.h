#pragma once
#include <windows.h>

#include <exception>
#include <string>
#include <vector>

namespace nt::win32 {

// A dialog shown modally by the system's dialog manager (Tab, ENTER for the
// default button, Esc, the owner disabled), whose controls are placed in
// pixels at 96 dpi and scaled for the DPI it is shown at, as the main window's
// are. The window exists only while run() runs; the object may be run again.
class ModalDialog {
public:
    ModalDialog(std::wstring title, SIZE designed_client);
    virtual ~ModalDialog();
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    // Shows the dialog centred on the desktop, in front of `owner`, and
    // returns once it has closed with the result end() was given.
    INT_PTR run(HWND owner);
    // Closes the dialog (run() returns after the current message); nothing when it is not open.
    void end(INT_PTR result = IDCANCEL);
    HWND handle() const { return dialog_; }
    HWND item(int id) const { return GetDlgItem(dialog_, id); }

protected:
    // The designed place of a control: left, top, width, height.
    struct Place {
        int left, top, width, height;
    };
    enum class Face { Message, Tahoma };

    // Called once the window exists, before it is sized and shown.
    virtual void create_controls() = 0;
    virtual void on_command(int id, int code) = 0;
    virtual void on_timer(UINT_PTR) {}
    // The window has closed, whatever closed it (end(), Esc, the title-bar button).
    virtual void on_closed() {}
    // The colour of a static control's text; CLR_INVALID for the usual one.
    virtual COLORREF text_colour(int) const { return CLR_INVALID; }

    // fit: where the face is missing and a wider one stands in, the font
    // shrinks until the one-line text fits its place.
    HWND add(const wchar_t* window_class, const wchar_t* text, DWORD style, int id, Place place,
             Face face = Face::Message, int pixels = 0, bool bold = false, bool fit = false);
    // An error of a handler goes to the user in a box owned by the dialog; the dialog stays.
    template <class Handler>
    void guarded(Handler&& handler);
    void show_error(const std::string& text) const;

private:
    struct Control {
        HWND hwnd;
        Place place;
        Face face;
        int pixels;
        bool bold;
        bool fit;
    };
    static INT_PTR CALLBACK dialog_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    INT_PTR handle_message(UINT message, WPARAM wparam, LPARAM lparam);
    void initialise();
    int scaled(int pixels) const { return MulDiv(pixels, static_cast<int>(dpi_), 96); }
    HFONT font_for(const Control& c, int pixels);
    HFONT fitting_font(const Control& c);
    void apply_fonts_and_places();
    void size_and_centre(const RECT* suggested);

    std::wstring title_;
    SIZE designed_;
    HWND dialog_ = nullptr;
    bool closed_ = false;
    std::exception_ptr failure_;
    UINT dpi_ = 96;
    std::vector<Control> controls_;
    std::vector<HFONT> fonts_;
};

template <class Handler>
void ModalDialog::guarded(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        show_error(e.what());
    }
}

}  // namespace nt::win32
