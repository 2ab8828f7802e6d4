#include "settings/passwords.h"

#include "settings/crypto.h"
#include "settings/stored_list.h"

namespace quillon::settings {
namespace {

std::string passwordKey(int position) { return "Passwords\\Password" + std::to_string(position); }

}

void LoadPasswords(CRegStore& store, std::string_view passphrase, std::vector<PWandLabel>& passwords)
{
    passwords.clear();
    const int size = StoredListSize(store);
    for (int i = 1; i <= size; ++i) {
        store.SetSection(passwordKey(i));
        PWandLabel entry;
        if (store.ExchangeString("Label", entry.label) != 0 || entry.label.empty())
            continue;
        CCrypto crypto;
        crypto.DeriveKey(passphrase);
        std::vector<uint8_t> ciphertext;
        if (store.ReadPasswordBytes(ciphertext) != 0 || !crypto.DecryptString(ciphertext, entry.password))
            continue;
        passwords.push_back(std::move(entry));
    }
}

void SavePasswords(platform::Registry& registry, std::string_view passphrase,
                   const std::vector<PWandLabel>& passwords)
{
    CCrypto crypto;
    crypto.DeriveKey(passphrase);
    CRegStore store(registry, CRegStore::Mode::Write);
    // Goes only when no entry keys are left below it.
    store.DeleteKey("Passwords");
    store.SetSection("Passwords");
    int32_t size = static_cast<int32_t>(passwords.size());
    store.ExchangeDword("Size", size);
    for (int i = 1; i <= size; ++i) {
        const PWandLabel& entry = passwords[static_cast<size_t>(i - 1)];
        store.SetSection(passwordKey(i));
        std::vector<uint8_t> ciphertext;
        if (!crypto.EncryptString(entry.password, ciphertext))
            continue;
        std::string label = entry.label;
        store.ExchangeString("Label", label);
        store.WritePasswordBytes(ciphertext);
    }
    // A deleted password must not stay behind, enciphered with a key that
    // every copy of the program holds.
    int leftover = size + 1;
    while (store.DeleteKey(passwordKey(leftover)) == platform::regerror::kOk)
        ++leftover;
}

}
