#pragma once
#include <memory>
#include <string>

class QApplication;

namespace nt {

struct ProgramOptions;

// The tray program: main window, rollback dialog, event loop; and, when it
// cannot start, the user told where a user looks.
class TrayProgram {
public:
    TrayProgram(int& argc, char** argv);  // as main received them; kept for the application
    ~TrayProgram();
    TrayProgram(const TrayProgram&) = delete;
    TrayProgram& operator=(const TrayProgram&) = delete;

    // Runs the station with its window; returns the exit status. Throws
    // UsageError naming the display when no window can be shown.
    int run(const ProgramOptions& options);
    // Why it could not start (standard error has it already): into the
    // tray's log, and a message box when a display can be opened.
    void report_start_failure(const std::string& message);

private:
    // Null when no display can be opened (display_problem_ says why).
    QApplication* application();

    int& argc_;
    char** argv_;
    std::unique_ptr<QApplication> app_;
    std::string display_problem_;
};

}  // namespace nt
