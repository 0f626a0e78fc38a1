#pragma once
// The HTTP session with the service, and the login-aware page access that every
// reader and writer goes through.
#include "service/http/Account.h"
#include "service/text/LineStream.h"

#include <memory>
#include <string>
#include <vector>

namespace jubo {

struct TransferHandles;

using MultipartBody = std::vector<char>;

void BeginMultipart(MultipartBody& body);
void AddFormField(const std::string& name, const std::string& value, MultipartBody& body);
void AddEmptyFilePart(const std::string& name, MultipartBody& body);
void EndMultipart(MultipartBody& body);

class CSession {
 public:
  CSession();
  CSession(const CSession&) = delete;
  CSession& operator=(const CSession&) = delete;
  ~CSession();

  void Open();
  void Close();
  void EnsureOpen();

  // The answer body as an EUC-JP line stream, or null when no answer could be read.
  // A POST that may have reached the service is never sent again: when it goes unanswered,
  // CUnconfirmedPostException is thrown.
  std::unique_ptr<CLineStream> Get(const std::string& path);
  std::unique_ptr<CLineStream> Post(const std::string& path, const std::string& formBody);
  std::unique_ptr<CLineStream> PostMultipart(const std::string& path, const MultipartBody& body);

  // Page access that logs in with the account whenever the login page comes back.
  // Never null; failures are thrown (CLoginException, CInternalServerErrorException, texts).
  static std::unique_ptr<CLineStream> ReadPage(const CAccount& account, const std::string& path);
  static std::unique_ptr<CLineStream> PostPageWithLogin(const CAccount& account, const std::string& path,
                                                        const std::string& formBody);
  static std::unique_ptr<CLineStream> PostMultipartWithLogin(const CAccount& account, const std::string& path,
                                                             const MultipartBody& body);

 private:
  enum class Kind { Get, Form, Multipart };

  std::unique_ptr<CLineStream> Send(Kind kind, const std::string& path, const std::vector<char>* body);

  std::unique_ptr<TransferHandles> handles_;
};

}  // namespace jubo
