/*
 * Passes the command line to Tavro::mainTVB, whose return value becomes the process's exit code.
 */
#include "engine/mainTVB.h"

int main(int argc, char** argv) {
  return Tavro::mainTVB(argc, argv);
}
