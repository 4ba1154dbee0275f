#include <app/script_cli.h>

#include <fstream>
#include <iostream>

namespace app {

int run_script_cli(int argc, char** argv, PictureOutput pictures)
{
    if (argc > 2) {
        std::cerr << "usage: murvane-script [FILE]\n";
        return 2;
    }
    std::ifstream file;
    if (argc == 2) {
        file.open(argv[1]);
        if (!file) {
            std::cerr << "murvane-script: cannot read " << argv[1] << '\n';
            return 2;
        }
    }
    ScriptDriver driver(std::cout, std::cerr, std::move(pictures));
    return driver.run(argc == 2 ? static_cast<std::istream&>(file) : std::cin);
}

} // namespace app
