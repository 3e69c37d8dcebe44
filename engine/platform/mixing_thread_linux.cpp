#include "platform/mixing_thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

namespace kv::platform {

// SDL lifts its audio thread to the top of the fair scheduler: nice -20 where the
// process may. A weight that size makes the kernel place the game's own threads
// badly: on two cores, Mesa's two rasteriser threads often end up queued on one core
// while the other idles, and one frame in ten or twenty takes 4 to 6 ms longer. So
// the thread goes back to the main thread's nice value (the main thread's id is the
// process's) and asks for the lowest real-time priority instead: it still wakes on
// time and stays out of the fair scheduler's balance. SDL's own way to real time
// (RealtimeKit) would first cut the whole process's RLIMIT_RTTIME to 200 ms, which
// kills a host's real-time thread that works longer; this one needs the privilege
// to do it and leaves every limit as it was. Where it is refused the thread keeps the
// ordinary priority, plenty for passes that take tens of microseconds every 21 ms.
// Nothing is logged from here: the log belongs to the main thread, and a refusal is
// the expected outcome for an unprivileged process.
void SettleMixingThread() {
  // Real time that SDL already got for it (the environment asked SDL for it) stands.
  const int policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
  if (policy == SCHED_RR || policy == SCHED_FIFO) return;
  const pid_t self = gettid();
  errno = 0;
  const int game = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
  const bool gameKnown = errno == 0;
  errno = 0;
  const int now = getpriority(PRIO_PROCESS, static_cast<id_t>(self));
  if (gameKnown && errno == 0 && now < game)
    setpriority(PRIO_PROCESS, static_cast<id_t>(self), game);  // raising nice is always allowed
  sched_param param{};
  param.sched_priority = sched_get_priority_min(SCHED_RR);
  // Children forked by the game do not inherit it.
  pthread_setschedparam(pthread_self(), SCHED_RR | SCHED_RESET_ON_FORK, &param);
}

}  // namespace kv::platform
