#pragma once

#include "platform/IniFile.h"

#include <string_view>

// The account as the settings file holds it: the e-mail address, the enciphered password under
// "Number", and a decoy under "Password" (written only where none is yet, so that a save
// without changes stays one). The settings store and the programs that prepare a program
// folder write it alike.
void WriteStoredAccount(platform::TIniFile& ini, std::string_view email, std::string_view password);
