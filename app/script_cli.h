// SPDX-License-Identifier: GPL-3.0-or-later
// murvane-script [FILE]: the scenario driver's command line, shared by the build
// that draws (shot and save) and the core-only build.
#pragma once

#include <app/script_driver.h>

#include <string>

namespace app {

// The exit status when what the script printed cannot be written (standard output
// closed, or a write to it failed): the run's own status would say nothing true.
constexpr int output_error = 3;

// What went wrong, for errno `error`: the words of the GNU C library, on every
// build, so that the browser build's driver (another C library) says the same.
std::string error_text(int error);

// Checks standard output is open and fills a closed standard input or error with
// /dev/null; false, after a message, when output is closed. It also has a write to
// a pipe nobody reads fail (EPIPE, reported as any failed write) rather than end
// the program. A main calls it before anything opens a file, as Qt does when it
// starts, which could take their numbers.
bool standard_streams_ready();

// Reads the script from FILE, or from standard input without one, and returns the
// exit status: 0 ran through or unloaded, 1 a run-time error, 2 a script error (a
// script that cannot be read, a picture file that cannot be written, a wrong
// command line), output_error when standard output cannot be written.
int run_script_cli(int argc, char** argv, PictureOutput pictures);

} // namespace app
