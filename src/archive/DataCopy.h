// SPDX-License-Identifier: MIT
// Copying entry data between files: in the kernel where it can
// (copy_file_range), else through one large buffer, never byte by byte.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/FileInput.h"
#include "common/Platform.h"

namespace tharn {

// Called after each step with the bytes copied in it.
using CopyStep = std::function<void(std::uint64_t bytes)>;

// Appends count bytes of source from offset at the position of to. Throws
// CheckedError on the source when it ends early, on to_name when a write
// fails.
void CopyData(FileInput& source, std::uint64_t offset, std::uint64_t count, const platform::Handle& to,
              const std::string& to_name, const CopyStep& step = {});

// Writes all the bytes at the position of to; throws CheckedError on to_name.
void WriteData(const platform::Handle& to, const std::string& to_name, const void* data, std::size_t count);

}  // namespace tharn
