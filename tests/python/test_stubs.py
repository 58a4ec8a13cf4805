# SPDX-License-Identifier: MIT
# The type stubs name what the module holds, no more and no less, with the
# same parameters, and every public name has a docstring.
import ast
import inspect
import re
from pathlib import Path

import pytest
import tharnwick

STUBS = Path(tharnwick.__file__).with_name("tharnwick.pyi")
ALIASES = {"Path", "Source", "Pixels"}


def stub_tree():
    return ast.parse(STUBS.read_text())


def stubbed_names():
    names = {}
    for node in stub_tree().body:
        if isinstance(node, (ast.ClassDef, ast.FunctionDef)):
            names[node.name] = node
        elif isinstance(node, ast.AnnAssign):
            names[node.target.id] = node
        elif isinstance(node, ast.Assign):
            for target in node.targets:
                names[target.id] = node
    return names


def public(names):
    return {name for name in names if not name.startswith("_") or name == "__version__"}


def test_the_stubs_name_every_public_name_of_the_module():
    assert public(stubbed_names()) - ALIASES == public(dir(tharnwick))


def test_each_class_has_the_members_its_stub_gives():
    for name, node in stubbed_names().items():
        if not isinstance(node, ast.ClassDef) or issubclass(getattr(tharnwick, name), BaseException):
            continue
        stubbed = set()
        for member in node.body:
            if isinstance(member, ast.FunctionDef):
                stubbed.add(member.name)
            elif isinstance(member, ast.AnnAssign):
                stubbed.add(member.target.id)
        cls = getattr(tharnwick, name)
        own = {m for m in vars(cls) if not m.startswith("_")}
        if name.endswith("List"):
            continue
        # diagnostics is set on each scene that read_scene gives
        assert own == {m for m in stubbed if not m.startswith("_")} - {"diagnostics"}, name
        for member in stubbed:
            assert hasattr(cls, member) or member == "diagnostics", f"{name}.{member}"


def signature_parameters(doc):
    """The parameter names of pybind11's first signature line."""
    first = doc.splitlines()[0]
    inside = first[first.index("(") + 1:first.rindex(")")]
    return [p.split(":")[0].strip() for p in re.split(r",\s*(?![^\[]*\])", inside) if p.strip() not in ("", "*")]


@pytest.mark.parametrize("name", sorted(n for n, node in stubbed_names().items() if isinstance(node, ast.FunctionDef)))
def test_functions_take_the_stubs_parameters(name):
    node = stubbed_names()[name]
    stubbed = [a.arg for a in node.args.args + node.args.kwonlyargs]
    assert signature_parameters(getattr(tharnwick, name).__doc__) == stubbed


def test_every_public_name_explains_itself():
    for name in public(dir(tharnwick)) - {"__version__"}:
        assert inspect.getdoc(getattr(tharnwick, name)), name
    assert "catalogue" in tharnwick.Game.__doc__
