// SPDX-License-Identifier: MIT
#include "png/SpngContext.h"

#include <new>

namespace tharn {

// Turns libspng's null result into std::bad_alloc, so callers receive a non-null owner.
SpngContext NewSpngContext(int flags) {
    SpngContext context(spng_ctx_new(flags));
    if (!context) throw std::bad_alloc();
    return context;
}

}  // namespace tharn
