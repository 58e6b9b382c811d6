// Entry point. Until the main window exists the program reports what it can do.
#include <cstdio>

int main()
{
    std::puts("TORVA: the program's libraries are built; the main window is not yet part of this build.");
    return 0;
}
