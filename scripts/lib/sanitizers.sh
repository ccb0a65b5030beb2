# SPDX-License-Identifier: GPL-3.0-or-later
# The run-time settings of AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer for the sanitizer builds. Sourced by the scripts
# from the project's root:
#   . scripts/lib/sanitizers.sh
#   sanitizer_env [ASan option ...]   e.g. sanitizer_env strict_string_checks=1
# Every run aborts on the first error and looks for leaks (the toolkit's own
# leaks suppressed by tests/support/lsan.supp); the options given are added.
sanitizer_env() {
  local asan=detect_leaks=1:abort_on_error=1 option
  for option in "$@"; do asan+=":$option"; done
  export ASAN_OPTIONS=$asan
  export LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
}
