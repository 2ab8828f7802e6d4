// The taskbar badge after the commands that remove or reset rows: the
// buttons, the keys and the row menu, with and without a selection, idle
// and during a run.
#include "core/job_list/list_commands.h"
#include "core/menus/menu_actions.h"

#include "menu_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillon {
namespace {

struct QuietHost : menus::MenuActionHost {
    std::optional<std::string> pickFolder(const std::string&) override { return std::nullopt; }
    void openFolder(const std::string&) override {}
    void runFile(const std::string&) override {}
    void showErrorReport(int) override {}
    void showCleanupReport(int) override {}
    void listEmptied() override {}
};

// '-' the badge is left as it is, 'C' cleared, 'P' the count of waiting rows.
char Badge(const std::optional<TaskbarOverlay>& overlay)
{
    if (!overlay)
        return '-';
    return *overlay == TaskbarOverlay::Clear ? 'C' : *overlay == TaskbarOverlay::PendingCount ? 'P' : 'R';
}

struct Situation {
    bool selected;  // row 2 of three (row 0 ended All OK, row 2 has a preset)
    bool running;   // row 1 is being processed
};

using Command = std::function<RowsChanged(JobList&, settings::SettingsRecord&)>;

Command Key(ListCommand command, bool everyRow = false)
{
    return [=](JobList& list, settings::SettingsRecord& settings) {
        settings.RemoveAll = settings.ResetAll = everyRow ? 1 : 0;
        return RunListCommand(command, list);
    };
}

Command Menu(int action, int parameter = -1)
{
    return [=](JobList& list, settings::SettingsRecord& settings) {
        QuietHost host;
        return menus::CarryOut({action, parameter, -1, {}}, list, settings, host);
    };
}

char BadgeAfter(const Command& command, Situation situation)
{
    test::MenuFixture f;
    f.addRows(3);
    settings::CPresets preset;
    preset.Name = "Tests";
    preset.Test = 1;
    f.settings.presets = {preset};
    f.list.rowAt(0)->state = StateAllOk;
    f.list.rowAt(2)->presetIndex = 0;
    if (situation.selected)
        f.select({2});
    f.list.setCurrentRow(situation.running ? 1 : -1);
    return Badge(OverlayAfterEdit(command(f.list, f.settings), f.list.idle()));
}

TEST(ListCommands, TheBadgeFollowsTheRowsActuallyRemovedOrReset)
{
    using namespace menus::action;
    struct Case {
        const char* name;
        Command command;
        // nothing selected idle, row selected idle, nothing selected running, row selected running
        const char* badges;
    } cases[] = {
        {"Remove button", Key(ListCommand::RemoveButton), "-C--"},
        {"Remove button, RemoveAll", Key(ListCommand::RemoveButton, true), "CC--"},
        {"Del", Key(ListCommand::DeleteKey), "-C--"},
        {"Reset button", Key(ListCommand::ResetButton), "-C--"},
        {"Reset button, ResetAll", Key(ListCommand::ResetButton, true), "CC--"},
        {"Ctrl+R", Key(ListCommand::ResetKey), "-C--"},
        {"menu Remove", Menu(kRemoveSelected), "-C-P"},
        {"menu Reset", Menu(kReset), "-C-P"},
        {"menu Remove successful", Menu(kRemoveSuccessful), "CC--"},
        {"menu Set Preset", Menu(kSetPreset, 0), "-C-P"},
        {"menu Remove Preset", Menu(kClearPreset), "-C-P"},
        {"menu Extract to same folder", Menu(kSameFolder), "-C-P"},
        {"menu Skip", Menu(kSkip), "----"},
    };
    const Situation situations[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        std::string badges;
        for (const Situation& situation : situations)
            badges += BadgeAfter(c.command, situation);
        EXPECT_EQ(badges, c.badges) << c.name;
    }
}

}
}
