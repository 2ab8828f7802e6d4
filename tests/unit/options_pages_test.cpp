// The options sheet's rules apart from its windows: the pages and their
// remembered numbers, what each page shows of the record and writes back,
// the General page's after-list interplay and the Presets page's enabling,
// and which pages a confirmed sheet confirms.
#include "core/options/options_pages.h"

#include <gtest/gtest.h>

namespace quillon::options {
namespace {

using namespace control;
using settings::SettingsRecord;

// Checks the options pages as plain data. Initialise() turns a settings record into the state of a
// page's controls, AfterClick() applies the page's rules once a control has changed, and Confirm()
// writes the state back into a record. Most tests are tables run through these three steps in that
// order; the rest cover the page list, the remembered page numbers and the pages a sheet has
// shown.
TEST(OptionsPages, OrderCaptionsDialogsAndRememberedNumbers)
{
    std::vector<std::string> captions;
    std::vector<int> dialogs, numbers;
    for (const PageInfo& page : Pages()) {
        captions.push_back(page.caption);
        dialogs.push_back(page.dialog);
        numbers.push_back(page.rememberedNumber);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"General", "Presets", "Integration", "Passwords", "GUI", "Reports"}));
    EXPECT_EQ(dialogs, (std::vector<int>{146, 149, 148, 150, 147, 151}));
    // Position and remembered number differ: Passwords is fourth in the row but has number 5, GUI
    // is fifth with 4, and no page has 3. The two must not be used for one another.
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 5, 4, 6}));
}

TEST(OptionsPages, RememberedNumberChoosesThePageAndItsHelpTopic)
{
    const struct {
        int remembered;
        std::size_t position;
        std::string topic;
    } cases[] = {
        {0, 0, "options_general.htm"},   {1, 1, "options_presets.htm"}, {2, 2, "options_integration.htm"},
        {5, 3, "options_passwords.htm"}, {4, 4, "options_gui.htm"},     {6, 5, "options_reports.htm"},
        {3, 0, ""},                      {-1, 0, ""},                   {7, 0, ""},
    };
    // Numbers that belong to no page, here 3, -1 and 7, open the first page and have no help
    // topic.
    for (const auto& c : cases) {
        EXPECT_EQ(PageToOpen(c.remembered), c.position) << c.remembered;
        EXPECT_EQ(HelpTopicFor(c.remembered), c.topic) << c.remembered;
    }
}

// Every check box of every page shows its own setting and writes it back:
// each setting in turn is the only one on.
TEST(OptionsPages, EachCheckBoxEditsItsOwnSetting)
{
    // Pointers to members let one loop read and write each setting. A new check box needs its row
    // here to be covered.
    const struct {
        Page page;
        int control;
        int32_t SettingsRecord::*setting;
    } bindings[] = {
        {Page::General, kShowTooltips, &SettingsRecord::ShowTooltips},
        {Page::General, kCheckUpdates, &SettingsRecord::CheckUpdates},
        {Page::General, kShowWelcome, &SettingsRecord::ShowWelcomeMessages},
        {Page::General, kMinimizeToTray, &SettingsRecord::MinimizeToTray},
        {Page::General, kShowProcessTime, &SettingsRecord::ShowProcessTime},
        {Page::General, kRecycleBin, &SettingsRecord::DeleteToRecycleBin},
        {Page::General, kTaskbarProgress, &SettingsRecord::ProgressOnTaskbarButton},
        {Page::General, kRestore, &SettingsRecord::Restore},
        {Page::General, kCloseProgram, &SettingsRecord::CloseOnOk},
        {Page::General, kEvenIfErrors, &SettingsRecord::CloseOnError},
        {Page::Presets, kStartAtOnce, &SettingsRecord::PresetsStartAtonce},
        {Page::Presets, kRunOnFirstOnly, &SettingsRecord::PresetRunAppliesOnlyToLast},
        {Page::Integration, kIntegrate, &SettingsRecord::WinIntegration},
        {Page::Integration, kContextIcons, &SettingsRecord::IconsInContext},
        {Page::Integration, kSubmenu, &SettingsRecord::SubmenuInContext},
        {Page::Passwords, kPasswordPrompt, &SettingsRecord::PasswordPrompt},
        {Page::Gui, kAlternateRowColor, &SettingsRecord::AlternateRowColor},
        {Page::Gui, kRandomProgressColor, &SettingsRecord::RandomProgressColor},
        {Page::Gui, kRemoveAll, &SettingsRecord::RemoveAll},
        {Page::Gui, kResetAll, &SettingsRecord::ResetAll},
        {Page::Reports, kShowErrorReports, &SettingsRecord::ShowErrorReports},
        {Page::Reports, kShowCleanupReports, &SettingsRecord::ShowCleanupReports},
    };
    // Only the settings in the table are cleared; the others keep the record's defaults.
    SettingsRecord allOff;
    for (const auto& b : bindings)
        allOff.*b.setting = 0;
    for (const auto& b : bindings) {
        SettingsRecord one = allOff;
        one.*b.setting = 1;
        // The "even if errors" box is enabled only while "Close program" is checked, so its
        // setting is tried together with CloseOnOk.
        if (b.setting == &SettingsRecord::CloseOnError)
            one.CloseOnOk = 1;
        const PageControls shown = Initialise(b.page, one);
        EXPECT_TRUE(shown.checked(b.control)) << b.control;
        // Starts with the setting off, so a 1 can only have come from the controls.
        SettingsRecord written = allOff;
        Confirm(b.page, shown, written);
        EXPECT_EQ(written.*b.setting, 1) << b.control;
        const PageControls cleared = Initialise(b.page, allOff);
        // The other way round: the record starts with the setting on and the cleared box has to
        // turn it off. Without this, a Confirm() that only ever sets values would pass.
        SettingsRecord back = one;
        Confirm(b.page, cleared, back);
        EXPECT_EQ(back.*b.setting, 0) << b.control;
    }
}

TEST(OptionsPages, RadioGroupsAreTheIndexOfTheCheckedButton)
{
    // The order of the buttons is the stored value: kStartInTray, third in its list, is 2.
    const struct {
        Page page;
        std::vector<int> radios;
        int32_t SettingsRecord::*setting;
    } groups[] = {
        {Page::Presets, {kStartNormal, kStartMinimized, kStartInTray}, &SettingsRecord::PresetsStartMode},
        {Page::Gui, {kShowNothing, kShowSmart, kShowAll}, &SettingsRecord::InfoBoxShowLevel},
    };
    for (const auto& g : groups) {
        for (std::size_t index = 0; index < g.radios.size(); ++index) {
            SettingsRecord settings;
            // Enables the start modes, which can't be clicked otherwise; the GUI group does not
            // depend on it.
            settings.PresetsStartAtonce = 1;
            settings.*g.setting = static_cast<int32_t>(index);
            PageControls controls = Initialise(g.page, settings);
            // The button at the stored index is checked and the others are not.
            for (std::size_t i = 0; i < g.radios.size(); ++i)
                EXPECT_EQ(controls.checked(g.radios[i]), i == index) << g.radios[i];
            // Clicks the next button, wrapping round: from index 2 it is (2 + 1) % 3 = 0. So each
            // button is left once and chosen once.
            const int clicked = g.radios[(index + 1) % g.radios.size()];
            controls.check(clicked, true);
            AfterClick(g.page, clicked, controls);
            Confirm(g.page, controls, settings);
            EXPECT_EQ(settings.*g.setting, static_cast<int32_t>((index + 1) % g.radios.size())) << clicked;
        }
    }
    SettingsRecord outOfRange;
    // 7 matches none of the three buttons, so the page opens with none checked.
    outOfRange.InfoBoxShowLevel = 7;
    Confirm(Page::Gui, Initialise(Page::Gui, outOfRange), outOfRange);
    EXPECT_EQ(outOfRange.InfoBoxShowLevel, 7) << "no button checked keeps the stored value";
}

// The General page's "After whole list is processed" group.
struct AfterListState {
    // The compared state of the group. The enabled flag is kept for "even if errors" alone, the
    // box whose enabling these tables follow.
    bool restore, close, evenIfErrors, evenEnabled;
    bool operator==(const AfterListState&) const = default;
};

// Lets GoogleTest print a mismatch in words; it is found because it shares the namespace of
// AfterListState.
std::ostream& operator<<(std::ostream& out, const AfterListState& s)
{
    return out << "restore " << s.restore << ", close " << s.close << ", even if errors " << s.evenIfErrors
               << (s.evenEnabled ? " (enabled)" : " (disabled)");
}

AfterListState AfterList(const PageControls& c)
{
    return {c.checked(kRestore), c.checked(kCloseProgram), c.checked(kEvenIfErrors), c.enabled(kEvenIfErrors)};
}

TEST(OptionsPages, GeneralPageShowsTheAfterListSettings)
{
    // Stored settings may contradict each other, and the page has to show something consistent.
    // With all three on, "Restore" wins: "Close program" is shown off, and "even if errors" stays
    // checked but disabled.
    const struct {
        int32_t restore, closeOnOk, closeOnError;
        AfterListState shown;
    } cases[] = {
        {1, 0, 0, {true, false, false, false}},
        {1, 1, 1, {true, false, true, false}},  // "Close program" only without "Restore"
        {0, 1, 0, {false, true, false, true}},
        {0, 1, 1, {false, true, true, true}},
        {0, 0, 1, {false, false, true, false}},  // disabled, still set from CloseOnError
    };
    for (const auto& c : cases) {
        SettingsRecord settings;
        settings.Restore = c.restore;
        settings.CloseOnOk = c.closeOnOk;
        settings.CloseOnError = c.closeOnError;
        EXPECT_EQ(AfterList(Initialise(Page::General, settings)), c.shown)
            << c.restore << c.closeOnOk << c.closeOnError;
    }
}

TEST(OptionsPages, GeneralPageClicksOnRestoreAndCloseProgram)
{
    // Each click toggles its box, then the page's rules apply.
    const struct {
        const char* name;
        // Clicked in this order, one after the other, on the same controls.
        std::vector<int> clicks;
        AfterListState after;
    } cases[] = {
        {"close while restore is on", {kCloseProgram}, {false, true, false, true}},
        {"close, even if errors", {kCloseProgram, kEvenIfErrors}, {false, true, true, true}},
        {"close, even, close off again", {kCloseProgram, kEvenIfErrors, kCloseProgram}, {false, false, false, false}},
        {"close, even, restore", {kCloseProgram, kEvenIfErrors, kRestore}, {true, false, false, false}},
        {"restore off", {kRestore}, {false, false, false, false}},
        {"restore off and on", {kRestore, kRestore}, {true, false, false, false}},
        {"restore off, close", {kRestore, kCloseProgram}, {false, true, false, true}},
    };
    // Every sequence starts from "Restore" on and the other two off.
    SettingsRecord start;
    start.Restore = 1;
    start.CloseOnOk = 0;
    start.CloseOnError = 0;
    for (const auto& c : cases) {
        PageControls controls = Initialise(Page::General, start);
        for (int clicked : c.clicks) {
            // A user can't click a disabled box, so a sequence that tries to is a mistake in the
            // table and ends the test.
            ASSERT_TRUE(controls.enabled(clicked)) << c.name << ": a click on a disabled box";
            // The box changes first and the rules run after it, since AfterClick() works from the
            // new state. For close, even, close: the first click clears "Restore" and enables
            // "even if errors", the second checks that, and the third clears and disables it
            // again.
            controls.check(clicked, !controls.checked(clicked));
            AfterClick(Page::General, clicked, controls);
        }
        EXPECT_EQ(AfterList(controls), c.after) << c.name;
        // Begins as the starting record, so "Restore" has to be written as 0 wherever the clicks
        // turned it off.
        SettingsRecord written = start;
        Confirm(Page::General, controls, written);
        EXPECT_EQ(written.Restore, c.after.restore) << c.name;
        EXPECT_EQ(written.CloseOnOk, c.after.close) << c.name;
        EXPECT_EQ(written.CloseOnError, c.after.evenIfErrors) << c.name;
    }
}

TEST(OptionsPages, StartModesOnlyWithStartProcessingImmediately)
{
    const int modes[] = {kStartNormal, kStartMinimized, kStartInTray};
    SettingsRecord settings;
    settings.PresetsStartAtonce = 0;
    // Index 2 of the start modes, kStartInTray.
    settings.PresetsStartMode = 2;
    PageControls controls = Initialise(Page::Presets, settings);
    for (int mode : modes)
        EXPECT_FALSE(controls.enabled(mode)) << mode;
    EXPECT_TRUE(controls.checked(kStartInTray)) << "a disabled mode still shows the stored one";
    // On and then off again, so that the modes are seen to follow the box both ways.
    for (const bool on : {true, false}) {
        controls.check(kStartAtOnce, on);
        AfterClick(Page::Presets, kStartAtOnce, controls);
        for (int mode : modes)
            EXPECT_EQ(controls.enabled(mode), on) << mode;
    }
    // The loop ended with "start at once" off, so this box does not depend on it.
    EXPECT_TRUE(controls.enabled(kRunOnFirstOnly));
}

TEST(OptionsPages, PagesConfirmedAreThoseShownInPageOrder)
{
    // shown() takes a page's position and returns its remembered number: position 3 gives 5. GUI
    // is shown twice but confirmed once, and Presets and Reports, which were not shown, are left
    // out. The result follows the page order, not the order of the visits.
    SheetVisits visits;
    EXPECT_TRUE(visits.toConfirm().empty());
    EXPECT_EQ(visits.shown(4), 4);  // GUI
    EXPECT_EQ(visits.shown(0), 0);
    EXPECT_EQ(visits.shown(3), 5);  // Passwords
    EXPECT_EQ(visits.shown(4), 4);
    EXPECT_EQ(visits.shown(2), 2);
    EXPECT_EQ(visits.toConfirm(), (std::vector<Page>{Page::General, Page::Integration, Page::Passwords, Page::Gui}));
}

TEST(OptionsPages, OnlyIntegrationSavesAllAndOnlyPasswordsSavesTheList)
{
    for (const PageInfo& page : Pages()) {
        // Compares addresses: InfoOf() has to return the entry of Pages() itself and not a copy.
        EXPECT_EQ(&InfoOf(page.page), &page);
        // Each effect belongs to exactly one page, so a flag set on a second page fails here as
        // well as one that is missing.
        EXPECT_EQ(page.effects.saveAllSettings, page.page == Page::Integration) << page.caption;
        EXPECT_EQ(page.effects.savePasswords, page.page == Page::Passwords) << page.caption;
        EXPECT_EQ(page.effects.applyToMainWindow, page.page == Page::General) << page.caption;
    }
}

}
}
