// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the fuzz targets: each run writes its input to a file in a
// directory on tmpfs (made once per process) and hands that file to the real
// loading functions, so the descriptor and read paths are the ones users hit.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace tunorama::fuzz {

// The scratch directory, without a trailing separator.
const QString& scratchDir();
// dir + '/' + name, holding exactly the given bytes.
QString writeInput(const QString& name, const uint8_t* data, size_t size);
QString writeInput(const QString& name, const QByteArray& bytes);

// A property the target checks failed: print it and abort, which libFuzzer
// reports as a crash with the input that caused it.
[[noreturn]] void fail(const char* what, const QString& detail = QString());

}  // namespace tunorama::fuzz

#define FUZZ_CHECK(cond, ...) \
  do { \
    if (!(cond)) ::tunorama::fuzz::fail(#cond __VA_OPT__(, ) __VA_ARGS__); \
  } while (0)
