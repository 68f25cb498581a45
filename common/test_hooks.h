// The suite's test hooks in one record, as SQLite keeps its fault injector:
// the faults a test can make a program meet, and one switch that lets it run
// where no user would. Programs never set them. Each module's header names
// its own fields (memory_fail, window_memory_limit, host_fault and
// host_fault_after, prn_status_override, sdl_allow_invisible_drivers) as
// references into this record; test_hooks_reset() puts every fault back to
// none, and the editor's reset calls it.
#pragma once

struct TestHooks {
  struct Faults {
    int memory_fail = 0;            // the editor's document buffer cannot be had
    long window_memory_limit = -1;  // a window's saved area larger than this cannot be had (-1: any)
    int host_fault = 0;             // a host file step of this kind fails (HOST_FAULT_..., 0 none)
    int host_fault_after = 1;       // ... the n-th such step from now (1: the next one)
    int prn_status_override = -1;   // the status byte the printer port reads (-1: the port's own)
  } faults;
  // A switch a test sets for its whole run, before the editor's reset: the
  // SDL backend may open on the dummy and offscreen video drivers.
  int sdl_allow_invisible_drivers = 0;
};

inline TestHooks test_hooks;

inline void test_hooks_reset() { test_hooks.faults = TestHooks::Faults{}; }
