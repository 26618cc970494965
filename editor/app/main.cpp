#include <cstdio>

// The editor's start-up (settings, login, main window, game host) is not built yet.
// Say so plainly instead of pretending to be more.
int main()
{
    std::printf("Mapwright: the editor's data model, its kernel protocol and the engine's core, resources\n"
                "and renderer are built and tested, but the program's start-up, main window and game\n"
                "host do not exist yet. Run ./test.sh to exercise what exists.\n");
    return 0;
}
