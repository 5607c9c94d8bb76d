#pragma once
// The index behind every kind of numbered object (sprites, fonts, controls,
// scripts, sounds): numbers 0..0xFFFF index a vector, and objects made without
// a number get a handle above 0xFFFF kept in a map. Every lookup is checked,
// so a stale or made-up handle finds nothing and is never taken as an
// address. The table only points: the objects belong to their subsystem.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace plat {

inline constexpr int32_t kLastObjectNumber = 0xFFFF;
inline constexpr int32_t kFirstObjectHandle = kLastObjectNumber + 1;

inline constexpr bool IsObjectNumber(int32_t id) { return id >= 0 && id <= kLastObjectNumber; }

template <typename T>
class NumberedTable {
 public:
  // Handles are drawn from [firstHandle, lastHandle], counting up and
  // starting over at firstHandle when the range is used up; a handle still
  // in use is skipped. Two kinds of object keep apart by their ranges.
  explicit NumberedTable(int32_t firstHandle = kFirstObjectHandle,
                         int32_t lastHandle = INT32_MAX)
      : first_(firstHandle < kFirstObjectHandle ? kFirstObjectHandle : firstHandle),
        last_(lastHandle < first_ ? first_ : lastHandle),
        next_(first_) {}

  // The object a number or handle names, or null.
  T* Find(int32_t id) const {
    if (IsObjectNumber(id)) {
      const size_t n = static_cast<size_t>(id);
      return n < numbers_.size() ? numbers_[n] : nullptr;
    }
    if (id < first_ || id > last_) return nullptr;
    auto it = handles_.find(id);
    return it == handles_.end() ? nullptr : it->second;
  }
  T* operator[](int32_t id) const { return Find(id); }

  // Enters the object under a number; false for anything but 0..0xFFFF. An
  // object already under that number is only forgotten, not freed: owners
  // free it first.
  bool Put(int32_t number, T* object) {
    if (!IsObjectNumber(number)) return false;
    const size_t n = static_cast<size_t>(number);
    if (numbers_.size() <= n) numbers_.resize(n + 1, nullptr);
    numbers_[n] = object;
    return true;
  }

  // Gives the object a fresh handle; 0 (never a handle) when every handle of
  // the range is in use.
  int32_t PutUnnumbered(T* object) {
    const int64_t range = static_cast<int64_t>(last_) - first_ + 1;
    for (int64_t tried = 0; tried < range; ++tried) {
      const int32_t handle = next_;
      next_ = next_ == last_ ? first_ : next_ + 1;
      if (handles_.emplace(handle, object).second) return handle;
    }
    return 0;
  }

  // Forgets the id, but only while it still names this object (an id taken
  // over by a newer object stays with it).
  void Remove(int32_t id, const T* object) {
    if (IsObjectNumber(id)) {
      const size_t n = static_cast<size_t>(id);
      if (n < numbers_.size() && numbers_[n] == object) numbers_[n] = nullptr;
      return;
    }
    auto it = handles_.find(id);
    if (it != handles_.end() && it->second == object) handles_.erase(it);
  }

  // Forgets everything and starts the handles over.
  void Clear() {
    numbers_.clear();
    handles_.clear();
    next_ = first_;
  }

 private:
  int32_t first_, last_, next_;
  std::vector<T*> numbers_;
  std::unordered_map<int32_t, T*> handles_;
};

}  // namespace plat
