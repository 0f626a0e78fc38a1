#pragma once
// The home page's profile block: a model part. The own user id shown there is the model's
// userId, the account the sessions belong to.
namespace standin {

struct Profile {
  bool premium = false;
  int friendCount = 0;
  int communityCount = 0;
};

}  // namespace standin
