/*
 * Connects the controls of the options pages to the settings record through one table of bindings
 * per page. Initialise turns the record into control states, AfterClick keeps dependent controls
 * consistent after each click, and Confirm writes the states back; the record itself changes only
 * in Confirm. SheetVisits notes which pages have been shown and lists those to confirm. The page
 * table's order is shared by Pages, PageToOpen and SheetVisits, which all work with positions in
 * it.
 */
#include "core/options/options_pages.h"

#include "core/help_topics.h"

#include <algorithm>
#include <array>
#include <optional>

namespace quillon::options {

namespace {

using settings::SettingsRecord;
using Field = int32_t SettingsRecord::*;

// Initialise reads and Confirm writes through the same member pointer, so one entry connects a
// check box in both directions.
struct CheckBinding {
    int control;
    Field setting;
};

// Radio buttons whose checked index is the setting.
struct RadioBinding {
    // The order is part of the stored format: the position of a button is the value saved for it.
    std::vector<int> controls;
    Field setting;
};

struct PageBindings {
    std::vector<CheckBinding> checks;
    std::optional<RadioBinding> radios;
};

// The position in this table is what PageToOpen returns and SheetVisits takes. The remembered
// number belongs to the page instead and has to be looked up, so reordering pages leaves
// remembered numbers valid.
const std::array<PageInfo, 6> kPages{{
    {Page::General, 146, "General", 0, help_topic::kOptionsGeneral, {false, false, true}},
    {Page::Presets, 149, "Presets", 1, help_topic::kOptionsPresets, {}},
    {Page::Integration, 148, "Integration", 2, help_topic::kOptionsIntegration, {true, false, false}},
    {Page::Passwords, 150, "Passwords", 5, help_topic::kOptionsPasswords, {false, true, false}},
    {Page::Gui, 147, "GUI", 4, help_topic::kOptionsGui, {}},
    {Page::Reports, 151, "Reports", 6, help_topic::kOptionsReports, {}},
}};

// The tables are built on the first call and live until the program ends, so callers may hold on
// to the reference. A value outside the enumeration gets the General bindings.
const PageBindings& BindingsOf(Page page)
{
    using namespace control;
    static const PageBindings general{{{kShowTooltips, &SettingsRecord::ShowTooltips},
                                       {kCheckUpdates, &SettingsRecord::CheckUpdates},
                                       {kShowWelcome, &SettingsRecord::ShowWelcomeMessages},
                                       {kMinimizeToTray, &SettingsRecord::MinimizeToTray},
                                       {kShowProcessTime, &SettingsRecord::ShowProcessTime},
                                       {kRecycleBin, &SettingsRecord::DeleteToRecycleBin},
                                       {kTaskbarProgress, &SettingsRecord::ProgressOnTaskbarButton},
                                       {kRestore, &SettingsRecord::Restore},
                                       {kCloseProgram, &SettingsRecord::CloseOnOk},
                                       {kEvenIfErrors, &SettingsRecord::CloseOnError}},
                                      std::nullopt};
    // The start mode is saved as 0 for kStartNormal, 1 for kStartMinimized and 2 for kStartInTray;
    // reordering the list would change what existing settings mean.
    static const PageBindings presets{{{kStartAtOnce, &SettingsRecord::PresetsStartAtonce},
                                       {kRunOnFirstOnly, &SettingsRecord::PresetRunAppliesOnlyToLast}},
                                      RadioBinding{{kStartNormal, kStartMinimized, kStartInTray},
                                                   &SettingsRecord::PresetsStartMode}};
    static const PageBindings integration{{{kIntegrate, &SettingsRecord::WinIntegration},
                                           {kContextIcons, &SettingsRecord::IconsInContext},
                                           {kSubmenu, &SettingsRecord::SubmenuInContext}},
                                          std::nullopt};
    static const PageBindings passwords{{{kPasswordPrompt, &SettingsRecord::PasswordPrompt}}, std::nullopt};
    static const PageBindings gui{{{kAlternateRowColor, &SettingsRecord::AlternateRowColor},
                                   {kRandomProgressColor, &SettingsRecord::RandomProgressColor},
                                   {kRemoveAll, &SettingsRecord::RemoveAll},
                                   {kResetAll, &SettingsRecord::ResetAll}},
                                  RadioBinding{{kShowNothing, kShowSmart, kShowAll}, &SettingsRecord::InfoBoxShowLevel}};
    static const PageBindings reports{{{kShowErrorReports, &SettingsRecord::ShowErrorReports},
                                       {kShowCleanupReports, &SettingsRecord::ShowCleanupReports}},
                                      std::nullopt};
    switch (page) {
    case Page::General: return general;
    case Page::Presets: return presets;
    case Page::Integration: return integration;
    case Page::Passwords: return passwords;
    case Page::Gui: return gui;
    case Page::Reports: return reports;
    }
    return general;
}

// Reads the optional radio group without a test, so the Presets bindings must keep one. Only the
// enabled state changes; the chosen mode stays checked while the buttons are disabled.
void EnableStartModes(PageControls& controls, bool on)
{
    for (int radio : BindingsOf(Page::Presets).radios->controls)
        controls.enable(radio, on);
}

// "Close program" only without "Restore…"; "Even if there are errors" only
// with "Close program", though it keeps its stored state.
void InitialiseAfterList(PageControls& controls)
{
    using namespace control;
    // A record with both settings on is shown with kRestore alone. This has to come before the
    // next step, which reads kCloseProgram to decide whether kEvenIfErrors is enabled.
    if (controls.checked(kRestore))
        controls.check(kCloseProgram, false);
    controls.enable(kEvenIfErrors, controls.checked(kCloseProgram));
}

// Expects `controls` to hold the state after the click already. kRestore and kCloseProgram exclude
// each other, but both may be off.
void AfterGeneralClick(int clicked, PageControls& controls)
{
    using namespace control;
    // Switching kRestore off needs no action: kCloseProgram stays unchecked until it is clicked
    // itself.
    if (clicked == kRestore && controls.checked(kRestore)) {
        controls.check(kCloseProgram, false);
        controls.check(kEvenIfErrors, false);
        controls.enable(kEvenIfErrors, false);
    } else if (clicked == kCloseProgram) {
        // Checking it enables kEvenIfErrors and leaves its check mark as it is; unchecking clears
        // and disables it, so unlike at the start no stored state survives here.
        const bool closing = controls.checked(kCloseProgram);
        if (closing)
            controls.check(kRestore, false);
        else
            controls.check(kEvenIfErrors, false);
        controls.enable(kEvenIfErrors, closing);
    }
}

}

std::span<const PageInfo> Pages()
{
    return kPages;
}

const PageInfo& InfoOf(Page page)
{
    for (const PageInfo& info : kPages) {
        if (info.page == page)
            return info;
    }
    return kPages.front();
}

// Turns a remembered number into a position in the page table; an unknown number opens the first
// page.
std::size_t PageToOpen(int rememberedNumber)
{
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        if (kPages[i].rememberedNumber == rememberedNumber)
            return i;
    }
    return 0;
}

// Unlike PageToOpen, an unknown number does not fall back to the first page but gives an empty
// topic.
std::string HelpTopicFor(int rememberedNumber)
{
    for (const PageInfo& page : kPages) {
        if (page.rememberedNumber == rememberedNumber)
            return page.helpTopic;
    }
    return {};
}

PageControls Initialise(Page page, const SettingsRecord& settings)
{
    const PageBindings& bindings = BindingsOf(page);
    PageControls controls;
    // Any value other than 0 shows as checked, and Confirm writes it back as 1.
    for (const CheckBinding& check : bindings.checks)
        controls.check(check.control, settings.*check.setting != 0);
    if (bindings.radios) {
        const std::vector<int>& radios = bindings.radios->controls;
        // A stored 2 checks the third button and clears the others; in a group of three, a stored
        // 7 checks none.
        for (std::size_t i = 0; i < radios.size(); ++i)
            controls.check(radios[i], settings.*bindings.radios->setting == static_cast<int32_t>(i));
    }
    // The dependent states come last because they are worked out from the check marks set above.
    if (page == Page::General)
        InitialiseAfterList(controls);
    if (page == Page::Presets)
        EnableStartModes(controls, controls.checked(control::kStartAtOnce));
    return controls;
}

void AfterClick(Page page, int clicked, PageControls& controls)
{
    const PageBindings& bindings = BindingsOf(page);
    if (bindings.radios) {
        const std::vector<int>& radios = bindings.radios->controls;
        // Only a click on a member of the group touches it; the clicked button is then the single
        // one checked, which Confirm relies on to find one value.
        if (std::find(radios.begin(), radios.end(), clicked) != radios.end()) {
            for (int radio : radios)
                controls.check(radio, radio == clicked);
        }
    }
    if (page == Page::General)
        AfterGeneralClick(clicked, controls);
    if (page == Page::Presets && clicked == control::kStartAtOnce)
        EnableStartModes(controls, controls.checked(control::kStartAtOnce));
}

// A radio group with no button checked (a stored value out of range) keeps
// the stored value.
void Confirm(Page page, const PageControls& controls, SettingsRecord& settings)
{
    const PageBindings& bindings = BindingsOf(page);
    // Disabled controls are saved too: kEvenIfErrors keeps its stored setting while greyed out, as
    // long as its check mark is untouched.
    for (const CheckBinding& check : bindings.checks)
        settings.*check.setting = controls.checked(check.control) ? 1 : 0;
    if (bindings.radios) {
        const std::vector<int>& radios = bindings.radios->controls;
        for (std::size_t i = 0; i < radios.size(); ++i) {
            if (controls.checked(radios[i]))
                settings.*bindings.radios->setting = static_cast<int32_t>(i);
        }
    }
}

// Marks the page as visited and returns the number to remember for it. A position past the end
// marks nothing and gives the first page's number.
int SheetVisits::shown(std::size_t position)
{
    // The bound is tested on shown_ but kPages is indexed with it as well, and toConfirm does the
    // reverse, so the two must have the same length.
    if (position >= shown_.size())
        return kPages.front().rememberedNumber;
    shown_[position] = true;
    return kPages[position].rememberedNumber;
}

// Lists visited pages in table order, not in the order they were opened. A page that was never
// shown is left out, so its settings are not up for writing.
std::vector<Page> SheetVisits::toConfirm() const
{
    std::vector<Page> pages;
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        if (shown_[i])
            pages.push_back(kPages[i].page);
    }
    return pages;
}

}
