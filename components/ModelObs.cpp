/*
 * Keeps each model's observer list and each observer's model pointer in step, and lets the list
 * change while Notify runs. Each running Notify registers its loop index in walks_, and
 * RemoveObserver shifts those indices.
 */
#include "components/ModelObs.h"

#include <algorithm>

TModel::~TModel() {
  // The observers only lose the pointer, so their own destructors later find no model to call back
  // into.
  for (TObserver* observer : observers_) observer->model_ = nullptr;
}

int TModel::AddObserver(TObserver* observer) {
  const auto found = std::find(observers_.begin(), observers_.end(), observer);
  if (found != observers_.end()) return static_cast<int>(found - observers_.begin());
  observers_.push_back(observer);
  return static_cast<int>(observers_.size()) - 1;
}

int TModel::RemoveObserver(TObserver* observer) {
  const auto found = std::find(observers_.begin(), observers_.end(), observer);
  if (found == observers_.end()) return -1;
  const std::ptrdiff_t position = found - observers_.begin();
  observers_.erase(found);
  for (std::ptrdiff_t* at : walks_) {
    // Removing the observer at index 1 while a walk is at 2 sets it to 1; the loop's increment
    // then makes it 2, the observer that followed. Removing the current observer works the same
    // way.
    if (position <= *at) --*at;
  }
  return static_cast<int>(position);
}

void TModel::Notify() {
  std::ptrdiff_t at = 0;
  walks_.push_back(&at);
  struct Done {
    std::vector<std::ptrdiff_t*>& walks;
    ~Done() { walks.pop_back(); }
  } done{walks_};
  for (; at < static_cast<std::ptrdiff_t>(observers_.size()); ++at) observers_[static_cast<std::size_t>(at)]->DoUpdate();
}

TObserver::~TObserver() { SetModel(nullptr); }

void TObserver::SetModel(TModel* model) {
  if (model_) model_->RemoveObserver(this);
  model_ = model;
  if (model_) model_->AddObserver(this);
}

void TObserver::DoUpdate() {
  // A copy: the handler may destroy this observer.
  if (UpdateHandler handler = onUpdate_) handler(this);
}
