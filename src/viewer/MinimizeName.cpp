// SPDX-License-Identifier: MIT
#include "viewer/MinimizeName.h"

#include <vector>

namespace tharn {

namespace {

std::vector<std::string> DirectoriesBefore(std::string_view file_name, std::size_t last_slash) {
    std::vector<std::string> directories;
    std::size_t start = 0;
    while (start < last_slash) {
        // Always found, since start lies before the slash at last_slash. Doubled slashes give an
        // empty stretch, which is skipped.
        const std::size_t end = file_name.find('/', start);
        if (end > start) directories.emplace_back(file_name.substr(start, end - start));
        start = end + 1;
    }
    return directories;
}

// The forms that the rule passes through, the whole name first.
std::vector<std::string> ShortenedForms(std::string_view file_name) {
    std::vector<std::string> forms{std::string(file_name)};
    const std::size_t last_slash = file_name.rfind('/');
    if (last_slash == std::string_view::npos) return forms;
    const std::string name(file_name.substr(last_slash + 1));
    const bool rooted = file_name.front() == '/';
    const std::vector<std::string> directories = DirectoriesBefore(file_name, last_slash);
    // Directories go from the left, one more per form. "/a/b/c.def" gives "/.../b/c.def" and
    // "/.../c.def", then ".../c.def" and "c.def" from the lines below.
    for (std::size_t dropped = 1; dropped <= directories.size(); ++dropped) {
        std::string form = rooted ? "/.../" : ".../";
        for (std::size_t i = dropped; i < directories.size(); ++i) form += directories[i] + "/";
        forms.push_back(form + name);
    }
    // Without directories, as in "/c.def", nothing was left out that the dots could stand for.
    if (rooted && !directories.empty()) forms.push_back(".../" + name);
    forms.push_back(name);
    return forms;
}

}  // namespace

std::string MinimizeName(std::string_view file_name, int limit, const TextWidth& text_width) {
    const std::vector<std::string> forms = ShortenedForms(file_name);
    for (const std::string& form : forms)
        if (text_width(form) <= limit) return form;
    // The bare name is returned even if it is wider than the limit, so callers must allow for
    // that. There is at least one form, so back() is valid.
    return forms.back();
}

}  // namespace tharn
