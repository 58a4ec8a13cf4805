// SPDX-License-Identifier: MIT
#include "python/Errors.h"

#include "common/CheckedError.h"

namespace py = pybind11;

namespace tharn::python {

namespace {

// The classes, made once when the module is imported; Python keeps the
// module (and so them) alive for as long as it runs.
PyObject* not_this_format = nullptr;
PyObject* damaged = nullptr;
PyObject* too_large = nullptr;
PyObject* refused = nullptr;

// Gives the Python class to raise for a kind as a borrowed reference. The module's own four are
// null until BindErrors has filled them, so nothing may be raised as one of them before that.
PyObject* ClassOf(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::kNotThisFormat: return not_this_format;
        case ErrorKind::kDamaged: return damaged;
        case ErrorKind::kTooLarge: return too_large;
        case ErrorKind::kRefused: return refused;
        case ErrorKind::kSystem: return PyExc_OSError;
        case ErrorKind::kValue: return PyExc_ValueError;
    }
    return refused;
}

PyObject* MakeClass(py::module_& module, const char* name, PyObject* base, const char* doc) {
    // PyErr_NewExceptionWithDoc needs the dotted form "module.class"; "Damaged" becomes
    // "tharnwick.Damaged", which tracebacks show.
    const std::string qualified = std::string("tharnwick.") + name;
    PyObject* made = PyErr_NewExceptionWithDoc(qualified.c_str(), doc, base, nullptr);
    if (made == nullptr) throw py::error_already_set();
    // add_object takes a reference of its own, so the one from the creation stays with the static
    // pointer the caller stores it in.
    module.add_object(name, py::handle(made));
    return made;
}

}  // namespace

void BindErrors(py::module_& module) {
    // Made first because the next four derive from it: "except tharnwick.Error" catches those, but
    // not the OSError and ValueError that kSystem and kValue give.
    PyObject* base = MakeClass(module, "Error", PyExc_Exception,
                               "The base of the module's own failures; str(error) is the message tharn prints.");
    not_this_format = MakeClass(module, "NotThisFormat", base, "The data are not of the format asked for.");
    damaged = MakeClass(module, "Damaged", base, "The data are of the format but cut short or broken.");
    too_large = MakeClass(module, "TooLarge", base, "The data are beyond the toolkit's limits for their kind.");
    refused = MakeClass(module, "Refused", base,
                        "What was asked was refused (a picture of another size, a mod made for another game ...).");
    // An exception of neither type leaves this function again, and pybind11 then offers it to the
    // translators registered earlier, such as its own for std::exception.
    py::register_exception_translator([](std::exception_ptr raised) {
        try {
            if (raised) std::rethrow_exception(raised);
        } catch (const ModuleError& error) {
            PyErr_SetString(ClassOf(error.kind), error.message.c_str());
        } catch (const CheckedError& error) {
            PyErr_SetString(PyExc_OSError, error.what());
        }
    });
}

void Raise(const Refusal& refusal, ErrorKind kind) { throw ModuleError{kind, refusal.Message()}; }

// Joins the messages with newlines between them and none at the end: "a" and "b" give "a\nb".
// Callers test for an empty list first.
void RaiseAll(const std::vector<Refusal>& refusals) {
    std::string lines;
    for (const Refusal& refusal : refusals) {
        if (!lines.empty()) lines += '\n';
        lines += refusal.Message();
    }
    throw ModuleError{ErrorKind::kRefused, lines};
}

void RaiseVerdict(HeaderVerdict verdict, const std::string& name, const std::string& reason) {
    throw ModuleError{verdict == HeaderVerdict::kTooLarge ? ErrorKind::kTooLarge : ErrorKind::kNotThisFormat,
                      name + ": " + reason};
}

}  // namespace tharn::python
