#pragma once

// The mutex of every Windows test that changes the Wine user's product key:
// the settings tests that empty it and the program tests that store settings
// for the Quillon they start. CTest runs test programs side by side in one
// Wine prefix, so one name keeps all of them apart.
inline constexpr wchar_t kProductKeyLockName[] = L"Local\\QuillonRegistryTest";
