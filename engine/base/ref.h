// Intrusive reference counting for engine objects: Ref and the smart pointer Ptr<T>.
#pragma once

#include <cassert>
#include <utility>

namespace engine {

// Base of every shared engine object. The count starts at zero; Ptr<T> holds one reference.
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    void retain() { ++refs; }
    void release() {
        assert(refs > 0);
        if (--refs == 0) delete this;
    }
    int getReferenceCount() const { return refs; }

  protected:
    Ref() = default;
    virtual ~Ref() = default;

  private:
    int refs = 0;
};

// Owning pointer to a Ref-derived object; copies share the object.
template <class T>
class Ptr {
  public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    // Explicit, so taking a share of a raw pointer is visible at the call site.
    explicit Ptr(T* p) : ptr(p) {
        if (ptr) ptr->retain();
    }
    Ptr(const Ptr& o) : Ptr(o.ptr) {}
    Ptr(Ptr&& o) noexcept : ptr(std::exchange(o.ptr, nullptr)) {}
    template <class U>
    Ptr(const Ptr<U>& o) : Ptr(static_cast<T*>(o.get())) {}
    ~Ptr() {
        if (ptr) ptr->release();
    }
    Ptr& operator=(Ptr o) noexcept {
        std::swap(ptr, o.ptr);
        return *this;
    }
    T* get() const { return ptr; }
    T* operator->() const { return ptr; }
    T& operator*() const { return *ptr; }
    explicit operator bool() const { return ptr != nullptr; }
    operator T*() const { return ptr; }
    void reset() { *this = Ptr(); }

  private:
    T* ptr = nullptr;
};

template <class T, class... Args>
Ptr<T> make(Args&&... args) {
    return Ptr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace engine
