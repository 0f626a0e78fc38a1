// Shows the instant window's new-item page with sample entries of every kind (friends'
// diaries, a commented diary, community posts, visits) and saves what the screen shows of
// it as a PNG image: new-items-shot <file.png>. Run it on an X server (Xvfb).
#include "state/NewItem.h"
#include "tools/screenshots/InstantShot.h"
#include "windows/InfoNewItemsPage.h"
#include "windows/InfoUnit.h"
#include "windows/PageControl.h"
#include "windows/StringGrid.h"

#include <QLineEdit>

#include <memory>

namespace {

jubo::NewDiary Diary(int month, int day, const wchar_t* title, const wchar_t* owner) {
  jubo::NewDiary diary;
  diary.date = {month, day};
  diary.title = title;
  diary.id = 1101;
  diary.ownerId = 2001;
  diary.ownerName = owner;
  return diary;
}

jubo::NewDiaryComment Commented(int month, int day, const wchar_t* title, const wchar_t* owner, int comments) {
  jubo::NewDiaryComment diary;
  diary.date = {month, day};
  diary.title = title;
  diary.id = 3001;
  diary.ownerId = 2004;
  diary.ownerName = owner;
  diary.commentCount = comments;
  return diary;
}

jubo::NewCommunityLog Post(int month, int day, const wchar_t* title, const wchar_t* community, int comments,
                           std::int8_t kind) {
  jubo::NewCommunityLog post;
  post.date = {month, day};
  post.title = title;
  post.topicId = 5001;
  post.communityId = 6001;
  post.communityName = community;
  post.commentCount = comments;
  post.kind = kind;
  return post;
}

jubo::FootprintUser Visit(int month, int day, int hour, int minute, const wchar_t* name) {
  return jubo::FootprintUser{name, 2003, 2009, month, day, hour, minute};
}

}  // namespace

int main(int argc, char** argv) {
  return shots::RunInstantWindowShot(argc, argv, "new-items-shot", [](TForm_Info& window) {
    window.PageControl_Center->SetActivePage(window.TabSheet_NewItem);

    window.TabSheet_NewItem->AddNewItem(
        std::make_unique<jubo::CNewDiaryItem>(Diary(8, 8, L"今日の①ランチ", L"はなこ")));
    window.TabSheet_NewItem->AddNewItem(
        std::make_unique<jubo::CNewDiaryItem>(Diary(8, 7, L"㈱ジュボの新製品～速報", L"じろう")));
    window.TabSheet_NewItem->AddNewItem(
        std::make_unique<jubo::CNewDiaryCommentItem>(Commented(8, 7, L"①回目の登山", L"ゆき～", 7)));
    window.TabSheet_NewItem->AddNewItem(
        std::make_unique<jubo::CNewCommunityItem>(Post(8, 8, L"自己紹介トピ①", L"㈱ジュボ愛好会", 23, 0)));
    window.TabSheet_NewItem->AddNewItem(std::make_unique<jubo::CNewCommunityItem>(
        Post(8, 7, L"オフ会～夏の花火大会と屋形船の集い", L"東京オフ会～夏", 4, 1)));
    window.TabSheet_NewItem->AddNewItem(
        std::make_unique<jubo::CNewCommunityItem>(Post(8, 5, L"好きな色は？", L"写真部①", 0, 2)));
    window.TabSheet_NewItem->AddNewItem(std::make_unique<jubo::CNewFootprintItem>(Visit(8, 8, 12, 29, L"はなこ")));
    window.TabSheet_NewItem->AddNewItem(std::make_unique<jubo::CNewFootprintItem>(Visit(8, 8, 10, 34, L"ゆき～")));
    window.TabSheet_NewItem->UpdateNewItemGrid();
    // The mouse over the second row: its title underlined, as the user sees it before a click.
    window.TabSheet_NewItem->hotRow = 2;
    window.TabSheet_NewItem->StringGridNewItem->Repaint();
  });
}
