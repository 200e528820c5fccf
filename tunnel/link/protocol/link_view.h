#pragma once
#include <functional>
#include <string>

namespace nt {

enum class LinkState { Disconnected, Connecting, Connected };

// What the server link shows or asks of the program's front end (the Qt
// window, or the console in headless mode). Main thread only.
class LinkView {
public:
    virtual ~LinkView() = default;

    // Disconnected: "Connect" enabled, red. Connecting: "Connect" disabled,
    // red. Connected: "Connected" disabled, lime.
    virtual void show_link_state(LinkState state) = 0;

    // Pairing panel shown with code, receipt view hidden.
    virtual void show_pairing_code(const std::string& code) = 0;

    // Pairing panel hidden, receipt view shown, link_text beside
    // "Kode Otorisasi".
    virtual void show_linked(const std::string& link_text) = 0;

    // Starts "ding-printer.wav" without waiting; silence when it cannot.
    virtual void play_notification_sound() = 0;

    // An error of a print job, or why the server's certificate was refused,
    // for the user to read; the program goes on.
    virtual void show_error(const std::string& message) = 0;

    // The server asked the program to end: stop the event loop after the
    // current event.
    virtual void end_program() = 0;

    // Why no link can be made, said when the reason changes while the link
    // keeps being tried; "" once a link is up again. Beside the state
    // display, never a message to close: a view without a place for it
    // shows nothing.
    virtual void show_link_trouble(const std::string& trouble) { (void)trouble; }
};

// Renders and prints one print request's JSON document. May run a nested
// event loop (a modal dialog). Throws with a message for the user when the
// job fails.
class PrintHandler {
public:
    // Sends the request's acknowledgement; any thread.
    using Acknowledge = std::function<void()>;

    virtual ~PrintHandler() = default;
    // Calls `acknowledge` exactly once, whether printing succeeds or not, as
    // soon as the request is safe with the station: its jobs kept where a
    // crash or a power cut does not lose them. Before any nested event loop,
    // so that the server never waits for a person.
    virtual void print(const std::string& document, Acknowledge acknowledge) = 0;
    // The same for a request the server named ("" none): the name tells
    // which request failed when its sale cannot be read.
    virtual void print_request(const std::string& request_id, const std::string& document, Acknowledge acknowledge) {
        (void)request_id;
        print(document, std::move(acknowledge));
    }
};

}  // namespace nt
