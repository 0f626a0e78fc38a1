#pragma once
// The demo account of jubo-standin: seeded pages that gain new items step by step. Times
// come from platform::Now().
#include "tools/standin/Model.h"

namespace standin {

// Fills the profile, counters, friends' diaries, commented diaries, community posts, visitors,
// messages, favourite users and own diary entries with a few items of the last days, and the
// friend and community lists.
void SeedDemoAccount(Model& model);

// One step of the account's life: a friend writes a diary entry, a commented diary gets a
// comment more, someone visits, a message arrives, the newest own diary entry gets a comment
// and a community gets a post, all at this moment; now and then a friend or a community comes,
// and once, a few minutes after the start, a friend leaves.
void AdvanceDemoAccount(Model& model);

}  // namespace standin
