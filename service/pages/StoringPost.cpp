#include "service/pages/StoringPost.h"

#include <functional>

#include "service/commands/CommandMessages.h"
#include "service/commands/Exceptions.h"
#include "service/commands/PostFailure.h"
#include "service/http/PageChecks.h"
#include "service/http/SessionTexts.h"

namespace jubo {
namespace {

using Send = std::function<std::unique_ptr<CLineStream>(CSession&)>;

std::unique_ptr<CLineStream> Store(const Send& send) {
  // Opening the session sends nothing: its failures may be tried again.
  CSession session;
  std::unique_ptr<CLineStream> answer;
  try {
    answer = send(session);
  } catch (const char* text) {
    throw CPostFailure(kResultFailed, text ? text : kReadFailedText);
  } catch (const CInternalServerErrorException& e) {
    throw CPostFailure(kResultServerError, e.what());
  }
  // No answer at all, an empty one, or one cut short by the program closing: the service may
  // have stored it all the same.
  if (!answer) throw CPostFailure(kResultFailed, kReadFailedText);
  if (IsInternalServerError(*answer)) throw CPostFailure(kResultServerError, CInternalServerErrorException().what());
  answer->Rewind();
  if (IsLoginPage(*answer)) throw CPostFailure(kResultLoginFailed, kLoginFailedMessage);
  answer->Rewind();
  return answer;
}

}  // namespace

std::unique_ptr<CLineStream> PostToStore(const std::string& path, const std::string& formBody) {
  return Store([&](CSession& session) { return session.Post(path, formBody); });
}

std::unique_ptr<CLineStream> PostMultipartToStore(const std::string& path, const MultipartBody& body) {
  return Store([&](CSession& session) { return session.PostMultipart(path, body); });
}

}  // namespace jubo
