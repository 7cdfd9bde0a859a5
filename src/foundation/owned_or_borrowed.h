// A reference to an object that it either owns or borrows, decided when the reference is made.
//
// Some holders keep objects of their own beside objects that belong to someone else in one list
// (a surface definition holds the curves it built and the skeleton's own curves). A raw pointer
// with a separate "free on destroy" flag lets the two drift apart; here the owned object lives in
// a unique_ptr, so what is owned is freed exactly once and what is borrowed never.
#pragma once

#include <memory>
#include <utility>

namespace tv {

template <class T> class OwnedOrBorrowed {
public:
    // Empty: neither owns nor borrows anything. It counts as owning, since it borrows nothing.
    OwnedOrBorrowed() = default;
    // Owns the object (an empty unique_ptr gives an empty reference). Implicit, so that a new
    // object is handed over as it is made.
    template <class U> OwnedOrBorrowed(std::unique_ptr<U> p_owned) : f_owned(std::move(p_owned)) {}
    // Borrows the object, which must outlive the reference; nullptr gives an empty reference.
    static OwnedOrBorrowed Borrow(T* p_object) {
        OwnedOrBorrowed reference;
        reference.f_borrowed = p_object;
        return reference;
    }

    OwnedOrBorrowed(OwnedOrBorrowed&& p_other) noexcept
        : f_owned(std::move(p_other.f_owned)), f_borrowed(std::exchange(p_other.f_borrowed, nullptr)) {}
    OwnedOrBorrowed& operator=(OwnedOrBorrowed&& p_other) noexcept {
        f_owned = std::move(p_other.f_owned);
        f_borrowed = std::exchange(p_other.f_borrowed, nullptr);
        return *this;
    }
    OwnedOrBorrowed(const OwnedOrBorrowed&) = delete;
    OwnedOrBorrowed& operator=(const OwnedOrBorrowed&) = delete;
    ~OwnedOrBorrowed() = default;

    T* Get() const { return f_borrowed != nullptr ? f_borrowed : f_owned.get(); }
    T& operator*() const { return *Get(); }
    T* operator->() const { return Get(); }
    // True unless the object is borrowed.
    bool IsOwned() const { return f_borrowed == nullptr; }
    // Hands the owned object over (nothing for a borrowed one) and leaves the reference empty.
    std::unique_ptr<T> Release() {
        f_borrowed = nullptr;
        return std::move(f_owned);
    }

private:
    std::unique_ptr<T> f_owned;
    T* f_borrowed = nullptr;
};

} // namespace tv
