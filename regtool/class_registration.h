#pragma once

#include <string>

namespace quillon::regtool {

// The 64-bit extension's COM class registration, in the process's own (64-bit)
// registry view: the InProcServer32 key below the classes root and below
// SOFTWARE\Classes of the local machine. Failures are silent.

// Sets the module path and the apartment threading model in both keys; when
// the first key cannot be created the second is not tried.
void writeRegistration(const std::wstring& modulePath);

// Deletes InProcServer32 and then the class key in both places.
void removeRegistration();

}
