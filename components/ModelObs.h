#pragma once
// A subject and its observers, so that forms follow changes of shared data (the settings)
// without knowing each other. Observers are notified in the order in which they attached;
// destroying either side detaches it, so neither is ever left pointing at the other.
#include <functional>
#include <vector>

class TObserver;

class TModel {
 public:
  TModel() = default;
  TModel(const TModel&) = delete;
  TModel& operator=(const TModel&) = delete;
  ~TModel();  // every observer still attached is left without a model

  // The observer's position; an observer that is attached already keeps its place.
  int AddObserver(TObserver* observer);
  // Its former position, or -1 when it was not attached.
  int RemoveObserver(TObserver* observer);
  // Each observer's update, first to last; the list is read again before each step, so
  // observers that attach meanwhile hear it too, and one that detaches (or goes) while
  // the others are notified neither hears it late nor makes the next one miss it.
  void Notify();

  int ObserverCount() const noexcept { return static_cast<int>(observers_.size()); }

 private:
  friend class TObserver;
  std::vector<TObserver*> observers_;
  std::vector<std::ptrdiff_t*> walks_;  // the positions of the notifications under way
};

class TObserver {
 public:
  using UpdateHandler = std::function<void(TObserver* sender)>;

  TObserver() = default;
  explicit TObserver(TModel* model) { SetModel(model); }
  TObserver(const TObserver&) = delete;
  TObserver& operator=(const TObserver&) = delete;
  virtual ~TObserver();  // detaches

  TModel* Model() const noexcept { return model_; }
  // Detaches from the current model, then attaches to model (when not null).
  void SetModel(TModel* model);

  void SetOnUpdate(UpdateHandler handler) { onUpdate_ = std::move(handler); }
  // Runs OnUpdate with this observer as sender.
  virtual void DoUpdate();

 private:
  friend class TModel;
  TModel* model_ = nullptr;
  UpdateHandler onUpdate_;
};
