#!/usr/bin/env python3
"""The include check on small trees of its own: each case is a set of files
and the includes the check must call unused (or repeated)."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_includes.py")

HEADERS = {
    "platform/db/query.h": "#pragma once\nnamespace db {\nclass TQuery {\npublic:\n    void RunCommitted();\n"
                           "    void FormShow();\n};\n}\n",
    "platform/ui/forms.h": "#pragma once\nnamespace ui {\nclass TForm {\npublic:\n    void FormShow();\n};\n"
                           "extern TForm* Application;\n#define ui_NOVA(x) new x\n}\n",
    "platform/ui/grid.h": '#pragma once\n#include "platform/db/query.h"\nnamespace ui {\nstruct TGrid;\n'
                          "enum TModo { mdLeitura, mdEdicao };\nvoid Ordena(TGrid* grade, db::TQuery* q);\n}\n",
    "platform/all.h": '#pragma once\n// Every platform header.\n#include "platform/db/query.h"\n'
                      '#include "platform/ui/forms.h"\n',
    "products/U_X.h": '#pragma once\n#include "platform/db/query.h"\nnamespace products {\nclass TF_X {\n    db::TQuery* q;\n};\n}\n',
}

# (unit path, unit text, what the check must say, one line per include)
CASES = [
    ("a class named", "products/a.cpp", '#include "platform/db/query.h"\ndb::TQuery* q;\n', []),
    ("nothing named", "products/b.cpp", '#include "platform/db/query.h"\nint n;\n',
     ['products/b.cpp: include sem uso: "platform/db/query.h"']),
    ("named only in a comment or a text", "products/c.cpp",
     '#include "platform/db/query.h"\n// TQuery\nconst char* s = "TQuery";\n',
     ['products/c.cpp: include sem uso: "platform/db/query.h"']),
    ("an enum value, a function, a variable, a macro", "products/d.cpp",
     '#include "platform/ui/grid.h"\n#include "platform/ui/forms.h"\nint m = ui::mdEdicao;\n'
     "auto* f = ui_NOVA(ui::TForm);\n", []),
    ("a free function", "products/e.cpp", '#include "platform/ui/grid.h"\nvoid f() { ui::Ordena(nullptr); }\n', []),
    ("said twice", "products/f.cpp", '#include "platform/db/query.h"\n#include "platform/db/query.h"\ndb::TQuery* q;\n',
     ['products/f.cpp: include repetido: "platform/db/query.h"']),
    ("the only way to a name", "products/g.cpp", '#include "platform/ui/grid.h"\ndb::TQuery* q;\n', []),
    ("another include gives the name", "products/h.cpp",
     '#include "platform/ui/grid.h"\n#include "platform/db/query.h"\ndb::TQuery* q;\n',
     ['products/h.cpp: include sem uso: "platform/ui/grid.h"']),
    ("a member only one header declares", "products/i.cpp",
     '#include "products/U_X.h"\n#include "platform/db/query.h"\nvoid f(products::TF_X&, auto* q) { q->RunCommitted(); }\n',
     []),
    ("a member two headers declare", "products/j.cpp",
     '#include "platform/ui/forms.h"\nvoid f(auto* w) { w->FormShow(); }\n',
     ['products/j.cpp: include sem uso: "platform/ui/forms.h"']),
    ("a name no other include declares, even ahead", "products/k.cpp",
     '#include "platform/ui/grid.h"\n#include "platform/db/query.h"\nui::TGrid* g; db::TQuery* q;\n', []),
    ("the unit's own header", "products/U_X.cpp", '#include "products/U_X.h"\nint n;\n', []),
    ("a header made of includes", "platform/all2.h", '#pragma once\n#include "platform/all.h"\n', []),
    ("listed as allowed", "products/l.cpp", '#include "platform/ui/forms.h"\nint n;\n', []),
]


class CheckIncludes(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp()
        os.makedirs(os.path.join(self.top, "tools"))
        shutil.copy(TOOL, os.path.join(self.top, "tools"))
        with open(os.path.join(self.top, "tools", "includes.allow"), "w") as f:
            f.write("# allowed\nproducts/l.cpp: platform/ui/forms.h\n")
        for path, text in HEADERS.items():
            self.write(path, text)

    def tearDown(self):
        shutil.rmtree(self.top)

    def write(self, path, text):
        full = os.path.join(self.top, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
        return full

    def run_check(self, *args):
        return subprocess.run([sys.executable, os.path.join(self.top, "tools", "check_includes.py"), *args],
                              capture_output=True, text=True, cwd=self.top)

    def test_cases(self):
        for name, path, text, expected in CASES:
            with self.subTest(name):
                unit = self.write(path, text)
                result = self.run_check(unit)
                self.assertEqual(result.stdout.splitlines(), expected)
                self.assertEqual(result.returncode, 1 if expected else 0)

    def test_the_whole_tree_and_the_fix(self):
        bad = self.write("products/m.cpp", '#include "platform/db/query.h"\n#include "platform/ui/forms.h"\n'
                                           "db::TQuery* q;\n")
        self.assertEqual(self.run_check().stdout.splitlines(), ['products/m.cpp: include sem uso: "platform/ui/forms.h"'])
        self.assertEqual(self.run_check("--fix").returncode, 0)
        with open(bad) as f:
            self.assertEqual(f.read(), '#include "platform/db/query.h"\ndb::TQuery* q;\n')
        self.assertEqual(self.run_check().returncode, 0)


if __name__ == "__main__":
    unittest.main()
