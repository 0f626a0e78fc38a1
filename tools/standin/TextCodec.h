#pragma once
// The stand-in writes its pages in UTF-8 source text and serves them in EUC-JP, as the
// service does; form values come back the other way.
#include <string>
#include <string_view>

namespace standin {

// False, with out untouched, when the bytes are not valid in the source encoding or a
// character has no place in the target one.
bool Utf8ToEucJp(std::string_view utf8, std::string& out);
bool EucJpToUtf8(std::string_view eucJp, std::string& out);

}  // namespace standin
