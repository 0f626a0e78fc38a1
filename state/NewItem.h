#pragma once
// The entries of the instant window's new-item list: a friend's new diary, new comments on a
// diary the user commented on, a new post in one of the user's communities and a new visit.
// Each entry copies the record it shows; the list asks it for its date, title, colour mark
// and page without knowing its kind, and lets a listed entry take over a newer report of
// the same item (Merge).
#include "service/pages/DetailTopic.h"
#include "service/pages/Footprint.h"
#include "service/pages/NewItems.h"

#include <cstdint>
#include <string>

namespace jubo {

class INewItem {
 public:
  // The kinds IsKind tells apart.
  static constexpr char kCommunity = 0;
  static constexpr char kDiary = 1;
  static constexpr char kDiaryComment = 2;
  static constexpr char kFootprint = 3;

  INewItem() = default;
  INewItem(const INewItem&) = default;
  INewItem& operator=(const INewItem&) = default;
  virtual ~INewItem() = default;

  virtual bool IsKind(char kind) const = 0;
  // True when other reports what this entry reports; this entry then holds the newer of
  // the two reports' data.
  virtual bool Merge(const INewItem& other) = 0;
  // The page to open: an http address on the service's host.
  virtual void GetURL(std::string& url) const = 0;
  virtual void GetTitle(std::wstring& title) const = 0;
  // The item's month and day on the service, "%02d月 %02d日" (UTF-8).
  virtual void GetDate(std::string& date) const = 0;
  // The colour mark as a 0x00BBGGRR value.
  virtual std::uint32_t GetColor() const = 0;
};

class CNewCommunityItem : public INewItem, public NewCommunityLog {
 public:
  explicit CNewCommunityItem(const NewCommunityLog& post) : NewCommunityLog(post) {}
  bool IsKind(char kind) const override { return kind == kCommunity; }
  bool Merge(const INewItem& other) override;
  void GetURL(std::string& url) const override;
  void GetTitle(std::wstring& title) const override;
  void GetDate(std::string& date) const override;
  std::uint32_t GetColor() const override { return 0xFF; }
};

class CNewDiaryItem : public INewItem, public NewDiary {
 public:
  explicit CNewDiaryItem(const NewDiary& diary) : NewDiary(diary) {}
  bool IsKind(char kind) const override { return kind == kDiary; }
  bool Merge(const INewItem& other) override;
  void GetURL(std::string& url) const override;
  void GetTitle(std::wstring& title) const override;
  void GetDate(std::string& date) const override;
  std::uint32_t GetColor() const override { return 0xFF00; }
};

class CNewDiaryCommentItem : public INewItem, public NewDiaryComment {
 public:
  explicit CNewDiaryCommentItem(const NewDiaryComment& diary) : NewDiaryComment(diary) {}
  bool IsKind(char kind) const override { return kind == kDiaryComment; }
  bool Merge(const INewItem& other) override;
  void GetURL(std::string& url) const override;
  void GetTitle(std::wstring& title) const override;
  void GetDate(std::string& date) const override;
  std::uint32_t GetColor() const override { return 0xFFFF; }
};

class CNewFootprintItem : public INewItem, public FootprintUser {
 public:
  explicit CNewFootprintItem(const FootprintUser& visit) : FootprintUser(visit) {}
  bool IsKind(char kind) const override { return kind == kFootprint; }
  bool Merge(const INewItem& other) override;
  void GetURL(std::string& url) const override;
  void GetTitle(std::wstring& title) const override;
  void GetDate(std::string& date) const override;
  std::uint32_t GetColor() const override { return 0; }
};

// The community post entry's record of a post found by the topic scan.
NewCommunityLog CommunityLogOf(const DetailTopic& topic);

}  // namespace jubo
