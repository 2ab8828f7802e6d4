#pragma once

#include <optional>

namespace quillon {

// The driver's messages, delivered in order on the window thread. The
// Windows program registers each under its fixed name.
enum class EngineMessageId {
    StartRow,
    Examined,
    RunItem,       // lParam 1: advance to the next item first; 0: run the current one again
    ItemDone,
    RowDone,       // wParam: a RowOutcome
    RowStatus,     // wParam: a RowVerdict, lParam: every item handled
    ListDone,
    NeedPassword,
    Checked,       // the release's check files have verified (and repaired) its volumes, or not
};

struct EngineMessage {
    EngineMessageId id;
    int wParam = 0;
    int lParam = 0;

    friend bool operator==(const EngineMessage&, const EngineMessage&) = default;
};

inline const char* RegisteredName(EngineMessageId id)
{
    switch (id) {
    case EngineMessageId::StartRow: return "{12F71AF4-6FE7-4ffd-9F2E-306AC7A9D7D4}";
    case EngineMessageId::Examined: return "{8FEDC31F-909F-4589-8A1A-98DCF6E78BD3}";
    case EngineMessageId::RunItem: return "{474183CB-CE48-4b79-913D-E90672A10572}";
    case EngineMessageId::ItemDone: return "{94FD5814-4618-4367-8173-CC09129A9900}";
    case EngineMessageId::RowDone: return "{99C4ED1E-F290-4f24-9BBB-204B2D18629B}";
    case EngineMessageId::RowStatus: return "{F2E9722F-75C7-4544-B302-C1980D300E7F}";
    case EngineMessageId::ListDone: return "{C75D993D-99AD-4d90-89E4-95D25C36FA04}";
    case EngineMessageId::NeedPassword: return "{BB9E7735-B096-4bb3-815D-7CBE8C8D04CB}";
    case EngineMessageId::Checked: return "{5C0E3B7A-2D41-4F6B-9A1E-7B3F8C2D6E19}";
    }
    return "";
}

// How a row's processing ended (wParam of RowDone).
enum class RowOutcome : int {
    Evaluate = 0,  // judge the row by its error report and clean up
    NotWaiting = 1,
    NoArchive = 2,
    Stopped = 3,
    Halted = 7,
};

// The row's verdict (wParam of RowStatus).
enum class RowVerdict : int {
    NotWaiting = 1,
    NothingToDo = 2,
    Stopped = 3,
    CleanupFailed = 4,
    Failed = 5,
    AllOk = 6,
    Halted = 7,
};

inline EngineMessage RowDoneMessage(RowOutcome outcome)
{
    return {EngineMessageId::RowDone, static_cast<int>(outcome), 0};
}

inline EngineMessage RowStatusMessage(RowVerdict verdict, bool allHandled)
{
    return {EngineMessageId::RowStatus, static_cast<int>(verdict), allHandled ? 1 : 0};
}

// A RowDone's outcome; a value that names none is evaluated.
inline RowOutcome RowOutcomeOf(const EngineMessage& message)
{
    switch (const auto outcome = static_cast<RowOutcome>(message.wParam)) {
    case RowOutcome::NotWaiting:
    case RowOutcome::NoArchive:
    case RowOutcome::Stopped:
    case RowOutcome::Halted:
        return outcome;
    case RowOutcome::Evaluate:
        break;
    }
    return RowOutcome::Evaluate;
}

// The verdict an outcome gives without judging the row; nothing for Evaluate.
inline std::optional<RowVerdict> VerdictOf(RowOutcome outcome)
{
    switch (outcome) {
    case RowOutcome::NotWaiting: return RowVerdict::NotWaiting;
    case RowOutcome::NoArchive: return RowVerdict::NothingToDo;
    case RowOutcome::Stopped: return RowVerdict::Stopped;
    case RowOutcome::Halted: return RowVerdict::Halted;
    case RowOutcome::Evaluate: break;
    }
    return std::nullopt;
}

}
