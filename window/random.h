// The random numbers of the spray.
#pragma once

// The next number of the program's own generator, 0 to 32767. The program never seeds it, so
// every run draws the same sequence.
int Rand();

// Restarts the sequence from seed. Only tests call it: the sequence a run starts with is the one
// that follows SRand(1).
void SRand(unsigned seed);
