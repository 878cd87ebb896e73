#pragma once
// Ctrl-C (SIGINT) and SIGTERM end a run cleanly instead of killing it halfway: the handler only
// notes the signal, Engine::Frame then returns false, whatever runs frames winds down, the
// saved progress stays as its last save point left it, and the program exits with
// StopExitStatus(). A second signal while the first is being honoured ends the run at once.
// Cost: a few system calls, once; an atomic read per frame.

namespace engine {

// Installs the handlers for the whole process. SDL keeps a handler it finds in place instead of
// turning the signals into a quit event that a headless run never reads, so call this before
// SDL starts. It also points standard input at /dev/null when a signal comes, so a console
// waiting for its next command line stops waiting.
void CatchStopSignals();

// The signal that asked the run to stop (SIGINT or SIGTERM), or 0.
[[nodiscard]] int StopSignal();

// The exit status of a run ended by `signal`, as a shell reports one it killed: 130 for
// SIGINT, 143 for SIGTERM.
[[nodiscard]] constexpr int StopExitStatus(int signal) { return 128 + signal; }

}  // namespace engine
