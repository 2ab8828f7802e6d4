#pragma once

namespace quillon {

// The driver's messages, delivered in order on the window thread. The
// Windows program registers each under its fixed name.
enum class EngineMessageId {
    StartRow,
    Examined,
    RunItem,       // lParam 1: advance to the next item first; 0: run the current one again
    ItemDone,
    RowDone,       // wParam: an outcome:: code
    RowStatus,     // wParam: a rowstatus:: code, lParam: every item handled
    ListDone,
    NeedPassword,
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
    }
    return "";
}

// How a row's processing ended (wParam of RowDone); 4 to 6 count as 0.
namespace outcome {
constexpr int kEvaluate = 0;
constexpr int kNotWaiting = 1;
constexpr int kNoArchive = 2;
constexpr int kStopped = 3;
constexpr int kHalted = 7;
}

// The row's verdict (wParam of RowStatus).
namespace rowstatus {
constexpr int kNotWaiting = 1;
constexpr int kNothingToDo = 2;
constexpr int kStopped = 3;
constexpr int kCleanupFailed = 4;
constexpr int kFailed = 5;
constexpr int kAllOk = 6;
constexpr int kHalted = 7;
}

}
