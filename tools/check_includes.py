#!/usr/bin/env python3
"""Refuses an include of a project header that its unit does not use.

An include "x/y.h" of a header of this repository is used when the unit
names something the header declares (a class, struct, union, enum or its
values, a function, a variable, an alias, a macro, or a member name that no
other project header declares), or when it is
the unit's only include that brings, through the project headers it
includes, a name the unit uses. A source file's own header is always used, and an include is said once. Headers included for what no name shows (an operator, a
registration) are listed in tools/includes.allow.

Usage: check_includes.py [--fix] [file ...]   (default: every source of the tree)
Exit status 1 when an include is unused, with one line per include. --fix
deletes those lines instead (build afterwards: a unit that reached a name
through a deleted include now includes its header itself).
"""

import os
import re
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = ["bench", "framework", "host", "integration", "platform", "printing", "products", "tests", "tools"]
SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
ALLOW = os.path.join(TOP, "tools", "includes.allow")

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
IDENT = re.compile(r"[A-Za-z_]\w*")
# Comments, then string and character literals (raw strings first).
CODE_NOISE = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"([^(]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
SCOPE = re.compile(r"\b(namespace|class|struct|union|enum)\b[^;{}()]*$|extern\s*$")
TYPE_NAME = re.compile(r"\b(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)(\s*;)?")
DECLARED = re.compile(r"([A-Za-z_]\w*)\s*(?:\(|;|=|\[|\{|,|:(?!:))")
USING = re.compile(r"\busing\s+(?:namespace\s+)?[\w:]+\s*;")
HEAD = re.compile(r"\b(?:class|struct|union|enum)\b[^;{}()]*(?=\{)")
ALIAS = re.compile(r"\busing\s+([A-Za-z_]\w*)\s*=|\btypedef\b[^;]*?([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*;")
MACRO = re.compile(r"^[ \t]*#[ \t]*define[ \t]+([A-Za-z_]\w*)", re.M)
KEYWORDS = set("""alignas alignof auto bool break case catch char class const consteval constexpr constinit
const_cast continue decltype default delete do double dynamic_cast else enum explicit export extern false
final float for friend goto if inline int long mutable namespace new noexcept nullptr operator override
private protected public register reinterpret_cast return short signed sizeof static static_assert
static_cast struct switch template this throw true try typedef typeid typename union unsigned using
virtual void volatile while""".split())


def strip(text):
    """The text without comments, literals and preprocessor lines but #define."""
    text = CODE_NOISE.sub(lambda m: " " if m.group(0).startswith("/") else '""', text)
    return re.sub(r"^[ \t]*#(?![ \t]*define).*$", "", text, flags=re.M)


def declarations(text):
    """Names a header declares at namespace level (a class's members are
    reached through its name), and the names it only declares ahead."""
    code = strip(text)
    # Walk the braces: the inside of a namespace declares, and so does an
    # enum's at namespace level; a class's, a function's or an
    # initializer's does not.
    stack, start, parts, members, values = [], 0, [], [], []
    for m in re.finditer(r"[{}]", code):
        if all(k == "ns" for k in stack):
            parts.append(code[start:m.start()])
        elif stack[-1] == "enum" and all(k == "ns" for k in stack[:-1]):
            values += [IDENT.match(v.strip()).group(0) for v in code[start:m.start()].split(",") if IDENT.match(v.strip())]
        elif stack[-1] == "class" and all(k in ("ns", "class") for k in stack):
            members.append(code[start:m.start()])
        if m.group(0) == "{":
            head = SCOPE.search(code[start:m.start()])
            kind = "body"
            if head:
                kind = {"namespace": "ns", "enum": "enum", None: "ns"}.get(head.group(1), "class")
            stack.append(kind)
        elif stack:
            stack.pop()
        start = m.end()
    parts.append(code[start:])
    top = "\n@\n".join(parts)
    types = TYPE_NAME.findall(top)
    ahead = {n for n, semi in types if semi}
    names = set(MACRO.findall(code)) | {n for n, semi in types if not semi} | set(values)
    for a, b in ALIAS.findall(top):
        names.add(a or b)
    rest = HEAD.sub(" ", USING.sub(" ", TYPE_NAME.sub(lambda m: " " if m.group(2) else m.group(0), top)))
    names.update(DECLARED.findall(rest))
    names -= KEYWORDS
    members = set(DECLARED.findall(HEAD.sub(" ", "\n@\n".join(members)))) - KEYWORDS - names
    return names, ahead - names, members


def resolve(include, unit):
    for base in (TOP, os.path.dirname(unit)):
        path = os.path.normpath(os.path.join(base, include))
        if os.path.isfile(path) and path.startswith(TOP + os.sep):
            return path
    return None


class Headers:
    def __init__(self):
        self.own, self.ahead, self.includes, self.all = {}, {}, {}, {}
        self.member_count = {}
        for header in sources([], (".h", ".hpp")):
            with open(header, encoding="utf-8", errors="replace") as f:
                for m in declarations(f.read())[2]:
                    self.member_count[m] = self.member_count.get(m, 0) + 1

    def read(self, path):
        if path not in self.own:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            self.own[path], self.ahead[path], members = declarations(text)
            # A member name only this header declares names it too.
            self.own[path] |= {m for m in members if len(m) > 2 and self.member_count.get(m) == 1}
            self.includes[path] = [p for p in (resolve(i, path) for i in INCLUDE.findall(text)) if p]
        return self.own[path]

    def declared(self, path):
        """What the header itself declares, also ahead."""
        return self.read(path) | self.ahead[path]

    def names(self, path):
        """What the header and the project headers it includes declare."""
        if path not in self.all:
            names, seen, todo = set(), {path}, [path]
            while todo:
                header = todo.pop()
                names |= self.declared(header)
                for sub in self.includes[header]:
                    if sub not in seen:
                        seen.add(sub)
                        todo.append(sub)
            self.all[path] = names
        return self.all[path]


def allowed():
    allow = set()
    if os.path.isfile(ALLOW):
        with open(ALLOW, encoding="utf-8") as f:
            for line in f:
                line = line.split("#", 1)[0].strip()
                if line:
                    allow.add(line)
    return allow


def sources(args, suffixes=SUFFIXES):
    if args:
        return [os.path.abspath(a) for a in args]
    found = []
    for folder in FOLDERS:
        for root, _, files in os.walk(os.path.join(TOP, folder)):
            found += [os.path.join(root, f) for f in files if f.endswith(suffixes)]
    return sorted(found)


def main(args):
    fix = "--fix" in args
    args = [a for a in args if a != "--fix"]
    headers, allow, unused = Headers(), allowed(), []
    for unit in sources(args):
        with open(unit, encoding="utf-8", errors="replace") as f:
            text = f.read()
        used = set(IDENT.findall(strip(text)))
        rel = os.path.relpath(unit, TOP)
        stem = os.path.splitext(unit)[0]
        found = [(i, resolve(i, unit)) for i in INCLUDE.findall(text)]
        found = [(i, h) for i, h in found if h]
        if unit.endswith((".h", ".hpp")) and not any(headers.declared(unit)):
            continue  # a header made of includes gives them all
        wrong = []
        for n, (include, header) in enumerate(found):
            if any(other == header for _, other in found[:n]):
                wrong.append((n, f"{rel}: include repetido: \"{include}\""))
                continue
            if os.path.splitext(header)[0] == stem:
                continue
            if include in allow or f"{rel}: {include}" in allow:
                continue
            if headers.read(header) & used:
                continue
            others = set()
            for m, (_, other) in enumerate(found):
                if m != n:
                    others |= headers.names(other)
            if not (headers.names(header) - others) & used:
                wrong.append((n, f"{rel}: include sem uso: \"{include}\""))
        unused += [line for _, line in wrong]
        if fix and wrong:
            drop = {n for n, _ in wrong}
            lines, n = [], -1
            for line in text.splitlines(keepends=True):
                if INCLUDE.match(line) and resolve(INCLUDE.match(line).group(1), unit):
                    n += 1
                    if n in drop:
                        continue
                lines.append(line)
            with open(unit, "w", encoding="utf-8") as f:
                f.write("".join(lines))
    for line in unused:
        print(line)
    return 1 if unused and not fix else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
