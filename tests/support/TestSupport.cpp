// SPDX-License-Identifier: MIT
#include "support/TestSupport.h"

// The parts that need the system (a fresh folder, running a program) live in
// ProcessPosix.cpp and ProcessWindows.cpp; the build takes one.
#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace tharn::test {

namespace fs = std::filesystem;

// The error_code overloads let the clean-up go on past what it cannot change, and keep failures
// from leaving the destructor as exceptions.
TempDir::~TempDir() {
    std::error_code ignored;
    // Tests may leave read-only folders behind; make them removable first.
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
        if (it->is_directory(ignored)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string PlainLineEnds(std::string_view text) {
    std::string plain;
    // A CR is dropped only directly before an LF: "a\r\nb\rc" becomes "a\nb\rc", and a CR at the
    // very end stays.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain += text[i];
    return plain;
}

std::string NativePath(std::string path) {
    if (kTestsRunOnWindows)
        for (char& c : path)
            if (c == '/') c = '\\';
    return path;
}

Bytes ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open stays failed through write, so this one check also reports a
    // path that cannot be opened.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteFileText(const fs::path& path, std::string_view text) { WriteFileBytes(path, ToBytes(text)); }

// Each char turns into its byte value, so '\xFC' gives 0xFC whether char is signed or not.
Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::vector<std::string> ListTree(const fs::path& root) {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string relative = fs::relative(entry.path(), root).generic_string();
        if (entry.is_directory()) relative += "/";
        entries.push_back(relative);
    }
    // Directory iteration has no fixed order. The slash is added before sorting and counts in it:
    // "a.txt" comes before "a/", and a folder directly precedes its contents.
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace tharn::test
