#pragma once

namespace Kestrune::App
{
// SIGHUP, SIGTERM and SIGINT only note which signal came; the host's next frame reads the note and
// quits through the application's quit notice, so the framework saves the values of the moment.
// SIGXFSZ is ignored: a write past a file-size limit fails (EFBIG) and the store keeps to memory.
void InstallQuitSignals();
// The last quit signal caught (0: none yet).
int CaughtQuitSignal();
// The exit status of a run that ends with `code`: 128 plus the signal when a quit signal ended it.
int ExitCodeAfterSignals(int code);
} // namespace Kestrune::App
