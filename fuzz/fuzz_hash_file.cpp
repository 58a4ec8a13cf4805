// SPDX-License-Identifier: MIT
// The hash-file reader over any bytes in memory, in hagunpack's two passes:
// the count and the archive records, then every entry slot the count names
// until the file ends. Slots stand where the layout puts them; a failure is
// the reader's checked one.
#include <cstdlib>

#include "common/CheckedError.h"
#include "common/MemoryInput.h"
#include "formats/HashFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tharn::MemoryInput input("index.has", {data, data + size});
    tharn::HashFileReader reader(input);
    try {
        const std::int32_t count = reader.ReadEntryCount();
        if (!reader.FindHAGIndexes()) return 0;
        tharn::TArchiveTable archives;
        while (std::optional<tharn::THAGIndex> index = reader.NextHAGIndex()) tharn::StoreArchiveName(archives, *index);
        if (reader.RestartEntries() != count) std::abort();
        for (std::int32_t slot = 0; slot < count; ++slot) {
            const tharn::HashEntrySlot read = reader.NextEntry();
            if (read.real_ofs != 4 + 47 * static_cast<std::uint64_t>(slot)) std::abort();
            read.entry.FileName.Text();
        }
    } catch (const tharn::CheckedError&) {
        // A file that ends within a record it has to read.
    }
    return 0;
}
