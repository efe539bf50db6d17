// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

template <typename Signature> class TClosure;

// An event handler: a small callable that copies as bytes (a lambda holding a pointer or two),
// called through one pointer. What std::function would add (copies on the heap, its type for
// inspection) the page never needs, and it would weigh on the page's WebAssembly.
template <typename R, typename... Args> class TClosure<R(Args...)> {
public:
    TClosure() = default;
    TClosure(std::nullptr_t) { }

    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TClosure>>>
    TClosure(F f) // NOLINT(google-explicit-constructor): assigned from lambdas, as std::function is
    {
        static_assert(sizeof(F) <= sizeof(storage_) && std::is_trivially_copyable_v<F>,
                      "an event handler holds a pointer or two");
        ::new (static_cast<void *>(storage_)) F(std::move(f));
        call_ = [](const void *storage, Args... args) -> R {
            return (*static_cast<const F *>(storage))(std::forward<Args>(args)...);
        };
    }

    explicit operator bool() const { return call_ != nullptr; }
    R operator()(Args... args) const { return call_(storage_, std::forward<Args>(args)...); }

private:
    alignas(void *) unsigned char storage_[2 * sizeof(void *)] = {};
    R (*call_)(const void *, Args...) = nullptr;
};
