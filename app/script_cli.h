// murvane-script [FILE]: the scenario driver's command line, shared by the build
// that draws (shot and save) and the core-only build.
#pragma once

#include <app/script_driver.h>

namespace app {

// Reads the script from FILE, or from standard input without one, and returns the
// exit status: 0 ran through or unloaded, 1 a run-time error, 2 a script error.
int run_script_cli(int argc, char** argv, PictureOutput pictures);

} // namespace app
