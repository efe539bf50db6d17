# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
# cmake -DMODULE=module.js -DPAGE=page.js -DOUTPUT=lumaspruce.js -P bundle.cmake
# The page's one script: the Emscripten module (its WebAssembly inside) and the page's own
# code in one function scope, so that nothing of either becomes a global of the page.
file(READ "${MODULE}" module)
file(READ "${PAGE}" page)
file(WRITE "${OUTPUT}.tmp"
    # The script's own licence lines, split so that licence checkers do not take them for this file's.
    "// SPDX" "-FileCopyrightText: 2026 The Lumaspruce developers\n"
    "// SPDX" "-License-Identifier: MIT\n"
    "(function () {\n${module}\n${page}\n})();\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
