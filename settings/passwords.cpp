/*
 * Loads the password list from numbered registry keys and writes it back. Loading sorts entries
 * into readable ones and ones that neither passphrase opens. Saving needs both lists, because it
 * numbers them in one run and removes the keys beyond it. An unreadable entry that the caller does
 * not hand back is therefore lost.
 */
#include "settings/passwords.h"

#include "settings/crypto.h"
#include "settings/stored_list.h"

namespace quillon::settings {
namespace {

std::string passwordKey(int position) { return "Passwords\\Password" + std::to_string(position); }

// Uses a new `CCrypto` for each attempt, so no key carries over from a failed one. `password` is
// assigned only on success.
bool decipher(std::string_view passphrase, const std::vector<uint8_t>& ciphertext, std::string& password)
{
    CCrypto crypto;
    return crypto.DeriveKey(passphrase) && crypto.DecryptString(ciphertext, password);
}

// Replaces whatever an earlier list left at that position.
void startEntry(CRegStore& store, int position)
{
    // Without the delete, an entry whose encryption fails would still show the label and
    // ciphertext of the old list.
    store.DeleteKey(passwordKey(position));
    store.SetSection(passwordKey(position));
}

}

void LoadPasswords(CRegStore& store, std::string_view passphrase, std::vector<PWandLabel>& passwords,
                   std::vector<StoredPassword>& unreadable)
{
    passwords.clear();
    unreadable.clear();
    // Taken before the loop, because each `SetSection` in it leaves the section the caller
    // selected.
    const int size = StoredListSize(store);
    for (int i = 1; i <= size; ++i) {
        store.SetSection(passwordKey(i));
        PWandLabel entry;
        // A `Label` of another registry type is reported as success but leaves the string empty,
        // so both tests are needed.
        if (store.ExchangeString("Label", entry.label) != 0 || entry.label.empty())
            continue;
        std::vector<uint8_t> ciphertext;
        if (store.ReadPasswordBytes(ciphertext) != 0)
            continue;
        // The given passphrase goes first, and the built-in one follows only if it differs, which
        // avoids repeating the same attempt.
        if (decipher(passphrase, ciphertext, entry.password) ||
            (passphrase != kDefaultPasswordPassphrase &&
             decipher(kDefaultPasswordPassphrase, ciphertext, entry.password)))
            passwords.push_back(std::move(entry));
        else
            unreadable.push_back({std::move(entry.label), std::move(ciphertext)});
    }
}

void LoadPasswords(CRegStore& store, std::string_view passphrase, std::vector<PWandLabel>& passwords)
{
    std::vector<StoredPassword> unreadable;
    LoadPasswords(store, passphrase, passwords, unreadable);
}

void SavePasswords(platform::Registry& registry, std::string_view passphrase,
                   const std::vector<PWandLabel>& passwords, const std::vector<StoredPassword>& unreadable)
{
    CCrypto crypto;
    crypto.DeriveKey(passphrase);
    CRegStore store(registry, CRegStore::Mode::Write);
    // Goes only when no entry keys are left below it.
    store.DeleteKey("Passwords");
    store.SetSection("Passwords");
    // Counts both lists: two readable entries and one unreadable make 3, with the unreadable one
    // at `Password3`.
    const int size = WriteStoredListSize(store, passwords.size() + unreadable.size());
    int position = 0;
    for (const PWandLabel& entry : passwords) {
        startEntry(store, ++position);
        std::vector<uint8_t> ciphertext;
        // The position is already taken, so later entries keep their numbers, and the next load
        // skips the key because it has no label.
        if (!crypto.EncryptString(entry.password, ciphertext))
            continue;
        std::string label = entry.label;
        store.ExchangeString("Label", label);
        store.WritePasswordBytes(ciphertext);
    }
    // The ciphertext goes back without passing through `crypto`, so the passphrase it was stored
    // with can still open it.
    for (const StoredPassword& entry : unreadable) {
        startEntry(store, ++position);
        std::string label = entry.label;
        store.ExchangeString("Label", label);
        store.WritePasswordBytes(entry.ciphertext);
    }
    // A deleted password must not stay behind, enciphered with a key that
    // every copy of the program holds.
    int leftover = size + 1;
    // Stops at the first key that cannot be deleted. When a list shrinks from five to three,
    // `Password4` and `Password5` go and the attempt at `Password6` ends the loop.
    while (store.DeleteKey(passwordKey(leftover)) == platform::regerror::kOk)
        ++leftover;
}

std::string UnreadablePasswordsNotice(std::size_t count)
{
    if (count == 0)
        return {};
    const bool one = count == 1;
    return std::to_string(count) + (one ? " stored password" : " stored passwords") +
           " could not be read with the current passphrase (setting PasswordPassphrase). " +
           (one ? "It is" : "They are") + " kept unchanged in the registry but not tried until " +
           (one ? "it can" : "they can") + " be read again.";
}

}
