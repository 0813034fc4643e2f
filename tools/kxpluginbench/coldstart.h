#pragma once

// Starts the real program `runs` times and prints the times from exec to the first key picture
// on a virtual keypad; with idle seconds above 0 a last start also reports memory and idle
// processor use. Returns the exit status of the bench.
int runColdStartBench(int runs, int idleSeconds, bool json);
