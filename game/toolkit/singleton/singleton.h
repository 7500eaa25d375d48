#pragma once
// Singleton<T>: one lazily made instance of a plain class per process, made under a lock.

#include <memory>
#include <mutex>

namespace Tolva::Common::Singleton {

template <class T>
class Singleton {
 public:
  virtual ~Singleton() = default;
  /// The instance, made (and OnInit called) on first request.
  static T& Instance() { return GetInstance(); }
  static T& GetInstance() {
    std::lock_guard<std::mutex> hold(lock());
    if (!slot()) {
      slot() = std::make_unique<T>();
      slot()->init();
    }
    return *slot();
  }
  /// Makes sure the instance exists.
  static void Init() { GetInstance(); }
  /// Calls OnInit (the instance calls it once when made).
  void init() { OnInit(); }
  /// Set-up of a new instance.
  virtual void OnInit() {}

 private:
  static std::unique_ptr<T>& slot() {
    static std::unique_ptr<T> instance;
    return instance;
  }
  static std::mutex& lock() {
    static std::mutex m;
    return m;
  }
};

}  // namespace Tolva::Common::Singleton
