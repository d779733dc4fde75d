/*
 * Passes the arguments to runOstrel, whose result becomes the exit code.
 */
#include "shell/Ostrel.h"

int main(int argc, char** argv)
{
    return runOstrel(argc, argv);
}
