#pragma once
// A list of live components of one kind with O(1) add and remove; each item keeps its own slot
// number in `registryIndex_`.

#include <vector>

namespace heft {

template <class T>
class Registry {
 public:
  void add(T* item) {
    if (item->registryIndex_ >= 0) return;
    item->registryIndex_ = int(items_.size());
    items_.push_back(item);
  }
  void remove(T* item) {
    int i = item->registryIndex_;
    if (i < 0 || i >= int(items_.size()) || items_[size_t(i)] != item) return;
    items_[size_t(i)] = items_.back();
    items_[size_t(i)]->registryIndex_ = i;
    items_.pop_back();
    item->registryIndex_ = -1;
  }
  const std::vector<T*>& items() const { return items_; }
  size_t size() const { return items_.size(); }

 private:
  std::vector<T*> items_;
};

}  // namespace heft
