// Counts heap allocations: a program that links AllocationCounter.cpp replaces the global
// operator new (every form) with one that counts and takes memory from malloc. Tests and
// benchmarks take the difference around the code that must not allocate.
#pragma once

namespace sw::test {

// operator new calls (all forms) since the program started.
long AllocationCount();

}  // namespace sw::test
