// SPDX-License-Identifier: MIT
#include "common/InterruptCleanup.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace tharn {

namespace {

// The handler reads and changes these; only lock-free atomics are safe there.
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

enum SlotState : int {
    kFree,     // anyone may claim it
    kFilling,  // claimed by a registration, not yet readable
    kLive,     // readable: the handler would act on it
    kTaken,    // won by the handler, which acts on it; never freed again
};

// Room for every temporary a run keeps at once: a set written to a folder
// stages one per archive (at most 256) and its hash file; the converters
// write one per file at a time, on at most 1000 threads.
constexpr int kTemporarySlots = 4096;
constexpr int kGrowingSlots = 256;
// How long the handler waits for creations on other threads to be
// registered: a fraction of a second of spinning.
constexpr long kMostCreationSpins = 200'000'000;

struct TemporarySlot {
    std::atomic<int> state{kFree};
    const char* path = nullptr;  // owned by the slot while live
};

struct GrowingSlot {
    std::atomic<int> state{kFree};
    std::intptr_t native = -1;
    std::uint64_t old_size = 0;
};

TemporarySlot temporary_slots[kTemporarySlots];
GrowingSlot growing_slots[kGrowingSlots];

std::atomic<bool> catching{false};     // CleanUpOnInterrupt was called
std::atomic<int> interrupt_signal{0};  // the first interrupt's number; 0 before any
std::atomic<int> waits{0};             // InterruptsWait objects alive
std::atomic<bool> ending{false};       // the cleanup has begun
std::atomic<int> creations{0};         // TemporaryCreation objects alive

template <class Slot, int kCount>
int ClaimSlot(Slot (&slots)[kCount]) {
    for (int i = 0; i < kCount; ++i) {
        int expected = kFree;
        if (slots[i].state.compare_exchange_strong(expected, kFilling)) return i;
    }
    return -1;
}

// The slot's owner and the handler race for a live slot; one of them wins.
bool Win(std::atomic<int>& state, SlotState to) {
    int expected = kLive;
    return state.compare_exchange_strong(expected, to);
}

void RemoveTemporary(TemporarySlot& slot) {
    if (Win(slot.state, kTaken)) platform::RemoveFileNow(slot.path);
}

void CutBackGrowing(GrowingSlot& slot) {
    if (Win(slot.state, kTaken)) platform::CutFileNow(slot.native, slot.old_size);
}

// For a thread that finds the cleanup begun on another: its own work must
// stop where it is (its file cut back or removed), and the other thread
// ends the process in a moment.
[[noreturn]] void WaitForTheEnd() {
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

// The archives first: their cut is what keeps the set as it was.
[[noreturn]] void EndNow(int signal) {
    ending.store(true);
    // A temporary being created on another thread is registered in a moment
    // (its thread holds interrupts back, so it is not this one); a creation
    // that begins from now on sees the cleanup and goes no further. The wait
    // is bounded: that thread could be waiting for a lock (the allocator's)
    // that the code this handler cut into holds, and an end that leaves a
    // temporary beats one that never comes.
    for (long spins = 0; creations.load() > 0 && spins < kMostCreationSpins; ++spins) {
    }
    for (GrowingSlot& slot : growing_slots) CutBackGrowing(slot);
    for (TemporarySlot& slot : temporary_slots) RemoveTemporary(slot);
    platform::EndByInterrupt(signal);
}

void OnInterrupt(int signal) {
    int none = 0;
    interrupt_signal.compare_exchange_strong(none, signal);
    if (waits.load() > 0) return;  // the last InterruptsWait to go ends the program
    EndNow(interrupt_signal.load());
}

}  // namespace

void CleanUpOnInterrupt() {
    catching.store(true);
    platform::CatchInterrupts(OnInterrupt);
}

TemporaryCreation::TemporaryCreation() {
    if (!catching.load()) return;
    platform::HoldInterruptsOnThisThread(true);
    creations.fetch_add(1);
    counted_ = true;
    if (ending.load()) {
        creations.fetch_sub(1);
        WaitForTheEnd();
    }
}

TemporaryCreation::~TemporaryCreation() {
    if (!counted_) return;
    creations.fetch_sub(1);
    platform::HoldInterruptsOnThisThread(false);
}

RemovedOnInterrupt::RemovedOnInterrupt(const std::string& path) {
    if (!catching.load()) return;
    const int slot = ClaimSlot(temporary_slots);
    if (slot < 0) return;  // more at once than there is room for: this one would stay
    char* copy = new char[path.size() + 1];
    std::memcpy(copy, path.c_str(), path.size() + 1);
    temporary_slots[slot].path = copy;
    temporary_slots[slot].state.store(kLive);
    slot_ = slot;
}

RemovedOnInterrupt& RemovedOnInterrupt::operator=(RemovedOnInterrupt&& other) noexcept {
    if (this != &other) {
        Forget();
        slot_ = other.slot_;
        other.slot_ = -1;
    }
    return *this;
}

void RemovedOnInterrupt::Forget() {
    if (slot_ < 0) return;
    TemporarySlot& slot = temporary_slots[slot_];
    slot_ = -1;
    const char* path = slot.path;  // no one else writes it while it is live
    if (Win(slot.state, kFree)) delete[] path;
}

CutBackOnInterrupt::CutBackOnInterrupt(const platform::Handle& file, std::uint64_t old_size) {
    if (!catching.load()) return;
    const int slot = ClaimSlot(growing_slots);
    if (slot < 0) return;
    growing_slots[slot].native = file.Native();
    growing_slots[slot].old_size = old_size;
    growing_slots[slot].state.store(kLive);
    slot_ = slot;
    if (ending.load()) {
        CutBackGrowing(growing_slots[slot]);
        WaitForTheEnd();
    }
}

CutBackOnInterrupt& CutBackOnInterrupt::operator=(CutBackOnInterrupt&& other) noexcept {
    if (this != &other) {
        Forget();
        slot_ = other.slot_;
        other.slot_ = -1;
    }
    return *this;
}

void CutBackOnInterrupt::Forget() {
    if (slot_ < 0) return;
    GrowingSlot& slot = growing_slots[slot_];
    slot_ = -1;
    // Lost to the handler, which is cutting the file through its handle:
    // the handle must not be closed (its number could name another file
    // by the time the cut runs) before the process ends.
    if (!Win(slot.state, kFree)) WaitForTheEnd();
}

InterruptsWait::InterruptsWait() {
    // An interrupt that came before the first wait ends the program here,
    // before the steps that must not be parted.
    if (waits.fetch_add(1) == 0) {
        if (const int signal = interrupt_signal.load()) EndNow(signal);
    }
}

InterruptsWait::~InterruptsWait() {
    if (waits.fetch_sub(1) == 1) {
        if (const int signal = interrupt_signal.load()) EndNow(signal);
    }
}

}  // namespace tharn
