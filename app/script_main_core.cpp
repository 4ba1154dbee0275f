// SPDX-License-Identifier: GPL-3.0-or-later
// murvane-script without Qt: every command but shot and save.
#include <app/script_cli.h>

int main(int argc, char** argv) { return app::run_script_cli(argc, argv, {}); }
