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

// The header walks of RAR files (volume start, archive sizes), in memory and
// from a file: no crash, no reading past the input, the same answer both ways.
bool RarHeaders(const uint8_t* data, size_t size);

// An archive entry's name: an accepted one lands below the extract-to folder.
bool EntryName(const uint8_t* data, size_t size);

// The PAR2 packet reader on one file: no crash, a set it reads keeps every
// bound (blocks, block size, recovery data inside the file), and a check
// without repair leaves its folder as it was.
bool Par2Packets(const uint8_t* data, size_t size);

// An SFV list: its entries are one-line names, the check of a folder holding
// only the list never fails the row, and what is shown stays on one line.
bool SfvList(const uint8_t* data, size_t size);

// A hand-off text and a list file: the pieces rebuild the text, a list file
// is read and deleted, and no piece is empty or holds a "*".
bool LaunchCommand(const uint8_t* data, size_t size);

}
