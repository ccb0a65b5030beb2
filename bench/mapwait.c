// SPDX-License-Identifier: GPL-3.0-or-later
/* Times how long a program takes from being started to showing its first
 * window on the X server, the moment a user sees it, and optionally how long
 * its close box takes to end it:
 *
 *   mapwait [--rss] [--close] PROGRAM [ARGS...]
 *
 * Watches the root window for the first window mapped after the start, prints
 * the milliseconds on standard output, then ends the program (SIGTERM) and
 * waits for it. Exits non-zero when no window is mapped within 30 s.
 *
 * With --close, after the window has been up for a second, it asks the window
 * manager to close the program's window (_NET_CLOSE_WINDOW, what the close box
 * does) and prints a second figure: the milliseconds from that request to the
 * process's end, and its exit status on standard error when it is not 0.
 * With --rss it prints first the program's resident memory (MB) at the moment
 * its window was mapped. */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

static double nowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static xcb_atom_t atom(xcb_connection_t* x, const char* name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, (uint16_t)strlen(name), name), NULL);
  xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
  free(r);
  return a;
}

/* The first client window the window manager lists whose _NET_WM_PID is pid. */
static xcb_window_t windowOf(xcb_connection_t* x, xcb_window_t root, pid_t pid) {
  const xcb_atom_t clients = atom(x, "_NET_CLIENT_LIST"), wmPid = atom(x, "_NET_WM_PID");
  xcb_get_property_reply_t* list =
      xcb_get_property_reply(x, xcb_get_property(x, 0, root, clients, XCB_ATOM_WINDOW, 0, 1024), NULL);
  xcb_window_t found = XCB_WINDOW_NONE;
  if (list) {
    const xcb_window_t* w = xcb_get_property_value(list);
    const int n = xcb_get_property_value_length(list) / (int)sizeof(xcb_window_t);
    for (int i = 0; i < n && found == XCB_WINDOW_NONE; ++i) {
      xcb_get_property_reply_t* p =
          xcb_get_property_reply(x, xcb_get_property(x, 0, w[i], wmPid, XCB_ATOM_CARDINAL, 0, 1), NULL);
      if (p && xcb_get_property_value_length(p) == 4 && *(uint32_t*)xcb_get_property_value(p) == (uint32_t)pid)
        found = w[i];
      free(p);
    }
    free(list);
  }
  return found;
}

static void askToClose(xcb_connection_t* x, xcb_window_t root, xcb_window_t w) {
  xcb_client_message_event_t e;
  memset(&e, 0, sizeof e);
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = w;
  e.type = atom(x, "_NET_CLOSE_WINDOW");
  e.data.data32[0] = XCB_CURRENT_TIME;
  e.data.data32[1] = 2; /* from a pager or the user's own tools */
  xcb_send_event(x, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 (const char*)&e);
  xcb_flush(x);
}

/* The resident set of process pid in MB, or -1. */
static double residentMb(pid_t pid) {
  char path[64], line[256];
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE* f = fopen(path, "r");
  double mb = -1;
  if (!f) return mb;
  while (fgets(line, sizeof line, f))
    if (strncmp(line, "VmRSS:", 6) == 0) mb = atof(line + 6) / 1024.0;
  fclose(f);
  return mb;
}

int main(int argc, char** argv) {
  int closeIt = 0, rss = 0;
  for (;;) {
    if (argc > 1 && strcmp(argv[1], "--close") == 0)
      closeIt = 1;
    else if (argc > 1 && strcmp(argv[1], "--rss") == 0)
      rss = 1;
    else
      break;
    --argc;
    ++argv;
  }
  if (argc < 2) {
    fprintf(stderr, "usage: mapwait [--rss] [--close] PROGRAM [ARGS...]\n");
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
  pid_t child = fork();
  if (child == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  double mapped = -1, mappedRss = -1;
  while (mapped < 0 && nowMs() - start < 30000) {
    xcb_generic_event_t* e = xcb_poll_for_event(x);
    if (!e) {
      if (waitpid(child, NULL, WNOHANG) == child) break;
      usleep(200);
      continue;
    }
    if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY &&
        !((xcb_map_notify_event_t*)e)->override_redirect) {
      mapped = nowMs() - start;
      mappedRss = residentMb(child);
    }
    free(e);
  }
  double closed = -1;
  if (mapped >= 0 && closeIt) {
    usleep(1000 * 1000);
    const xcb_window_t w = windowOf(x, screen->root, child);
    if (w != XCB_WINDOW_NONE) {
      const double asked = nowMs();
      askToClose(x, screen->root, w);
      int status = 0;
      while (waitpid(child, &status, WNOHANG) != child) {
        if (nowMs() - asked > 30000) break;
        usleep(200);
      }
      if (nowMs() - asked <= 30000) {
        closed = nowMs() - asked;
        child = 0;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fprintf(stderr, "mapwait: exit status %d\n", status);
      }
    }
  }
  if (child > 0) {
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
  }
  xcb_disconnect(x);
  if (mapped < 0) {
    fprintf(stderr, "mapwait: no window was mapped\n");
    return 1;
  }
  if (closeIt && closed < 0) {
    fprintf(stderr, "mapwait: the window did not close the program\n");
    return 1;
  }
  if (rss) printf("%.1f ", mappedRss);
  if (closeIt)
    printf("%.1f %.1f\n", mapped, closed);
  else
    printf("%.1f\n", mapped);
  return 0;
}
