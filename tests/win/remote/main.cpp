// quillon_remote PATH...: Quillon.exe with these paths queued, processed
// through its Process button; prints every row's final state and ends it.
#include "quillon_session.h"

#include <cstdio>

int wmain(int argc, wchar_t** argv)
{
    std::vector<std::wstring> arguments(argv + 1, argv + argc);
    quillon::test::QuillonSession quillon(arguments);
    if (!quillon.window()) {
        std::fputs("Quillon did not show its window\n", stderr);
        return 2;
    }
    if (quillon.state().rows.empty()) {
        std::fputs("Nothing was queued\n", stderr);
        return 2;
    }
    quillon.send("press 1060");
    if (!quillon.waitUntilIdle(600000)) {
        std::fputs("The run did not end within ten minutes\n", stderr);
        return 2;
    }
    const quillon::test::ProgramState state = quillon.state();
    bool allOk = true;
    for (const std::vector<std::string>& row : state.rows) {
        std::printf("%s: %s\n", row[2].c_str(), row[1].c_str());
        allOk = allOk && row[0] == "456";
    }
    quillon.send("close");
    quillon.waitForExit();
    return allOk ? 0 : 1;
}
