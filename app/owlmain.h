// The program's entry function, called by main. The program takes no arguments.
#pragma once

// Runs the application and returns its exit status; the arguments are ignored.
int OwlMain(int argc, char* argv[]);
