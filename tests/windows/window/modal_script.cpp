#include "modal_script.h"

#include "tunnel/platform/windows/wide_text.h"

namespace nt::test {
namespace {
constexpr wchar_t kScriptClass[] = L"NorvaneTunnelTestScript";
constexpr UINT_PTR kTick = 1;
constexpr int kMessageBoxText = 0xFFFF;  // the static that holds a message box's text
}  // namespace

ModalScript::ModalScript() {
    WNDCLASSW c{};
    c.lpfnWndProc = proc;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = kScriptClass;
    RegisterClassW(&c);
    timer_window_ = CreateWindowExW(0, kScriptClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, c.hInstance, nullptr);
    // Messages sent while the window was being created found no pointer here, so proc checks for
    // null before it ticks.
    SetWindowLongPtrW(timer_window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetTimer(timer_window_, kTick, 10, nullptr);
}

// Destroying the window ends its timer too; Windows allows this only on the thread that created
// it.
ModalScript::~ModalScript() { DestroyWindow(timer_window_); }

ModalScript& ModalScript::then(const wchar_t* title, Action action) {
    const std::wstring wanted = title;
    return then(from_wide(wanted), [wanted] { return FindWindowW(L"#32770", wanted.c_str()); }, std::move(action));
}

ModalScript& ModalScript::then(std::string name, Finder find, Action action) {
    steps_.push_back({std::move(name), std::move(find), std::move(action)});
    return *this;
}

std::string ModalScript::waiting_for() const {
    return done() ? std::string("nothing") : "step " + std::to_string(next_ + 1) + ", " + steps_[next_].name;
}

LRESULT CALLBACK ModalScript::proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_TIMER) {
        if (auto* self = reinterpret_cast<ModalScript*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) self->tick();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

void ModalScript::tick() {
    if (done() || acting_) return;
    HWND window = steps_[next_].find();
    if (!window || !IsWindowVisible(window) || !IsWindowEnabled(window)) return;
    // Copied and counted before it runs, because an action may call then() and reallocate steps_.
    // So done() is already true while the last action still runs.
    Action action = steps_[next_++].action;
    acting_ = true;
    action(window);
    acting_ = false;
}

std::wstring message_text(HWND box) { return text_of(GetDlgItem(box, kMessageBoxText)); }

}  // namespace nt::test
