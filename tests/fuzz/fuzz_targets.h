#pragma once

#include <cstddef>
#include <cstdint>

// Bodies of the fuzz targets, shared by the libFuzzer programs and the
// replay of their seed corpora in the unit tests. Each returns whether the
// properties it checks held for the input.
namespace quillon::fuzz {

// The stored password's plaintext block and its decryption: no crash, and
// whatever reads back survives writing and reading again.
bool PasswordBlock(const uint8_t* data, size_t size);

// The ColumnSize check: the first byte is ColumnCount, the rest the text;
// the result agrees with a reading through strtol.
bool ColumnSize(const uint8_t* data, size_t size);

// The text form of the file-backed registry: what it reads, it writes in a
// form that reads back the same.
bool RegistryText(const uint8_t* data, size_t size);

}
