#include "service/http/AnswerBody.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cstring>

namespace jubo {

void CAnswerBody::Begin(long long contentLength) {
  limit_ = contentLength > 0 ? static_cast<std::size_t>(std::min<long long>(contentLength, kMaxSize)) : kDefaultSize;
  stream_ = std::make_unique<CLineStream>(platform::kCodePageEucJp);
  spill_.clear();
  size_ = 0;
  cut_ = false;
  // The usual answer goes straight into the stream's buffer, sized once; only a body
  // announced beyond the default area grows with what arrives.
  direct_ = limit_ <= kDefaultSize;
  if (direct_) stream_->Resize(limit_);
}

bool CAnswerBody::Append(const char* data, std::size_t size) {
  if (!stream_) Begin(-1);
  const std::size_t take = std::min(size, limit_ - size_);
  if (take > 0) {
    if (direct_) {
      std::memcpy(stream_->GetBuffer() + size_, data, take);
    } else {
      spill_.insert(spill_.end(), data, data + take);
    }
    size_ += take;
  }
  if (take < size) cut_ = true;
  return !cut_;
}

std::unique_ptr<CLineStream> CAnswerBody::TakeStream() {
  if (!stream_ || size_ == 0) {
    stream_.reset();
    return nullptr;
  }
  if (!direct_) {
    stream_->Resize(size_);
    std::memcpy(stream_->GetBuffer(), spill_.data(), size_);
    std::vector<char>().swap(spill_);
  }
  stream_->SetLength(size_);
  stream_->Prepare();
  return std::move(stream_);
}

}  // namespace jubo
