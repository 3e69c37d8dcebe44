// The exported network functions.
#include "kivrel.h"
#include "network/network.h"

// Returns true even when no network state exists and the callbacks are therefore not stored.
bool NetIni(void (*data)(int, char*, int), void (*connected)(int), void (*disconnected)(int)) {
  return kv::NetIni(data, connected, disconnected);
}
// The kv:: qualifier is needed: without it the call would resolve to this function and recurse.
void CreateServer(wchar_t* address, int port) { kv::CreateServer(address, port); }
void CreateClient(wchar_t* address, int port) { kv::CreateClient(address, port); }
void NetSend(int socket, char* text) { kv::NetSend(socket, text); }
void CloseConnect(int socket) { kv::CloseConnect(socket); }
