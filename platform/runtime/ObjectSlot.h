#pragma once

#include <cassert>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

// Static (or thread-local) storage for one object whose lifetime the runtime's hooks control
// explicitly, so that the order of construction and destruction is the program's and not the
// language's static-initialisation order. A slot is constant-initialised: it needs no
// constructor or destructor of its own to run.
namespace runtime {

template <class T> class ObjectSlot {
public:
    constexpr ObjectSlot() = default;
    ObjectSlot(const ObjectSlot&) = delete;
    ObjectSlot& operator=(const ObjectSlot&) = delete;

    template <class... Args> T& Construct(Args&&... args) {
        assert(!live_);
        T* object = ::new (static_cast<void*>(storage_)) T(std::forward<Args>(args)...);
        live_ = true;
        return *object;
    }

    // Runs the destructor; nothing happens when the slot holds no object.
    void Destroy() {
        if (!live_) {
            return;
        }
        live_ = false;
        Object().~T();
    }

    // Ends the object's lifetime without a destruction step, for a type that has nothing to
    // release; the storage can then hold a new object.
    void Release() requires std::is_trivially_destructible_v<T> { live_ = false; }

    // The object in the slot. Only a reference may be taken while the slot is empty (the
    // program's global names are bound to their slots before the hooks fill them).
    T& Object() { return *reinterpret_cast<T*>(storage_); }
    bool Live() const { return live_; }

private:
    alignas(T) std::byte storage_[sizeof(T)]{};
    bool live_ = false;
};

} // namespace runtime
