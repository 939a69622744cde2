/*
 * The entry point, which hands its arguments to serverMain and returns its exit code.
 */
#include "server/program.h"

int main(int argc, char** argv) { return vxm::serverMain(argc, argv); }
