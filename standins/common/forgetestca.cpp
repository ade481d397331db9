// Forges the test CA and one server certificate for every loopback address 127.0.0.1..254 into
// the folder given as the only argument.
#include "certificates.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " OUTPUT_DIR\n";
        return 2;
    }
    std::vector<std::string> addresses;
    for (int last = 1; last <= 254; ++last)
        addresses.push_back("127.0.0." + std::to_string(last));
    std::string error;
    if (!Standin::forgeCertificates(argv[1], "Quenfold test CA", addresses, &error)) {
        std::cerr << error << '\n';
        return 1;
    }
    return 0;
}
