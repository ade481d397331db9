// The updater the tests put beside their programs, where the client looks for it first: it reads the
// application name the client wrote to ".config" in the working directory, reports which application
// asked for an update on standard output and in "update.log" beside it, and exits. It downloads and
// installs nothing.
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main()
{
    std::ifstream config(".config", std::ios::binary);
    if (!config) {
        std::cerr << "download: no .config in the working directory\n";
        return 1;
    }
    const std::string application((std::istreambuf_iterator<char>(config)), std::istreambuf_iterator<char>());

    char stamp[32] = {};
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    const std::string line = std::string(stamp) + " update requested by \"" + application +
                             "\" (the tests' updater: nothing downloaded)";

    std::cout << line << std::endl;
    std::ofstream log("update.log", std::ios::app);
    log << line << '\n';
    return log ? 0 : 1;
}
