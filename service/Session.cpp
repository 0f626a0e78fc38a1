// Placeholder until the libcurl session lands: every request fails as a transport failure.
#include "service/Session.h"

namespace jubo {

CSession::CSession() = default;
CSession::~CSession() = default;
// These do nothing, so any order of calls is accepted.
void CSession::Open() {}
void CSession::Close() {}
void CSession::EnsureOpen() {}
// These return a null stream rather than throwing.
std::unique_ptr<CLineStream> CSession::Get(const std::string&) { return nullptr; }
std::unique_ptr<CLineStream> CSession::Post(const std::string&, const std::string&) { return nullptr; }
std::unique_ptr<CLineStream> CSession::PostMultipart(const std::string&, const MultipartBody&) { return nullptr; }
// Each page call throws a text, which RunAttempts tries again until its last attempt and then
// reports as kResultFailed with this text.
std::unique_ptr<CLineStream> CSession::ReadPage(const CAccount&, const std::string&) {
  throw "HTTPからの読み込みに失敗しました";
}
std::unique_ptr<CLineStream> CSession::PostPageWithLogin(const CAccount&, const std::string&, const std::string&) {
  throw "HTTPからの読み込みに失敗しました";
}
std::unique_ptr<CLineStream> CSession::PostMultipartWithLogin(const CAccount&, const std::string&,
                                                              const MultipartBody&) {
  throw "HTTPからの読み込みに失敗しました";
}

}  // namespace jubo
