#pragma once
// The body of one answer, gathered as it arrives and cut as the service client's rules say:
// at the announced Content-Length, or at 524288 bytes when there is none. An announced
// length is only a cut, never an allocation: memory follows the bytes that actually
// arrive, and no answer is kept beyond kMaxSize whatever its header says.
#include "service/text/LineStream.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace jubo {

class CAnswerBody {
 public:
  static constexpr std::size_t kDefaultSize = 0x80000;
  static constexpr std::size_t kMaxSize = 0x1000000;

  // Starts a new body; contentLength is negative when the answer announced none.
  void Begin(long long contentLength);
  bool Begun() const noexcept { return stream_ != nullptr; }
  // Takes the bytes that fit; false once the body has reached its cut.
  bool Append(const char* data, std::size_t size);
  bool Cut() const noexcept { return cut_; }
  std::size_t Size() const noexcept { return size_; }
  // The body as an EUC-JP line stream prepared for reading; null when nothing arrived.
  std::unique_ptr<CLineStream> TakeStream();

 private:
  std::unique_ptr<CLineStream> stream_;
  // Bytes of a body announced beyond kDefaultSize, gathered before they go to the stream.
  std::vector<char> spill_;
  std::size_t limit_ = 0;
  std::size_t size_ = 0;
  bool direct_ = false;
  bool cut_ = false;
};

}  // namespace jubo
