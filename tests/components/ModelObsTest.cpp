/*
 * Exercises TModel's list of TObserver objects: attaching through the constructor or SetModel,
 * detaching when an observer is destroyed or moved, and observers losing their model when the
 * model goes first. Each observer built by the fixture records its name in heard when its update
 * runs, so the order of heard is the order of notification.
 */
#include "components/ModelObs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class ModelObsTest : public testing::Test {
 protected:
  std::unique_ptr<TObserver> Observer(const std::string& name, TModel* on) {
    auto observer = std::make_unique<TObserver>(on);
    // Captures name by value; heard belongs to the fixture, which outlives the observers each test
    // creates in its body.
    observer->SetOnUpdate([this, name](TObserver*) { heard.push_back(name); });
    return observer;
  }

  std::vector<std::string> heard;
};

TEST_F(ModelObsTest, ObserversHearInTheOrderTheyAttachedAndOnlyOnce) {
  TModel model;
  auto a = Observer("A", &model), b = Observer("B", &model), c = Observer("C", &model);
  EXPECT_EQ(model.AddObserver(b.get()), 1);  // attached already: keeps its place
  EXPECT_EQ(model.ObserverCount(), 3);
  model.Notify();
  EXPECT_EQ(heard, (std::vector<std::string>{"A", "B", "C"}));

  heard.clear();
  b.reset();
  model.Notify();
  EXPECT_EQ(heard, (std::vector<std::string>{"A", "C"}));
}

TEST_F(ModelObsTest, AnObserverMovesFromOneModelToAnother) {
  TModel first, second;
  auto a = Observer("A", &first);
  a->SetModel(&second);
  EXPECT_EQ(first.ObserverCount(), 0);
  EXPECT_EQ(first.RemoveObserver(a.get()), -1);
  first.Notify();
  EXPECT_TRUE(heard.empty());
  second.Notify();
  EXPECT_EQ(heard, std::vector<std::string>{"A"});
  EXPECT_EQ(a->Model(), &second);
}

TEST_F(ModelObsTest, AModelThatGoesLeavesItsObserversWithoutOne) {
  auto model = std::make_unique<TModel>();
  auto a = Observer("A", model.get()), b = Observer("B", model.get());
  model.reset();
  EXPECT_EQ(a->Model(), nullptr);
  EXPECT_EQ(b->Model(), nullptr);
  a.reset();  // nothing left to detach from
  TModel another;
  b->SetModel(&another);
  another.Notify();
  EXPECT_EQ(heard, std::vector<std::string>{"B"});
}

TEST_F(ModelObsTest, AnObserverMayGoWhileItIsNotified) {
  TModel model;
  auto a = Observer("A", &model);
  // Built without the helper, because its update is set below to destroy this observer itself.
  std::unique_ptr<TObserver> b = std::make_unique<TObserver>(&model);
  auto c = Observer("C", &model);
  b->SetOnUpdate([&](TObserver*) { b.reset(); });  // e.g. a window that closes itself
  model.Notify();
  EXPECT_EQ(heard, (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(model.ObserverCount(), 2);

  heard.clear();
  std::unique_ptr<TObserver> late;
  a->SetOnUpdate([&](TObserver* self) {  // A goes and a new observer comes, both in A's update
    heard.push_back("A");
    late = Observer("D", &model);
    // A detaches only after its name is recorded, and D, attached during this pass, is heard after
    // C, so a pass also reaches observers added while it runs.
    self->SetModel(nullptr);
  });
  model.Notify();
  EXPECT_EQ(heard, (std::vector<std::string>{"A", "C", "D"}));
}

}  // namespace
