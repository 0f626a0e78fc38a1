#pragma once
// Pages as the service sends them (EUC-JP bytes, CR LF line ends), built line by line, and
// line streams over them filled as the page access fills them: for the tests and the
// benchmarks alike (no test framework here).
#include "platform/CodePage.h"
#include "service/text/LineStream.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

namespace testing_pages {

class PageWriter {
 public:
  void Line(const std::wstring& line) {
    std::string bytes;
    if (!platform::EncodeCodePage(platform::kCodePageEucJp, line, bytes)) throw std::runtime_error("not EUC-JP");
    page_ += bytes;
    page_ += "\r\n";
  }
  std::size_t Size() const { return page_.size(); }
  const std::string& Bytes() const { return page_; }
  std::string Take() { return std::move(page_); }

 private:
  std::string page_;
};

inline std::unique_ptr<jubo::CLineStream> StreamOfBytes(const std::string& bytes) {
  auto stream = std::make_unique<jubo::CLineStream>(platform::kCodePageEucJp);
  stream->Resize(bytes.empty() ? 1 : bytes.size());
  bytes.copy(stream->GetBuffer(), bytes.size());
  stream->SetLength(bytes.size());
  stream->Prepare();
  return stream;
}

}  // namespace testing_pages
