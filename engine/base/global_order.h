// Global state and the engine's lifetime object. Every subsystem state (engine and
// platform) is marked KV_STATE: it is constructed before, and destroyed after, the
// one KV_LIFETIME object whose constructor and destructor run the subsystems'
// construction and teardown in their fixed order.
#pragma once

#define KV_STATE __attribute__((init_priority(1000)))
#define KV_LIFETIME __attribute__((init_priority(2000)))
