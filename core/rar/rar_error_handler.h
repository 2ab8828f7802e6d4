#pragma once

namespace quillon {

// The exit code and error count of one RAR operation, kept the way the UnRAR
// library keeps them.
class RarErrorHandler {
public:
    // A warning and a user break are kept only over success, a fatal error
    // only over success or a warning; every other code replaces what was
    // there. Every call counts one error.
    void SetExitCode(int code);
    void Reset();

    int exitCode() const { return exitCode_; }
    int errorCount() const { return errorCount_; }

private:
    int exitCode_ = 0;
    int errorCount_ = 0;
};

}
