#pragma once
// What the program has learnt about the account during this run and the windows share:
// the favourite users' last logins, the visitors shown in the instant window, the diary
// draft index, the premium flag and the own profile. Nothing of it is saved.
//
// Main thread only: no command is handed a member of it. The last-login and profile reads fill
// records of the main form's own, which the main form moves or copies in here when the read's
// completion message has been handled.
#include "service/pages/Footprint.h"
#include "service/pages/JuboProfile.h"
#include "service/pages/LastLoginTime.h"
#include "service/tables/DiaryDraftTable.h"

#include <vector>

class TTempInfoContainer {
 public:
  TTempInfoContainer() = default;
  TTempInfoContainer(const TTempInfoContainer&) = delete;
  TTempInfoContainer& operator=(const TTempInfoContainer&) = delete;
  ~TTempInfoContainer();  // forgets TempInfoContainer when it is this one

  std::vector<jubo::LastLoginTime> LastLoginTimes;
  jubo::FootprintList Footprints;
  std::vector<jubo::DiaryDraftIndex> DiaryDraftIndexes;
  bool Premium = false;         // set by a check whose page shows the premium mark; never cleared
  jubo::JuboProfile MyProfile;  // user id 0 until the home page has shown it
};

// The working-state container; set by the start-up code.
extern TTempInfoContainer* TempInfoContainer;
