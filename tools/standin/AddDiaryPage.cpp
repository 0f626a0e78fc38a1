// "/add_diary.pl": the diary entry form. Its multipart POST with submit "main" answers the
// confirmation page with a post key and a packed value; the POST with submit "confirm" that
// brings both back stores the entry at the top of the account's diary list.
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "tools/standin/MultipartDecoding.h"
#include "tools/standin/OwnDiaries.h"
#include "tools/standin/PageRegistry.h"
#include "tools/standin/PageText.h"
#include "tools/standin/PostKeys.h"
#include "tools/standin/TextCodec.h"

namespace standin {
namespace {

// Every refusal is answered as an ordinary page carrying the reason.
Reply Refused(const char* why) {
  return Reply::Page(PageStart("日記を書く") + "<p class=\"error\">日記を作成できませんでした：" + why + "</p>\n" +
                     PageEnd());
}

std::string EntryForm() {
  return PageStart("日記を書く") +
         "<div id=\"bodyArea\">\n<form action=\"add_diary.pl\" method=\"post\" enctype=\"multipart/form-data\">\n"
         "<input type=\"hidden\" name=\"submit\" value=\"main\" />\n"
         "<p><input type=\"text\" name=\"diary_title\" /></p>\n<p><textarea name=\"diary_body\"></textarea></p>\n"
         "<p><input type=\"submit\" value=\"確認画面へ\" /></p>\n</form>\n</div>\n" +
         PageEnd();
}

Reply RenderAddDiary(Model& model, const Request& request) {
  // Any method other than POST receives the empty entry form.
  if (request.method != "POST") return Reply::Page(EntryForm());
  std::vector<MultipartPart> parts;
  if (!DecodeMultipart(request, parts)) return Refused("フォームの形式が正しくありません。");
  const FormFields fields = MultipartFields(parts);
  std::string submit, id, titleBytes, bodyBytes, title, body;
  FindField(fields, "submit", submit);
  FindField(fields, "diary_title", titleBytes);
  FindField(fields, "diary_body", bodyBytes);
  // The id field must equal the account's user id written in decimal. This is checked before any
  // text is decoded.
  if (!FindField(fields, "id", id) || id != std::to_string(model.userId)) return Refused("不正なアクセスです。");
  // Form fields arrive as EUC-JP bytes. A failed conversion of either field refuses the request.
  if (!EucJpToUtf8(titleBytes, title) || !EucJpToUtf8(bodyBytes, body))
    return Refused("文字コードが正しくありません。");
  // An empty title is refused at both steps. An empty body is accepted.
  if (title.empty()) return Refused("タイトルを入力してください。");
  OwnDiaries& diaries = model.Part<OwnDiaries>();

  if (submit == "main") {
    // For nextId 12 and a key beginning "abcdef12", packed becomes "d12xabcdef12". pending maps
    // the key to that value.
    const std::string key = model.Part<PostKeys>().Issue();
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal + std::string.
    std::string packed = "d";
    packed += std::to_string(diaries.nextId);
    packed += 'x';
    packed += key.substr(0, 8);
    diaries.pending[key] = packed;
    std::string html = PageStart("日記を書く");
    html += "<div id=\"bodyArea\">\n<h2>この内容で作成しますか？</h2>\n";
    html += "<dl class=\"confirm\">\n<dt>" + EscapeHtml(title) + "</dt>\n<dd>" + EscapeHtml(body) + "</dd>\n</dl>\n";
    html += "<form action=\"add_diary.pl\" method=\"post\" enctype=\"multipart/form-data\">\n";
    html += "<input type=\"hidden\" name=\"packed\" value=\"" + packed + "\" />\n";
    html += "<input type=\"hidden\" name=\"post_key\" value=\"" + key + "\" />\n";
    html += "<input type=\"hidden\" name=\"submit\" value=\"confirm\" />\n";
    html += "<p><input type=\"submit\" value=\"作成する\" /></p>\n</form>\n</div>\n";
    html += PageEnd();
    return Reply::Page(html);
  }
  // Only the submit values "main" and "confirm" are accepted.
  if (submit != "confirm") return Refused("不正なアクセスです。");
  std::string key, packed;
  FindField(fields, "post_key", key);
  FindField(fields, "packed", packed);
  const auto pending = diaries.pending.find(key);
  // Confirmation needs a key PostKeys still accepts, a pending entry for it, and the identical
  // packed value. The title and body stored come from this request, not from the confirmation
  // step.
  if (!model.Part<PostKeys>().Valid(key) || pending == diaries.pending.end() || pending->second != packed) {
    return Refused("確認画面からやり直してください。");
  }
  // Erasing the pending entry means a repeated confirm with the same key is refused.
  diaries.pending.erase(pending);
  // The new entry goes to the front with an empty comment list, and nextId advances only when an
  // entry is stored.
  diaries.entries.insert(diaries.entries.begin(), OwnDiary{diaries.nextId++, title, body, platform::Now(), {}});
  return Reply::Page(PageStart("日記を書く") + "<p>日記を作成しました。</p>\n" + PageEnd());
}

const PageRegistration kAddDiary{"/add_diary.pl", &RenderAddDiary};

}  // namespace
}  // namespace standin
