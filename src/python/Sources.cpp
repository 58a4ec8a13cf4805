// SPDX-License-Identifier: MIT
#include "python/Sources.h"

#include <memory>
#include <vector>

#include "common/FileInput.h"
#include "common/MemoryInput.h"
#include "python/Errors.h"
#include "python/Game.h"

namespace py = pybind11;

namespace tharn::python {

// Turns a Python object into an Input and hands it to a reader callback. WithInput tries a game's
// Entry, then bytes-like objects, then a path by way of AsPath, and runs the callback inside
// ReadingData in each case. The Input is destroyed when WithInput returns, so the callback must
// not keep a reference to it.
bool AsPath(py::handle source, std::string& path) {
    if (py::isinstance<py::str>(source)) {
        path = source.cast<std::string>();
        return true;
    }
    if (py::hasattr(source, "__fspath__")) {
        py::object fspath = source.attr("__fspath__")();
        if (py::isinstance<py::bytes>(fspath)) {
            // A bytes path is taken over byte for byte, whereas a str path becomes UTF-8.
            path = fspath.cast<std::string>();
        } else {
            path = fspath.cast<std::string>();
        }
        return true;
    }
    return false;
}

void WithInput(py::handle source, const std::string& name_of_bytes,
               const std::function<void(Input& input, const std::string& name)>& read) {
    // Entries first: a script reads many of them, and the test costs least.
    if (py::isinstance<GameEntry>(source)) {
        const GameEntry& entry = source.cast<const GameEntry&>();
        std::unique_ptr<Input> input = Take(entry.game->catalogue.OpenEntry(entry.index));
        const std::string name = input->Name();
        ReadingData([&] { read(*input, name); });
        return;
    }
    if (py::isinstance<py::bytes>(source) || py::isinstance<py::bytearray>(source) ||
        py::isinstance<py::memoryview>(source)) {
        const py::buffer_info buffer = py::buffer(py::reinterpret_borrow<py::object>(source)).request();
        const auto* begin = static_cast<const std::uint8_t*>(buffer.ptr);
        // The buffer's size counts items, not bytes: a memoryview of 10 four-byte items copies 10
        // * 4 = 40 bytes.
        MemoryInput input(name_of_bytes,
                          std::vector<std::uint8_t>(begin, begin + buffer.size * buffer.itemsize));
        ReadingData([&] { read(input, name_of_bytes); });
        return;
    }
    std::string path;
    if (AsPath(source, path)) {
        Result<std::unique_ptr<FileInput>> opened = FileInput::OpenWithReason(path);
        // Raise has to leave the function, since the next line uses the opened value.
        if (!opened) Raise(Refusal{opened.Reason(), path}, ErrorKind::kSystem);
        ReadingData([&] { read(*opened.Value(), path); });
        return;
    }
    // An int or None, for example, ends here as a TypeError.
    throw py::type_error("expected bytes, a path or a game's Entry");
}

}  // namespace tharn::python
