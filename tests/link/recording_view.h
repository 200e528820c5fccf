/*
 * Keeps what the link shows and prints in public lists and counters, so a test can compare them
 * after running the loop. Flags set by the test make the sound fail or hold acknowledgements back,
 * and a hook runs test code in the middle of a print. Nothing here locks.
 */
#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tunnel/link/protocol/link_view.h"

namespace nt::test {

struct RecordingView : LinkView {
    void show_link_state(LinkState state) override { states.push_back(state); }
    void show_pairing_code(const std::string& code) override { pairing_codes.push_back(code); }
    void show_linked(const std::string& text) override { linked_texts.push_back(text); }
    void play_notification_sound() override {
        ++sounds;
        // Thrown after counting, so a failed sound still shows in sounds.
        if (sound_fails) throw std::runtime_error("no sound device");
    }
    void show_error(const std::string& message) override { errors.push_back(message); }
    void end_program() override { ++end_requests; }
    void show_link_trouble(const std::string& trouble) override { troubles.push_back(trouble); }

    std::vector<LinkState> states;
    std::vector<std::string> pairing_codes;
    std::vector<std::string> linked_texts;
    std::vector<std::string> errors;
    std::vector<std::string> troubles;
    int sounds = 0;
    bool sound_fails = false;
    int end_requests = 0;
};

// Acknowledges at once unless told to hold the acknowledgements back.
struct RecordingPrinter : PrintHandler {
    void print(const std::string& document, Acknowledge acknowledge) override {
        documents.push_back(document);
        if (hold_acknowledgements) held.push_back(std::move(acknowledge));
        else acknowledge();
        // Runs last: the hook finds its own document already listed, and may throw or print again
        // without losing the acknowledgement.
        if (on_print) on_print(document);
    }
    std::vector<std::string> documents;
    std::function<void(const std::string&)> on_print;
    bool hold_acknowledgements = false;
    std::vector<Acknowledge> held;
};

}  // namespace nt::test
