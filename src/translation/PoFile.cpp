// SPDX-License-Identifier: MIT
#include "translation/PoFile.h"

#include <gettext-po.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/CheckedError.h"
#include "common/DirectorySearch.h"
#include "common/FileInput.h"
#include "common/FileOutput.h"
#include "common/InterruptCleanup.h"
#include "common/OutputTarget.h"
#include "common/Platform.h"

// gettext's library of Debian 12 loses a few bytes of its own when it reads
// a message with a context; nothing of this program's can free them, so the
// leak checker of a sanitized build is told to pass over them.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:libgettextpo.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace tharn {

namespace {

// gettext's library reports through callbacks. What they were told, for the
// one read or write of this thread that is running.
struct Complaints {
    std::string first;     // the first error, with its place
    std::jmp_buf fatal{};  // where a fatal error goes, as the library asks
    bool errors = false;
};
thread_local Complaints* current_complaints = nullptr;

void NoteComplaint(int severity, const char* filename, std::size_t line, const char* text) {
    Complaints& complaints = *current_complaints;
    if (severity == PO_SEVERITY_WARNING) return;
    if (!complaints.errors) {
        complaints.first = text != nullptr ? text : "unreadable";
        if (filename != nullptr && line != static_cast<std::size_t>(-1))
            complaints.first = "line " + std::to_string(line) + ": " + complaints.first;
    }
    complaints.errors = true;
    // The library does not expect a fatal report to return.
    if (severity == PO_SEVERITY_FATAL_ERROR) std::longjmp(complaints.fatal, 1);
}

extern "C" void OnError(int severity, po_message_t, const char* filename, std::size_t line, std::size_t, int,
                        const char* text) {
    NoteComplaint(severity, filename, line, text);
}

extern "C" void OnError2(int severity, po_message_t, const char* filename, std::size_t line, std::size_t, int,
                         const char* text, po_message_t, const char*, std::size_t, std::size_t, int, const char*) {
    NoteComplaint(severity, filename, line, text);
}

constexpr po_xerror_handler kHandler = {OnError, OnError2};

struct FileCloser {
    void operator()(po_file_t file) const { po_file_free(file); }
};
using PoFileHandle = std::unique_ptr<std::remove_pointer_t<po_file_t>, FileCloser>;

struct IteratorCloser {
    void operator()(po_message_iterator_t iterator) const { po_message_iterator_free(iterator); }
};
using PoIterator = std::unique_ptr<std::remove_pointer_t<po_message_iterator_t>, IteratorCloser>;

std::string HeaderOf(const std::string& project) {
    return "Project-Id-Version: " + project +
           "\n"
           "Language: \n"
           "MIME-Version: 1.0\n"
           "Content-Type: text/plain; charset=UTF-8\n"
           "Content-Transfer-Encoding: 8bit\n";
}

void AddMessage(po_message_iterator_t iterator, const TranslationMessage& message) {
    po_message_t entry = po_message_create();
    if (message.has_context) po_message_set_msgctxt(entry, message.context.c_str());
    po_message_set_msgid(entry, message.source.c_str());
    po_message_set_msgstr(entry, message.translation.c_str());
    if (message.fuzzy) po_message_set_fuzzy(entry, 1);
    // A place is a file name to gettext; without a line number it is
    // written as it stands.
    for (const std::string& place : message.places) po_message_add_filepos(entry, place.c_str(), static_cast<std::size_t>(-1));
    po_message_insert(iterator, entry);
}

// The library's write, at path, under a setjmp of its own: nothing with a
// destructor lives in this frame.
bool WriteThroughLibrary(po_file_t file, const char* path, Complaints& complaints) {
    current_complaints = &complaints;
    if (setjmp(complaints.fatal) != 0) {
        current_complaints = nullptr;
        return false;
    }
    po_file_t written = po_file_write(file, path, &kHandler);
    current_complaints = nullptr;
    return written != nullptr && !complaints.errors;
}

po_file_t ReadThroughLibrary(const char* path, Complaints& complaints) {
    current_complaints = &complaints;
    if (setjmp(complaints.fatal) != 0) {
        current_complaints = nullptr;
        return nullptr;
    }
    po_file_t file = po_file_read(path, &kHandler);
    current_complaints = nullptr;
    return file;
}

// The charset the header names, lower case; empty when it names none.
std::string CharsetOf(po_file_t file) {
    // The library gives the header as a copy of its own, for the caller to
    // free.
    char* header = const_cast<char*>(po_file_domain_header(file, nullptr));
    if (header == nullptr) return {};
    const std::string text = header;
    std::free(header);
    const std::string key = "charset=";
    const std::size_t at = AsciiFolded(text).find(key);
    if (at == std::string::npos) return {};
    std::size_t end = text.find_first_of(" ;\n", at + key.size());
    if (end == std::string::npos) end = text.size();
    return AsciiFolded(text.substr(at + key.size(), end - at - key.size()));
}

}  // namespace

void WritePoFile(const std::string& path, const std::string& project, const std::vector<TranslationMessage>& messages) {
    PoFileHandle file(po_file_create());
    {
        PoIterator iterator(po_message_iterator(file.get(), nullptr));
        TranslationMessage header;
        header.translation = HeaderOf(project);
        AddMessage(iterator.get(), header);
        for (const TranslationMessage& message : messages) AddMessage(iterator.get(), message);
    }
    // The library writes to a name of its own choosing; a temporary beside
    // the target takes its text, which then replaces the target as every
    // file of this toolkit is replaced.
    std::string temporary;
    platform::Handle handle{};
    RemovedOnInterrupt removed_on_interrupt;
    if (int error = CreateTemporaryBeside(path, temporary, handle, removed_on_interrupt))
        throw CheckedError(path, "cannot create file: " + SystemReason(error));
    handle.Close();
    Complaints complaints;
    const bool written = WriteThroughLibrary(file.get(), temporary.c_str(), complaints);
    std::vector<std::uint8_t> bytes;
    if (written) {
        Result<std::unique_ptr<FileInput>> opened = FileInput::OpenWithReason(temporary);
        if (opened) bytes = opened.Value()->ReadAll();
    }
    platform::RemovePath(temporary);
    if (!written) throw CheckedError(path, "cannot write the PO file: " + complaints.first);
    std::unique_ptr<FileOutput> out = FileOutput::Create(path);
    out->Write(bytes);
    out->Close();
}

Result<std::vector<TranslationMessage>> ReadPoFile(const std::string& path) {
    {
        Result<std::unique_ptr<FileInput>> opened = FileInput::OpenWithReason(path);
        if (!opened) return Refusal{"cannot open: " + opened.Reason()};
        if (opened.Value()->Size() > kMaxTranslationFileBytes)
            return Refusal{"larger than the " + std::to_string(kMaxTranslationFileBytes >> 20) +
                           " MiB a translation file may hold"};
    }
    Complaints complaints;
    PoFileHandle file(ReadThroughLibrary(path.c_str(), complaints));
    if (!file || complaints.errors)
        return Refusal{"not a PO file (" + (complaints.first.empty() ? std::string("unreadable") : complaints.first) + ")"};
    const std::string charset = CharsetOf(file.get());
    if (!charset.empty() && charset != "utf-8" && charset != "utf8" && charset != "ascii" && charset != "us-ascii" &&
        charset != "charset")
        return Refusal{"the PO file is in " + charset + "; save it as UTF-8"};

    std::vector<TranslationMessage> messages;
    PoIterator iterator(po_message_iterator(file.get(), nullptr));
    while (po_message_t entry = po_next_message(iterator.get())) {
        if (po_message_is_obsolete(entry)) continue;
        const char* source = po_message_msgid(entry);
        if (source == nullptr || *source == '\0') continue;  // the header
        TranslationMessage message;
        if (const char* context = po_message_msgctxt(entry)) {
            message.has_context = true;
            message.context = context;
        }
        message.source = source;
        if (const char* translation = po_message_msgstr(entry)) message.translation = translation;
        message.fuzzy = po_message_is_fuzzy(entry) != 0;
        for (int i = 0; po_filepos_t place = po_message_filepos(entry, i); ++i)
            message.places.emplace_back(po_filepos_file(place));
        messages.push_back(std::move(message));
    }
    return messages;
}

}  // namespace tharn
