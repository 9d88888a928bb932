// The pool drain of the headless tests, for the SDL tests too.
#include "tests/engine/support/DrainPoolAtExit.cpp"
