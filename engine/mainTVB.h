#pragma once
// The engine's entry: finds the master link among the arguments, attaches
// to it and serves the master's requests until it quits or goes away.
//
// Exit codes: 0 after M2S_Quit or when the master is found gone between
// requests; 1 without a "--master-link=" argument, for a silent stop, or when
// the master vanishes during a link wait; 2 for a standard exception; 3 for
// any other.

namespace Tavro {

namespace TVB {
class Broker;
}

// The engine's broker while requests are served, null before the handshake
// and after the request loop.
extern TVB::Broker* currentBroker;

int mainTVB(int argc, char** argv);

}  // namespace Tavro
