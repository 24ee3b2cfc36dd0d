// Process-wide single instances of the networking utilities.
//
// GetInstance() makes the one instance on first use. It is owned by a static
// holder that destroys it at process exit; the holder is made on that first
// use, so the instance outlives every static object that was being built when
// it was first asked for (a static buffer takes its block from the pool in its
// constructor and gives it back in its destructor). First use is not guarded
// against concurrency: everything here runs on the rendering thread.
#pragma once

template <typename T>
class Singleton {
 public:
  static T* GetInstance() {
    if (!_instance) _instance = Own();
    return _instance;
  }

 protected:
  Singleton() = default;
  ~Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 private:
  struct Holder {
    T* owned;
    ~Holder() {
      if (_instance == owned) _instance = nullptr;
      delete owned;
      owned = nullptr;
    }
  };

  static T* Own() {
    static Holder holder{new T()};
    // Asked for again during exit, after the holder is gone: a fresh instance
    // that nobody destroys (the process is ending).
    return holder.owned ? holder.owned : new T();
  }

  static T* _instance;
};

template <typename T>
T* Singleton<T>::_instance = nullptr;
