// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// Chooses the platform backend, once: the only place that knows which backends are built.
#include "Platform.h"

#include "Backends.h"

#include <QByteArray>

#include <cstdio>

namespace {

Platform &choose()
{
    const QByteArray asked = qgetenv("LUMASPRUCE_PLATFORM");
    if (asked == "generic")
        return genericPlatform();
#if LUMASPRUCE_X11
    if (!asked.isEmpty() && asked != "x11")
        std::fprintf(stderr, "lumaspruce: LUMASPRUCE_PLATFORM=%s is not a platform; x11 or generic\n",
                     asked.constData());
    return x11Platform();
#else
    if (!asked.isEmpty())
        std::fprintf(stderr, "lumaspruce: LUMASPRUCE_PLATFORM=%s is not built in; generic it is\n", asked.constData());
    return genericPlatform();
#endif
}

} // namespace

Platform &platform()
{
    static Platform &chosen = choose();
    return chosen;
}
