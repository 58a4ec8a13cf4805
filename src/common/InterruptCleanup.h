// SPDX-License-Identifier: MIT
// What an interrupt (Ctrl-C, a plain kill) leaves of a program that writes
// files: none of its temporaries, and every file it was growing in place
// cut back to its old length, so that a game being changed in place reads
// as it did. The program then ends as the interrupt would have ended it.
//
// The interrupt's handler may do only what a signal handler may, so the
// files are registered before it could come: each live temporary by its
// path (copied here, on the registering thread) and each growing file by
// its open handle and old length, in slots that the handler only reads.
// A slot is freed by the one who wins it from its live state: its owner
// (who is done with it) or the handler (who then removes or cuts it), never
// both, so the handler never reads a slot being filled again.
#pragma once

#include <cstdint>
#include <string>

#include "common/Platform.h"

namespace tharn {

// Installs the handler (platform::CatchInterrupts). Called once as a
// program that changes files starts; without it the registrations below
// cost little and do nothing.
void CleanUpOnInterrupt();

// The creation of a temporary and its registration, as one step that an
// interrupt never cuts into: while one lives, this thread holds interrupts
// back, and an interrupt that another thread takes waits until the
// temporary is registered (and then removes it). Without it, a file created
// just before the handler looked would stay.
class TemporaryCreation {
public:
    TemporaryCreation();
    ~TemporaryCreation();
    TemporaryCreation(const TemporaryCreation&) = delete;
    TemporaryCreation& operator=(const TemporaryCreation&) = delete;

private:
    bool counted_ = false;
};

// A temporary file that an interrupt removes, from its creation until it is
// renamed into place or removed by its owner (Forget, or the object going).
// Registered within a TemporaryCreation.
class RemovedOnInterrupt {
public:
    RemovedOnInterrupt() = default;
    explicit RemovedOnInterrupt(const std::string& path);
    ~RemovedOnInterrupt() { Forget(); }
    RemovedOnInterrupt(RemovedOnInterrupt&& other) noexcept : slot_(other.slot_) { other.slot_ = -1; }
    RemovedOnInterrupt& operator=(RemovedOnInterrupt&& other) noexcept;
    RemovedOnInterrupt(const RemovedOnInterrupt&) = delete;
    RemovedOnInterrupt& operator=(const RemovedOnInterrupt&) = delete;
    // The file is no longer there under its name (renamed, removed).
    void Forget();

private:
    int slot_ = -1;
};

// A file grown in place that an interrupt cuts back to old_size, until its
// new bytes are to stay or it is cut back by its owner. Forget before the
// handle is closed: its number may then name another file.
class CutBackOnInterrupt {
public:
    CutBackOnInterrupt() = default;
    CutBackOnInterrupt(const platform::Handle& file, std::uint64_t old_size);
    ~CutBackOnInterrupt() { Forget(); }
    CutBackOnInterrupt(CutBackOnInterrupt&& other) noexcept : slot_(other.slot_) { other.slot_ = -1; }
    CutBackOnInterrupt& operator=(CutBackOnInterrupt&& other) noexcept;
    CutBackOnInterrupt(const CutBackOnInterrupt&) = delete;
    CutBackOnInterrupt& operator=(const CutBackOnInterrupt&) = delete;
    void Forget();

private:
    int slot_ = -1;
};

// While one lives, an interrupt waits: for the steps that must happen
// together or not at all (an in-place change's switch to its new table and
// the keeping of the bytes that table points at). When the last one goes,
// a waiting interrupt ends the program; one that came just before the
// first was made ends it there, before any of those steps.
class InterruptsWait {
public:
    InterruptsWait();
    ~InterruptsWait();
    InterruptsWait(const InterruptsWait&) = delete;
    InterruptsWait& operator=(const InterruptsWait&) = delete;
};

}  // namespace tharn
