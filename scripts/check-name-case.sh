#!/usr/bin/env bash
# Fails when one class declares two member names that differ only in letter case (GetFoo and
# Getfoo): each name has one spelling, and a second one would let callers drift apart. Scans the
# class, struct and union bodies written in the C++ sources for their member functions and data
# members; member types may share a member's name in another case (struct Entree; Entree
# entree();). Nested classes are checked on their own. Files or folders given as arguments
# (absolute, or from the tree's root) replace the folders scanned by default.
set -euo pipefail
cd "$(dirname "$0")/.."

if (($# == 0)); then
    set -- src tools tests bench fuzz
fi
python3 - "$@" <<'PY'
import os
import re
import sys

KEYWORDS = {
    "alignas", "alignof", "auto", "bool", "break", "case", "catch", "char", "char8_t", "char16_t",
    "char32_t", "class", "const", "consteval", "constexpr", "constinit", "const_cast", "continue",
    "co_await", "co_return", "co_yield", "decltype", "default", "delete", "do", "double",
    "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "final", "float",
    "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new",
    "noexcept", "nullptr", "operator", "override", "private", "protected", "public", "register",
    "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static",
    "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local",
    "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using",
    "virtual", "void", "volatile", "wchar_t", "while",
}
TOKEN = re.compile(r"[A-Za-z_]\w*|\d[\w.']*|::|->|<<|>>|\S")


def strip(text):
    """The text with comments, literals and preprocessor lines blanked, newlines kept."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            # A directive, with its continuation lines.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append("\n")
                    i += 2
                    continue
                i += 1
            continue
        if c == "/" and text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if c == "/" and text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
            continue
        m = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', text[i:i + 40]) if c in 'uULR' else None
        if m:
            end = text.find(")" + m.group(1) + '"', i)
            end = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""' + "\n" * text.count("\n", i, end))
            i = end
            continue
        if c in "\"'":
            # A digit separator (1'000) is no character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum():
                out.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
            continue
        out.append(c)
        line_start = c == "\n" or (line_start and c in " \t")
        i += 1
    return "".join(out)


def tokens(text):
    toks = []
    for lineno, line in enumerate(text.split("\n"), 1):
        toks.extend((t, lineno) for t in TOKEN.findall(line))
    return toks


def skip_balanced(toks, i, open_, close):
    depth = 0
    while i < len(toks):
        if toks[i][0] == open_:
            depth += 1
        elif toks[i][0] == close:
            depth -= 1
            if depth == 0:
                return i
        i += 1
    return i


def class_head(toks, k):
    """For the class key at k: (name, index of the body's brace), or None for no definition."""
    if k > 0 and toks[k - 1][0] == "enum":
        return None
    names = []
    i = k + 1
    while i < len(toks):
        t = toks[i][0]
        if t == "{":
            return (names[-1] if names else "(anonymous)", i)
        if t in (";", ">", ",", ")", "=") or t == ":" and not names:
            return None
        if t == ":":
            break
        if t == "(":
            i = skip_balanced(toks, i, "(", ")")
        elif t == "[":
            i = skip_balanced(toks, i, "[", "]")
        elif re.match(r"[A-Za-z_]", t) and t != "final":
            names.append(t)
        i += 1
    # The base clause: on to the body, or a declaration after all.
    while i < len(toks):
        t = toks[i][0]
        if t == "{":
            return (names[-1], i)
        if t == ";":
            return None
        if t == "(":
            i = skip_balanced(toks, i, "(", ")")
        i += 1
    return None


def members(toks, name, body):
    """The member names declared directly in the body of class name opening at index body, with
    their lines: functions and data, not the constructors nor the member types."""
    found = []
    braces = parens = angles = 0
    i = body + 1
    statement_start = True
    friend = False
    while i < len(toks):
        t, line = toks[i]
        nxt = toks[i + 1][0] if i + 1 < len(toks) else ""
        if t == "{":
            braces += 1
        elif t == "}":
            if braces == 0:
                break
            braces -= 1
            if braces == 0 and parens == 0:
                statement_start, friend, angles = True, False, 0
        elif braces == 0:
            if t == "(":
                parens += 1
            elif t == ")":
                parens -= 1
            elif parens == 0:
                if t == ";":
                    statement_start, friend, angles = True, False, 0
                    i += 1
                    continue
                if t == ":" and toks[i - 1][0] in ("public", "private", "protected", "signals", "slots"):
                    statement_start = True
                    i += 1
                    continue
                if statement_start and t in ("friend", "using", "typedef"):
                    # Friends are not members; aliases are types, which may share a member's
                    # name in another case (using Shape = ...; Shape shape;).
                    friend = True
                prev = toks[i - 1][0]
                if t == "<" and (re.match(r"\w", prev) and prev != "operator" or prev == "template"):
                    angles += 1
                elif t == ">" and angles > 0:
                    angles -= 1
                elif t == ">>" and angles > 0:
                    angles = max(0, angles - 2)
                elif (not friend and angles == 0 and re.match(r"[A-Za-z_]\w*$", t)
                        and t not in KEYWORDS and t != name
                        and prev not in ("operator", "~", "class", "struct", "union", "enum")
                        and nxt in ("(", ";", "=", "[", "{", ",")):
                    found.append((t, line))
            statement_start = False
        i += 1
    return found


def check(path):
    text = strip(open(path, encoding="utf-8", errors="replace").read())
    toks = tokens(text)
    problems = []
    for k, (t, line) in enumerate(toks):
        if t not in ("class", "struct", "union"):
            continue
        head = class_head(toks, k)
        if head is None:
            continue
        name, body = head
        spellings = {}
        for member, mline in members(toks, name, body):
            spellings.setdefault(member.lower(), {}).setdefault(member, mline)
        for group in spellings.values():
            if len(group) > 1:
                listed = ", ".join(f"{m} (line {l})" for m, l in sorted(group.items(), key=lambda x: x[1]))
                problems.append(f"{path}:{line}: class {name} declares names that differ only in case: {listed}")
    return problems


status = 0
for root in sys.argv[1:]:
    paths = [root] if os.path.isfile(root) else sorted(
        os.path.join(d, f) for d, _, fs in os.walk(root) for f in fs if f.endswith((".h", ".hpp", ".cpp")))
    for path in paths:
        for problem in check(path):
            print(problem, file=sys.stderr)
            status = 1
sys.exit(status)
PY
