// The chat relay of netserver: the list of connected peers, and the three network
// callbacks that report peers on the console and pass every text on to every other peer.
#pragma once
#include <cstdio>

// Where the console lines go (standard output unless set; null: nowhere).
void SetRelayOutput(std::FILE* out);

void RelayData(int socket, char* bytes, int count);
void RelayConnected(int socket);
void RelayDisconnected(int socket);

// Peers in the list now.
int RelayPeerCount();
