// Running a child on a pseudo-terminal: the pair is opened with the screen's
// size, the child gets a new session with the slave as its controlling
// terminal and standard streams, and the parent moves bytes until the child
// has ended and its output is drained. The loop waits at most 100 ms at a
// time; typed input wakes it at once through the peer's descriptor.
#pragma once

#include "exec/child_setup.h"

#include <string>
#include <string_view>

class IPtyPeer {
public:
    virtual ~IPtyPeer() = default;
    // Output of the child, in the chunks it was read.
    virtual void Output(std::string_view bytes) = 0;
    // Readable while typed input waits; -1 when there is none.
    virtual int WakeDescriptor() const = 0;
    // The bytes typed since the last call (clears the descriptor).
    virtual std::string TakeInput() = 0;
    // Waiting for the child failed with this errno value; the loop goes on.
    virtual void WaitFailed(int error) = 0;
};

struct TPtyOutcome {
    // The exit code 0..255; -1 when killed by a signal, when no
    // pseudo-terminal could be opened or when fork failed.
    int result = -1;
    int forkError = 0; // errno of a failed fork (0: none)
    bool ptyFailed = false;
};

[[nodiscard]] TPtyOutcome RunOnPty(const CChildSpec& spec, int columns, int lines, IPtyPeer& peer);
