/*
 * Runs the driver's message loop on the calling thread and turns what the driver reports into
 * terminal text. run() takes messages from queue_ and hands them to the driver until ListDone,
 * then joins the worker. Information lines go to standard output, the percentage, prompt and
 * errors to standard error. The writers share outputMutex_, and progressShown_ tells addLine
 * whether a percentage must be wiped first.
 */
#include "tools/batch/console_host.h"

#include "core/display/info_box_lines.h"
#include "platform/console.h"

#include <iostream>
#include <string>

namespace quillon::batch {

void ConsoleHost::run(Driver& driver, const std::atomic<bool>& interrupted)
{
    bool abortSent = false;
    for (;;) {
        // The flag stays set once raised, so abortSent limits this to one Abort(). The loop still
        // goes on until ListDone, which lets the driver end the list itself.
        if (interrupted && !abortSent) {
            abortSent = true;
            driver.Abort();
        }
        // The progress timer's period.
        std::optional<EngineMessage> message = queue_.next(std::chrono::milliseconds(27));
        if (!message) {
            driver.ProgressTick();
            continue;
        }
        driver.handle(*message);
        if (message->id == EngineMessageId::ListDone)
            break;
    }
    worker_.join();
}

void ConsoleHost::addLine(std::string_view, std::string_view text, int kind, bool)
{
    // driver_ is null until attach(), so file lines written while rows are being added pass this
    // test.
    if (quiet_ || (IsFileLine(kind) && driver_ && driver_->restricted()))
        return;
    std::lock_guard lock(outputMutex_);
    if (progressShown_) {
        // Five blanks cover the longest percentage, "100%", and the second return puts the cursor
        // back at the margin.
        std::cerr << "\r     \r";
        progressShown_ = false;
    }
    std::cout << (linePrefix_ ? linePrefix_() : std::string()) << (kind == kInfoContinuation ? " ... " : "") << text
              << '\n';
}

void ConsoleHost::setTaskbarProgress(int percent)
{
    if (quiet_)
        return;
    std::lock_guard lock(outputMutex_);
    // The timer asks 37 times a second; standard error writes each piece at once.
    if (progressShown_ && percent == shownPercent_)
        return;
    std::cerr << ('\r' + std::to_string(percent) + '%') << std::flush;
    progressShown_ = true;
    shownPercent_ = percent;
}

void ConsoleHost::clearTaskbarProgress()
{
    std::lock_guard lock(outputMutex_);
    if (progressShown_)
        std::cerr << "\r     \r" << std::flush;
    // With this reset, the next percentage is drawn even when it equals shownPercent_.
    progressShown_ = false;
}

std::optional<std::string> ConsoleHost::askPassword(const PasswordDialogRequest& request)
{
    if (!passwordPrompt_)
        return std::nullopt;
    // Held while the answer is typed, so no line or percentage from another thread breaks into the
    // prompt.
    std::lock_guard lock(outputMutex_);
    if (request.wrongPassword)
        std::cerr << (request.zipFile ? "Wrong password\n" : "Wrong password or corrupt file\n");
    std::cerr << "Password for " << request.fileName << " (empty line to skip): " << std::flush;
    std::string password;
    if (!platform::ReadSecretLine(password) || password.empty())
        return std::nullopt;
    return password;
}

void ConsoleHost::showError(const std::string& text)
{
    std::lock_guard lock(outputMutex_);
    std::cerr << text << '\n';
}

void ConsoleHost::postWrongTypesMessage()
{
    std::lock_guard lock(outputMutex_);
    std::cerr << kWrongTypesMessage << '\n';
}

void ConsoleHost::postSameSetMessage()
{
    std::lock_guard lock(outputMutex_);
    std::cerr << kSameSetMessage << '\n';
}

}
