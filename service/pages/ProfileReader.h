#pragma once
// The user's own profile page: the id it states, the name, the job and the hobbies as codes.
#include <string>
#include <vector>

#include "service/http/Account.h"
#include "service/pages/JuboProfile.h"
#include "service/text/LineStream.h"

namespace jubo {

// Resets everything but the user id, then reads the profile of that id; no request is made
// while the id is 0. Failures of the page read pass through unchanged.
void ReadMyProfile(const CAccount& account, JuboProfile& profile);

// Sets what the page supplies; the caller resets the rest first.
void ParseMyProfile(CLineStream& stream, JuboProfile& profile);

// The code of the first job of the job table (in table order) that the line contains; the
// code is left as it was when it contains none.
void JobNameToCode(const std::wstring& line, int& code);

// Appends, in table order, the code of every hobby of the hobby table that the line contains.
void HobbyNamesToCodes(const std::wstring& line, std::vector<int>& codes);

}  // namespace jubo
