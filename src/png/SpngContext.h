// SPDX-License-Identifier: MIT
// The one owner of libspng's context, for the encoder and the decoder. Only
// the codec's own files include it, so libspng stays out of every other
// header.
#pragma once

#include <exception>
#include <memory>

#include <spng.h>

namespace tharn {

struct SpngContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngContextFree>;

// A new decoder (flags 0) or encoder (SPNG_CTX_ENCODER) context; throws
// std::bad_alloc when libspng cannot have one.
SpngContext NewSpngContext(int flags);

// libspng calls its read and write callbacks from C, which an exception must
// not cross: a callback keeps what it caught here and returns SPNG_IO_ERROR,
// and the caller rethrows it once libspng has returned.
struct CallbackFailure {
    std::exception_ptr caught;

    void Keep() { caught = std::current_exception(); }
    void RethrowIfAny() const {
        if (caught) std::rethrow_exception(caught);
    }
};

}  // namespace tharn
