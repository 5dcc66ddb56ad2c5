// A library for the loading test, which leaves it where no program should
// pick it up by its name.
extern "C" int tamberloPlantedLibrary() {
    return 4;
}
