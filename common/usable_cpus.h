// How many processors this process may run on: its affinity, which a
// sysop's taskset, a unit's CPUAffinity= or a container's cpuset narrows,
// not how many the machine has. Work split over threads that wait on each
// other stays on one thread where there is one processor to run them.
#pragma once

int UsableCpus();  // at least 1
