// Stands in for a new build in the updater tests: when started it leaves
// "started.marker" beside itself, holding its arguments, one per line.
#include <fstream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return 1;
    std::string dir(self, size_t(n));
    dir.erase(dir.rfind('/'));
    std::ofstream out(dir + "/started.marker.part");
    out << "started\n";
    for (int i = 1; i < argc; ++i)
        out << argv[i] << "\n";
    out.close();
    // Appears whole or not at all.
    return std::rename((dir + "/started.marker.part").c_str(), (dir + "/started.marker").c_str());
}
