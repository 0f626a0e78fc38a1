#pragma once
// The demo account's friend and community lists: the friends and communities its other pages
// show, and more, over several pages; now and then a friend or a community comes, and one
// friend leaves, once, a few minutes after the start (times from platform::Now()).
// The profile's counts follow the lists, so the client sees the change on the home page.
#include "tools/standin/Model.h"

namespace standin {

// Called after the other parts are seeded, whose people and communities it lists.
void SeedDemoLists(Model& model);
// One step of the lists' life; step counts from 1.
void AdvanceDemoLists(Model& model, int step);

}  // namespace standin
