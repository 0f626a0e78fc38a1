/*
 * Writes the e-mail address, a decoy when there is none yet, and the enciphered password.
 */
#include "state/StoredAccount.h"

#include "state/PasswordCipher.h"

void WriteStoredAccount(platform::TIniFile& ini, std::string_view email, std::string_view password) {
  constexpr const char* kAccount = "Account";
  ini.WriteString(kAccount, "Email", email);
  if (!ini.ValueExists(kAccount, "Password")) ini.WriteString(kAccount, "Password", MakeDecoyPassword());
  // Throws std::length_error before writing for a password over 999 bytes.
  ini.WriteString(kAccount, "Number", EncryptPassword(password));
}
