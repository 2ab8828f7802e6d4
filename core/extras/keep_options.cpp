/*
 * Maps the kind of an extra to the row option that governs it and lets GetRowOption work out the
 * value from the row's options and the settings.
 */
#include "core/extras/keep_options.h"

#include "core/rows/file_information.h"
#include "settings/row_options.h"

namespace quillon {

bool KeepsExtra(const CListItem& row, int fileKind, const settings::SettingsRecord& settings)
{
    int option = 0;
    switch (fileKind) {
    case FileNfo: option = settings::rowoption::kKeepNfo; break;
    case FileSample: option = settings::rowoption::kKeepSample; break;
    case FileCover: option = settings::rowoption::kKeepCovers; break;
    case FileSubtitle: option = settings::rowoption::kKeepSubtitles; break;
    // Leaving here keeps option 0 from reaching GetRowOption.
    default: return false;
    }
    const settings::RowOptions options = row.rowOptions();
    return settings::GetRowOption(option, &options, settings) != 0;
}

}
