#include "shell/Ostrel.h"

#if defined(__linux__)
#include <sys/prctl.h>
#endif

int main(int argc, char** argv)
{
    // The database's key lives in this process's memory: no core dump of it
    // is ever written, and no other process of the user may read its memory
    // (ptrace). Builds with the sanitizers keep the process dumpable: their
    // leak check reads the process from outside.
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
    return runOstrel(argc, argv);
}
