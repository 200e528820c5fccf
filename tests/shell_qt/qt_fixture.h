#pragma once
#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/fake_station_devices.h"
#include "tests/support/scratch_dir.h"
#include "tunnel/shell/qt/shell_context.h"
#include "tunnel/shell/qt/user_messages.h"

// One application for the whole test program, on the offscreen platform.
inline QApplication& test_application() {
    static int argc = 1;
    static char name[] = "test_shell_qt";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt's own globals may be gone by the time static objects are.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct RecordingMessages : nt::UserMessages {
    std::vector<QString> errors, informations;
    void error(QWidget*, const QString& text) override { errors.push_back(text); }
    void information(QWidget*, const QString& text) override { informations.push_back(text); }
    bool choose_offer = false;  // what the user answers to an offered action
    std::vector<QString> offers;
    bool error_offering(QWidget*, const QString& text, const QString& action) override {
        errors.push_back(text);
        offers.push_back(action);
        return choose_offer;
    }
};

class ShellTest : public ::testing::Test {
protected:
    ShellTest() {
        test_application();
        // Settings files are read and written in `dir`, never in the program's folder.
        context.app_dir = dir.file("program-folder");
        context.settings_dir = dir.path();
        context.devices = &devices;
        context.settings = &settings;
        context.messages = &messages;
    }
    template <class W>
    static W* child(QObject& parent, const char* name) {
        W* w = parent.findChild<W*>(QString::fromLatin1(name));
        if (!w) throw std::runtime_error(std::string("no child ") + name);
        return w;
    }
    // Runs `action` once `widget` is on screen (polled, so it may be shown later).
    static void when_shown(QWidget& widget, std::function<void()> action) {
        auto* poll = new QTimer(&widget);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, &widget, action = std::move(action)] {
            if (!widget.isVisible()) return;
            poll->stop();
            poll->deleteLater();
            action();
        });
        poll->start(5);
    }

    ScratchDir dir;
    FakeDevices devices;
    nt::DeviceSettings settings;
    RecordingMessages messages;
    nt::ShellContext context;
};
