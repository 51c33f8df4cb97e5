#include "app/owlmain.h"

// The command line goes to OwlMain only, which ignores it; the toolkit never sees it.
int main(int argc, char** argv) {
  return OwlMain(argc, argv);
}
