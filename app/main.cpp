/*
 * Program entry point that passes the command line on and returns the exit code.
 */
#include "app/Programa.h"

int main(int argc, char** argv) {
    return ExecutaPrograma(argc, argv);
}
