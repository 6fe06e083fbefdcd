// Win32 error codes as the DOS codes the programs report; Windows only.
#pragma once

// Never 0: a failure without a known cause is a device error (162).
int DosErrorFromWin32(unsigned long error);
