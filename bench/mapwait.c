// SPDX-License-Identifier: GPL-3.0-or-later
/* Times how long a program takes from being started to showing its first
 * window on the X server, the moment a user sees it:
 *
 *   mapwait PROGRAM [ARGS...]
 *
 * Watches the root window for the first window mapped after the start, prints
 * the milliseconds on standard output, then ends the program (SIGTERM) and
 * waits for it. Exits non-zero when no window is mapped within 30 s. */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

static double nowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: mapwait PROGRAM [ARGS...]\n");
    return 2;
  }
  xcb_connection_t* x = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(x)) {
    fprintf(stderr, "mapwait: no X server\n");
    return 2;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(x);

  const double start = nowMs();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  double mapped = -1;
  while (mapped < 0 && nowMs() - start < 30000) {
    xcb_generic_event_t* e = xcb_poll_for_event(x);
    if (!e) {
      if (waitpid(child, NULL, WNOHANG) == child) break;
      usleep(200);
      continue;
    }
    if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY &&
        !((xcb_map_notify_event_t*)e)->override_redirect)
      mapped = nowMs() - start;
    free(e);
  }
  kill(child, SIGTERM);
  waitpid(child, NULL, 0);
  xcb_disconnect(x);
  if (mapped < 0) {
    fprintf(stderr, "mapwait: no window was mapped\n");
    return 1;
  }
  printf("%.1f\n", mapped);
  return 0;
}
