// SPDX-License-Identifier: GPL-3.0-or-later
// The one Qt application object that tests of pictures and of the real window need,
// made on first use and kept for the rest of the test program.
#pragma once

#include <QApplication>

inline void ensure_qt_application()
{
    static int argc = 1;
    static char name[] = "murvane-tests";
    static char* argv[] = { name, nullptr };
    if (!QApplication::instance()) new QApplication(argc, argv);
}
