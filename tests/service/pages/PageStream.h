#pragma once
// Line streams for parser tests, filled the way the page access fills them.
#include "platform/CodePage.h"
#include "service/text/LineStream.h"
#include "tests/service/pages/PageBytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace testing_pages {

// The page text as the service sends it: EUC-JP bytes.
inline std::unique_ptr<jubo::CLineStream> StreamOfPage(const std::wstring& text) {
  std::string bytes;
  EXPECT_TRUE(platform::EncodeCodePage(platform::kCodePageEucJp, text, bytes));
  return StreamOfBytes(bytes);
}

// The lines as one page text with CR LF line ends.
inline std::wstring CrlfPage(const std::vector<std::wstring>& lines) {
  std::wstring page;
  for (const std::wstring& line : lines) page += line + L"\r\n";
  return page;
}

inline std::string ReadFixture(const std::string& name) {
  std::ifstream file(std::string(JUBO_FIXTURES_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file.good()) << name;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace testing_pages
