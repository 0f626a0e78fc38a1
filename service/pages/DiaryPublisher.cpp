/*
 * Publishes a diary entry with two multipart POSTs to the same form. The first sends the entry and
 * returns a confirmation page, from which ParseDiaryPostKeys takes the hidden post_key and packed
 * values; the second sends those back with the id, title and body to confirm. The first goes
 * through the login-aware page access with its unconfirmed-post failure turned into a read
 * failure, the confirming one through PostMultipartToStore.
 */
#include "service/pages/DiaryPublisher.h"

#include <boost/regex.hpp>
#include <memory>

#include "common/IntToString.h"
#include "common/NeverDestroyed.h"
#include "platform/CodePage.h"
#include "service/commands/Exceptions.h"
#include "service/http/Session.h"
#include "service/http/SessionTexts.h"
#include "service/pages/HexId.h"
#include "service/pages/StoringPost.h"
#include "service/pages/WriterTexts.h"
#include "service/text/LineSearch.h"
#include "service/text/TextConversion.h"

namespace jubo {
namespace {

struct DiaryForm {
  const std::string path = "/add_diary.pl";
  const LinePattern postKey{LR"re(<input type="hidden" name="post_key" value="([0-9a-f]+)" \/>)re"};
  const LinePattern packed{LR"re(<input type="hidden" name="packed" value="([^"]+)" \/>)re"};
};

const DiaryForm& Form() { return NeverDestroyed<DiaryForm>(); }

std::string ToEucJp(const std::wstring& text) {
  std::string bytes;
  // Keys are parsed as wide text but sent as EUC-JP bytes; a failed conversion throws the
  // conversion-failure text.
  if (!UnicodeToMultiByte(bytes, text, platform::kCodePageEucJp)) throw kConversionFailedText;
  return bytes;
}

// The first step only asks for the confirmation page: the service stores nothing yet, so a POST
// of it that went unanswered fails as a read does, and the command may start the publication
// again. Only the confirming POST is never sent twice.
std::unique_ptr<CLineStream> AskConfirmation(const CAccount& account, const MultipartBody& entry) {
  try {
    return CSession::PostMultipartWithLogin(account, Form().path, entry);
  } catch (const CUnconfirmedPostException&) {
    throw kReadFailedText;
  }
}

}  // namespace

void PublishDiary(const CAccount& account, const std::string& title, const std::string& body, int ownId) {
  const DiaryForm& form = Form();
  const std::string id = IntToStdString(ownId);

  // The first body carries three empty photo parts and the original-size flag; the confirming body
  // below repeats id, title and body but no photo parts.
  MultipartBody entry;
  BeginMultipart(entry);
  AddFormField("news_id", "", entry);
  AddFormField("id", id, entry);
  AddFormField("news_title", "", entry);
  AddFormField("news_url", "", entry);
  AddFormField("submit", "main", entry);
  AddFormField("diary_title", title, entry);
  AddFormField("diary_body", body, entry);
  AddEmptyFilePart("photo1", entry);
  AddEmptyFilePart("photo2", entry);
  AddEmptyFilePart("photo3", entry);
  AddFormField("orig_size", "1", entry);
  EndMultipart(entry);

  std::wstring postKey;
  std::wstring packed;
  {
    // The confirmation stream is released at the end of this block, before the confirming POST is
    // built and sent.
    const std::unique_ptr<CLineStream> confirmation = AskConfirmation(account, entry);
    ParseDiaryPostKeys(*confirmation, postKey, packed);
  }
  // A confirmation page without a post_key stops publication before the confirming POST; the key
  // then goes through RequireHexId with kBadPostKeyText as its failure text.
  if (postKey.empty()) throw kNoPostKeyText;
  const std::string keyBytes = ToEucJp(postKey);
  RequireHexId(keyBytes, kBadPostKeyText);
  // packed is optional; when none was found it is sent as an empty field.
  const std::string packedBytes = packed.empty() ? std::string() : ToEucJp(packed);

  MultipartBody confirm;
  BeginMultipart(confirm);
  AddFormField("submit", "confirm", confirm);
  AddFormField("packed", packedBytes, confirm);
  AddFormField("post_key", keyBytes, confirm);
  AddFormField("news_id", "", confirm);
  AddFormField("id", id, confirm);
  AddFormField("diary_title", title, confirm);
  AddFormField("diary_body", body, confirm);
  AddFormField("news_title", "", confirm);
  AddFormField("news_url", "", confirm);
  EndMultipart(confirm);
  PostMultipartToStore(form.path, confirm);
}

void ParseDiaryPostKeys(CLineStream& stream, std::wstring& postKey, std::wstring& packed) {
  const DiaryForm& form = Form();
  postKey.clear();
  std::wstring line;
  boost::wsmatch match;
  // Only postKey is reset; packed keeps its value unless a packed line comes before the search
  // stops. The search stops at the first post_key line, so a packed field after it is never read,
  // while one on the same line is read first.
  while (stream.GetLine(line)) {
    if (SearchLine(line, match, form.packed)) packed = match.str(1);
    if (SearchLine(line, match, form.postKey)) {
      postKey = match.str(1);
      return;
    }
  }
}

}  // namespace jubo
