#include "components/ModelObs.h"

#include <algorithm>

TModel::~TModel() {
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
  const int position = static_cast<int>(found - observers_.begin());
  observers_.erase(found);
  return position;
}

void TModel::Notify() {
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->DoUpdate();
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
