// SPDX-License-Identifier: MIT
// What FileOutput finds at the path it is asked to write, before it creates
// anything: where the new file goes, and what it replaces.
#pragma once

#include <cstdint>
#include <string>

#include "common/InterruptCleanup.h"
#include "common/Platform.h"

namespace tharn {

struct OutputTarget {
    enum class Kind {
        kNewFile,       // nothing to keep: no file yet, a dangling link, a FIFO
        kReplacedFile,  // a regular file that a user may lose
        kDevice,        // written as it is
    };
    Kind kind = Kind::kNewFile;
    std::string final_path;         // the path, or the file a link there points to
    std::uint32_t permissions = 0;  // of the replaced file, kept by the new one
};

// 0, or why no output may be created at path: a folder there (EISDIR), one
// of the run's inputs (kInputOfThisRun), a file that may not be written
// (EACCES), or a failure to look.
int FindOutputTarget(const std::string& path, OutputTarget& target);

// The name of a temporary for the file name, a new one at each call
// (".NAME.XXXXXXXX.tmp"; a long NAME is given as "tharn").
std::string TemporaryNameFor(const std::string& name);

// Tries this many temporary names before giving up on a folder.
inline constexpr int kTemporaryAttempts = 64;

// Creates a fresh temporary file in the folder of final_path, named so that
// it shows what it is for (".NAME.XXXXXXXX.tmp"), and registers it in watch
// for an interrupt to remove, in one step that an interrupt never cuts into.
int CreateTemporaryBeside(const std::string& final_path, std::string& temporary_path, platform::Handle& file,
                          RemovedOnInterrupt& watch);

}  // namespace tharn
